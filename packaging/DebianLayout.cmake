# Run by cpack on the staged files before the Debian package is made, for what Debian asks
# beyond a plain install: the game in usr/games, and the DejaVu faces taken from
# fonts-dejavu-core (a dependency) instead of a second copy; the game still reads them from
# its assets folder, through links.
file(GLOB_RECURSE furrow_staged LIST_DIRECTORIES false
    "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*/bin/furrow" "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/bin/furrow")
if(NOT furrow_staged)
    message(FATAL_ERROR "furrow was not staged under ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
foreach(exe IN LISTS furrow_staged)
    get_filename_component(bin "${exe}" DIRECTORY)
    get_filename_component(usr "${bin}" DIRECTORY)
    file(MAKE_DIRECTORY "${usr}/games")
    file(RENAME "${exe}" "${usr}/games/furrow")
    file(GLOB left "${bin}/*")
    if(NOT left)
        file(REMOVE_RECURSE "${bin}")
    endif()
    file(GLOB faces "${usr}/share/furrow/assets/fonts/*.ttf")
    foreach(face IN LISTS faces)
        get_filename_component(name "${face}" NAME)
        file(REMOVE "${face}")
        # From share/furrow/assets/fonts to share/fonts.
        file(CREATE_LINK "../../../fonts/truetype/dejavu/${name}" "${face}" SYMBOLIC)
    endforeach()
endforeach()
