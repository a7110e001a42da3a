# Runs the test application windowed, interrupts it as Ctrl+C in its terminal would once it
# reports that it runs, and checks that it ended on its own, through its close request:
#   cmake -DAPP=<tesseltestapp> -P RunTestAppInterrupt.cmake
# Exit code 0 (not the signal's), the exit question asked, exactly one shut-down, at least one
# frame. A run that does not end within 30 s after the interrupt is killed and fails.
execute_process(COMMAND bash ${CMAKE_CURRENT_LIST_DIR}/InterruptWhenRunning.sh ${APP} --windowed
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 200)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "exit code ${nResult}\n${sOutput}\n${sError}")
endif()
if(NOT sError MATCHES "Quit\\?")
  message(FATAL_ERROR "the exit question was not asked\n${sOutput}\n${sError}")
endif()
if(NOT sOutput MATCHES "updates=([0-9]+) renders=([0-9]+) shutdowns=([0-9]+)")
  message(FATAL_ERROR "no summary line\n${sOutput}\n${sError}")
endif()
if(CMAKE_MATCH_2 LESS 1)
  message(FATAL_ERROR "no frame was rendered")
endif()
if(NOT CMAKE_MATCH_3 EQUAL 1)
  message(FATAL_ERROR "shutdowns=${CMAKE_MATCH_3}")
endif()
message(STATUS "updates=${CMAKE_MATCH_1} renders=${CMAKE_MATCH_2} shutdowns=${CMAKE_MATCH_3}")
