// CScreenMovies on a small rule set: the watched movies of the ini file, listed under their
// "MoviDesc" descriptions (the talk table answers "#n" for entry n), panel 0 built by hand with
// the screen's own controls, the movie player replaced by a recording, and a recording start
// screen.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "COmnGame.h"
#include "CScreenMovies.h"
#include "CScreenMoviesControls.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "PartyFixture.h"
#include "SoundMixerTestHooks.h"
#include "afx/CStringList.h"
#include "win32/Ini.h"
#include "win32/VirtualKeys.h"

namespace {

// Log that the tests compare as a whole, in call order. It sits outside the fixture because the
// two recording screens and the mixer recorder, a lambda without captures, all append to it.
std::vector<std::string> s_aEvents;

class CRecordingMovies : public CScreenMovies {
protected:
    // Notes the movie's name and returns at once. The base method is not called, so a test that
    // needs the return from the player calls EngineActivated itself.
    void PlayMovie(const CResRef& movie) override
    {
        s_aEvents.push_back(std::string("play ") + static_cast<const char*>(movie.GetResRefStr()));
    }
};

class CMoviesRecordingStart : public CScreenStart {
public:
    // Records the arrival in place of the real start screen's activation, so leaving the movies
    // screen shows up as one "start" event.
    void EngineActivated() override { s_aEvents.push_back("start"); }
    void EngineDeactivated() override { }
};

class CScreenMoviesTest : public ::testing::Test {
protected:
    // The rule tables are filled before Build. The engine pointers take unowned addresses of the
    // two screens, which the fixture's unique_ptrs keep alive until TearDown. The event log is
    // emptied last, so setup leaves nothing in it.
    void SetUp() override
    {
        // DEMOMOV and RESTCAMP have descriptions; NITEDAY is known but has none.
        m_fx.Set().Table(
            "MoviDesc", "-1", { "DESCRIPTION" }, { { "DEMOMOV", "501" }, { "RESTCAMP", "502" } });
        m_fx.Set().Table("MVESND", "*", { "OVERRIDE", "SOUND_OVERRIDE" },
            { { "DEMOMOV", "DEMOMOV", "*" }, { "RESTCAMP", "RESTCAMP", "*" },
                { "NITEDAY", "NITEDAY", "*" } });
        m_pGame = &m_fx.Build();
        m_pApp = g_pTavrelTessel;
        m_pStart = std::make_unique<CMoviesRecordingStart>();
        m_pMovies = std::make_unique<CRecordingMovies>();
        m_pApp->m_pEngineStart = m_pStart.get();
        m_pApp->m_pEngineMovies = m_pMovies.get();
        m_pApp->m_pActiveEngine = m_pMovies.get();
        MakePanel();
        s_aEvents.clear();
        SoundMixerTestSetRecorder([](const char* szCall) {
            // The first 22 characters are exactly the function's name, so a call matches whatever
            // its arguments are, and other mixer calls are dropped.
            if (strncmp(szCall, "CSoundMixer::StartSong", 22) == 0) {
                s_aEvents.push_back(szCall);
            }
        });
    }
    void TearDown() override
    {
        // The recorder goes first, so nothing done during the teardown is logged.
        SoundMixerTestSetRecorder(nullptr);
        // A NULL key removes the whole section, so no watched movie carries over into the next
        // test.
        WritePrivateProfileString("MOVIES", NULL, NULL, m_pApp->GetIniFileName());
        // LeavingAndTheMusic sets this flag and can stop early at its ASSERT, so it is reset here
        // and not in the test.
        m_pGame->m_bExpansion = 0;
        m_pMovies->m_cUIManager.UnInit();
        // The application's raw pointers are cleared before the screens they point to are
        // destroyed.
        m_pApp->m_pActiveEngine = NULL;
        m_pApp->m_pEngineStart = NULL;
        m_pApp->m_pEngineMovies = NULL;
        m_pMovies.reset();
        m_pStart.reset();
    }

    // Replaces the watched movies. The old section is deleted first, otherwise movies of an
    // earlier call would still be listed. The keys are written in argument order, which the tests
    // expect to see again in the list.
    void Watched(std::initializer_list<const char*> aMovies)
    {
        WritePrivateProfileString("MOVIES", NULL, NULL, m_pApp->GetIniFileName());
        for (const char* szMovie : aMovies) {
            WritePrivateProfileString("MOVIES", szMovie, "1", m_pApp->GetIniFileName());
        }
    }

