#!/usr/bin/env bash
# cmake --install of a build tree: the game, its assets, a launcher whose window class is the
# game's app id, the icon in the hicolor theme and a valid store description.
set -u
build="$1"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
fail=0
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
for f in bin/furrow share/applications/org.furrow.Furrow.desktop \
    share/icons/hicolor/scalable/apps/org.furrow.Furrow.svg \
    share/metainfo/org.furrow.Furrow.metainfo.xml share/furrow/assets/levels/level00.json \
    share/furrow/assets/pages/privacy-policy.html; do
    [ -e "$prefix/$f" ] || { echo "FAIL: $f is not installed"; fail=1; }
done
ls "$prefix"/share/furrow/assets/sounds/*.wav >/dev/null 2>&1 || { echo "FAIL: no sounds installed"; fail=1; }
desktop="$prefix/share/applications/org.furrow.Furrow.desktop"
grep -qx "StartupWMClass=org.furrow.Furrow" "$desktop" &&
    grep -qx "Icon=org.furrow.Furrow" "$desktop" && grep -qx "Exec=furrow" "$desktop" ||
    { echo "FAIL: the launcher does not name the game's app id, icon and binary"; fail=1; }
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$desktop" || fail=1
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$prefix/share/metainfo/org.furrow.Furrow.metainfo.xml" \
        >/dev/null || { echo "FAIL: the metainfo does not validate"; fail=1; }
fi
"$prefix/bin/furrow" --version | grep -q "^furrow " || { echo "FAIL: the installed game does not run"; fail=1; }
exit $fail
