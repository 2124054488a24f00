#!/usr/bin/env bash
# Runs every fuzz program of a fuzz build for a while each, all side by
# side (at most FUZZ_JOBS at once when that is set), starting from the
# fixture builder's seeds, and fails when one of them finds a crash, a
# sanitizer fault, a leak or a hang.
#   bash tools/fuzz.sh [BUILD_DIR [SECONDS [NAME...]]]
# BUILD_DIR is a build configured with -DBRINDLEX_FUZZ=ON (default
# build-checked), SECONDS the time per program (default 30). The corpus
# kept in BUILD_DIR/fuzz-corpus grows from run to run; a finding is left in
# BUILD_DIR/fuzz-findings with the program's log.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(realpath "${1:-build-checked}")
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))
atOnce=${FUZZ_JOBS:-0}

[ -x "$build/fuzz_seeds" ] || { echo "fuzz.sh: $build has no fuzz build (configure it with -DBRINDLEX_FUZZ=ON)" >&2; exit 2; }
seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz_seeds" "$seeds" >/dev/null
mkdir -p "$build/fuzz-findings" "$build/fuzz-corpus"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

if [ $# -gt 0 ]; then
  programs=()
  for name in "$@"; do programs+=("$build/fuzz_$name"); done
else
  programs=("$build"/fuzz_*)
fi

# fuzz_one PROGRAM: one program's run; its line of the report goes to
# $scratch/NAME.result, its own temporary files under $scratch/NAME.
fuzz_one() {
  local program=$1 name=${1##*/fuzz_} runs
  local corpus="$build/fuzz-corpus/$name" log="$build/fuzz-findings/$name.log" seedDir="$seeds/$name"
  mkdir -p "$corpus" "$scratch/$name"
  [ -d "$seedDir" ] || seedDir=""
  if TMPDIR="$scratch/$name" "$program" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
       -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$name-" \
       "$corpus" ${seedDir:+"$seedDir"} >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz $name: ${runs:-?} runs in ${seconds} s, clean" >"$scratch/$name.result"
  else
    {
      echo "fuzz $name: FAILED (log and input in $build/fuzz-findings)"
      grep -E 'ERROR|SUMMARY|runtime error|Test unit written|deadly signal|timeout' "$log" | head -20 || true
    } >"$scratch/$name.result"
  fi
}

names=()
for program in "${programs[@]}"; do
  [ -x "$program" ] && [ "${program##*/}" != fuzz_seeds ] || continue
  while [ "$atOnce" -gt 0 ] && [ "$(jobs -rp | wc -l)" -ge "$atOnce" ]; do wait -n || true; done
  fuzz_one "$program" &
  names+=("${program##*/fuzz_}")
done
wait

failed=0
for name in "${names[@]}"; do
  cat "$scratch/$name.result" 2>/dev/null || echo "fuzz $name: FAILED (no report)"
  grep -q "^fuzz $name: .*, clean$" "$scratch/$name.result" 2>/dev/null || failed=1
done
exit "$failed"
