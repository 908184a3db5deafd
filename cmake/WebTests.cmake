# orvane_add_web_test(NAME source... [FILTER gtest-filter]): the GoogleTest cases of a part of
# the core compiled to WebAssembly and run under Node, as one CTest test of the web preset,
# so that every form the browser's build takes (its own SIMD forms among them) is compared
# with the plain ones there. They read the repository's files through Node's own file
# system (NODERAWFS).
function(orvane_add_web_test name)
    cmake_parse_arguments(ARG "" "FILTER" "" ${ARGN})
    if(NOT TARGET gtest_main)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
    endif()
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE orvane_core gtest_main)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    orvane_test_warnings(${name})
    set_target_properties(${name} PROPERTIES SUFFIX ".js")
    target_link_options(${name} PRIVATE
        -pthread -sENVIRONMENT=node,worker -sEXIT_RUNTIME=1 -sNODERAWFS=1
        -sINITIAL_MEMORY=67108864)
    find_program(ORVANE_NODE node REQUIRED)
    set(filter "")
    if(ARG_FILTER)
        set(filter --gtest_filter=${ARG_FILTER})
    endif()
    add_test(NAME ${name}
        COMMAND ${ORVANE_NODE} --no-experimental-fetch $<TARGET_FILE:${name}> ${filter})
    set_tests_properties(${name} PROPERTIES TIMEOUT 300)
endfunction()
