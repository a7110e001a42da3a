# The demo data set's layouts, creatures, art and texts of making a character, of the record and of the
# inventory, read through the game in a folder that tkpack builds from data/demo.
add_executable(screens_demo_tests screens/DemoDataCharGenTest.cpp screens/DemoDataRecordTest.cpp)
target_link_libraries(screens_demo_tests PRIVATE tkgame sessionsupport testsupport testmain GTest::gtest)
add_test(NAME ScreensDemoData
  COMMAND ${CMAKE_COMMAND} -DTKPACK=$<TARGET_FILE:tkpack> -DTESTS=$<TARGET_FILE:screens_demo_tests>
    -DSOURCE=${CMAKE_SOURCE_DIR}/data/demo -DFOLDER=${CMAKE_CURRENT_BINARY_DIR}/screens-demo-set
    -DDEMOSET=${TAVREL_SHARED_DEMOSET} -P ${CMAKE_SOURCE_DIR}/tests/tools/RunDemoSetTest.cmake)
set_tests_properties(ScreensDemoData PROPERTIES LABELS "game;screens" FIXTURES_REQUIRED e2e_demoset)
target_sources(screens_demo_tests PRIVATE screens/DemoDataSpellsTest.cpp)
target_sources(screens_demo_tests PRIVATE screens/DemoDataKitTest.cpp)
target_sources(screens_demo_tests PRIVATE screens/DemoDataJournalTest.cpp)
