// Every test of this program sees the blitter's set-ups in the stand-in log: the engine core's
// tests check where the routines are chosen again among the display changes
// ("CVidSoftBlt::Init", "CVidSoftBlt::ReInitialize").
#include <gtest/gtest.h>

#include "CTestCallLog.h"
#include "CVidSoftBlt.h"

namespace {

void SoftBltTraceToLog(const char* szLine) { CTestCallLog::Add("%s", szLine); }

class CVidSoftBltTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CVidSoftBlt::s_pfnTrace = &SoftBltTraceToLog; }
    void TearDown() override { CVidSoftBlt::s_pfnTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pSoftBltTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new CVidSoftBltTraceEnvironment);

} // namespace
