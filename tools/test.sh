#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build's suite, then the
# sanitizer build's suite with the fuzz programs and the Debug build's suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
bash tools/checked_builds.sh
