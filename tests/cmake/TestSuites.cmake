# Registers a GoogleTest program with ctest as one entry per test suite: each entry runs the
# program once with --gtest_filter=Suite.*, so a suite's tests share one process (one sanitizer
# start-up and one leak check at exit) instead of paying a process each. A failing entry's
# output names the failing test as GoogleTest prints it.
#
#   tavrel_add_test_suites(target LABELS a b ... [ENVIRONMENT VAR=value ...])
#
# The suites are listed when ctest runs (from the program's --gtest_list_tests), so adding a test
# or a suite needs no new CMake run. `ctest -R Suite` selects a suite, `ctest -L label` a label.
# Under the thread checker (TAVREL_TSAN) only the threaded tests are registered: see
# ThreadedTests.cmake.
set(TAVREL_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/ListSuites.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/ThreadedTests.cmake)

# Writes the ctest include file that lists one program's suites when ctest runs (see
# ListSuites.cmake); sFilter, when not empty, keeps only the tests that match it.
function(tavrel_list_suites_at_test_time target sListName sFilter sLabels sEnvironment)
  set(sInclude "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT ${sInclude} CONTENT
"set(TAVREL_EXE [==[$<TARGET_FILE:${target}>]==])
set(TAVREL_TARGET [==[${target}]==])
set(TAVREL_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_${sListName}.cmake]==])
set(TAVREL_FILTER [==[${sFilter}]==])
set(TAVREL_LABELS [==[${sLabels}]==])
set(TAVREL_ENVIRONMENT [==[${sEnvironment}]==])
include([==[${TAVREL_SUITE_LISTER}]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${sInclude})
endfunction()

function(tavrel_add_test_suites target)
  cmake_parse_arguments(ARG "" "" "LABELS;ENVIRONMENT" ${ARGN})
  if(TAVREL_TSAN)
    tavrel_add_threaded_tests(${target} "${ARG_LABELS}" "${ARG_ENVIRONMENT}")
  else()
    tavrel_list_suites_at_test_time(${target} suites "" "${ARG_LABELS}" "${ARG_ENVIRONMENT}")
  endif()
endfunction()
