# The screens' tests: the character generation screen.
target_sources(game_tests PRIVATE screens/CScreenCreateCharTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharAbilitiesTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateCharIdentityTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateChar_SkillsTest.cpp)
target_sources(game_tests PRIVATE screens/CScreenCreateChar_SpellsTest.cpp)
