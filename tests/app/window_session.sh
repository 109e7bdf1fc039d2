# Sourced by the window_*.sh scripts: starts the game in a window and waits for it to close.
# The X and D-Bus libraries that SDL loads keep a few allocations until exit (some in libraries already
# unloaded, so they cannot be suppressed by name); the headless tests keep the leak check for our code.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# window_start STDOUT STDERR COMMAND...: runs COMMAND in the background (pid in $pid, killed should the
# script fail) and focuses its window.
window_start() {
    local out=$1 err=$2
    shift 2
    "$@" >"$out" 2>"$err" &
    pid=$!
    trap 'kill "$pid" 2>/dev/null || true' EXIT
    local wid
    wid=$(timeout 20 xdotool search --sync --name "^shmup - " | head -n 1)
    xdotool windowfocus --sync "$wid"
}

# window_wait: waits up to 20 s for the game to close and returns its exit status.
window_wait() {
    if ! timeout 20 tail --pid="$pid" -f /dev/null; then
        echo "the game did not close within 20 s" >&2
        kill -9 "$pid" 2>/dev/null || true
        return 1
    fi
    local status=0
    wait "$pid" || status=$?
    trap - EXIT
    return "$status"
}
