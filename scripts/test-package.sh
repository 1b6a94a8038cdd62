#!/usr/bin/env bash
# Installs a Debian package of the game in a fresh Debian 12 root (a copy of a minimal root
# made once with debootstrap: $KESTRUNE_ROOTS/bookworm-base, or bookworm-arm64-base for an arm64
# package, whose programs all run under qemu-user), runs it there as a player would, purges it,
# and checks that nothing is left outside the player's data folder.
#   bash scripts/test-package.sh [dist/kestrune_<version>_amd64.deb | dist/kestrune_<version>_arm64.deb]
# Needs root and the Debian mirror (apt-get installs the package's dependencies). KEEP=1 keeps
# the test root for a look.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/debian-root.sh
deb="${1:-$(ls -t dist/kestrune_*_amd64.deb | head -n 1)}"
[ -f "$deb" ] || { echo "test-package: no package $deb (run scripts/package.sh)" >&2; exit 1; }
TEST="$ROOTS_DIR/install-test.$$"
case "$(dpkg-deb -f "$deb" Architecture)" in
  amd64) BASE="$ROOTS_DIR/bookworm-base" run=root_run; root_create "$BASE" ;;
  # An arm64 Debian whose every program runs under qemu-user.
  arm64) BASE="$ROOTS_DIR/bookworm-arm64-base" run=root_run_arm64; root_create_arm64 "$BASE" ;;
  *) echo "test-package: no test root for the architecture of $deb" >&2; exit 1 ;;
esac
cleanup() { [ "${KEEP:-0}" = 1 ] && echo "test-package: root kept at $TEST" || rm -rf --one-file-system "$TEST"; }
trap cleanup EXIT
cp -a "$BASE" "$TEST"
cp "$deb" "$TEST/tmp/"
name=$(basename "$deb")

# Everything but the package manager's own state and the temporary folders.
listing='find / -xdev \( -path /proc -o -path /tmp -o -path /var/tmp -o -path /var/lib/apt -o -path /var/cache -o -path /var/log -o -path /var/lib/dpkg -o -path /root \) -prune -o -print | sort'

$run "$TEST" "
set -e
apt-get update -qq
useradd --create-home player
mkdir -p /home/player/Music/Album
$listing >/tmp/before.txt
echo '== apt-get install ./$name'
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends /tmp/$name >/tmp/install.log 2>&1 ||
  { cat /tmp/install.log; exit 1; }
grep -E '^(Setting up kestrune|Unpacking kestrune)' /tmp/install.log
echo \"dependencies installed: \$(grep -c '^Setting up' /tmp/install.log) packages\"
dpkg -L kestrune | grep -E 'games/|man6|metainfo|applications|icons/.*/apps|doc/' 
su - player -c 'kestrune --version'
echo '== kestrune library scan'
cp '/usr/share/kestrune/assets/audio/Kelpwater - Duskline.mp3' /home/player/Music/Album/song.mp3
cp /usr/share/kestrune/assets/audio/coin.mp3 /home/player/Music/Album/coin.mp3
printf 'not really audio' >/home/player/Music/Album/broken.mp3
chown -R player: /home/player/Music
su - player -c 'kestrune library scan --music-dir ~/Music --permission granted' >/tmp/scan.out 2>/tmp/scan.err ||
  { cat /tmp/scan.out /tmp/scan.err; exit 1; }
cut -c1-160 /tmp/scan.out /tmp/scan.err
for want in '\"SongPath\":\"/home/player/Music/Album/song.mp3\"' '\"SongPath\":\"/home/player/Music/Album/coin.mp3\"' '\"failed\":1,'; do
  grep -qF \"\$want\" /tmp/scan.out || { echo \"test-package: FAILED, the scan's output lacks \$want\"; exit 1; }
done
echo '== kestrune --headless --seconds 3'
su - player -c 'kestrune --headless --seconds 3' >/tmp/run.log 2>&1 || { cat /tmp/run.log; exit 1; }
grep -E 'Assets from' /tmp/run.log
tail -n 2 /tmp/run.log
echo '== apt-get purge kestrune, autoremove'
DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq kestrune >/tmp/purge.log 2>&1 || { cat /tmp/purge.log; exit 1; }
grep -E '^(Removing|Purging)' /tmp/purge.log
DEBIAN_FRONTEND=noninteractive apt-get autoremove --purge -y -qq >/tmp/autoremove.log 2>&1
echo \"dependencies removed: \$(grep -c '^Removing' /tmp/autoremove.log) packages\"
$listing >/tmp/after.txt
echo '== files left that were not there before'
comm -13 /tmp/before.txt /tmp/after.txt >/tmp/left.txt
cat /tmp/left.txt
echo '== files gone that were there before'
comm -23 /tmp/before.txt /tmp/after.txt
if grep -v -e '^/home/player/.local/share/kestrune' -e '^/home/player/.local/share\$' -e '^/home/player/.local\$' -e '^/home/player/Music/' /tmp/left.txt; then
  echo 'test-package: FAILED, files left outside the data folder (above)'; exit 1
fi
if [ -n \"\$(comm -23 /tmp/before.txt /tmp/after.txt)\" ]; then echo 'test-package: FAILED, files lost'; exit 1; fi
echo 'test-package: passed'
"
