# The game session's tests: owner Core. Add files to this list.
