# The thread checker's list: the tests that start threads or share data between threads, which
# the `tsan` preset builds and runs under ThreadSanitizer (`scripts/test --tsan`, label tsan).
#
# The naming rule takes in every test whose suite or test name contains "Thread" or
# "Concurrent": name a new threaded test so, or add its pattern to its program's line below.
# Patterns are GoogleTest filters (Suite.Test, * and ? as wildcards, : between patterns).
set(TAVREL_THREADED_RULE "*Thread*:*Concurrent*")

# The thread checker's options for every run under it: stop at the first report, show both
# lock stacks of a lock-order report, and skip the reports inside uninstrumented system libraries
# listed (with the reason) in ThreadSuppressions.txt.
set(TAVREL_TSAN_OPTIONS
  "TSAN_OPTIONS=halt_on_error=1 second_deadlock_stack=1 suppressions=${CMAKE_CURRENT_LIST_DIR}/ThreadSuppressions.txt")

# The platform's kernel objects (critical sections, events, threads, timers, waits) and its
# message queue; path look-ups while files appear (by the rule).
set(TAVREL_THREADED_platform_kernel_tests "Kernel*")
set(TAVREL_THREADED_platform_user_tests "UserMessage*")
# The base library: shut-down from several threads, the service loops, the wheel queue and the
# pointer shared with the game loop, logging and zlib from many threads; the resource manager under
# load from every thread, the disc prompt (with a window closed during it), the resource thread,
# archive copies into the cache; assertions freezing the other threads; the test application's
# window and input paths end to end.
set(TAVREL_THREADED_tessel_tests
  "TesselTest.ShutDown*:TesselTest.AssertionShutDown*:LogTest.ManyThreads*:LockedZLibTest.*"
  ":CKeyTableTest.LookupsWhile*:CBiffFileTest.TheCacheClaim*"
  ":CResCacheTest.ArchivesAreNotOpenedWhileTheCacheCopies:CDimmStressTest.*"
  ":CDimmArchivesTest.DiscPrompt*:CDimmArchivesTest.AMainThread*"
  ":CDimmArchivesTest.ClosingTheWindowDuringThePromptShutsDownAndAborts"
  ":CDimmArchivesTest.OnlyTheLowestPresentDiscIsLookedAtBeforeThePrompt"
  ":CDimmDirectoriesTest.DirectoryListReaders*:CDimmTest.HoldsFromSeveral*"
  ":CDimmMemoryStatsTest.ReportWalks*:AssertionDeathTest.OtherThreadsAreFrozenBeforeTheBox"
  ":TesselEndToEndTest.*")
# Images built and destroyed on two threads while a third blends; the pointer changed by the game
# loop while the main thread presents; a colour-depth change asked for on another thread (by the
# rule).
set(TAVREL_THREADED_tessel_video_tests "")
# Four ACM decoders at once (by the rule).
set(TAVREL_THREADED_tessel_audio_tests "")
# The rule set read by several threads while a talk-table fetcher runs (by the rule); a session
# transition's waits on the game loop (host and client) while the main thread draws the loading
# screen; the character generation popups drawn while the game loop changes them (the colour
# popups and the record screen by the rule); the three machines of one session, each on a thread of
# its own for the acts whose waits need one another.
set(TAVREL_THREADED_game_tests "COmnGameTransitionsTest.TransitionWhileTheLoadingScreenDraws"
  ":COmnGameTransitionsTest.AClientsWaitForTheReleaseWhileTheLoadingScreenDraws"
  ":CScreenCreateCharAbilitiesTest.DrawnWhileThePointsMove"
  ":CScreenCreateCharIdentityTest.DrawnWhileTheListScrollsAndTheChoicesChange"
  ":CScreenCreateCharSkillsTest.DrawingWhileTheRowsChange"
  ":CScreenCreateCharSpellsTest.PopupIsDrawnWhileTheGameLoopPicksSpells"
  ":CScreenCreateCharTest.ExportDoneEndsTheGameWhileTheMainThreadDrawsFrames"
  ":*CTavrelMessageSessionTest.ActsEndWithEqualWorlds*")
# Two network objects exchanging messages while their stepping threads run (by the rule). The
# two-process game session of netpeer runs whole under the thread checker as NetPeer.tsan
# (tests/tessel/Tests_NetPeer.cmake).
set(TAVREL_THREADED_tessel_netpeer_tests "")

# Registers the threaded tests of one program under the thread checker, one ctest entry per shard
# of suites (as TestSuites.cmake registers the ordinary run). The thread checker's build does not
# build the whole program: at the end of the directory (when the program's sources and libraries
# are all known) a program <target>_threaded is made of the program's source files that can hold
# a threaded test, with the same libraries, definitions and options; a program with none gets no
# threaded program at all.
function(tavrel_add_threaded_tests target labels environment)
  string(JOIN "" sListed ${TAVREL_THREADED_${target}})
  set(sFilter "${TAVREL_THREADED_RULE}")
  if(sListed)
    string(APPEND sFilter ":${sListed}")
  endif()
  cmake_language(EVAL CODE "cmake_language(DEFER CALL tavrel_make_threaded_program [==[${target}]==]
    [==[${sFilter}]==] [==[${labels}]==] [==[${environment}]==])")
