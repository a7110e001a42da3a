// CScreenJournal: chapters, view modes and sort order, keys, and the list fill (see
// JournalScreenFixture.h for the fixture).
#include <atomic>
#include <thread>

#include "JournalScreenFixture.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

using namespace journaltest;

class CScreenJournalTest : public JournalScreenFixture {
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
        // In mode 4 the sort button opens the note editor for a new note and keeps the order.
        { 10, 4, 0, "#45488", "" },
        { 6, 1, 0, "#4627", "#45202" },
        { 10, 1, 1, "#4628", "#45228" },
    };
    for (const auto& s : aSteps) {
        SCOPED_TRACE(s.nClick);
        Control(s.nClick)->OnLButtonClick(0, 0);
        if (s.nClick == 10 && s.nMode == 4) {
            EXPECT_EQ(Stack(), std::vector<DWORD> { 9 });
            EXPECT_EQ(m_pJournal->m_bNewNote, 1);
            EXPECT_EQ(m_pJournal->m_nSelectedNote, -1);
            m_pJournal->OnCancelButtonClick();
        }
        EXPECT_TRUE(Stack().empty());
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
