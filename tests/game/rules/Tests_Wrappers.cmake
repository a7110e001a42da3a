# The game's resource kinds and their factory, the effect and biography records, and the effect
# records of the effect system's stand-in.
target_sources(game_tests PRIVATE rules/CResWrappersTest.cpp rules/CResEffectTest.cpp rules/CGameEffectTest.cpp
  rules/CGameSpriteTest.cpp)
