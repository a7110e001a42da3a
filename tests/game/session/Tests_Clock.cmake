# The game session's tests: owner Clock. Add files to this list.
