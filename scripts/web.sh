#!/usr/bin/env bash
# The game in a web page. Usage: scripts/web.sh [build|serve|test|debug] [SCENE]
#   build  installs what the web build needs, builds the libraries from Debian sources and the page
#   debug  the same page with assertions, -g and heap checks, in build/web-debug/page (slow; for crashes)
#   serve  builds, then serves the page on http://127.0.0.1:${PORT:-8000}/ (default)
#   test   builds, then runs the browser tests (installs Chromium)
# SCENE is the scene file packed into the page (default scenes/demo/demo.json; its whole folder is packed).
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"
mode="${1:-serve}"
scene="${2:-scenes/demo/demo.json}"
deps="$root/build/web-deps"
export NODE_PATH=/usr/share/nodejs   # emcc's optimiser needs Debian's acorn

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive

apt_install() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    "${sudo_cmd[@]}" apt-get update -q
    "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

# Source entries for the archives apt already uses, so `apt-get source` finds the same versions.
enable_sources() {
  local list=/etc/apt/sources.list.d/shmup-web-src.sources
  [ -f "$list" ] && return 0
  local uri suites
  uri=$(awk '/^URIs:/{print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null || true)
  uri="${uri:-http://deb.debian.org/debian}"
  suites="bookworm bookworm-updates"
  printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
    "$uri" "$suites" | "${sudo_cmd[@]}" tee "$list" >/dev/null
  "${sudo_cmd[@]}" apt-get update -q
}

# Fetches Debian source package $1 into $deps/src/$1 (once).
fetch_source() {
  local pkg="$1"
  [ -d "$deps/src/$pkg" ] && return 0
  mkdir -p "$deps/src/tmp-$pkg"
  (cd "$deps/src/tmp-$pkg" && apt-get source -q --download-only "$pkg" >/dev/null &&
     dpkg-source -x ./*.dsc unpacked >/dev/null)
  mv "$deps/src/tmp-$pkg/unpacked" "$deps/src/$pkg"
  rm -rf "$deps/src/tmp-$pkg"
}

# Configures, builds and installs the CMake project in $deps/src/$1 into $deps/prefix.
build_cmake() {
  local pkg="$1"; shift
  [ -f "$deps/stamp-$pkg" ] && return 0
  echo "Building $pkg for the web"
  emcmake cmake -S "$deps/src/$pkg" -B "$deps/build-$pkg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$deps/prefix" -DCMAKE_FIND_ROOT_PATH="$deps/prefix" -DCMAKE_PREFIX_PATH="$deps/prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS="-O2 -ffp-contract=off" -DCMAKE_CXX_FLAGS="-O2 -ffp-contract=off -fexceptions" \
    "$@" >"$deps/log-$pkg.txt" 2>&1 || { tail -30 "$deps/log-$pkg.txt"; exit 1; }
  cmake --build "$deps/build-$pkg" -j "${JOBS:-4}" >>"$deps/log-$pkg.txt" 2>&1 || { tail -30 "$deps/log-$pkg.txt"; exit 1; }
  cmake --install "$deps/build-$pkg" >>"$deps/log-$pkg.txt" 2>&1 || { tail -30 "$deps/log-$pkg.txt"; exit 1; }
  touch "$deps/stamp-$pkg"
}

# Debian's zlib source lacks files its CMake project lists; its library is a handful of C files. Its zconf.h
# says "has unistd.h" as ./configure would, so z_off_t is the same type inside zlib and for its users.
build_zlib() {
  [ -f "$deps/stamp-zlib" ] && return 0
  echo "Building zlib for the web"
  local src="$deps/src/zlib" obj="$deps/build-zlib"
  mkdir -p "$obj"
  # zlib.h reads the zconf.h beside it: that one is replaced.
  sed 's|^#ifdef HAVE_UNISTD_H .*|#if 1|; s|^#ifdef HAVE_STDARG_H .*|#if 1|' "$src/zconf.h.in" >"$obj/zconf.h"
  cp "$obj/zconf.h" "$src/zconf.h"
  for f in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate inftrees trees \
           uncompr zutil; do
    emcc -O2 -ffp-contract=off -I"$obj" -c "$src/$f.c" -o "$obj/$f.o"
  done
  rm -f "$deps/prefix/lib/libz.a"
  mkdir -p "$deps/prefix/lib"
  emar rcs "$deps/prefix/lib/libz.a" "$obj"/*.o
  cp "$src/zlib.h" "$obj/zconf.h" "$deps/prefix/include/"
  touch "$deps/stamp-zlib"
}

# libogg's CMake project runs test programs while configuring, which a cross build cannot; both libraries
# are plain C files.
build_ogg_vorbis() {
  [ -f "$deps/stamp-ogg-vorbis" ] && return 0
  echo "Building libogg and libvorbis for the web"
  local ogg="$deps/src/libogg" vorbis="$deps/src/libvorbis" obj="$deps/build-ogg-vorbis"
  mkdir -p "$obj" "$deps/prefix/include/ogg" "$deps/prefix/include/vorbis" "$deps/prefix/lib"
  cp "$ogg/include/ogg/ogg.h" "$ogg/include/ogg/os_types.h" "$deps/prefix/include/ogg/"
  printf '%s\n' '#ifndef __CONFIG_TYPES_H__' '#define __CONFIG_TYPES_H__' '#include <stdint.h>' \
    'typedef int16_t ogg_int16_t;' 'typedef uint16_t ogg_uint16_t;' 'typedef int32_t ogg_int32_t;' \
    'typedef uint32_t ogg_uint32_t;' 'typedef int64_t ogg_int64_t;' 'typedef uint64_t ogg_uint64_t;' '#endif' \
    >"$deps/prefix/include/ogg/config_types.h"
  cp "$vorbis/include/vorbis/codec.h" "$vorbis/include/vorbis/vorbisfile.h" "$deps/prefix/include/vorbis/"
  local flags=(-O2 -ffp-contract=off -I"$deps/prefix/include")
  for f in bitwise framing; do emcc "${flags[@]}" -c "$ogg/src/$f.c" -o "$obj/ogg-$f.o"; done
  for f in analysis bitrate block codebook envelope floor0 floor1 info lookup lpc lsp mapping0 mdct psy \
           registry res0 sharedbook smallft synthesis window; do
    emcc "${flags[@]}" -I"$vorbis/lib" -c "$vorbis/lib/$f.c" -o "$obj/vorbis-$f.o"
  done
  emcc "${flags[@]}" -I"$vorbis/lib" -c "$vorbis/lib/vorbisfile.c" -o "$obj/vorbisfile.o"
  rm -f "$deps/prefix/lib/libogg.a" "$deps/prefix/lib/libvorbis.a" "$deps/prefix/lib/libvorbisfile.a"
  emar rcs "$deps/prefix/lib/libogg.a" "$obj"/ogg-*.o
  emar rcs "$deps/prefix/lib/libvorbis.a" "$obj"/vorbis-*.o
  emar rcs "$deps/prefix/lib/libvorbisfile.a" "$obj/vorbisfile.o"
  touch "$deps/stamp-ogg-vorbis"
}

install_web_deps() {
  apt_install emscripten node-acorn dpkg-dev cmake ninja-build nlohmann-json3-dev python3
  enable_sources
  mkdir -p "$deps/src" "$deps/prefix/include"
  for p in zlib libpng1.6 box2d pugixml libogg libvorbis; do fetch_source "$p"; done
  build_zlib
  build_cmake libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
    -DZLIB_ROOT="$deps/prefix" -DZLIB_LIBRARY="$deps/prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$deps/prefix/include" \
    -Dld-version-script=OFF
  build_cmake box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF
  build_cmake pugixml -DPUGIXML_BUILD_TESTS=OFF
  build_ogg_vorbis
  # Header-only libraries: only their own folders, never all of /usr/include (glibc would shadow the sysroot).
  ln -sfn /usr/include/nlohmann "$deps/prefix/include/nlohmann"
}

build_page() {
  local preset="${1:-web}"
  install_web_deps
  cmake --preset "$preset" -DSHMUP_WEB_DEPS="$deps/prefix" -DSHMUP_WEB_SCENE="$root/$scene" >/dev/null
  cmake --build --preset "$preset" -j "${JOBS:-4}"
  echo "page: build/$preset/page/"
}

case "$mode" in
  build) build_page ;;
  debug) build_page web-debug ;;
  serve)
    build_page
    echo "serving on http://127.0.0.1:${PORT:-8000}/ (Ctrl-C stops)"
    exec python3 -m http.server "${PORT:-8000}" --bind 127.0.0.1 --directory build/web/page ;;
  test)
    build_page
    bash tests/web/run.sh --with-perf ;;
  *) echo "usage: scripts/web.sh [build|serve|test|debug] [SCENE]" >&2; exit 2 ;;
esac
