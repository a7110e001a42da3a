# The game session's tests: owner Record. Add files to this list.
