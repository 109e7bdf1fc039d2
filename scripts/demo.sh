#!/usr/bin/env bash
# Builds the runner and plays the demo level headless with its scripted session. Everything it writes lands
# in out/demo/: every frame (frames/), the final frame (final.png), the recording with its event log
# (FotaroRecording_*/), the screenshot (FotaroScreenshots/), the settings store and analytics log (settings/)
# and the final state (dump.json). Extra arguments go to `shmup run` (for example --window).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target shmup
rm -rf out/demo
mkdir -p out/demo
SHMUP_SETTINGS_DIR="$PWD/out/demo/settings" ./build/release/shmup run scenes/demo/demo.json \
  --frames 1100 --input scenes/demo/demo.input --out out/demo --save-frames --dump out/demo/dump.json "$@"
