# Sourced by the web build's scripts: emscripten with a configuration and a cache of its own,
# so the machine's frozen emscripten set-up is never changed.
#   web_cache   the folder of everything built for the web outside the clone
web_cache="${FURROW_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/furrow-web}"
mkdir -p "$web_cache"
em_root=/usr/share/emscripten
# Debian's configuration freezes the cache; ours lets emcc add the variants it builds.
export EM_CONFIG="$web_cache/emscripten.config"
export EM_CACHE="$web_cache/emcache"
if [ ! -f "$EM_CONFIG" ]; then
    sed 's/^FROZEN_CACHE *=.*/FROZEN_CACHE = False/' "$em_root/.emscripten" >"$EM_CONFIG.tmp"
    mv "$EM_CONFIG.tmp" "$EM_CONFIG"
fi
if [ ! -f "$EM_CACHE/.seeded" ]; then
    # Debian's prebuilt system libraries, copied once, so only new variants are built. The
    # copy is complete before it takes the cache's name: a copy cut short is started again.
    rm -rf "$EM_CACHE" "$EM_CACHE.partial"
    cp -a "$em_root/cache" "$EM_CACHE.partial"
    rm -f "$EM_CACHE.partial/cache.lock"
    touch "$EM_CACHE.partial/.seeded"
    mv "$EM_CACHE.partial" "$EM_CACHE"
fi
# The JS optimizer finds acorn here.
export NODE_PATH=/usr/share/nodejs
