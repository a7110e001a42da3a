# Changes of form and removal from play: polymorph, sex change, replacement, imprisonment and
# release. Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  effects/CGameEffectPolymorphTest.cpp
  effects/CGameEffectReplaceTest.cpp
  effects/CGameEffectSexChangeTest.cpp
)
