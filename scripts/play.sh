#!/usr/bin/env bash
# Builds the game optimised (with its icon, for cmake --install) and starts it in a window.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target wickputt wickputt_icon
exec build/release/wickputt "$@"
