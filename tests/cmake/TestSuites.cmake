# Registers a GoogleTest program with ctest as one entry per shard of neighbouring test suites:
# each entry runs the program once with --gtest_filter=SuiteA.*:SuiteB.*..., so the shard's tests
# share one process (one sanitizer start-up, one set of per-process fixtures, one leak check at
# exit) instead of paying a process each. A failing entry's output names the failing test as
# GoogleTest prints it.
#
#   tavrel_add_test_suites(target LABELS a b ... [ENVIRONMENT VAR=value ...])
#
# A suite whose tests are defined under a folder named in TAVREL_FOLDER_LABELS (a list of
# "label=folder/" items, set before the call) gets that label too; a shard holds only suites with
# the same labels.
#
# The suites are listed when ctest runs (from the program's --gtest_list_tests), so adding a test
# or a suite needs no new CMake run. an entry is named by its suites joined with
# "+", so `ctest -R Suite` selects the shard that holds a suite, `ctest -L label` a label.
# Under the thread checker (TAVREL_TSAN) only the threaded tests are registered: see
# ThreadedTests.cmake.
set(TAVREL_SUITE_LISTER ${CMAKE_CURRENT_LIST_DIR}/ListSuites.cmake)
# A shard (one ctest entry, one process) takes neighbouring suites until it holds this many tests
# or suites.
set(TAVREL_SHARD_TESTS 100 CACHE STRING "Tests after which a shard of suites is closed")
set(TAVREL_SHARD_SUITES 12 CACHE STRING "Suites after which a shard of suites is closed")
# Under the thread checker a threaded test runs five to fifteen times slower, and the suites that
# start the demo game take minutes each: their shards close after fewer suites, so that the longest
# entry no longer sets the length of the whole run.
set(TAVREL_THREADED_SHARD_SUITES 3 CACHE STRING "Suites after which a shard of threaded suites is closed")
include(${CMAKE_CURRENT_LIST_DIR}/ThreadedTests.cmake)

# Writes the ctest include file that lists one program's suites when ctest runs (see
# ListSuites.cmake); sFilter, when not empty, keeps only the tests that match it.
function(tavrel_list_suites_at_test_time target sListName sFilter sLabels sEnvironment)
  set(nShardSuites ${TAVREL_SHARD_SUITES})
  if(sListName STREQUAL "threaded")
    set(nShardSuites ${TAVREL_THREADED_SHARD_SUITES})
  endif()
  set(sInclude "${CMAKE_CURRENT_BINARY_DIR}/${target}_include.cmake")
  file(GENERATE OUTPUT ${sInclude} CONTENT
"set(TAVREL_EXE [==[$<TARGET_FILE:${target}>]==])
set(TAVREL_TARGET [==[${target}]==])
set(TAVREL_LIST [==[${CMAKE_CURRENT_BINARY_DIR}/${target}_${sListName}_${TAVREL_SHARD_TESTS}_${nShardSuites}.cmake]==])
set(TAVREL_SHARD_TESTS ${TAVREL_SHARD_TESTS})
set(TAVREL_SHARD_SUITES ${nShardSuites})
set(TAVREL_FILTER [==[${sFilter}]==])
set(TAVREL_LABELS [==[${sLabels}]==])
set(TAVREL_ENVIRONMENT [==[${sEnvironment}]==])
set(TAVREL_FOLDER_LABELS [==[${TAVREL_FOLDER_LABELS}]==])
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
