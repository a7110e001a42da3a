// Every test of this program sees a creature's sprite effects, bar updates and modal states in
// the stand-in log: the effect, item, movement and key tests check which of them the code under
// test started ("CGameSprite::StartSpriteEffect 12 3 0 0", "CGameSprite::SetModalState 12 1 0"),
// while the creature's own tests check what they do.
#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CTestCallLog.h"

namespace {

void SpriteTraceToLog(const char* szLine) { CTestCallLog::Add("%s", szLine); }

class CGameSpriteTraceEnvironment : public ::testing::Environment {
public:
    void SetUp() override { CGameSprite::s_pfnTrace = &SpriteTraceToLog; }
    void TearDown() override { CGameSprite::s_pfnTrace = nullptr; }
};

[[maybe_unused]] ::testing::Environment* const s_pSpriteTraceEnvironment
    = ::testing::AddGlobalTestEnvironment(new CGameSpriteTraceEnvironment);

} // namespace
