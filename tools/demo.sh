#!/usr/bin/env bash
# Sets up, builds, prepares a demo home in demo/ and starts Brindlex on it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh
export BRINDLEX_HOME="$PWD/demo"
mkdir -p "$BRINDLEX_HOME"
exec build/brindlex
