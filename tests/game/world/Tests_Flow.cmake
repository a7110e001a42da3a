# The world screen's tests: movies, host sequences, area release, stores and chat; the viewport's
# day and night, weather and lightning.
target_sources(game_tests PRIVATE
  world/COmnaraWeatherTest.cpp
  world/CScreenWorldSequencesTest.cpp
  world/CScreenWorldStoreTest.cpp)
