# The game session's tests: owner Options. Add files to this list.
