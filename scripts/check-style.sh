#!/usr/bin/env bash
# The code's one style: every tracked C++ source and header as clang-format (the repository's
# .clang-format, Debian's clang-format 14) would write it. Names the files that differ and fails.
#   scripts/check-style.sh
set -euo pipefail

cd "$(dirname "${BASH_SOURCE[0]}")/.."
command -v clang-format >/dev/null || { echo "check-style: clang-format is not installed (Debian: clang-format)" >&2; exit 1; }

# The list first, so that a failing git fails the check instead of leaving nothing to check.
files=$(git ls-files '*.cpp' '*.h')
[ -n "$files" ] || { echo "check-style: git lists no C++ file here" >&2; exit 1; }
unformatted=()
while IFS= read -r file; do
  clang-format --dry-run -Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done <<<"$files"

if [ ${#unformatted[@]} -gt 0 ]; then
  {
    echo "check-style: ${#unformatted[@]} file(s) differ from $(clang-format --version | sed 's/^Debian //'):"
    printf '  %s\n' "${unformatted[@]}"
    echo "Format them with: clang-format -i ${unformatted[*]}"
  } >&2
  exit 1
fi
echo "check-style: every C++ file is formatted"
