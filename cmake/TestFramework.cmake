# GoogleTest: Debian's package on the host; built from its source package when
# cross-compiling, so the same tests run on the target.
if(CMAKE_CROSSCOMPILING)
    if(NOT TARGET gtest)
        set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
        set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
        add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
        # The win32 thread model of mingw-w64 has no std::mutex, which one helper class
        # of GoogleTest needs; a stand-in takes its place in gtest and in every test.
        if(MINGW)
            target_compile_definitions(gtest PUBLIC GTEST_HAS_NOTIFICATION_=1)
            target_compile_options(gtest PUBLIC
                -include ${CMAKE_CURRENT_LIST_DIR}/win32/GTestNotification.h)
        endif()
    endif()
    if(NOT TARGET GTest::gtest_main)
        add_library(GTest::gtest ALIAS gtest)
        add_library(GTest::gtest_main ALIAS gtest_main)
    endif()
else()
    find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# orvane_add_test(NAME source... [LIBS lib...]): one GoogleTest binary under CTest.
function(orvane_add_test name)
    cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
    add_executable(${name} ${ARG_UNPARSED_ARGUMENTS})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest_main)
    orvane_test_warnings(${name})
    # testsupport/ for every test, and where its SourceTree.h finds the repository's files.
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
    target_compile_definitions(${name} PRIVATE ORVANE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # Each build's tests write their files in a folder of that build, so that runs of
    # several presets or checkouts on one machine never meet in /tmp. (The Windows tests
    # under Wine keep Windows' own temporary folder.)
    set(properties "")
    if(NOT CMAKE_CROSSCOMPILING)
        file(MAKE_DIRECTORY ${CMAKE_BINARY_DIR}/test-files)
        set(properties PROPERTIES ENVIRONMENT "TEST_TMPDIR=${CMAKE_BINARY_DIR}/test-files")
    endif()
    gtest_discover_tests(${name}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        DISCOVERY_MODE PRE_TEST
        ${properties})
endfunction()
