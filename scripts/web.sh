#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (index.html, wickputt.js, .wasm and .data) with
# Debian's Emscripten, installing it and the other packages it needs the first time.
#   scripts/web.sh            build
#   scripts/web.sh --serve    build, then serve it on http://127.0.0.1:8000/ to play (PORT=... to change)
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
if [[ "${1:-}" == "--serve" ]]; then serve=1; shift; fi
scripts/deps.sh --web
cmake --preset web >/dev/null
cmake --build --preset web -j "$(nproc)"
if (( serve )); then exec node scripts/web_serve.mjs build/web "${PORT:-8000}"; fi
