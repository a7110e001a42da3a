# The game session's tests: owner Party. Add files to this list.
