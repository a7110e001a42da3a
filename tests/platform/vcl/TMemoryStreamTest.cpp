// The memory stream: reads clamped to its end, writes that grow it, seeks and files.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "TempDir.h"
#include "vcl/Classes.h"

namespace {

// Two tests drive a bare stream through its cursor rules and the zero fill of gaps, and a third
// replaces a stream's content from a file on disk. Position and Size are the state that links the
// calls, so each expectation depends on the seeks, reads and writes before it.
TEST(TMemoryStreamTest, ReadsStopAtTheEnd)
{
    TMemoryStream stream;
    EXPECT_EQ(stream.Memory(), nullptr);
    EXPECT_EQ(stream.Write("abcdef", 6), 6);
    EXPECT_EQ(stream.Size(), 6);
    EXPECT_EQ(stream.Position, 6);

    char buffer[8] = {};
    EXPECT_EQ(stream.Read(buffer, 4), 0);
    EXPECT_EQ(stream.Seek(2, soFromBeginning), 2);
    EXPECT_EQ(stream.Read(buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "cdef");
    // The last read left the cursor at 6, so the seeks run 6 - 3 = 3, then 3 - 1 = 2, then 2 - 10
    // = -8, which is clamped to 0.
    EXPECT_EQ(stream.Seek(-3, soFromEnd), 3);
    EXPECT_EQ(stream.Seek(-1, soFromCurrent), 2);
    EXPECT_EQ(stream.Seek(-10, soFromCurrent), 0);
    stream.Position = 100;
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    stream.Position = -5;
    EXPECT_EQ(stream.Read(buffer, 1), 0);
    stream.Position = 0;
    EXPECT_EQ(stream.Read(buffer, -1), 0);
}

TEST(TMemoryStreamTest, WritesPastTheEndFillWithZeros)
{
    TMemoryStream stream;
    stream.Seek(4, soFromBeginning);
    stream.Write("x", 1);
    ASSERT_EQ(stream.Size(), 5);
    EXPECT_EQ(std::memcmp(stream.Memory(), "\0\0\0\0x", 5), 0);
    stream.SetSize(2);
    EXPECT_EQ(stream.Position, 2);
    stream.SetSize(3);
    EXPECT_EQ(stream.Memory()[2], '\0');
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position, 0);
}

TEST(TMemoryStreamTest, LoadsFilesWhateverTheirCase)
{
    TempDir dir;
    // The length is given because the text holds a zero byte: 8 characters, the zero and \x01 make
    // 10, and a plain C string would end at 8.
    dir.WriteFile("Characters/SELKA.CHR", std::string("CHR V1.0\0\x01", 10));
    TMemoryStream stream;
    stream.Write("old", 3);
    stream.LoadFromFile((dir.Path() + "/characters/selka.chr").c_str());
    ASSERT_EQ(stream.Size(), 10);
    EXPECT_EQ(stream.Position, 0);
    EXPECT_EQ(std::string(stream.Memory(), 10), std::string("CHR V1.0\0\x01", 10));

    std::string sMissing = dir / "characters/none.chr";
    try {
        stream.LoadFromFile(sMissing.c_str());
        FAIL() << "no open error";
    } catch (const EFOpenError& e) {
        EXPECT_NE(std::string(e.Message).find(sMissing), std::string::npos) << e.Message;
    }
    EXPECT_EQ(stream.Size(), 10); // a failed load keeps the content
}

} // namespace
