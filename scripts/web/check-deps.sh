#!/usr/bin/env bash
# Smoke check of the browser libraries: compiles small programs with emcc against the prefix
# that build-deps.sh made and runs them under node. Each library is used for real (FFmpeg
# decodes a tone in every song format, TagLib reads its title, ICU collates with its trimmed
# data, libcrypto hashes, SDL2_ttf renders shaped text, ...).
#   bash scripts/web/check-deps.sh [PREFIX]    (default: the prefix build-deps.sh prints)
# Needs the host's ffmpeg (to make the sample songs) and fonts-dejavu-core (a font to render).
set -euo pipefail

SCRIPT_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
PREFIX="${1:-$(bash "$SCRIPT_DIR/build-deps.sh" | tail -1)}"
FONT=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR="$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig"
unset PKG_CONFIG_PATH

for tool in ffmpeg emcc node pkg-config; do
  command -v "$tool" >/dev/null || { echo "check-deps: $tool is missing (bash scripts/setup.sh)" >&2; exit 1; }
done
[ -f "$FONT" ] || { echo "check-deps: $FONT is missing (fonts-dejavu-core)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/media"

# One second of a 440 Hz tone in each format the game plays, titled "Tone".
make_tone() {
  local file="$1"; shift
  ffmpeg -loglevel error -f lavfi -i "sine=frequency=440:sample_rate=44100:duration=1" -ac 2 \
    -metadata title="Tone" "$@" "$work/media/$file"
}
songs=(mp3.mp3 aac.m4a alac.m4a flac.flac vorbis.ogg opus.ogg wav.wav)
make_tone mp3.mp3 -c:a libmp3lame -b:a 128k
make_tone aac.m4a -c:a aac -b:a 128k
make_tone alac.m4a -c:a alac
make_tone flac.flac -c:a flac
make_tone vorbis.ogg -c:a libvorbis -q:a 3
make_tone opus.ogg -c:a libopus -b:a 64k
make_tone wav.wav -c:a pcm_s16le
echo "not audio at all" > "$work/media/not-audio.mp3"
cp "$FONT" "$work/media/font.ttf"

# NAME SOURCE PKG-CONFIG-MODULES
checks=(
  "crypto_zlib crypto_zlib.cpp libcrypto zlib"
  "icu icu.cpp icu-i18n icu-uc"
  "media media.cpp libavformat libavcodec libswresample libavutil taglib zlib"
  "text_image text_image.cpp SDL2_ttf sdl2 harfbuzz freetype2 fribidi libjpeg libpng stb nlohmann_json kissfft-float"
)
status=0
passed=0
failed=0
for entry in "${checks[@]}"; do
  read -r name source modules <<<"$entry"
  # shellcheck disable=SC2086
  flags=$(pkg-config --static --cflags --libs $modules)
  # shellcheck disable=SC2086
  if ! em++ -std=c++20 -O1 -I"$PREFIX/include" "$SCRIPT_DIR/checks/$source" $flags \
      -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node \
      --embed-file "$work/media@/media" -o "$work/$name.js" 2> "$work/$name.err"; then
    cat "$work/$name.err" >&2
    echo "check-deps: $name does not link" >&2
    failed=$((failed + 1))
    status=1
    continue
  fi
  # The ffmpeg/taglib check is given every sample song.
  args=()
  [ "$name" = media ] && args=("${songs[@]/#//media/}")
  # Node's own fetch would make the loader ask for the wasm file by URL.
  if node --no-experimental-fetch "$work/$name.js" "${args[@]}"; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    status=1
  fi
done
echo "web-deps checks: $passed passed, $failed failed"
exit "$status"
