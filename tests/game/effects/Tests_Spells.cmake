# The spell-casting and spell-list opcodes.
target_sources(game_tests PRIVATE
  effects/CGameEffectSpellCastingTest.cpp
  effects/CGameEffectSpellListsTest.cpp
)
