# Checks the built module image: a 32-bit PE DLL that exports exactly the ten functions
# under their plain names (no decorated stdcall forms) and imports only system DLLs.
# Run as a script:
#   cmake -DOBJDUMP=<i686-w64-mingw32-objdump> -DMODULE=<orvane3.ai> -P CheckModuleImage.cmake
foreach(variable OBJDUMP MODULE)
    if(NOT DEFINED ${variable})
        message(FATAL_ERROR "CheckModuleImage.cmake needs -D${variable}=...")
    endif()
endforeach()

set(expected_exports GetTimer Initialize MesboxStatus SetWindowIcon StartMesbox StartOrvane
    TerminateOrvane UIRestart UIReverse UITest)
# What the module may import: the kernel, the user interface, the multimedia timer and
# the system's C run-time.
set(allowed_imports KERNEL32.dll USER32.dll WINMM.dll msvcrt.dll)

get_filename_component(module_name "${MODULE}" NAME)
if(NOT module_name STREQUAL "orvane3.ai")
    message(FATAL_ERROR "the module file is named ${module_name}, not orvane3.ai")
endif()

execute_process(COMMAND "${OBJDUMP}" -p "${MODULE}" OUTPUT_VARIABLE dump
                RESULT_VARIABLE result ERROR_VARIABLE errors)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${OBJDUMP} -p ${MODULE} failed: ${errors}")
endif()

if(NOT dump MATCHES "file format pei-i386")
    message(FATAL_ERROR "not a 32-bit PE image:\n${dump}")
endif()
# IMAGE_FILE_DLL in the characteristics.
if(NOT dump MATCHES "Characteristics 0x[0-9a-f]+[^\n]*\n([^\n]*\n)*[ \t]*DLL\n")
    message(FATAL_ERROR "the image is not marked as a DLL")
endif()

# The export name table: lines "[ordinal] Name" after "[Ordinal/Name Pointer] Table".
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table[^\n]*\n(([ \t]*\\[[ 0-9]+\\][^\n]*\n)*)"
       table "${dump}")
# Square brackets group list elements in CMake, so they go before splitting.
string(REPLACE "[" "<" table "${CMAKE_MATCH_1}")
string(REPLACE "]" ">" table "${table}")
string(REGEX MATCHALL ">[ \t]+[^ \t\n]+" entries "${table}")
set(exports "")
foreach(entry IN LISTS entries)
    string(REGEX REPLACE "^>[ \t]+" "" name "${entry}")
    list(APPEND exports "${name}")
endforeach()
list(SORT exports)
if(NOT exports STREQUAL expected_exports)
    message(FATAL_ERROR "exports are [${exports}], expected [${expected_exports}]")
endif()

string(REGEX MATCH "The Export Tables[^\n]*\n([^\n]*\n)*[^\n]*Name[ \t]+[0-9a-f]+[ \t]+([^\n]+)\n"
       name_line "${dump}")
string(STRIP "${CMAKE_MATCH_2}" exported_name)
if(NOT exported_name STREQUAL "orvane3.ai")
    message(FATAL_ERROR "the export table names the module '${exported_name}'")
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" import_lines "${dump}")
if(import_lines STREQUAL "")
    message(FATAL_ERROR "no import table found")
endif()
foreach(line IN LISTS import_lines)
    string(REGEX REPLACE "^DLL Name: " "" dll "${line}")
    string(STRIP "${dll}" dll)
    set(known FALSE)
    foreach(allowed IN LISTS allowed_imports)
        string(TOLOWER "${allowed}" allowed_lower)
        string(TOLOWER "${dll}" dll_lower)
        if(dll_lower STREQUAL allowed_lower)
            set(known TRUE)
        endif()
    endforeach()
    if(NOT known)
        message(FATAL_ERROR "the module imports ${dll}, which is not a system DLL")
    endif()
endforeach()

list(LENGTH exports export_count)
message(STATUS "orvane3.ai: ${export_count} plain exports, imports: ${import_lines}")
