# The scripted objects' services, status triggers and variable actions.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  ai/CGameAIBaseServicesTest.cpp
  ai/CGameAIBaseStatusTest.cpp
  ai/CGameAIBaseVariablesTest.cpp
)
