#!/usr/bin/env bash
# Builds SDL2, Bullet (LinearMath, BulletCollision, BulletDynamics) and SQLite for emscripten
# from Debian's source packages, once, into a folder outside the clone keyed by this script
# and the compiler; later runs reuse it. Prints the folder (the prefix) on its last line.
#   tools/web/deps.sh [-j N]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
jobs="$(nproc 2>/dev/null || echo 2)"
if [ "${1:-}" = "-j" ] && [ $# -ge 2 ]; then
    jobs="$2"
fi
# shellcheck source=env.sh
. "$here/env.sh"

# Everything that decides the libraries' bytes: this script (the flags are in it) and emcc.
key="$( (cat "$here/deps.sh" "$here/env.sh"; emcc --version 2>/dev/null | head -n1) |
    sha256sum | cut -c1-16)"
prefix="$web_cache/deps-$key"
if [ -f "$prefix/.complete" ]; then
    echo "web deps: reusing $prefix ($(tr '\n' ' ' <"$prefix/versions"))" >&2
    echo "$prefix"
    exit 0
fi
work="$web_cache/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work" "$prefix/lib/pkgconfig" "$prefix/include"

# Source packages through a private sources list, lists and cache: deb-src twins of the
# machine's own deb entries, so its apt set-up stays as it is.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
: >"$apt_dir/sources.list"
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >>"$apt_dir/sources.list"
fi
for f in /etc/apt/sources.list.d/*.list; do
    [ -f "$f" ] && sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >>"$apt_dir/sources.list"
done
for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types:.*/Types: deb-src/' "$f" >"$apt_dir/sources.list.d/$(basename "$f")"
done
apt_opts=(-o "Dir::Etc::SourceList=$apt_dir/sources.list"
    -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "Debug::NoLocking=1")
echo "web deps: fetching the source packages" >&2
apt-get "${apt_opts[@]}" -qq update
(cd "$work" && apt-get "${apt_opts[@]}" -qq source libsdl2 bullet sqlite3 >/dev/null)
sdl_src="$(find "$work" -maxdepth 1 -type d -name 'libsdl2-*' | head -n1)"
bullet_src="$(find "$work" -maxdepth 1 -type d -name 'bullet-*' | head -n1)"
sqlite_src="$(find "$work" -maxdepth 1 -type d -name 'sqlite3-*' | head -n1)"
for d in "$sdl_src" "$bullet_src" "$sqlite_src"; do
    [ -d "$d" ] || { echo "web deps: a source package did not unpack in $work" >&2; exit 1; }
done
{
    basename "$sdl_src"
    basename "$bullet_src"
    basename "$sqlite_src"
} >"$work/versions"

echo "web deps: SDL2 ($(basename "$sdl_src"))" >&2
emcmake cmake -S "$sdl_src" -B "$work/sdl-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF >"$work/sdl-configure.log" 2>&1 ||
    { tail -n 30 "$work/sdl-configure.log" >&2; exit 1; }
cmake --build "$work/sdl-build" -j "$jobs" >"$work/sdl-build.log" 2>&1 ||
    { tail -n 30 "$work/sdl-build.log" >&2; exit 1; }
cmake --install "$work/sdl-build" >/dev/null

echo "web deps: Bullet ($(basename "$bullet_src"))" >&2
emcmake cmake -S "$bullet_src" -B "$work/bullet-build" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET3=OFF -DBUILD_EXTRAS=OFF \
    -DBUILD_CPU_DEMOS=OFF -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_BULLET2_DEMOS=OFF \
    -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF \
    -DINSTALL_LIBS=OFF >"$work/bullet-configure.log" 2>&1 ||
    { tail -n 30 "$work/bullet-configure.log" >&2; exit 1; }
cmake --build "$work/bullet-build" -j "$jobs" --target LinearMath BulletCollision BulletDynamics \
    >"$work/bullet-build.log" 2>&1 || { tail -n 30 "$work/bullet-build.log" >&2; exit 1; }
mkdir -p "$prefix/include/bullet"
(cd "$bullet_src/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
find "$work/bullet-build" -name 'lib*.a' \( -name 'libLinearMath.a' -o -name 'libBulletCollision.a' \
    -o -name 'libBulletDynamics.a' \) -exec cp {} "$prefix/lib/" \;
cat >"$prefix/lib/pkgconfig/bullet.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include/bullet

Name: bullet
Description: Bullet physics (LinearMath, BulletCollision, BulletDynamics) for emscripten
Version: $(basename "$bullet_src" | sed 's/^bullet-//')
Libs: -L\${libdir} -lBulletDynamics -lBulletCollision -lLinearMath
Cflags: -I\${includedir}
PC

echo "web deps: SQLite ($(basename "$sqlite_src"))" >&2
mkdir -p "$work/sqlite-build"
(cd "$work/sqlite-build" && "$sqlite_src/configure" >configure.log 2>&1 && make sqlite3.c \
    >make.log 2>&1) || { tail -n 30 "$work/sqlite-build/make.log" >&2; exit 1; }
emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$work/sqlite-build/sqlite3.c" -o "$work/sqlite-build/sqlite3.o"
emar rcs "$prefix/lib/libsqlite3.a" "$work/sqlite-build/sqlite3.o"
cp "$work/sqlite-build/sqlite3.h" "$prefix/include/"
cat >"$prefix/lib/pkgconfig/sqlite3.pc" <<PC
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: SQLite
Description: SQL database engine for emscripten (single-threaded)
Version: $(basename "$sqlite_src" | sed 's/^sqlite3-//')
Libs: -L\${libdir} -lsqlite3
Cflags: -I\${includedir}
PC

cp "$work/versions" "$prefix/versions"
touch "$prefix/.complete"
rm -rf "$work"
echo "web deps: built into $prefix" >&2
echo "$prefix"
