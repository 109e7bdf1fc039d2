#!/usr/bin/env bash
# Builds the runner and plays the demo scene headless; its frames land in out/demo/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target shmup
mkdir -p out/demo
./build/release/shmup run scenes/demo/demo.json --frames 120 --out out/demo --save-frames --dump out/demo/dump.json "$@"
