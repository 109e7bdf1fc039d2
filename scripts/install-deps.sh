#!/usr/bin/env bash
# Installs the Debian packages that are missing. Usage: scripts/install-deps.sh [run|test]
#   run   what building and running the game needs (scripts/demo.sh)
#   test  that and what the tests and benchmarks need (scripts/test.sh): the test frameworks, Node with
#         npm (the scene-schema check), Xvfb and xdotool (the window test)
#   With --fuzz after the set, also clang, libFuzzer and Python for the fuzz preset (scripts/fuzz.sh).
set -euo pipefail

set_name="${1:-test}"
run_packages=(
  build-essential cmake ninja-build pkg-config
  libbox2d-dev libpng-dev zlib1g-dev nlohmann-json3-dev libcli11-dev
  libsdl2-dev libpugixml-dev libvorbis-dev libsndfile1-dev
)
test_packages=(
  libgtest-dev libgmock-dev libbenchmark-dev
  nodejs xvfb xauth xdotool python3 git
)
case "$set_name" in
  run) packages=("${run_packages[@]}") ;;
  test) packages=("${run_packages[@]}" "${test_packages[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac
if [ "${2:-}" = "--fuzz" ]; then
  packages+=(clang-14 libclang-rt-14-dev llvm-14 python3)  # python3 makes the seed corpora
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
# Debian's nodejs comes without npm; other builds of Node bring their own, which Debian's npm would clash with.
if [ "$set_name" = test ] && ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo_cmd=()
else
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
