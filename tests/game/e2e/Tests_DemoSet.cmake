# The demo set the end-to-end runs start from, built once by tkpack (TKMain.e2e.demoset) for all of
# them: each run of this folder whose environment names TKPACK copies it (DEMOSET) instead of
# building its own, and so do the runs of RunDemoSetTest.cmake given -DDEMOSET. Included after
# every test of the folder is added.
# (Not e2e-demoset: TKMain.e2e.demoSet checks its own copy there.)
set(sDemoSet ${TAVREL_SHARED_DEMOSET})
add_test(NAME TKMain.e2e.demoset
  COMMAND sh -c "rm -rf \"$1\" && exec \"$2\" \"$3\" \"$1\"" demoset ${sDemoSet} $<TARGET_FILE:tkpack> ${CMAKE_SOURCE_DIR}/data/demo)
set_tests_properties(TKMain.e2e.demoset PROPERTIES LABELS "game;e2e" FIXTURES_SETUP e2e_demoset)
get_property(lFolderTests DIRECTORY PROPERTY TESTS)
foreach(sTest IN LISTS lFolderTests)
  get_test_property(${sTest} ENVIRONMENT lEnvironment)
  if(NOT sTest STREQUAL "TKMain.e2e.demoset" AND lEnvironment MATCHES "TKPACK=")
    set_property(TEST ${sTest} APPEND PROPERTY FIXTURES_REQUIRED e2e_demoset)
    set_property(TEST ${sTest} APPEND PROPERTY ENVIRONMENT "DEMOSET=${sDemoSet}")
  endif()
endforeach()
