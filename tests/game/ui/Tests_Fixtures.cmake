target_sources(game_tests PRIVATE ui/UIControlInfoTest.cpp)
