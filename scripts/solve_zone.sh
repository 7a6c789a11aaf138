#!/usr/bin/env bash
# Proves a zone (the first by default): solves every hole of it that has a map and fails when a
# hole needs more than its par (or has no finish at all). Each solution is replayed from the
# room's start by the solver itself before it is printed.
#   scripts/solve_zone.sh [--zone N] [WICKPUTT]           check
#   scripts/solve_zone.sh [--zone N] --write [WICKPUTT]   also pin the solutions the zone test plays
set -euo pipefail
cd "$(dirname "$0")/.."
write=0
zone=1
if [[ "${1:-}" == "--zone" ]]; then zone="$2"; shift 2; fi
if [[ "${1:-}" == "--write" ]]; then write=1; shift; fi
bin="${1:-build/ci/wickputt}"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
case "$zone" in
  1) holes=(Hole1 Hole1_0 Hole1_1 Hole1_15 Hole1_2 Hole1_3 Hole1_4 Hole2 Hole3 Hole4 Hole5 Hole6 Hole7 Hole8 Hole8_1 Hole8_2 Hole9 Hole10) ;;
  2) holes=(Hole11_0 Hole11_1 Hole11_2 Hole11 Hole12 Hole13 Hole13_1 Hole13_15 Hole13_2 Hole14 Hole14_1 Hole15 Hole16 Hole17 Hole18 Hole18_1 Hole19 Hole20) ;;
  *) echo "solve_zone: no zone $zone" >&2; exit 2 ;;
esac
out=$(mktemp)
trap 'rm -f "$out"' EXIT
fail=0
start=$(date +%s)
for h in "${holes[@]}"; do
  if [[ ! -f "levels/$h.tmj" ]]; then
    echo "$h: no map yet"
    continue
  fi
  if ! line=$("$bin" --headless --solve "$h"); then
    echo "$h: no finish within par + 4"
    fail=1
    continue
  fi
  echo "$line" >>"$out"
  read -r strokes par < <(python3 -c 'import json,sys; j=json.loads(sys.argv[1]); print(j["strokes"], j["par"])' "$line")
  if (( strokes > par )); then
    echo "$h: $strokes strokes, par $par: over par"
    fail=1
  else
    echo "$h: $strokes strokes, par $par"
  fi
done
echo "solve_zone: zone $zone, $(( $(date +%s) - start )) s"
if (( write )); then cp "$out" "tests/game/zone${zone}_solutions.jsonl"; fi
exit "$fail"
