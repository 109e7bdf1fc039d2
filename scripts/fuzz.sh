#!/usr/bin/env bash
# Builds the libFuzzer harnesses (fuzz preset), writes their seed corpora and runs each for a fixed time.
# Fails when any harness reports a finding. See docs/fuzzing.md.
#
# Usage: scripts/fuzz.sh [SECONDS_EACH] [HARNESS...]     (default: 45 seconds, every harness)
# The inputs each run finds are kept in build/fuzz/work/HARNESS, a crashing input in build/fuzz/findings/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-45}"
shift || true
harnesses=("$@")
if [ ${#harnesses[@]} -eq 0 ]; then
  harnesses=(Scene InputScript Wav Ogg Png KeyValueStore BulletPattern)
fi

bash scripts/install-deps.sh run --fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"

build=build/fuzz
rm -rf "$build/corpus"
python3 fuzzing/make-corpus.py "$build/corpus" --shmup "$build/shmup" --ogg-seeds "$build/fuzzing/fuzz_make_ogg_seeds"

# Input size limits: room for every seed, small enough that one input runs in milliseconds.
declare -A max_len=([Scene]=16384 [InputScript]=4096 [Wav]=8192 [Ogg]=16384 [Png]=16384 [KeyValueStore]=4096
                    [BulletPattern]=8192)
declare -A dict=([Scene]="$build/corpus/scene.dict" [BulletPattern]=fuzzing/bulletml.dict
                 [InputScript]=fuzzing/input.dict)

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:symbolize=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
# What the harnesses write (capture files, settings) goes to a scratch folder of theirs under TMPDIR;
# libFuzzer ends a run without the exit handlers that would remove it.
export TMPDIR="$PWD/$build/tmp"
failed=()
for h in "${harnesses[@]}"; do
  work="$build/work/$h"
  findings="$build/findings/$h"
  rm -rf "$TMPDIR"
  mkdir -p "$work" "$findings" "$TMPDIR"
  args=(-max_total_time="$seconds" -max_len="${max_len[$h]}" -timeout=20 -rss_limit_mb=2048
        -artifact_prefix="$findings/" -print_final_stats=1)
  if [ -n "${dict[$h]:-}" ]; then
    args+=(-dict="${dict[$h]}")
  fi
  echo "== fuzz_$h: $seconds s"
  if ! "$build/fuzzing/fuzz_$h" "${args[@]}" "$work" "$build/corpus/$h" >"$build/fuzz_$h.log" 2>&1; then
    failed+=("$h")
    tail -n 60 "$build/fuzz_$h.log"
    echo "== fuzz_$h: FINDING, input kept in $findings/ (log: $build/fuzz_$h.log)"
  else
    grep -E "stat::number_of_executed_units|cov: " "$build/fuzz_$h.log" | tail -n 2 || true
  fi
done
rm -rf "$TMPDIR"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}"
  exit 1
fi
echo "fuzzing: no findings"
