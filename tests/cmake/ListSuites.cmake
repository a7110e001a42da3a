# Run by ctest (through TEST_INCLUDE_FILES) before it runs anything: lists the suites of one
# GoogleTest program and adds one ctest entry per suite. The list is kept beside the program and
# made again only when the program is newer than it.
#
# In: TAVREL_EXE, TAVREL_TARGET, TAVREL_LIST, TAVREL_LABELS, TAVREL_ENVIRONMENT, and
# TAVREL_FILTER when only the tests that match a filter are wanted (each entry then names its
# suite's matching tests one by one).
if(NOT EXISTS "${TAVREL_EXE}")
  add_test([==[${TAVREL_TARGET}_NOT_BUILT]==] "${TAVREL_EXE}")
  set_tests_properties([==[${TAVREL_TARGET}_NOT_BUILT]==] PROPERTIES DISABLED TRUE)
  return()
endif()

if(NOT EXISTS "${TAVREL_LIST}" OR "${TAVREL_EXE}" IS_NEWER_THAN "${TAVREL_LIST}")
  set(lArgs --gtest_list_tests)
  if(TAVREL_FILTER)
    list(APPEND lArgs "--gtest_filter=${TAVREL_FILTER}")
  endif()
  execute_process(COMMAND "${TAVREL_EXE}" ${lArgs}
    OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError RESULT_VARIABLE nResult TIMEOUT 120)
  if(NOT nResult EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TAVREL_EXE} failed (${nResult}):\n${sOutput}\n${sError}")
  endif()
  # Suite lines start in the first column and end with a dot (a comment may follow, as for
  # typed tests); test lines are indented, a comment may follow the name.
  string(REPLACE ";" "," sOutput "${sOutput}")
  string(REPLACE "\n" ";" lLines "${sOutput}")
  set(sEnvironment "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
  if(TAVREL_ENVIRONMENT)
    string(APPEND sEnvironment ";${TAVREL_ENVIRONMENT}")
  endif()
  set(sScript "")
  set(sSuite "")
  set(lSuites "")
  foreach(sLine IN LISTS lLines)
    if(sLine MATCHES "^([^ #][^ ]*)\\.( .*)?$")
      set(sSuite "${CMAKE_MATCH_1}")
      list(APPEND lSuites "${sSuite}")
      set("lTests_${sSuite}" "")
    elseif(sSuite AND sLine MATCHES "^  ([^ ]+)")
      list(APPEND "lTests_${sSuite}" "${sSuite}.${CMAKE_MATCH_1}")
    endif()
  endforeach()
  # Neighbouring suites share one entry (a shard) until it holds TAVREL_SHARD_TESTS tests or
  # TAVREL_SHARD_SUITES suites: a process is made once per shard, not once per suite. The entry is
  # named by its suites joined with "+", so `ctest -R Suite` still selects the shard that runs it.
  # A death test that forks (ForkDeathTests.h) while other threads run makes GoogleTest warn;
  # the entry then fails, since the child may hang on a lock another thread held.
  set(sForkWarning "Death tests use fork\\(\\), which is unsafe")
  set(lShards "")
  set(sShard "")
  set(sShardFilter "")
  set(nShardTests 0)
  set(nShardSuites 0)
  foreach(sSuite IN LISTS lSuites ITEMS "<end>")
    if(NOT sSuite STREQUAL "<end>")
      if(TAVREL_FILTER)
        string(JOIN ":" sFilter ${lTests_${sSuite}})
      else()
        set(sFilter "${sSuite}.*")
      endif()
      list(LENGTH "lTests_${sSuite}" nTests)
      if(sShard)
        string(APPEND sShard "+${sSuite}")
        string(APPEND sShardFilter ":${sFilter}")
      else()
        set(sShard "${sSuite}")
        set(sShardFilter "${sFilter}")
      endif()
      math(EXPR nShardTests "${nShardTests} + ${nTests}")
      math(EXPR nShardSuites "${nShardSuites} + 1")
    endif()
    if(sShard AND (sSuite STREQUAL "<end>" OR nShardTests GREATER_EQUAL TAVREL_SHARD_TESTS
        OR nShardSuites GREATER_EQUAL TAVREL_SHARD_SUITES))
      string(APPEND sScript
        "add_test([==[${sShard}]==] [==[${TAVREL_EXE}]==] [==[--gtest_filter=${sShardFilter}]==])\n"
        "set_tests_properties([==[${sShard}]==] PROPERTIES LABELS [==[${TAVREL_LABELS}]==]"
        " ENVIRONMENT [==[${sEnvironment}]==] TIMEOUT 1500"
        " FAIL_REGULAR_EXPRESSION [==[${sForkWarning}]==])\n")
      set(sShard "")
      set(sShardFilter "")
      set(nShardTests 0)
      set(nShardSuites 0)
    endif()
  endforeach()
  file(WRITE "${TAVREL_LIST}" "${sScript}")
endif()
include("${TAVREL_LIST}")
