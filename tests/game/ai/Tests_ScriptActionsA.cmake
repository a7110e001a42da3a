# The status triggers on creatures, perception and the party; the built-in actions; party gold
# and timer variables. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  ai/CGameAIBaseBuiltInTest.cpp
  ai/CGameAIBaseGoldTest.cpp
  ai/CGameAIBaseStatusCreatureTest.cpp
  ai/CGameAIBaseStatusPartyTest.cpp
  ai/CGameAIBaseStatusPerceptionTest.cpp
)
