#!/bin/sh
# Rebuilds the built-in song and effect sounds into assets/audio/ (reproducible: same bytes each run).
set -e
root="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
g++ -std=c++20 -O2 -Wall -Wextra -Wpedantic -Werror "$root/tools/gen_audio.cpp" -lmp3lame -o "$work/gen_audio"
mkdir -p "$root/assets/audio"
"$work/gen_audio" "$root/assets/audio"