    // Builds panel 0 with the control ids the helpers rely on: 0 the list, 1 the scroll bar, 2
    // Play, 3 Credits, 4 Done. Panels and controls are handed over as raw pointers; the fixture
    // never deletes them itself but calls UnInit in TearDown.
    void MakePanel()
    {
        CUIManager& manager = m_pMovies->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info {};
        info.nId = 0;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        CHU_CONTROL_TEXTDISPLAY text {};
        text.nId = 0;
        text.nWidth = 400;
        text.nHeight = 300;
        text.rgbText = 0xC0C0C0;
        // The list and the scroll bar do not name each other: both link fields hold 0xFFFFFFFF
        // instead of the ids 1 and 0.
        text.nScrollBarId = 0xFFFFFFFF;
        pPanel->AddControl(new CUIControlTextDisplayMovieList(pPanel, &text));
        CHU_CONTROL_SCROLLBAR scroll {};
        scroll.nId = 1;
        scroll.x = 410;
        scroll.nWidth = 12;
        scroll.nHeight = 300;
        scroll.nTextDisplayId = 0xFFFFFFFF;
        pPanel->AddControl(new CUIControlScrollBar(pPanel, &scroll));
        // One record serves all three buttons; only the id and x change between the AddControl
        // calls.
        CHU_CONTROL_BUTTON button {};
        button.y = 400;
        button.nWidth = 80;
        button.nHeight = 30;
        button.nId = 2;
        button.x = 0;
        pPanel->AddControl(new CUIControlButtonMoviesPlay(pPanel, &button));
        button.nId = 3;
        button.x = 100;
        pPanel->AddControl(new CUIControlButtonMoviesCredits(pPanel, &button));
        button.nId = 4;
        button.x = 200;
        pPanel->AddControl(new CUIControlButtonMoviesDone(pPanel, &button));
    }

    CUIPanel* Panel() { return m_pMovies->m_cUIManager.GetPanel(0); }
    CUIControlTextDisplay* List() { return static_cast<CUIControlTextDisplay*>(Panel()->GetControl(0)); }
    // The cast is unchecked, so only the ids 2 to 4 may be passed; 0 and 1 are not buttons.
    CUIControlButton* Button(DWORD nId) { return static_cast<CUIControlButton*>(Panel()->GetControl(nId)); }
    // The paragraphs' texts and their text colours.
    std::vector<std::pair<std::string, COLORREF>> Rows()
    {
        std::vector<std::pair<std::string, COLORREF>> a;
        CString sName;
        CString sText;
        // Reads rows by rising index until GetItemStrings reports that there is none, so the row
        // count need not be known.
        for (int n = 0; List()->GetItemStrings(n, sName, sText); n++) {
            COLORREF rgb = 0;
            List()->GetItemTextColor(n, rgb);
            a.emplace_back(static_cast<const char*>(sText), rgb);
        }
        return a;
    }
    // Reads the screen's own list, not the control. The list must exist: call this after Open and
    // before Done, which leaves the pointer null.
    std::vector<std::string> Names()
    {
        std::vector<std::string> a;
        for (POSITION pos = m_pMovies->m_pMovies->GetHeadPosition(); pos != NULL;) {
            a.emplace_back(static_cast<const char*>(m_pMovies->m_pMovies->GetNext(pos)));
        }
        return a;
    }
    // Puts one key in the first slot of the screen's key buffer and reports a count of 1.
    void Key(BYTE nKey)
    {
        m_pMovies->m_pVirtualKeysFlags[0] = nKey;
        m_pMovies->OnKeyDown(1);
    }
    // The screen opened from the start screen, activated.
    void Open()
    {
        m_pMovies->StartMovies();
        m_pMovies->EngineActivated();
    }

