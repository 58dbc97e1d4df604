#!/bin/sh
# Runs a test program on a private Xvfb display with the xcb platform:
#   run_under_xvfb.sh [--screen WxH] [--offscreen] [--resetting] [--wm] program [arguments...]
# The screen is 1280x1024 unless given. With --offscreen the program keeps
# the offscreen platform while DISPLAY names the live Xvfb, as for a program
# started offscreen from a desktop terminal. With --resetting the server
# resets whenever its last client leaves, as a batch job's Xvfb does, and
# UMX_TEST_DISPLAY_RESETS=1 tells the program so. Nothing of the desktop
# session the script was started from reaches the program
# (desktop-variables.txt). With --wm a window manager (openbox) runs on the
# display, for paths that only a window manager takes (its close button).
# Exit 77 (skipped) only when Xvfb itself, or with --wm openbox, is not
# installed.
screen=1280x1024
platform=xcb
resetting=
wm=
while :; do
    case "$1" in
    --screen) screen=$2; shift 2 ;;
    --offscreen) platform=offscreen; shift ;;
    --resetting) resetting=1; shift ;;
    --wm) wm=1; shift ;;
    *) break ;;
    esac
done
if ! command -v Xvfb >/dev/null 2>&1; then
    echo "Xvfb is not installed; the pixel tests are skipped"
    exit 77
fi
if [ -n "$wm" ] && ! command -v openbox >/dev/null 2>&1; then
    echo "openbox is not installed; the window manager's paths are skipped"
    exit 77
fi
for name in $(grep -E '^[A-Z_]+$' "$(dirname "$0")/desktop-variables.txt"); do
    unset "$name"
done

dir=$(mktemp -d) || exit 1
# -displayfd picks a free display number and reports it when ready, so
# parallel runs never race for one. -noreset: by default the server resets
# whenever its last client leaves and drops a client still in its handshake,
# and a test's own short-lived clients (xwininfo) would be dropped now and
# then; only the test of the programs' starts on such a server wants it.
noreset=-noreset
if [ -n "$resetting" ]; then
    noreset=
    export UMX_TEST_DISPLAY_RESETS=1
fi
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp $noreset 3>"$dir/display" 2>"$dir/log" &
server=$!
manager=
cleanup() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    kill "$server" 2>/dev/null; wait "$server" 2>/dev/null; rm -rf "$dir"
}
trap cleanup EXIT INT TERM

# No limit of its own on how long the server may take to come up on a busy
# machine: the test's time limit ends a server that never does.
while [ ! -s "$dir/display" ]; do
    if ! kill -0 "$server" 2>/dev/null; then
        echo "Xvfb did not start:"; cat "$dir/log"
        exit 1
    fi
    sleep 0.1
done

display=":$(head -n1 "$dir/display")"
if [ -n "$wm" ]; then
    # The program starts once the window manager has claimed the screen.
    HOME="$dir" DISPLAY="$display" openbox --sm-disable >"$dir/wm.log" 2>&1 &
    manager=$!
    while ! DISPLAY="$display" xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
        if ! kill -0 "$manager" 2>/dev/null; then
            echo "openbox did not start:"; cat "$dir/wm.log"
            exit 1
        fi
        sleep 0.1
    done
fi
DISPLAY="$display" QT_QPA_PLATFORM=$platform "$@"
