# The creature core's tests: the creature object's data, construction, copy and destruction.
# Add files with target_sources(game_tests PRIVATE ...).
target_sources(game_tests PRIVATE
  creature/CGameSpriteTest.cpp
)
# The constructors and accessors the creature code uses, and its member records.
target_sources(game_tests PRIVATE creature/CGameSpriteMembersTest.cpp)
