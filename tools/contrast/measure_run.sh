#!/usr/bin/env bash
# Measures how readable the run's texts are over the darkest and the lightest tube colours the
# colour scheme can draw: starts a run in each colour at each window shape under Xvfb on the
# frame clock, played by the bot with a fixed seed, takes screenshots by frame (start menu,
# early run, the first speed-change pop-up at its largest) and prints the contrast between each
# text's ink and the pixels round its glyphs (see ContrastProbe.h; goal: at least 4.5 at the
# 5th percentile).
#   bash tools/contrast/measure_run.sh [BUILD_DIR] [WxH ...]     (after scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
shift || true
SHAPES=("$@")
[ ${#SHAPES[@]} -gt 0 ] || SHAPES=(540x960 1280x720 1920x1080)
TOOL="$BUILD/tools/contrast/measure_contrast"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
# Frames of the seed's run played by the bot: the early run (the tube keeps its stored colour
# for at least three seconds after the start) and the first pop-up; and of a run left alone,
# the start menu with the best and last scores, once the intro has ended and the menu is in.
SEED=3
MENU_FRAME=480
RUN_FRAME=240
POPUP_FRAME=375

# name, ink (RRGGBB) and halo (/RRGGBB), box as fractions of the window: x0 y0 x1 y1
TEXTS_RUN=(
  "score 40263D/FFFFFF/73526E 0.30 0.00 0.70 0.20"
  "speed 40263D/FFFFFF/73526E 0.00 0.00 0.30 0.20"
  "combo-caption 40263D/FFFFFF/73526E 0.70 0.00 1.00 0.35"
)
TEXTS_POPUP=(
  "speed-change 8C2957/FFFFFF/40263D 0.20 0.00 0.80 0.40"
)
TEXTS_MENU=(
  "best-last 40263D/FFFFFF/73526E 0.00 0.37 1.00 0.47"
)

measure() {  # image, width, height, text spec...
  local image=$1 w=$2 h=$3; shift 3
  for spec in "$@"; do
    read -r name ink x0 y0 x1 y1 <<<"$spec"
    local box
    box=$(awk -v w="$w" -v h="$h" -v a="$x0" -v b="$y0" -v c="$x1" -v d="$y1" \
      'BEGIN { printf "%d %d %d %d", a*w, b*h, (c-a)*w, (d-b)*h }')
    # shellcheck disable=SC2086
    "$TOOL" "$image" $box "$ink" "$name" || echo "$name: no ink found"
  done
}

read -r dark_h dark_s dark_l _ < <("$TOOL" tube-extremes | awk '/darkest/ { print $2, $3, $4 }')
read -r light_h light_s light_l _ < <("$TOOL" tube-extremes | awk '/lightest/ { print $2, $3, $4 }')
for shape in "${SHAPES[@]}"; do
  w=${shape%x*}; h=${shape#*x}
  for tube in dark light; do
    dir="$WORK/$shape-$tube"
    mkdir -p "$dir/data"
    if [ "$tube" = dark ]; then
      "$TOOL" tube-prefs "$dark_h" "$dark_s" "$dark_l" > "$dir/data/prefs.json"
    else
      "$TOOL" tube-prefs "$light_h" "$light_s" "$light_l" > "$dir/data/prefs.json"
    fi
    run() {  # screenshot arguments, more options
      xvfb-run -a -s "-screen 0 $((w + 64))x$((h + 64))x24" env LIBGL_ALWAYS_SOFTWARE=1 \
        "$BUILD/kestrune" --frame-clock --scene Tunnel --seed "$SEED" --window "$shape" --data-dir "$dir/data" "$@" \
        >> "$dir/log.txt" 2>&1
    }
    if ! run --frames $((MENU_FRAME + 1)) --screenshot "f$MENU_FRAME:$dir/menu.png" ||
       ! run --autoplay --frames $((POPUP_FRAME + 1)) --screenshot "f$RUN_FRAME:$dir/run.png" \
         --screenshot "f$POPUP_FRAME:$dir/popup.png"; then
      echo "$shape $tube: a run failed (see below)"
      tail -5 "$dir/log.txt"
      continue
    fi
    echo "== $shape, $tube tube"
    measure "$dir/run.png" "$w" "$h" "${TEXTS_RUN[@]}"
    measure "$dir/menu.png" "$w" "$h" "${TEXTS_MENU[@]}"
    measure "$dir/popup.png" "$w" "$h" "${TEXTS_POPUP[@]}"
    [ -z "${KEEP:-}" ] || cp "$dir/run.png" "$KEEP/run-$shape-$tube.png"
    [ -z "${KEEP:-}" ] || cp "$dir/menu.png" "$KEEP/menu-$shape-$tube.png"
    [ -z "${KEEP:-}" ] || cp "$dir/popup.png" "$KEEP/popup-$shape-$tube.png"
  done
done
