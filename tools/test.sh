#!/usr/bin/env bash
# Sets up, builds and runs every test: the normal build's suite (with the
# fault suite's counts of replies written and found), then the sanitizer
# build's suite with the fuzz programs and the Debug build's suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
rm -rf build/fault-counts
(cd build && ctest --output-on-failure -j"$(nproc)")
echo "== fault suite: replies written and replies found after a restart"
cat build/fault-counts/*.txt
bash tools/checked_builds.sh
