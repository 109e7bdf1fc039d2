#!/usr/bin/env bash
# Builds the runner and opens the playable level in a window (keyboard, game controller or touch; the keys
# are in the README). Extra arguments go to `shmup run` (for example --scale 3). Captures from the record
# and screenshot keys (9 and 0) land in out/level1/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target shmup
mkdir -p out/level1
SHMUP_SETTINGS_DIR="$PWD/out/level1/settings" ./build/release/shmup run scenes/level1/level1.json --window \
  --out out/level1 "$@"
