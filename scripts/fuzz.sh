#!/usr/bin/env bash
# Runs each libFuzzer target of a fuzz build for a while from its seed corpus, all at once.
#   scripts/fuzz.sh [BUILD_DIR [SECONDS]]   (default: build/fuzz, 30 s a target)
# New inputs go to BUILD_DIR/corpus/NAME, never into the source tree; an input that fails is kept
# as BUILD_DIR/crash-NAME-* and the target's log is printed.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/fuzz}
seconds=${2:-30}
targets=()
for src in tests/fuzz/*.cpp; do targets+=("$(basename "$src" .cpp)"); done
pids=()
for t in "${targets[@]}"; do
  [ -x "$build/fuzz_$t" ] || { echo "fuzz.sh: $build/fuzz_$t not built (cmake --preset fuzz)" >&2; exit 2; }
  mkdir -p "$build/corpus/$t"
  seeds=tests/fuzz/corpus/$t
  [ -d "$seeds" ] || { echo "fuzz.sh: no seed corpus $seeds" >&2; exit 2; }
  "$build/fuzz_$t" -max_total_time="$seconds" -artifact_prefix="$build/crash-$t-" "$build/corpus/$t" "$seeds" \
    >"$build/fuzz_$t.log" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  t=${targets[$i]}
  if wait "${pids[$i]}"; then
    echo "fuzz.sh: $t: $(grep -o 'Done [0-9]* runs' "$build/fuzz_$t.log" || echo done)"
  else
    failed=1
    echo "fuzz.sh: $t failed; its log ($build/fuzz_$t.log) ends:" >&2
    tail -n 40 "$build/fuzz_$t.log" >&2
  fi
done
exit "$failed"
