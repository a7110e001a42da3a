// Every test of this program sees the action bar's state changes in the stand-in log: the tests of
// the area's, the objects', the game's and the screens' code check when they reset or refresh the
// bar ("COmnButtonArray::RefreshState"), while the bar's own tests check what the states do.
#include <gtest/gtest.h>

#include "COmnButtonArray.h"
#include "CTestCallLog.h"

namespace {

void BarTraceToLog(const char* szLine) { CTestCallLog::Add("%s", szLine); }

class COmnButtonArrayTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { COmnButtonArray::s_pfnTrace = &BarTraceToLog; }
    void TearDown() override { COmnButtonArray::s_pfnTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pBarTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new COmnButtonArrayTraceEnvironment);

} // namespace
