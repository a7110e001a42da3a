# Tests of the frame updates, input polling and the main window procedure.
target_sources(tessel_tests PRIVATE
  CMessageBoxRecorder.cpp
  CRecordingTessel.cpp
  CTesselUpdateTest.cpp
  CTesselWndProcTest.cpp
  TesselEndToEndTest.cpp)

# The running application driven end to end, and the test application's close request.
include(${CMAKE_CURRENT_SOURCE_DIR}/TestAppEndToEnd.cmake)
