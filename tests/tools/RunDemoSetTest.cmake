# Builds the demo data set into FOLDER with tkpack and runs the demo-set tests inside it:
#   cmake -DTKPACK=<tkpack> -DTESTS=<demo_tests> -DSOURCE=<data/demo> -DFOLDER=<folder> -P RunDemoSetTest.cmake
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TKPACK} ${SOURCE} ${FOLDER} RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput
  ERROR_VARIABLE sError)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "tkpack: exit code ${nResult}\n${sOutput}\n${sError}")
endif()
execute_process(COMMAND ${TESTS} WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 120)
message(STATUS "${sOutput}${sError}")
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "demo_tests: exit code ${nResult}")
endif()
