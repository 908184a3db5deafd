# Writes a C++ source that holds the module's icon files byte for byte, for platforms
# without resource sections. Run as a script:
#   cmake -DICON_DIR=<folder of iconNNN.ico> -DGROUPS="105;106;107;109" -DOUTPUT=<file.cpp>
#         -P EmbedIcons.cmake
foreach(variable ICON_DIR GROUPS OUTPUT)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "EmbedIcons.cmake needs -D${variable}=...")
    endif()
endforeach()

set(arrays "")
set(entries "")
foreach(group IN LISTS GROUPS)
    set(file "${ICON_DIR}/icon${group}.ico")
    if(NOT EXISTS "${file}")
        message(FATAL_ERROR "missing icon file ${file}")
    endif()
    file(READ "${file}" hex HEX)
    string(LENGTH "${hex}" digits)
    if(digits EQUAL 0)
        message(FATAL_ERROR "empty icon file ${file}")
    endif()
    # Sixteen bytes per line.
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${hex}")
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f], ){16})" "\\1\n    " bytes "${bytes}")
    string(STRIP "${bytes}" bytes)
    string(APPEND arrays "const uint8_t Icon${group}[] = {\n    ${bytes}\n};\n\n")
    string(APPEND entries "    {${group}, Icon${group}, sizeof Icon${group}},\n")
endforeach()

list(LENGTH GROUPS count)
set(source "// Generated at build time from the module's icon files by EmbedIcons.cmake.

#include \"platform/shared/EmbeddedIcons.h\"

namespace orvane::platform::shared {
namespace {

${arrays}}  // namespace

const EmbeddedIcon EmbeddedIcons[] = {
${entries}};

const int32_t EMBEDDED_ICON_COUNT = ${count};

}  // namespace orvane::platform::shared
")

file(WRITE "${OUTPUT}" "${source}")
