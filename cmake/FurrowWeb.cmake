# The web build (emcmake cmake ...): the same sources built with emscripten into a page.
# The libraries come from tools/web/deps.sh (FURROW_WEB_DEPS, found through pkg-config);
# the header-only ones the desktop finds as CMake packages are Debian's headers, offered
# one folder at a time so the host's other headers never mix with emscripten's.
set(FURROW_WEB_DEPS "" CACHE PATH "Where tools/web/deps.sh built SDL2, Bullet and SQLite")
if(NOT FURROW_WEB_DEPS OR NOT EXISTS ${FURROW_WEB_DEPS}/lib/pkgconfig)
    message(FATAL_ERROR "the web build needs -DFURROW_WEB_DEPS=<the folder tools/web/deps.sh printed>")
endif()
set(ENV{PKG_CONFIG_LIBDIR} ${FURROW_WEB_DEPS}/lib/pkgconfig)
set(ENV{PKG_CONFIG_PATH} "")

set(FURROW_WEB_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-headers)
foreach(dir nlohmann CLI stb)
    if(NOT EXISTS ${FURROW_WEB_HOST_HEADERS}/${dir})
        file(MAKE_DIRECTORY ${FURROW_WEB_HOST_HEADERS})
        file(CREATE_LINK /usr/include/${dir} ${FURROW_WEB_HOST_HEADERS}/${dir} SYMBOLIC)
    endif()
endforeach()
# Only the GL declarations the renderer's entry-point table is written against.
file(MAKE_DIRECTORY ${FURROW_WEB_HOST_HEADERS}/GL)
file(CREATE_LINK /usr/include/GL/glcorearb.h ${FURROW_WEB_HOST_HEADERS}/GL/glcorearb.h SYMBOLIC)

add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED GLOBAL)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${FURROW_WEB_HOST_HEADERS})
add_library(CLI11::CLI11 INTERFACE IMPORTED GLOBAL)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${FURROW_WEB_HOST_HEADERS})
add_library(furrow_web_stb INTERFACE IMPORTED GLOBAL)
target_include_directories(furrow_web_stb SYSTEM INTERFACE ${FURROW_WEB_HOST_HEADERS}/stb)

# The level reader throws; a frame loop handed to the browser keeps the build single-threaded.
add_compile_options(-fexceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -L${FURROW_WEB_DEPS}/lib)
set(FURROW_BUILD_TESTS OFF CACHE BOOL "" FORCE)
set(FURROW_BUILD_BENCH OFF CACHE BOOL "" FORCE)
