// CScreenLoad: its modes (music, Cancel's target), the deletion question under Escape and
// Return, and a load the game refuses.
#include <atomic>
#include <thread>

#include "CTestCallLog.h"
#include "SaveSlotsFixture.h"
#include "SoundMixerTestHooks.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

using namespace savetest;

std::vector<std::string>& Songs()
{
    static std::vector<std::string> a;
    return a;
}

class CScreenLoadTest : public SaveSlotsFixture {
protected:
    void SetUp() override
    {
        SaveSlotsFixture::SetUp();
        Songs().clear();
        SoundMixerTestSetRecorder([](const char* szCall) {
            if (strncmp(szCall, "CSoundMixer::StartSong", 22) == 0) {
                Songs().push_back(szCall);
            }
        });
    }
    void TearDown() override
    {
        SoundMixerTestSetRecorder(nullptr);
        SaveSlotsFixture::TearDown();
    }
};

// Music on activation, and where Cancel leads, by mode.
TEST_F(CScreenLoadTest, ModesMusicAndCancel)
{
    WriteSave("000000007-Seven", GameRecord(1000, 0, {}));
    struct Case {
        INT nMode;
        INT nPlaying; // the song playing on activation
        BOOL bExpansion;
        const char* szSong; // "" none
        INT nStartState;
        BOOL bDisconnect;
    };
    const Case aCases[] = {
        { 0, -1, FALSE, "CSoundMixer::StartSong(33, 1, 0)", 1, FALSE },
        { 0, -1, TRUE, "CSoundMixer::StartSong(81, 1, 0)", 1, FALSE },
        { 0, 12, FALSE, "", 1, FALSE },
        { 1, -1, FALSE, "CSoundMixer::StartSong(33, 1, 0)", 0, TRUE },
        { 2, -1, FALSE, "", 1, FALSE },
        { 3, -1, FALSE, "", 0, TRUE },
    };
    for (const Case& c : aCases) {
        const std::string sCase = "mode " + std::to_string(c.nMode) + " song " + std::to_string(c.nPlaying);
        m_pGame->m_bExpansion = c.bExpansion;
        m_pApp->cSoundMixer.m_nCurrentSong = c.nPlaying;
        Songs().clear();
        Activated().clear();
        CTestCallLog::Clear();
        m_pStart->m_nEngineState = 5;
        m_pStart->m_nErrorState = -1;
        m_pLoad->StartLoad(c.nMode);
        m_pLoad->EngineActivated();
        EXPECT_EQ(Songs(),
            c.szSong[0] != '\0' ? std::vector<std::string> { c.szSong } : std::vector<std::string> {})
            << sCase;
        m_pApp->m_pActiveEngine = m_pLoad.get();
        Keys(*m_pLoad, { VK_ESCAPE });
        EXPECT_EQ(Activated(), std::vector<std::string> { "start" }) << sCase;
        EXPECT_EQ(m_pStart->m_nEngineState, c.nStartState) << sCase;
        // The start screen's after-session message.
        EXPECT_EQ(m_pStart->m_nErrorState, c.bDisconnect ? CScreenStart::ERROR_DISCONNECTED : -1) << sCase;
        EXPECT_EQ(m_pLoad->m_nNumGameSlots, 0) << sCase; // the list goes with the screen
        m_pLoad->EngineDeactivated();
    }
    m_pApp->cSoundMixer.m_nCurrentSong = -1;
    m_pGame->m_bExpansion = 0;
}

// Escape and Return with the deletion question open; Return alone does nothing.
TEST_F(CScreenLoadTest, DeletionQuestionUnderEscapeAndReturn)
{
    for (const char* szName : { "000000007-Seven", "000000008-Eight" }) {
        WriteSave(szName, GameRecord(1000, 0, {}));
    }
    m_pLoad->StartLoad(0);
    m_pApp->m_pActiveEngine = m_pLoad.get();
    Keys(*m_pLoad, { VK_RETURN });
    EXPECT_EQ(TopPopup(*m_pLoad), 0xFFFFFFFFu);
    m_pLoad->OnDeleteButtonClick(1);
    ASSERT_EQ(TopPopup(*m_pLoad), 1u);
    EXPECT_EQ(m_pLoad->m_strErrorText, 15305);
    EXPECT_FALSE(m_pLoad->m_cUIManager.GetPanel(0)->m_bActive);
    // Escape closes only the question.
    Keys(*m_pLoad, { VK_ESCAPE });
    EXPECT_EQ(TopPopup(*m_pLoad), 0xFFFFFFFFu);
    EXPECT_TRUE(m_pLoad->m_cUIManager.GetPanel(0)->m_bActive);
    EXPECT_TRUE(Activated().empty());
    EXPECT_EQ(m_pLoad->m_nNumGameSlots, 2);
    // Return answers it with Delete.
    m_pLoad->OnDeleteButtonClick(1);
    Keys(*m_pLoad, { VK_RETURN });
    EXPECT_EQ(TopPopup(*m_pLoad), 0xFFFFFFFFu);
    EXPECT_EQ(FileNames(*m_pLoad), std::vector<std::string> { "000000007-Seven" });
    EXPECT_TRUE(SaveFolderBuilder::Read(SavePath("000000008-Eight")).empty());
    // A second Escape leaves the screen.
    m_pLoad->OnDeleteButtonClick(0);
    Keys(*m_pLoad, { VK_ESCAPE, VK_ESCAPE });
    EXPECT_EQ(Activated(), std::vector<std::string> { "start" });
    EXPECT_EQ(m_pStart->m_nEngineState, 1);
}

