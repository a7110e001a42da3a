// The world screen's dialog display and the dialog tokens: a conversation opened in the dialog
// window with or without pausing, the cut scene left first, the screen and the camera given back,
// a watcher closing on the owner's notice, the refusals; the talk table's tokens for the talker.
//
// The game is LuaTestWorld's (an area, four party members P1-P4, the creature C7 that speaks) with
// three dialogs of one state each, and a male talk table in which text n reads "#n" and a female
// one in which it reads "F#n". Messages are run by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogState.h"
#include "CGameSprite.h"
#include "CMessageCutSceneMode.h"
#include "CMessageDialogStart.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetDialogWorldValue.h"
#include "CMessageUpdateDialog.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlButtonWorld.h"
#include "CUIControlButtonWorldPopups.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "LuaTestWorld.h"
#include "RecordSetBuilder.h"
#include "stream/CWriteStream.h"
#include "win32/VirtualKeys.h"

namespace {

std::vector<BYTE> WorldDialogBytes(DWORD nFlags, const char* szCondition)
{
    DLG_DESC d;
    d.aStates = { { 5, 0, 0, 0 } };
    d.aStateConditions = { szCondition };
    d.nFlags = nFlags;
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(d, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

std::vector<BYTE> WorldDialogText(const std::string& s) { return std::vector<BYTE>(s.begin(), s.end()); }

constexpr DWORD LAST_STRREF = 70568;

class CScreenWorldDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_world.Set();
        set.Record("TRIGGER", "IDS", WorldDialogText("IDS V1.0\n0x4023 True()\n0x4030 False()\n"));
        set.Record("OBJECT", "IDS", WorldDialogText("IDS V1.0\n1 Myself\n"));
        set.Record("DWPAUSE", "DLG", WorldDialogBytes(0, "True()"));
        set.Record("DWQUIET", "DLG", WorldDialogBytes(2, "True()"));
        set.Record("DWNONE", "DLG", WorldDialogBytes(0, "False()"));
        m_world.Build();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        OpenTalkTable("male.tlk", "#", g_nTlkVariantMale);
        OpenTalkTable("female.tlk", "F#", g_nTlkVariantFemale);
        ASSERT_NE(g_nTlkVariantMale, g_nTlkVariantFemale);
        Speaker()->GetAIType().m_ea = 128;
        Game().GetOptions().m_bForceDialogPause = 0;
        Game().GetWorldTimer().StartTime();
        World().m_bPaused = FALSE;
        RunMessages();
    }

    void TearDown() override
    {
        g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant = g_nTlkVariantMale;
        Game().GetGameSave().m_mode = CGameSave::INPUT_MODE_NORMAL;
    }

    void OpenTalkTable(const char* szFile, const std::string& sPrefix, BYTE nVariant)
    {
        CTlkWriter writer;
        std::string sError;
        for (DWORD n = 0; n <= LAST_STRREF; n++) {
            ASSERT_TRUE(writer.AddEntry(CTlkWriter::FLAG_TEXT, sPrefix + std::to_string(n), "", 0, 0, nullptr, sError))
                << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        const std::string sPath = m_world.Folder() + "/" + szFile;
        std::ofstream file(sPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        file.close();
        CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
        tlk.CloseTlkFile(0, nVariant);
        ASSERT_TRUE(tlk.AddTlkFile(CString(sPath.c_str()), 0, nVariant, TRUE));
    }

    COmnGame& Game() { return m_world.Game(); }
    CScreenWorld& World() { return m_world.World(); }
    CGameSprite* Speaker() { return m_world.Sprite(m_world.C7()); }
    CGameSprite* Talker() { return m_world.Sprite(m_world.Party(0)); }
    void RunMessages() { g_pTavrelTessel->m_cMessageHandler.AsynchronousUpdate(); }

    BOOL PanelActive(DWORD nPanel)
    {
        CUIPanel* pPanel = World().m_cUIManager.GetPanel(nPanel);
        return pPanel != nullptr && pPanel->IsActive();
    }

    // The subtypes of the messages queued since the mark.
    std::vector<int> Queued()
    {
        std::vector<int> a;
        const auto& queue = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
        for (size_t n = m_nMark; n < queue.size(); n++) {
            a.push_back(queue[n]->GetMsgSubType());
        }
        return a;
    }
    template <class T> T* FindQueued()
    {
        const auto& queue = g_pTavrelTessel->m_cMessageHandler.m_lMessages;
        for (size_t n = m_nMark; n < queue.size(); n++) {
            if (T* p = dynamic_cast<T*>(queue[n].get())) {
                return p;
            }
        }
        return nullptr;
    }
    void Mark() { m_nMark = g_pTavrelTessel->m_cMessageHandler.m_lMessages.size(); }

    std::string Token(const char* szName)
    {
        CString s;
        if (!g_pTavrelTessel->m_cTlkTable.LookupToken(szName, s)) {
            return "<unset>";
        }
        return static_cast<const char*>(s);
    }

    int Paragraphs()
    {
        CUIControlTextDisplay* pText = World().m_pActiveTextDisplay;
        return pText != nullptr ? pText->m_nStrings : -1;
    }

    LuaTestWorld m_world;
    size_t m_nMark = 0;
};

// A dialog pauses the game unless its resource's flags say otherwise and the option does not
// force the pause; either way the dialog window replaces the message window and the dialog bar
// the action bar, and the close gives everything back.
TEST_F(CScreenWorldDialogTest, OpensPausingOrNotAndGivesTheScreenBack)
{
    struct SCase {
        const char* szDialog;
        DWORD bForcePause;
        bool bPauses;
    } aCases[] = { { "DWPAUSE", 0, true }, { "DWQUIET", 0, false }, { "DWQUIET", 1, true } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(std::string(c.szDialog) + " force " + std::to_string(c.bForcePause));
        Game().GetOptions().m_bForceDialogPause = c.bForcePause;
        Mark();
        ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, c.szDialog));
        EXPECT_EQ(World().m_bDialogNoPause != 0, !c.bPauses);
        EXPECT_EQ(World().m_bPaused != 0, c.bPauses);
        EXPECT_EQ(Game().GetWorldTimer().m_active != 0, !c.bPauses);
        EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_DIALOG);
        EXPECT_EQ(World().GetTopPopupId(), 29);
        EXPECT_TRUE(PanelActive(29));
        EXPECT_TRUE(PanelActive(9));
        EXPECT_FALSE(PanelActive(3));
        EXPECT_FALSE(PanelActive(4));
        EXPECT_EQ(World().m_nRestoreTextPanelId, 4);
        EXPECT_EQ(World().m_pActiveTextDisplay, World().m_cUIManager.GetPanel(29)->GetControl(1));
        ASSERT_NE(World().m_pGameDialog, nullptr);
        EXPECT_EQ(World().m_pGameDialog->m_resRef, CResRef(c.szDialog));
        auto* pValue = FindQueued<CMessageSetDialogWorldValue>();
        ASSERT_NE(pValue, nullptr);
        EXPECT_EQ(pValue->m_nValue != 0, !c.bPauses);
        RunMessages();
        EXPECT_TRUE(World().m_pGameDialog->m_bStateShown);

        Mark();
        World().UpdateDialog(FALSE, TRUE);
        EXPECT_NE(FindQueued<CMessageUpdateDialog>(), nullptr);
        EXPECT_EQ(World().m_bPaused, 0);
        EXPECT_NE(Game().GetWorldTimer().m_active, 0);
        EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
        EXPECT_EQ(World().GetTopPopupId(), -1);
        EXPECT_TRUE(PanelActive(4));
        EXPECT_TRUE(PanelActive(3));
        EXPECT_FALSE(PanelActive(29));
        EXPECT_FALSE(PanelActive(9));
        EXPECT_EQ(World().m_pActiveTextDisplay, World().m_cUIManager.GetPanel(4)->GetControl(3));
        EXPECT_EQ(World().m_nDialogStartDelay, 6);
        RunMessages();
    }
}

