#!/usr/bin/env bash
# Runs the game in a window on the X server this script is started under (xvfb-run), presses "9", "0",
# "9" with real key events and closes the window with Escape. Usage: window_keys.sh SHMUP SCENE OUT
set -euo pipefail
shmup=$1
scene=$2
out=$3
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
. "$(dirname "$0")/window_session.sh"
window_start "$out.stdout" "$out.stderr" "$shmup" run "$scene" --window --log-level info --out "$out"
sleep 0.5
xdotool key 9
sleep 0.5
xdotool key 0
sleep 0.5
xdotool key 9
sleep 0.5
xdotool key Escape
window_wait
