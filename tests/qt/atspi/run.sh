#!/usr/bin/env bash
# The program read through the desktop's accessibility bus, as a screen reader reads it: a private
# X server (Xvfb), a private session bus and the AT-SPI bus, the real program, and reader.py.
# usage: run.sh PROGRAM
# Exit 77 (ctest: skipped) with a message when this machine lacks a piece of that desktop.
set -uo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*" >&2; exit 77; }
command -v Xvfb >/dev/null || skip "no Xvfb (apt-get install xvfb)"
command -v dbus-run-session >/dev/null || skip "no dbus-run-session (apt-get install dbus-x11)"
launcher=""
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$f" ] && launcher=$f && break
done
[ -n "$launcher" ] || skip "no at-spi-bus-launcher (apt-get install at-spi2-core)"
# The system's Python, which the Debian package of pyatspi serves (not one of a version manager).
python=/usr/bin/python3
[ -x "$python" ] || python=$(command -v python3) || skip "no python3"
"$python" -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (apt-get install python3-pyatspi)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Everything below runs inside its own session bus, which ends with it.
session() {
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY -u DBUS_SESSION_BUS_ADDRESS \
  XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" HOME="$work" \
  LAUNCHER="$launcher" PYTHON="$python" PROGRAM="$program" STARTED="$here/../support/started.sh" READER="$here/reader.py" \
  dbus-run-session -- bash -c '
    set -uo pipefail
    . "$STARTED"
    trap stop_started EXIT
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$XDG_RUNTIME_DIR/display" 2>/dev/null &
    started+=($!)
    for _ in $(seq 1 100); do [ -s "$XDG_RUNTIME_DIR/display" ] && break; sleep 0.1; done
    [ -s "$XDG_RUNTIME_DIR/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$XDG_RUNTIME_DIR/display")"
    "$LAUNCHER" --launch-immediately &
    started+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1 NO_AT_BRIDGE=0
    "$PROGRAM" >"$XDG_RUNTIME_DIR/program.log" 2>&1 &
    started+=($!)
    "$PYTHON" "$READER"
    rc=$?
    [ $rc -eq 0 ] || { echo "--- program output:" >&2; cat "$XDG_RUNTIME_DIR/program.log" >&2; }
    exit $rc
  '
}

# A test X server that refuses the program's very first connection is this machine's hiccup, not
# the program's: such a run is tried once more on a new server. Any other failure stands.
for attempt in 1 2; do
  rm -rf "$work/runtime" "$work/config"
  mkdir -m 700 "$work/runtime" "$work/config"
  session >"$work/out" 2>&1
  rc=$?
  cat "$work/out"
  if [ $rc -eq 0 ] || [ $attempt -eq 2 ] || ! grep -q 'could not connect to display' "$work/out"; then
    exit $rc
  fi
  echo "(the test X server refused the program; trying once more)"
done
