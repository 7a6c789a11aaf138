#!/usr/bin/env bash
# Formats the C++ sources of src/, tests/ and bench/ with clang-format and the root's .clang-format.
#   scripts/format.sh          rewrites every file that differs
#   scripts/format.sh --check  changes nothing; lists the files that differ and fails if there are any
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
for a in "$@"; do
  case "$a" in
    --check) check=1 ;;
    *) echo "format.sh: unknown option $a" >&2; exit 2 ;;
  esac
done
command -v clang-format >/dev/null || { echo "format.sh: clang-format not found (scripts/deps.sh installs it)" >&2; exit 2; }
# Tracked files only, so that build folders and scratch files are never touched.
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h')
if (( ! check )); then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i --style=file
  exit 0
fi
# One file a call, so that each file that differs is named once.
mapfile -t differ < <(printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -I{} \
  sh -c 'clang-format --style=file --dry-run --Werror "$1" >/dev/null 2>&1 || echo "$1"' _ {} | sort)
if [ ${#differ[@]} -gt 0 ]; then
  echo "format.sh: ${#differ[@]} files differ from .clang-format (scripts/format.sh rewrites them):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "format.sh: ${#files[@]} files formatted as .clang-format says"
