# Sources of the talk table and its override pair.
