# Builds the demo data set into FOLDER and runs the test application's demo scene in it:
#   cmake -DAPP=<tesseltestapp> -DTKPACK=<tkpack> -DSOURCE=<data/demo> -DFOLDER=<dir> -P RunDemoScene.cmake
# The scene must draw ten frames and end with exit code 0 (an assertion, a missing sprite that the
# scene's set-up asserts on, or a sanitizer report fails it). It ends after its tenth frame, however
# long the machine takes to draw them. Two scripted clicks play the chime left and right.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TKPACK} ${SOURCE} ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 120)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "tkpack: exit code ${nResult}\n${sOutput}\n${sError}")
endif()
execute_process(COMMAND ${APP} --scene --no-movie --windowed --frames 10 --click 600,240 --click 40,240
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 600)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "exit code ${nResult}\n${sOutput}\n${sError}")
endif()
if(NOT sOutput MATCHES "updates=([0-9]+) renders=([0-9]+)")
  message(FATAL_ERROR "no summary line\n${sOutput}\n${sError}")
endif()
if(CMAKE_MATCH_2 LESS 10)
  message(FATAL_ERROR "only ${CMAKE_MATCH_2} frames were drawn")
endif()
message(STATUS "updates=${CMAKE_MATCH_1} renders=${CMAKE_MATCH_2}")
# On OpenAL Soft's null back-end the song plays and the clicks' chime is panned to their side.
foreach(sLine "demo: sound on, music ready, song 0 playing" "demo: chime at \\(600, 240\\), pan 4[0-9]\n"
    "demo: chime at \\(40, 240\\), pan -4[0-9]\n")
  if(NOT sOutput MATCHES "${sLine}")
    message(FATAL_ERROR "no line matching \"${sLine}\"\n${sOutput}\n${sError}")
  endif()
endforeach()
