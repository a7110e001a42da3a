# Run by ctest (through TEST_INCLUDE_FILES) before it runs anything: lists the suites of one
# GoogleTest program and adds one ctest entry per suite. The list is kept beside the program and
# made again only when the program is newer than it.
#
# In: TAVREL_EXE, TAVREL_TARGET, TAVREL_LIST, TAVREL_LABELS, TAVREL_ENVIRONMENT, and
# TAVREL_FILTER when only the tests that match a filter are wanted (each entry then names its
# suite's matching tests one by one); TAVREL_FOLDER_LABELS ("label=folder/" items) adds a label to
# the suites whose first test is defined in a file under that folder (every matching item's label).
# Writes the open shard's entry (with its suites' extra label) and starts an empty one.
macro(tavrel_close_shard)
  set(sLabels "${TAVREL_LABELS}")
  if(sShardExtra)
    list(APPEND sLabels "${sShardExtra}")
  endif()
  string(APPEND sScript
    "add_test([==[${sShard}]==] [==[${TAVREL_EXE}]==] [==[--gtest_filter=${sShardFilter}]==])\n"
    "set_tests_properties([==[${sShard}]==] PROPERTIES LABELS [==[${sLabels}]==]"
    " ENVIRONMENT [==[${sEnvironment}]==] TIMEOUT 1500"
    " FAIL_REGULAR_EXPRESSION [==[${sForkWarning}]==])\n")
  set(sShard "")
  set(sShardFilter "")
  set(nShardTests 0)
  set(nShardSuites 0)
endmacro()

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
  set(sJsonFile "${TAVREL_LIST}.json")
  if(TAVREL_FOLDER_LABELS)
    # The JSON listing names the source file of every test.
    list(APPEND lArgs "--gtest_output=json:${sJsonFile}")
  endif()
  execute_process(COMMAND "${TAVREL_EXE}" ${lArgs}
    OUTPUT_VARIABLE sOutput ERROR_VARIABLE sError RESULT_VARIABLE nResult TIMEOUT 120)
  if(NOT nResult EQUAL 0)
    message(FATAL_ERROR "Listing the tests of ${TAVREL_EXE} failed (${nResult}):\n${sOutput}\n${sError}")
  endif()
  # The extra label of each suite (by its first test's file), empty for none.
  if(TAVREL_FOLDER_LABELS)
    file(READ "${sJsonFile}" sJson)
    file(REMOVE "${sJsonFile}")
    string(JSON nJsonSuites LENGTH "${sJson}" testsuites)
    if(nJsonSuites GREATER 0)
      math(EXPR nLast "${nJsonSuites} - 1")
      foreach(i RANGE ${nLast})
        string(JSON sName GET "${sJson}" testsuites ${i} name)
        # With a filter a suite may be listed without tests.
        string(JSON nSuiteTests LENGTH "${sJson}" testsuites ${i} testsuite)
        if(nSuiteTests EQUAL 0)
          continue()
        endif()
        string(JSON sFile GET "${sJson}" testsuites ${i} testsuite 0 file)
        foreach(sItem IN LISTS TAVREL_FOLDER_LABELS)
          string(FIND "${sItem}" "=" nAt)
          string(SUBSTRING "${sItem}" 0 ${nAt} sLabel)
          math(EXPR nAt "${nAt} + 1")
          string(SUBSTRING "${sItem}" ${nAt} -1 sFolder)
          string(FIND "${sFile}" "${sFolder}" nFound)
          if(nFound GREATER_EQUAL 0)
            list(APPEND "sExtraLabel_${sName}" "${sLabel}")
          endif()
        endforeach()
      endforeach()
    endif()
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
  set(sShardExtra "")
  foreach(sSuite IN LISTS lSuites ITEMS "<end>")
    set(sExtra "${sExtraLabel_${sSuite}}")
    # A suite with other labels than the open shard's starts a shard of its own.
    if(sShard AND NOT sSuite STREQUAL "<end>" AND NOT sExtra STREQUAL sShardExtra)
      tavrel_close_shard()
    endif()
    if(NOT sSuite STREQUAL "<end>")
      set(sShardExtra "${sExtra}")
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
      tavrel_close_shard()
    endif()
  endforeach()
  file(WRITE "${TAVREL_LIST}" "${sScript}")
endif()
include("${TAVREL_LIST}")
