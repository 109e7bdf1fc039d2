#!/usr/bin/env bash
# Runs the game in a window with --watch on the X server this script is started under (xvfb-run) and works
# its keys with real key events: P pauses, period steps twice, a broken scene file is refused (by the
# watch, then by F5), a good one is reloaded (by the watch, then by F5), F11 and Alt+Enter toggle
# fullscreen, P resumes, Escape closes. Usage: window_controls.sh SHMUP FOLDER
# FOLDER holds scene.json (run), broken.json and second.json (copied over it); output goes to FOLDER/out.
set -euo pipefail
shmup=$1
dir=$2
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
. "$(dirname "$0")/window_session.sh"
window_start "$dir/stdout" "$dir/stderr" \
    "$shmup" run "$dir/scene.json" --window --watch --out "$dir/out" --dump "$dir/dump.json"
sleep 0.5
xdotool key p
sleep 0.3
xdotool key period
sleep 0.3
xdotool key period
sleep 0.3
cp "$dir/broken.json" "$dir/scene.json"
sleep 1.6
xdotool key F5
sleep 0.3
cp "$dir/second.json" "$dir/scene.json"
sleep 1.6
xdotool key F5
sleep 0.3
xdotool key F11
sleep 0.5
xdotool key alt+Return
sleep 0.5
xdotool key p
sleep 0.3
xdotool key Escape
window_wait
