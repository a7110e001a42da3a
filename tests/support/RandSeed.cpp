// Seeds for rand() chosen by the next value (see the header).
#include "RandSeed.h"

#include <cstdint>

namespace {

const uint32_t RAND_MULTIPLIER = 214013u;
const uint32_t RAND_INCREMENT = 2531011u;

// The inverse of an odd number modulo 2^32 (Newton's iteration doubles the correct bits).
uint32_t Inverse(uint32_t a)
{
    uint32_t x = a; // correct to 3 bits for odd a
    for (int i = 0; i < 5; i++) {
        x *= 2u - a * x;
    }
    return x;
}

} // namespace

unsigned int RandSeedFor(int nValue)
{
    // The state after the step: the value in bits 16-30, the other bits 0.
    const uint32_t nNext = (static_cast<uint32_t>(nValue) & 0x7FFFu) << 16;
    return (nNext - RAND_INCREMENT) * Inverse(RAND_MULTIPLIER);
}
