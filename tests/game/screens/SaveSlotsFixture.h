// SaveSlotsFixture: the load and save screens over a small rule set, with save folders made by
// the test under <set>/game/save and the screens' panels built by hand (the controls the screens
// use: the row buttons, the scroll bar, the row labels, the popups' texts, buttons and name
// field). The start, world and options screens are recording stand-ins registered with the
// application, so hand-overs show as the names of the screens activated.
//
// The talk table answers "#n" for entry n. The calendar has one month; "CHPTXT2" gives the
// chapter title 500 ("#500").
#pragma once

#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSlotList.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenLoadControls.h"
#include "CScreenOptions.h"
#include "CScreenSave.h"
#include "CScreenSaveControls.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "OffMainThread.h"
#include "RuleSetBuilder.h"
#include "SaveFolderBuilder.h"
#include "win32/TestHooks.h"

namespace savetest {

// The screens activated since the last clear, by name.
inline std::vector<std::string>& Activated()
{
    // Function-local, so every caller shares one list, and it outlives the tests. SetUp has to
    // clear it, or names from an earlier test would still be there.
    static std::vector<std::string> a;
    return a;
}

// Both hooks are replaced, so the base screen's own activation and deactivation work does not run.
// An activation leaves just a name in Activated().
class CRecordingStart : public CScreenStart {
public:
    void EngineActivated() override { Activated().push_back("start"); }
    void EngineDeactivated() override { }
};

class CRecordingWorld : public CScreenWorld {
public:
    void EngineActivated() override { Activated().push_back("world"); }
    void EngineDeactivated() override { }
};

class CRecordingOptions : public CScreenOptions {
public:
    void EngineActivated() override { Activated().push_back("options"); }
};

// Writes nValue with its low byte first and pads the string with zeros when it is too short; it
// never shrinks it. Put32(s, 0x20, 0x40) puts 40 00 00 00 at 0x20 to 0x23, whatever the byte order
// of the machine.
inline void Put32(std::string& s, size_t nOffset, DWORD nValue)
{
    if (s.size() < nOffset + 4) {
        s.resize(nOffset + 4, '\0');
    }
    for (int n = 0; n < 4; n++) {
        s[nOffset + static_cast<size_t>(n)] = static_cast<char>((nValue >> (8 * n)) & 0xFF);
    }
}

// A game record as the list reads it: header of 0x40 bytes, one party record (0xF4 bytes, join
// time at +0xF0) at 0x40, then the variables (84 bytes each, value at +0x28).
inline std::string GameRecord(DWORD nSeconds, DWORD nJoinTime,
    const std::vector<std::pair<std::string, LONG>>& aVariables, const char* szVersion = "V2.0")
{
    // The sections are appended in file order, and each offset is taken from the size reached so
    // far. The header and the party record end at 0x40 + 0xF4 = 0x134 (308), where the variables
    // start; two variables make a record of 308 + 2 * 84 = 476 bytes.
    std::string s(0x40, '\0');
    memcpy(&s[0], "GAME", 4);
    // Exactly four bytes are copied and no terminator, so szVersion must hold at least four
    // characters.
    memcpy(&s[4], szVersion, 4);
    Put32(s, 8, nSeconds);
    Put32(s, 0x20, 0x40);
    s.resize(0x40 + 0xF4, '\0');
    Put32(s, 0x40 + 0xF0, nJoinTime);
    const size_t nVariables = s.size();
    Put32(s, 0x38, static_cast<DWORD>(nVariables));
    Put32(s, 0x3C, static_cast<DWORD>(aVariables.size()));
    for (const auto& variable : aVariables) {
        std::string v(84, '\0');
        // Names longer than 32 bytes are cut, which keeps them clear of the value at 0x28. Shorter
        // names are followed by the zeros the string was made with.
        memcpy(&v[0], variable.first.data(), std::min<size_t>(variable.first.size(), 32));
        Put32(v, 0x28, static_cast<DWORD>(variable.second));
        s += v;
    }
    return s;
}

// Tests reach the screens through m_pLoad and m_pSave and look at the result through the static
// helpers below. The application holds plain pointers to objects that this class owns, so SetUp
// registers them and TearDown takes them back before the members are destroyed.
class SaveSlotsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The tables are handed over before Build, which makes the game from the rule set.
        m_set.Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
        m_set.Table("YEARS",
            "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\nNORMALDAYMONTHFORMAT "
            "200\nSPECIALDAYMONTHFORMAT 201\n");
        m_set.Table("CHPTXT2", "*", { "0" }, { { "SWITCH", "DEFAULT" }, { "DEFAULT", "500" } });
        m_pGame = &m_set.Build();
        m_sRoot = m_set.Folder() + "/game";
        // All five folders are moved under this test's own root. The names must match those in the
        // loop below, which writes each folder with an empty tree.
        m_pGame->m_sSaveDir = Engine("save");
        m_pGame->m_sMPSaveDir = Engine("mpsave");
        m_pGame->m_sArenasDir = Engine("arenas");
        m_pGame->m_sTempDir = Engine("temp");
        m_pGame->m_sTempSaveDir = Engine("tempsave");
        for (const char* szFolder : { "save", "mpsave", "arenas", "temp", "tempsave" }) {
            SaveFolderBuilder::Write(m_sRoot + "/" + szFolder, {});
        }
        m_pApp = g_pTavrelTessel;
        m_pStart = std::make_unique<CRecordingStart>();
        m_pWorld = std::make_unique<CRecordingWorld>();
        m_pOptions = std::make_unique<CRecordingOptions>();
        m_pLoad = std::make_unique<CScreenLoad>();
        m_pSave = std::make_unique<CScreenSave>();
        // The application gets raw pointers and ownership stays with the unique_ptr members.
        m_pApp->m_pEngineStart = m_pStart.get();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineOptions = m_pOptions.get();
        m_pApp->m_pEngineLoad = m_pLoad.get();
        m_pApp->m_pEngineSave = m_pSave.get();
        // The panels go into the screens' own UI managers, so both screens must exist by now.
        MakeLoadPanels();
        MakeSavePanels();
        // Done last, so that an activation during the set-up does not count as one of the test's.
        Activated().clear();
    }

    void TearDown() override
    {
        // The language id and the IME flag are global state that a test may have changed. They are
        // put back here so that the next test does not inherit them.
        PlHookLanguageId(0);
        m_pApp->m_bIMEEnabled = FALSE;
        m_pApp->m_pActiveEngine = nullptr;
        // Slots and panels are released while both screens are still alive and registered. The
        // application's pointers are dropped afterwards, and the screens themselves go with the
        // members.
        m_pLoad->ClearGameSlots(nullptr);
        m_pSave->ClearGameSlots(nullptr);
        m_pLoad->m_cUIManager.UnInit();
        m_pSave->m_cUIManager.UnInit();
        m_pApp->m_pEngineStart = nullptr;
        m_pApp->m_pEngineWorld = nullptr;
        m_pApp->m_pEngineOptions = nullptr;
        m_pApp->m_pEngineLoad = nullptr;
        m_pApp->m_pEngineSave = nullptr;
    }

    // Gives the path with a slash at its end, the form the game's folder members are given here:
    // Engine("save") is "<root>/save/". SavePath below has no such slash.
    CString Engine(const char* szFolder) const { return CString((m_sRoot + "/" + szFolder + "/").c_str()); }

    // A save folder with a game record (and more files).
    void WriteSave(const std::string& sName, const std::string& sRecord, SaveFolderBuilder::Tree extra = {})
    {
        // The tree is taken by value, so the caller's copy stays as it was. The record is set last
        // and replaces an entry of the same name in extra.
        extra["TAVREL.GAM"] = sRecord;
        SaveFolderBuilder::Write(m_sRoot + "/save/" + sName, extra);
    }
    std::string SavePath(const std::string& sName) const { return m_sRoot + "/save/" + sName; }

    static CHU_PANEL PanelInfo(DWORD nId)
    {
        CHU_PANEL info {};
        info.nId = nId;
        info.nWidth = 640;
        info.nHeight = 480;
        return info;
    }
    // T needs a constructor taking the panel and a button record. Ids are laid out on a grid of 60
    // columns, 10 pixels apart, with buttons of 8 by 8, so two ids never overlap: id 34 lies at
    // (340, 0) and id 61 at (10, 10). The panel receives the new control; the returned pointer is
    // for looking at it.
    template <class T> static T* AddButton(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(10 * (nId % 60));
        record.y = static_cast<WORD>(10 * (nId / 60));
        record.nWidth = 8;
        record.nHeight = 8;
        T* pButton = new T(pPanel, &record);
        pPanel->AddControl(pButton);
        return pButton;
    }
    static void AddLabel(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_LABEL label {};
        label.nId = nId;
        label.y = 400;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        // The cast picks the nFlags that belongs to the CHU_LABEL part of the record.
        static_cast<CHU_LABEL&>(label).nFlags = 0x100;
        pPanel->AddControl(new CUIControlLabel(pPanel, &label));
    }
    static void AddText(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_TEXTDISPLAY record {};
        record.nId = nId;
        record.y = 300;
        record.nWidth = 200;
        record.nHeight = 100;
        record.nScrollBarId = 0xFFFFFFFF;
        pPanel->AddControl(new CUIControlTextDisplay(pPanel, &record, TRUE));
    }
    template <class T> static void AddScrollBar(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_SCROLLBAR record {};
        record.nId = nId;
        record.x = 600;
        record.nWidth = 12;
        record.nHeight = 100;
        record.nTextDisplayId = 0xFFFFFFFF;
        pPanel->AddControl(new T(pPanel, &record));
    }
    static CUIPanel* NewPanel(CUIManager& manager, DWORD nId)
    {
        // The panel is registered with its manager before it has controls. Callers fill it through
        // the returned pointer, and later code finds it again by its id.
        const CHU_PANEL info = PanelInfo(nId);
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        return pPanel;
    }
    static void AddRowLabels(CUIPanel* pPanel)
    {
        // Row n has its name at LABEL_NAME + n and its info at LABEL_INFO + n, so the two id
        // ranges must each have four ids free.
        for (DWORD n = 0; n < 4; n++) {
            AddLabel(pPanel, CGameSlotList::LABEL_NAME + n);
            AddLabel(pPanel, CGameSlotList::LABEL_INFO + n);
        }
    }

    void MakeLoadPanels()
    {
        CUIManager& manager = m_pLoad->m_cUIManager;
        // Set by hand, because the panels are built here and not loaded from a layout.
        manager.m_bLoaded = TRUE;
        CUIPanel* pMain = NewPanel(manager, 0);
        AddScrollBar<CUIControlScrollBarLoadGames>(pMain, 25);
        for (DWORD n = 0; n < 4; n++) {
            // Row n has its load button at 26 + n and its delete button at 30 + n, so row 2 uses
            // 28 and 32. The ranges touch each other and the cancel button at 34, so a fifth row
            // would collide.
            AddButton<CUIControlButtonLoadLoad>(pMain, 26 + n);
            AddButton<CUIControlButtonLoadDelete>(pMain, 30 + n);
        }
        AddButton<CUIControlButtonLoadCancel>(pMain, 34);
        AddRowLabels(pMain);
        CUIPanel* pConfirm = NewPanel(manager, 1);
        AddText(pConfirm, 0);
        AddButton<CUIControlButtonLoadError>(pConfirm, 1);
        AddButton<CUIControlButtonLoadError>(pConfirm, 2);
        // The popup starts closed, which takes both calls: one for the panel and one for its
        // controls.
        pConfirm->SetActive(FALSE);
        pConfirm->SetControlsActive(FALSE);
    }

    void MakeSavePanels()
    {
        CUIManager& manager = m_pSave->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CUIPanel* pMain = NewPanel(manager, 0);
        // The main panel uses the same ids as the load screen's, 25 to 34, so a test can use the
        // same numbers for either screen.
        AddScrollBar<CUIControlScrollBarSaveGames>(pMain, 25);
        for (DWORD n = 0; n < 4; n++) {
            AddButton<CUIControlButtonSaveSave>(pMain, 26 + n);
            AddButton<CUIControlButtonSaveDelete>(pMain, 30 + n);
        }
        AddButton<CUIControlButtonSaveCancel>(pMain, 34);
        AddRowLabels(pMain);
        CUIPanel* pName = NewPanel(manager, 1);
        CHU_CONTROL_EDIT record {};
        // NameField looks this control up as panel 1, control 3; change the numbers together.
        record.nId = 3;
        record.nWidth = 100;
        record.nHeight = 20;
        record.nMaxLength = 32;
        pName->AddControl(new CUIControlEditSaveName(pName, &record));
        AddButton<CUIControlButtonSaveDone>(pName, 7);
        AddButton<CUIControlButtonSavePopupCancel>(pName, 8);
        AddLabel(pName, CScreenSave::LABEL_NAME_INFO);
        for (DWORD nPanel : { 2u, 3u }) {
            CUIPanel* pPanel = NewPanel(manager, nPanel);
            AddText(pPanel, 0);
            AddButton<CUIControlButtonSaveError>(pPanel, 1);
            AddButton<CUIControlButtonSaveError>(pPanel, 2);
        }
        // Runs after all three popups are made, because the result of GetPanel is used unchecked.
        for (DWORD nPanel : { 1u, 2u, 3u }) {
            manager.GetPanel(nPanel)->SetActive(FALSE);
            manager.GetPanel(nPanel)->SetControlsActive(FALSE);
        }
    }

    // The names shown in the rows of a screen's main panel, and the labels' texts.
    static std::string Label(CTavrelEngine& screen, DWORD nPanel, DWORD nId)
    {
        // A missing panel, a missing control or a control of another type gives "?", so a wrong id
        // shows up as a failed comparison.
        CUIPanel* pPanel = screen.m_cUIManager.GetPanel(nPanel);
        CUIControlLabel* pLabel
            = pPanel != nullptr ? dynamic_cast<CUIControlLabel*>(pPanel->GetControl(nId)) : nullptr;
        return pLabel != nullptr ? std::string(static_cast<const char*>(pLabel->m_sText)) : std::string("?");
    }
    static std::vector<std::string> FileNames(const CGameSlotList& list)
    {
        std::vector<std::string> a;
        // Stops at m_nNumGameSlots, not at the size of the array, and keeps the list's own order.
        // These are the slots' file names, not the texts shown in the rows.
        for (INT n = 0; n < list.m_nNumGameSlots; n++) {
            a.emplace_back(static_cast<const char*>(list.m_aGameSlots[static_cast<size_t>(n)]->m_sFileName));
        }
        return a;
    }
    static BOOL Enabled(CTavrelEngine& screen, DWORD nPanel, DWORD nId)
    {
        // The panel must exist. A missing control, or one that is no button, reads as FALSE just
        // like a disabled button, so FALSE alone does not prove that the button is there.
        CUIControlButton* pButton
            = dynamic_cast<CUIControlButton*>(screen.m_cUIManager.GetPanel(nPanel)->GetControl(nId));
        return pButton != nullptr && pButton->GetEnabled();
    }
    // Presses keys on a screen as the input polling does.
    static void Keys(CTavrelEngine& screen, std::initializer_list<BYTE> aKeys)
    {
        // All keys go out in a single OnKeyDown: for two keys, places 0 and 1 are filled and the
        // count passed is 2. Places beyond the count keep their old contents.
        SHORT n = 0;
        for (BYTE nKey : aKeys) {
            screen.GetVirtualKeysFlags()[n++] = nKey;
        }
        screen.OnKeyDown(n);
    }
    static DWORD TopPopup(CScreenLoad& screen)
    {
        // No popup gives 0xFFFFFFFF and not 0, since 0 is the id of the main panel.
        CUIPanel* p = screen.GetTopPopup();
        return p != nullptr ? p->m_nID : 0xFFFFFFFF;
    }
    static DWORD TopPopup(CScreenSave& screen)
    {
        CUIPanel* p = screen.GetTopPopup();
        return p != nullptr ? p->m_nID : 0xFFFFFFFF;
    }
    CUIControlEdit* NameField() const
    {
        return dynamic_cast<CUIControlEdit*>(m_pSave->m_cUIManager.GetPanel(1)->GetControl(3));
    }

    // Runs f on a thread of its own whose sleeps return at once, taking a pending frame as drawn
    // (the game's long operations wait for the main thread).
    template <class F> static void OffMain(F f) { RunOffMainThread(f); }

    // Declared first and so destroyed last, after the screens that were made on top of the built
    // game.
    RuleSetBuilder m_set;
    // Points to the game that Build returned by reference; the fixture does not delete it.
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    std::string m_sRoot;
    std::unique_ptr<CRecordingStart> m_pStart;
    std::unique_ptr<CRecordingWorld> m_pWorld;
    std::unique_ptr<CRecordingOptions> m_pOptions;
    std::unique_ptr<CScreenLoad> m_pLoad;
    std::unique_ptr<CScreenSave> m_pSave;
};

} // namespace savetest
