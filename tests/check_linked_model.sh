#!/bin/sh
# The linker's view of check_model_use.sh: a program of the engine's value side (brevanto-size)
# contains no code of the component model and none of the engine's box units. Only
# platform::AppError, the model's error type, may appear.
# Usage: check_linked_model.sh PROGRAM
command -v nm >/dev/null || { echo "SKIPPED: no nm"; exit 77; }
symbols=$(nm -C "$1") || exit 2
hits=$(echo "$symbols" | grep -E ' [TtWwVvDdBbRr] ' |
  grep -E 'platform::|engine::(Calculate|ReadInputs|ShowChokedFlowCaution|Clear[A-Za-z]*Field|Set[A-Za-z]*Color)' |
  grep -v 'platform::AppError')
if [ -n "$hits" ]; then
  echo "$1 links window code:"
  echo "$hits"
  exit 1
fi
echo "$(basename "$1") links no component-model or box code ($(echo "$symbols" | grep -c 'engine::') engine symbols)"
