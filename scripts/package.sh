#!/usr/bin/env bash
# Builds the amd64 Debian package dist/kestrune_<version>_amd64.deb with CPack (build folder
# build-package/, without tests and benchmarks), then checks it: `appstreamcli validate` on its
# metainfo and lintian. lintian runs in the Debian 12 packaging root
# ($KESTRUNE_ROOTS/bookworm-build, made with debootstrap on the first run), so the host gets
# no packaging tools but debootstrap and appstream. Needs root for the packaging root.
# `bash scripts/test-package.sh` installs, runs and purges the package in a fresh root.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/debian-root.sh
bash scripts/setup.sh >/dev/null
host_tools appstream

# Debian's hardening flags (stack protector, fortified functions, read-only relocations bound at start).
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
BUILD_DIR=build-package JOBS="${JOBS:-3}" BUILD_TYPE=RelWithDebInfo bash scripts/build.sh \
  -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF -DKESTRUNE_INSTALL_BINDIR=games \
  -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)" \
  -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)"
(cd build-package && cpack -G DEB >cpack.log) || { cat build-package/cpack.log; exit 1; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-package/CMakeCache.txt)
deb="dist/kestrune_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package: $deb was not made" >&2; exit 1; }
ls -l "$deb"
check_package "$deb"
