#!/usr/bin/env bash
# Runs the game in a window with --strict on the X server this script is started under (xvfb-run): its
# input script loads a scene with a load warning, F5 reloads that scene, Escape closes the window.
# Usage: window_warnings.sh SHMUP FOLDER
# FOLDER holds scene.json (run) and input.txt; output goes to FOLDER/out, the streams to FOLDER/std*.
set -euo pipefail
shmup=$1
dir=$2
unset SDL_VIDEODRIVER SDL_AUDIODRIVER
. "$(dirname "$0")/window_session.sh"
window_start "$dir/stdout" "$dir/stderr" \
    "$shmup" run "$dir/scene.json" --window --strict --input "$dir/input.txt" --out "$dir/out"
sleep 0.8
xdotool key F5
sleep 0.5
xdotool key Escape
window_wait
