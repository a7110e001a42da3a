# The network object over the real session layer on 127.0.0.1: two objects in one process, each
# with its own stepping thread. A program of its own (it opens sockets and runs for seconds).
add_executable(tessel_netpeer_tests
  CNetworkThreadTest.cpp)
target_link_libraries(tessel_netpeer_tests PRIVATE tessel tesselsupport testsupport testmain GTest::gtest)
tavrel_add_test_suites(tessel_netpeer_tests LABELS tessel net)

# netpeer: one side of a two-process session (host or client), run in pairs by RunNetPeer.sh.
add_executable(netpeer NetPeer.cpp)
target_link_libraries(netpeer PRIVATE tessel tesselsupport testsupport)
add_test(NAME NetPeer.twoProcess
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/RunNetPeer.sh $<TARGET_FILE:netpeer>)
set_tests_properties(NetPeer.twoProcess PROPERTIES LABELS "net;e2e" TIMEOUT 120)
