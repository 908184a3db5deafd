# Fails unless the module's dynamic symbol table defines exactly the ten functions of
# orvane3.h. Run as a script: cmake -DMODULE=<orvane3.ai> -DNM=<nm> -P CheckExports.cmake
set(expected GetTimer Initialize MesboxStatus SetWindowIcon StartMesbox StartOrvane
    TerminateOrvane UIRestart UIReverse UITest)

execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
    OUTPUT_VARIABLE table ERROR_VARIABLE problem RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} could not read ${MODULE}: ${problem}")
endif()

# Lines read "<address> <type> <name>[@version]".
string(REPLACE "\n" ";" lines "${table}")
set(defined "")
foreach(line IN LISTS lines)
    if(line MATCHES "^[0-9a-fA-F]* *[A-Za-z] ([^ @]+)")
        list(APPEND defined ${CMAKE_MATCH_1})
    endif()
endforeach()
list(SORT defined)
list(SORT expected)
if(NOT defined STREQUAL expected)
    message(FATAL_ERROR "the module exports\n  ${defined}\ninstead of\n  ${expected}")
endif()
message(STATUS "the module exports exactly: ${defined}")
