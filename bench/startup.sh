#!/usr/bin/env bash
# Start-up cost of the program against a bare Qt window with the same widgets, counted in
# instructions from launch to exit (callgrind, every thread), which unlike times hold on a busy
# machine. Both run offscreen with a fixed hash seed and a fresh settings folder; the program
# ends itself through its own Exit path right after its window is shown, so its shutdown (the
# save included) is counted too.
#
#   bash bench/startup.sh PROGRAM BASELINE
#
# PROGRAM is build/src/app/brevanto; BASELINE is the bare window (it quits after its first
# paint). Prints each program's instructions per thread, the totals and their ratio. Needs
# valgrind.
#
# Reading the ratio: the bare window draws every text in the desktop's one default face; the
# program draws six (Tahoma 13, 13 bold, 12, 11 and 9 pixels, and the link's face), and Qt asks
# fontconfig to match and configure each face it opens (FcConfigSubstitute and FcFontMatch,
# about 2.3 M instructions a face here), then runs the face's hinting for each size. Those faces
# are what the window shows, so most of the difference is the price of its pixels: the second
# ratio is against the same bare window drawn in the program's six faces (--program-faces).
set -euo pipefail

[ $# -eq 2 ] || { echo "usage: $0 PROGRAM BASELINE" >&2; exit 2; }
program="$(readlink -f "$1")"
baseline="$(readlink -f "$2")"
for binary in "$program" "$baseline"; do
  [ -x "$binary" ] || { echo "$0: not a program: $binary" >&2; exit 1; }
done
command -v valgrind >/dev/null || { echo "$0: needs valgrind (apt-get install valgrind)" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/brevanto-startup.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# count NAME COMMAND...: runs the command under callgrind and prints the instructions of each
# thread and their sum; the sum is left in TOTAL.
count() {
  local name="$1"
  shift
  rm -rf "$work/config" "$work/runtime" && mkdir -p "$work/config" "$work/runtime"
  chmod 700 "$work/runtime"
  env QT_QPA_PLATFORM=offscreen QT_HASH_SEED=0 XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
    BREVANTO_TEST_QUIT_AFTER_MS="${QUIT_AFTER_MS:-500}" \
    valgrind --tool=callgrind --separate-threads=yes \
    --callgrind-out-file="$work/$name.%p" "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; echo "$0: $name failed" >&2; exit 1; }
  TOTAL=0
  local file thread instructions
  for file in "$work/$name".*-*; do
    thread="${file##*-}"
    instructions="$(awk '/^(summary|totals):/ { print $2; exit }' "$file")"
    printf '  %-9s thread %-3s %13d\n' "$name" "$thread" "$instructions"
    TOTAL=$((TOTAL + instructions))
  done
  printf '  %-9s total      %13d\n' "$name" "$TOTAL"
  rm -f "$work/$name".*
}

echo "instructions, launch to exit (callgrind, offscreen, QT_HASH_SEED=0):"
count program "$program"
program_total=$TOTAL
count baseline "$baseline" -platform offscreen
baseline_total=$TOTAL
count faces "$baseline" -platform offscreen --program-faces
faces_total=$TOTAL
awk -v a="$program_total" -v b="$baseline_total" -v f="$faces_total" 'BEGIN {
  printf "program %.1f M, baseline %.1f M, ratio %.3f\n", a / 1e6, b / 1e6, a / b
  printf "baseline in the program'"'"'s six faces %.1f M, ratio %.3f\n", f / 1e6, a / f }'