// A dialog that does not pause leaves a cut scene first (the leave notice queued before the
// dialog's start) and shows the interface the cut scene hid; the close hides it again. A pausing
// dialog sends no leave notice.
TEST_F(CScreenWorldDialogTest, CutSceneLeftFirstByANonPausingDialog)
{
    struct SCase {
        const char* szDialog;
        bool bLeaves;
    } aCases[] = { { "DWQUIET", true }, { "DWPAUSE", false } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szDialog);
        Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_CUTSCENE);
        ASSERT_TRUE(World().m_cUIManager.m_bHidden);
        const BYTE nHides = World().m_nHideInterfaceCount;
        World().m_nAreaChangeDelay = 0;
        Mark();
        ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, c.szDialog));
        const std::vector<int> aQueued = Queued();
        const auto itLeave = std::find(aQueued.begin(), aQueued.end(), CMessageCutSceneMode::SUBTYPE);
        const auto itStart = std::find(aQueued.begin(), aQueued.end(), CMessageDialogStart::SUBTYPE);
        ASSERT_NE(itStart, aQueued.end());
        if (!c.bLeaves) {
            EXPECT_EQ(itLeave, aQueued.end());
            World().UpdateDialog(FALSE, TRUE);
            Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
            RunMessages();
            continue;
        }
        ASSERT_NE(itLeave, aQueued.end());
        EXPECT_LT(itLeave - aQueued.begin(), itStart - aQueued.begin());
        // Leaving the cut-scene word spends its counted hide: the interface is up for the dialog
        // and stays up after it, the cut scene being over.
        EXPECT_FALSE(World().m_cUIManager.m_bHidden);
        EXPECT_EQ(World().m_nHideInterfaceCount, nHides - 1);
        RunMessages();
        EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_DIALOG);
        EXPECT_EQ(World().m_nAreaChangeDelay, CMessageCutSceneMode::AREA_CHANGE_DELAY);
        World().UpdateDialog(FALSE, TRUE);
        EXPECT_FALSE(World().m_cUIManager.m_bHidden);
        World().m_cUIManager.m_bHidden = FALSE;
        World().m_nHideInterfaceCount = 0;
        RunMessages();
    }
}