endfunction()

# The words a source file must contain to be able to define a test that a pattern of the filter
# selects: each run of the pattern's text between wildcards and the dot ("TesselTest.ShutDown*"
# gives TesselTest and ShutDown). One item per pattern, its words joined by commas.
function(tavrel_threaded_words sFilter sOutVar)
  set(lItems "")
  string(REPLACE ":" ";" lPatterns "${sFilter}")
  foreach(sPattern IN LISTS lPatterns)
    string(REGEX REPLACE "[.*?]+" "," sWords "${sPattern}")
    string(REGEX REPLACE "^,+|,+$" "" sWords "${sWords}")
    if(sWords STREQUAL "")
      message(FATAL_ERROR "Threaded-test pattern '${sPattern}' names no word to look for")
    endif()
    list(APPEND lItems "${sWords}")
  endforeach()
  list(REMOVE_DUPLICATES lItems)
  set(${sOutVar} "${lItems}" PARENT_SCOPE)
endfunction()

function(tavrel_make_threaded_program target sFilter labels environment)
  tavrel_threaded_words("${sFilter}" lWords)
  get_target_property(sSourceDir ${target} SOURCE_DIR)
  get_target_property(lSources ${target} SOURCES)
  set(lTaken "")
  set(bAnyTest FALSE)
  foreach(sSource IN LISTS lSources)
    get_filename_component(sPath "${sSource}" ABSOLUTE BASE_DIR "${sSourceDir}")
    if(NOT sPath MATCHES "\\.(cpp|cc|c)$")
      continue()
    endif()
    if(NOT EXISTS "${sPath}")
      # Generated at build time: taken as a helper.
      list(APPEND lTaken "${sSource}")
      continue()
    endif()
    file(READ "${sPath}" sText)
    # An edit of a test file can add a threaded test: configure again then (each file once, as a
    # file shared by two programs must not be named twice).
    get_property(lWatched GLOBAL PROPERTY TAVREL_THREADED_WATCHED)
    if(NOT sPath IN_LIST lWatched)
      set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_WATCHED "${sPath}")
      set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${sPath}")
    endif()
    # The names the file defines: "Suite.Test" of each test macro, "Prefix.Suite" of each
    # instantiation of a parameterised or typed suite.
    string(REGEX MATCHALL
      "(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P|INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P)[ \t\r\n]*\\([ \t\r\n]*[A-Za-z0-9_]+[ \t\r\n]*,[ \t\r\n]*[A-Za-z0-9_]+"
      lMacros "${sText}")
    if(NOT lMacros)
      list(APPEND lTaken "${sSource}")
      continue()
    endif()
    set(lNames "")
    foreach(sMacro IN LISTS lMacros)
      string(REGEX REPLACE "^[A-Z_]+[ \t\r\n]*\\([ \t\r\n]*([A-Za-z0-9_]+)[ \t\r\n]*,[ \t\r\n]*([A-Za-z0-9_]+)$"
        "\\1.\\2" sName "${sMacro}")
      list(APPEND lNames "${sName}")
    endforeach()
    # Taken when one name holds every word of some pattern.
    set(bTaken FALSE)
    foreach(sName IN LISTS lNames)
      foreach(sItem IN LISTS lWords)
        string(REPLACE "," ";" lItemWords "${sItem}")
        set(bAll TRUE)
        foreach(sWord IN LISTS lItemWords)
          string(FIND "${sName}" "${sWord}" nAt)
          if(nAt LESS 0)
            set(bAll FALSE)
            break()
          endif()
        endforeach()
        if(bAll)
          set(bTaken TRUE)
          break()
        endif()
      endforeach()
      if(bTaken)
        break()
      endif()
    endforeach()
    if(bTaken)
      list(APPEND lTaken "${sSource}")
      set(bAnyTest TRUE)
    endif()
  endforeach()
  if(NOT bAnyTest)
    return()
  endif()
  set(sThreaded ${target}_threaded)
  add_executable(${sThreaded} EXCLUDE_FROM_ALL ${lTaken})
  foreach(sProperty LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
      LINK_OPTIONS LINK_DIRECTORIES)
    get_target_property(sValue ${target} ${sProperty})
    if(sValue)
      set_property(TARGET ${sThreaded} PROPERTY ${sProperty} "${sValue}")
    endif()
  endforeach()
  get_target_property(lDepends ${target} MANUALLY_ADDED_DEPENDENCIES)
  if(lDepends)
    add_dependencies(${sThreaded} ${lDepends})
  endif()
  tavrel_list_suites_at_test_time(${sThreaded} threaded "${sFilter}" "${labels};tsan"
    "${TAVREL_TSAN_OPTIONS};${environment}")
  set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS ${sThreaded})
endfunction()
