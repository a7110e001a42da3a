// The movie player's video decoders on hand-made maps and data.
#include <gtest/gtest.h>

#include "TsMveVideo.h"

TEST(TsMveVideoTest, RowOffsetsRunBothWays)
{
    MVE_VIDEO_FRAME frame;
    frame.nPitch = 32;
    MvePrepareVideo(&frame);
    EXPECT_EQ(frame.aRowOffset[1], 32);
    EXPECT_EQ(frame.aRowOffset[127], 127 * 32);
    EXPECT_EQ(frame.aRowOffset[128], -128 * 32);
    EXPECT_EQ(frame.aRowOffset[255], -32);
}
