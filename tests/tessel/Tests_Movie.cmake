# Tests of the movie player, in a program of their own labelled movie as well as tessel.
add_executable(tessel_movie_tests
  TsMveTest.cpp
  TsMveRecordsTest.cpp
  TsMveSoundTest.cpp
  TsMveVideoTest.cpp
  TsMveRoundTripTest.cpp)
target_link_libraries(tessel_movie_tests PRIVATE tessel tesselsupport mvesupport testsupport tkdata testmain GTest::gtest
  GTest::gmock)
target_include_directories(tessel_movie_tests PRIVATE ${PROJECT_SOURCE_DIR}/tessel)
tavrel_add_test_suites(tessel_movie_tests LABELS tessel movie
  ENVIRONMENT "SDL_AUDIODRIVER=dummy;ALSOFT_DRIVERS=null")
