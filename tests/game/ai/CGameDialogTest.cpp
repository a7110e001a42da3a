// CGameDialog: loading and checking a dialog resource, the starting order of its states, how a
// state lists its replies and binds the dialog button, what taking a reply sends to the owner,
// moving a conversation to another creature, and the store screen's pick of a line.
//
// The game is LuaTestWorld's (an area, four party members, the creature C7) with dialogs and the
// compiler's lists added to its data set, and a talk table in which text n reads "#n" and the two
// button captions read "End" (9371) and "Continue" (9372). Messages are run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CAIAction.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlTextDisplay.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "LuaTestWorld.h"
#include "RandSeed.h"
#include "RecordSetBuilder.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD DIALOG_TEST_NO_INDEX = 0xFFFFFFFFu;

std::vector<BYTE> DialogTestBytes(const DLG_DESC& desc)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(desc, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::string DialogTestReadFile(const std::string& sPath)
{
    std::ifstream in(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<BYTE> DialogTestText(const std::string& sText)
{
    return std::vector<BYTE>(sText.begin(), sText.end());
}

DLG_REPLY_DESC DialogTestReply(DWORD nFlags, LONG nText, DWORD nCondition = DIALOG_TEST_NO_INDEX,
    DWORD nAction = DIALOG_TEST_NO_INDEX, const std::string& sNext = "", DWORD nNextState = 0)
{
    DLG_REPLY_DESC r;
    r.nFlags = nFlags;
    r.nText = nText;
    r.nConditionIndex = nCondition;
    r.nActionIndex = nAction;
    r.sNextDialog = sNext;
    r.nNextState = nNextState;
    return r;
}

// Starting order: state n's condition index is aIndex[n]; only states 1 and 3 can start
// (conditions 0 and 2 are False()).
DLG_DESC DialogTestOrder()
{
    DLG_DESC d;
    d.aStates = { { 10, 0, 0, 3 }, { 11, 0, 0, 1 }, { 12, 0, 0, DIALOG_TEST_NO_INDEX }, { 13, 0, 0, 1 } };
    d.aStateConditions = { "False()", "True()", "False()", "True()" };
    return d;
}

// The state of numbered and silent replies: state 0 lists replies with text, one of them behind a
// false condition, and a reply without text that ends the conversation; state 1 has two silent
// links; state 2 has no valid reply.
DLG_DESC DialogTestReplies()
{
    DLG_DESC d;
    d.aStates = { { 20, 0, 4, 0 }, { 21, 4, 2, 0 }, { 22, 6, 1, 0 } };
    d.aReplies = {
        DialogTestReply(0x01, 30),
        DialogTestReply(0x03, 31, 0),
        DialogTestReply(0x01, 32),
        DialogTestReply(0x08, -1),
        DialogTestReply(0x00, -1, DIALOG_TEST_NO_INDEX, DIALOG_TEST_NO_INDEX, "DTREPLY", 0),
        DialogTestReply(0x00, -1, DIALOG_TEST_NO_INDEX, DIALOG_TEST_NO_INDEX, "DTREPLY", 2),
        DialogTestReply(0x03, 33, DIALOG_TEST_NO_INDEX),
    };
    d.aStateConditions = { "True()" };
    d.aReplyConditions = { "False()" };
    return d;
}

// A reply with an action, leading back to its own state.
DLG_DESC DialogTestActions()
{
    DLG_DESC d;
    d.aStates = { { 40, 0, 1, 0 } };
    d.aReplies = { DialogTestReply(0x05, 41, DIALOG_TEST_NO_INDEX, 0, "DTACT", 0) };
    d.aStateConditions = { "True()" };
    d.aActions = { "SetGlobal(\"DTVAR\",\"GLOBAL\",1)" };
    return d;
}

// A reply leading to the dialog of another creature (DTOTHER, held by C7).
DLG_DESC DialogTestTransfer()
{
    DLG_DESC d;
    d.aStates = { { 50, 0, 1, 0 } };
    d.aReplies = { DialogTestReply(0x01, 51, DIALOG_TEST_NO_INDEX, DIALOG_TEST_NO_INDEX, "DTOTHER", 0) };
    d.aStateConditions = { "True()" };
    return d;
}

DLG_DESC DialogTestOther()
{
    DLG_DESC d;
    d.aStates = { { 60, 0, 0, 0 } };
    d.aStateConditions = { "True()" };
    return d;
}

// Three states that hold and one that does not, for the store's pick.
DLG_DESC DialogTestStore()
{
    DLG_DESC d;
    d.aStates = { { 70, 0, 0, 0 }, { 71, 0, 0, 1 }, { 72, 0, 0, 0 }, { 73, 0, 0, 0 } };
    d.aStateConditions = { "True()", "False()" };
    return d;
}

// Two rumours whose conditions both fail.
DLG_DESC DialogTestNoRumour()
{
    DLG_DESC d;
    d.aStates = { { 80, 0, 0, 0 }, { 81, 0, 0, 0 } };
    d.aStateConditions = { "False()" };
    return d;
}

class CGameDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_world.Set();
        set.Record("TRIGGER", "IDS",
            DialogTestText(
                "IDS V1.0\n0x4023 True()\n0x4030 False()\n0x400F Global(S:Name*,S:Area*,I:Value*)\n"));
        set.Record("ACTION", "IDS", DialogTestText("IDS V1.0\n30 SetGlobal(S:Name*,S:Area*,I:Value*)\n"));
        set.Record("OBJECT", "IDS", DialogTestText("IDS V1.0\n1 Myself\n"));
        set.Record("DTORDER", "DLG", DialogTestBytes(DialogTestOrder()));
        set.Record("DTREPLY", "DLG", DialogTestBytes(DialogTestReplies()));
        set.Record("DTACT", "DLG", DialogTestBytes(DialogTestActions()));
        set.Record("DTMOVE", "DLG", DialogTestBytes(DialogTestTransfer()));
        set.Record("DTOTHER", "DLG", DialogTestBytes(DialogTestOther()));
        set.Record("DTSTORE", "DLG", DialogTestBytes(DialogTestStore()));
        set.Record("DTNONE", "DLG", DialogTestBytes(DialogTestNoRumour()));
        // Signature and header only.
        std::vector<BYTE> aHeader = DialogTestBytes(DLG_DESC());
        aHeader.resize(CGameDialog::SIGNATURE_SIZE + CGameDialog::HEADER_SIZE);
        set.Record("DTEMPTY", "DLG", aHeader);
        m_world.Build();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        OpenTalkTable();
        World().m_bDialogOwner = TRUE;
        World().m_bDialogNoPause = FALSE;
        Game().GetGameSave().m_mode = CGameDialog::INPUT_MODE_DIALOG;
        RunMessages();
    }

    void OpenTalkTable()
    {
        CTlkWriter writer;
        std::string sError;
        for (DWORD n = 0; n <= 9372; n++) {
            const std::string sText = n == 9371 ? std::string("End")
                : n == 9372                     ? std::string("Continue")
                                                : "#" + std::to_string(n);
            ASSERT_TRUE(writer.AddEntry(CTlkWriter::FLAG_TEXT, sText, "", 0, 0, nullptr, sError)) << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        const std::string sPath = m_world.Folder() + "/dialog-test.tlk";
        std::ofstream file(sPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        file.close();
        CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
        tlk.CloseTlkFile(0, g_nTlkVariantMale);
        ASSERT_TRUE(tlk.AddTlkFile(CString(sPath.c_str()), 0, g_nTlkVariantMale, TRUE));
    }

    COmnGame& Game() { return m_world.Game(); }
    CScreenWorld& World() { return m_world.World(); }
    CGameSprite* Owner() { return m_world.Sprite(m_world.C7()); }
    CGameSprite* Talker() { return m_world.Sprite(m_world.Party(0)); }

    // Runs the queued messages (the start of the next update).
    void RunMessages() { g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate(); }

    // Loads a dialog into the world screen's object for C7 with the first party member talking,
    // makes it current and shows a state.
    CGameDialog& Show(const char* szName, LONG nState)
    {
        CGameDialog& dialog = World().m_cGameDialog;
        dialog.LoadDialog(CResRef(szName), Talker()->GetId(), Owner()->GetId(), FALSE);
        World().m_pGameDialog = &dialog;
        EXPECT_TRUE(dialog.ShowState(nState, Owner(), FALSE, FALSE));
        return dialog;
    }

    // The message window's paragraphs since the mark, each "name|text|marker".
    std::vector<std::string> Paragraphs()
    {
        std::vector<std::string> a;
        CUIControlTextDisplay* pText = World().m_pActiveTextDisplay;
        if (pText == nullptr || pText->m_plstStrings == nullptr) {
            return a;
        }
        CTextDisplayLineList& lines = *pText->m_plstStrings;
        for (POSITION pos = lines.GetHeadPosition(); pos != nullptr;) {
            const POSITION posThis = pos;
            CTextDisplayLine* pLine = static_cast<CTextDisplayLine*>(lines.GetNext(pos));
            if (pLine->m_posBoss == posThis) {
                a.push_back(std::string(static_cast<const char*>(pLine->m_sName)) + "|"
                    + static_cast<const char*>(pLine->m_sText) + "|" + std::to_string(pLine->m_nItemData));
            }
        }
        return std::vector<std::string>(a.begin() + std::min(a.size(), m_nMark), a.end());
    }
    void Mark()
    {
        m_nMark = 0;
        m_nMark = Paragraphs().size();
    }

    LuaTestWorld m_world;
    size_t m_nMark = 0;
};

// A file of signature and header alone is a dialog without states that keeps its name; states
// open in the order of their starting-condition index, equal indices in file order, none last.
TEST_F(CGameDialogTest, LoadsAndOrdersStartingStates)
{
    CGameDialog dialog;
    dialog.LoadDialog(CResRef("DTEMPTY"), Talker()->GetId(), Owner()->GetId(), FALSE);
    EXPECT_EQ(dialog.m_resRef, CResRef("DTEMPTY"));
    EXPECT_EQ(dialog.GetStateCount(), 0);
    EXPECT_FALSE(dialog.ChooseStartingState(Owner()));
    EXPECT_TRUE(dialog.m_bOpeningVoiced);

    dialog.LoadDialog(CResRef("DTORDER"), Talker()->GetId(), Owner()->GetId(), FALSE);
    ASSERT_EQ(dialog.GetStateCount(), 4);
    std::vector<LONG> aOrder;
    for (LONG i = 0; i < 4; i++) {
        aOrder.push_back(dialog.GetStartState(i)->m_nIndex);
    }
    EXPECT_EQ(aOrder, (std::vector<LONG> { 1, 3, 0, 2 }));
    EXPECT_TRUE(dialog.ChooseStartingState(Owner()));
    World().m_pGameDialog = &dialog;
    RunMessages();
    EXPECT_TRUE(dialog.m_bStateShown);
    EXPECT_EQ(dialog.m_nCurrentState, 1);

    // The same name again only takes the new ids.
    CGameDialogState* pFirst = dialog.GetState(0);
    dialog.LoadDialog(CResRef("DTORDER"), Owner()->GetId(), Talker()->GetId(), FALSE);
    EXPECT_EQ(dialog.GetState(0), pFirst);
    EXPECT_EQ(dialog.m_talkerId, Owner()->GetId());
    EXPECT_EQ(dialog.m_ownerId, Talker()->GetId());
    EXPECT_FALSE(dialog.ShowState(4, Owner(), FALSE, FALSE));
    EXPECT_EQ(CGameDialog::GetDialogFlags(CResRef("NOSUCH")), 0u);
    World().m_pGameDialog = &World().m_cGameDialog;
}

// Broken files are refused with one log line naming the resource, its type and the byte offset,
// and leave the dialog empty; so is a talker that the object table does not give.
TEST_F(CGameDialogTest, RefusesBrokenFiles)
{
    const std::vector<BYTE> aGood = DialogTestBytes(DialogTestReplies());
    const DWORD nStateTable = ReadUint32LE(aGood.data() + 12);
    const DWORD nReplyTable = ReadUint32LE(aGood.data() + 20);
    const DWORD nStartTexts = ReadUint32LE(aGood.data() + 24);
    struct SCase {
        const char* szWhat;
        DWORD nField;
        DWORD nValue;
        DWORD nFault;
    };
    const SCase aCases[] = {
        { "state table past the end", 12, 0xFFFFFFF0u, 8 },
        { "reply table past the end", 16, 0x10000000u, 16 },
        { "a text outside the data", nStartTexts, 0x7FFFFFFFu, nStartTexts },
        { "a reply range past the reply table", nStateTable + 16 + 8, 5, nStateTable + 16 + 4 },
        { "a starting condition past its table", nStateTable + 12, 7, nStateTable + 12 },
        { "a reply condition past its table", nReplyTable + 32 + 12, 3, nReplyTable + 32 + 12 },
        { "an action index past its table", nReplyTable + 16, 0, nReplyTable + 16 },
    };
    const std::string sErrors = m_world.Folder() + "/error.log";
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<BYTE> a = aGood;
        WriteUint32LE(a.data() + c.nField, c.nValue);
        LogFlush(&g_errFile);
        const size_t nBefore = DialogTestReadFile(sErrors).size();
        CGameDialog dialog;
        EXPECT_FALSE(dialog.Parse(a.data(), static_cast<DWORD>(a.size()), Talker()->GetId(), Owner()->GetId(),
            CResRef("DTBROKEN"), TRUE));
        EXPECT_EQ(dialog.GetStateCount(), 0);
        LogFlush(&g_errFile);
        const std::string sLog = DialogTestReadFile(sErrors).substr(nBefore);
        EXPECT_NE(sLog.find("DTBROKEN DLG (1011): bad data at byte " + std::to_string(c.nFault) + ":"),
            std::string::npos)
            << sLog;
        EXPECT_EQ(std::count(sLog.begin(), sLog.end(), '\n'), 1) << sLog;
    }
    CGameDialog dialog;
    EXPECT_FALSE(dialog.Parse(
        aGood.data(), static_cast<DWORD>(aGood.size()), 999999, Owner()->GetId(), CResRef("DTBROKEN"), TRUE));
    EXPECT_EQ(dialog.GetStateCount(), 0);
    EXPECT_TRUE(dialog.Parse(aGood.data(), static_cast<DWORD>(aGood.size()), Talker()->GetId(),
        Owner()->GetId(), CResRef("DTBROKEN"), TRUE));
    EXPECT_EQ(dialog.GetStateCount(), 3);
}

// How a state lists its replies: the numbers skip a reply whose condition fails (its number is
// 255, so no digit takes it); a reply without text that ends the conversation holds the button
// with caption 9371; silent links put the button on the last of them with caption 9372 and list
// no choices; a state without a valid reply offers "NO VALID REPLIES OR LINKS" on the button.
TEST_F(CGameDialogTest, ListsRepliesAndBindsTheButton)
{
    const std::string sOwner = static_cast<const char*>(Owner()->GetName());
    struct SCase {
        LONG nState;
        std::vector<std::string> aParagraphs;
        std::vector<BYTE> aNumbers;
        BOOL bButton;
        LONG nButtonReply;
    };
    const SCase aCases[] = {
        { 0, { "||-1", sOwner + "|#20|-1", "||-1", "    1:- |#30|0", "    2:- |#32|2", "|End|3" },
            { 1, CGameDialogReply::NUMBER_INVALID, 2, 0 }, TRUE, 3 },
        { 1, { "||-1", sOwner + "|#21|-1", "||-1", "||1" }, {}, TRUE, 1 },
        { 2, { "||-1", sOwner + "|#22|-1", "||-1", "|NO VALID REPLIES OR LINKS|-2" },
            { CGameDialogReply::NUMBER_INVALID }, TRUE, CGameDialog::SELECTION_LEAVE },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nState);
        Mark();
        CGameDialog& dialog = Show("DTREPLY", c.nState);
        EXPECT_EQ(Paragraphs(), c.aParagraphs);
        CGameDialogState* pState = dialog.GetState(c.nState);
        for (size_t j = 0; j < c.aNumbers.size(); j++) {
            EXPECT_EQ(pState->GetReply(static_cast<LONG>(j))->m_nNumber, c.aNumbers[j]) << j;
        }
        EXPECT_EQ(pState->m_bButton, c.bButton);
        EXPECT_EQ(World().m_nDialogReplySelection, c.nButtonReply);
        EXPECT_FALSE(World().m_bDialogReplyPending);
        EXPECT_EQ(dialog.m_nReplySelection, CGameDialog::SELECTION_NONE);
    }

    // The keys: 2 takes the third reply (the second is not valid); 3 is nobody's; Return takes the
    // button's reply.
    CGameDialog& dialog = Show("DTREPLY", 0);
    EXPECT_TRUE(World().OnDialogKey('2'));
    EXPECT_EQ(dialog.m_nReplySelection, 2);
    dialog.m_nReplySelection = CGameDialog::SELECTION_NONE;
    EXPECT_TRUE(World().OnDialogKey('3'));
    EXPECT_EQ(dialog.m_nReplySelection, CGameDialog::SELECTION_NONE);
    World().ContinueDialog();
    EXPECT_EQ(dialog.m_nReplySelection, 3);
}

// A reply's actions go to the front of the owner's queue between two actions 86 (0 before, 1
// after), added the first time only; taking the reply again sends the same response. The chosen
// reply is echoed under the talker's name, the other replies leave the message window, and the
// link shows the next state.
TEST_F(CGameDialogTest, WrapsReplyActionsOnce)
{
    CGameDialog& dialog = Show("DTACT", 0);
    CGameDialogReply* pReply = dialog.GetState(0)->GetReply(0);
    RunMessages();
    for (int nTake = 0; nTake < 2; nTake++) {
        SCOPED_TRACE(nTake);
        Owner()->ClearActions(FALSE);
        dialog.SetReplySelection(0);
        dialog.Execute();
        std::vector<SHORT> aIds;
        std::vector<LONG> aNumbers;
        for (POSITION pos = pReply->m_response.m_actionList.GetHeadPosition(); pos != nullptr;) {
            const CAIAction* pAction
                = static_cast<const CAIAction*>(pReply->m_response.m_actionList.GetNext(pos));
            aIds.push_back(pAction->m_actionID);
            aNumbers.push_back(pAction->m_specificID);
        }
        EXPECT_EQ(aIds.size(), 3u);
        EXPECT_EQ(aIds.front(), 86);
        EXPECT_EQ(aIds.back(), 86);
        EXPECT_EQ(aNumbers.front(), 0);
        EXPECT_EQ(aNumbers.back(), 1);
        RunMessages();
        // The owner's queue holds the wrapped response, in order.
        ASSERT_EQ(Owner()->GetQueuedActionCount(), 3);
        EXPECT_EQ(Owner()->GetQueuedAction(0)->m_actionID, 86);
        EXPECT_EQ(Owner()->GetQueuedAction(0)->m_specificID, 0);
        EXPECT_EQ(Owner()->GetQueuedAction(2)->m_specificID, 1);
        // One more echo of the chosen reply; its listed line gone and listed again by the state
        // shown once more (its link leads back to it).
        const std::vector<std::string> aShown = Paragraphs();
        const std::string sEcho = std::string(static_cast<const char*>(Talker()->GetName())) + "|#41|-1";
        EXPECT_EQ(std::count(aShown.begin(), aShown.end(), sEcho), nTake + 1);
        EXPECT_EQ(std::count(aShown.begin(), aShown.end(), std::string("    1:- |#41|0")), 1);
        EXPECT_TRUE(dialog.m_bStateShown);
        EXPECT_EQ(dialog.m_nReplySelection, CGameDialog::SELECTION_NONE);
    }
}

// A reply that leads to a dialog of another creature moves the conversation to the nearest
// creature that has it, which stops and has its queued actions cleared; the conversation ends
// when nobody has it.
TEST_F(CGameDialogTest, TransfersToAnotherCreature)
{
    CGameSprite* pOther = m_world.Bed().AddCreature(
        CreatureTestBed::Creature(static_cast<WORD>(Owner()->GetAnimationId())), CPoint(700, 600));
    ASSERT_NE(pOther, nullptr);
    const LONG nOther = pOther->GetId();
    pOther->m_dialog = CResRef("DTOTHER");
    pOther->AddAction(CAIAction(CAIAction::MOVETOPOINT));
    ASSERT_EQ(pOther->GetQueuedActionCount(), 1);

    CGameDialog& dialog = Show("DTMOVE", 0);
    dialog.SetReplySelection(0);
    dialog.Execute();
    EXPECT_EQ(dialog.m_ownerId, nOther);
    RunMessages();
    EXPECT_EQ(m_world.Sprite(nOther)->GetQueuedActionCount(), 0);
    EXPECT_EQ(World().m_pGameDialog->m_resRef, CResRef("DTOTHER"));
    EXPECT_EQ(World().m_pGameDialog->m_ownerId, nOther);
    RunMessages();
    EXPECT_TRUE(World().m_pGameDialog->m_bStateShown);

    // Nobody holds the dialog any more: the conversation ends.
    pOther->m_dialog = CResRef();
    CGameDialog& again = Show("DTMOVE", 0);
    again.SetReplySelection(0);
    again.Execute();
    EXPECT_EQ(Game().GetGameSave().m_mode, 0xFFFFFFFFu);
    EXPECT_FALSE(again.m_bStateShown);
}

// The store's pick: the states that hold, in starting order, chosen by the caller's counter: 5
// over 3 states picks the third and leaves the counter at 3; a negative counter draws one.
TEST_F(CGameDialogTest, PicksAStoreLineByCounter)
{
    CGameDialog dialog;
    struct SCase {
        LONG nCounter;
        std::string sText;
        LONG nAfter;
    };
    const SCase aCases[] = { { 5, "#73", 3 }, { 0, "#70", 1 }, { 2, "#73", 3 }, { 3, "#70", 1 } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nCounter);
        LONG nCounter = c.nCounter;
        STR_RES text;
        EXPECT_TRUE(dialog.PickValidState(CResRef("DTSTORE"), Owner(), &nCounter, &text));
        EXPECT_EQ(std::string(static_cast<const char*>(text.szText)), c.sText);
        EXPECT_EQ(nCounter, c.nAfter);
    }
    // A negative counter: rand() x 3 >> 15, here 16384 x 3 >> 15 = 1.
    srand(RandSeedFor(16384));
    LONG nCounter = -1;
    STR_RES text;
    EXPECT_TRUE(dialog.PickValidState(CResRef("DTSTORE"), Owner(), &nCounter, &text));
    EXPECT_EQ(std::string(static_cast<const char*>(text.szText)), "#72");
    EXPECT_EQ(nCounter, 2);
    EXPECT_FALSE(dialog.PickValidState(CResRef("DTEMPTY"), Owner(), &nCounter, &text));
}