// The camera goes back to where the dialog started: scrolled when the view is at most 700 pixels
// away, a jump beyond.
TEST_F(CScreenWorldDialogTest, CameraScrollsBackWithin700PixelsAndJumpsBeyond)
{
    CGameArea& area = m_world.Area();
    INT x0 = 0;
    INT y0 = 0;
    area.m_cOmnara.GetViewPosition(x0, y0);
    const RECT rStart = area.m_cOmnara.rViewPort;
    struct SCase {
        LONG nAway;
        SHORT nSpeed;
    } aCases[] = { { 300, 16 }, { 700, 16 }, { 701, 0 }, { 1400, 0 } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nAway);
        area.m_cOmnara.SetViewPosition(x0, y0, TRUE);
        ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, "DWPAUSE"));
        EXPECT_EQ(World().m_ptDialogScroll.x, x0 - rStart.left);
        EXPECT_EQ(World().m_ptDialogScroll.y, y0 - rStart.top);
        EXPECT_EQ(World().m_dialogAreaResRef, area.m_resRef);
        // The small window comes back: its rectangle places the destination.
        const CPoint ptDest(x0 - rStart.left + COmnara::VIEWPORT_RECT_1.left, y0 - rStart.top + COmnara::VIEWPORT_RECT_1.top);
        area.m_cOmnara.nNewX = ptDest.x + c.nAway;
        area.m_cOmnara.nNewY = ptDest.y;
        World().UpdateDialog(FALSE, TRUE);
        EXPECT_EQ(area.m_cOmnara.ptScrollDest, ptDest);
        EXPECT_EQ(area.m_cOmnara.nScrollSpeed, CScreenWorld::ScrollSpeed(c.nSpeed));
        RunMessages();
    }
}

