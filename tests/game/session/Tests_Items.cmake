# The game session's tests (item exchanges, bags and party helpers). Add files to this list.
target_sources(game_tests PRIVATE
  session/COmnGameBagsTest.cpp
  session/COmnGameItemsTest.cpp
  session/COmnGamePartyServicesTest.cpp
)
