# The network object over the real session layer on 127.0.0.1: two objects in one process, each
# with its own stepping thread. A program of its own (it opens sockets and runs for seconds).
add_executable(tessel_netpeer_tests
  CNetworkThreadTest.cpp)
target_link_libraries(tessel_netpeer_tests PRIVATE tessel tesselsupport testsupport testmain GTest::gtest)
tavrel_add_test_suites(tessel_netpeer_tests LABELS tessel net)

# netpeer: one side of a two-process game session (host or client), run in pairs by RunNetPeer.sh:
# the game over a written data set with its network thread, session layer, settings and message
# queue, and a fixture creature that the host's game messages change on the client.
add_executable(netpeer NetPeer.cpp NetPeerSchedule.cpp NetPeerWorld.cpp)
target_link_libraries(netpeer PRIVATE creaturesupport tkgame tessel tesselsupport testsupport)
if(TAVREL_TSAN)
  # Under the thread checker: the same two cases, every thread of both processes checked.
  set_property(GLOBAL APPEND PROPERTY TAVREL_THREADED_PROGRAMS netpeer)
  add_test(NAME NetPeer.tsan
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/RunNetPeer.sh $<TARGET_FILE:netpeer>)
  set_tests_properties(NetPeer.tsan PROPERTIES LABELS "net;e2e;tsan" TIMEOUT 480
    ENVIRONMENT "${TAVREL_TSAN_OPTIONS}")
else()
  add_test(NAME NetPeer.twoProcess
    COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/RunNetPeer.sh $<TARGET_FILE:netpeer>)
  # About two minutes, mostly waiting on the connections (half a core): started early (COST) so
  # that the suites' work fills the cores meanwhile.
  set_tests_properties(NetPeer.twoProcess PROPERTIES LABELS "net;e2e" TIMEOUT 300 COST 150)
endif()
