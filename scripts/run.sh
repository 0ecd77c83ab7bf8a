#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Sets up the machine, builds the release preset and runs the sample host:
# it loads the module as a host does, reads the bracket drawing and renders
# it to build/bracket.png, printing the drawing's summary.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
cmake --preset release
cmake --build --preset release -j "$(nproc)"
build/release/examples/quillview/quillview render -o build/bracket.png "$@"
