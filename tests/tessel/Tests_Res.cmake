# Tests of the resource layer.
