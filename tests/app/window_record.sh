#!/usr/bin/env bash
# Plays a scene in a window on the X server this script is started under (xvfb-run) with real key events
# (a held arrow, a tapped space, F5, Escape) while recording its input, then replays the recording headless.
# Usage: window_record.sh SHMUP FOLDER; FOLDER holds scene.json; the runs write FOLDER/window and
# FOLDER/replay (with their dumps beside them) and FOLDER/session.input.
set -euo pipefail
shmup=$1
dir=$2
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy  # the same log with or without a sound card
. "$(dirname "$0")/window_session.sh"
window_start "$dir/window.stdout" "$dir/window.stderr" \
    "$shmup" run "$dir/scene.json" --window --record-input "$dir/session.input" --save-frames \
    --clock 2017-12-18T00:39:12 --out "$dir/window" --dump "$dir/window.json"
sleep 0.3
xdotool keydown Right
sleep 0.4
xdotool keyup Right
xdotool key space
sleep 0.2
xdotool key F5
sleep 0.3
xdotool key space
sleep 0.2
xdotool key Escape
window_wait
frames=$(sed -n 's/^# \([0-9]*\) frames ran$/\1/p' "$dir/session.input")
"$shmup" run "$dir/scene.json" --input "$dir/session.input" --frames "$frames" --save-frames \
    --clock 2017-12-18T00:39:12 --out "$dir/replay" --dump "$dir/replay.json" >"$dir/replay.stdout" 2>"$dir/replay.stderr"
