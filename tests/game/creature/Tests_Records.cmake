# The creature's records in saved games and areas: the party-member record, the area creature
# record and the object-add record.
target_sources(game_tests PRIVATE creature/CGameSpriteRecordsTest.cpp)
