# The interface framework's tests: Core (add target_sources(game_tests PRIVATE ui/<File>.cpp) lines).
target_link_libraries(game_tests PRIVATE uitestbed)
target_sources(game_tests PRIVATE ui/UiProbeControl.cpp ui/CUIManagerTest.cpp ui/UiConcurrencyTest.cpp)
