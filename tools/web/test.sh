#!/usr/bin/env bash
# The browser test: the page in build/web served on 127.0.0.1 and played in headless
# Chromium; the coins and the saved state it must show are the desktop build's own, from
# the same level played headless.
#   tools/web/test.sh DESKTOP_FURROW [--figures]
# Prints "page test: ..." lines; ends with a clear line when Chromium cannot start.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
furrow="$1"
shift
out="$root/build/web-test"
rm -rf "$out"
mkdir -p "$out"

# What the desktop gives for level 0 played by the autoplay from a first start.
desktop_data="$out/desktop-data"
level_line="$("$furrow" --headless --autoplay --level 0 --data-dir "$desktop_data" | grep '^level 0:')"
coins="$(sed -n 's/.* \([0-9][0-9]*\) coins$/\1/p' <<<"$level_line")"
[ -n "$coins" ] || { echo "page test: the desktop did not complete level 0: $level_line" >&2; exit 1; }
"$furrow" --dump-prefs --data-dir "$desktop_data" >"$out/desktop-prefs.txt"

"$here/serve.py" "$root/build/web" 0 >"$out/serve.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
url=""
for _ in $(seq 1 50); do
    url="$(sed -n 's/^serving .* at \(http[^ ]*\)$/\1/p' "$out/serve.log")"
    [ -n "$url" ] && break
    sleep 0.1
done
[ -n "$url" ] || { echo "page test: the page server did not start" >&2; exit 1; }

# The desktop's side of the figures, measured in the same run (software GL through Mesa when
# there is no display, as the page's is SwiftShader).
if [ "${1:-}" = "--figures" ]; then
    for f in furrow.wasm furrow.js furrow.data; do
        echo "page figures: $f: $(stat -c %s "$root/build/web/$f") bytes, $(gzip -9c "$root/build/web/$f" | wc -c) gzipped"
    done
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
    starts=()
    for i in 1 2 3 4 5; do
        t0=$(date +%s%N)
        "$furrow" --frames 1 --data-dir "$out/desktop-figures-$i" >/dev/null 2>&1
        starts+=($(( ($(date +%s%N) - t0) / 1000000 )))
    done
    echo "desktop figures: start to the splash's first frame (and exit): median $(printf '%s\n' "${starts[@]}" | sort -n | sed -n 3p) ms (${starts[*]})"
    echo "desktop figures: level 8, 600 frames: $("$furrow" --level 8 --frames 600 --stats --data-dir "$out/desktop-level8" 2>/dev/null | grep -E '^frames:' | head -n1)"
    t0=$(date +%s%N)
    game=$("$furrow" --headless --autoplay --data-dir "$out/desktop-ten" |
        tee "$out/desktop-ten-levels.txt" | awk '/^level [0-9]+: completed in/ { sum += $5 } END { printf "%.1f", sum }')
    wall_ms=$(( ($(date +%s%N) - t0) / 1000000 ))
    echo "desktop figures: ten levels by the autoplay: $game s of game time in $((wall_ms / 1000)).$(( (wall_ms % 1000) / 100 )) s: $(awk -v g="$game" -v w="$wall_ms" 'BEGIN { printf "%.1f", g * 1000 / w }') game s per wall s"
fi

rc=0
NODE_PATH=/usr/share/nodejs node "$here/page_test.js" --url "$url" --out "$out" --coins "$coins" \
    --dump "$out/desktop-prefs.txt" "$@" || rc=$?
if [ -f "$out/page-ten-levels.txt" ]; then
    # The coins of each level, page beside desktop (the game times may differ in the last
    # digits: the page's maths library is not the desktop's).
    coins_of() { sed -n 's/^level \([0-9]*\): .* \([0-9]*\) coins$/\1 \2/p' "$1"; }
    if [ "$(coins_of "$out/page-ten-levels.txt")" = "$(coins_of "$out/desktop-ten-levels.txt")" ]; then
        echo "page figures: the ten levels pay the same coins in the page as on the desktop"
    else
        echo "page figures: the ten levels' coins differ:"
        paste "$out/page-ten-levels.txt" "$out/desktop-ten-levels.txt"
    fi
fi
if [ "$rc" -eq 77 ]; then
    echo "dev: the browser test was SKIPPED: Chromium could not start here (see the line above)"
    exit 0
fi
exit "$rc"
