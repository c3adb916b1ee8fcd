#!/usr/bin/env bash
# Checks that every C and C++ source of the repository is formatted as .clang-format says, and that
# no test calls a seam's setter bare; names the files (and lines) that do not.
# `bash scripts/check-format.sh --fix` formats the files in place instead.
set -euo pipefail
cd "$(dirname "$0")/.."
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
else  # an exported tree without its history
  mapfile -t files < <(find . -path ./build -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||')
fi
if [ "${1:-}" = --fix ]; then
  exec clang-format -i "${files[@]}"
fi
failed=0
report=$(mktemp)
trap 'rm -f "$report"' EXIT
if ! clang-format --dry-run --Werror "${files[@]}" 2>"$report"; then
  grep -o '^[^:]*:[0-9]*:[0-9]*: error' "$report" | cut -d: -f1 | sort -u | sed 's/^/not formatted: /'
  echo "Run: bash scripts/check-format.sh --fix"
  failed=1
fi

# A test replaces a service only through the guard of tests/support that puts the real one back
# (using ScopedX = ScopedSeam<&SetX> in a *Seams.h): a bare call of the setter would leave its
# replacement to the tests that run after it. Test code is what includes GoogleTest or
# tests/support; the host programs under tests/ call the setters as any host does.
mapfile -t setters < <(grep -ho 'ScopedSeam<&[A-Za-z_][A-Za-z0-9_]*>' tests/support/*Seams.h | sed 's/ScopedSeam<&\(.*\)>/\1/' | sort -u)
if [ ${#setters[@]} -gt 0 ]; then
  pattern="(^|[^A-Za-z0-9_])($(IFS='|'; echo "${setters[*]}"))[[:space:]]*\\("
  for file in "${files[@]}"; do
    case "$file" in tests/support/*Seams.h) continue ;; tests/*) ;; *) continue ;; esac
    grep -qE '#include (<gtest/|<gmock/|"tests/support/)' "$file" || continue
    # Lines whose call of a setter stands before any comment on them.
    bare=$(grep -nE "$pattern" "$file" | awk -v p="$pattern" '{ line = $0; sub(/^[0-9]+:/, "", line); c = index(line, "//"); if (c) line = substr(line, 1, c - 1); if (line ~ p) print }' || true)
    [ -n "$bare" ] || continue
    echo "$bare" | sed "s|^|bare seam setter (use its guard from tests/support): $file:|"
    failed=1
  done
fi
exit $failed
