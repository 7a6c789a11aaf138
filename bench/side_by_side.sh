#!/usr/bin/env bash
# Idle cost of the game's window beside KDE's Kolf, the mini-golf game desktop players already have:
# both start under one virtual X server, settle, and are then watched at the same time. Prints each
# program's CPU share (percent of one core, from the kernel's own accounting of user and system
# time) and resident memory, per round and as the median of the rounds.
#   bench/side_by_side.sh [--rounds N] [--seconds S] [--room NAME] [WICKPUTT]
# Kolf is brought to its first hole (Game > New, OK) before it is watched. Kolf, Xvfb, a session
# bus and xdotool are installed with apt-get when missing (through sudo when not run as root).
# Extra environment for the game only: GAME_ENV="SDL_RENDER_DRIVER=opengl" bench/side_by_side.sh
set -euo pipefail
cd "$(dirname "$0")/.."
rounds=3 seconds=30 room=Hole10 settle=5
while [[ $# -gt 0 ]]; do
  case "$1" in
    --rounds) rounds="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --room) room="$2"; shift 2 ;;
    -*) echo "side_by_side: unknown option $1" >&2; exit 2 ;;
    *) break ;;
  esac
done
bin="${1:-build/release/wickputt}"
[[ -x "$bin" ]] || { echo "side_by_side: no game at $bin (build it: cmake --preset release && cmake --build --preset release)" >&2; exit 2; }
[[ "$rounds" =~ ^[0-9]+$ && "$seconds" =~ ^[0-9]+$ && "$rounds" -ge 1 && "$seconds" -ge 1 ]] ||
  { echo "side_by_side: --rounds and --seconds take whole numbers above 0" >&2; exit 2; }

kolf=$(command -v kolf || true)
[[ -z "$kolf" && -x /usr/games/kolf ]] && kolf=/usr/games/kolf
missing=()
[[ -z "$kolf" ]] && missing+=(kolf)
command -v Xvfb >/dev/null || missing+=(xvfb)
command -v dbus-daemon >/dev/null || missing+=(dbus-daemon)
command -v xdotool >/dev/null || missing+=(xdotool)
if [[ ${#missing[@]} -gt 0 ]]; then
  sudo=""
  [[ "$(id -u)" -ne 0 ]] && sudo="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  kolf=$(command -v kolf || echo /usr/games/kolf)
fi

work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number nobody uses.
display=""
for n in $(seq 90 140); do
  if [[ ! -e /tmp/.X$n-lock && ! -e /tmp/.X11-unix/X$n ]]; then display=":$n"; break; fi
done
[[ -n "$display" ]] || { echo "side_by_side: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 50); do [[ -e "/tmp/.X11-unix/X${display#:}" ]] && break; sleep 0.1; done
export DISPLAY="$display"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
# Kolf wants a session bus; one of its own for this run.
bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
export DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
pids+=("$(sed -n 2p <<<"$bus")")

# CPU ticks (user + system) of a process, and its resident memory in kB.
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$1/status"; }
hz=$(getconf CLK_TCK)

declare -a kcpu gcpu kmem gmem
for r in $(seq "$rounds"); do
  "$kolf" >"$work/kolf.log" 2>&1 &
  k=$!
  pids+=("$k")
  # A new game of the default course: its first hole.
  win=""
  for _ in $(seq 100); do
    win=$(xdotool search --onlyvisible --pid "$k" 2>/dev/null | head -1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || { echo "side_by_side: Kolf showed no window" >&2; cat "$work/kolf.log" >&2; exit 1; }
  sleep 1
  xdotool windowfocus --sync "$win" key ctrl+n
  sleep 2
  xdotool key Return
  # shellcheck disable=SC2086
  env ${GAME_ENV:-} "$bin" --room "$room" --data-dir "$work/data" >"$work/game.log" 2>&1 &
  gm=$!
  pids+=("$gm")
  sleep "$settle"
  for p in "$k" "$gm"; do kill -0 "$p" 2>/dev/null || { echo "side_by_side: a program stopped early:" >&2; cat "$work/kolf.log" "$work/game.log" >&2; exit 1; }; done
  k0=$(ticks "$k") g0=$(ticks "$gm") t0=$(date +%s.%N)
  sleep "$seconds"
  k1=$(ticks "$k") g1=$(ticks "$gm") t1=$(date +%s.%N)
  kcpu+=("$(echo "100 * ($k1 - $k0) / $hz / ($t1 - $t0)" | bc -l)")
  gcpu+=("$(echo "100 * ($g1 - $g0) / $hz / ($t1 - $t0)" | bc -l)")
  kmem+=("$(rss "$k")") gmem+=("$(rss "$gm")")
  kill "$k" "$gm" 2>/dev/null || true
  wait "$k" "$gm" 2>/dev/null || true
  printf 'round %d: Kolf %.1f %% %d MB, Wickputt in %s %.1f %% %d MB\n' "$r" "${kcpu[-1]}" $(( ${kmem[-1]} / 1024 )) \
    "$room" "${gcpu[-1]}" $(( ${gmem[-1]} / 1024 ))
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
mk=$(median "${kcpu[@]}") mg=$(median "${gcpu[@]}")
rk=$(median "${kmem[@]}") rg=$(median "${gmem[@]}")
echo
echo "| Program, idle ($rounds rounds of $seconds s) | CPU, % of one core (median) | Resident memory (median) |"
echo "|---|---|---|"
printf '| Kolf | %.1f | %d MB |\n' "$mk" $(( ${rk%.*} / 1024 ))
ratio() { if [[ "$(echo "$2 > 0" | bc -l)" == 1 ]]; then printf '%.2f' "$(echo "$1 / $2" | bc -l)"; else echo "n/a"; fi; }
printf '| Wickputt in %s | %.1f (%s x Kolf) | %d MB (%s x Kolf) |\n' "$room" "$mg" "$(ratio "$mg" "$mk")" \
  $(( ${rg%.*} / 1024 )) "$(ratio "$rg" "$rk")"
