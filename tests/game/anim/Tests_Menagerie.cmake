# The demo's menagerie end to end: the pens' creatures drawn, turned and animated against the
# naive reference (MenagerieRef), and every image their layouts name found in the demo set.
target_sources(game_tests PRIVATE anim/MenagerieReferenceTest.cpp)
