#include "C2DAWriter.h"
#include "stream/CWriteStream.h"

#include <gtest/gtest.h>

TEST(C2DAWriterTest, WritesAlignedTextThatSplitsIntoTheSameTokens)
{
    C2DAWriter table;
    std::string sError;
    ASSERT_TRUE(table.SetDefault("****", sError));
    ASSERT_TRUE(table.SetColumns({ "NAME", "COST" }, sError));
    ASSERT_TRUE(table.AddRow("GRASS", { "6", "1" }, sError));
    ASSERT_TRUE(table.AddRow("WATERFALL", { "12345678" }, sError)); // a short row
    CWriteStream out;
    ASSERT_TRUE(table.Write(out, sError));
    std::string s(reinterpret_cast<const char*>(out.Data()), out.Size());
    EXPECT_EQ(s,
        "2DA V1.0\n"
        "****\n"
        "           NAME      COST\n"
        "GRASS      6         1\n"
        "WATERFALL  12345678\n");
}

TEST(C2DAWriterTest, RefusesTokensTheReaderWouldSplit)
{
    C2DAWriter table;
    std::string sError;
    EXPECT_FALSE(table.SetDefault("a\nb", sError));
    EXPECT_TRUE(table.SetDefault("two words", sError)) << "the default is the whole line";
    EXPECT_FALSE(table.SetColumns({ "A B" }, sError));
    EXPECT_FALSE(table.SetColumns({ "" }, sError));
    ASSERT_TRUE(table.SetColumns({ "A" }, sError));
    EXPECT_FALSE(table.AddRow("R", { "x\ty" }, sError));
    EXPECT_FALSE(table.AddRow("R", { "1", "2" }, sError)) << "more cells than columns";
    EXPECT_FALSE(table.AddRow("", { "1" }, sError));
}
