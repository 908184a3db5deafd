# orvane_embedded_icons(OUT): where the platform has no resources of its own (POSIX, the
# browser), the module carries its icon files inside it, as a source generated from them
# at build time. Sets OUT to that source, to be listed among the platform layer's sources.
function(orvane_embedded_icons out)
    set(icon_groups 105 106 107 109)
    set(icon_files "")
    foreach(group IN LISTS icon_groups)
        list(APPEND icon_files ${PROJECT_SOURCE_DIR}/resources/icon${group}.ico)
    endforeach()
    set(embedded_icons ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedIcons.cpp)
    add_custom_command(
        OUTPUT ${embedded_icons}
        COMMAND ${CMAKE_COMMAND} -DICON_DIR=${PROJECT_SOURCE_DIR}/resources
                "-DGROUPS=${icon_groups}" -DOUTPUT=${embedded_icons}
                -P ${PROJECT_SOURCE_DIR}/resources/EmbedIcons.cmake
        DEPENDS ${icon_files} ${PROJECT_SOURCE_DIR}/resources/EmbedIcons.cmake
        COMMENT "Embedding the module's icons"
        VERBATIM)
    set(${out} ${embedded_icons} PARENT_SCOPE)
endfunction()
