# Effects: the effect object, the effect list and its creature-file section, the colour lists, visual effects.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  effects/CBounceList.cpp
  effects/CColorEffects.cpp
  effects/CColorRanges.cpp
  effects/CDefaultRecords.cpp
  effects/CGameEffect.cpp
  effects/CGameEffect_Factory.cpp
  effects/CGameEffect_Immunity.cpp
  effects/CGameEffect_Items.cpp
  effects/CGameEffect_Timing.cpp
  effects/CGameEffectAnimationChange.cpp
  effects/CGameEffectDamage.cpp
  effects/CGameEffectDamage_Text.cpp
  effects/CGameEffectDeath.cpp
  effects/CGameEffectDeath_RecordKill.cpp
  effects/CGameEffectForceVisible.cpp
  effects/CGameEffectHeal.cpp
  effects/CGameEffectMorale.cpp
  effects/CGameEffectRemoveSanctuary.cpp
  effects/CGameEffectStat143.cpp
  effects/CGameEffectList.cpp
  effects/CGameEffectList_Marshal.cpp
  effects/CGameEffectList_Removal.cpp
  effects/CGameEffectOpcodes.cpp
  effects/CGameEffectRandomSummon_Summon.cpp
  effects/CGameEffectSummon_Visual.cpp
  effects/CPersistentEffect.cpp
  effects/CPersistentEffectBurn.cpp
  effects/CPersistentEffectColorPulse.cpp
  effects/CPersistentEffectMove.cpp
  effects/CPersistentEffectList.cpp
  effects/CVisualEffect.cpp
)
