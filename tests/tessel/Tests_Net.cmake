# The network transport: the per-peer window and the game message framing over the in-memory
# link double (tests/support/CNetworkLinkDouble). A small program of its own: it needs the base
# library only, and builds and runs in seconds.
add_executable(tessel_net_tests
  CNetworkFramingTest.cpp
  CNetworkWindowTest.cpp)
target_link_libraries(tessel_net_tests PRIVATE tessel netlinkdouble testmain GTest::gtest)
tavrel_add_test_suites(tessel_net_tests LABELS tessel net)
