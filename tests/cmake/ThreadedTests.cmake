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
# The rule set read by several threads while a talk-table fetcher runs (by the rule).
set(TAVREL_THREADED_game_tests "")

# Registers the threaded tests of one program under the thread checker, one ctest entry per shard
# of suites (as TestSuites.cmake registers the ordinary run).
function(tavrel_add_threaded_tests target labels environment)
  string(JOIN "" sListed ${TAVREL_THREADED_${target}})
  set(sFilter "${TAVREL_THREADED_RULE}")
  if(sListed)
    string(APPEND sFilter ":${sListed}")
  endif()
  tavrel_list_suites_at_test_time(${target} threaded "${sFilter}" "${labels};tsan"
    "${TAVREL_TSAN_OPTIONS};${environment}")
  set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS ${target})
endfunction()
