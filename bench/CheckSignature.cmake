# Runs the whole bench and fails unless it ends with the recorded signature.
# cmake -DBENCH=PROGRAM -DSIGNATURE=N -P CheckSignature.cmake
execute_process(COMMAND ${BENCH} RESULT_VARIABLE status OUTPUT_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BENCH} failed (${status}):\n${output}")
endif()
if(NOT output MATCHES "\nsignature: ([0-9]+)\n")
    message(FATAL_ERROR "${BENCH} printed no signature:\n${output}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL SIGNATURE)
    message(FATAL_ERROR "bench signature ${CMAKE_MATCH_1}, recorded ${SIGNATURE}: the search "
        "walks another tree. If it should, record the new figure in bench/CMakeLists.txt and "
        "say why in the commit.\n${output}")
endif()
message(STATUS "bench signature ${CMAKE_MATCH_1}, as recorded")
