// Tests of the video object's double-size buffer: it only grows, and freeing it forgets its key.
#include "CVideo.h"

#include <gtest/gtest.h>

TEST(CVideoDoubleSizeTest, BufferOnlyGrowsAndFreeingForgetsTheKey)
{
    CVideo video;
    EXPECT_EQ(video.m_doubleSizeData, nullptr);
    EXPECT_EQ(video.m_nDoubleSizeDataSize, 0u);
    EXPECT_TRUE(video.m_decodedResRef.IsEmpty());
    EXPECT_EQ(video.m_nDecodedResType, 0xFFFF);
    EXPECT_EQ(video.m_nDecodedFrame, 0u);

    video.AllocDoubleSizeData(200);
    BYTE* pBuffer = video.m_doubleSizeData;
    ASSERT_NE(pBuffer, nullptr);
    EXPECT_EQ(video.m_nDoubleSizeDataSize, 200u);
    pBuffer[199] = 7;
    // Smaller or equal: the 200-byte buffer stays, contents and all.
    video.AllocDoubleSizeData(100);
    EXPECT_EQ(video.m_doubleSizeData, pBuffer);
    EXPECT_EQ(video.m_nDoubleSizeDataSize, 200u);
    video.AllocDoubleSizeData(200);
    EXPECT_EQ(video.m_doubleSizeData, pBuffer);
    EXPECT_EQ(pBuffer[199], 7);
    // Larger: exactly the size asked for (AddressSanitizer checks the last byte is the end).
    video.AllocDoubleSizeData(201);
    ASSERT_NE(video.m_doubleSizeData, nullptr);
    EXPECT_EQ(video.m_nDoubleSizeDataSize, 201u);
    video.m_doubleSizeData[200] = 1;

    video.m_decodedResRef = "DMSPR";
    video.m_nDecodedResType = 1000;
    video.m_nDecodedFrame = 0x80000040;
    video.FreeDoubleSizeData();
    EXPECT_EQ(video.m_doubleSizeData, nullptr);
    EXPECT_EQ(video.m_nDoubleSizeDataSize, 0u);
    EXPECT_TRUE(video.m_decodedResRef.IsEmpty());
    EXPECT_EQ(video.m_nDecodedResType, 0xFFFF);
    EXPECT_EQ(video.m_nDecodedFrame, 0u);

    // A buffer of 0 bytes still exists, and the destructor frees whatever is held.
    video.AllocDoubleSizeData(0);
    EXPECT_NE(video.m_doubleSizeData, nullptr);
    video.AllocDoubleSizeData(64);
    EXPECT_EQ(video.m_nDoubleSizeDataSize, 64u);
}
