// RandSeed: seeds for the process-wide rand() (win32/Random.h) chosen by what the next draw must
// give, so that a test of code that draws a random number picks the value it wants.
//
// The generator's step s' = s * 214013 + 2531011 (mod 2^32) is invertible (214013 is odd), and a
// draw answers bits 16-30 of s'. So for any wanted value there are seeds whose next draw gives it:
//
//     srand(RandSeedFor(16384));
//     EXPECT_EQ(rand(), 16384);
#pragma once

// The srand seed whose next rand() answers nValue (0 ... 32767; other values are cut to their low
// 15 bits).
unsigned int RandSeedFor(int nValue);
