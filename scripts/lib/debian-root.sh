# Helpers for the packaging scripts: Debian 12 roots made with debootstrap, outside any git
# tree, so that packages are built, checked and installed without touching the host's own
# packages. Every command runs in a private mount namespace: the /proc mounted for it goes away
# with it, and nothing of the host's /dev is ever bound into a root.
# Sourced, not run.

ROOTS_DIR="${KESTRUNE_ROOTS:-/var/tmp/kestrune-roots}"
DEBIAN_MIRROR="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"

# Installs Debian packages on the host when they are missing (tools for packaging only).
host_tools() {
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ "${#missing[@]}" -eq 0 ] && return 0
  echo "package: installing on the host: ${missing[*]}"
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

# root_create DIR: a minimal Debian 12 (bookworm) root at DIR, made once and then reused.
root_create() {
  local dir="$1"
  if [ -f "$dir/.kestrune-root" ]; then return 0; fi
  host_tools debootstrap
  rm -rf "$dir.partial"
  mkdir -p "$(dirname "$dir")"
  echo "package: debootstrap bookworm into $dir (a few minutes)"
  debootstrap --variant=minbase bookworm "$dir.partial" "$DEBIAN_MIRROR" >"$dir.debootstrap.log" 2>&1 ||
    { echo "package: debootstrap failed, see $dir.debootstrap.log" >&2; return 1; }
  root_sources "$dir.partial"
  touch "$dir.partial/.kestrune-root"
  mv "$dir.partial" "$dir"
}

# root_create_arm64 DIR: a minimal arm64 Debian 12 root at DIR, made once and then reused. Its
# programs run through qemu-aarch64-static, copied from the packaging root (which gets
# qemu-user-static for it). In the user namespace the second stage runs in, no device file can
# be made: the root keeps the /dev that the first stage made, and debootstrap's check for it is
# skipped.
root_create_arm64() {
  local dir="$1"
  if [ -f "$dir/.kestrune-root" ]; then return 0; fi
  host_tools debootstrap
  root_create "$BUILD_ROOT"
  [ -x "$BUILD_ROOT/usr/bin/qemu-aarch64-static" ] || root_install "$BUILD_ROOT" qemu-user-static >/dev/null
  rm -rf "$dir.partial"
  echo "package: debootstrap bookworm arm64 into $dir (several minutes)"
  debootstrap --arch=arm64 --foreign --variant=minbase bookworm "$dir.partial" "$DEBIAN_MIRROR" \
    >"$dir.debootstrap.log" 2>&1 || { echo "package: debootstrap failed, see $dir.debootstrap.log" >&2; return 1; }
  cp "$BUILD_ROOT/usr/bin/qemu-aarch64-static" "$dir.partial/usr/bin/qemu-aarch64"
  sed -i 's/^check_sane_mount () {/check_sane_mount () { return 0;/' "$dir.partial/debootstrap/functions"
  root_run_arm64 "$dir.partial" "/debootstrap/debootstrap --second-stage" >>"$dir.debootstrap.log" 2>&1 ||
    { echo "package: debootstrap's second stage failed, see $dir.debootstrap.log" >&2; return 1; }
  root_sources "$dir.partial"
  touch "$dir.partial/.kestrune-root"
  mv "$dir.partial" "$dir"
}

# root_sources DIR: the root's apt sources (bookworm, its updates and security updates).
root_sources() {
  cat >"$1/etc/apt/sources.list" <<SOURCES
deb $DEBIAN_MIRROR bookworm main
deb $DEBIAN_MIRROR bookworm-updates main
deb http://deb.debian.org/debian-security bookworm-security main
SOURCES
}

# root_run DIR COMMAND: runs the shell COMMAND as root inside DIR, with /proc and the host's
# name resolution.
root_run() {
  local dir="$1"
  shift
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  unshare --mount --propagation private --fork \
    sh -c 'mount -t proc proc "$1/proc" && exec chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 /bin/sh -c "$2"' \
    root-run "$dir" "$*"
}

# root_run_arm64 DIR COMMAND: as root_run, and arm64 programs run through the root's
# qemu-aarch64. The handler lives in a user namespace of its own, so the host's binfmt
# table is not changed; that namespace maps the users 0 to 65535 onto the host's same users,
# so tests may still drop to another user. With ROOT_BIND_SRC set, that host folder is seen at
# /src in the root. With ROOT_PRIVATE_NET=1 the commands get a network namespace of their own
# (no network): the X servers of the tests then cannot meet the host's on a display number.
root_run_arm64() {
  local dir="$1" sync pid status=0
  shift
  cp /etc/resolv.conf "$dir/etc/resolv.conf"
  sync=$(mktemp -d)
  mkfifo "$sync/mapped"
  unshare --user --mount --propagation private --pid --fork ${ROOT_PRIVATE_NET:+--net} \
    sh -c '
      read -r _ <"$4"
      set -e
      mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc
      printf "%s" ":kestrune-aarch64:M::\x7fELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\xb7\x00:\xff\xff\xff\xff\xff\xff\xff\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-aarch64:" >/proc/sys/fs/binfmt_misc/register
      mount -t proc proc "$1/proc"
      if [ -n "$3" ]; then mkdir -p "$1/src" && mount --bind "$3" "$1/src"; fi
      exec chroot "$1" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 /bin/sh -c "$2"' \
    root-run "$dir" "$*" "${ROOT_BIND_SRC:-}" "$sync/mapped" &
  pid=$!
  # The user map is written from here, once the namespace exists.
  while [ "$(readlink "/proc/$pid/ns/user")" = "$(readlink /proc/self/ns/user)" ]; do
    kill -0 "$pid" 2>/dev/null || { wait "$pid"; rm -rf "$sync"; return 1; }
    sleep 0.05
  done
  echo "0 0 65536" >"/proc/$pid/uid_map"
  echo "0 0 65536" >"/proc/$pid/gid_map"
  echo mapped >"$sync/mapped"
  wait "$pid" || status=$?
  rm -rf "$sync"
  return $status
}

# root_install DIR PACKAGE...: installs Debian packages inside the root.
root_install() {
  local dir="$1"
  shift
  root_run "$dir" "apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $*"
}

# The packaging root: Debian 12 with lintian (and, for scripts/build-arm64.sh, the arm64 cross
# toolchain).
BUILD_ROOT="$ROOTS_DIR/bookworm-build"

# check_package DEB: appstreamcli validate on the package's metainfo, lintian in the packaging
# root; fails when either reports an error.
check_package() {
  local deb="$1" tmp
  tmp=$(mktemp -d)
  dpkg-deb -x "$deb" "$tmp"
  echo "== appstreamcli validate"
  appstreamcli validate "$tmp"/usr/share/metainfo/*.metainfo.xml || { rm -rf "$tmp"; return 1; }
  rm -rf "$tmp"
  root_create "$BUILD_ROOT"
  [ -x "$BUILD_ROOT/usr/bin/lintian" ] || root_install "$BUILD_ROOT" lintian >/dev/null
  mkdir -p "$BUILD_ROOT/tmp/check"
  cp "$deb" "$BUILD_ROOT/tmp/check/"
  echo "== lintian $(basename "$deb")"
  local status=0
  root_run "$BUILD_ROOT" "lintian --allow-root --info --display-level '>=warning' --fail-on error /tmp/check/$(basename "$deb")" ||
    status=$?
  rm -rf "$BUILD_ROOT/tmp/check"
  return $status
}
