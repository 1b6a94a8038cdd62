#!/usr/bin/env bash
# Retakes docs/screenshots/library.png: a music folder of nine short tagged songs (covers,
# albums, names in several scripts) made with the ffmpeg command, the game started on it under
# Xvfb, the first-launch note dismissed and the third entry tapped.
#   bash tools/screenshot_library.sh [OUT.png]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
OUT="${1:-docs/screenshots/library.png}"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$WORK/music" "$WORK/data"

song() {  # name, album ("" for none), cover colour ("" for none), tone in Hz
  local args=(-f lavfi -i "sine=frequency=$4:duration=4")
  if [ -n "$3" ]; then
    ffmpeg -v error -y -f lavfi -i "color=c=$3:s=240x240" \
      -vf "drawbox=x=60:y=60:w=120:h=120:color=white@0.5:t=fill" -frames:v 1 "$WORK/cover.png"
    args+=(-i "$WORK/cover.png" -map 0 -map 1 -c:v png -disposition:v attached_pic)
  fi
  [ -n "$2" ] && args+=(-metadata "album=$2")
  ffmpeg -v error -y "${args[@]}" -c:a libmp3lame -b:a 96k -id3v2_version 3 "$WORK/music/$1.mp3"
}
song "Night Harbour" "Lanterns" 0x3b5b7a 220
song "夜の海" "潮騒" 0x7a3b5b 247
song "Glass Garden" "Lanterns" 0x5b9a7a 262
song "Белые ночи" "Северный берег" 0x2a6bd0 294
song "Static Bloom" "Signal Fires" 0x00b0f0 330
song "바다의 노래" "푸른 밤" 0x8a55d0 349
song "Slow Orbit" "" "" 392
song "Morning Drive" "Open Roads" 0xe07050 440
song "Low Tide Waltz" "" "" 494

# OK on the flashing note, then the third entry.
printf '1.0 tap 0.68 0.61\n2.0 tap 0.5 0.37\n' > "$WORK/touches.txt"
SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 540x960x24" build/kestrune --window 540x960 \
  --music-dir "$WORK/music" --permission granted --data-dir "$WORK/data" --script "$WORK/touches.txt" \
  --screenshot "3.5:$OUT" --seconds 4 >"$WORK/log.txt" 2>&1 || { cat "$WORK/log.txt"; exit 1; }
echo "wrote $OUT"
