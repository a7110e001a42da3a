# Tests of the talk table and its override pair.
