# Builds the demo data set into FOLDER with tkpack and runs the demo-set tests inside it:
#   cmake -DTKPACK=<tkpack> -DTESTS=<demo_tests> -DSOURCE=<data/demo> -DFOLDER=<folder> -P RunDemoSetTest.cmake
# With -DDEMOSET=<folder> the set tkpack built there (the end-to-end runs' shared set, built once
# for the whole run) is copied instead of built again.
file(REMOVE_RECURSE ${FOLDER})
if(DEMOSET)
  if(NOT EXISTS ${DEMOSET}/Tavrel.ini)
    message(FATAL_ERROR "DEMOSET ${DEMOSET} holds no demo set")
  endif()
  file(COPY ${DEMOSET}/ DESTINATION ${FOLDER})
else()
  execute_process(COMMAND ${TKPACK} ${SOURCE} ${FOLDER} RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput
    ERROR_VARIABLE sError)
  if(NOT nResult EQUAL 0)
    message(FATAL_ERROR "tkpack: exit code ${nResult}\n${sOutput}\n${sError}")
  endif()
endif()
execute_process(COMMAND ${TESTS} WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 120)
message(STATUS "${sOutput}${sError}")
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "demo_tests: exit code ${nResult}")
endif()
