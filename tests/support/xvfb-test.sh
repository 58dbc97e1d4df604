#!/bin/sh
# Runs a test program on a private Xvfb screen of the given size:
#   xvfb-test.sh 1000x700 program [arguments...]
size=$1
shift
fdfile=$(mktemp) || exit 1
Xvfb -displayfd 1 -screen 0 "${size}x24" -nolisten tcp >"$fdfile" 2>/dev/null &
server=$!
trap 'kill $server 2>/dev/null; rm -f "$fdfile"' EXIT
tries=0
while [ ! -s "$fdfile" ] && [ $tries -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
display=$(head -n 1 "$fdfile")
if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    exit 1
fi
DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@"
