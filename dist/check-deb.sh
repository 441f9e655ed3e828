#!/usr/bin/env bash
# Checks the Debian package of `make deb` on this machine: lintian (no errors, and with
# --pedantic -I no hardening tag: the binaries carry Debian's hardening flags), then
# apt-get install, a start of the installed program from its menu entry's Exec line (without
# a display; it closes itself), and apt-get remove, after which the program is gone.
#
#   bash dist/check-deb.sh [folder with brevanto_*.deb]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
folder="${1:-build}"
shopt -s nullglob
debs=("$folder"/brevanto_*.deb)
[ "${#debs[@]}" = 1 ] || { echo "error: expected one brevanto_*.deb in $folder" >&2; exit 1; }
deb="$(cd "$(dirname "${debs[0]}")" && pwd)/$(basename "${debs[0]}")"
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
apt() { $SUDO env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=300 -y -q "$@"; }
command -v lintian >/dev/null || { apt update; apt install lintian; }

echo "== dpkg-deb --info $deb"
dpkg-deb --info "$deb"
echo "== lintian --pedantic -I"
lintian_out="$(lintian --fail-on error --pedantic --display-info "$deb")" || {
  echo "$lintian_out"
  exit 1
}
echo "${lintian_out:-(no tags)}"
if grep -q 'hardening-' <<<"$lintian_out"; then
  echo "error: a binary lacks Debian's hardening flags" >&2
  exit 1
fi

echo "== apt-get install"
apt install "$deb"
trap 'apt remove brevanto >/dev/null 2>&1 || true' EXIT
dpkg -L brevanto
exec_line="$(sed -n 's/^Exec=//p' /usr/share/applications/example.tarnwick.Brevanto.desktop)"
config="$(mktemp -d)"
echo "== starting the menu entry's Exec line: $exec_line"
env XDG_CONFIG_HOME="$config" QT_QPA_PLATFORM=offscreen BREVANTO_TEST_QUIT_AFTER_MS=500 \
  timeout 60 $exec_line
[ -s "$config/brevanto/registry.ini" ] || { echo "error: no settings were saved" >&2; exit 1; }
echo "the installed $(command -v "$exec_line") started, closed itself and saved its settings"
rm -rf "$config"

echo "== apt-get remove"
apt remove brevanto
trap - EXIT
if dpkg-query -W -f='${Status}' brevanto 2>/dev/null | grep -q "install ok installed" \
   || [ -e /usr/bin/brevanto ]; then
  echo "error: brevanto is still installed" >&2
  exit 1
fi
echo "removed"
