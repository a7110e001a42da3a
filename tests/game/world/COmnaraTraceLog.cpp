// Every test of this program sees the viewport's time-of-day changes in the stand-in log: the
// world clock's, the game's and the areas' tests follow the time of day through them
// ("COmnara::SetNight", "COmnara::UpdateDawn 128 1"), while the viewport's own tests check what
// the changes do.
#include <gtest/gtest.h>

#include "COmnara.h"
#include "CTestCallLog.h"

namespace {

void DayNightTraceToLog(const char* szLine) { CTestCallLog::Add("%s", szLine); }

class COmnaraTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { COmnara::s_pfnTrace = &DayNightTraceToLog; }
    void TearDown() override { COmnara::s_pfnTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pDayNightTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new COmnaraTraceEnvironment);

} // namespace
