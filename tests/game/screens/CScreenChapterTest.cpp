// The chapter screen on the interface test bed: the panel chosen for a chapter, a text, a named
// background and a picture text; the rising text's timing without sounds (50 ms per character,
// 833 ms at least per line) and its smooth step; the pictures' round; the session's automatic
// close and disabled Replay; texts that cannot be shown; and the host's and the client's waits at
// the end of a text in a session (time moved by the tick and sleep hooks, never by sleeping).
#include "CScreenChapter.h"

#include "CDWordList.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVariable.h"
#include "ChuBuilder.h"
#include "RuleSetBuilder.h"
#include "UIControlsChapter.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "win32/TestHooks.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD CHAPTER_HOST_ID = 101;
constexpr DWORD CHAPTER_CLIENT_ID = 202;

// The clock the screen reads (CScreenChapter::s_pfnTickCount).
DWORD s_nChapterClock = 0;
DWORD ChapterClock()
{
    return s_nChapterClock;
}

// Panels 0, 12 and 52 with Done, the always-timed text, Replay and the title; 62 the same under a
// replaceable mosaic; 63 the picture panel. 53 has no text (a panel the screen cannot use).
std::vector<BYTE> ChapterLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "CHBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    label.rgbText = 0xE0E0E0;
    ChuBuilder chu;
    for (DWORD nPanel : { 0u, 12u, 52u, 62u, 63u }) {
        chu.Panel(nPanel, 0, 0, 640, 480, "CHBACK");
        chu.Button(0, 500, 440, 100, 30, button);
        chu.TextDisplay(2, 100, 100, 400, 120, text, 1);
        chu.Button(3, 380, 440, 100, 30, button);
        chu.Label(0x10000000, 100, 40, 400, 20, label);
        if (nPanel == 63) {
            chu.Button(4, 0, 0, 640, 90, button);
        }
    }
    chu.Panel(53, 0, 0, 640, 480, "CHBACK");
    chu.Button(0, 500, 440, 100, 30, button);
    return chu.Bytes();
}

// A text table: title and paragraphs as columns 0, 1, ... of the "DEFAULT" row.
std::vector<BYTE> TextTable(const std::string& sDefault, const std::vector<std::string>& aStrrefs,
    const std::vector<std::string>& aPictures = {})
{
    std::vector<std::string> aColumns;
    std::vector<std::string> aSwitch { "SWITCH" };
    std::vector<std::string> aValues { "DEFAULT" };
    std::vector<std::string> aBitmaps { "BMP" };
    for (size_t n = 0; n < aStrrefs.size(); n++) {
        aColumns.push_back(std::to_string(n));
        aSwitch.push_back("DEFAULT");
        aValues.push_back(aStrrefs[n]);
        aBitmaps.push_back(n < aPictures.size() ? aPictures[n] : sDefault);
    }
    const std::string s = RuleSetBuilder::ComposeTable(sDefault, aColumns, { aSwitch, aValues, aBitmaps });
    return std::vector<BYTE>(s.begin(), s.end());
}

class CScreenChapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUICHAP.CHU", ChapterLayout());
        m_pBed->Override("CHBTN.BAM", UiArt::Button(100, 30).Bam());
        m_pBed->Override("CHBACK.MOS", UiArt::Mos(640, 480, 0x203040).Bytes());
        m_pBed->Override("CHOTHER.MOS", UiArt::Mos(640, 480, 0x402010).Bytes());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        // A short text (one line a paragraph) and a long one (many lines).
        m_pBed->Override("CHSHORT.2DA", TextTable("0", { "100", "101", "102", "103" }));
        m_pBed->Override("CHLONG.2DA", TextTable("2", { "100", "110" }));
        m_pBed->Override("CHMOS.2DA", TextTable("CHOTHER", { "100", "101" }));
        m_pBed->Override("CHPIC.2DA", TextTable("*CHPIC0", { "100", "101", "102" }, { "CHPIC1", "CHPIC2", "CHPIC3" }));
        m_pBed->Override("CHNOPAN.2DA", TextTable("9", { "100", "101" }));
        m_pBed->Override("CHNOTXT.2DA", TextTable("3", { "100", "101" }));
        m_pBed->Override("CHEMPTY.2DA",
            [] {
                const std::string s = RuleSetBuilder::ComposeTable("2", { "0", "1" },
                    { { "SWITCH", "NONE", "DEFAULT" }, { "DEFAULT", "100", "101" } });
                return std::vector<BYTE>(s.begin(), s.end());
            }());
        m_pBed->Override("CHBLANK.2DA", TextTable("", { "100", "101" }));
        m_pBed->Text(100, "The Title");
        m_pBed->Text(101, "One");
        m_pBed->Text(102, "Two");
        m_pBed->Text(103, "Three");
        m_pBed->Text(110, std::string(2000, 'x'));
        m_pBed->Text(11973, "Done");
        m_pBed->Text(16510, "Replay");
        m_pBed->Text(16513, "Waiting");
        m_pBed->Start();
        m_pChapter = std::make_unique<CScreenChapter>();
        g_pTavrelTessel->m_pEngineChapter = m_pChapter.get();
        m_pChapter->EngineInitialized();
        m_net.Install();
        s_nChapterClock = 1000;
        CScreenChapter::s_pfnTickCount = &ChapterClock;
    }

    void TearDown() override
    {
        PlHookSleep(FALSE);
        CScreenChapter::s_pfnTickCount = nullptr;
        if (g_pTavrelTessel != NULL) {
            g_pTavrelTessel->m_pEngineChapter = NULL;
        }
        if (m_pChapter != nullptr) {
            m_pChapter->m_cUIManager.UnInit();
        }
        m_pChapter.reset();
        m_pBed.reset();
    }

    void SetChapter(LONG nValue)
    {
        CVariable chapter;
        memcpy(chapter.m_name, "CHAPTER", 7);
        chapter.m_nValue = nValue;
        g_pTavrelTessel->GetObjectGame()->m_variables.ClearAll();
        g_pTavrelTessel->GetObjectGame()->m_variables.AddKey(chapter);
    }

    LONG ShownPanel() const
    {
        return m_pChapter->m_pMainPanel != NULL ? static_cast<LONG>(m_pChapter->m_pMainPanel->m_nID) : -1;
    }

    CUIControlButton* Button(DWORD nId)
    {
        return m_pChapter->m_pMainPanel != NULL
            ? dynamic_cast<CUIControlButton*>(m_pChapter->m_pMainPanel->GetControl(nId))
            : nullptr;
    }

    // The signals '1' this machine sent to the host.
    int SignalsSent() const
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_net.m_aSends) {
            if (send.message.size() >= 4 && send.message[1] == 'S' && send.message[2] == 'S'
                && send.message.back() == '1') {
                n++;
            }
        }
        return n;
    }

    int Sent(BYTE nType, BYTE nSubtype) const
    {
        int n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_net.m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == nType && send.message[2] == nSubtype ? 1 : 0;
        }
        return n;
    }

    // The first frame drawn (the text starts rising now).
    void FirstFrame()
    {
        m_pChapter->m_bFirstFrameDrawn = TRUE;
        m_pChapter->m_nStartTime = s_nChapterClock;
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenChapter> m_pChapter;
    CSessionNetworkDouble m_net;
};

