// The area tick's object passes, its start delay, script object and counters, the two-lists
// repair, the save check and time compression.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AreaListsFixture.h"
#include "CAIScript.h"
#include "CDeathLogFolder.h"
#include "CFrameWait.h"
#include "CGameAreaAIObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CObjectMarker.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "ForkDeathTests.h"
#include "TsAssert.h"
#include "win32/MessageBox.h"

namespace {

using GameAreaTickNames = std::vector<std::string>;

int GameAreaTickQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

std::vector<std::string> g_aWarnings;
void RecordWarning(int, const char*, const char*, const char* szMessage)
{
    g_aWarnings.push_back(szMessage != nullptr ? szMessage : "");
}

// Objects that run every tick, the clock on.
void RunEveryTick(AreaListsFixture& fix, std::initializer_list<CTestAreaObject*> aObjects)
{
    for (CTestAreaObject* pObject : aObjects) {
        pObject->m_nUpdateMask = 0;
    }
    fix.Game().m_worldTime.m_active = TRUE;
}

} // namespace

// Top, front and back, each from tail to head, every object under a deny; objects that leave or
// join during the walk change the lists only at the next list update.
TEST(CGameAreaTickTest, PassesRunTopFrontBackFromTheTail)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CTestAreaObject* pT2 = fix.Object("T2", 0, 0, CGameObject::LIST_TOP);
    CTestAreaObject* pT1 = fix.Object("T1", 0, 0, CGameObject::LIST_TOP);
    CTestAreaObject* pF1 = fix.Object("F1", 0, 10, CGameObject::LIST_FRONT);
    CTestAreaObject* pF2 = fix.Object("F2", 0, 20, CGameObject::LIST_FRONT);
    CTestAreaObject* pB2 = fix.Object("B2", 0, 0, CGameObject::LIST_BACK);
    CTestAreaObject* pB1 = fix.Object("B1", 0, 0, CGameObject::LIST_BACK);
    RunEveryTick(fix, { pT1, pT2, pF1, pF2, pB1, pB2 });
    area.UpdateVertLists();
    ASSERT_EQ(fix.Names(area.m_lVertSortTop), (GameAreaTickNames { "T1", "T2" }));
    ASSERT_EQ(fix.Names(area.m_lVertSort), (GameAreaTickNames { "F1", "F2" }));
    ASSERT_EQ(fix.Names(area.m_lVertSortBack), (GameAreaTickNames { "B1", "B2" }));

    CGameObjectArray& objects = fix.Game().m_cObjectArray;
    std::vector<BYTE> aDrawWhileUpdating;
    CTestAreaObject* pNewcomer = nullptr;
    for (CTestAreaObject* pObject : { pT1, pT2, pF1, pF2, pB1, pB2 }) {
        pObject->m_fnOnUpdate = [&](CTestAreaObject& self) {
            CGameObject* pShared = nullptr;
            aDrawWhileUpdating.push_back(objects.GetShare(self.m_id, CGameObjectArray::THREAD_SYNCH, &pShared, 0));
        };
    }
    pF2->m_fnOnUpdate = [&, pF1](CTestAreaObject& self) {
        CGameObject* pShared = nullptr;
        aDrawWhileUpdating.push_back(objects.GetShare(self.m_id, CGameObjectArray::THREAD_SYNCH, &pShared, 0));
        pF1->RemoveFromArea();
        self.RemoveFromArea();
        pNewcomer = fix.Object("N", 0, 5, CGameObject::LIST_FRONT);
        pNewcomer->m_nUpdateMask = 0;
    };
    area.AIUpdate();
    EXPECT_EQ(fix.m_aLog, (GameAreaTickNames { "UT2", "UT1", "UF2", "UF1", "UB2", "UB1" }));
    EXPECT_EQ(aDrawWhileUpdating, std::vector<BYTE>(6, CGameObjectArray::DENIED));

    fix.m_aLog.clear();
    area.AIUpdate();
    EXPECT_EQ(fix.m_aLog, (GameAreaTickNames { "UT2", "UT1", "UN", "UB2", "UB1" }));
    EXPECT_EQ(fix.Names(area.m_lVertSort), (GameAreaTickNames { "N" }));
}

