#!/usr/bin/env bash
# Cross-builds the game for arm64, runs its whole test suite under qemu-user, and makes
# dist/kestrune_<version>_arm64.deb (checked with appstreamcli and lintian).
#
# Everything happens in a Debian 12 root of its own ($KESTRUNE_ROOTS/bookworm-build, default
# /var/tmp/kestrune-roots, shared with scripts/package.sh): debootstrap makes it on the first
# run, then it gets the arm64 architecture, Debian's aarch64 cross compiler, the arm64
# development packages and qemu-user. The host's own packages are never changed (only
# debootstrap is installed on it), and arm64 programs run through a binfmt handler private to
# the build's user namespace. Needs root, Linux 6.7 or later (binfmt_misc in a user namespace)
# and the Debian mirror.
#
# The windowed tests run too: the root's Xvfb, with arm64 Mesa drawing in software under qemu.
# The build goes to build-arm64/ in the source tree. TESTS=0 skips the tests; JOBS sets the
# parallel jobs (default 3); CTEST_ARGS adds arguments to ctest, e.g. CTEST_ARGS='-R RealFft'.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/debian-root.sh
SRC="$(pwd)"
ROOT="$BUILD_ROOT"
JOBS="${JOBS:-3}"
TESTS="${TESTS:-1}"

# The version text: `git describe` runs here, since the root has no git.
DESCRIBE="$(git -C "$SRC" describe --tags --always --dirty 2>/dev/null || true)"

PACKAGES=(
  crossbuild-essential-arm64 cmake ninja-build pkgconf pkgconf:arm64 qemu-user file dpkg-dev
  libsdl2-dev:arm64 libepoxy-dev:arm64 libglm-dev
  libavformat-dev:arm64 libavcodec-dev:arm64 libswresample-dev:arm64 libavutil-dev:arm64
  libtag1-dev:arm64 libssl-dev:arm64 nlohmann-json3-dev libkissfft-dev:arm64 libstb-dev:arm64
  libjpeg62-turbo-dev:arm64 libpng-dev:arm64
  libsdl2-ttf-dev:arm64 libfontconfig-dev:arm64 libmp3lame-dev:arm64
  libicu-dev:arm64 libharfbuzz-dev:arm64 libfribidi-dev:arm64
  libgtest-dev:arm64 libgmock-dev:arm64 lintian appstream ffmpeg
  # The layer rules' check, run by the tests.
  python3
  # The windowed tests: the build machine's X server, arm64 Mesa drawing in software.
  xvfb xauth xdotool x11-xserver-utils libgl1-mesa-dri:arm64
  fontconfig fonts-dejavu-core fonts-droid-fallback fonts-nanum fonts-tlwg-loma-ttf
)
# What scripts/setup.sh installs that this build has in another form, or does not need. CI's
# first stage checks that the lists here cover scripts/setup.sh (tools/check_package_lists.py).
SETUP_REPLACED=(build-essential=crossbuild-essential-arm64 pkg-config=pkgconf)
SETUP_UNNEEDED=(
  git               # the version text is described on the host, above
  libbenchmark-dev  # the benchmarks are not built here (KESTRUNE_BENCH=OFF)
  clang libclang-rt-14-dev  # the sanitizer build and the fuzzers run on the host only
  clang-format clang-tidy   # the style check runs on the host only
  chromium nodejs librsvg2-bin  # the browser build's test, not part of this pass
)
python3 tools/check_package_lists.py scripts/build-arm64.sh ||
  { echo "arm64: this script's package list does not cover scripts/setup.sh" >&2; exit 1; }
root_create "$ROOT"
if [ "$(cat "$ROOT/.kestrune-packages" 2>/dev/null)" != "${PACKAGES[*]}" ]; then
  echo "arm64: installing the cross toolchain and arm64 packages in $ROOT"
  root_run "$ROOT" "dpkg --add-architecture arm64"
  root_install "$ROOT" "${PACKAGES[@]}" >"$ROOT.install.log" 2>&1 ||
    { echo "arm64: apt failed, see $ROOT.install.log" >&2; exit 1; }
  echo "${PACKAGES[*]}" >"$ROOT/.kestrune-packages"
fi


# The source tree is seen at /src in the root, through a bind mount private to the build.
export ROOT_BIND_SRC="$SRC"
# The tests need no network; without one, their Xvfb displays stay apart from the host's.
export ROOT_PRIVATE_NET=1
root_run_arm64 "$ROOT" "
set -e
cd /src
# Debian's hardening flags for arm64, as scripts/package.sh uses for amd64.
export DEB_HOST_ARCH=arm64 DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags=\"\$(dpkg-buildflags --get CPPFLAGS) \$(dpkg-buildflags --get CXXFLAGS)\"
ldflags=\"\$(dpkg-buildflags --get LDFLAGS)\"
cmake -S . -B build-arm64 -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_WERROR=ON \\
  -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DKESTRUNE_BENCH=OFF \\
  -DKESTRUNE_TESTS=$([ "$TESTS" = 1 ] && echo ON || echo OFF) \\
  -DKESTRUNE_DESCRIBE='$DESCRIBE' -DKESTRUNE_DEB_ARCHITECTURE=arm64 -DKESTRUNE_INSTALL_BINDIR=games \\
  -DCMAKE_CXX_FLAGS=\"\$cxxflags\" -DCMAKE_EXE_LINKER_FLAGS=\"\$ldflags\" >/dev/null
cmake --build build-arm64 -j $JOBS
file -b build-arm64/kestrune
build-arm64/kestrune --version
if [ $TESTS = 1 ]; then
  cd build-arm64
  start=\$(date +%s)
  status=0
  # The tests that measure what an emulator distorts (resident memory, the wall clock, hours
  # of software-drawn frames) skip themselves under it; the native runs cover them.
  export KESTRUNE_EMULATED=1
  ctest -j $JOBS --output-on-failure --timeout 1800 ${CTEST_ARGS:-} || status=\$?
  echo \"arm64: the tests took \$(( \$(date +%s) - start )) s under qemu-user\"
  [ \$status = 0 ] || exit \$status
  cd ..
fi
cd build-arm64
cpack -G DEB
"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-arm64/CMakeCache.txt)
deb="dist/kestrune_${version}_arm64.deb"
ls -l "$deb"
check_package "$deb"
