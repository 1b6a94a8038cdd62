#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it in a window. Extra arguments go to the game
# (for instance --autoplay to watch the bot play, or --headless on a machine without a display).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/kestrune "$@"
