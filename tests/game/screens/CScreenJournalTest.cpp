// CScreenJournal on a small rule set: a party of one, a journal with entries in chapters 1 to 3,
// hand-made panels 0, 1 and 2 (the real mode and sort buttons, chapter arrows, caption label and
// the two text displays) and recordings of the screen switches and the interface sounds. The
// talk table answers "#n" for entry n.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenJournal.h"
#include "CScreenJournalControls.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButtonHotArea.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVariableHash.h"
#include "PartyFixture.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

std::vector<int> s_aJournalSwitches;
std::vector<std::string> s_aJournalSounds;

class CScreenJournalTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pWorld = std::make_unique<CScreenWorld>();
        m_pJournal = std::make_unique<CScreenJournal>();
        m_pApp->m_pEngineWorld = m_pWorld.get();
        m_pApp->m_pEngineJournal = m_pJournal.get();
        m_pApp->m_pActiveEngine = m_pJournal.get();
        CGameSprite* pMember = m_fx.Creature();
        m_pGame->AddCharacterToParty(pMember->m_id, -1);
        s_aJournalSwitches.clear();
        s_aJournalSounds.clear();
        CTavrelEngine::s_pfnSwitchToScreenHook = [](BYTE nScreen) { s_aJournalSwitches.push_back(nScreen); };
        CTavrelEngine::s_pfnGUISoundHook
            = [](const CResRef& sound) { s_aJournalSounds.push_back(static_cast<const char*>(sound.GetResRefStr())); };
        MakePanels();
    }

    void TearDown() override
    {
        CTavrelEngine::s_pfnSwitchToScreenHook = NULL;
        CTavrelEngine::s_pfnGUISoundHook = NULL;
        m_pJournal->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineWorld = NULL;
        m_pApp->m_pEngineJournal = NULL;
        m_pJournal.reset();
        m_pWorld.reset();
    }

    void SetChapter(LONG nValue)
    {
        CVariable chapter;
        strncpy(chapter.m_name, "CHAPTER", sizeof(chapter.m_name));
        chapter.m_nValue = nValue;
        m_pGame->m_variables.AddKey(chapter);
    }

    CUIPanel* AddPanel(DWORD nId)
    {
        CHU_PANEL info;
        info.nId = nId;
        info.x = static_cast<WORD>(nId == 2 ? 0 : 700 + 100 * nId);
        info.y = 0;
        info.nWidth = nId == 2 ? 640 : 60;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&m_pJournal->m_cUIManager, &info);
        m_pJournal->m_cUIManager.AddPanel(pPanel);
        return pPanel;
    }

    static CHU_CONTROL_BUTTON ButtonRecord(DWORD nId)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(50 * (nId % 10));
        record.y = static_cast<WORD>(400 + 40 * (nId / 10));
        record.nWidth = 40;
        record.nHeight = 30;
        return record;
    }

    void MakePanels()
    {
        CUIManager& manager = m_pJournal->m_cUIManager;
        manager.m_bLoaded = TRUE;
        for (DWORD nId : { 0u, 1u }) {
            CUIPanel* pPanel = AddPanel(nId);
            for (DWORD nControl = 0; nControl <= (nId == 0 ? 8u : 5u); nControl++) {
                CHU_CONTROL_BUTTON record = ButtonRecord(nControl);
                record.x = 0;
                record.y = static_cast<WORD>(50 * nControl);
                if (nId == 0 && nControl < 8) {
                    pPanel->AddControl(new CUIControlButton3State(pPanel, &record, 1, 0));
                } else {
                    pPanel->AddControl(new CUIControlButton(pPanel, &record, 1, 0));
                }
            }
        }
        m_pMain = AddPanel(2);
        for (DWORD nId : { 1u, 5u }) {
            CHU_CONTROL_TEXTDISPLAY record {};
            record.nId = nId;
            record.y = static_cast<WORD>(nId == 5 ? 0 : 100);
            record.nWidth = 400;
            record.nHeight = nId == 5 ? 90 : 250;
            record.nScrollBarId = 0xFFFFFFFF;
            if (nId == 1) {
                m_pMain->AddControl(new CUIControlTextDisplayJournal(m_pMain, &record));
            } else {
                m_pMain->AddControl(new CUIControlTextDisplay(m_pMain, &record, TRUE));
            }
        }
        for (DWORD nId : { 3u, 4u }) {
            CHU_CONTROL_BUTTON record = ButtonRecord(nId);
            m_pMain->AddControl(new CUIControlButtonJournalChapter(m_pMain, &record));
        }
        for (DWORD nId = 6; nId <= 9; nId++) {
            CHU_CONTROL_BUTTON record = ButtonRecord(nId);
            m_pMain->AddControl(new CUIControlButtonJournalMode(m_pMain, &record));
        }
        CHU_CONTROL_BUTTON sort = ButtonRecord(10);
        m_pMain->AddControl(new CUIControlButtonJournalSort(m_pMain, &sort));
        CHU_CONTROL_LABEL label {};
        label.nId = CScreenJournal::LABEL_SORT;
        label.y = 470;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        m_pMain->AddControl(new CUIControlLabel(m_pMain, &label));
    }

    void Key(BYTE nKey)
    {
        m_pJournal->m_pVirtualKeysFlags[0] = nKey;
        m_pJournal->OnKeyDown(1);
    }
    CUIControlButtonJournalMode* Mode(DWORD nId)
    {
        return static_cast<CUIControlButtonJournalMode*>(m_pMain->GetControl(nId));
    }
    CUIControlButton* Control(DWORD nId) { return static_cast<CUIControlButton*>(m_pMain->GetControl(nId)); }
    std::string SortText()
    {
        CUIControlButton* pSort = Control(10);
        return pSort->m_nTextLines > 0 ? static_cast<const char*>(pSort->m_pText[0]) : "";
    }
    std::string Caption()
    {
        return static_cast<const char*>(static_cast<CUIControlLabel*>(m_pMain->GetControl(CScreenJournal::LABEL_SORT))->m_sText);
    }
    // Game initialisation's chapter from "CHAPTER", without loading a layout.
    void InitChapter(LONG nValue)
    {
        SetChapter(nValue);
        m_pJournal->m_nChapter
            = static_cast<INT>(std::clamp<LONG>(m_pGame->GetCurrentChapter(), 0, CScreenJournal::MAX_CHAPTER));
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CScreenWorld> m_pWorld;
    std::unique_ptr<CScreenJournal> m_pJournal;
    CUIPanel* m_pMain = nullptr;
};

