#!/usr/bin/env bash
# Builds every library the browser build links, from Debian source packages, with Emscripten.
#
# Contract (scripts that build the browser game rely on it):
#   prefix=$(bash scripts/web/build-deps.sh | tail -1)
# - The LAST line of stdout is the absolute path of ONE install prefix that holds every
#   library as a static archive (wasm32, -O2, no threads): $prefix/include, $prefix/lib,
#   $prefix/lib/pkgconfig (a .pc file for every library) and $prefix/lib/cmake or
#   $prefix/share/*/cmake for the CMake packages (SDL2, nlohmann_json, glm, kissfft).
#   Configure the game with PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig and
#   -DCMAKE_PREFIX_PATH=$prefix -DCMAKE_FIND_ROOT_PATH=$prefix.
# - Progress goes to stderr; each library's build log is kept in $cache/logs/.
# - The cache lives outside the tree: ${KESTRUNE_WEB_CACHE:-$HOME/.cache/kestrune-web}.
#   Each library is keyed by its Debian source version and a hash of its recipe below (and
#   of the libraries it is built against), so a second run rebuilds nothing and prints
#   "web-deps: all cached". KESTRUNE_WEB_UPDATE=1 refreshes the Debian source lists (a newer
#   Debian version then rebuilds that library); otherwise the versions once resolved are kept.
# - Only Debian's mirrors are contacted (apt-get with a deb-src list kept in the cache; the
#   system's sources are not touched). Emscripten's ports, which download at build time, are
#   never used.
# - JOBS sets the parallel jobs of each library's build (default: the number of cores).
set -euo pipefail

# Debian packages the build needs (installed when missing).
APT_PACKAGES=(
  emscripten nodejs dpkg-dev build-essential cmake make pkg-config python3 xz-utils
  # icupkg and genccode trim ICU's data and turn it into an object file.
  icu-devtools
)

# Debian source packages, in build order: NAME=SOURCE-PACKAGE.
PACKAGES=(
  sdl2=libsdl2
  zlib=zlib
  png=libpng1.6
  freetype=freetype
  harfbuzz=harfbuzz
  fribidi=fribidi
  sdl2_ttf=libsdl2-ttf
  jpeg=libjpeg-turbo
  ffmpeg=ffmpeg
  utfcpp=utfcpp
  taglib=taglib
  icu=icu
  openssl=openssl
  stb=libstb
  nlohmann_json=nlohmann-json3
  glm=glm
  kissfft=kissfft
)

# The libraries each one is built against (their keys are part of its key).
declare -A DEPENDS=(
  [freetype]="zlib" [png]="zlib" [harfbuzz]="freetype" [sdl2_ttf]="sdl2 freetype harfbuzz" [taglib]="zlib utfcpp"
)

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
CACHE="${KESTRUNE_WEB_CACHE:-$HOME/.cache/kestrune-web}"
PREFIX="$CACHE/prefix"
JOBS="${JOBS:-$(nproc)}"
DEBIAN_MIRRORS=(
  "http://deb.debian.org/debian bookworm main"
  "http://deb.debian.org/debian bookworm-updates main"
  "http://deb.debian.org/debian-security bookworm-security main"
)

say() { echo "web-deps: $*" >&2; }
die() { say "error: $*"; exit 1; }

# shellcheck source=scripts/web/deps-recipes.sh
source "$SCRIPT_DIR/deps-recipes.sh"

install_tools() {
  local missing=() p
  for p in "${APT_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  say "installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq -o DPkg::Lock::Timeout=600 \
    --no-install-recommends "${missing[@]}" >&2
}

# apt-get restricted to the cache's own deb-src list and state.
apt_src() {
  apt-get -q -o Dir::Etc::sourcelist="$CACHE/apt/sources.list" -o Dir::Etc::sourceparts=- \
    -o Dir::State::Lists="$CACHE/apt/lists" -o Dir::Cache="$CACHE/apt/cache" \
    -o Dir::State::status=/dev/null -o APT::Get::List-Cleanup=0 "$@"
}

