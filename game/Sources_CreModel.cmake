# The creature core and the character figures, owner CreModel: the creature object: data, construction, copy and destruction, with the services it calls.
# Add files with target_sources(tkgame PRIVATE ...).
target_sources(tkgame PRIVATE
  creature/CGameSprite_StandIns.cpp
  creature/CGameSprite_Buttons.cpp
  creature/CParticleCloud.cpp
  creature/CGameBouncingAnimation.cpp
  creature/CGameMovingAnimation.cpp
)
