# Tests of sprite and mosaic kinds (BAM, BAH, MOS) and their double-size decoding.
