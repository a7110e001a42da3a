# Builds the demo data set into FOLDER and starts TKMain in it:
#   cmake -DTKPACK=<tkpack> -DTKMAIN=<TKMain> -DSOURCE=<data/demo> -DFOLDER=<folder> -P RunTKMain.cmake
# The run must end with exit code 0 after loading every resource of the key table, its wrappers
# accepting every game record of the set. Then the key
# file is cut short and the run must stop with the key-table assertion.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TKPACK} ${SOURCE} ${FOLDER} RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput
  ERROR_VARIABLE sError)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "tkpack: exit code ${nResult}\n${sOutput}\n${sError}")
endif()

execute_process(COMMAND ${TKMAIN} WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 60)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "TKMain: exit code ${nResult}\n${sOutput}\n${sError}")
endif()
if(NOT sOutput MATCHES "TKMain: ([0-9]+) archives, ([0-9]+) resources \\(([0-9]+) from the override folder\\); ([0-9]+) loaded")
  message(FATAL_ERROR "TKMain: no summary line\n${sOutput}\n${sError}")
endif()
if(CMAKE_MATCH_1 LESS 2 OR CMAKE_MATCH_3 LESS 1 OR NOT CMAKE_MATCH_2 EQUAL CMAKE_MATCH_4)
  message(FATAL_ERROR "TKMain: unexpected summary\n${sOutput}")
endif()
# Every game record of the set is accepted by its kind's wrapper.
foreach(sKind WED ITM SPL DLG STO EFF BIO)
  if(NOT sOutput MATCHES "TKMain: ${sKind} records: [1-9][0-9]* accepted, 0 refused")
    message(FATAL_ERROR "TKMain: no ${sKind} records accepted, or some refused\n${sOutput}")
  endif()
endforeach()
if(sOutput MATCHES "records: [0-9]+ accepted, [1-9]")
  message(FATAL_ERROR "TKMain: a record kind refused some of its resources\n${sOutput}")
endif()
message(STATUS "${sOutput}")

# A damaged key file: only its first 8 bytes ("KEY V1  "), shorter than its header.
file(READ ${FOLDER}/Tessel.key sKey LIMIT 8)
file(WRITE ${FOLDER}/Tessel.key "${sKey}")
execute_process(COMMAND ${TKMAIN} WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 60)
if(nResult EQUAL 0)
  message(FATAL_ERROR "TKMain accepted a damaged key file\n${sOutput}")
endif()
if(NOT "${sOutput}${sError}" MATCHES "Error initializing key table, bad key file")
  message(FATAL_ERROR "TKMain: no key-table assertion\n${sOutput}\n${sError}")
endif()