// A save the game refuses leaves the screen up with the list read again; a save that went away
// since the listing does nothing.
TEST_F(CScreenLoadTest, RefusedLoadKeepsTheScreenThread)
{
    WriteSave("000000007-Broken", GameRecord(1000, 0, {}));
    WriteSave("000000008-Gone", GameRecord(1000, 0, {}));
    m_pLoad->StartLoad(0);
    m_pApp->m_pActiveEngine = m_pLoad.get();
    ASSERT_EQ(m_pLoad->m_nNumGameSlots, 2);
    SaveFolderBuilder::Remove(SavePath("000000008-Gone"));
    m_pLoad->OnLoadButtonClick(1);
    EXPECT_TRUE(Activated().empty());
    EXPECT_EQ(m_pLoad->m_nNumGameSlots, 2); // nothing happened: no rescan either

    OffMain([&] { m_pLoad->OnLoadButtonClick(0); });
    EXPECT_TRUE(Activated().empty());
    EXPECT_EQ(FileNames(*m_pLoad), std::vector<std::string> { "000000007-Broken" });
    EXPECT_TRUE(Enabled(*m_pLoad, 0, 26));
    EXPECT_FALSE(Enabled(*m_pLoad, 0, 27));
    EXPECT_FALSE(m_pGame->m_bGameLoaded);
}

// Deletions and rescans on the game loop while the main thread draws the rows: the drawing, which
// holds the render lock as the manager's render does, always sees a whole list.
TEST_F(CScreenLoadTest, DeleteAndRescanAgainstDrawingThread)
{
    for (int n = 10; n < 22; n++) {
        WriteSave("0000000" + std::to_string(n) + "-Row", GameRecord(1000, 0, { { "CHAPTER", 2 } }));
    }
    m_pLoad->StartLoad(0);
    ASSERT_EQ(m_pLoad->m_nNumGameSlots, 12);
    m_pApp->m_pActiveEngine = m_pLoad.get();
    std::atomic<bool> bStop { false };
    std::atomic<int> nFrames { 0 };
    std::atomic<bool> bWhole { true };
    std::thread drawing([&] {
        while (!bStop.load()) {
            CSingleLock lock(&m_pLoad->m_cUIManager.m_csRender, TRUE);
            const INT nTop = m_pLoad->m_nTopGameSlot;
            for (INT nRow = 0; nRow < CGameSlotList::GAME_SLOTS; nRow++) {
                const CGameSlot* pSlot = m_pLoad->GetGameSlot(nTop + nRow);
                if (pSlot != nullptr && (pSlot->m_sName != "Row" || pSlot->m_nChapter != 2)) {
                    bWhole = false;
                }
            }
            nFrames++;
        }
    });
    while (m_pLoad->m_nNumGameSlots > 0) {
        const INT nBefore = m_pLoad->m_nNumGameSlots;
        m_pLoad->OnDeleteButtonClick(nBefore > 1 ? 1 : 0);
        m_pLoad->OnErrorButtonClick(0);
        ASSERT_EQ(m_pLoad->m_nNumGameSlots, nBefore - 1);
        m_pLoad->ScrollTo(m_pLoad->m_nTopGameSlot - 1, FALSE);
    }
    bStop = true;
    drawing.join();
    EXPECT_TRUE(bWhole.load());
    EXPECT_GT(nFrames.load(), 0);
    EXPECT_TRUE(SaveFolderBuilder::Read(m_sRoot + "/save").empty());
}

} // namespace
