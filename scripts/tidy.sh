#!/usr/bin/env bash
# Static analysis: clang-tidy with the root's .clang-tidy over every source of src/, tests/ and
# bench/ in a build's compile commands, in parallel. Fails on any finding and prints them.
#   scripts/tidy.sh [BUILD_DIR [JOBS]]   (default: build/ci, one job a core; configure it first)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/ci}
jobs=${2:-$(nproc)}
[ -f "$build/compile_commands.json" ] || { echo "tidy.sh: no $build/compile_commands.json (cmake --preset ci)" >&2; exit 2; }
command -v run-clang-tidy >/dev/null || { echo "tidy.sh: run-clang-tidy not found (scripts/deps.sh --checks)" >&2; exit 2; }
log=$build/tidy.log
# Not stb_image_impl.cpp: it only compiles stb's code, which is not ours to fix.
if run-clang-tidy -p "$build" -j "$jobs" -quiet "^$PWD/(src|tests|bench)/(?!platform/draw/stb_image_impl)" \
    >"$log" 2>&1; then
  echo "tidy.sh: clean ($(grep -c '^clang-tidy' "$log" || true) files)"
else
  echo "tidy.sh: findings (whole log: $log):" >&2
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -v -E '^clang-tidy|^[0-9]+ warnings? (and [0-9]+ errors? )?generated' >&2
  exit 1
fi