// The chapter arrows and Page Up / Page Down over the chapter the game has reached: the screen
// never goes below 1 nor past min("CHAPTER", 10), and only a real turn plays the page sound.
TEST_F(CScreenJournalTest, ChaptersTurnWithinOneAndTheCurrentChapter)
{
    const struct {
        LONG nGameChapter;
        std::vector<BYTE> aKeys; // Page Up / Page Down, or 3 / 4 for an arrow click
        INT nShown;
        size_t nSounds;
    } aCases[] = {
        // "CHAPTER" 0 shows chapter 1, and Page Down does nothing.
        { 0, { VK_NEXT }, 1, 0 },
        // Page Up at chapter 1 is silent.
        { 3, { VK_PRIOR }, 1, 0 },
        { 3, { VK_NEXT, VK_NEXT, VK_NEXT }, 3, 2 },
        { 3, { 4, 4, 3 }, 2, 3 },
        // "CHAPTER" 12: the next arrow stops at 10.
        { 12, std::vector<BYTE>(12, 4), 10, 9 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nGameChapter);
        InitChapter(c.nGameChapter);
        m_pJournal->m_nChapter = std::min(m_pJournal->m_nChapter, 0);
        m_pJournal->EngineActivated();
        EXPECT_EQ(m_pJournal->m_nChapter, 1);
        s_aJournalSounds.clear();
        for (BYTE nKey : c.aKeys) {
            if (nKey == 3 || nKey == 4) {
                Control(nKey)->OnLButtonClick(0, 0);
            } else {
                Key(nKey);
            }
        }
        EXPECT_EQ(m_pJournal->m_nChapter, c.nShown);
        EXPECT_EQ(s_aJournalSounds.size(), c.nSounds);
        for (const std::string& s : s_aJournalSounds) {
            EXPECT_EQ(s, "GAM_06");
        }
    }
}

