#!/usr/bin/env bash
# Installs every Debian package the project needs to build, run and test.
# Safe to run again: packages already present are left as they are.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libepoxy-dev libglm-dev
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev
  libtag1-dev libssl-dev nlohmann-json3-dev libkissfft-dev libstb-dev libjpeg62-turbo-dev libpng-dev
  # Glyphs for song names the UI font lacks: fonts-droid-fallback (Chinese, Japanese),
  # fonts-nanum (Korean), fonts-tlwg-loma-ttf (Thai).
  libsdl2-ttf-dev fontconfig fonts-dejavu-core fonts-droid-fallback fonts-nanum fonts-tlwg-loma-ttf
  libfontconfig-dev libmp3lame-dev
  # Song names: ICU orders and searches them, HarfBuzz shapes them (Arabic letters join) and
  # FriBidi orders right-to-left and mixed lines; DejaVu Sans has Arabic and Hebrew glyphs.
  libicu-dev libharfbuzz-dev libfribidi-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri ffmpeg
  # Real key presses for the keyboard play-through test (tests/e2e/KeyboardPlayE2ETest.cpp),
  # and xset to switch the virtual display's key repeat off there.
  xdotool x11-xserver-utils
  clang libclang-rt-14-dev
  # The style check of the files a change touches (tools/check_style.sh).
  clang-format clang-tidy
  # The layer rules' check (tools/check_layers.py, standard library only).
  python3
  # The browser build's end-to-end test (tests/web/): headless Chromium driven from node.
  chromium nodejs librsvg2-bin
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ "${#missing[@]}" -eq 0 ]; then
  echo "setup: all packages present"
  exit 0
fi

echo "setup: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
