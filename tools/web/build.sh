#!/usr/bin/env bash
# Builds the game as a web page into build/web (index.html, furrow.js, furrow.wasm,
# furrow.data) with emscripten, from the same sources as the desktop. The libraries come from
# deps.sh; the synthesised sounds from the desktop build (its assets folder, $1).
#   tools/web/build.sh DESKTOP_ASSETS [-j N]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
desktop_assets="$1"
shift
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "${1:-}" = "-j" ] && [ $# -ge 2 ]; then
    jobs="$2"
fi
deps="$("$here/deps.sh" -j "$jobs" | tail -n1)"
# shellcheck source=env.sh
. "$here/env.sh"
tree="$root/build/web-build"
emcmake cmake -S "$root" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DFURROW_WEB_DEPS="$deps" \
    -DFURROW_WEB_SOUNDS="$desktop_assets/sounds" -DFURROW_WEB_OUT="$root/build/web" \
    -DFURROW_BUILD_TESTS=OFF -DFURROW_BUILD_BENCH=OFF >"$root/build/web-configure.log" 2>&1 ||
    { tail -n 30 "$root/build/web-configure.log" >&2; exit 1; }
cmake --build "$tree" -j "$jobs" --target furrow
echo "web: the page is in $root/build/web (./dev web --serve serves it)"
