// The test seeds for rand() (tests/support/RandSeed.h): every value of the range can be asked for.
#include "RandSeed.h"

#include <gtest/gtest.h>

#include "win32/Random.h"

namespace {

TEST(KernelRandSeed, EveryValueCanBeTheNextDraw)
{
    for (int nValue = 0; nValue <= RAND_MAX; nValue++) {
        srand(RandSeedFor(nValue));
        ASSERT_EQ(rand(), nValue);
    }
    // Outside the range only the low 15 bits count.
    srand(RandSeedFor(32768 + 5));
    EXPECT_EQ(rand(), 5);
}

} // namespace
