# The familiar, the image copies and the puppet link.
target_sources(game_tests PRIVATE
  effects/CGameEffectCreateImageTest.cpp
  effects/CGameEffectFamiliarTest.cpp
)
