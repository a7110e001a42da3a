# The creature core's tests: the demo party end to end.
# Add files with target_sources(game_tests PRIVATE ...).
# The demo party end to end: the demo set built by tkpack's own code, a new game with the four
# characters, a ground click walking them behind a wall, a frame against the naive reference.
target_sources(game_tests PRIVATE creature/PartyDemoReferenceTest.cpp)
# The demo fight end to end: the party against Rook, the hedge bandit, seeded and ticked by hand.
target_sources(game_tests PRIVATE creature/CFightDemoTest.cpp)
# The demo mage's first quick spell set from her spells through the bar and cast.
target_sources(game_tests PRIVATE creature/CQuickSpellDemoTest.cpp)
# The demo creature action handlers: scripted travel to the second area, the warden's post, the
# hound's ward, the wanderer's wait for a place, a rest and a potion, seeded and ticked by hand.
target_sources(game_tests PRIVATE creature/CActionHandlersDemoTest.cpp)
# The second share of the demo creature action handlers: the thief's hiding and pick-pocket in the
# second area, the scout's disarmed trap, Rook's wild surge and the mage's chant and glow, seeded
# and ticked by hand.
target_sources(game_tests PRIVATE creature/CActionHandlers2DemoTest.cpp)
# Rest healing on the demo set: the cleric's memorised heal spent on a wounded member at the
# party's rest, and renewed by the rest.
target_sources(game_tests PRIVATE creature/CRestHealDemoTest.cpp)
