#!/bin/sh
# brevanto-size on a full disk (/dev/full): each run must say "write error" and exit 2.
# Usage: write_errors.sh BREVANTO_SIZE
[ -w /dev/full ] || { echo "SKIPPED: no /dev/full"; exit 77; }
program=$1
status=0
check() {
  message=$("$@" 2>&1 >/dev/full </dev/null)
  code=$?
  case "$message" in
    "brevanto-size: write error: No space left on device") ;;
    *) echo "FAIL: $*: '$message'"; status=1 ;;
  esac
  [ $code -eq 2 ] || { echo "FAIL: $*: exit $code"; status=1; }
}
check "$program" --help
check "$program" --version
check "$program" cv --flow=20 --sg=1 --inlet=100 --drop=10 --temp=70
printf 'mode,flow,sg,inlet,drop,temp\ncv,20,1,100,10,70\n' > "${TMPDIR:-/tmp}/brevanto-size-write.$$"
check "$program" --csv "${TMPDIR:-/tmp}/brevanto-size-write.$$"
rm -f "${TMPDIR:-/tmp}/brevanto-size-write.$$"
[ $status -eq 0 ] && echo "every write error reported with exit 2"
exit $status
