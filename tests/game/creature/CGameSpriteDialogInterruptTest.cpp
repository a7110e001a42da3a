// CGameSprite::OnDialogInterrupt: the world screen's conversation broken off. Its speaker turns
// hostile or escapes as the dialog's flags say (not when quiet) and the conversation ends; another
// creature of it is told to end its part; a creature still at a talking action stops it.
#include <gtest/gtest.h>

#include "CAIAction.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageSetDialogState.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "WalkBed.h"

namespace {

constexpr BYTE EA_NEUTRAL = 128;

class CGameSpriteDialogInterruptTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        World().m_pGameDialog = &World().m_cGameDialog;
        World().m_cGameDialog.m_ownerId = -1;
        World().m_cGameDialog.m_talkerId = -1;
        World().m_cGameDialog.m_dwFlags = 0;
        g_pTavrelTessel->GetObjectGame()->GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
    }
    static CScreenWorld& World() { return *g_pTavrelTessel->GetScreenWorld(); }

    // The conversation of speaker and talker on the world screen, with the dialog's flags.
    void Converse(CGameSprite& speaker, CGameSprite& talker, DWORD dwFlags, DWORD nMode)
    {
        World().m_pGameDialog = &World().m_cGameDialog;
        World().m_cGameDialog.m_ownerId = speaker.m_id;
        World().m_cGameDialog.m_talkerId = talker.m_id;
        World().m_cGameDialog.m_dwFlags = dwFlags;
        World().m_nDialogStartDelay = 0;
        g_pTavrelTessel->GetObjectGame()->GetGameSave().SetInputMode(nMode);
    }
    // The head of the creature's queue: its id and first number; 0, 0 when the queue is empty.
    static std::pair<SHORT, LONG> Head(CGameSprite& c)
    {
        const CAIAction* p = c.GetQueuedAction(0);
        return p == nullptr ? std::make_pair(SHORT(0), LONG(0)) : std::make_pair(p->m_actionID, p->m_specificID);
    }

    WalkBed m_bed;
};

} // namespace

