# One ctest entry of the fuzz targets' replay programs:
#   cmake -DPROGRAMS=<program>,<program>... -DSEEDS=<fuzz/seeds> -P ReplayGroup.cmake
# Runs each program over its kept inputs (SEEDS/<program name>/, when there is such a folder), one
# after the other. Every program runs even when an earlier one failed; the entry then fails with the
# output of each failed program. A program that passed gives one line: its inputs and their time.
string(REPLACE "," ";" lPrograms "${PROGRAMS}")
set(lFailed)
foreach(sProgram IN LISTS lPrograms)
  get_filename_component(sName "${sProgram}" NAME)
  set(lArgs)
  if(IS_DIRECTORY "${SEEDS}/${sName}")
    list(APPEND lArgs "${SEEDS}/${sName}")
  endif()
  execute_process(COMMAND "${sProgram}" ${lArgs}
    RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sOutput)
  if(nResult STREQUAL "0")
    string(REGEX MATCH "replay: [0-9]+ inputs in [0-9.]+ s" sLast "${sOutput}")
    message("${sName}: ${sLast}")
  else()
    message("${sName}: FAILED (${nResult})\n${sOutput}")
    list(APPEND lFailed ${sName})
  endif()
endforeach()
if(lFailed)
  list(JOIN lFailed " " sFailed)
  message(FATAL_ERROR "fuzz replay failed: ${sFailed}")
endif()
