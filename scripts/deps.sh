#!/usr/bin/env bash
# Installs the Debian/Ubuntu packages the game and its tests need, only when one is missing.
#   scripts/deps.sh            the desktop game, its tests and tools
#   scripts/deps.sh --web      also Emscripten, for the browser build
#   scripts/deps.sh --browser  also Chromium and the browser tests' npm packages
#   scripts/deps.sh --checks   also clang with its fuzzer library, clang-format and clang-tidy
set -euo pipefail
cd "$(dirname "$0")/.."
pkgs=(build-essential cmake pkg-config libsdl2-dev libstb-dev libcurl4-openssl-dev libpugixml-dev libpng-dev libjpeg-dev
      nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth sox tiled python3)
web=0 browser=0 checks=0
for a in "$@"; do
  case "$a" in
    --web) web=1 ;;
    --browser) web=1; browser=1 ;;
    --checks) checks=1 ;;
    *) echo "deps.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
if (( web )); then
  pkgs+=(emscripten)
  command -v node >/dev/null || pkgs+=(nodejs)
fi
if (( browser )); then
  pkgs+=(chromium)
  command -v npm >/dev/null || pkgs+=(npm)
fi
if (( checks )); then
  pkgs+=(clang libclang-rt-dev clang-format clang-tidy)
fi
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "installing: ${missing[*]}" >&2
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
fi
# The browser tests' one npm package (playwright-core, pinned by the lock file; it downloads no browser).
if (( browser )) && [ ! -d tests/web/node_modules/playwright-core ]; then
  npm ci --prefix tests/web --no-audit --no-fund >&2
fi