// The speaker and another creature of the conversation, each by the dialog's flags, quiet or not,
// at a talking action still running or not. Each has an order queued before the interruption: a
// cleared queue holds only what the interruption inserted.
TEST_F(CGameSpriteDialogInterruptTest, SpeakersAndListenersByTheDialogsFlags)
{
    enum EWho { SPEAKER, LISTENER };
    constexpr DWORD UP = CGameSave::INPUT_MODE_DIALOG;
    constexpr DWORD WATCHED = CGameSave::INPUT_MODE_DIALOG_WATCH;
    constexpr DWORD NONE = CGameSave::INPUT_MODE_NORMAL;
    constexpr SHORT ORDER = 3;
    const struct {
        const char* szCase;
        EWho who;
        DWORD dwFlags;
        DWORD nMode;
        BOOL bQuiet;
        SHORT nAction; // the current action
        SHORT nActionResult;
        LONG nDialogB, nDialogC;
        BOOL bHostile; // EA 255 afterwards
        BOOL bDialogEnds; // the world screen's UpdateDialog ran
        SHORT nHead; // the queue's head afterwards, and its first number
        LONG nHeadNumber;
        int nStateMessages; // CMessageSetDialogState(0, c) to itself
    } cases[] = {
        { "speaker, hostile dialog", SPEAKER, 0x1, UP, FALSE, 0, 0, 1, 1, TRUE, TRUE, ORDER, 0, 0 },
        { "speaker, escaping dialog", SPEAKER, 0x2, UP, FALSE, 0, 0, 1, 1, FALSE, TRUE, 108, 0, 0 },
        { "speaker, hostile before escaping", SPEAKER, 0x3, WATCHED, FALSE, 0, 0, 1, 1, TRUE, TRUE, ORDER, 0, 0 },
        { "speaker, neither", SPEAKER, 0x4, UP, FALSE, 0, 0, 1, 1, FALSE, TRUE, ORDER, 0, 0 },
        { "speaker, quietly", SPEAKER, 0x3, UP, TRUE, 0, 0, 1, 1, FALSE, TRUE, ORDER, 0, 0 },
        { "speaker talking, quietly", SPEAKER, 0x2, UP, TRUE, 137, 0, 1, 1, FALSE, TRUE, 83, 1, 0 },
        { "no flag of the three", SPEAKER, 0x8, UP, FALSE, 8, 0, 1, 1, FALSE, FALSE, ORDER, 0, 0 },
        { "no conversation up", SPEAKER, 0x1, NONE, FALSE, 8, 0, 1, 1, FALSE, FALSE, ORDER, 0, 0 },
        { "listener in it", LISTENER, 0x4, UP, FALSE, 0, 0, 2, 2, FALSE, FALSE, ORDER, 0, 1 },
        { "listener whose part ended", LISTENER, 0x4, UP, FALSE, 0, 0, 0, 2, FALSE, FALSE, ORDER, 0, 0 },
        { "listener talking", LISTENER, 0x4, UP, FALSE, 8, 0, 0, -1, FALSE, FALSE, 83, 1, 0 },
        { "listener talking, hostile dialog", LISTENER, 0x1, UP, FALSE, 294, 0, 0, -1, TRUE, FALSE, 83, 1, 0 },
        { "listener talking, escaping dialog", LISTENER, 0x2, UP, FALSE, 334, 0, 0, -1, FALSE, FALSE, 108, 0, 0 },
        { "listener talking, quietly", LISTENER, 0x2, UP, TRUE, 334, 0, 0, -1, FALSE, FALSE, 83, 1, 0 },
        { "listener whose talking ended", LISTENER, 0x2, UP, FALSE, 8, 1, 0, -1, FALSE, FALSE, ORDER, 0, 0 },
        { "listener at another action", LISTENER, 0x2, UP, FALSE, ORDER, 0, 0, -1, FALSE, FALSE, ORDER, 0, 0 },
    };
    LONG x = 40;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szCase);
        CGameSprite& speaker = m_bed.Add(CPoint(x, 60), 9, EA_NEUTRAL);
        CGameSprite& talker = m_bed.Add(CPoint(x, 120), 9, EA_NEUTRAL);
        x += 32;
        CGameSprite& who = c.who == SPEAKER ? speaker : talker;
        Converse(speaker, talker, c.dwFlags, c.nMode);
        who.m_curAction.m_actionID = c.nAction;
        who.m_nLastActionResult = c.nActionResult;
        who.m_nDialogStateB = c.nDialogB;
        who.m_nDialogStateC = c.nDialogC;
        who.InsertAction(CAIAction(ORDER));
        m_bed.ClearMessages();

        who.OnDialogInterrupt(c.bQuiet);

        EXPECT_EQ(who.m_typeAI.m_ea, c.bHostile ? 255 : EA_NEUTRAL);
        EXPECT_EQ(World().m_nDialogStartDelay != 0, c.bDialogEnds);
        EXPECT_EQ(Head(who), std::make_pair(c.nHead, c.nHeadNumber));
        if (c.nHead != ORDER) {
            EXPECT_EQ(who.GetQueuedActionCount(), 1);
        }
        const auto aSent = m_bed.Messages<CMessageSetDialogState>(who.m_id);
        ASSERT_EQ(static_cast<int>(aSent.size()), c.nStateMessages);
        for (CMessageSetDialogState* p : aSent) {
            EXPECT_EQ(p->m_nValue, 0);
            EXPECT_EQ(p->m_nWhich, c.nDialogC);
            EXPECT_EQ(p->m_callerId, who.m_id);
        }
    }
}

// An attack's interruption reaches the creature through its message.
TEST_F(CGameSpriteDialogInterruptTest, TheMessageRunsTheInterruption)
{
    CGameSprite& speaker = m_bed.Add(CPoint(8, 6), 9, EA_NEUTRAL);
    CGameSprite& talker = m_bed.Add(CPoint(20, 6), 9, EA_NEUTRAL);
    Converse(speaker, talker, 0x1, CGameSave::INPUT_MODE_DIALOG);
    for (BYTE nQuiet : { 1, 0 }) {
        CMessageDialogInterrupt message(nQuiet, talker.m_id, speaker.m_id);
        message.Run();
        EXPECT_EQ(speaker.m_typeAI.m_ea, nQuiet != 0 ? EA_NEUTRAL : 255) << int(nQuiet);
    }
}
