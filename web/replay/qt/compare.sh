#!/bin/sh
# compare.sh DRIVER QT_DRIVER SCRIPT: the native driver's lines are the desktop widgets' lines.
qt_out=$(mktemp) && driver_out=$(mktemp) || exit 1
trap 'rm -f "$qt_out" "$driver_out"' EXIT
"$2" "$3" >"$qt_out"
status=$?
if [ "$status" = 77 ]; then cat "$qt_out"; exit 77; fi
[ "$status" = 0 ] || { echo "brevanto-replay-qt failed ($status)"; exit 1; }
"$1" "$3" >"$driver_out" || { echo "brevanto-replay failed"; exit 1; }
diff -u --label desktop "$qt_out" --label driver "$driver_out" | head -40
cmp -s "$qt_out" "$driver_out"
