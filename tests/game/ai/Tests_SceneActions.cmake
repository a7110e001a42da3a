# The scripted objects' creation, casting, directing and spell application actions.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  ai/CGameAIBaseCastTest.cpp
  ai/CGameAIBaseCreateTest.cpp
  ai/CGameAIBaseDirectTest.cpp
  ai/CGameAIBaseViewTest.cpp
)
