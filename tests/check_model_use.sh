#!/bin/sh
# The component model (the boxes, forms, controls and services of src/platform/model) is used
# only on the window's side: platform, app, window, viewers, settings, the window's IEC check
# (check), the text helpers that read controls (util/Vutils) and the engine's box units
# (CalcFields, Sizing, commonUnit).
# Every other source file, following its project includes all the way down, reaches no
# component-model header; the model's two value types, AppError.h and Color.h, are allowed.
# Usage: check_model_use.sh SOURCE_ROOT
cd "$1/src" || exit 2

window_side() {
  case "$1" in
    platform/* | app/* | window/* | viewers/* | settings/* | check/* | util/Vutils.*) return 0 ;;
    engine/CalcFields.* | engine/Sizing.* | engine/commonUnit.*) return 0 ;;
  esac
  return 1
}

component_model() {
  case "$1" in
    platform/model/AppError.h | platform/model/Color.h) return 1 ;;
    platform/model/*) return 0 ;;
  esac
  return 1
}

includes() {  # the project headers a file includes
  sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$1" |
    while read -r h; do [ -f "$h" ] && echo "$h"; done
}

# Prints the first component-model header reached from $1, with the path to it.
reaches_model() {
  seen=" "
  queue="$1"
  while [ -n "$queue" ]; do
    set -- $queue
    file=$1
    shift
    queue="$*"
    for h in $(includes "$file"); do
      case "$seen" in *" $h "*) continue ;; esac
      seen="$seen$h "
      if component_model "$h"; then
        echo "$h (through $file)"
        return 0
      fi
      queue="$queue $h"
    done
  done
  return 1
}

status=0
checked=0
for f in $(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort); do
  window_side "$f" && continue
  checked=$((checked + 1))
  if hit=$(reaches_model "$f"); then
    echo "$f uses the component model: $hit"
    status=1
  fi
done
[ "$status" = 0 ] && echo "$checked files outside the window's side reach no component-model header"
exit "$status"
