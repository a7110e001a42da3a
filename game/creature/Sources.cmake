# The creature object: construction, file, areas, walking, drawing, selection, party and its markers.
# Included by game/CMakeLists.txt; names are relative to game/. Keep the list sorted.
target_sources(tkgame PRIVATE
  creature/AnimationObjectSupport.cpp
  creature/CGameBouncingAnimation.cpp
  creature/CGameMovingAnimation.cpp
  creature/CGameSprite.cpp
  creature/CGameSpriteEquipment.cpp
  creature/CGameSpriteMarker.cpp
  creature/CGameSprite_AI.cpp
  creature/CGameSprite_AnimationActions.cpp
  creature/CGameSprite_Area.cpp
  creature/CGameSprite_AreaCreature.cpp
  creature/CGameSprite_AreaTravel.cpp
  creature/CGameSprite_Attack.cpp
  creature/CGameSprite_BouncingPieces.cpp
  creature/CGameSprite_Burrow.cpp
  creature/CGameSprite_Buttons.cpp
  creature/CGameSprite_Orders.cpp
  creature/CGameSprite_Cast.cpp
  creature/CGameSprite_CharGenServices.cpp
  creature/CGameSprite_Click.cpp
  creature/CGameSprite_AttachedVidCell.cpp
  creature/CGameSprite_CombatQueries.cpp
  creature/CGameSprite_CreatureFile.cpp
  creature/CGameSprite_CurrentAction.cpp
  creature/CGameSprite_Dialog.cpp
  creature/CGameSprite_Damage.cpp
  creature/CGameSprite_Dispatch.cpp
  creature/CGameSprite_EffectIntake.cpp
  creature/CGameSprite_Facing.cpp
  creature/CGameSprite_FeedBack.cpp
  creature/CGameSprite_Finish.cpp
  creature/CGameSprite_Flee.cpp
  creature/CGameSprite_Guard.cpp
  creature/CGameSprite_GroupPath.cpp
  creature/CGameSprite_Jump.cpp
  creature/CGameSprite_Levels.cpp
  creature/CGameSprite_Lists.cpp
  creature/CGameSprite_Move.cpp
  creature/CGameSprite_OpenContainer.cpp
  creature/CGameSprite_JoinParty.cpp
  creature/CGameSprite_Party.cpp
  creature/CGameSprite_Portrait.cpp
  creature/CGameSprite_DebugDump.cpp
  creature/CGameSprite_Queries.cpp
  creature/CGameSprite_Record.cpp
  creature/CGameSprite_Render.cpp
  creature/CGameSprite_Replace.cpp
  creature/CGameSprite_Rest.cpp
  creature/CGameSprite_RestServices.cpp
  creature/CGameSprite_ScriptedMove.cpp
  creature/CGameSprite_Scripts.cpp
  creature/CGameSprite_SelectWeapon.cpp
  creature/CGameSprite_Selection.cpp
  creature/CGameSprite_Sequence.cpp
  creature/CGameSprite_SpriteEffect.cpp
  creature/CGameSprite_Signal.cpp
  creature/CGameSprite_Stats.cpp
  creature/CGameSprite_ThiefSkills.cpp
  creature/CGameSprite_TimeCompression.cpp
  creature/CGameSprite_ToHit.cpp
  creature/CGameSprite_LeaveArea.cpp
  creature/CGameSprite_LeaveAreaName.cpp
  creature/CGameSprite_LeaveParty.cpp
  creature/CGameSprite_Travel.cpp
  creature/CGameSprite_Update.cpp
  creature/CGameSprite_Upkeep.cpp
  creature/CGameSprite_StateActions.cpp
  creature/CGameSprite_UseItem.cpp
  creature/CGameSprite_UseRegion.cpp
  creature/CGameSprite_Walk.cpp
  creature/CGameSprite_Wander.cpp
  creature/CObjectMarker.cpp
  # Doors.
  creature/CGameSprite_ToggleDoor.cpp
  # The equipment block: items of the creature file, equipping and item queries.
  creature/CGameSprite_Equip.cpp
  creature/CGameSprite_Items.cpp
  creature/CGameSpriteLastUpdate.cpp
  # Known and memorised spells; name, modal state, fatigue, spell trimming and scripts.
  creature/CGameSprite_SpellResets.cpp
  creature/CGameSprite_Spells.cpp
  creature/CGameSprite_State.cpp
  # Sound sets and voice lines, sighting by the party.
  creature/CGameSprite_SoundSet.cpp
  creature/CGameSprite_Sighting.cpp
  # A conversation broken off.
  creature/CGameSprite_DialogInterrupt.cpp
  # Per-pass services, modal actions, status triggers, periodic checks, the rebuild and the fall.
  creature/CGameSprite_Fall.cpp
  creature/CGameSprite_Modal.cpp
  creature/CGameSprite_PassServices.cpp
  creature/CGameSprite_Periodic.cpp
  creature/CGameSprite_Rebuild.cpp
  creature/CGameSprite_VisualEffect.cpp
  creature/CGameSprite_StatusTriggers.cpp
  # Modal-state actions and hiding, picking pockets, traps and locks.
  creature/CGameSprite_DisarmTrap.cpp
  creature/CGameSprite_Hide.cpp
  creature/CGameSprite_Locks.cpp
  creature/CGameSprite_PickPocket.cpp
  # Caster level and spell range, casting chant and glow, the wild surge.
  creature/CGameSprite_CasterLevel.cpp
  creature/CGameSprite_CastingVoice.cpp
  creature/CGameSprite_WildSurge.cpp
  # Leaving on foot, queue rewriting, spells, stores, container items, sight range, proficiencies.
  creature/CGameSprite_EscapeArea.cpp
  creature/CGameSprite_Proficiency.cpp
  creature/CGameSprite_QueueActions.cpp
  creature/CGameSprite_SpellsStores.cpp
  # Inline slots, weapon choice, item charges, dropping and handing over items.
  creature/CGameSprite_Inline.cpp
  creature/CGameSprite_ChooseWeapon.cpp
  creature/CGameSprite_Charges.cpp
  creature/CGameSprite_DropItems.cpp
)
