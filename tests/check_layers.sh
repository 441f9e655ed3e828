#!/bin/sh
# The logic layers are plain C++: none of them may include a Qt header. The standards include
# nothing of the project but themselves, and nothing includes the command line's own headers.
# Usage: check_layers.sh SOURCE_ROOT
cd "$1/src" || exit 2
status=0
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]Q' \
  engine util platform/model window settings viewers sizecli standards check)
if [ -n "$hits" ]; then
  echo "Qt headers in a layer that must stay free of Qt:"
  echo "$hits"
  status=1
fi
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' standards | grep -v '"standards/')
if [ -n "$hits" ]; then
  echo "standards include another layer:"
  echo "$hits"
  status=1
fi
hits=$(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"sizecli/' \
  engine util platform window settings viewers standards app 2>/dev/null)
if [ -n "$hits" ]; then
  echo "the command line's headers included outside it:"
  echo "$hits"
  status=1
fi
[ $status -eq 0 ] && echo "no Qt header in engine, util, platform/model, window, settings, viewers, sizecli, standards, check; standards stand alone"
exit $status