// Objects run by IsProcessed: not while the clock stands, else on the frames of their mask.
TEST(CGameAreaTickTest, ObjectsRunOnTheirFramesWhileTheClockRuns)
{
    AreaListsFixture fix;
    CTestAreaObject* pObject = fix.Object("O", 0, 0, CGameObject::LIST_FRONT);
    struct {
        BOOL bActive;
        BYTE nMask;
        DWORD nFrame;
        BOOL bRuns;
    } const aCases[] = {
        { FALSE, 0, 4, FALSE },
        { TRUE, 0, 5, TRUE },
        { TRUE, 1, 4, (pObject->m_id & 1) == 0 },
        { TRUE, 1, 5, (pObject->m_id & 1) == 1 },
    };
    for (const auto& c : aCases) {
        fix.m_aLog.clear();
        fix.Game().m_worldTime.m_active = c.bActive;
        pObject->m_nUpdateMask = c.nMask;
        g_pTessel->m_nUpdateCount = c.nFrame;
        fix.Area().AIUpdate();
        EXPECT_EQ(!fix.m_aLog.empty(), c.bRuns) << c.bActive << " " << int(c.nMask) << " " << c.nFrame;
    }
}

// The visible area waits at delay 1 until its first render, which starts the clock unless a dialog
// pauses the game, and clears the delay; a hidden area counts its delay down and runs meanwhile.
// Container announcements leave the list only once the delay is over.
TEST(CGameAreaTickTest, StartDelay)
{
    for (BOOL bPausedDialog : { FALSE, TRUE }) {
        AreaListsFixture fix;
        CGameArea& area = fix.Area();
        CTestAreaObject* pObject = fix.Object("O", 0, 0, CGameObject::LIST_FRONT);
        RunEveryTick(fix, { pObject });
        fix.Game().m_worldTime.m_active = FALSE;
        pObject->m_nUpdateMask = 0;
        area.m_nStartDelay = 1;
        area.m_lstAnnounceContents.AddTail(CGameArea::IdNode(pObject->m_id));
        area.AIUpdate();
        area.AIUpdate();
        EXPECT_TRUE(fix.m_aLog.empty());
        EXPECT_EQ(area.m_nStartDelay, 1);
        EXPECT_EQ(area.m_lstAnnounceContents.GetCount(), 1);
        EXPECT_EQ(fix.Names(area.m_lVertSort), (GameAreaTickNames { "O" })) << "the lists are updated";

        g_pTavrelTessel->GetScreenWorld()->m_bPaused = bPausedDialog;
        area.Render(nullptr, 0);
        EXPECT_EQ(area.m_nStartDelay, 0);
        EXPECT_EQ(fix.Game().m_worldTime.m_active.load(), !bPausedDialog);
        fix.Game().m_worldTime.m_active = TRUE;
        area.AIUpdate();
        EXPECT_EQ(fix.m_aLog, (GameAreaTickNames { "RO", "UO" }));
        EXPECT_TRUE(area.m_lstAnnounceContents.IsEmpty());
    }

    AreaListsFixture hidden(FALSE);
    CTestAreaObject* pObject = hidden.Object("O", 0, 0, CGameObject::LIST_FRONT);
    RunEveryTick(hidden, { pObject });
    hidden.Area().m_nStartDelay = 8;
    for (int i = 0; i < 8; i++) {
        hidden.Area().AIUpdate();
    }
    EXPECT_EQ(hidden.Area().m_nStartDelay, 0);
    EXPECT_EQ(hidden.m_aLog.size(), 8u);
}

// The area script runs on even ticks under a deny; the histories shift while the clock runs; the
// click memory counts down and then forgets the object.
TEST(CGameAreaTickTest, ScriptObjectCountersAndClickMemory)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CGameAreaAIObject* pScript = new CGameAreaAIObject();
    fix.Adopt(pScript, "AI");
    pScript->SetScript(0, new CAIScript(CResRef("DMSCRIPT")));
    pScript->SetScript(0, new CAIScript(CResRef("DMSCRIP2")));
    EXPECT_EQ(CAIScript::GetInstanceCount(), 1);
    pScript->AddToArea(&area, CPoint(0, 0), 0, CGameObject::LIST_BACK);
    pScript->m_nUpdateMask = 0;
    area.m_iAreaAI = pScript->m_id;
    // The marker enters the object table itself and deletes itself when it leaves the area.
    CObjectMarker* pMarker = new CObjectMarker();
    pMarker->AddToArea(&area, CPoint(-1, -1), 0, CGameObject::LIST_BACK);
    area.UpdateVertLists();
    EXPECT_EQ(
        fix.Names(area.m_lVertSortBack), (GameAreaTickNames { "?" + std::to_string(pMarker->m_id), "AI" }));

    area.m_tickHistoryA[0] = 5;
    area.m_tickHistoryA[1] = 6;
    area.m_tickHistoryC[0] = 7;
    area.m_nTickCounterB = 9;
    area.m_iLastClicked = 1234;
    area.m_nClickTimer = 1;
    fix.Game().m_worldTime.m_active = FALSE;
    g_pTessel->m_nUpdateCount = 2;
    area.AIUpdate();
    EXPECT_EQ(pScript->m_nAITicks, 1u) << "its first tick is forced";
    EXPECT_EQ(area.m_tickHistoryA[0], 5) << "the clock stands";
    EXPECT_EQ(area.m_nTickCounterB, 9);
    EXPECT_EQ(area.m_nClickTimer, 0);
    EXPECT_EQ(area.m_iLastClicked, 1234);

    fix.Game().m_worldTime.m_active = TRUE;
    g_pTessel->m_nUpdateCount = 3;
    area.AIUpdate();
    EXPECT_EQ(pScript->m_nAITicks, 1u) << "odd tick";
    EXPECT_EQ(area.m_iLastClicked, CGameObjectArray::INVALID_INDEX);
    EXPECT_EQ((std::vector<LONG>(area.m_tickHistoryA, area.m_tickHistoryA + 3)), (std::vector<LONG> { 0, 5, 6 }));
    EXPECT_EQ((std::vector<LONG>(area.m_tickHistoryC, area.m_tickHistoryC + 3)), (std::vector<LONG> { 0, 7, 0 }));
    EXPECT_EQ(area.m_nTickCounterB, 0);
    g_pTessel->m_nUpdateCount = 4;
    area.AIUpdate();
    EXPECT_EQ(pScript->m_nAITicks, 2u);
    pMarker->RemoveFromArea();
}

