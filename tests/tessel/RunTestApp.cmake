# Runs the test application once and checks its summary line:
#   cmake -DAPP=<tesseltestapp> -DARGS=--seconds,3 -DMIN_UPDATES=30 -DMAX_UPDATES=120 -P RunTestApp.cmake
# (ARGS: the application's arguments, separated by commas)
# The run must end with exit code 0, a summary with updates in [MIN_UPDATES, MAX_UPDATES], at
# least one render and exactly one shut-down. The bounds are loose on purpose: they only catch a
# loop that is not paced or that stalls.
string(REPLACE "," ";" lArgs "${ARGS}")
execute_process(COMMAND ${APP} ${lArgs}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 300)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "exit code ${nResult}\n${sOutput}\n${sError}")
endif()
if(NOT sOutput MATCHES "updates=([0-9]+) renders=([0-9]+) shutdowns=([0-9]+)")
  message(FATAL_ERROR "no summary line\n${sOutput}\n${sError}")
endif()
set(nUpdates ${CMAKE_MATCH_1})
set(nRenders ${CMAKE_MATCH_2})
set(nShutDowns ${CMAKE_MATCH_3})
if(nUpdates LESS MIN_UPDATES OR nUpdates GREATER MAX_UPDATES)
  message(FATAL_ERROR "updates=${nUpdates} outside ${MIN_UPDATES}..${MAX_UPDATES}")
endif()
if(nRenders LESS 1)
  message(FATAL_ERROR "no frame was rendered")
endif()
if(NOT nShutDowns EQUAL 1)
  message(FATAL_ERROR "shutdowns=${nShutDowns}")
endif()
message(STATUS "updates=${nUpdates} renders=${nRenders} shutdowns=${nShutDowns}")