    PartyFixture m_fx;
    COmnGame* m_pGame = nullptr;
    CTavrelTessel* m_pApp = nullptr;
    std::unique_ptr<CMoviesRecordingStart> m_pStart;
    std::unique_ptr<CRecordingMovies> m_pMovies;
};

// Must equal the rgbText that MakePanel gives the list, as unchosen rows are expected in that
// colour.
constexpr COLORREF NORMAL = 0xC0C0C0;

// The list holds the watched movies with a description, in the ini file's order; a choice moves
// the highlight and enables Play; choosing it again changes nothing; Play plays it and clears the
// choice; without a watched movie the list is empty and Play disabled.
TEST_F(CScreenMoviesTest, TheListTheChoiceAndPlay)
{
    // NITEDAY stands between the two others but has no description, so two rows remain. RESTCAMP
    // (502) comes before DEMOMOV (501), the reverse of the table's order.
    Watched({ "RESTCAMP", "NITEDAY", "DEMOMOV" });
    Open();
    EXPECT_EQ(Names(), (std::vector<std::string> { "RESTCAMP", "DEMOMOV" }));
    EXPECT_EQ(
        Rows(), (std::vector<std::pair<std::string, COLORREF>> { { "#502", NORMAL }, { "#501", NORMAL } }));
    EXPECT_EQ(List()->m_rgbHighlightColor, CScreenMovies::COLOR_HOVER);
    EXPECT_FALSE(Button(2)->GetEnabled());
    EXPECT_EQ(m_pMovies->m_pControlWheelFocus, Panel()->GetControl(1));

    // Row 1 is chosen twice to show that a repeat is harmless, then row 0, which must also give
    // row 1 its normal colour back. Row 0 stays chosen for the Play click below.
    const struct {
        INT nChoose;
        std::vector<COLORREF> aColors;
    } aSteps[] = {
        { 1, { NORMAL, CScreenMovies::COLOR_CHOSEN } },
        { 1, { NORMAL, CScreenMovies::COLOR_CHOSEN } },
        { 0, { CScreenMovies::COLOR_CHOSEN, NORMAL } },
    };
    for (const auto& s : aSteps) {
        SCOPED_TRACE(s.nChoose);
        static_cast<CUIControlTextDisplayMovieList*>(List())->OnItemSelected(s.nChoose);
        EXPECT_EQ(m_pMovies->m_nSelectedMovie, s.nChoose);
        EXPECT_EQ(Rows()[0].second, s.aColors[0]);
        EXPECT_EQ(Rows()[1].second, s.aColors[1]);
        EXPECT_TRUE(Button(2)->GetEnabled());
    }
    // Open has already logged a song request, which would spoil the exact comparison.
    s_aEvents.clear();
    Button(2)->OnLButtonClick(0, 0);
    EXPECT_EQ(s_aEvents, std::vector<std::string> { "play RESTCAMP" });
    EXPECT_EQ(m_pMovies->m_nSelectedMovie, -1);
    EXPECT_EQ(Rows()[0].second, NORMAL);
    // Play without a choice does nothing; the next refresh disables it.
    Button(2)->OnLButtonClick(0, 0);
    EXPECT_EQ(s_aEvents.size(), 1u);
    // Stands for the return from the movie player. StartMovies is not called again, so the two
    // names must come from the list made by Open.
    m_pMovies->EngineActivated();
    EXPECT_FALSE(Button(2)->GetEnabled());
    EXPECT_EQ(Names().size(), 2u) << "the list stays while the movie player had the screen";
    Button(4)->OnLButtonClick(0, 0);
    EXPECT_EQ(m_pMovies->m_pMovies, nullptr);

    Watched({});
    Open();
    EXPECT_TRUE(Rows().empty());
    EXPECT_FALSE(Button(2)->GetEnabled());
    s_aEvents.clear();
    // Credits needs neither a choice nor a watched movie: it plays with the list empty.
    Button(3)->OnLButtonClick(0, 0);
    EXPECT_EQ(s_aEvents, std::vector<std::string> { "play ENDCRDIT" });
    Button(4)->OnLButtonClick(0, 0);
    EXPECT_EQ(s_aEvents, (std::vector<std::string> { "play ENDCRDIT", "start" }));
}

// Done, Return and Escape leave for the start screen's top page and free the list; Tab and Print
// Screen stay. Every activation asks for the start music, by the expansion flag, whatever plays.
TEST_F(CScreenMoviesTest, LeavingAndTheMusic)
{
    Watched({ "DEMOMOV" });
    const struct {
        BYTE nKey; // 0: the Done button
        BOOL bExpansion;
        // Song 12 in the last case must not suppress the request for song 33.
        INT nPlaying;
        const char* szSong;
    } aCases[] = {
        { 0, FALSE, -1, "CSoundMixer::StartSong(33, 1, 0)" },
        { VK_RETURN, TRUE, -1, "CSoundMixer::StartSong(81, 1, 0)" },
        { VK_ESCAPE, FALSE, 12, "CSoundMixer::StartSong(33, 1, 0)" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nKey);
        m_pGame->m_bExpansion = c.bExpansion;
        m_pApp->cSoundMixer.m_nCurrentSong = c.nPlaying;
        // Any nonzero state would do; it makes the later check for 0 prove that leaving resets the
        // start screen's page.
        m_pStart->m_nEngineState = 4;
        s_aEvents.clear();
        Open();
        Key(VK_TAB);
        Key(VK_SNAPSHOT);
        ASSERT_NE(m_pMovies->m_pMovies, nullptr);
        if (c.nKey == 0) {
            Button(4)->OnLButtonClick(0, 0);
        } else {
            Key(c.nKey);
        }
        // The exact match also shows that one opening asks for the song once, and that Tab and
        // Print Screen added no event.
        EXPECT_EQ(s_aEvents, (std::vector<std::string> { c.szSong, "start" }));
        EXPECT_EQ(m_pStart->m_nEngineState, 0);
        EXPECT_EQ(m_pMovies->m_pMovies, nullptr);
    }
    m_pApp->cSoundMixer.m_nCurrentSong = -1;
}

// The main thread draws the list while the game loop chooses and plays movies.
TEST_F(CScreenMoviesTest, TheListIsDrawnOnTheMainThreadWhileTheGameLoopChooses)
{
    Watched({ "RESTCAMP", "DEMOMOV" });
    Open();
    std::atomic<BOOL> bStop { FALSE };
    std::thread render([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            // The flag is read before drawing, so one full frame is still drawn after the stop is
            // seen, and at least one even if the loop below ends first.
            bLast = bStop.load();
            m_pMovies->m_cUIManager.Render();
        }
    });
    for (int n = 0; n < 200; n++) {
        m_pMovies->SelectMovie(n % 2);
        // Plays on every third round while the choice alternates, so both rows get played: n = 0
        // plays row 0, n = 3 row 1, n = 6 row 0.
        if (n % 3 == 0) {
            m_pMovies->OnPlayButtonClick();
        }
    }
    bStop = TRUE;
    render.join();
    // Playing clears the choice but must take no movie off the list.
    EXPECT_EQ(Names().size(), 2u);
}

} // namespace
