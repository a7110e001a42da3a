// Every test of this program sees the world screen's services in the stand-in log: the tests of
// the game's, the creatures', the scripts' and the screens' code check which texts, movies, store
// visits and interface changes they asked the world screen for ("CScreenWorld::DisplayText
// Ann|hello|-1|0"), while the world screen's own tests check what the services do.
#include <gtest/gtest.h>

#include "CTestCallLog.h"
#include "ScreenWorldTrace.h"

namespace {

void ScreenWorldTraceToLog(const char* szLine) { CTestCallLog::Add("%s", szLine); }

class CScreenWorldTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { g_pfnScreenWorldTrace = &ScreenWorldTraceToLog; }
    void TearDown() override { g_pfnScreenWorldTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pScreenWorldTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new CScreenWorldTraceEnvironment);

} // namespace
