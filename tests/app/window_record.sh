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
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # see window_keys.sh
"$shmup" run "$dir/scene.json" --window --record-input "$dir/session.input" --save-frames --clock 2017-12-18T00:39:12 \
    --out "$dir/window" --dump "$dir/window.json" >"$dir/window.stdout" 2>"$dir/window.stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --name "^shmup - " | head -n 1)
xdotool windowfocus --sync "$wid"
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
if ! timeout 20 tail --pid="$pid" -f /dev/null; then
    echo "the game did not close within 20 s" >&2
    kill -9 "$pid" 2>/dev/null || true
    exit 1
fi
wait "$pid"
trap - EXIT
frames=$(sed -n 's/^# \([0-9]*\) frames ran$/\1/p' "$dir/session.input")
"$shmup" run "$dir/scene.json" --input "$dir/session.input" --frames "$frames" --save-frames \
    --clock 2017-12-18T00:39:12 --out "$dir/replay" --dump "$dir/replay.json" >"$dir/replay.stdout" 2>"$dir/replay.stderr"
