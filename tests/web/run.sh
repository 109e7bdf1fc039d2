#!/usr/bin/env bash
# Runs the browser tests of the web build: installs Debian's Chromium and the test driver when missing,
# builds the native runner they compare with, then plays the page. Expects the page in build/web/page
# (scripts/web.sh build). Extra arguments go to browser-test.mjs (for example --with-perf).
set -euo pipefail
cd "$(dirname "$0")/../.."
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
if [ ! -x /usr/bin/chromium ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -q
  "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends chromium
fi
if [ ! -d tests/web/node_modules/puppeteer-core ]; then
  (cd tests/web && npm ci --no-audit --no-fund)
fi
if [ ! -x build/dev/shmup ]; then
  bash scripts/install-deps.sh
  cmake --preset dev >/dev/null
  cmake --build --preset dev -j "$(nproc)" --target shmup
fi
node tests/web/browser-test.mjs --page build/web/page --shmup build/dev/shmup "$@"
