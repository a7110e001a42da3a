// The world screen's keys: the dispatch order of normal play (edit capture, the key trigger,
// debug chords, fixed keys, key map), the restricted keys of dialogs and cut-scenes, the fixed
// keys (party, bar, Escape, message window) and the key map's actions.
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BarSpellFiles.h"
#include "../area/AreaPointerFixture.h"
#include "CAIGroup.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameEffect.h"
#include "CGameEffectList.h"
#include "CGameText.h"
#include "COmnButtonArray.h"
#include "CUIControlButton.h"
#include "CUIControlButtonWorld.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CVidOmn.h"
#include "../ui/UiProbeControl.h"
#include "win32/VirtualKeys.h"

namespace {

// A button that counts its clicks.
class CKeysClickButton : public CUIControlButton {
public:
    CKeysClickButton(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pRecord)
        : CUIControlButton(pPanel, pRecord, MOUSE_LBUTTON, 0)
    {
    }
    void OnLButtonClick(int /*x*/, int /*y*/) override { m_nClicks++; }
    int m_nClicks = 0;
};

std::vector<std::string> s_aGroupTrace;
std::vector<int> s_aScreens;
std::vector<std::string> s_aQuickLoads;

// The talk-table texts the key map shows.
constexpr STRREF TEXT_SAVED = 10237;
constexpr STRREF TEXT_PAUSE_NOTICE = 19253;

class CScreenWorldKeysTest : public AreaPointerFixture {
protected:
    void SetUp() override
    {
        AreaPointerFixture::SetUp();
        BarSpellFiles::Add(m_shell, *m_pApp);
        m_pGame->m_group.RemoveAll();
        m_pGame->m_bGameLoaded = TRUE;
        m_pGame->m_gameSave.m_mode = 0xFFFFFFFFu;
        m_pArea->m_resRef = CResRef("KEYAREA");
        // The area view leaves the screen's bottom 100 rows to the panels.
        m_pArea->m_cOmnara.rViewPort = CRect(0, 0, 800, 500);
        // The action bar's twelve buttons, the small message window with its size control and
        // display, the dialog bar's button, the dialog window's display.
        CUIPanel* pBar = AddPanel(*m_pWorld, CScreenWorld::PANEL_BOTTOM_BAR, 0, 500, 800, 100);
        for (DWORD n = 0; n < 12; n++) {
            AddButton<CUIControlButtonWorldAction>(pBar, n, static_cast<WORD>(n * 50), 500, 44, 44);
        }
        CUIPanel* pSmall = AddPanel(*m_pWorld, 4, 600, 500, 200, 100);
        m_pSmall = AddDisplay(pSmall, 3);
        m_pSizeProbe = UiProbeControl::Add(pSmall, 2, 10, 4, 20, 20, &m_aProbeLog);
        m_pWorld->m_pActiveTextDisplay = m_pSmall;
        CUIPanel* pDialogBar = AddPanel(*m_pWorld, CScreenWorld::PANEL_DIALOG_BAR, 0, 500, 800, 100);
        m_pDialogButton = AddButton<CKeysClickButton>(pDialogBar, 0, 700, 550, 80, 30);
        pDialogBar->SetControlsActive(FALSE);
        CUIPanel* pDialogWindow = AddPanel(*m_pWorld, 29, 0, 300, 800, 200);
        m_pDialogDisplay = AddDisplay(pDialogWindow, 1);
        pDialogWindow->SetActive(FALSE);
        // The session's medium message window, with its display and the chat edit the chat key
        // opens.
        CUIPanel* pMedium = AddPanel(*m_pWorld, 22, 0, 400, 800, 200);
        AddDisplay(pMedium, 1);
        CHU_CONTROL_EDIT edit {};
        edit.nId = 4;
        edit.x = 10;
        edit.y = 170;
        edit.nWidth = 400;
        edit.nHeight = 20;
        edit.nMaxLength = 64;
        m_pChatEdit = new CUIControlEdit(pMedium, &edit, FALSE);
        pMedium->AddControl(m_pChatEdit);
        pMedium->SetActive(FALSE);
        m_shell.WriteFile("dialog.tlk",
            ShellFixture::TalkTable({ { TEXT_SAVED, "Saved." }, { TEXT_PAUSE_NOTICE, "Not while paused." } }));
        ASSERT_TRUE(
            m_pApp->m_cTlkTable.AddTlkFile((m_shell.Folder() / "dialog.tlk").c_str(), 0, g_nTlkVariantMale, TRUE));

        s_aGroupTrace.clear();
        s_aScreens.clear();
        s_aQuickLoads.clear();
        CAIGroup::s_pfnTrace = [](const char* szLine) { s_aGroupTrace.push_back(szLine); };
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aScreens.push_back(nScreen); };
        CScreenWorld::s_pfnQuickLoadHook = [](const CString& sName) { s_aQuickLoads.push_back(std::string(sName)); };
        // Every screen switch is only recorded: the active screen stays the world screen.
        m_pApp->m_pActiveEngine = m_pWorld.get();
        memset(m_pGame->m_pKeymap, 0, sizeof(m_pGame->m_pKeymap));
        memset(m_pGame->m_pKeymapFlags, 0, sizeof(m_pGame->m_pKeymapFlags));
        m_pWorld->m_bDebugMode = FALSE;
        m_pGame->m_cOptions.m_bDebugMode = 0;
        m_pGame->m_cOptions.m_bCheatsEnabled = 0;
        m_pGame->m_worldTime.m_active = 1;
        m_pArea->m_nStartDelay = 0;
        CTestCallLog::Clear();
    }
    void TearDown() override
    {
        CAIGroup::s_pfnTrace = nullptr;
        CTavrelEngine::s_pfnSwitchToScreenHook = nullptr;
        CScreenWorld::s_pfnQuickLoadHook = nullptr;
        m_pWorld->m_cUIManager.ClearCapture();
        CGameDialog& dialog = m_pWorld->m_cGameDialog;
        for (INT n = 0; n < dialog.m_states.GetSize(); n++) {
            delete static_cast<CGameDialogState*>(dialog.m_states.GetAt(n));
        }
        dialog.m_states.RemoveAll();
        m_pWorld->m_cUIManager.m_bHidden = FALSE;
        m_pWorld->m_bPaused = 0;
        m_pWorld->m_nPauseNoticeDelay = 0;
        m_pGame->m_group.RemoveAll();
        m_pGame->m_nCharacters = 0;
        m_pGame->m_nState = 0;
        m_pGame->m_bExpansion = 0;
        m_pGame->m_cButtonArray.m_nSelectedType = COmnButtonArray::TYPE_NONE;
        m_pGame->m_cButtonArray.SetState(0);
        m_pGame->m_bGameLoaded = FALSE;
        m_pApp->cNetwork.m_bSessionOpen = FALSE;
        m_pApp->m_bFrameStepRequest = FALSE;
        AreaPointerFixture::TearDown();
    }

