#!/usr/bin/env bash
# The checked builds beside the normal one, each running the whole suite:
# build-checked (clang, AddressSanitizer and UndefinedBehaviorSanitizer,
# with the fuzz programs, which then run side by side for FUZZ_SECONDS
# each, default 30) and build-debug (the Debug build, every warning an
# error).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)
symbolizer=/usr/lib/llvm-14/bin/llvm-symbolizer
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer"

echo "== sanitizer build (clang, AddressSanitizer + UndefinedBehaviorSanitizer)"
cmake -S . -B build-checked -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 \
  -DBRINDLEX_SANITIZE=ON -DBRINDLEX_FUZZ=ON >/dev/null
cmake --build build-checked -j"$jobs" >/dev/null
(cd build-checked && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs")

echo "== fuzz programs side by side, ${FUZZ_SECONDS:-30} s each"
bash tools/fuzz.sh build-checked "${FUZZ_SECONDS:-30}"

echo "== Debug build with -Werror"
cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug -DBRINDLEX_WERROR=ON >/dev/null
cmake --build build-debug -j"$jobs" >/dev/null
(cd build-debug && ctest --output-on-failure -j"$jobs")
