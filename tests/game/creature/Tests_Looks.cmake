# A creature's looks and standing set from outside its update: the portrait-state message, sprite
# effect colours, class abilities granted anew, the object-type reset, a hand-over's resets.
target_sources(game_tests PRIVATE creature/CGameSpriteLooksTest.cpp)
# The formation placement after a compression.
target_sources(game_tests PRIVATE creature/CGameSpriteCompressFormationTest.cpp)
# A creature replaced by another resource or borrowing another's looks; swing sounds, burrowing.
target_sources(game_tests PRIVATE creature/CGameSpriteReplaceTest.cpp)
