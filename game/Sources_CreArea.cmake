# The creature core and the character figures, owner CreArea: creatures entering and leaving areas, and their per-tick update.
# Add files with target_sources(tkgame PRIVATE ...).
target_sources(tkgame PRIVATE
  # messages the creature core sends, and the announcement of a new object
  message/CMessageSetSpriteFlagOff.cpp
  message/CMessageSetSpriteResRef.cpp
  message/CMessageSetVariable.cpp
  message/CMessageWalkToObject.cpp
  message/CTavrelMessage_ObjectAdd.cpp
  message/CMessageSetSequence_Run.cpp
  message/CMessageStopMoving_Run.cpp
  message/CMessageWalkToObject_Run.cpp
  # entering and leaving areas, the per-tick update
  creature/CGameSprite_Area.cpp
  creature/CGameSprite_Update.cpp
)
