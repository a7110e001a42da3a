# The whole-body monster families against the frame (also run under the thread checker, by the
# naming rule).
target_sources(game_tests PRIVATE creature/CreatureThreadFamiliesTest.cpp)
