// The ambient sounds of the demo's start area DMAR01, built by tkpack's own code from data/demo,
// ticked one check a game tick over 24 game hours with a seeded rand: the birdsong plays in turn
// only from 6:00 to 19:59, each wait 8 +/- 3 seconds; the fire's loop starts at 20:00 and stops at
// 6:00; the wind, flagged to keep quiet with "Low Mem Sounds 1", is never loaded.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "CDimm.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSound.h"
#include "CGameTestTessel.h"
#include "COmnGame.h"
#include "CTestTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "DemoSetFolder.h"
#include "RandSeed.h"

namespace {

constexpr DWORD AMBIENT_DEMO_HOUR = 4500; // game ticks
constexpr DWORD AMBIENT_DEMO_TICKS_PER_SECOND = 15;

CGameSound* AmbientDemoSound(COmnGame& game, CGameArea& area, const char* szName)
{
    CVariable* pNamed = area.m_namedObjects.FindKey(CString(szName));
    if (pNamed == nullptr) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    if (game.m_cObjectArray.GetShare(pNamed->m_nValue, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    game.m_cObjectArray.ReleaseShare(pNamed->m_nValue, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SOUND
        ? static_cast<CGameSound*>(pObject)
        : nullptr;
}

// The hour a game time counts as for a schedule (rounded to the nearest hour).
DWORD AmbientDemoHour(DWORD nGameTime) { return (nGameTime + AMBIENT_DEMO_HOUR / 2) / AMBIENT_DEMO_HOUR % 24; }

class CAmbientDemoTest : public DemoSetSuite<CAmbientDemoTest> {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CGameTestTessel>(s_pSet->Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
        m_pGame = std::make_unique<COmnGame>();
        m_pApp->m_pObjectGame = m_pGame.get();
    }

    void TearDown() override
    {
        m_pGame.reset();
        if (m_pApp != nullptr) {
            m_pApp->m_pObjectGame = nullptr;
        }
        m_pApp.reset();
    }

    std::unique_ptr<CGameTestTessel> m_pApp;
    std::unique_ptr<COmnGame> m_pGame;
};

TEST_F(CAmbientDemoTest, BirdsByDayFireAtNightAndNoWindWithLowMemorySounds)
{
    srand(RandSeedFor(89));
    m_pGame->m_cOptions.m_bLowMemSounds1 = 1;
    m_pGame->m_worldTime.m_gameTime = 0;
    CGameArea* pArea = m_pGame->LoadArea(CString("DMAR01"));
    ASSERT_NE(pArea, nullptr);
    CGameSound* pBirds = AmbientDemoSound(*m_pGame, *pArea, "DMBirds");
    CGameSound* pFire = AmbientDemoSound(*m_pGame, *pArea, "DMFire");
    CGameSound* pWind = AmbientDemoSound(*m_pGame, *pArea, "DMWind");
    ASSERT_NE(pBirds, nullptr);
    ASSERT_NE(pFire, nullptr);
    ASSERT_NE(pWind, nullptr);
    EXPECT_TRUE(pWind->m_sound.m_cResRef.GetResRef().IsEmpty()) << "the wind's loop was loaded";
    EXPECT_FALSE(pFire->m_sound.m_cResRef.GetResRef().IsEmpty());

    // From 1:00 (the fire already burning since the previous evening's schedule) round to 1:00.
    const DWORD nStart = AMBIENT_DEMO_HOUR;
    std::vector<DWORD> aBirdPlays; // game times of the birds' plays
    std::vector<DWORD> aBirdWaits; // the wait drawn after each
    std::vector<INT> aBirdSounds; // the sound each played
    std::vector<std::pair<DWORD, BOOL>> aFireChanges;
    BOOL bFire = FALSE;
    DWORD nPlays = 0;
    for (DWORD t = nStart; t < nStart + 24 * AMBIENT_DEMO_HOUR; t++) {
        m_pGame->m_worldTime.m_gameTime = t;
        for (CGameSound* p : { pBirds, pFire, pWind }) {
            p->IsProcessed(TRUE, static_cast<DWORD>(p->GetId()));
        }
        if (pBirds->m_nPeriodicPlays != nPlays) {
            nPlays = pBirds->m_nPeriodicPlays;
            aBirdPlays.push_back(t);
            aBirdWaits.push_back(pBirds->m_nNextPlay);
            aBirdSounds.push_back(pBirds->m_nLastPlayed);
        }
        if (pFire->m_bPlaying != bFire) {
            bFire = pFire->m_bPlaying;
            aFireChanges.emplace_back(t, bFire);
        }
        EXPECT_FALSE(pWind->m_bPlaying);
        if (pWind->m_bPlaying) {
            break;
        }
    }

    // The birds: only in hours 6 to 19, about one play every 8 seconds for 14 hours.
    ASSERT_FALSE(aBirdPlays.empty());
    for (size_t i = 0; i < aBirdPlays.size(); i++) {
        SCOPED_TRACE(i);
        const DWORD h = AmbientDemoHour(aBirdPlays[i]);
        EXPECT_GE(h, 6u);
        EXPECT_LE(h, 19u);
        EXPECT_GE(aBirdWaits[i], (8 - 3) * AMBIENT_DEMO_TICKS_PER_SECOND);
        EXPECT_LE(aBirdWaits[i], (8 + 3) * AMBIENT_DEMO_TICKS_PER_SECOND);
        EXPECT_EQ(aBirdSounds[i], static_cast<INT>((i + 1) % 3)) << "the three sounds in turn";
        if (i > 0 && AmbientDemoHour(aBirdPlays[i - 1]) <= 19) {
            EXPECT_EQ(aBirdPlays[i] - aBirdPlays[i - 1], aBirdWaits[i - 1] + 1);
        }
    }
    const size_t nExpected = 14 * AMBIENT_DEMO_HOUR / (8 * AMBIENT_DEMO_TICKS_PER_SECOND + 1);
    EXPECT_GT(aBirdPlays.size(), nExpected * 8 / 10);
    EXPECT_LT(aBirdPlays.size(), nExpected * 12 / 10);

    // The fire: burning from the first check (1:00), stopped as hour 6 begins, lit as hour 20
    // begins, and burning still at the end.
    const std::vector<std::pair<DWORD, BOOL>> aFireExpected = {
        { nStart, TRUE },
        { 6 * AMBIENT_DEMO_HOUR - AMBIENT_DEMO_HOUR / 2, FALSE },
        { 20 * AMBIENT_DEMO_HOUR - AMBIENT_DEMO_HOUR / 2, TRUE },
    };
    EXPECT_EQ(aFireChanges, aFireExpected);
}

} // namespace
