#!/usr/bin/env bash
# Fails, naming the files, when any C++ source differs from what clang-format makes of it with the
# project's .clang-format. `scripts/check_format.sh --fix` formats them in place.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
# Every source of the project, wherever a new folder puts it; build and fuzzing output are not
# sources.
mapfile -t files < <(find . -mindepth 1 \( -name '.*' -o -name 'build*' -o -name 'fuzz-out' \) -prune -o \
  \( -name '*.cpp' -o -name '*.h' \) -type f -print | sed 's|^\./||' | sort)
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
# One clang-format for all the files; each difference is reported as "FILE:LINE:COLUMN: ...".
mapfile -t bad < <(clang-format --dry-run "${files[@]}" 2>&1 |
  sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "These files differ from .clang-format (run scripts/check_format.sh --fix):" >&2
  printf '  %s\n' "${bad[@]}" >&2
  exit 1
fi
echo "${#files[@]} files match .clang-format"
