# Tests of the network transport: the per-peer window and the game message framing, over the
# in-memory link double (tests/support/CNetworkLinkDouble).
target_sources(tessel_tests PRIVATE
  CNetworkFramingTest.cpp
  CNetworkWindowTest.cpp)
target_link_libraries(tessel_tests PRIVATE netlinkdouble)