// The window that comes back: the one that was up, or the medium one when chat text was typed
// in the dialog window (the small window cannot hold it).
TEST_F(CScreenWorldDialogTest, RestoresTheWindowThatWasUpOrTheMediumOneAfterUnsentChat)
{
    CUIPanel* pDialogPanel = World().m_cUIManager.GetPanel(29);
    ASSERT_NE(pDialogPanel, nullptr);
    CHU_CONTROL_EDIT record {};
    record.nId = 7;
    record.x = 10;
    record.y = 200;
    record.nWidth = 200;
    record.nHeight = 20;
    record.nMaxLength = 64;
    auto* pEdit = new CUIControlEdit(pDialogPanel, &record, FALSE);
    pDialogPanel->AddControl(pEdit);
    struct SCase {
        const char* szChat;
        DWORD nWindow;
    } aCases[] = { { "", 4 }, { "hello there", 12 } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szChat);
        ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, "DWPAUSE"));
        pEdit->SetText(c.szChat);
        World().UpdateDialog(FALSE, TRUE);
        EXPECT_TRUE(PanelActive(c.nWindow));
        EXPECT_EQ(World().m_nRestoreTextPanelId, static_cast<INT>(c.nWindow));
        const DWORD nControl = c.nWindow == 4 ? 3 : 1;
        EXPECT_EQ(World().m_pActiveTextDisplay, World().m_cUIManager.GetPanel(c.nWindow)->GetControl(nControl));
        RunMessages();
        World().SwitchTextWindow(c.nWindow, 4, 3);
    }
}

// A machine that only watches closes the display on the owner's close notice (force), never on
// its own, and sends no notice itself.
TEST_F(CScreenWorldDialogTest, WatcherClosesOnlyOnTheOwnersNotice)
{
    ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, "DWPAUSE"));
    World().m_bDialogOwner = FALSE;
    Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG_WATCH);
    Mark();
    World().UpdateDialog(FALSE, TRUE);
    EXPECT_EQ(World().GetTopPopupId(), 29);
    EXPECT_TRUE(PanelActive(29));
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_DIALOG_WATCH);
    World().UpdateDialog(TRUE, TRUE);
    EXPECT_EQ(FindQueued<CMessageUpdateDialog>(), nullptr);
    EXPECT_EQ(World().GetTopPopupId(), -1);
    EXPECT_FALSE(PanelActive(29));
    EXPECT_TRUE(PanelActive(4));
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
    EXPECT_EQ(World().m_bPaused, 0);
    RunMessages();
}

// Starts that fail change no panel: no dialog name, a hostile speaker refusing the player (sound
// 33), no state whose condition holds (the display put back exactly). A hostile speaker talks when
// the player did not start the talk.
TEST_F(CScreenWorldDialogTest, RefusalsLeaveTheScreenAsItWas)
{
    struct SCase {
        const char* szWhat;
        const char* szDialog;
        BYTE nEA;
        BOOL bPlayer;
        bool bStarts;
        bool bRefusalSound;
    } aCases[] = {
        { "no name", "", 128, TRUE, false, false },
        { "hostile, player's talk", "DWPAUSE", 255, TRUE, false, true },
        { "hostile, not the player's", "DWPAUSE", 255, FALSE, true, false },
        { "no opening state", "DWNONE", 128, TRUE, false, false },
    };
    Speaker()->m_dialog = CResRef();
    World().DisplayText(CString("A"), CString("first"), -1, FALSE);
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        Speaker()->GetAIType().m_ea = c.nEA;
        const int nParagraphs = Paragraphs();
        const POSITION posTop = World().GetTopLinePos();
        Mark();
        EXPECT_EQ(World().StartDialog(Talker(), Speaker(), c.bPlayer, FALSE, c.szDialog) != FALSE, c.bStarts);
        CMessagePlaySoundSet* pSound = FindQueued<CMessagePlaySoundSet>();
        EXPECT_EQ(pSound != nullptr && pSound->m_nSoundType == 33, c.bRefusalSound);
        if (c.bStarts) {
            World().UpdateDialog(FALSE, TRUE);
            RunMessages();
            continue;
        }
        EXPECT_EQ(World().GetTopPopupId(), -1);
        EXPECT_TRUE(PanelActive(4));
        EXPECT_FALSE(PanelActive(29));
        EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
        EXPECT_EQ(World().m_bPaused, 0);
        EXPECT_NE(Game().GetWorldTimer().m_active, 0);
        EXPECT_EQ(Paragraphs(), nParagraphs);
        EXPECT_EQ(World().GetTopLinePos(), posTop);
        RunMessages();
    }
    Speaker()->GetAIType().m_ea = 128;
}

