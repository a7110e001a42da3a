# The game session's tests: owner Areas. Add files to this list.
