#!/usr/bin/env bash
# Builds the browser game into dist/web/ (index.html, page.js, kestrune.js, kestrune.wasm,
# kestrune.data, the web app's manifest, icons and service worker): plain static files that
# any web server can serve. Installs what it needs, builds the libraries once into a cache
# outside the tree (scripts/web/build-deps.sh), then the game for the `web` entry in
# build-web/ (or $WEB_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR="${WEB_BUILD_DIR:-build-web}"
JOBS="${JOBS:-$(nproc)}"
OUT=dist/web
export NODE_PATH=/usr/share/nodejs

# The page's icons are drawn from the desktop's SVG; the fonts are packed with the program.
PACKAGES=(emscripten nodejs ninja-build librsvg2-bin fonts-dejavu-core fonts-droid-fallback gzip)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ "${#missing[@]}" -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  echo "build-web: installing ${missing[*]}"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends \
    -o DPkg::Lock::Timeout=600 "${missing[@]}"
fi

prefix="$(bash scripts/web/build-deps.sh | tail -1)"
[ -d "$prefix/lib" ] || { echo "build-web: the libraries' prefix '$prefix' is missing" >&2; exit 1; }

export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig:$prefix/share/pkgconfig"
# -O2 rather than the build type's -O3, which takes longer to compile and link.
emcmake cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_ENTRY=web \
  -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" -DCMAKE_EXE_LINKER_FLAGS_RELEASE="-O2" \
  -DKESTRUNE_TESTS="${KESTRUNE_WEB_TESTS:-OFF}" -DKESTRUNE_BENCH=OFF -DKESTRUNE_WERROR=ON \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
# KESTRUNE_WEB_TARGETS: more targets of the same build (scripts/test-web.sh: the node suites).
read -r -a more_targets <<< "${KESTRUNE_WEB_TARGETS:-}"
cmake --build "$BUILD_DIR" -j "$JOBS" --target kestrune "${more_targets[@]}"

rm -rf "$OUT"
mkdir -p "$OUT"
cp "$BUILD_DIR"/kestrune.js "$BUILD_DIR"/kestrune.wasm "$BUILD_DIR"/kestrune.data "$OUT"/
cp src/entry/web/page/index.html src/entry/web/page/page.js src/entry/web/page/manifest.webmanifest "$OUT"/
cp dist/kestrune.svg "$OUT"/icon.svg
for size in 192 512; do
  rsvg-convert -w "$size" -h "$size" dist/kestrune.svg -o "$OUT/icon-$size.png"
done
# The offline copy's cache is named after this build's files, so a new build replaces it.
build_id="$(cat "$OUT"/kestrune.js "$OUT"/kestrune.wasm "$OUT"/kestrune.data "$OUT"/index.html "$OUT"/page.js \
  | sha256sum | cut -c1-16)"
sed "s/@BUILD@/$build_id/" src/entry/web/page/sw.js > "$OUT"/sw.js

compressed=$(for f in "$OUT"/*; do gzip -9 -c "$f" | wc -c; done | awk '{s += $1} END {print s}')
echo "build-web: $OUT ($(du -sb "$OUT" | cut -f1) bytes, $compressed compressed with gzip -9)" >&2
echo "$OUT"