// The store's rumours, asked of a fresh dialog reset around each pick as the store does: rumours
// whose condition fails for the listener are passed over, a negative position draws the first one
// (rand() x 3 >> 15), the position walks on and wraps past the end; a dialog whose conditions all
// fail, or one without states, tells nothing and leaves the position as it was.
TEST_F(CGameDialogTest, PicksRumoursForTheListener)
{
    struct SCase {
        const char* szDialog;
        int nRand;
        INT nPosition;
        BOOL bTold;
        std::string sText;
        INT nAfter;
    };
    const SCase aCases[] = {
        { "DTSTORE", 0, -1, TRUE, "#70", 1 },
        { "DTSTORE", 32767, -5, TRUE, "#73", 3 },
        { "DTSTORE", 0, 1, TRUE, "#72", 2 },
        { "DTSTORE", 0, 2, TRUE, "#73", 3 },
        { "DTSTORE", 0, 3, TRUE, "#70", 1 },
        { "DTSTORE", 0, 7, TRUE, "#72", 2 },
        { "DTNONE", 0, 1, FALSE, "", 1 },
        { "DTNONE", 0, -1, FALSE, "", -1 },
        { "DTEMPTY", 0, 0, FALSE, "", 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.szDialog) + " from " + std::to_string(c.nPosition));
        srand(RandSeedFor(c.nRand));
        CGameDialog dialog;
        dialog.Reset();
        INT nPosition = c.nPosition;
        STR_RES text;
        EXPECT_EQ(dialog.PickRumour(CResRef(c.szDialog), Owner(), &nPosition, &text), c.bTold);
        dialog.Reset();
        EXPECT_EQ(nPosition, c.nAfter);
        if (c.bTold) {
            EXPECT_EQ(std::string(static_cast<const char*>(text.szText)), c.sText);
        }
    }
}

} // namespace
