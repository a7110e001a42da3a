# The level drain, the stored spells (contingencies and sequencers) and the effect-file opcodes.
target_sources(game_tests PRIVATE
  effects/CGameEffectContingencyTest.cpp
  effects/CGameEffectEffectFilesTest.cpp
  effects/CGameEffectLevelDrainTest.cpp
)