// A front node of an object that belongs to the back list, which holds it, is dropped with a
// warning and the object's node corrected.
TEST(CGameAreaTickTest, ObjectOnTwoListsIsRepaired)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CTestAreaObject* pObject = fix.Object("O", 0, 0, CGameObject::LIST_BACK);
    area.UpdateVertLists();
    POSITION posBack = pObject->m_posVertList;
    pObject->m_posVertList = area.m_lVertSort.AddTail(CGameArea::IdNode(pObject->m_id));
    g_aWarnings.clear();
    SetWarningRecorder(RecordWarning);
    area.AIUpdate();
    SetWarningRecorder(nullptr);
    EXPECT_EQ(g_aWarnings, (GameAreaTickNames { "I'm on 2 lists attempting recovery" }));
    EXPECT_TRUE(area.m_lVertSort.IsEmpty());
    EXPECT_EQ(pObject->m_posVertList, posBack);
    EXPECT_EQ(fix.Names(area.m_lVertSortBack), (GameAreaTickNames { "O" }));
}

class CGameAreaTickDeathTest : public ::testing::Test {
    CForkDeathTests m_forkDeathTests;
};

TEST_F(CGameAreaTickDeathTest, ObjectOnTwoListsWithoutItsOwnNode)
{
    CDeathLogFolder logs("TAVREL_AREATICK_DEATH_DIR");
    AreaListsFixture fix;
    CTestAreaObject* pObject = fix.Object("O", 0, 0, CGameObject::LIST_FRONT);
    fix.Area().UpdateVertLists();
    EXPECT_DEATH(
        {
            logs.OpenLogs();
            PlSetMessageBoxHook(GameAreaTickQuietBox, nullptr);
            pObject->m_listType = CGameObject::LIST_BACK;
            fix.Area().AIUpdate();
        },
        "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("I'm on 2 lists and can't recover"), std::string::npos) << logs.ErrorLog();
    }
}

// Saving is refused by the header, by combat and by the first object that refuses (top, front,
// back, each from the tail); otherwise -1 and TRUE.
TEST(CGameAreaTickTest, CanSaveGame)
{
    struct {
        const char* szCase;
        DWORD flags;
        LONG nBattle;
        LONG nCombat;
        STRREF nRefusalFront;
        STRREF nRefusalTop;
        BOOL bExpected;
        STRREF nExpected;
    } const aCases[] = {
        { "header", 1, 5, 5, 7, 8, FALSE, 16502 },
        { "combat", 0, -45, 1, 7, 8, FALSE, 3041 },
        { "battle music", 0, 1, 0, 7, 8, FALSE, 3041 },
        { "top first", 0, -45, 0, 1234, 8, FALSE, 8 },
        { "an object", 0, -45, 0, 1234, static_cast<STRREF>(-1), FALSE, 1234 },
        { "all agree", 0, 0, 0, static_cast<STRREF>(-1), static_cast<STRREF>(-1), TRUE, static_cast<STRREF>(-1) },
    };
    for (const auto& c : aCases) {
        AreaListsFixture fix;
        CGameArea& area = fix.Area();
        fix.Object("F", 0, 0, CGameObject::LIST_FRONT)->m_nSaveRefusal = c.nRefusalFront;
        fix.Object("T", 0, 0, CGameObject::LIST_TOP)->m_nSaveRefusal = c.nRefusalTop;
        fix.Object("B", 0, 0, CGameObject::LIST_BACK);
        area.UpdateVertLists();
        area.m_header.m_flags = c.flags;
        area.m_nBattleCountdown = c.nBattle;
        area.m_nCombatCountdown = c.nCombat;
        STRREF nError = 0;
        EXPECT_EQ(area.CanSaveGame(&nError, FALSE), c.bExpected) << c.szCase;
        EXPECT_EQ(nError, c.nExpected) << c.szCase;
    }
}

