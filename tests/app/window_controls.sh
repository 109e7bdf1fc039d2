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
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # see window_keys.sh
"$shmup" run "$dir/scene.json" --window --watch --out "$dir/out" --dump "$dir/dump.json" \
    >"$dir/stdout" 2>"$dir/stderr" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
wid=$(timeout 20 xdotool search --sync --name "^shmup - " | head -n 1)
xdotool windowfocus --sync "$wid"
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
if ! timeout 20 tail --pid="$pid" -f /dev/null; then
    echo "the game did not close within 20 s" >&2
    kill -9 "$pid" 2>/dev/null || true
    exit 1
fi
status=0
wait "$pid" || status=$?
trap - EXIT
exit "$status"
