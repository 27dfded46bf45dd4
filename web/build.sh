#!/bin/sh
# Builds the page in a folder (build-web/ by default): the editor compiled to WebAssembly
# with Emscripten, and from it and the page's own files the site to publish, in site/ of
# that folder; everything else there is the build tree.
set -e
here=$(cd "$(dirname "$0")" && pwd)
out=${1:-build-web}
jobs=${JOBS:-4}
if ! command -v emcmake >/dev/null 2>&1 || ! command -v emcc >/dev/null 2>&1; then
    echo "build-web: Emscripten (emcc, emcmake) is not installed; sh scripts/install-deps installs it" >&2
    exit 3
fi
# emcc's JavaScript optimiser needs acorn; Debian's lies in /usr/share/nodejs, which a node
# from elsewhere does not search.
if [ -d /usr/share/nodejs ]; then
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export NODE_PATH
fi
mkdir -p "$out"
# Two builds at once (make test in two build folders) take turns.
exec 9>"$out/.build-lock"
if command -v flock >/dev/null 2>&1; then
    flock 9
fi
if [ ! -f "$out/CMakeCache.txt" ]; then
    emcmake cmake -S "$here" -B "$out" -DCMAKE_BUILD_TYPE=MinSizeRel >/dev/null
fi
cmake --build "$out" -j "$jobs"
