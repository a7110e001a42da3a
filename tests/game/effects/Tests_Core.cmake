# The effect core: records, the factory and the opcode classes, timing, immunity and saves, the
# effect lists and the periodic effects. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  effects/CColorListsTest.cpp
  effects/CDefaultRecordsTest.cpp
  effects/CGameEffectBaseTest.cpp
  effects/CGameEffectDamageTest.cpp
  effects/CGameEffectDeathRecordKillTest.cpp
  effects/CGameEffectDeathTest.cpp
  effects/CGameEffectImmunityTest.cpp
  effects/CGameEffectItemsTest.cpp
  effects/CGameEffectListTest.cpp
  effects/CGameEffectTimingTest.cpp
  effects/CPersistentEffectListTest.cpp
  effects/CPersistentEffectTest.cpp
)
