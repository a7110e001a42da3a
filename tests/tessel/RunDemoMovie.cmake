# Builds the demo data set into FOLDER and runs the test application's demo start in it: the demo
# movie DEMOMOV through the stand-in movie screen, then the demo scene.
#   cmake -DAPP=<tesseltestapp> -DTKPACK=<tkpack> -DSOURCE=<data/demo> -DFOLDER=<dir> -P RunDemoMovie.cmake
# The movie must play to its end (or be absent from the set, which then goes straight to the
# scene), the scene must follow, and the run must end with exit code 0 after FRAMES frames.
file(REMOVE_RECURSE ${FOLDER})
execute_process(COMMAND ${TKPACK} ${SOURCE} ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 120)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "tkpack: exit code ${nResult}\n${sOutput}\n${sError}")
endif()
execute_process(COMMAND ${APP} --scene --windowed --frames ${FRAMES}
  WORKING_DIRECTORY ${FOLDER}
  RESULT_VARIABLE nResult OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError TIMEOUT 600)
if(NOT nResult EQUAL 0)
  message(FATAL_ERROR "exit code ${nResult}\n${sOutput}\n${sError}")
endif()
if(sOutput MATCHES "movie: DEMOMOV is not in the data set")
  message(STATUS "the data set has no demo movie: the scene started at once")
elseif(NOT sOutput MATCHES "movie: DEMOMOV playing \\(0\\)[^\n]*\nmovie: DEMOMOV ended \\(-1, Movie completed normally\\): ([0-9]+) frames drawn")
  message(FATAL_ERROR "the demo movie did not play to its end\n${sOutput}\n${sError}")
else()
  message(STATUS "demo movie: ${CMAKE_MATCH_1} frames drawn")
endif()
if(NOT sOutput MATCHES "demo: sound on")
  message(FATAL_ERROR "the demo scene did not follow the movie\n${sOutput}\n${sError}")
endif()