// The panel each kind of text shows, the title, Replay outside a session, and the timing of a
// text without sounds.
TEST_F(CScreenChapterTest, PanelsTitlesAndTheTimingOfATextWithoutSounds)
{
    struct Case {
        const char* szWhat;
        LONG nChapter;
        BOOL bChapter; // StartChapter, else StartText
        const char* szTable;
        LONG nPanel;
        INT nMode;
        const char* szTitle; // nullptr: the title label keeps its text
    };
    const Case aCases[] = {
        { "a chapter above 12 shows panel 12", 15, TRUE, "CHSHORT", 12, CScreenChapter::MODE_CHAPTER, "The Title" },
        { "a negative chapter shows panel 0", -3, TRUE, "CHSHORT", 0, CScreenChapter::MODE_CHAPTER, "The Title" },
        { "a text takes its number + 50", 0, FALSE, "CHLONG", 52, CScreenChapter::MODE_TEXT, nullptr },
        { "a background mosaic that exists goes on panel 62", 0, FALSE, "CHMOS", 62, CScreenChapter::MODE_TEXT,
            nullptr },
        { "a picture text shows panel 63", 0, FALSE, "CHPIC", 63, CScreenChapter::MODE_TEXT, nullptr },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        SetChapter(c.nChapter);
        if (c.bChapter) {
            m_pChapter->StartChapter(CResRef(c.szTable));
        } else {
            m_pChapter->StartText(c.szTable);
        }
        ASSERT_EQ(ShownPanel(), c.nPanel);
        EXPECT_EQ(m_pChapter->m_nMode, c.nMode);
        ASSERT_NE(m_pChapter->m_pTextList, nullptr);
        if (c.szTitle != nullptr) {
            auto* pTitle = dynamic_cast<CUIControlLabel*>(m_pChapter->m_pMainPanel->GetControl(0x10000000));
            ASSERT_NE(pTitle, nullptr);
            EXPECT_EQ(std::string(static_cast<const char*>(pTitle->m_sText)), c.szTitle);
        }
        EXPECT_TRUE(Button(3)->GetEnabled()) << "Replay outside a session";
        EXPECT_TRUE(Button(0)->GetEnabled());
        // No paragraph has a sound: 50 ms a character, and a line never under 833 ms.
        DWORD nCharacters = 0;
        for (int n = 1; n < m_pChapter->m_pTextList->GetCount(); n++) {
            nCharacters += static_cast<DWORD>(
                CTavrelEngine::FetchString(m_pChapter->m_pTextList->GetAt(n)).GetLength());
        }
        EXPECT_EQ(m_pChapter->m_nTotalTime, 50u * nCharacters);
        const CUIControlTextDisplay* pText = m_pChapter->m_pTextControl;
        ASSERT_NE(pText, nullptr);
        const int nScroll = pText->GetLineCount() - pText->m_nVisibleLines * 7 / 4;
        const DWORD nExpected = nScroll >= 1 && m_pChapter->m_nTotalTime / static_cast<DWORD>(nScroll) >= 833
            ? m_pChapter->m_nTotalTime / static_cast<DWORD>(nScroll)
            : 833u;
        EXPECT_EQ(m_pChapter->m_nMsPerLine, nExpected);
        EXPECT_EQ(m_pChapter->m_nLine, 1);
        EXPECT_EQ(m_pChapter->m_nNarrationIndex, 1);
    }
    // The short text takes the floor, the long one more.
    m_pChapter->StartChapter(CResRef("CHSHORT"));
    EXPECT_EQ(m_pChapter->m_nMsPerLine, 833u);
    m_pChapter->StartText("CHLONG");
    EXPECT_GT(m_pChapter->m_nMsPerLine, 833u);
    EXPECT_EQ(m_pChapter->m_nTotalTime, 100000u);
}

