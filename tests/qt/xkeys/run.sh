#!/usr/bin/env bash
# The real program under real X key events (a private Xvfb with a window manager, keys sent by
# xdotool through the XTEST extension), read back from the settings file it saves at Ctrl+Q.
# Undo in a box the program had emptied: the first character typed there, then Ctrl+Z, takes
# that character back (and the boxes converted from it), as in any desktop edit box.
# usage: run.sh PROGRAM
# Exit 77 (ctest: skipped) with a message when this machine lacks a piece of that desktop.
set -uo pipefail
program=$1

skip() { echo "SKIPPED: $*" >&2; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
command -v Xvfb >/dev/null || skip "no Xvfb (apt-get install xvfb)"
command -v openbox >/dev/null || skip "no openbox (apt-get install openbox)"
command -v xdotool >/dev/null || skip "no xdotool (apt-get install xdotool)"
command -v xprop >/dev/null || skip "no xprop (apt-get install x11-utils)"

work=$(mktemp -d)
. "$(dirname "${BASH_SOURCE[0]}")/../support/started.sh"
cleanup() {
  stop_started
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 -p "$work/runtime" "$work/config"

Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$work/display" 2>/dev/null &
started+=($!)
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.1; done
[ -s "$work/display" ] || fail "Xvfb did not start"
export DISPLAY=":$(cat "$work/display")"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=($!)
# A window mapped before the window manager runs is left unmanaged: wait for its check window.
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
  fail "openbox did not start: $(cat "$work/openbox.log")"

env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS=disabled: \
  XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
  "$program" >"$work/program.log" 2>&1 &
app=$!
started+=($app)
window=$(timeout 20 xdotool search --sync --onlyvisible --name "Brevanto - Air" 2>"$work/xdotool.log" | head -n1)
[ -n "$window" ] || fail "the main window did not appear: $(cat "$work/program.log" "$work/xdotool.log")"
xdotool windowfocus --sync "$window" || fail "the main window cannot take the focus"
sleep 0.5

keys() { xdotool key --delay 60 "$@"; sleep 0.3; }
# The focus starts on the chosen mode (CV); the first Tab stop is Flow, SCFM.
keys Tab 1 2                 # SCFM 12: the program writes M3/min, LPM and LPS
keys ctrl+a BackSpace        # SCFM emptied: the program empties M3/min and the others
keys Tab 5                   # M3/min, the first character since: SCFM is written from it
keys ctrl+z                  # takes the 5 back: M3/min and SCFM are empty again
# Proof that the keys arrived after it: Tab on past LPM, LPS, CV and inlet KPa to inlet PSI.
keys Tab Tab Tab Tab Tab 4 0
keys ctrl+q
# Bounded wait for its end (a watchdog ends it after 5 s).
(sleep 5 && kill "$app" 2>/dev/null && echo timeout >"$work/killed") &
watchdog=$!
wait "$app"
kill "$watchdog" 2>/dev/null
[ -e "$work/killed" ] && fail "Ctrl+Q did not end the program"

ini=$work/config/brevanto/registry.ini
[ -f "$ini" ] || fail "no settings were saved: $(cat "$work/program.log")"
value() { sed -n "s/^$1=//p" "$ini"; }
echo "saved: scfm='$(value scfm)' psi='$(value psi)'"
[ "$(value psi)" = "40" ] || fail "the keys after Ctrl+Z did not arrive (psi '$(value psi)'):"$'\n'"$(cat "$ini")"
[ -z "$(value scfm)" ] ||
  fail "Ctrl+Z did not take back the first character typed into the emptied box: SCFM '$(value scfm)' was converted from it"
echo "PASSED: Ctrl+Z took back the first character"
