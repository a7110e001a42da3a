// Every test of this program sees the selection group's orders in the stand-in log: the tests of
// the area's, the objects' and the screens' input code check which group order their clicks give
// ("CAIGroup::GroupMove 100 100 0 3 -1 -1"), while the group's own tests check what the orders do.
#include <gtest/gtest.h>

#include "CAIGroup.h"
#include "CTestCallLog.h"

namespace {

void GroupTraceToLog(const char* szLine)
{
    CTestCallLog::Add("%s", szLine);
}

class CAIGroupTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CAIGroup::s_pfnTrace = &GroupTraceToLog; }
    void TearDown() override { CAIGroup::s_pfnTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pGroupTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new CAIGroupTraceEnvironment);

} // namespace