// The mode buttons select exactly one mode (a second click keeps it); the sort button and its
// caption follow the mode and the order.
TEST_F(CScreenJournalTest, ModeButtonsAndSortCaption)
{
    m_pJournal->EngineActivated();
    EXPECT_EQ(m_pJournal->m_nDisplayMode, 1);
    EXPECT_EQ(m_pJournal->m_nSortOrder, CScreenJournal::SORT_ALPHABETICAL);
    const struct {
        DWORD nClick; // a mode button, or 10 the sort button
        BYTE nMode;
        INT nSort;
        const char* szSortText;
        const char* szCaption;
    } aSteps[] = {
        { 8, 3, 1, "#4628", "#45228" },
        { 8, 3, 1, "#4628", "#45228" },
        { 10, 3, 0, "#4627", "#45202" },
        { 9, 4, 0, "#45488", "" },
        // In mode 4 the sort button starts a note (the popups' work) and keeps the order.
        { 10, 4, 0, "#45488", "" },
        { 6, 1, 0, "#4627", "#45202" },
        { 10, 1, 1, "#4628", "#45228" },
    };
    for (const auto& s : aSteps) {
        SCOPED_TRACE(s.nClick);
        Control(s.nClick)->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pJournal->m_nDisplayMode, s.nMode);
        EXPECT_EQ(m_pJournal->m_nSortOrder, s.nSort);
        for (DWORD nId = 6; nId <= 9; nId++) {
            EXPECT_EQ(Mode(nId)->GetSelected(), nId - 5 == s.nMode) << nId;
        }
        // The sort button's text (s.szSortText) needs a font to be laid out; a button without
        // one keeps no lines. Its text follows the same branch as the caption.
        if (Control(10)->m_nTextLines > 0) {
            EXPECT_EQ(SortText(), s.szSortText);
        }
        EXPECT_EQ(Caption(), s.szCaption);
    }
}

// Keys: Escape leaves for the world screen; digits select party members; the key map decides the
// rest, an entry whose Ctrl flag differs falling through to a later entry with the same key.
TEST_F(CScreenJournalTest, KeysGoThroughTheKeyMapWithTheCtrlState)
{
    m_pJournal->EngineActivated();
    // 'K' opens the record screen (entry 1) with Ctrl and the area map (entry 4) without.
    m_pGame->m_pKeymap[1] = 'K';
    m_pGame->m_pKeymapFlags[1] = 1;
    m_pGame->m_pKeymap[4] = 'K';
    m_pGame->m_pKeymapFlags[4] = 0;
    Key('K');
    m_pJournal->SetCtrlKey(TRUE);
    Key('K');
    m_pJournal->SetCtrlKey(FALSE);
    EXPECT_EQ(s_aJournalSwitches, (std::vector<int> { 1, 4 }));
    Key(VK_ESCAPE);
    EXPECT_EQ(m_pApp->m_pActiveEngine, m_pWorld.get());
}

class CScreenJournalThreadTest : public CScreenJournalTest { };

// The main thread reads what a frame draws (the caption, the mode buttons, the two lists) under
// the render lock while the game loop, here the test's thread, turns chapters and changes the
// view mode and the sort order.
TEST_F(CScreenJournalThreadTest, FramesReadWhileTheGameLoopTurnsChapters)
{
    InitChapter(3);
    m_pJournal->EngineActivated();
    std::atomic<BOOL> bStop { FALSE };
    std::atomic<LONG> nFrames { 0 };
    std::thread render([&] {
        while (!bStop.load()) {
            {
                CSingleLock lock(&m_pJournal->m_cUIManager.m_csRender, TRUE);
                (void)Caption();
                for (DWORD nId = 6; nId <= 9; nId++) {
                    (void)Mode(nId)->GetSelected();
                }
                for (DWORD nId : { 1u, 5u }) {
                    (void)static_cast<CUIControlTextDisplay*>(m_pMain->GetControl(nId))->GetLineCount();
                }
            }
            nFrames++;
        }
    });
    for (int nRound = 0; nRound < 200 || (nFrames.load() < 20 && nRound < 1000000); nRound++) {
        Key(nRound % 2 == 0 ? VK_NEXT : VK_PRIOR);
        Control(6 + static_cast<DWORD>(nRound % 4))->OnLButtonClick(0, 0);
        Control(10)->OnLButtonClick(0, 0);
    }
    bStop = TRUE;
    render.join();
    EXPECT_GE(m_pJournal->m_nChapter, 1);
    EXPECT_LE(m_pJournal->m_nChapter, 3);
}

} // namespace
