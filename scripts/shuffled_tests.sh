#!/usr/bin/env bash
# Runs every test binary of a build folder once as a whole, in shuffled order, so that tests that
# lean on each other (shared registrations, leftover files, order) fail here. The seed is printed.
set -euo pipefail
dir=${1:?usage: shuffled_tests.sh BUILD_DIR}
seed=${WP_SHUFFLE_SEED:-$(( $(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))}
echo "shuffled tests: seed $seed (WP_SHUFFLE_SEED=$seed repeats it)"
for t in "$dir"/test_*; do
  [ -f "$t" ] && [ -x "$t" ] || continue
  if ! out=$("$t" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 2>&1); then
    printf '%s\n' "$out" | tail -40 >&2
    echo "shuffled run failed: $t (seed $seed)" >&2
    exit 1
  fi
done
