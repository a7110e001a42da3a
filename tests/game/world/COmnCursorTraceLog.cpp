// Every test of this program sees the pointer's choices in the stand-in log: the tests of the
// areas', the objects', the interface's and the shell's code check which cursor, tooltip or item
// pointer they chose ("COmnCursor::SetCursor 4 0 -1"), while the cursor's own tests check what the
// pointer shows.
#include <gtest/gtest.h>

#include "COmnCursor.h"
#include "CTestCallLog.h"

namespace {

void CursorTraceToLog(const char* szLine) { CTestCallLog::Add("%s", szLine); }

class COmnCursorTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { COmnCursor::s_pfnTrace = &CursorTraceToLog; }
    void TearDown() override { COmnCursor::s_pfnTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pCursorTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new COmnCursorTraceEnvironment);

} // namespace
