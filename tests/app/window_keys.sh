#!/usr/bin/env bash
# Runs the game in a window on the X server this script is started under (xvfb-run), presses "9", "0",
# "9" with real key events and closes the window with Escape. Usage: window_keys.sh SHMUP SCENE OUT
set -euo pipefail
shmup=$1
scene=$2
out=$3
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
# The X and D-Bus libraries that SDL loads keep a few allocations until exit (some in libraries already
# unloaded, so they cannot be suppressed by name); the headless tests keep the leak check for our code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$shmup" run "$scene" --window --log-level info --out "$out" >"$out.stdout" 2>"$out.stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --name "^shmup - " | head -n 1)
xdotool windowfocus --sync "$wid"
sleep 0.5
xdotool key 9
sleep 0.5
xdotool key 0
sleep 0.5
xdotool key 9
sleep 0.5
xdotool key Escape
if ! timeout 20 tail --pid="$pid" -f /dev/null; then
    echo "the game did not close within 20 s" >&2
    kill -9 "$pid" 2>/dev/null || true
    exit 1
fi
status=0
wait "$pid" || status=$?
trap - EXIT
exit "$status"
