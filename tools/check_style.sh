#!/usr/bin/env bash
# Holds the C++ files a change touches to the repository's .clang-format and to the naming rules
# of its .clang-tidy files, so that the tree converges file by file.
#
#   bash tools/check_style.sh          check; exit 1 naming each file and rule that fails
#   bash tools/check_style.sh --fix    reformat those files and rename what clang-tidy can
#
# "The change" is everything since the commit in tools/style-base.txt (or $KESTRUNE_STYLE_BASE),
# committed or not, so a clean clone checks every file changed since the rules came in. The
# naming check compiles each source, so it configures a build folder ($STYLE_BUILD_DIR,
# build-style) for its compile commands first.
set -euo pipefail
cd "$(dirname "$0")/.."
fix=0
[ "${1:-}" = "--fix" ] && fix=1
base="${KESTRUNE_STYLE_BASE:-$(cat tools/style-base.txt)}"
if ! git cat-file -e "$base^{commit}" 2>/dev/null; then
  echo "check_style: the base commit $base is not in this clone's history (a shallow clone?)" >&2
  exit 2
fi

mapfile -t files < <({ git diff --name-only --diff-filter=d "$base" -- ; git ls-files --others --exclude-standard; } |
  grep -E '^(src|tests|bench|fuzz|tools)/.*\.(cpp|h)$' | sort -u | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ "${#files[@]}" -eq 0 ]; then
  echo "check_style: no C++ file changed since ${base:0:12}"
  exit 0
fi

status=0
if [ "$fix" -eq 1 ]; then
  clang-format -i "${files[@]}"
else
  for f in "${files[@]}"; do
    if ! clang-format --dry-run --Werror "$f" >/dev/null 2>&1; then
      echo "check_style: $f differs from .clang-format (clang-format -i $f)"
      status=1
    fi
  done
fi

# Sources to compile for the naming check: the touched sources, and for a touched header the
# source beside it (or, without one, the first source that includes it).
build="${STYLE_BUILD_DIR:-build-style}"
if [ ! -f "$build/compile_commands.json" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DKESTRUNE_BENCH=ON >/dev/null
fi
mapfile -t units < <(for f in "${files[@]}"; do
  case "$f" in
    *.cpp) echo "$f" ;;
    *.h) if [ -f "${f%.h}.cpp" ]; then echo "${f%.h}.cpp"; else
           inc="${f#src/}"; inc="${inc#tests/support/}"
           git grep -l -F "#include \"$inc\"" -- '*.cpp' | head -n 1; fi ;;
  esac
done | sort -u | while read -r u; do grep -q "\"file\": \"$PWD/$u\"" "$build/compile_commands.json" && echo "$u"; done)
headers=$(printf '%s\n' "${files[@]}" | grep '\.h$' | sed 's/[.]/[.]/g' | paste -sd'|' -)
filter="${headers:-^$}"
if [ "${#units[@]}" -gt 0 ]; then
  # Renames touch headers that several sources share: one source at a time then.
  if [ "$fix" -eq 1 ]; then extra=(--fix-errors); parallel=1; else extra=(); parallel="${JOBS:-$(nproc)}"; fi
  out=$(printf '%s\n' "${units[@]}" | xargs -P "$parallel" -n 4 \
        clang-tidy -p "$build" --quiet --header-filter="$filter" "${extra[@]}" 2>/dev/null || true)
  bad=$(grep -E 'warning:|error:' <<<"$out" | sed "s|$PWD/||" | sort -u || true)
  if [ -n "$bad" ] && [ "$fix" -eq 0 ]; then
    echo "$bad"
    status=1
  fi
fi
[ "$status" -eq 0 ] && echo "check_style: ${#files[@]} changed files follow the rules"
exit "$status"