# Resolves each source package's version once (kept in $CACHE/versions.txt).
resolve_versions() {
  if [ -s "$CACHE/versions.txt" ] && [ "${KESTRUNE_WEB_UPDATE:-0}" != 1 ]; then
    local entry
    for entry in "${PACKAGES[@]}"; do
      grep -q "^${entry#*=} " "$CACHE/versions.txt" || break
    done
    grep -q "^${entry#*=} " "$CACHE/versions.txt" && return 0
  fi
  mkdir -p "$CACHE/apt/lists/partial" "$CACHE/apt/cache/archives/partial"
  local mirror
  : > "$CACHE/apt/sources.list"
  for mirror in "${DEBIAN_MIRRORS[@]}"; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror" >> "$CACHE/apt/sources.list"
  done
  say "updating the Debian source lists"
  apt_src update >> "$CACHE/logs/download.log" 2>&1 || die "apt-get update failed: see $CACHE/logs/download.log"
  local entry src dsc
  : > "$CACHE/versions.txt.new"
  for entry in "${PACKAGES[@]}"; do
    src="${entry#*=}"
    # The .dsc the newest version would fetch: NAME_VERSION.dsc (the epoch is not in it).
    dsc=$(apt_src source --print-uris --only-source "$src" 2>/dev/null | awk '$2 ~ /\.dsc$/ {print $2}' | head -1)
    [ -n "$dsc" ] || die "no Debian source package $src"
    echo "$src ${dsc%.dsc}" >> "$CACHE/versions.txt.new"
  done
  mv "$CACHE/versions.txt.new" "$CACHE/versions.txt"
  # Sources of versions no longer wanted.
  local dir
  for dir in "$CACHE"/sources/*/; do
    [ -d "$dir" ] || continue
    awk '{print $2}' "$CACHE/versions.txt" | grep -qxF "$(basename "$dir")" || rm -rf "$dir"
  done
}

# Downloads and unpacks a source package into $2 (a fresh directory).
unpack_source() {
  local src="$1" dest="$2" stem
  stem=$(awk -v s="$src" '$1 == s {print $2}' "$CACHE/versions.txt")
  local dl="$CACHE/sources/$stem"
  if [ ! -f "$dl/.complete" ]; then
    rm -rf "$dl" && mkdir -p "$dl"
    say "downloading $stem"
    # The lists are only refreshed together with versions.txt, so this is that version.
    (cd "$dl" && apt_src source --download-only --only-source "$src") >> "$CACHE/logs/download.log" 2>&1
    [ -f "$dl/$stem.dsc" ] || die "Debian no longer serves $stem: run again with KESTRUNE_WEB_UPDATE=1"
    touch "$dl/.complete"
  fi
  rm -rf "$dest"
  dpkg-source --no-check -x "$dl/$stem.dsc" "$dest" >/dev/null
}

key_of() {
  local name="$1" src="$2" dep
  {
    awk -v s="$src" '$1 == s {print $2}' "$CACHE/versions.txt"
    declare -f common_env cmake_configure cmake_build_install write_pc
    declare -f "recipe_$name"
    for dep in ${DEPENDS[$name]:-}; do echo "$dep=${KEYS[$dep]}"; done
  } | sha256sum | cut -c1-16
}

main() {
  install_tools
  mkdir -p "$CACHE/logs" "$CACHE/stage"
  # One run at a time per cache: a second one waits, then finds everything cached.
  exec 9> "$CACHE/.lock"
  if ! flock -n 9; then
    say "waiting for another run on $CACHE"
    flock 9
  fi
  resolve_versions
  declare -gA KEYS
  local entry name src manifest=""
  for entry in "${PACKAGES[@]}"; do
    name="${entry%%=*}"
    src="${entry#*=}"
    KEYS[$name]=$(key_of "$name" "$src")
    manifest+="$name ${KEYS[$name]}"$'\n'
  done
  if [ -f "$PREFIX/.manifest" ] && [ "$(cat "$PREFIX/.manifest")" == "${manifest%$'\n'}" ]; then
    say "all cached"
    echo "$PREFIX"
    return 0
  fi
  # The prefix is assembled anew from each library's staged install; libraries whose key
  # changed are built again, against the ones before them.
  rm -rf "$PREFIX"
  mkdir -p "$PREFIX"
  common_env
  for entry in "${PACKAGES[@]}"; do
    name="${entry%%=*}"
    src="${entry#*=}"
    local stage="$CACHE/stage/$name-${KEYS[$name]}"
    if [ ! -f "$stage/.complete" ]; then
      rm -rf "$stage" "$CACHE/build/$name"
      mkdir -p "$CACHE/build/$name"
      say "building $name ($(awk -v s="$src" '$1 == s {print $2}' "$CACHE/versions.txt"))"
      local started=$SECONDS
      unpack_source "$src" "$CACHE/build/$name/src"
      # A subshell of its own, so that the recipe stops at its first failing command.
      set +e
      (set -e; cd "$CACHE/build/$name/src"; STAGE="$stage" "recipe_$name") > "$CACHE/logs/$name.log" 2>&1
      local rc=$?
      set -e
      if [ "$rc" -ne 0 ]; then
        tail -30 "$CACHE/logs/$name.log" >&2
        die "$name failed; the whole log is $CACHE/logs/$name.log"
      fi
      touch "$stage/.complete"
      echo "$name $((SECONDS - started))s" >> "$CACHE/logs/times.txt"
      say "built $name in $((SECONDS - started)) s"
      rm -rf "$CACHE/build/$name"
      # Older builds of this library are of no further use.
      find "$CACHE/stage" -maxdepth 1 -name "$name-*" ! -name "$name-${KEYS[$name]}" -exec rm -rf {} +
    fi
    cp -a "$stage$PREFIX/." "$PREFIX/"
    echo "$name ${KEYS[$name]}" >> "$PREFIX/.manifest.partial"
    publish_progress
  done
  mv "$PREFIX/.manifest.partial" "$PREFIX/.manifest"
  say "prefix ready"
  echo "$PREFIX"
}

# Tells whoever builds on the prefix that part of it is ready (optional, for development).
publish_progress() {
  [ -n "${KESTRUNE_WEB_PROGRESS_FILE:-}" ] || return 0
  { echo "$PREFIX"; cut -d' ' -f1 "$PREFIX/.manifest.partial" | tr '\n' ' '; echo; } > "$KESTRUNE_WEB_PROGRESS_FILE"
}

main "$@"
