# The game as a web page: furrow.js, furrow.wasm and furrow.data (the assets) beside our own
# page (index.html, from web/shell.html) in FURROW_WEB_OUT. Linking straight to .html is
# not used: the page is ours and kept in the repository.
set(FURROW_WEB_OUT ${PROJECT_SOURCE_DIR}/build/web CACHE PATH "Where the page is written")
set_target_properties(furrow PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${FURROW_WEB_OUT})
add_dependencies(furrow furrow_levels furrow_pages)
target_link_options(furrow PRIVATE
    # WebGL 2 only: the renderer's programs are GLSL ES 3.00.
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=134217728
    -sFORCE_FILESYSTEM=1 -lidbfs.js -lopenal
    -sENVIRONMENT=web
    # What web/furrow-pre.js and the page's own script use of the runtime.
    -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,ENV,UTF8ToString,allocateUTF8]
    --pre-js ${PROJECT_SOURCE_DIR}/web/furrow-pre.js
    "SHELL:--preload-file ${FURROW_ASSET_DIR}@/assets")
set_property(TARGET furrow APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/furrow-pre.js)
add_custom_command(TARGET furrow POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${PROJECT_SOURCE_DIR}/web/shell.html
        ${FURROW_WEB_OUT}/index.html
    COMMENT "Writing the page")
