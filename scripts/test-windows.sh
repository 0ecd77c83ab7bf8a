#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Windows builds, cross-compiled and tested under wine, in both C++ ABIs:
#   - mingw-w64's g++: x64 (build/windows) and x86 (build/windows32), each
#     with GoogleTest built by the same toolchain and the whole suite;
#   - Visual C++'s, built with clang and lld-link: x64 (build/msvc64) and
#     x86 (build/msvc32), with their export tables and two test hosts of
#     that ABI (tests/msvc).
# Installs the cross compilers, wine (64- and 32-bit) and Xvfb if missing,
# then runs each suite through CTest's cross-compiling emulator (wine), all
# in one scratch wine prefix, with the OpenGL tests on a hidden window under
# Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# 32-bit wine and the i386 Mesa libraries it loads need the i386 architecture
# (other jobs on the machine may run dpkg at the same time).
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo flock /tmp/apt.lock dpkg --add-architecture i386
fi
packages=(cmake make mingw-w64-tools wine xvfb xauth googletest
          g++-mingw-w64-x86-64 wine64 libgl1-mesa-dri libglx-mesa0
          g++-mingw-w64-i686 wine32:i386 libgl1:i386 libgl1-mesa-dri:i386 libglx-mesa0:i386
          clang-14 lld-14 llvm-14 libc++-14-dev libwine-dev libgl-dev libglu1-mesa-dev)
bash scripts/apt-install.sh "${packages[@]}"

jobs=$(nproc)

# build_windows <build dir> <toolchain file>
build_windows() {
  local build=$1 toolchain=$2
  # GoogleTest from Debian's sources, built with the same toolchain.
  local gtest=$build/deps
  if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
    cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
          -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON \
          -DCMAKE_INSTALL_PREFIX="$gtest/install"
    cmake --build "$gtest/build" -j "$jobs"
    cmake --install "$gtest/build"
  fi
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DQUILLFORM_WARNINGS_AS_ERRORS=ON -DQUILLFORM_BUILD_EXAMPLES=OFF \
        -DQUILLFORM_BUILD_BENCHMARKS=OFF -DGTest_DIR="$gtest/install/lib/cmake/GTest"
  cmake --build "$build" -j "$jobs"
}

# build_msvc <build dir> <toolchain file>: the library and its checks (no
# GoogleTest in this ABI).
build_msvc() {
  local build=$1 toolchain=$2
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DQUILLFORM_WARNINGS_AS_ERRORS=ON -DQUILLFORM_BUILD_EXAMPLES=OFF \
        -DQUILLFORM_BUILD_BENCHMARKS=OFF
  cmake --build "$build" -j "$jobs"
}

echo "-- x64"
build_windows "$root/build/windows" "$root/cmake/toolchain-mingw64.cmake"
echo "-- x86"
build_windows "$root/build/windows32" "$root/cmake/toolchain-mingw32.cmake"
echo "-- x64, Visual C++ ABI"
build_msvc "$root/build/msvc64" "$root/cmake/toolchain-msvc64.cmake"
echo "-- x86, Visual C++ ABI"
build_msvc "$root/build/msvc32" "$root/cmake/toolchain-msvc32.cmake"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quillform-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
stop_wine() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap stop_wine EXIT
# The prefix is made once, before the tests start in parallel. With wine32
# beside wine64 it is a 64-bit prefix that runs 32-bit programs too.
wineboot -i >/dev/null 2>&1 || true
wineserver -w
for build in windows windows32 msvc64 msvc32; do
  echo "-- tests: build/$build"
  xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir "$root/build/$build" --output-on-failure -j "$jobs"
done
