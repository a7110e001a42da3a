# The interface framework's tests: Text (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_sources(game_tests PRIVATE ui/TextTestBed.cpp ui/CUIControlTextDisplayTest.cpp ui/CUIControlScrollBarTest.cpp
  ui/CUIControlTextDisplayThreadTest.cpp ui/CUIControlTextDisplayFrameTest.cpp)
