#!/bin/sh
# Installs the build into a temporary DESTDIR with prefix /usr, checks that exactly the files
# of installed-files.txt arrive (the PNG icons at their sizes), then runs the installed
# program: --version, --help (also into a full device), an unknown option, a start without any
# display (one line, status 1), a start offscreen launched from the menu entry's Exec line that
# closes itself and saves its settings, and, where Xvfb and the X utilities are, a start on an X
# server whose window class must be the entry's StartupWMClass, ended by SIGTERM.
#
#   sh check_install.sh <build folder> <installed-files.txt> <version>
set -eu
build="$1"
expected="$2"
version="$3"
root="$(mktemp -d)"
xvfb=""
program=""
trap 'for p in $program $xvfb; do kill "$p" 2>/dev/null || true; done; rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root/dest" cmake --install "$build" --prefix /usr >"$root/install.log" \
  || { cat "$root/install.log"; fail "cmake --install"; }
(cd "$root/dest" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort) >"$root/files"
LC_ALL=C sort "$expected" >"$root/expected"
diff -u "$root/expected" "$root/files" || fail "the installed files differ from $expected"
echo "installed files: $(wc -l <"$root/files")"

usr="$root/dest/usr"
for png in "$usr"/share/icons/hicolor/*x*/apps/*.png; do
  size="${png#"$usr"/share/icons/hicolor/}"
  size="${size%%x*}"
  file "$png" | grep -q "PNG image data, $size x $size," || fail "$png is not a $size x $size PNG"
done
[ -x "$usr/bin/brevanto" ] || fail "the program is not executable"
if command -v man >/dev/null 2>&1; then
  for page in brevanto brevanto-size; do
    warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)"
    [ -z "$warnings" ] || fail "the manual page $page(1): $warnings"
  done
fi

# The command-line sizer runs from the tree and gives the window's digits.
out="$("$usr/bin/brevanto-size" cv --flow 20 --inlet 100 --drop 10 --temp 70 --sg 1 --method design)" ||
  fail "brevanto-size exits $?"
echo "$out" | grep -q '^CV: 0.61 ' || fail "brevanto-size says: $out"

# The command line, as GNU tools answer.
out="$("$usr/bin/brevanto" --version)" || fail "--version exits $?"
[ "$(echo "$out" | head -n 1)" = "brevanto $version" ] || fail "--version says: $out"
out="$("$usr/bin/brevanto" --help)" || fail "--help exits $?"
echo "$out" | head -n 1 | grep -q '^Usage: brevanto' || fail "--help says: $out"
status=0
"$usr/bin/brevanto" --no-such-option >"$root/out" 2>"$root/err" || status=$?
[ "$status" = 2 ] || fail "an unknown option exits $status, not 2"
[ ! -s "$root/out" ] || fail "an unknown option writes to standard output"
printf "%s\n" "brevanto: unrecognized option '--no-such-option'" \
  "Try 'brevanto --help' for more information." | cmp -s - "$root/err" \
  || fail "an unknown option says: $(cat "$root/err")"
out="$("$usr/bin/brevanto" --vers)" || fail "--vers exits $?"
[ "$(echo "$out" | head -n 1)" = "brevanto $version" ] || fail "--vers says: $out"
for option in --help --version; do
  status=0
  "$usr/bin/brevanto" $option >/dev/full 2>"$root/err" || status=$?
  [ "$status" = 1 ] || fail "$option >/dev/full exits $status, not 1"
  [ "$(cat "$root/err")" = "brevanto: write error: No space left on device" ] \
    || fail "$option >/dev/full says: $(cat "$root/err")"
done
"$usr/bin/brevanto" --help | awk 'length($0) > 80 { bad = 1 } END { exit bad }' \
  || fail "--help has lines longer than 80 columns"

# Without a display: one line and status 1, not Qt's abort.
for display in "" ":99"; do
  status=0
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" XDG_SESSION_TYPE=x11 \
    XDG_CONFIG_HOME="$root/config" "$usr/bin/brevanto" >"$root/out" 2>"$root/err" || status=$?
  [ "$status" = 1 ] || fail "without a display ('$display') the program exits $status, not 1"
  [ "$(wc -l <"$root/err")" = 1 ] && grep -q '^brevanto: .*display' "$root/err" \
    || fail "without a display ('$display') the program says: $(cat "$root/err")"
done
echo "without a display: $(cat "$root/err")"

# Started as the menu entry starts it, without a display; it closes itself after 300 ms.
exec_line="$(sed -n 's/^Exec=//p' "$usr/share/applications/example.tarnwick.Brevanto.desktop")"
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
mkdir -p "$root/config"
env PATH="$usr/bin:$PATH" XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=offscreen \
  BREVANTO_TEST_QUIT_AFTER_MS=300 timeout 60 $exec_line -platform offscreen \
  >"$root/out" 2>"$root/err" || fail "'$exec_line' exits $?: $(cat "$root/err")"
[ -s "$root/config/brevanto/registry.ini" ] || fail "the program did not save its settings"
echo "started '$exec_line' from the menu entry; it closed itself and saved its settings"

# On an X server (Xvfb): the window's class is the menu entry's StartupWMClass, and SIGTERM, as a
# logout sends it, ends the program with its settings saved.
if command -v Xvfb >/dev/null 2>&1 && command -v xwininfo >/dev/null 2>&1 &&
   command -v xprop >/dev/null 2>&1; then
  wm_class="$(sed -n 's/^StartupWMClass=//p' "$usr/share/applications/example.tarnwick.Brevanto.desktop")"
  [ -n "$wm_class" ] || fail "the menu entry has no StartupWMClass"
  Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$root/display" 2>/dev/null &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$root/display" ] && break; sleep 0.1; done
  [ -s "$root/display" ] || { kill "$xvfb"; fail "Xvfb did not start"; }
  display=":$(cat "$root/display")"
  rm -rf "$root/config"
  env -u QT_QPA_PLATFORM -u WAYLAND_DISPLAY DISPLAY="$display" XDG_CONFIG_HOME="$root/config" \
    "$usr/bin/brevanto" >"$root/out" 2>"$root/err" &
  program=$!
  window=""
  for _ in $(seq 200); do
    window="$(DISPLAY="$display" xwininfo -root -tree 2>/dev/null |
      awk '/" Brevanto - Air & Gas valve sizing calculator"/ { print $1; exit }')"
    [ -n "$window" ] && break
    sleep 0.1
  done
  class="$(DISPLAY="$display" xprop -id "$window" WM_CLASS 2>/dev/null)"
  kill -TERM "$program"
  status=0
  wait "$program" || status=$?
  program=""
  kill "$xvfb"; wait "$xvfb" 2>/dev/null || true
  xvfb=""
  [ -n "$window" ] || fail "no window appeared on the X server: $(cat "$root/err")"
  [ "$class" = "WM_CLASS(STRING) = \"brevanto\", \"$wm_class\"" ] \
    || fail "the window's class ($class) is not the entry's StartupWMClass ($wm_class)"
  [ "$status" = 0 ] || fail "after SIGTERM the program exits $status: $(cat "$root/err")"
  [ -s "$root/config/brevanto/registry.ini" ] || fail "SIGTERM: the settings were not saved"
  echo "on X: $class; SIGTERM ended it with its settings saved"
fi
