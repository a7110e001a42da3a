// Doors: the pointer cases that need no party, and the effects that reach a door (knock, detect
// traps, an effect file, one that names itself).
#include "CGameDoor.h"

#include <gtest/gtest.h>

#include <vector>

#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

namespace {

// The messages queued since the handler was emptied, by subtype.
INT Queued(BYTE nSubtype)
{
    INT n = 0;
    for (const auto& p : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        n += !p->m_bDone && p->GetMsgSubType() == nSubtype ? 1 : 0;
    }
    return n;
}

CGameEffect* Effect(DWORD nId, const char* szResource = "")
{
    CGameEffectBase block;
    block.m_effectId = nId;
    block.m_resource = CResRef(szResource);
    block.m_duration = 77;
    block.m_sourceX = 5;
    return CGameEffect::CreateFromRecord(&block);
}

// An effect file: the 8-byte signature, then the record.
std::vector<BYTE> EffectFile(DWORD nId, const char* szResource)
{
    CGameEffectBase block;
    block.m_effectId = nId;
    block.m_resource = CResRef(szResource);
    std::vector<BYTE> a(8 + CGameEffectBase::SIZE);
    memcpy(a.data(), "EFF V2.0", 8);
    block.WriteBlock(a.data() + 8);
    return a;
}

class CGameDoorInteractionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Set().Record("ZZSELF", "EFF", EffectFile(177, "ZZSELF"));
        m_fx.Set().Record("ZZKNOCK", "EFF", EffectFile(125, ""));
        m_fx.Build();
        m_pArea = m_fx.Load();
        ASSERT_NE(m_pArea, nullptr);
        CAreaFileDoor record {};
        record.m_closedRight = 100;
        record.m_closedBottom = 100;
        m_pDoor = CGameDoor::CreateDoor(m_pArea, &record, nullptr, 0);
        ASSERT_NE(m_pDoor, nullptr);
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    }

    CAreaFixture m_fx { "ZZAR56", 20, 15 };
    CGameArea* m_pArea = nullptr;
    CGameDoor* m_pDoor = nullptr;
};

} // namespace

TEST_F(CGameDoorInteractionTest, PointerCasesWithoutAParty)
{
    COmnGame& game = m_fx.Game();
    const struct {
        const char* szCase;
        DWORD dwFlags;
        SHORT nMode;
        INT nCursor;
    } aCases[] = {
        { "unfound secret door", CGameDoor::FLAG_SECRET | CGameDoor::FLAG_LOCKED, 0, 0 },
        { "mode 1", CGameDoor::FLAG_LOCKED, 1, 0 },
        { "mode 3", CGameDoor::FLAG_LOCKED, 3, 0 },
        { "cursor 18", CGameDoor::FLAG_LOCKED, 2, 18 },
        { "force lock on an unlocked door", 0, 2, 12 },
        { "open door while targeting", CGameDoor::FLAG_OPEN, 2, 36 },
        { "a cursor from item data outside the table", CGameDoor::FLAG_LOCKED, 2, 99 },
        { "a targeting mode outside the table", 0, 7, 0 },
    };
    for (const auto& c : aCases) {
        m_pDoor->m_dwFlags = c.dwFlags;
        game.m_nState = c.nMode;
        game.m_nActionButtonMode = c.nCursor;
        EXPECT_FALSE(m_pDoor->IsOver(CPoint(50, 50))) << c.szCase;
    }
    game.m_nState = 0;
}

TEST_F(CGameDoorInteractionTest, KnockAndDetectTraps)
{
    // Knock: 99 unlocks and asks for the door to open; 100 keeps the lock.
    for (const DWORD nDifficulty : { 99u, 100u }) {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pDoor->m_dwFlags = CGameDoor::FLAG_LOCKED;
        m_pDoor->m_lockDifficulty = nDifficulty;
        m_pDoor->AddEffect(Effect(125), 1, TRUE, TRUE);
        EXPECT_EQ((m_pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED) != 0, nDifficulty == 100) << nDifficulty;
        EXPECT_EQ(Queued(CMessageOpenDoor::SUBTYPE), nDifficulty == 100 ? 0 : 1) << nDifficulty;
    }
    // The open request runs on this machine and opens the door.
    g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
    m_pDoor->m_dwFlags = 0;
    m_pDoor->m_lockDifficulty = 0;
    m_pDoor->AddEffect(Effect(125), 1, TRUE, TRUE);
    g_pTavrelTessel->m_cMessageHandler.RunQueuedMessages();
    EXPECT_TRUE(m_pDoor->IsOpen());

    // Detect traps: finds an unfound trap below difficulty 100 and restarts the 400-tick outline
    // of a found one; nothing without a trap or at difficulty 100.
    const struct {
        const char* szCase;
        WORD nTrapped, nDetected, nDifficulty;
        SHORT nHighlightBefore;
        WORD nDetectedAfter;
        SHORT nHighlightAfter;
        INT nTriggers;
    } aCases[] = {
        { "found now", 1, 0, 50, 0, 1, 400, 1 },
        { "found before, restarts", 1, 1, 50, 10, 1, 400, 0 },
        { "difficulty 100", 1, 0, 100, 0, 0, 0, 0 },
        { "no trap", 0, 0, 0, 0, 0, 0, 0 },
    };
    for (const auto& c : aCases) {
        g_pTavrelTessel->m_cMessageHandler.m_lMessages.clear();
        m_pDoor->m_trapped = c.nTrapped;
        m_pDoor->m_trapDetected = c.nDetected;
        m_pDoor->m_trapDetectionDifficulty = c.nDifficulty;
        m_pDoor->SetTrapHighlightTime(static_cast<WORD>(c.nHighlightBefore));
        m_pDoor->AddEffect(Effect(150), 1, TRUE, TRUE);
        EXPECT_EQ(m_pDoor->m_trapDetected, c.nDetectedAfter) << c.szCase;
        EXPECT_EQ(m_pDoor->m_nTrapHighlightTime.load(), c.nHighlightAfter) << c.szCase;
        EXPECT_EQ(Queued(CMessageSetTrigger::SUBTYPE), c.nTriggers) << c.szCase;
    }
}

TEST_F(CGameDoorInteractionTest, EffectFilesApplyOnceAndSelfReferenceEnds)
{
    // A file holding a knock is applied once, as a knock.
    m_pDoor->m_dwFlags = CGameDoor::FLAG_LOCKED;
    m_pDoor->m_lockDifficulty = 0;
    m_pDoor->AddEffect(Effect(177, "ZZKNOCK"), 1, TRUE, TRUE);
    EXPECT_EQ(m_pDoor->m_dwFlags & CGameDoor::FLAG_LOCKED, 0u);
    EXPECT_EQ(Queued(CMessageOpenDoor::SUBTYPE), 1);
    // A file that names itself is followed a bounded number of times, then dropped; no effect is
    // left behind.
    const LONG nBefore = CGameEffect::GetInstanceCount();
    m_pDoor->AddEffect(Effect(177, "ZZSELF"), 1, TRUE, TRUE);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
    // A missing file leaves the effect without consequence.
    m_pDoor->AddEffect(Effect(177, "ZZNONE"), 1, TRUE, TRUE);
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
}
