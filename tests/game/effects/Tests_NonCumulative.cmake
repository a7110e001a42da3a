# The non-cumulative blessings and dispelling.
target_sources(game_tests PRIVATE
  effects/CGameEffectDispelEffectsTest.cpp
  effects/CGameEffectNonCumulativeTest.cpp
)
