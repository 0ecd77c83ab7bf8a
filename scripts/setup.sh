#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that the build, the tests, the benchmarks,
# the sample host and the HTML reference need (scripts/apt-install.sh
# installs only what is missing).
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libgl-dev libglu1-mesa-dev libegl-dev libegl-mesa0 libgl1-mesa-dri
  libgtest-dev libgmock-dev libbenchmark-dev libeigen3-dev
  libdxflib-dev libpng-dev freeglut3-dev libx11-dev xvfb xauth
  clang-14 libclang-rt-14-dev valgrind doxygen libmpfr-dev
  dpkg-dev file
  hershey-fonts-data libhersheyfont-dev libfreetype-dev fonts-dejavu-core
  librsvg2-bin
)

bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