// The credits names in any case; "25ecredNORM" is the credits of the movies screen.
TEST_F(CScreenChapterTest, CreditsNamesInAnyCase)
{
    const struct {
        const char* szName;
        INT nMode;
    } aCases[] = { { "25ecred", 3 }, { "25ECRED", 3 }, { "25eCrEdNoRm", 4 }, { "25ecredX", 5 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        m_pChapter->StartText(c.szName);
        EXPECT_EQ(m_pChapter->m_nMode, c.nMode);
    }
    m_pChapter->StartText("25ecrednorm");
    EXPECT_EQ(m_pChapter->m_resText, CResRef("25ecred"));
}

// The text rises one line per line time, shifted pixel by pixel in between.
TEST_F(CScreenChapterTest, TheTextRisesSmoothlyOneLinePerLineTime)
{
    m_pChapter->StartText("CHLONG");
    CUIControlTextDisplay* pText = m_pChapter->m_pTextControl;
    ASSERT_NE(pText, nullptr);
    const DWORD nLineTime = m_pChapter->m_nMsPerLine;
    const int nHeight = pText->m_nLineHeight;
    FirstFrame();
    m_pChapter->TimerAsynchronousUpdate();
    EXPECT_EQ(pText->m_nTopString, 0);
    EXPECT_EQ(pText->m_nScrollOffset.load(), 0);
    s_nChapterClock += nLineTime / 2;
    m_pChapter->TimerAsynchronousUpdate();
    EXPECT_EQ(pText->m_nScrollOffset.load(), -static_cast<int>((nLineTime / 2) * nHeight / nLineTime));
    EXPECT_EQ(pText->m_nTopString, 0);
    s_nChapterClock += nLineTime - nLineTime / 2;
    m_pChapter->TimerAsynchronousUpdate();
    EXPECT_EQ(pText->m_nTopString, 1);
    EXPECT_EQ(pText->m_nScrollOffset.load(), 0);
    EXPECT_EQ(m_pChapter->m_nLine, 2);
    // Replay: from the first line again.
    m_pChapter->RestartText();
    EXPECT_EQ(pText->m_nTopString, 0);
    EXPECT_EQ(m_pChapter->m_nLine, 1);
    EXPECT_EQ(m_pChapter->m_nStartTime.load(), s_nChapterClock);
}

// A picture text changes the picture every 422 ticks and holds the last one an extra period.
TEST_F(CScreenChapterTest, PicturesChangeEvery422Ticks)
{
    m_pChapter->StartText("CHPIC");
    ASSERT_EQ(ShownPanel(), 63);
    auto* pPicture = dynamic_cast<CUIControlButtonChapterPicture*>(m_pChapter->m_pMainPanel->GetControl(4));
    ASSERT_NE(pPicture, nullptr);
    EXPECT_EQ(pPicture->m_cResPicture, CResRef("CHPIC0"));
    ASSERT_EQ(m_pChapter->m_lPictures.GetCount(), 3);
    std::vector<std::pair<int, std::string>> aChanges;
    CResRef last = pPicture->m_cResPicture;
    for (int nTick = 1; nTick <= 2200; nTick++) {
        m_pChapter->TimerAsynchronousUpdate();
        if (pPicture->m_cResPicture != last) {
            last = pPicture->m_cResPicture;
            aChanges.emplace_back(nTick, std::string(last.GetResRefStr()));
        }
    }
    const std::vector<std::pair<int, std::string>> aExpected
        = { { 422, "CHPIC1" }, { 844, "CHPIC2" }, { 1266, "CHPIC3" }, { 2110, "CHPIC1" } };
    EXPECT_EQ(aChanges, aExpected);
}

// In a session Replay is disabled and the screen closes by itself 2 s after the last line came
// into view (a client then tells the host that it is done); in single play it stays.
TEST_F(CScreenChapterTest, InASessionTheScreenClosesTwoSecondsAfterTheLastLine)
{
    for (BOOL bSession : { FALSE, TRUE }) {
        SCOPED_TRACE(bSession ? "session" : "single play");
        if (bSession) {
            m_net.Client(1, CHAPTER_CLIENT_ID, "Bob", 0, CHAPTER_HOST_ID, "Ann");
        }
        SetChapter(12);
        m_pChapter->StartChapter(CResRef("CHSHORT"));
        ASSERT_NE(m_pChapter->m_pTextList, nullptr);
        EXPECT_EQ(Button(3)->GetEnabled(), !bSession);
        FirstFrame();
        int nTicks = 0;
        while (!m_pChapter->m_bScrollDone && nTicks < 200) {
            s_nChapterClock += m_pChapter->m_nMsPerLine;
            m_pChapter->TimerAsynchronousUpdate();
            nTicks++;
        }
        ASSERT_TRUE(m_pChapter->m_bScrollDone);
        const DWORD nDone = m_pChapter->m_nScrollDoneTime;
        s_nChapterClock = nDone + 2000;
        m_pChapter->TimerAsynchronousUpdate();
        EXPECT_NE(m_pChapter->m_pTextList, nullptr) << "not yet at 2000 ms";
        s_nChapterClock = nDone + 2001;
        const int nSignals = SignalsSent();
        m_pChapter->TimerAsynchronousUpdate();
        EXPECT_EQ(m_pChapter->m_pTextList == nullptr, bSession);
        // The client's close tells the host that this player is done, once.
        EXPECT_EQ(SignalsSent() - nSignals, bSession ? 1 : 0);
        m_pChapter->TimerAsynchronousUpdate();
        EXPECT_EQ(SignalsSent() - nSignals, bSession ? 1 : 0);
    }
}

// Texts that cannot be shown show nothing, keep the screen as it is and, on a client, answer the
// host at once.
TEST_F(CScreenChapterTest, TextsThatCannotBeShownShowNothingAndAClientAnswersAtOnce)
{
    struct Case {
        const char* szWhat;
        int nStart; // 0 chapter, 1 text, 2 dream
        const char* szTable;
    };
    const Case aCases[] = {
        { "a missing chapter table", 0, "CHNONE" },
        { "a chapter table whose column is empty", 0, "CHEMPTY" },
        { "a missing text table", 1, "CHNONE" },
        { "an empty resolved text", 1, "CHEMPTY" },
        { "an empty background", 1, "CHBLANK" },
        { "a panel outside the set", 1, "CHNOPAN" },
        { "a panel without a text", 1, "CHNOTXT" },
        { "a missing dream table", 2, "CHNONE" },
        { "an empty name", 1, "" },
    };
    for (BOOL bClient : { FALSE, TRUE }) {
        if (bClient) {
            m_net.Client(1, CHAPTER_CLIENT_ID, "Bob", 0, CHAPTER_HOST_ID, "Ann");
        }
        for (const Case& c : aCases) {
            SCOPED_TRACE(testing::Message() << c.szWhat << (bClient ? " (client)" : ""));
            SetChapter(0);
            m_pChapter->StartChapter(CResRef("CHSHORT"));
            ASSERT_EQ(ShownPanel(), 0);
            m_net.m_aSends.clear();
            BOOL bShown = FALSE;
            if (c.nStart == 0) {
                m_pChapter->StartChapter(CResRef(c.szTable));
            } else if (c.nStart == 1) {
                m_pChapter->StartText(c.szTable);
            } else {
                bShown = m_pChapter->StartDream(FALSE, c.szTable);
            }
            EXPECT_FALSE(bShown);
            EXPECT_EQ(m_pChapter->m_pTextList, nullptr);
            EXPECT_EQ(ShownPanel(), 0) << "the screen stays";
            EXPECT_EQ(SignalsSent(), bClient ? 1 : 0);
        }
    }
}

// The host's end of a text waits for every client's signal '1'; a client that stays silent is
// removed after the client time-out, and the wait ends.
TEST_F(CScreenChapterTest, TheHostsWaitRemovesASilentClientAfterTheTimeOut)
{
    m_net.Host(CHAPTER_HOST_ID, "Ann");
    m_net.SetPlayer(1, CHAPTER_CLIENT_ID, "Bob");
    CTavrelMessage& message = g_pTavrelTessel->m_cTavrelMessage;
    message.m_nClientTimeout = 40;
    m_pChapter->StartText("CHLONG");
    ASSERT_EQ(ShownPanel(), 52);
    DWORD nKickedAt = 0;
    PlHookSleep(TRUE, [&](DWORD nMs) {
        s_nChapterClock += nMs;
        if (!m_net.m_aKicks.empty() && nKickedAt == 0) {
            nKickedAt = s_nChapterClock;
            m_net.SetPlayer(1, 0, "");
        }
    });
    const DWORD nStart = s_nChapterClock;
    m_pChapter->OnDoneButtonClick();
    PlHookSleep(FALSE);
    ASSERT_EQ(m_net.m_aKicks, std::vector<DWORD> { CHAPTER_CLIENT_ID });
    EXPECT_GT(nKickedAt - nStart, 40000u);
    // Within a few rounds of the time-out; the kick itself waits a while for the player to be told
    // before the removal, which the clock here counts too.
    EXPECT_LT(nKickedAt - nStart, 41000u);
    EXPECT_EQ(Sent('t', 'c'), 1) << "the clients are told that the text is over";
    EXPECT_EQ(m_pChapter->m_pTextList, nullptr);
}

// The host's wait gives up the render lock: a drawing thread renders the screen meanwhile.
TEST_F(CScreenChapterTest, TheScreenIsDrawnWhileTheHostWaits)
{
    m_net.Host(CHAPTER_HOST_ID, "Ann");
    m_net.SetPlayer(1, CHAPTER_CLIENT_ID, "Bob");
    g_pTavrelTessel->m_cTavrelMessage.m_nClientTimeout = 40;
    m_pChapter->StartText("CHLONG");
    ASSERT_EQ(ShownPanel(), 52);
    std::atomic<int> nFrames { 0 };
    std::atomic<bool> bStop { false };
    std::thread drawing([&] {
        while (!bStop) {
            m_pChapter->m_cUIManager.Render();
            nFrames++;
            std::this_thread::yield();
        }
    });
    int nFramesDuringWait = 0;
    PlHookSleep(TRUE, [&](DWORD nMs) {
        if (nFramesDuringWait == 0) {
            // Up to two seconds for one frame drawn while the wait holds no lock.
            const int nBefore = nFrames;
            for (int n = 0; n < 2000 && nFrames == nBefore; n++) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            nFramesDuringWait = nFrames - nBefore;
        }
        s_nChapterClock += nMs;
        if (!m_net.m_aKicks.empty()) {
            m_net.SetPlayer(1, 0, "");
        }
    });
    m_pChapter->OnDoneButtonClick();
    PlHookSleep(FALSE);
    bStop = true;
    drawing.join();
    EXPECT_GT(nFramesDuringWait, 0);
}

// A client's end of a text waits for the host's 't','c', or for the session to close.
TEST_F(CScreenChapterTest, TheClientWaitsForTheHostsTextDone)
{
    for (BOOL bClose : { FALSE, TRUE }) {
        SCOPED_TRACE(bClose ? "the session closes" : "'t','c' comes");
        m_net.Client(1, CHAPTER_CLIENT_ID, "Bob", 0, CHAPTER_HOST_ID, "Ann");
        m_pChapter->StartText("CHLONG");
        ASSERT_EQ(ShownPanel(), 52);
        m_net.m_aSends.clear();
        int nRounds = 0;
        PlHookSleep(TRUE, [&](DWORD nMs) {
            s_nChapterClock += nMs;
            if (++nRounds == 5) {
                if (bClose) {
                    m_net.m_bSessionOpen = FALSE;
                } else {
                    m_net.Queue("Ann", { 0xFF, 't', 'c' });
                }
            }
        });
        m_pChapter->OnDoneButtonClick();
        PlHookSleep(FALSE);
        EXPECT_GE(nRounds, 5);
        EXPECT_EQ(SignalsSent(), 1) << "the client reports that it is done";
        EXPECT_FALSE(m_pChapter->m_bTextDone);
        EXPECT_FALSE(Button(0)->GetEnabled()) << "the wait message hides Done";
    }
}

} // namespace
