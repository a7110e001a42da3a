# The network object: providers, addresses, the player table, system messages, the step and the
# sessions, over an in-process session object (tests/support/CFakeDirectPlay). A program of its own.
add_executable(tessel_network_tests
  CNetworkTest.cpp)
target_link_libraries(tessel_network_tests PRIVATE tessel tesselsupport testsupport fakedirectplay netlinkdouble testmain GTest::gtest)
tavrel_add_test_suites(tessel_network_tests LABELS tessel net)
