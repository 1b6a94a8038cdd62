#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
if [ "$#" -eq 0 ]; then
  set -- --headless --seconds 5
fi
exec ./build/kestrune "$@"