// Time compression clears the combat count and hands every object the time, in a session only
// those this machine controls.
TEST(CGameAreaTickTest, CompressTime)
{
    for (BOOL bSession : { FALSE, TRUE }) {
        AreaListsFixture fix;
        CGameArea& area = fix.Area();
        g_pTessel->cNetwork.m_bSessionOpen = bSession;
        g_pTessel->cNetwork.m_idPlayer = 7;
        CTestAreaObject* pOwn = fix.Object("own", 0, 0, CGameObject::LIST_FRONT);
        CTestAreaObject* pRemote = fix.Object("remote", 0, 0, CGameObject::LIST_BACK);
        CTestAreaObject* pTop = fix.Object("top", 0, 0, CGameObject::LIST_TOP);
        pOwn->m_remotePlayerId = 7;
        pTop->m_remotePlayerId = 7;
        pRemote->m_remotePlayerId = 9;
        area.UpdateVertLists();
        area.m_nCombatCountdown = 40;
        area.CompressTime(901);
        EXPECT_EQ(area.m_nCombatCountdown, 0);
        EXPECT_EQ(pOwn->m_aCompressTimes, std::vector<DWORD> { 901 });
        EXPECT_EQ(pTop->m_aCompressTimes, std::vector<DWORD> { 901 });
        EXPECT_EQ(pRemote->m_aCompressTimes.size(), bSession ? 0u : 1u);
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_idPlayer = 0;
    }
}

// While the game loop waits for a frame (it may hold an object meanwhile: an area load waits with
// the traveller held), the frame does not wait for an object the game loop holds: the held object
// is left out of that frame and drawn again by the next.
TEST(CGameAreaTickTest, AFrameLeavesOutWhatTheGameLoopHoldsWhileItWaitsForTheFrame)
{
    AreaListsFixture fix;
    CGameArea& area = fix.Area();
    CTestAreaObject* pBack = fix.Object("B", 0, 0, CGameObject::LIST_BACK);
    CTestAreaObject* pFront = fix.Object("F", 10, 10, CGameObject::LIST_FRONT);
    RunEveryTick(fix, { pBack, pFront });
    fix.Game().m_worldTime.m_active = FALSE;
    area.AIUpdate();
    area.m_nStartDelay = 0;
    CGameObjectArray& objects = fix.Game().m_cObjectArray;
    // The front object stands as the party's one member too (the party's arrows ask for it).
    const SHORT nCharacters = fix.Game().m_nCharacters;
    const LONG idFirst = fix.Game().m_characterPortraits[0];
    fix.Game().m_nCharacters = 1;
    fix.Game().m_characterPortraits[0] = pFront->m_id;
    const BYTE nAreaCharacters = area.m_nCharacters.load();
    area.m_nCharacters = 1;
    const CFrameWait::CScope waiting;
    struct SFrame {
        const char* szWhat;
        std::vector<CTestAreaObject*> aHeld;
        GameAreaTickNames aDrawn;
    } const aFrames[] = {
        { "nothing held", {}, { "RB", "RF" } },
        { "the front object held", { pFront }, { "RB" } },
        { "both held", { pBack, pFront }, {} },
        { "free again", {}, { "RB", "RF" } },
    };
    for (const SFrame& f : aFrames) {
        SCOPED_TRACE(f.szWhat);
        for (CTestAreaObject* p : f.aHeld) {
            CGameObject* pHeld = nullptr;
            ASSERT_EQ(objects.GetDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE),
                CGameObjectArray::SUCCESS);
        }
        fix.m_aLog.clear();
        area.Render(nullptr, 0);
        for (CTestAreaObject* p : f.aHeld) {
            objects.ReleaseDeny(p->m_id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        }
        EXPECT_EQ(fix.m_aLog, f.aDrawn);
    }
    area.m_nCharacters = nAreaCharacters;
    fix.Game().m_characterPortraits[0] = idFirst;
    fix.Game().m_nCharacters = nCharacters;
}
