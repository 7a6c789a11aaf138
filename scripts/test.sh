#!/usr/bin/env bash
# Checks that the sources are formatted, then builds and runs every test: the warnings-as-errors
# build with its tests, the level checks, the proof that every finished hole of the first two zones
# can be made at par and the sweep that every putt on every hole with a map ends, the static analysis, the clang build with its tests, each fuzz target for 30 s,
# the browser build (Emscripten) with its tests in headless Chromium, then the sanitizer build with its tests.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh --browser --checks
scripts/format.sh --check
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
jobs=$(nproc)
cmake --preset ci >/dev/null
cmake --build --preset ci -j "$jobs"
ctest --preset ci -j "$jobs"
scripts/shuffled_tests.sh build/ci
build/ci/wickputt --check-levels
scripts/solve_zone.sh build/ci/wickputt
scripts/solve_zone.sh --zone 2 build/ci/wickputt
build/ci/wickputt --headless --sweep all
scripts/tidy.sh build/ci "$jobs"
cmake --preset clang >/dev/null
cmake --build --preset clang -j "$jobs"
ctest --preset clang -j "$jobs"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
scripts/fuzz.sh build/fuzz 30
cmake --preset web >/dev/null
cmake --build --preset web -j "$jobs"
(cd tests/web && node --test --test-concurrency=1)
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --preset asan -j "$jobs"
