#!/usr/bin/env bash
# Builds and runs every test. Usage: scripts/test.sh [dev|asan|release|tsan]   (default: dev); tsan builds
# and runs only the tests of worker-thread code (capture writer, capture tool, audio, the demo session).
set -euo pipefail
cd "$(dirname "$0")/.."
preset="${1:-dev}"
bash scripts/install-deps.sh test
# The scene-schema test validates with Ajv from the npm registry, installed at the versions the lock file
# pins. Without the registry the test says it was skipped and why; everything else runs.
schema_tool=tests/schema
if [ ! -f "$schema_tool/node_modules/.package-lock.json" ] ||
   [ "$schema_tool/package-lock.json" -nt "$schema_tool/node_modules/.package-lock.json" ]; then
  if ! (cd "$schema_tool" && timeout 300 npm ci --no-audit --no-fund --loglevel=error); then
    echo "note: npm ci failed in $schema_tool; the scene-schema validation test will be skipped" >&2
  fi
fi
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
