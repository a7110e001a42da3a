# The game session's tests: owner WorldMap. Add files to this list.