// The time-of-day tokens at their edges, for the first day and a later one.
TEST_F(CScreenWorldDialogTest, TimeOfDayTokensAtTheirEdges)
{
    struct SCase {
        DWORD nTime;
        const char* szDayNight;
        const char* szDayNightAll;
    } aCases[] = {
        { 0, "#4389", "#4389" },
        { 26999, "#4389", "#4389" },
        { 27000, "#4388", "#4390" },
        { 54000, "#4388", "#4391" },
        { 81000, "#4388", "#4392" },
        { 94499, "#4388", "#4392" },
        { 94500, "#4389", "#4392" },
        { 98999, "#4389", "#4392" },
        { 99000, "#4389", "#4389" },
        { 3 * 108000 + 27000, "#4388", "#4390" },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.nTime);
        Game().GetWorldTimer().m_gameTime = c.nTime;
        World().SetDialogTokens(Talker());
        EXPECT_EQ(Token("DAYNIGHT"), c.szDayNight);
        EXPECT_EQ(Token("DAYNIGHTALL"), c.szDayNightAll);
    }
}

// Names, race and the gender words: an empty party slot keeps its old value, an unknown race
// gives an empty text, a female talker switches the dialog texts to the female table. A name
// holding a token stays as typed (the substitution does not expand inside a value). The race
// word is fetched before the table is chosen, so it comes from the table of the dialog before.
TEST_F(CScreenWorldDialogTest, NameRaceAndGenderTokens)
{
    g_pTavrelTessel->m_cTlkTable.SetToken("PLAYER5", "kept");
    Talker()->m_sName = "Ann <GABBER>";
    m_world.Sprite(m_world.Party(1))->m_sName = "Bo";
    struct SCase {
        BYTE nRace;
        BYTE nGender;
        const char* szRace;
        const char* szSirMaam;
        const char* szHimHer;
        BYTE nVariant;
    } aCases[] = {
        { 1, 1, "#7193", "#27473", "#27488", g_nTlkVariantMale },
        { 153, 2, "#8332", "F#27475", "F#27487", g_nTlkVariantFemale },
        { 99, 2, "", "F#27475", "F#27487", g_nTlkVariantFemale },
        { 7, 0, "F#53186", "#27473", "#27488", g_nTlkVariantMale },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(static_cast<int>(c.nRace));
        Talker()->GetAIType().m_race = c.nRace;
        Talker()->GetAIType().m_gender = c.nGender;
        World().SetDialogTokens(Talker());
        EXPECT_EQ(Token("GABBER"), "Ann <GABBER>");
        EXPECT_EQ(Token("PLAYER1"), "Ann <GABBER>");
        EXPECT_EQ(Token("PLAYER2"), "Bo");
        EXPECT_EQ(Token("PLAYER5"), "kept");
        EXPECT_EQ(Token("RACE"), c.szRace);
        EXPECT_EQ(Token("SIRMAAM"), c.szSirMaam);
        EXPECT_EQ(Token("HIMHER"), c.szHimHer);
        EXPECT_EQ(g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant.load(), c.nVariant);
    }
    // The value is substituted once: the token inside the name stays as it is.
    CString sText("Hail, <GABBER>!");
    g_pTavrelTessel->m_cTlkTable.SubstituteTokens(sText, CTlkTable::FLAG_TOKENS);
    EXPECT_STREQ(static_cast<const char*>(sText), "Hail, Ann <GABBER>!");
}

