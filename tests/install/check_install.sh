#!/bin/sh
# Installs the build into a temporary DESTDIR with prefix /usr, checks that exactly the files
# of installed-files.txt arrive (the PNG icons at their sizes), then runs the installed
# program: --version, --help, an unknown option, and a start without a display, launched from
# the menu entry's Exec line, that closes itself and saves its settings.
#
#   sh check_install.sh <build folder> <installed-files.txt> <version>
set -eu
build="$1"
expected="$2"
version="$3"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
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
[ "$(head -n 1 "$root/err")" = "brevanto: unrecognized option '--no-such-option'" ] \
  || fail "an unknown option says: $(cat "$root/err")"
sed -n 2p "$root/err" | grep -q '^Usage: brevanto' || fail "no usage after the error"

# Started as the menu entry starts it, without a display; it closes itself after 300 ms.
exec_line="$(sed -n 's/^Exec=//p' "$usr/share/applications/example.tarnwick.Brevanto.desktop")"
[ -n "$exec_line" ] || fail "the menu entry has no Exec line"
mkdir -p "$root/config"
env PATH="$usr/bin:$PATH" XDG_CONFIG_HOME="$root/config" QT_QPA_PLATFORM=offscreen \
  BREVANTO_TEST_QUIT_AFTER_MS=300 timeout 60 $exec_line -platform offscreen \
  >"$root/out" 2>"$root/err" || fail "'$exec_line' exits $?: $(cat "$root/err")"
[ -s "$root/config/brevanto/registry.ini" ] || fail "the program did not save its settings"
echo "started '$exec_line' from the menu entry; it closed itself and saved its settings"
