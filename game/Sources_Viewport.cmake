# The area viewport: data, the tile map, coordinates, scrolling, objects through the FX surface,
# day and night.
target_sources(tkgame PRIVATE
  world/COmnara.cpp
  world/COmnara_DayNight.cpp
  world/COmnara_FX.cpp)
