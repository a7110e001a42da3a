// The runtime's random numbers: rand and srand.
//
// The platform library defines rand and srand itself (extern "C"), so every call of rand() or
// std::rand() in a program linked with it uses one process-wide generator with the classic
// runtime formula:
//     seed = seed * 214013 + 2531011;   result = (seed >> 16) & 0x7FFF
// giving values 0..32767. srand(s) sets the seed (1 at start). The game's rules rely on that
// range. The step is one atomic compare-and-swap, so threads may draw at the same time; each
// value of the sequence goes to exactly one caller.
//
// Including this header makes RAND_MAX 32767 (the C library's header says otherwise, because it
// describes its own generator, which is not used).
#pragma once

#include <cstdlib>

#undef RAND_MAX
#define RAND_MAX 32767
