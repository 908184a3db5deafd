# Cross-building for 32-bit Windows with Debian's mingw-w64 i686 compilers (the
# win32 thread model: Win32 threads only, no std::thread). Tests run under Wine
# through scripts/wine-run.sh, which bounds every run with a timeout.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR i686)

set(ORVANE_MINGW_PREFIX i686-w64-mingw32)
set(CMAKE_C_COMPILER ${ORVANE_MINGW_PREFIX}-gcc-win32)
set(CMAKE_CXX_COMPILER ${ORVANE_MINGW_PREFIX}-g++-win32)
set(CMAKE_RC_COMPILER ${ORVANE_MINGW_PREFIX}-windres)
set(CMAKE_OBJDUMP ${ORVANE_MINGW_PREFIX}-objdump)
set(CMAKE_DLLTOOL ${ORVANE_MINGW_PREFIX}-dlltool)

set(CMAKE_FIND_ROOT_PATH /usr/${ORVANE_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program and the module link the C++ and compiler run-times statically, so that
# they import nothing but the system's own DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static")
# The optimised module ships without its symbol table.
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")

# CTest runs the cross-built programs under Wine, each run bounded in time.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH ORVANE_SOURCE_ROOT)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ORVANE_SOURCE_ROOT}/scripts/wine-run.sh)