    CUIControlTextDisplay* AddDisplay(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.x = 10;
        record.y = 10;
        record.nWidth = 180;
        record.nHeight = 60;
        record.nScrollBarId = 0xFFFFFFFF;
        auto* pDisplay = new CUIControlTextDisplay(pPanel, &record, TRUE);
        pPanel->AddControl(pDisplay);
        return pDisplay;
    }

    // A party of n creatures in portrait order, far apart so that centring on one moves the view.
    std::vector<LONG> Party(INT n)
    {
        std::vector<LONG> aIds;
        for (INT i = 0; i < n; i++) {
            const LONG x = 100 + 180 * i;
            CPointerCreature* p = AddCreature(CRect(x - 10, 690, x + 10, 710));
            p->m_nVisibleCount = 1;
            m_pGame->m_characterPortraits[i] = p->GetId();
            aIds.push_back(p->GetId());
        }
        m_pGame->m_nCharacters = static_cast<SHORT>(n);
        return aIds;
    }
    // A lone leader of the class, selected (its bar shown).
    CPointerCreature* Leader(BYTE nClass)
    {
        CPointerCreature* p = AddCreature(CRect(90, 90, 110, 110));
        p->m_typeAI.m_class = nClass;
        SetGroup({ p->GetId() });
        m_pGame->UpdateActionBar();
        return p;
    }
    static void Memorise(CGameSprite* p, const char* szSpell)
    {
        auto* pSpell = new CCreatureFileMemorizedSpell();
        pSpell->m_spellId = CResRef(szSpell);
        pSpell->m_flags = CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        p->m_memorizedSpellsMage[0].AddTail(pSpell);
    }
    void Bind(SHORT nIndex, BYTE nKey, BYTE nCtrl = 0)
    {
        m_pGame->m_pKeymap[nIndex] = nKey;
        m_pGame->m_pKeymapFlags[nIndex] = nCtrl;
    }
    // The keys fire in one frame, in this order, with the modifiers given.
    void Press(const std::vector<BYTE>& aKeys, BOOL bCtrl = FALSE, BOOL bShift = FALSE, SHORT nCount = SHRT_MIN)
    {
        for (size_t n = 0; n < aKeys.size() && n < CScreenWorld::NUM_VIRTUAL_KEYS; n++) {
            m_pWorld->m_pVirtualKeysFlags[n] = aKeys[n];
        }
        m_pWorld->SetCtrlKey(bCtrl);
        m_pWorld->SetShiftKey(bShift);
        m_pWorld->OnKeyDown(nCount != SHRT_MIN ? nCount : static_cast<SHORT>(aKeys.size()));
        m_pWorld->SetCtrlKey(FALSE);
        m_pWorld->SetShiftKey(FALSE);
    }
    std::vector<LONG> Selection()
    {
        std::vector<LONG> a;
        LONG* p = m_pGame->m_group.GetGroupList();
        for (INT i = 0; p != nullptr && i < m_pGame->m_group.GetCount(); i++) {
            a.push_back(p[i]);
        }
        delete[] p;
        return a;
    }
    CPoint View()
    {
        INT x = 0;
        INT y = 0;
        m_pArea->m_cOmnara.GetViewPosition(x, y);
        return CPoint(x, y);
    }
    static int Triggers()
    {
        int n = 0;
        for (const std::string& s : s_aGroupTrace) {
            n += s == "CAIGroup::AddTriggerToAll" ? 1 : 0;
        }
        return n;
    }
    // The party member of portrait n.
    CGameSprite* HitPointTextOwner(SHORT n)
    {
        CGameObject* pObject = nullptr;
        const LONG id = m_pGame->m_characterPortraits[n];
        if (m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
            != CGameObjectArray::SUCCESS) {
            return nullptr;
        }
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return static_cast<CGameSprite*>(pObject);
    }
    static int Logged(const std::string& sPrefix)
    {
        int n = 0;
        for (const std::string& s : CTestCallLog::Entries()) {
            n += s.rfind(sPrefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    // The small window's entries, as "text|colour".
    std::vector<std::string> Messages()
    {
        std::vector<std::string> a;
        CString sName;
        CString sText;
        for (int n = 0; m_pSmall->GetItemStrings(n, sName, sText); n++) {
            COLORREF rgb = 0;
            m_pSmall->GetItemTextColor(n, rgb);
            a.push_back(std::string(sText) + "|" + std::to_string(rgb));
        }
        return a;
    }
    CGameDialogState* DialogWithReplies(std::vector<BYTE> aNumbers)
    {
        auto* pState = new CGameDialogState();
        for (BYTE nNumber : aNumbers) {
            auto* pReply = new CGameDialogReply();
            pReply->m_nNumber = nNumber;
            // Listed: a paragraph of the window (any line position will do here).
            pReply->m_pEntry = nNumber != 0 ? reinterpret_cast<POSITION>(&m_aProbeLog) : NULL;
            pState->Add(pReply);
        }
        CGameDialog& dialog = m_pWorld->m_cGameDialog;
        dialog.m_states.Add(pState);
        dialog.m_nCurrentState = dialog.m_states.GetSize() - 1;
        dialog.m_nReplySelection = -1;
        return pState;
    }

    CUIControlTextDisplay* m_pSmall = nullptr;
    CUIControlTextDisplay* m_pDialogDisplay = nullptr;
    UiProbeControl* m_pSizeProbe = nullptr;
    CKeysClickButton* m_pDialogButton = nullptr;
    CUIControlEdit* m_pChatEdit = nullptr;
    std::vector<std::string> m_aProbeLog;
};

// Normal play: every key reaches the selection's scripts before it acts; with the debug keys on a
// Ctrl key is a chord that ends the frame's keys (the key map's Ctrl entries do not act); a fixed
// key never reaches the key map; of two entries bound alike the lower one acts; a key buffer
// count beyond the key table takes the table's keys only.
TEST_F(CScreenWorldKeysTest, NormalPlayDispatchOrder)
{
    Party(1);
    SetGroup({ m_pGame->m_characterPortraits[0] });
    const struct {
        const char* szName;
        BOOL bDebugKeys;
        BOOL bCtrl;
        std::vector<BYTE> aKeys;
        int nTriggers;
        std::vector<int> aScreens;
        BYTE bPaused;
    } aCases[] = {
        { "a debug chord ends the frame", TRUE, TRUE, { 'A', 'B' }, 1, {}, 0 },
        { "Ctrl entries act with the debug keys off", FALSE, TRUE, { 'A', 'B' }, 2, { 3, 2 }, 0 },
        { "an entry without Ctrl needs Ctrl up", FALSE, TRUE, { 'J' }, 1, {}, 0 },
        { "the lower entry wins", FALSE, FALSE, { 'J' }, 1, { 1 }, 0 },
        { "a fixed key never reaches the key map", FALSE, FALSE, { VK_SPACE }, 1, {}, 1 },
        { "debug keys without Ctrl", TRUE, FALSE, { 'J', 'J' }, 2, { 1, 1 }, 0 },
    };
    Bind(0, 'A', 1); // inventory, with Ctrl
    Bind(3, 'B', 1); // journal, with Ctrl
    Bind(4, 'J'); // area map
    Bind(5, 'J'); // mage spells: never reached
    Bind(7, VK_SPACE); // options: never reached
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        s_aGroupTrace.clear();
        s_aScreens.clear();
        m_pWorld->m_bPaused = 0;
        m_pWorld->m_bDebugMode = c.bDebugKeys;
        Press(c.aKeys, c.bCtrl);
        EXPECT_EQ(Triggers(), c.nTriggers);
        EXPECT_EQ(s_aScreens, c.aScreens);
        EXPECT_EQ(m_pWorld->m_bPaused, c.bPaused);
    }
}

// The count the polling hands over is never trusted beyond the key table: a count far past it,
// or a negative one, reads no byte outside the frame's buffer.
TEST_F(CScreenWorldKeysTest, KeyBufferLongerThanTheTable)
{
    Bind(4, 'J');
    for (const SHORT nCount : { SHORT(32000), SHORT(94), SHORT(-5) }) {
        SCOPED_TRACE(nCount);
        s_aScreens.clear();
        Press(std::vector<BYTE>(CScreenWorld::NUM_VIRTUAL_KEYS, 'J'), FALSE, FALSE, nCount);
        EXPECT_EQ(s_aScreens.size(), nCount < 0 ? 0u : static_cast<size_t>(CScreenWorld::NUM_VIRTUAL_KEYS));
    }
}

// Dialogs and cut-scenes: nothing is posted to scripts and only Tab, Print Screen, Enter, the chat
// entry, Ctrl+], the reply digits and the message-window keys act. Digits pick the reply with
// that number only on the dialog owner's machine, with the dialog window current and the dialog
// button off; Enter clicks the button when it is on and does nothing else (the shown state is not
// continued behind the button's back). The chat key, in a session, brings the medium window up
// and gives its chat edit the keyboard.
TEST_F(CScreenWorldKeysTest, RestrictedRegimeKeys)
{
    Party(2);
    SetGroup({ m_pGame->m_characterPortraits[0] });
    m_pGame->m_cButtonArray.SetState(1);
    Bind(26, 'C');
    Bind(4, 'J');
    DialogWithReplies({ 1, 0, 3, 2 });
    CGameDialog& dialog = m_pWorld->m_cGameDialog;
    dialog.m_bStateShown = TRUE;
    m_pWorld->m_pGameDialog = &dialog;
    CUIPanel* pDialogBar = m_pWorld->m_cUIManager.GetPanel(CScreenWorld::PANEL_DIALOG_BAR);
    CUIPanel* pSmall = m_pWorld->m_cUIManager.GetPanel(4);
    CUIPanel* pMedium = m_pWorld->m_cUIManager.GetPanel(22);

    const struct {
        const char* szName;
        DWORD nMode;
        BYTE bOwner;
        BOOL bDialogWindow;
        BOOL bButtonOn;
        BOOL bSession;
        BOOL bCtrl;
        std::vector<BYTE> aKeys;
        LONG nReply;
        int nClicks;
        int nChats;
        BOOL bStep;
    } aCases[] = {
        { "digit of the owner", 0x182, 1, TRUE, FALSE, FALSE, FALSE, { '2' }, 3, 0, 0, FALSE },
        { "numpad digit", 0x182, 1, TRUE, FALSE, FALSE, FALSE, { VK_NUMPAD3 }, 2, 0, 0, FALSE },
        { "digit without a listed reply", 0x182, 1, TRUE, FALSE, FALSE, FALSE, { '4' }, -1, 0, 0, FALSE },
        { "digit of a watcher", 0x182, 0, TRUE, FALSE, FALSE, FALSE, { '2' }, -1, 0, 0, FALSE },
        { "digit with the small window", 0x182, 1, FALSE, FALSE, FALSE, FALSE, { '2' }, -1, 0, 0, FALSE },
        { "digit with the button on", 0x182, 1, TRUE, TRUE, FALSE, FALSE, { '2' }, -1, 0, 0, FALSE },
        { "Enter with the button on", 0x182, 1, TRUE, TRUE, FALSE, FALSE, { VK_RETURN }, -1, 1, 0, FALSE },
        { "Enter with the button off", 0x182, 1, TRUE, FALSE, FALSE, FALSE, { VK_RETURN }, -1, 0, 0, FALSE },
        { "chat outside a session", 0x1016E, 0, FALSE, FALSE, FALSE, FALSE, { 'C' }, -1, 0, 0, FALSE },
        { "chat in a session", 0x1016E, 0, FALSE, FALSE, TRUE, FALSE, { 'C' }, -1, 0, 1, FALSE },
        { "Ctrl+] hurries the cut-scene", 0x1016E, 0, FALSE, FALSE, FALSE, TRUE, { VK_OEM_6 }, -1, 0, 0, TRUE },
        { "Ctrl+] in a session", 0x1016E, 0, FALSE, FALSE, TRUE, TRUE, { VK_OEM_6 }, -1, 0, 0, FALSE },
        { "other keys", 0x182, 1, TRUE, FALSE, FALSE, FALSE, { VK_SPACE, VK_F1, 'A', 'J', VK_ESCAPE, '1' + 5 }, -1,
            0, 0, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pGame->m_gameSave.m_mode = c.nMode;
        m_pWorld->m_bDialogOwner = c.bOwner;
        m_pWorld->m_pActiveTextDisplay = c.bDialogWindow ? m_pDialogDisplay : m_pSmall;
        pDialogBar->SetControlsActive(c.bButtonOn);
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        m_pApp->m_bFrameStepRequest = FALSE;
        dialog.m_nReplySelection = -1;
        m_pDialogButton->m_nClicks = 0;
        m_pWorld->m_bDialogContinue = 0;
        pSmall->SetActive(TRUE);
        pSmall->SetControlsActive(TRUE);
        pMedium->SetActive(FALSE);
        m_pWorld->m_cUIManager.ClearCapture();
        s_aGroupTrace.clear();
        s_aScreens.clear();
        CTestCallLog::Clear();
        m_pWorld->m_bPaused = 0;

        Press(c.aKeys, c.bCtrl);
        EXPECT_EQ(dialog.m_nReplySelection, c.nReply);
        EXPECT_EQ(m_pDialogButton->m_nClicks, c.nClicks);
        EXPECT_EQ(pMedium->IsActive(), c.nChats != 0);
        EXPECT_EQ(pSmall->IsActive(), c.nChats == 0);
        EXPECT_EQ(m_pWorld->m_cUIManager.GetCapture(), c.nChats != 0 ? m_pChatEdit : nullptr);
        EXPECT_EQ(m_pWorld->m_bDialogContinue, 0);
        EXPECT_EQ(m_pApp->m_bFrameStepRequest.load(), c.bStep);
        EXPECT_EQ(Triggers(), 0);
        EXPECT_TRUE(s_aScreens.empty());
        EXPECT_EQ(m_pWorld->m_bPaused, 0);
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, 1);
    }
    m_pWorld->m_cUIManager.ClearCapture();
    m_pApp->cNetwork.m_bSessionOpen = FALSE;
    // Alt is never asked for: while it is held the screen gets no keys at all.
    EXPECT_FALSE(m_pWorld->CheckAltKey());
}

// Tab, in a cut-scene and in normal play: over the area view with nothing under the cursor it
// shows nothing in a cut-scene and the party's hit points with the container highlight in play;
// anywhere else it forces the tooltips (and in play shows the object's at once). Page Up clicks
// the small window's size control in both regimes, but not with the interface hidden.
TEST_F(CScreenWorldKeysTest, TabAndMessageWindowKeys)
{
    Party(2);
    m_pGame->m_cOptions.m_toolTips = 60;
    const struct {
        const char* szName;
        DWORD nMode;
        POINT ptCursor;
        LONG nPicked;
        BOOL bForced;
        int nHitPoints;
        INT nHighlight;
        LONG nTooltip;
    } aCases[] = {
        { "cut-scene over the empty view", 0x1016E, { 400, 300 }, -1, FALSE, 0, 0, 0 },
        { "cut-scene over a panel", 0x1016E, { 400, 550 }, -1, TRUE, 0, 0, 0 },
        { "cut-scene over an object", 0x1016E, { 400, 300 }, 7, TRUE, 0, 0, 0 },
        { "play over the empty view", 0xFFFFFFFF, { 400, 300 }, -1, FALSE, 2, 2, 0 },
        { "play over a panel", 0xFFFFFFFF, { 400, 550 }, -1, TRUE, 0, 0, 60 },
        { "play at the view's right edge", 0xFFFFFFFF, { 800, 300 }, -1, TRUE, 0, 0, 60 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pGame->m_gameSave.m_mode = c.nMode;
        m_pApp->m_ptPointer = c.ptCursor;
        m_pArea->m_ptMousePos = CPoint(c.ptCursor.x, c.ptCursor.y);
        m_pArea->m_iPicked = c.nPicked;
        m_pArea->m_nPickedTime = 0;
        m_pWorld->m_cUIManager.m_bForceToolTip = FALSE;
        m_pWorld->m_nContainerHighlightDelay = 0;
        CTestCallLog::Clear();
        for (SHORT n = 0; n < m_pGame->m_nCharacters; n++) {
            HitPointTextOwner(n)->m_lFloatingTextId = CGameObjectArray::INVALID_INDEX;
        }
        Press({ VK_TAB });
        EXPECT_EQ(m_pWorld->m_cUIManager.m_bForceToolTip, c.bForced);
        int nShown = 0;
        for (SHORT n = 0; n < m_pGame->m_nCharacters; n++) {
            nShown += HitPointTextOwner(n)->m_lFloatingTextId != CGameObjectArray::INVALID_INDEX ? 1 : 0;
        }
        EXPECT_EQ(nShown, c.nHitPoints);
        if (c.nHitPoints != 0) {
            // The Tab key's repeat delay (1) plus 1 is the new text's time.
            CGameObject* pText = nullptr;
            const LONG idText = HitPointTextOwner(0)->m_lFloatingTextId;
            ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(idText, CGameObjectArray::THREAD_ASYNCH, &pText, -1),
                CGameObjectArray::SUCCESS);
            ASSERT_NE(dynamic_cast<CGameText*>(pText), nullptr);
            EXPECT_EQ(static_cast<CGameText*>(pText)->m_nFadeTime, 2);
            m_pGame->m_cObjectArray.ReleaseShare(idText, CGameObjectArray::THREAD_ASYNCH, -1);
        }
        EXPECT_EQ(m_pWorld->m_nContainerHighlightDelay.load(), c.nHighlight);
        EXPECT_EQ(m_pArea->m_nPickedTime, c.nTooltip);
    }
    m_pArea->m_iPicked = -1;

    for (DWORD nMode : { 0xFFFFFFFFu, 0x182u }) {
        SCOPED_TRACE(nMode);
        m_pGame->m_gameSave.m_mode = nMode;
        m_aProbeLog.clear();
        Press({ VK_PRIOR });
        EXPECT_EQ(m_aProbeLog, std::vector<std::string>({ "2 OnLButtonUp 10 4" }));
        m_aProbeLog.clear();
        m_pWorld->m_cUIManager.m_bHidden = TRUE;
        Press({ VK_PRIOR });
        EXPECT_TRUE(m_aProbeLog.empty());
        m_pWorld->m_cUIManager.m_bHidden = FALSE;
    }
}

// The party keys: 3 twice selects the third member, then centres on it; 7 with five members
// selects the first two, 9 the fifth alone and again centres on it; - with three members does
// nothing; = with everyone selected centres on the group; Ctrl adds to the selection; with a
// target being chosen the member is the target and the selection stays.
TEST_F(CScreenWorldKeysTest, PartyKeys)
{
    const struct {
        const char* szName;
        INT nParty;
        std::vector<INT> aSelectedBefore;
        BYTE nKey;
        BOOL bCtrl;
        std::vector<INT> aSelectedAfter;
        INT nCentredOn; // -1: the view does not move
    } aCases[] = {
        { "3 selects the third", 6, { 0 }, '3', FALSE, { 2 }, -1 },
        { "3 again centres", 6, { 2 }, '3', FALSE, { 2 }, 2 },
        { "Ctrl+2 adds", 6, { 0 }, '2', TRUE, { 0, 1 }, -1 },
        { "7 with five", 5, { 4 }, '7', FALSE, { 0, 1 }, -1 },
        { "7 again centres", 5, { 0, 1 }, '7', FALSE, { 0, 1 }, 0 },
        { "9 with five", 5, { 0 }, '9', FALSE, { 4 }, -1 },
        { "9 again centres", 5, { 4 }, '9', FALSE, { 4 }, 4 },
        { "8 with two", 2, { 0 }, '8', FALSE, { 0 }, -1 },
        { "0 with four", 4, { 3 }, '0', FALSE, { 0, 1, 2 }, -1 },
        { "- with three", 3, { 0 }, VK_OEM_MINUS, FALSE, { 0 }, -1 },
        { "- with five", 5, { 0 }, VK_OEM_MINUS, FALSE, { 3, 4 }, -1 },
        { "= with all selected", 3, { 0, 1, 2 }, VK_OEM_PLUS, FALSE, { 0, 1, 2 }, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pGame->m_group.RemoveAll();
        m_apCreatures.clear();
        const std::vector<LONG> aIds = Party(c.nParty);
        for (INT n : c.aSelectedBefore) {
            m_pGame->SelectCharacter(aIds[n], FALSE);
        }
        m_pArea->m_cOmnara.SetViewPosition(0, 0, TRUE);
        Press({ c.nKey }, c.bCtrl);
        std::vector<LONG> aExpected;
        for (INT n : c.aSelectedAfter) {
            aExpected.push_back(aIds[n]);
        }
        EXPECT_EQ(Selection(), aExpected);
        if (c.nCentredOn < 0) {
            EXPECT_EQ(View(), CPoint(0, 0));
        } else {
            EXPECT_NE(View(), CPoint(0, 0));
            const LONG x = 100 + 180 * c.nCentredOn;
            EXPECT_EQ(View().x, std::max(0L, std::min(1024L - 800L, x - 400L)));
        }
    }

    // Targeting: member 2 gets the click at its position; the selection stays.
    m_pGame->m_group.RemoveAll();
    m_apCreatures.clear();
    const std::vector<LONG> aIds = Party(3);
    m_pGame->SelectCharacter(aIds[0], FALSE);
    m_pGame->m_nState = 2;
    CTestCallLog::Clear();
    Press({ '2' });
    EXPECT_EQ(Logged("Creature::OnLeftClick " + std::to_string(aIds[1]) + " 280 700"), 1);
    EXPECT_EQ(Selection(), std::vector<LONG>({ aIds[0] }));
}

// The bar's keys: F3 clicks button 2, Shift+F3 right-clicks it, neither with the bar hidden;
// three Escapes: the first ends the targeting, the second takes a choice bar back to the class
// bar, the third does nothing.
TEST_F(CScreenWorldKeysTest, BarKeysAndEscape)
{
    CPointerCreature* pLeader = Leader(1);
    COmnButtonArray& bar = m_pGame->m_cButtonArray;
    ASSERT_EQ(bar.m_nState, 1);
    ASSERT_EQ(bar.m_buttonTypes[2], COmnButtonArray::TYPE_QUICK_WEAPON + 1);

    // A left press uses the quick weapon; a right press (of a weapon with one ability) only
    // ends the modal action.
    const std::string sId = std::to_string(pLeader->GetId());
    // The use of a quick weapon starts by forgetting the game's pending target (state -1).
    CTestCallLog::Clear();
    m_pGame->m_nPendingTargetState = 7;
    Press({ VK_F3 });
    EXPECT_EQ(m_pGame->m_nPendingTargetState, -1);
    CTestCallLog::Clear();
    m_pGame->m_nPendingTargetState = 7;
    Press({ VK_F3 }, FALSE, TRUE);
    EXPECT_EQ(m_pGame->m_nPendingTargetState, 7);
    EXPECT_EQ(Logged("CGameSprite::SetModalState " + sId + " 0 0"), 1);
    m_pWorld->m_cUIManager.GetPanel(CScreenWorld::PANEL_BOTTOM_BAR)->SetActive(FALSE);
    CTestCallLog::Clear();
    Press({ VK_F3 });
    Press({ VK_F3 }, FALSE, TRUE);
    EXPECT_EQ(m_pGame->m_nPendingTargetState, 7);
    EXPECT_EQ(Logged("CGameSprite::SetModalState"), 0);
    EXPECT_EQ(bar.m_nState, 1);
    m_pWorld->m_cUIManager.GetPanel(CScreenWorld::PANEL_BOTTOM_BAR)->SetActive(TRUE);

    // Three Escapes.
    Memorise(pLeader, "SPWI101");
    bar.SetState(COmnButtonArray::STATE_SPELL_CHOICE);
    m_pGame->m_nState = 2;
    bar.m_nSelectedType = COmnButtonArray::TYPE_CAST_SPELL;
    m_pGame->m_nIconIndex = 9;
    pLeader->m_bRefreshStats = FALSE;
    Press({ VK_ESCAPE });
    EXPECT_EQ(m_pGame->m_nState.load(), 0);
    EXPECT_EQ(bar.m_nSelectedType, COmnButtonArray::TYPE_NONE);
    EXPECT_EQ(m_pGame->m_nIconIndex.load(), 4);
    EXPECT_EQ(bar.m_nState, COmnButtonArray::STATE_SPELL_CHOICE);
    EXPECT_FALSE(pLeader->m_bRefreshStats);
    // The second Escape takes one effect 280 without a resource name out of each of the leader's
    // lists: two such in each list and one with a name; one of the two is left in each.
    auto count280 = [](CGameEffectList& list, BOOL bNamed) {
        INT n = 0;
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* pEffect = static_cast<const CGameEffect*>(list.GetNext(pos));
            n += pEffect->m_effectId == 280 && pEffect->m_resource.IsEmpty() != bNamed ? 1 : 0;
        }
        return n;
    };
    for (CGameEffectList* pList : { &pLeader->m_equipedEffects, &pLeader->m_timedEffects }) {
        for (const char* szResource : { "", "", "ZZNAMED" }) {
            auto* pEffect = new CGameEffect();
            pEffect->m_effectId = 280;
            pEffect->m_resource = CResRef(szResource);
            pList->AddTail(pEffect);
        }
    }
    Press({ VK_ESCAPE });
    EXPECT_EQ(bar.m_nState, 1);
    EXPECT_TRUE(pLeader->m_bRefreshStats);
    for (CGameEffectList* pList : { &pLeader->m_equipedEffects, &pLeader->m_timedEffects }) {
        EXPECT_EQ(count280(*pList, FALSE), 1);
        EXPECT_EQ(count280(*pList, TRUE), 1);
    }
    pLeader->m_bRefreshStats = FALSE;
    Press({ VK_ESCAPE });
    EXPECT_EQ(bar.m_nState, 1);
    EXPECT_FALSE(pLeader->m_bRefreshStats);
}

// The key map's bar entries: a wizard spell key readies the spell for a caster and lights no
// button for a spell without a target; the cast-spell entry and the spell keys do nothing without
// the cast button (a fighter); a quick-slot entry clicks its slot, with Shift right-clicks it.
TEST_F(CScreenWorldKeysTest, KeyMapBarEntries)
{
    Bind(12, 'K'); // Cast Spell
    Bind(169, 'Z'); // SPWI101
    Bind(365, 'Y'); // SPCL900
    Bind(37, 'W'); // Weapon Slot 2
    const struct {
        const char* szName;
        BYTE nClass;
        BOOL bSpell;
        BYTE nKey;
        BOOL bShift;
        std::string sLogged;
        INT nState;
        INT nSelected;
    } aCases[] = {
        // The mage's spell picks a creature: the cast button stays lit while the game targets.
        { "spell key of a mage", 1, TRUE, 'Z', FALSE, "", 1, COmnButtonArray::TYPE_CAST_SPELL },
        { "spell key of a fighter", 2, FALSE, 'Z', FALSE, "", 2, 100 },
        { "cast spell of a mage", 1, TRUE, 'K', FALSE, "", COmnButtonArray::STATE_SPELL_CHOICE, 3 },
        { "cast spell of a fighter", 2, FALSE, 'K', FALSE, "", 2, 100 },
        { "ability without the special button", 1, TRUE, 'Y', FALSE, "", 1, 100 },
        { "weapon slot", 2, FALSE, 'W', FALSE, "", 2, 100 },
        { "weapon slot with Shift", 2, FALSE, 'W', TRUE, "CGameSprite::SetModalState %ld 0 0", 2, 100 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pGame->m_group.RemoveAll();
        m_apCreatures.clear();
        m_pGame->m_cButtonArray.SetState(0);
        CPointerCreature* pLeader = Leader(c.nClass);
        if (c.bSpell) {
            Memorise(pLeader, "SPWI101");
        }
        m_pGame->m_cButtonArray.RefreshState();
        CTestCallLog::Clear();
        m_pGame->m_nPendingTargetState = 7;
        Press({ c.nKey }, FALSE, c.bShift);
        // The spell key readies the spell (its button); the weapon slot uses quick weapon 1,
        // which first forgets the pending target.
        EXPECT_EQ(pLeader->m_currentButton.m_abilityId.m_spellResRef == CResRef("SPWI101"),
            c.nKey == 'Z' && c.bSpell);
        EXPECT_EQ(m_pGame->m_nPendingTargetState, c.nKey == 'W' && !c.bShift ? -1 : 7);
        if (!c.sLogged.empty()) {
            CString sLine;
            sLine.Format(c.sLogged.c_str(), static_cast<long>(pLeader->GetId()));
            EXPECT_EQ(Logged(std::string(sLine)), 1);
        }
        EXPECT_EQ(Logged("CGameSprite::SetModalState " + std::to_string(pLeader->GetId()) + " 0 1"),
            c.nKey == 'Z' && c.bSpell ? 1 : 0);
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nState, c.nState);
        EXPECT_EQ(m_pGame->m_cButtonArray.m_nSelectedType, c.nSelected);
    }
}

// Quick save: refused while the visible area counts its arrival down (an empty line) and while the
// game refuses (its reason's text), both in the quick-save green.
TEST_F(CScreenWorldKeysTest, QuickSaveRefusals)
{
    Bind(28, 'S');
    const std::string sGreen = std::to_string(CScreenWorld::QUICK_SAVE_TEXT_COLOR);
    const struct {
        const char* szName;
        BYTE nArrival;
        INT nPauseNotice;
        std::string sMessage;
    } aCases[] = {
        { "arrival countdown", 8, 0, "|" + sGreen },
        { "pause notice", 0, 5, "Not while paused.|" + sGreen },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pSmall->RemoveAll();
        m_pArea->m_nStartDelay = c.nArrival;
        m_pWorld->m_nPauseNoticeDelay = c.nPauseNotice;
        CTestCallLog::Clear();
        Press({ 'S' });
        EXPECT_EQ(Messages(), std::vector<std::string>({ c.sMessage }));
        EXPECT_EQ(Logged("COmnGame::SaveGame"), 0);
    }
}

// Quick load looks for the quick save of the campaign played: "000000004-Quick-Save-ACW" with the
// expansion, else "000000001-Quick-Save"; nothing without that folder or in a session.
TEST_F(CScreenWorldKeysTest, QuickLoadNames)
{
    Bind(23, 'L');
    const std::filesystem::path root = m_shell.Folder() / "save";
    m_pGame->m_sSaveDir = CString((root.string() + "/").c_str());
    auto makeSave = [&](const char* szName) {
        std::filesystem::create_directories(root / szName);
        std::ofstream(root / szName / "TAVREL.GAM") << "GAME";
    };
    const struct {
        const char* szName;
        std::vector<const char*> aFolders;
        DWORD bExpansion;
        BOOL bSession;
        std::vector<std::string> aLoads;
    } aCases[] = {
        { "no quick save", {}, 0, FALSE, {} },
        { "base game", { "000000001-Quick-Save" }, 0, FALSE, { "000000001-Quick-Save" } },
        { "expansion without its own", { "000000001-Quick-Save" }, 1, FALSE, {} },
        { "expansion", { "000000001-Quick-Save", "000000004-Quick-Save-ACW" }, 1, FALSE,
            { "000000004-Quick-Save-ACW" } },
        { "in a session", { "000000001-Quick-Save" }, 0, TRUE, {} },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root);
        for (const char* szFolder : c.aFolders) {
            makeSave(szFolder);
        }
        m_pGame->m_bExpansion = c.bExpansion;
        m_pApp->cNetwork.m_bSessionOpen = c.bSession;
        s_aQuickLoads.clear();
        Press({ 'L' });
        EXPECT_EQ(s_aQuickLoads, c.aLoads);
    }
}

// Hide Interface twice hides and shows the interface with both cut-scene counts 0; Hard Pause
// pauses a running game and then does nothing, where Space unpauses; Location reports the area
// point under the cursor.
TEST_F(CScreenWorldKeysTest, HideInterfaceHardPauseAndLocation)
{
    Bind(24, 'H');
    Bind(32, 'P');
    Bind(27, 'O');
    m_pWorld->m_nHideInterfaceCount = 3;
    m_pWorld->m_nCutSceneCount = 2;
    Press({ 'H' });
    EXPECT_TRUE(m_pWorld->m_cUIManager.m_bHidden);
    EXPECT_EQ(m_pWorld->m_nHideInterfaceCount, 0);
    EXPECT_EQ(m_pWorld->m_nCutSceneCount, 0);
    // The message-window keys do nothing while it is hidden.
    m_aProbeLog.clear();
    Press({ VK_PRIOR });
    EXPECT_TRUE(m_aProbeLog.empty());
    m_pWorld->m_nCutSceneCount = 2;
    Press({ 'H' });
    EXPECT_FALSE(m_pWorld->m_cUIManager.m_bHidden);
    EXPECT_EQ(m_pWorld->m_nCutSceneCount, 0);

    Press({ 'P' });
    EXPECT_EQ(m_pWorld->m_bPaused, 1);
    EXPECT_EQ(m_pGame->m_worldTime.m_active, 0);
    Press({ 'P' });
    EXPECT_EQ(m_pWorld->m_bPaused, 1);
    Press({ VK_SPACE });
    EXPECT_EQ(m_pWorld->m_bPaused, 0);

    m_pSmall->RemoveAll();
    m_pApp->m_ptPointer = POINT { 130, 100 };
    Press({ 'O' });
    ASSERT_EQ(Messages().size(), 1u);
    CString sName;
    CString sText;
    m_pSmall->GetItemStrings(0, sName, sText);
    EXPECT_EQ(std::string(sText), "Mouse Position: x=130, y=100   Area: KEYAREA");
}

} // namespace