// The dialog bar's continue button follows the shown state: a state that waits for the player
// (here one without replies, whose only way on is the end) switches it on, on the owner's machine;
// Enter clicks it, which hands the button's reply to the dialog and switches it off, and the
// dialog's next step ends the conversation. The speaker's portrait shows with each of its lines
// and is cleared at the close.
TEST_F(CScreenWorldDialogTest, EnterClicksTheContinueButtonTheShownStateSwitchesOn)
{
    CUIPanel* pBar = World().m_cUIManager.GetPanel(CScreenWorld::PANEL_DIALOG_BAR);
    CUIPanel* pWindow = World().m_cUIManager.GetPanel(29);
    ASSERT_NE(pBar, nullptr);
    ASSERT_NE(pWindow, nullptr);
    CHU_CONTROL_BUTTON record {};
    record.x = 400;
    record.y = 4;
    record.nWidth = 80;
    record.nHeight = 30;
    auto* pContinue = new CUIControlButtonWorldContinue(pBar, &record);
    pBar->AddControl(pContinue);
    record.nId = 4;
    record.x = 8;
    auto* pPicture = new CUIControlButtonWorldDialogPicture(pWindow, &record);
    pWindow->AddControl(pPicture);
    CCreatureFileHeader::SetResRef(Speaker()->m_baseStats.m_portraitLarge, CResRef("DWFACE"));
    auto Enter = [this]() {
        World().m_pVirtualKeysFlags[0] = VK_RETURN;
        World().OnKeyDown(1);
    };

    ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, "DWPAUSE"));
    EXPECT_FALSE(pContinue->m_bActive);
    // Enter before the button is on does nothing.
    Enter();
    EXPECT_EQ(World().m_bDialogContinue, 0);
    RunMessages();
    CGameDialog* pDialog = World().m_pGameDialog;
    ASSERT_NE(pDialog, nullptr);
    ASSERT_TRUE(pDialog->m_bStateShown);
    EXPECT_TRUE(pContinue->m_bActive);
    EXPECT_EQ(pPicture->m_cResPicture, CResRef("DWFACE"));
    EXPECT_EQ(pPicture->m_nLine, pDialog->GetState(pDialog->m_nCurrentState)->m_nIndex);

    Enter();
    EXPECT_EQ(World().m_bDialogContinue, 1);
    EXPECT_FALSE(pContinue->m_bActive);
    EXPECT_EQ(pDialog->m_nReplySelection, CGameDialog::SELECTION_LEAVE);
    // A second Enter finds the button off.
    World().m_bDialogContinue = 0;
    Enter();
    EXPECT_EQ(World().m_bDialogContinue, 0);

    pDialog->Execute();
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
    EXPECT_EQ(World().GetTopPopupId(), -1);
    EXPECT_FALSE(PanelActive(29));
    EXPECT_TRUE(PanelActive(3));
    EXPECT_TRUE(pPicture->m_cResPicture.IsEmpty());
    EXPECT_EQ(pPicture->m_nLine, -1);
    RunMessages();
}

