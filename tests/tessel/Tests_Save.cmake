# Tests of the saved-game archive, the memory report and the progress record.
