# Items and spells: the ITM and SPL resource kinds with their record views, CItem and CSpell.
target_sources(tkgame PRIVATE
  rules/CResAbilityRecord.cpp
  rules/CResItem.cpp
  rules/CResSpell.cpp
  rules/CItem.cpp
  rules/CItem_Equip.cpp
  rules/CSpell.cpp
  rules/CSpell_Effects.cpp)
