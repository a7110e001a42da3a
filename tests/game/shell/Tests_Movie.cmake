# The application shell's tests: Movie.
target_sources(game_tests PRIVATE shell/CTavrelProjectorTest.cpp)
# The movie player's test controls (its clock).
target_include_directories(game_tests PRIVATE ${PROJECT_SOURCE_DIR}/tessel)
