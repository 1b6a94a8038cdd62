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
           # (sed, not head: under pipefail a closed pipe would end the list here)
           git grep -l -F "#include \"$inc\"" -- '*.cpp' | sed -n 1p || true; fi ;;
  esac
done | sort -u | while read -r u; do grep -q "\"file\": \"$PWD/$u\"" "$build/compile_commands.json" && echo "$u"; done)
headers=$(printf '%s\n' "${files[@]}" | grep '\.h$' | sed 's/[.]/[.]/g' | paste -sd'|' -)
filter="${headers:-^$}"
if [ "${#units[@]}" -gt 0 ] && [ "$fix" -eq 1 ]; then
  # Renames touch headers that several sources share: each source's fixes are exported (as
  # warnings: clang-tidy exports no fix of an error), and clang-apply-replacements applies each
  # once (the same rename seen from two sources is one edit).
  fixes=$(mktemp -d)
  printf '%s\n' "${units[@]}" | xargs -P "${JOBS:-$(nproc)}" -I{} sh -c \
    'clang-tidy -p "$1" --quiet --header-filter="$2" --warnings-as-errors="-*" --export-fixes="$3/$(echo "$4" | tr / _).yaml" "$4" >/dev/null 2>&1 || true' \
    _ "$build" "$filter" "$fixes" {}
  clang-apply-replacements "$fixes"
  rm -rf "$fixes"
  # The renames can leave lines longer than the format allows.
  clang-format -i "${files[@]}"
elif [ "${#units[@]}" -gt 0 ]; then
  out=$(printf '%s\n' "${units[@]}" | xargs -P "${JOBS:-$(nproc)}" -n 4 \
        clang-tidy -p "$build" --quiet --header-filter="$filter" 2>/dev/null || true)
  bad=$(grep -E 'warning:|error:' <<<"$out" | sed "s|$PWD/||" | sort -u || true)
  if [ -n "$bad" ]; then
    echo "$bad"
    status=1
  fi
fi
[ "$status" -eq 0 ] && echo "check_style: ${#files[@]} changed files follow the rules"
exit "$status"
