# Tests of tile, bitmap and paper-doll kinds.
