#!/usr/bin/env bash
# The Windows build, cross-compiled with mingw-w64 and tested under wine:
# installs the cross compiler, wine and Xvfb if missing, builds GoogleTest
# and the project into build/windows, and runs the suite through CTest's
# cross-compiling emulator (wine) in a scratch wine prefix, with the OpenGL
# tests on a hidden window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

packages=(cmake make g++-mingw-w64-x86-64 mingw-w64-tools wine wine64 xvfb xauth
          googletest libgl1-mesa-dri libglx-mesa0)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update
  $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=$root/build/windows
toolchain=$root/cmake/toolchain-mingw64.cmake
jobs=$(nproc)

# GoogleTest from Debian's sources, built with the same toolchain.
gtest=$build/deps
if [ ! -f "$gtest/install/lib/cmake/GTest/GTestConfig.cmake" ]; then
  cmake -S /usr/src/googletest -B "$gtest/build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=ON \
        -DCMAKE_INSTALL_PREFIX="$gtest/install"
  cmake --build "$gtest/build" -j "$jobs"
  cmake --install "$gtest/build"
fi

cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
      -DQUILLFORM_WARNINGS_AS_ERRORS=ON -DQUILLFORM_BUILD_EXAMPLES=OFF \
      -DQUILLFORM_BUILD_BENCHMARKS=OFF -DGTest_DIR="$gtest/install/lib/cmake/GTest"
cmake --build "$build" -j "$jobs"

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/quillform-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
stop_wine() {
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
}
trap stop_wine EXIT
# The prefix is made once, before the tests start in parallel.
wineboot -i >/dev/null 2>&1 || true
wineserver -w
xvfb-run -a -s "-screen 0 1024x768x24" ctest --test-dir "$build" --output-on-failure -j "$jobs"
