#!/usr/bin/env bash
# Retakes the contact sheets docs/screenshots/screens-WxH.png, one per window shape: the song
# list, Settings, the flashing note, the start menu, an early run, a full combo in slow motion,
# game over and the pause panel, left to right and top to bottom. Every picture is taken on the frame clock, by
# frame number, so the sheets come out the same on any machine; the frames of the slow motion
# and of game over are found first in a headless run of the same seed.
#   bash tools/screenshot_screens.sh [SHAPE...]      (after scripts/build.sh; default: 540x960
#                                                      1280x720 1920x1080)
# GL=es takes them on the window's OpenGL ES profile (default: GL=core); KEEP_SHOTS=DIR keeps
# the single pictures in DIR/SHAPE/.
set -euo pipefail
cd "$(dirname "$0")/.."
SHAPES=("$@")
[ ${#SHAPES[@]} -gt 0 ] || SHAPES=(540x960 1280x720 1920x1080)
BIN=build/kestrune
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
SEED=7

g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror -I/usr/include/stb tools/contact_sheet.cpp -lstb \
  -o "$WORK/contact_sheet"
mkdir -p "$WORK/music"
n=0
for name in "Night Harbour" "Glass Garden" "Static Bloom" "Slow Orbit" "Morning Drive" "Low Tide Waltz" \
            "Paper Lanterns" "Quiet Engines" "Salt and Cedar" "Last Ferry"; do
  n=$((n + 1))
  ffmpeg -v error -y -f lavfi -i "sine=frequency=$((200 + 30 * n)):duration=3" -c:a libmp3lame -b:a 64k \
    -metadata "album=Harbour Lights" "$WORK/music/$name.mp3"
done

# The first frame of a trace record matching a pattern (after the run's start).
first_frame() { grep -m1 -E "$2" "$1" | sed -E 's/^\{"frame":([0-9]+),.*/\1/'; }

# One windowed run on the frame clock, with a screenshot at its last frame.
shot() {  # shape, frame, file, arguments...
  local shape=$1 frame=$2 file=$3
  shift 3
  SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 2600x2600x24" env LIBGL_ALWAYS_SOFTWARE=1 \
    "$BIN" --gl "${GL:-core}" --frame-clock --window "$shape" --frames "$((frame + 1))" --screenshot "f$frame:$file" "$@" \
    >"$WORK/log.txt" 2>&1 || { cat "$WORK/log.txt"; exit 1; }
  [ -f "$file" ] || { cat "$WORK/log.txt"; exit 1; }
}

for shape in "${SHAPES[@]}"; do
  out="$WORK/$shape"
  mkdir -p "$out"
  # A player who has seen the note, for the list; a first launch for the note itself.
  seen="$out/seen"
  mkdir -p "$seen"
  echo '{"int":{"SETTINGS_FLASH_NOTE_SHOWN":1},"float":{},"string":{}}' >"$seen/prefs.json"
  shot "$shape" 90 "$out/1-list.png" --permission granted --music-dir "$WORK/music" --data-dir "$seen"
  shot "$shape" 40 "$out/2-settings.png" --scene SettingsPreview --data-dir "$out/d2"
  shot "$shape" 40 "$out/3-note.png" --scene FlashNotePreview --data-dir "$out/d3"
  shot "$shape" 360 "$out/4-start.png" --scene Tunnel --seed "$SEED" --data-dir "$out/d4"
  shot "$shape" 420 "$out/5-run.png" --scene Tunnel --autoplay --seed "$SEED" --data-dir "$out/d5"
  # Slow motion: well into the first slowing of time after the run's start.
  "$BIN" --headless --window "$shape" --scene Tunnel --autoplay --seed "$SEED" --frames 6000 \
    --trace "$out/combo.jsonl" --data-dir "$out/d6h" >/dev/null 2>&1
  slow=$(first_frame "$out/combo.jsonl" '"kind":"timescale".*"args":\[0\.[0-6]')
  shot "$shape" "$slow" "$out/6-slow.png" --scene Tunnel --autoplay --seed "$SEED" --data-dir "$out/d6"
  # Game over: the bot lets go 6 s into the run; the menu has flipped in 1.5 s after the fall.
  "$BIN" --headless --window "$shape" --scene Tunnel --autoplay-lose-after 6 --seed "$SEED" --frames 3000 \
    --trace "$out/over.jsonl" --data-dir "$out/d7h" >/dev/null 2>&1
  over=$(first_frame "$out/over.jsonl" '"name":"OnAnimFailEvent","args":\["end"\]')
  shot "$shape" "$((over + 90))" "$out/7-over.png" --scene Tunnel --autoplay-lose-after 6 --seed "$SEED" \
    --data-dir "$out/d7"
  # Paused a second into a run started by a tap (the first tap ends the intro, the second starts).
  printf '3.0 tap 0.5 0.5\n4.0 tap 0.5 0.5\n5.0 key pause\n' >"$out/pause.txt"
  shot "$shape" 330 "$out/8-pause.png" --scene Tunnel --seed "$SEED" --script "$out/pause.txt" --data-dir "$out/d8"
  columns=4 factor=2
  case "$shape" in
    1280x720) columns=3 ;;
    1920x1080) columns=3 factor=3 ;;
  esac
  "$WORK/contact_sheet" "docs/screenshots/screens-$shape.png" "$columns" "$factor" "$out"/[1-8]-*.png
  echo "wrote docs/screenshots/screens-$shape.png"
  if [ -n "${KEEP_SHOTS:-}" ]; then mkdir -p "$KEEP_SHOTS/$shape" && cp "$out"/[1-8]-*.png "$KEEP_SHOTS/$shape/"; fi
done
