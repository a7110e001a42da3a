# The test application object and its recording engine (CTestTessel, CTestEngine), with the
# small fixtures the base library's tests share.
add_library(tesselsupport STATIC
  CTestTessel.cpp
  CContentTestTessel.cpp
  CTestRes.cpp
  CTestEngine.cpp
  CTestMessageHandler.cpp
  CTestIni.cpp
  CTestAppArguments.cpp
  CMovieStandInEngine.cpp
  CWarningRecorder.cpp
  MixerCallLog.cpp)
target_include_directories(tesselsupport PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(tesselsupport PUBLIC tessel tkgame PRIVATE PkgConfig::SDL2)

# The test application: the engine core's programs end to end.
add_executable(tesseltestapp TestAppMain.cpp)
target_link_libraries(tesseltestapp PRIVATE tesselsupport tkdata)
