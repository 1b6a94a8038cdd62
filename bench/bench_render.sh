#!/usr/bin/env bash
# Renderer figures on this machine at 1280x720 under Xvfb with Mesa's software GL:
#  1. bench_render: frames per second with vsync and pacing off, draw calls per frame;
#  2. the real binary paced as the game runs it (60 fps target), frames counted from its trace.
# Usage: [GL=es] bench/bench_render.sh [build folder] (default: build; GL=es measures the
# window's OpenGL ES profile)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build}"
if ! command -v xvfb-run >/dev/null; then
  echo "bench_render: xvfb-run is missing; run scripts/setup.sh" >&2
  exit 1
fi
export LIBGL_ALWAYS_SOFTWARE=1
export KESTRUNE_GL="${GL:-core}"
SCREEN="-screen 0 1280x720x24"

xvfb-run -a -s "$SCREEN" "$BUILD/bench/bench_render" --benchmark_counters_tabular=true

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
seconds=10
xvfb-run -a -s "$SCREEN" "$BUILD/kestrune" --gl "$KESTRUNE_GL" --scene RenderCheck --window 1280x720 --seconds "$seconds" \
  --trace "$work/trace.jsonl" --data-dir "$work/data" >/dev/null 2>&1
frames="$(tail -n 1 "$work/trace.jsonl" | sed -E 's/.*"frame":([0-9]+).*/\1/')"
echo "paced run (RenderCheck, 1280x720, ${seconds} s): ${frames} frames, $(awk "BEGIN{printf \"%.1f\", $frames/$seconds}") fps"

xvfb-run -a -s "$SCREEN" "$BUILD/kestrune" --gl "$KESTRUNE_GL" --scene Tunnel --autoplay --window 1280x720 --seconds "$seconds" \
  --trace "$work/run.jsonl" --data-dir "$work/data" >/dev/null 2>&1
frames="$(tail -n 1 "$work/run.jsonl" | sed -E 's/.*"frame":([0-9]+).*/\1/')"
echo "paced run (Tunnel with the bot, 1280x720, ${seconds} s): ${frames} frames, $(awk "BEGIN{printf \"%.1f\", $frames/$seconds}") fps"
