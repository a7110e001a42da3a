// CTestCallLog: the cap on the entries kept, and recording off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CTestCallLog.h"

namespace {

constexpr int CAP = 200000;

class CTestCallLogTest : public ::testing::Test {
protected:
    void SetUp() override { CTestCallLog::Clear(); }
    void TearDown() override
    {
        CTestCallLog::Enable(TRUE);
        CTestCallLog::Clear();
    }
};

// Past the cap nothing more is kept; emptying the log lets it record again from the start, and
// with recording off nothing is kept at all.
TEST_F(CTestCallLogTest, KeepsNothingPastItsCapOrWhileOffAndRecordsAgainOnceEmptied)
{
    for (int n = 0; n < CAP; n++) {
        CTestCallLog::Add("line %d", n);
    }
    CTestCallLog::Add("past the cap %d", 1);
    CTestCallLog::Add("past the cap %d", 2);
    std::vector<std::string> entries = CTestCallLog::Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(CAP));
    EXPECT_EQ(entries.back(), "line " + std::to_string(CAP - 1));
    EXPECT_EQ(CTestCallLog::Find("past the cap 1"), -1);

    CTestCallLog::Clear();
    CTestCallLog::Add("after %s", "emptying");
    entries = CTestCallLog::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "after emptying");

    CTestCallLog::Enable(FALSE);
    CTestCallLog::Add("while off");
    CTestCallLog::Enable(TRUE);
    EXPECT_EQ(CTestCallLog::Count("while off"), 0);
    CTestCallLog::Add("on again");
    EXPECT_EQ(CTestCallLog::Entries().size(), 2u);
}

} // namespace
