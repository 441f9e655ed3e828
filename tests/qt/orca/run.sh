#!/usr/bin/env bash
# The program used as a blind user uses it: Debian's screen reader (Orca) with speech-dispatcher
# and espeak-ng, whose sound goes to ALSA's null device, on a private X server with a window
# manager, a private session bus and AT-SPI bus. listen.py drives the program by keys only and
# checks what the reader spoke. Everything runs with its own HOME and XDG folders, so a reader,
# a speech server or a bus of the machine's own session is neither seen nor disturbed.
# usage: run.sh PROGRAM [TRANSCRIPT]   (TRANSCRIPT: where to copy what was spoken)
# BREVANTO_ORCA_SCENARIO=check walks the IEC 60534-2-1 check window instead of the main window.
# Exit 77 (ctest: skipped) with a message when this machine lacks a piece of that desktop.
set -uo pipefail
program=$1
transcript=${2:-}
here=$(cd "$(dirname "$0")" && pwd)

skip() { echo "SKIPPED: $*" >&2; exit 77; }
need() { command -v "$1" >/dev/null || skip "no $1 (apt-get install $2)"; }
need Xvfb xvfb
need dbus-run-session dbus-x11
need openbox openbox
need orca orca
need speech-dispatcher speech-dispatcher
need xdotool xdotool
launcher=""
for f in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$f" ] && launcher=$f && break
done
[ -n "$launcher" ] || skip "no at-spi-bus-launcher (apt-get install at-spi2-core)"
modules=""
for d in /usr/lib/x86_64-linux-gnu/speech-dispatcher-modules /usr/lib/speech-dispatcher-modules \
  /usr/lib/*/speech-dispatcher-modules; do
  [ -x "$d/sd_espeak-ng" ] && modules=$d && break
done
[ -n "$modules" ] || skip "no espeak-ng voice for speech-dispatcher (apt-get install speech-dispatcher-espeak-ng)"
python=/usr/bin/python3
[ -x "$python" ] || skip "no /usr/bin/python3"
"$python" -c 'import pyatspi' 2>/dev/null || skip "no pyatspi (apt-get install python3-pyatspi)"

# Orca runs once per user: a second one, started while one runs, says so and quits. Runs of
# these tests take turns (across build trees too); an Orca that is not ours (the user's own
# session) leaves the test unable to run, and it says so.
need flock util-linux
need pgrep procps
exec 9>"${TMPDIR:-/tmp}/brevanto-orca-$(id -u).lock"
flock -w 100 9 || skip "another run of this test kept the screen reader for 100 s"
for _ in $(seq 1 60); do pgrep -u "$(id -u)" -x orca >/dev/null || break; sleep 1; done
pgrep -u "$(id -u)" -x orca >/dev/null && skip "an Orca of this user is running already (one per user)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 -p "$work/runtime" "$work/config/speech-dispatcher/modules" "$work/data/orca" \
  "$work/cache"

# Speech goes through espeak-ng and ALSA into the null device: heard by no one, but spoken.
cat >"$work/.asoundrc" <<'ALSA'
pcm.!default { type null }
ctl.!default { type hw card 0 }
ALSA
cat >"$work/config/speech-dispatcher/speechd.conf" <<SPEECHD
CommunicationMethod "unix_socket"
SocketPath "default"
Timeout 0
LogLevel 1
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LanguageDefaultModule "en" "espeak-ng"
DefaultLanguage "en"
SPEECHD
: >"$work/config/speech-dispatcher/modules/espeak-ng.conf"

# The reader's own preferences folder; what it speaks is written to its log (the lines
# "SPEECH OUTPUT: '...'" that Orca writes for every utterance it hands to the speech server).
cat >"$work/data/orca/orca-customizations.py" <<'CUSTOM'
import os
from orca import debug
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(os.environ["ORCA_SPEECH_LOG"], "w", buffering=1)
CUSTOM

env -i PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 \
  HOME="$work" XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config" \
  XDG_DATA_HOME="$work/data" XDG_CACHE_HOME="$work/cache" \
  LAUNCHER="$launcher" MODULES="$modules" PYTHON="$python" PROGRAM="$program" STARTED="$here/../support/started.sh" \
  LISTEN="$here/listen.py" SCENARIO="${BREVANTO_ORCA_SCENARIO:-main}" ORCA_SPEECH_LOG="$work/speech.log" WORK="$work" \
  dbus-run-session -- bash -c '
    set -uo pipefail
    . "$STARTED"
    trap stop_started EXIT
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp -noreset 5>"$WORK/display" 2>/dev/null &
    started+=($!)
    for _ in $(seq 1 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
    [ -s "$WORK/display" ] || { echo "Xvfb did not start" >&2; exit 1; }
    export DISPLAY=":$(cat "$WORK/display")"
    "$LAUNCHER" --launch-immediately &
    started+=($!)
    openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
    started+=($!)
    speech-dispatcher -s -t 0 -C "$XDG_CONFIG_HOME/speech-dispatcher" -m "$MODULES" \
      -L "$WORK" >"$WORK/speechd.out" 2>&1 &
    started+=($!)
    export GTK_A11Y=atspi NO_AT_BRIDGE=0
    orca -u "$XDG_DATA_HOME/orca" >"$WORK/orca.out" 2>&1 &
    started+=($!)
    export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_ACCESSIBILITY=1
    "$PYTHON" "$LISTEN" "$PROGRAM" "$ORCA_SPEECH_LOG"
    rc=$?
    if [ $rc -ne 0 ] && [ $rc -ne 77 ]; then
      for f in orca.out speechd.out program.log; do
        [ -s "$WORK/$f" ] && { echo "--- $f:" >&2; tail -n 30 "$WORK/$f" >&2; }
      done
    fi
    exit $rc
  ' 9>&-
rc=$?
[ -n "$transcript" ] && [ -f "$work/speech.log" ] && cp "$work/speech.log" "$transcript"
exit $rc
