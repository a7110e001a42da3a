# The scripted objects' item, text and chapter actions. Add files with
# target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  ai/CGameAIBaseItemsTest.cpp
  ai/CGameAIBaseTextTest.cpp
)
