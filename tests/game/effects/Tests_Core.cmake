# The effect core: records, the factory and the opcode classes, timing, immunity and saves, the
# effect lists and the periodic effects. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  effects/CColorListsTest.cpp
  effects/CDefaultRecordsTest.cpp
  effects/CGameEffectBaseTest.cpp
  effects/CGameEffectCharmTest.cpp
  effects/CGameEffectColorsTest.cpp
  effects/CGameEffectDamageTest.cpp
  effects/CGameEffectDeathRecordKillTest.cpp
  effects/CGameEffectDeathTest.cpp
  effects/CGameEffectHealTest.cpp
  effects/CGameEffectImmunityTest.cpp
  effects/CGameEffectInvisibilityTest.cpp
  effects/CGameEffectItemsTest.cpp
  effects/CGameEffectListTest.cpp
  effects/CGameEffectMentalStatesTest.cpp
  effects/CGameEffectObjectTypeTest.cpp
  effects/CGameEffectPoisonTest.cpp
  effects/CGameEffectPortraitTest.cpp
  effects/CGameEffectGameLevelTest.cpp
  effects/CGameEffectScreenTest.cpp
  effects/CGameEffectSensesTest.cpp
  effects/CVisualEffectTest.cpp
  effects/CVisualEffectThreadTest.cpp
  effects/CGameEffectLiveStatsTest.cpp
  effects/CGameEffectStatModifiersTest.cpp
  effects/CGameEffectPetrificationTest.cpp
  effects/CGameEffectSlayTest.cpp
  effects/CGameEffectSpellHitsTest.cpp
  effects/CGameEffectTimingTest.cpp
  effects/CPersistentEffectListTest.cpp
  effects/CPersistentEffectTest.cpp
)
