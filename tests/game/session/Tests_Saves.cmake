# The game session's tests: owner Saves. Add files to this list.
