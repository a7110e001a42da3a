// CStandInLog: the cap on the entries kept, and recording off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CStandInLog.h"

namespace {

constexpr int CAP = 200000;

class CStandInLogTest : public ::testing::Test {
protected:
    void SetUp() override { CStandInLog::Clear(); }
    void TearDown() override
    {
        CStandInLog::Enable(TRUE);
        CStandInLog::Clear();
    }
};

// Past the cap nothing more is kept; emptying the log lets it record again from the start, and
// with recording off nothing is kept at all.
TEST_F(CStandInLogTest, KeepsNothingPastItsCapOrWhileOffAndRecordsAgainOnceEmptied)
{
    for (int n = 0; n < CAP; n++) {
        CStandInLog::Add("line %d", n);
    }
    CStandInLog::Add("past the cap %d", 1);
    CStandInLog::Add("past the cap %d", 2);
    std::vector<std::string> entries = CStandInLog::Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(CAP));
    EXPECT_EQ(entries.back(), "line " + std::to_string(CAP - 1));
    EXPECT_EQ(CStandInLog::Find("past the cap 1"), -1);

    CStandInLog::Clear();
    CStandInLog::Add("after %s", "emptying");
    entries = CStandInLog::Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0], "after emptying");

    CStandInLog::Enable(FALSE);
    CStandInLog::Add("while off");
    CStandInLog::Enable(TRUE);
    EXPECT_EQ(CStandInLog::Count("while off"), 0);
    CStandInLog::Add("on again");
    EXPECT_EQ(CStandInLog::Entries().size(), 2u);
}

} // namespace