// A speaker's line that takes the view into another area jumps it; in a session the visible area
// then shows its timed notice (text 10467 for a second), from the next tick on, when no creature
// is held. Outside a session a jump shows nothing.
TEST_F(CScreenWorldDialogTest, AJumpOfTheViewInASessionShowsTheNoticeAtTheNextTick)
{
    for (const BOOL bSession : { FALSE, TRUE }) {
        SCOPED_TRACE(bSession);
        ASSERT_TRUE(World().StartDialog(Talker(), Speaker(), TRUE, FALSE, "DWPAUSE"));
        RunMessages();
        CGameDialog* pDialog = World().m_pGameDialog;
        ASSERT_NE(pDialog, nullptr);
        ASSERT_TRUE(pDialog->m_bStateShown);
        COmnara& view = m_world.Area().m_cOmnara;
        view.EndTextScreen();
        // The next line is shown with another area in view.
        m_world.HideVisibleArea();
        g_pTavrelTessel->cNetwork.m_bSessionOpen = bSession;
        pDialog->ShowState(pDialog->m_nCurrentState, Speaker(), FALSE, FALSE);
        g_pTavrelTessel->cNetwork.m_bSessionOpen = FALSE;
        ASSERT_EQ(Game().GetVisibleArea(), &m_world.Area());
        EXPECT_EQ(view.bTextScreen, 0);
        World().AsynchronousUpdate(FALSE);
        EXPECT_EQ(view.bTextScreen, bSession ? 1 : 0);
        if (bSession) {
            EXPECT_EQ(view.strTextScreen, CScreenWorld::STRREF_VIEW_JUMPED);
            EXPECT_TRUE(view.cTextScreenPicture.m_resBitmap.GetResRef().IsEmpty());
        }
        EXPECT_EQ(World().m_bDialogViewJumped.load(), 0);
        view.EndTextScreen();
        if (Game().GetGameSave().m_mode != CGameSave::INPUT_MODE_NORMAL) {
            World().UpdateDialog(FALSE, TRUE);
        }
        RunMessages();
    }
}

// The party's export at the end of the game (the world screen's game's-end sequence) numbers the
// files CHAR1, CHAR2, ... over the members marked for export only: a member without the mark
// leaves no gap.
TEST_F(CScreenWorldDialogTest, ThePartysExportNumbersTheMarkedMembersWithoutAGap)
{
    namespace fs = std::filesystem;
    const fs::path characters = fs::path(m_world.Folder()) / "exported";
    fs::create_directories(characters);
    Game().m_sCharactersDir = (characters.string() + "/").c_str();
    const char* aNames[] = { "Annwyl", "Borrowen", "Cyrilla", "Dagmarth" };
    for (int n = 0; n < LuaTestWorld::PARTY_SIZE; n++) {
        CGameSprite* pMember = m_world.Sprite(m_world.Party(n));
        ASSERT_NE(pMember, nullptr);
        pMember->m_sName = aNames[n];
        // Borrowen is not marked for export.
        if (n == 1) {
            pMember->m_baseStats.m_flags &= ~0x800u;
        } else {
            pMember->m_baseStats.m_flags |= 0x800u;
        }
    }
    ASSERT_TRUE(World().ExportPartyCharacters());
    EXPECT_NE(World().m_bGameEnding, 0);
    World().m_bGameEnding = 0;
    // The character files by their upper-case names, and the name each holds.
    std::vector<std::pair<std::string, std::string>> aFiles;
    for (const fs::directory_entry& entry : fs::directory_iterator(characters)) {
        std::string sFile = entry.path().filename().string();
        std::transform(sFile.begin(), sFile.end(), sFile.begin(), [](unsigned char c) { return std::toupper(c); });
        if (sFile.size() < 4 || sFile.substr(sFile.size() - 4) != ".CHR") {
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string sBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::string sHolder;
        for (const char* szName : aNames) {
            if (sBytes.find(szName) != std::string::npos) {
                sHolder = szName;
            }
        }
        aFiles.emplace_back(sFile, sHolder);
    }
    std::sort(aFiles.begin(), aFiles.end());
    const std::vector<std::pair<std::string, std::string>> aExpected
        = { { "CHAR1.CHR", "Annwyl" }, { "CHAR2.CHR", "Cyrilla" }, { "CHAR3.CHR", "Dagmarth" } };
    EXPECT_EQ(aFiles, aExpected);
}

} // namespace
