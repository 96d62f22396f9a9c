#!/usr/bin/env bash
# cmake --install of a build tree: the game, its assets, a launcher whose window class is the
# game's app id, the icons in the hicolor theme, the manual, the licences and a valid store
# description; the installed game runs from anywhere without the build tree.
set -u
build="$(cd "$1" && pwd)"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
fail=0
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
id=org.furrow.furrow
for f in bin/furrow share/applications/$id.desktop share/icons/hicolor/scalable/apps/$id.svg \
    share/icons/hicolor/{48x48,64x64,128x128,256x256}/apps/$id.png \
    share/metainfo/$id.metainfo.xml share/man/man6/furrow.6.gz share/doc/furrow/copyright \
    share/furrow/assets/levels/level00.json share/furrow/assets/fonts/DejaVuSans.ttf \
    share/furrow/assets/fonts/DejaVu-LICENSE.txt share/furrow/assets/pages/privacy-policy.html; do
    [ -e "$prefix/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
ls "$prefix"/share/furrow/assets/sounds/*.wav >/dev/null 2>&1 || { echo "FAIL: no sounds installed"; fail=1; }
for size in 48 64 128 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png"
    # The PNG header's width and height, big-endian at bytes 16 and 20.
    dims="$(od -An -tu1 -j16 -N8 "$png" 2>/dev/null | awk '{print $3*256+$4 "x" $7*256+$8}')"
    [ "$dims" = "${size}x${size}" ] || { echo "FAIL: the ${size} px icon is $dims"; fail=1; }
done
desktop="$prefix/share/applications/$id.desktop"
grep -qx "StartupWMClass=$id" "$desktop" && grep -qx "Icon=$id" "$desktop" &&
    grep -qx "Exec=furrow" "$desktop" ||
    { echo "FAIL: the launcher does not name the game's app id, icon and binary"; fail=1; }
metainfo="$prefix/share/metainfo/$id.metainfo.xml"
grep -q "<id>$id</id>" "$metainfo" && grep -q "<launchable type=\"desktop-id\">$id.desktop<" "$metainfo" ||
    { echo "FAIL: the store description does not name the app id and its launcher"; fail=1; }
grep -q '<release version="[0-9]*\.[0-9]*\.[0-9]*" date="[0-9-]*"' "$metainfo" &&
    ! grep -q "@" <(grep -v update_contact "$metainfo") ||
    { echo "FAIL: the store description's release or a setting was not filled in"; fail=1; }
# The validators a distribution runs; no network here, so screenshots are not fetched.
desktop-file-validate "$desktop" || { echo "FAIL: desktop-file-validate"; fail=1; }
appstreamcli validate --pedantic --no-net "$metainfo" >"$work/out" 2>&1 ||
    { echo "FAIL: appstreamcli validate --pedantic"; cat "$work/out"; fail=1; }
appstream-util validate-strict --nonet "$metainfo" >"$work/out" 2>&1 ||
    { echo "FAIL: appstream-util validate-strict"; cat "$work/out"; fail=1; }

exe="$prefix/bin/furrow"
# Release installs are stripped, and nothing names the folders the game was built in (a
# sanitized build's reports name the sources by their full paths, as they should).
if grep -q 'CMAKE_BUILD_TYPE:STRING=Release' "$build/CMakeCache.txt"; then
    readelf -S "$exe" | grep -q '\.symtab' && { echo "FAIL: the installed game is not stripped"; fail=1; }
    for path in "$build" "$source_dir"; do
        grep -q -F "$path" "$exe" && { echo "FAIL: the game names $path"; fail=1; }
    done
fi

"$exe" --version | grep -q "^furrow " || { echo "FAIL: the installed game does not run"; fail=1; }
# Run from another folder with the build tree's assets out of sight (a private mount over
# them, where this user may make one), the installed game plays a level with its own.
mkdir -p "$work/elsewhere"
run_installed() {  # run_installed <furrow options...>
    if unshare -m true 2>/dev/null; then
        (cd "$work/elsewhere" && unshare -m sh -c 'mount -t tmpfs none "$1" && shift && exec "$@"' \
            sh "$build/assets" env -u FURROW_ASSET_DIR "$exe" "$@")
    else
        (cd "$work/elsewhere" && env -u FURROW_ASSET_DIR "$exe" "$@")
    fi
}
run_installed --headless --frames 30 --level 3 --data-dir "$work/data" >"$work/out" 2>&1 ||
    { echo "FAIL: the installed game does not play a level from another folder"; cat "$work/out"; fail=1; }
run_installed --headless --frames 30 --data-dir "$work/data" >"$work/out" 2>&1 ||
    { echo "FAIL: the installed game does not start from another folder"; cat "$work/out"; fail=1; }
# It reads the installed level files: a broken one there is refused with its reason.
cp "$prefix/share/furrow/assets/levels/level02.json" "$work/level02.json"
printf '{"level": 2, "timeLimit": "soon"}' >"$prefix/share/furrow/assets/levels/level02.json"
run_installed --headless --frames 10 --level 2 --data-dir "$work/data" >"$work/out" 2>&1
grep -q "level 2 cannot be played: level02.json: timeLimit" "$work/out" ||
    { echo "FAIL: the installed game did not read its installed levels"; cat "$work/out"; fail=1; }
cp "$work/level02.json" "$prefix/share/furrow/assets/levels/level02.json"
# Without its assets it says so, rather than reaching back for the build tree's.
mv "$prefix/share/furrow/assets" "$work/assets-aside"
run_installed --headless --frames 10 --data-dir "$work/data" >"$work/out" 2>&1
rc=$?
[ "$rc" -eq 1 ] && grep -q "cannot find the game's assets (looked in $prefix/share/furrow/assets" "$work/out" ||
    { echo "FAIL: a game without assets does not say so (exit $rc)"; cat "$work/out"; fail=1; }
# --asset-dir points it at them wherever they are.
run_installed --headless --frames 10 --level 3 --asset-dir "$work/assets-aside" \
    --data-dir "$work/data" >"$work/out" 2>&1 ||
    { echo "FAIL: --asset-dir is not followed"; cat "$work/out"; fail=1; }
mv "$work/assets-aside" "$prefix/share/furrow/assets"
exit $fail
