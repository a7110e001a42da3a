#include "CBioWriter.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

#include <cstring>

// A biography is its text, then with a terminator a zero byte and what follows it.
TEST(CBioWriterTest, TextThenTerminatorAndTail)
{
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(CBioWriter::Write("Born.", TRUE, "xyz", out, sError));
    ASSERT_EQ(out.Size(), 9u);
    EXPECT_EQ(memcmp(out.Data(), "Born.\0xyz", 9), 0);
    CWriteStream plain;
    ASSERT_TRUE(CBioWriter::Write("Born.", FALSE, "ignored", plain, sError));
    EXPECT_EQ(plain.Size(), 5u);
}
