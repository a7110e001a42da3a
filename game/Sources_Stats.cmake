# Sources of the statistics record beyond CDerivedStats.cpp: its member lists and their entries,
# and the stand-ins of the effect classes they hold (TEMPORARY: the effects-and-projectiles issue; a
# later issue: colour lists).
target_sources(tkgame PRIVATE
  rules/CWeaponIdentification.cpp
  rules/CDerivedPtrList.cpp
  rules/CDerivedIdList.cpp
  rules/CImmunitiesEffect.cpp
  rules/CImmunitiesAIType.cpp
  rules/CImmunitiesWeapon.cpp
  rules/CAITypeBonusList.cpp
  rules/CResRefRestriction.cpp
  rules/CResRefRestrictionList.cpp
  rules/CTypeRestriction.cpp
  rules/CTypeRestrictionList.cpp
  rules/CResRefEntryList.cpp
  rules/CIdPairList.cpp
  rules/CDerivedEffectList.cpp
  effects/CGameEffect.cpp
  effects/CColorRanges.cpp)
