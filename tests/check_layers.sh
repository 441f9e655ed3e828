#!/bin/sh
# The logic layers are plain C++: none of them may include a Qt header.
# Usage: check_layers.sh SOURCE_ROOT
cd "$1/src" || exit 2
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' \
  engine util platform/model window settings viewers sizecli)
if [ -n "$hits" ]; then
  echo "Qt headers in a layer that must stay free of Qt:"
  echo "$hits"
  exit 1
fi
echo "no Qt header in engine, util, platform/model, window, settings, viewers, sizecli"
