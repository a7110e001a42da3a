# Tile-set files made by code.
target_sources(testsupport PRIVATE TisBuilder.cpp)
