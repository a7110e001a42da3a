// The multiplayer lobby on the interface test bed, with a session network double: its panels and
// offsets, the popup stack and message popups, the keys, the rows' states and texts, whether the
// game may start, the tick's refresh and a client's start, the join synchronisation (driven by
// hooked sleeps that move the clock) and the control classes' clicks.
#include "CScreenMultiPlayer.h"

#include "BmpBuilder.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CStandInLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "SoundMixerTestHooks.h"
#include "UIControlsMultiPlayer.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "afx/CSingleLock.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"
#include "win32/VirtualKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD MP_HOST_ID = 101;
constexpr DWORD MP_CLIENT_ID = 202;

// A lobby layout with every panel and control id the screen and its control table name.
std::vector<BYTE> MultiPlayerLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "MPBTN";
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    CHU_EDIT_DESC edit;
    edit.sFont = UiFonts::MONO12;
    edit.nMaxLength = 64;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    label.rgbText = 0xE0E0E0;
    label.nFlags = 0x100;
    ChuBuilder chu;
    auto buttons = [&](std::initializer_list<std::pair<DWORD, DWORD>> aRanges) {
        for (const auto& range : aRanges) {
            for (DWORD n = range.first; n <= range.second; n++) {
                chu.Button(n, static_cast<WORD>(10 + 8 * (n % 60)), static_cast<WORD>(10 + 6 * (n / 10)), 8, 6,
                    button);
            }
        }
    };
    chu.Panel(0, 0, 0, 640, 480, "MPMAIN");
    buttons({ { 0, 23 }, { 28, 30 }, { 43, 43 } });
    chu.TextDisplay(25, 300, 200, 300, 150, text);
    chu.Edit(27, 300, 360, 300, 20, edit);
    for (DWORD n = 0; n < 12; n++) {
        chu.Label(0x1000001E + n, static_cast<WORD>(10 + 50 * n), 400, 48, 20, label);
    }
    chu.Panel(1, 20, 20, 600, 440, "MPPOP");
    buttons({ { 0, 5 }, { 13, 42 }, { 49, 70 } });
    chu.TextDisplay(72, 300, 300, 280, 100, text);
    chu.Edit(74, 300, 410, 280, 20, edit);
    chu.Panel(2, 20, 20, 600, 440, "MPPOP");
    buttons({ { 2, 4 }, { 7, 8 }, { 11, 13 }, { 17, 18 }, { 21, 22 } });
    chu.TextDisplay(14, 300, 300, 280, 100, text);
    chu.Panel(3, 100, 100, 440, 280, "MPPOP");
    buttons({ { 0, 0 }, { 3, 4 } });
    chu.Panel(4, 100, 100, 440, 280, "MPPOP");
    buttons({ { 0, 6 } });
    for (DWORD nPanel : { 5, 6, 7 }) {
        chu.Panel(nPanel, 100, 100, 440, 280, "MPPOP");
        chu.TextDisplay(0, 10, 10, 420, 200, text);
        const DWORD nButtons = nPanel == 5 ? 1 : nPanel == 6 ? 0 : 2;
        for (DWORD n = 1; n <= nButtons; n++) {
            chu.Button(n, static_cast<WORD>(20 + 200 * (n - 1)), 230, 180, 30, button);
        }
    }
    chu.Panel(8, 100, 100, 440, 280, "MPPOP");
    buttons({ { 1, 1 } });
    chu.TextDisplay(2, 10, 10, 200, 200, text);
    chu.TextDisplay(3, 220, 10, 200, 200, text);
    return chu.Bytes();
}

std::string MultiPlayerText(DWORD n)
{
    return "T" + std::to_string(n);
}

class CScreenMultiPlayerTest : public ::testing::Test {
protected:
    void Start(LONG nResolution = 640)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUIMP.CHU", MultiPlayerLayout());
        m_pBed->Override("MPBTN.BAM", UiArt::Button(180, 30).Bam());
        m_pBed->Override("MPMAIN.MOS", UiArt::Mos(640, 480, 0x304050).Bytes());
        m_pBed->Override("MPPOP.MOS", UiArt::Mos(600, 440, 0x605040).Bytes());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        // Two portraits: 24 bits, and the same bytes claiming 16 bits per pixel.
        std::vector<BYTE> aPortrait = BmpSpec::Solid24(39, 61, 200, 100, 0).Bytes();
        m_pBed->Override("MPP24.BMP", aPortrait);
        aPortrait[28] = 16;
        m_pBed->Override("MPP16.BMP", aPortrait);
        // The buttons' own fonts.
        m_pBed->Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_pBed->Override("NORMAL.BAM", UiFonts::Mono12().Bam());
        for (DWORD n : { 10133u, 10156u, 10247u, 10262u, 10263u, 10264u, 10265u, 10266u, 10267u, 10314u, 10317u,
                 10316u, 10637u, 10916u, 10918u, 11323u, 11324u, 11325u, 11326u, 11329u, 11547u, 11973u, 13727u,
                 13905u, 13906u, 13954u, 13957u, 18816u, 20605u, 20717u, 58231u }) {
            m_pBed->Text(n, MultiPlayerText(n));
        }
        m_pBed->Start(nResolution);
        CTavrelTessel& app = m_pBed->App();
        m_pLobby = std::make_unique<CScreenMultiPlayer>();
        m_pStart = std::make_unique<CScreenStart>();
        app.m_pEngineMultiPlayer = m_pLobby.get();
        app.m_pEngineStart = m_pStart.get();
        m_net.Install();
        m_pLobby->EngineInitialized();
        CScreenMultiPlayer::s_pfnCloseSession = [] { s_pNet->m_bSessionOpen = FALSE; s_nCloses++; };
        s_pNet = &m_net;
        s_nCloses = 0;
        Settings().m_bGameLoaded = 1;
    }

    void TearDown() override
    {
        PlHookSleep(FALSE);
        PlSetTickCountOffset(0);
        CScreenMultiPlayer::s_pfnCloseSession = s_pfnRealClose;
        if (m_pBed != nullptr && g_pTavrelTessel != NULL) {
            CTavrelTessel& app = *g_pTavrelTessel;
            if (app.m_pActiveEngine == m_pLobby.get() || app.m_pActiveEngine == m_pStart.get()) {
                app.m_pActiveEngine = NULL;
            }
            app.m_pEngineMultiPlayer = NULL;
            app.m_pEngineStart = NULL;
        }
        if (m_pLobby != nullptr) {
            m_pLobby->m_cUIManager.UnInit();
        }
        m_pLobby.reset();
        m_pStart.reset();
        m_pBed.reset();
        CStandInLog::Clear();
    }

    // A host (slot 0) with a client (slot 1), or a client (slot 1) of a host (slot 0).
    void AsHost()
    {
        m_net.Host(MP_HOST_ID, "Ann");
        m_net.SetPlayer(1, MP_CLIENT_ID, "Bob");
    }
    void AsClient()
    {
        m_net.Client(1, MP_CLIENT_ID, "Bob", 0, MP_HOST_ID, "Ann");
    }

    COmnGame& Game() { return *g_pTavrelTessel->GetObjectGame(); }
    CMultiplayerSettings& Settings() { return Game().GetMultiplayerSettings(); }
    CUIPanel* Panel(LONG nId) { return m_pLobby->m_cUIManager.GetPanel(static_cast<DWORD>(nId)); }
    template <class T> T* Control(LONG nPanel, DWORD nId) { return dynamic_cast<T*>(Panel(nPanel)->GetControl(nId)); }

    std::vector<LONG> Popups()
    {
        std::vector<LONG> a;
        POSITION pos = m_pLobby->m_lPopupStack.GetHeadPosition();
        while (pos != NULL) {
            a.push_back(static_cast<LONG>(static_cast<CUIPanel*>(m_pLobby->m_lPopupStack.GetNext(pos))->m_nID));
        }
        return a;
    }

    std::string Lines(LONG nPanel, DWORD nControl)
    {
        auto* pText = Control<CUIControlTextDisplay>(nPanel, nControl);
        std::string s;
        CString sName;
        CString sText;
        for (int n = 0; pText != nullptr && pText->GetItemStrings(n, sName, sText); n++) {
            s += (s.empty() ? "" : "|") + std::string(static_cast<const char*>(sText));
        }
        return s;
    }

    void Key(BYTE nKey)
    {
        m_pLobby->m_pVirtualKeysFlags[0] = nKey;
        m_pLobby->OnKeyDown(1);
    }

    // Fills a slot with status 1 under a creature id (no creature behind it).
    void Fill(INT nSlot, DWORD idController, BOOL bReady)
    {
        Game().m_characters[nSlot] = 900 + nSlot;
        Settings().m_pnCharacterStatus[nSlot] = 1;
        Settings().m_pnCharacterControlledByPlayer[nSlot] = idController;
        Settings().m_pbCharacterReady[nSlot] = bReady ? 1 : 0;
    }

    static CSessionNetworkDouble* s_pNet;
    static int s_nCloses;
    static void (*const s_pfnRealClose)();

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<CScreenMultiPlayer> m_pLobby;
    std::unique_ptr<CScreenStart> m_pStart;
    CSessionNetworkDouble m_net;
};

CSessionNetworkDouble* CScreenMultiPlayerTest::s_pNet = nullptr;
int CScreenMultiPlayerTest::s_nCloses = 0;
void (*const CScreenMultiPlayerTest::s_pfnRealClose)() = CScreenMultiPlayer::s_pfnCloseSession;

TEST_F(CScreenMultiPlayerTest, CentresTheInterfaceAndStartsWithOnlyTheMainPanelTakingInput)
{
    const struct {
        LONG nResolution;
        LONG x, y;
    } aCases[] = { { 640, 0, 0 }, { 800, 80, 60 }, { 1280, 0, 0 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nResolution);
        Start(c.nResolution);
        EXPECT_EQ(Panel(0)->m_ptOrigin.x, c.x);
        EXPECT_EQ(Panel(0)->m_ptOrigin.y, c.y);
        for (LONG nPopup = 1; nPopup <= 8; nPopup++) {
            EXPECT_FALSE(Panel(nPopup)->GetControl(0) != nullptr && Panel(nPopup)->GetControl(0)->m_bActive)
                << "popup " << nPopup;
        }
        // Player names stay on one line; the permission toggles carry their column's tooltip.
        EXPECT_EQ(Control<CUIControlLabel>(0, 0x1000001E)->m_wFlags & 0x100, 0);
        TearDown();
    }
}

TEST_F(CScreenMultiPlayerTest, PopupStackAndMessagePopupsActByStateAndButton)
{
    Start();
    m_pLobby->m_nEngineState = 1;
    AsHost();
    // Popup 1 over panel 0, popup 2 over popup 1; closing 2 brings 1 back, closing 1 panel 0.
    {
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->SummonPopup(1);
        EXPECT_FALSE(Panel(0)->m_bActive);
        m_pLobby->SummonPopup(2);
        EXPECT_FALSE(Panel(1)->m_bActive);
        EXPECT_TRUE(Panel(1)->m_bInactiveRender);
        EXPECT_EQ(Lines(2, 14), MultiPlayerText(11323));
        m_pLobby->DismissPopup();
        EXPECT_TRUE(Panel(1)->m_bActive);
        m_pLobby->DismissPopup();
        EXPECT_TRUE(Panel(0)->m_bActive);
    }
    EXPECT_TRUE(Popups().empty());

    // (state, panel, key or button, popups left, recorded action).
    const struct {
        INT nState;
        INT nPanel;
        INT nButton; // -1 Enter, -2 Escape
        size_t nLeft;
        const char* szAction;
    } aCases[] = {
        { CScreenMultiPlayer::ERROR_CANNOT_SAVE, 5, 0, 0, "" },
        { CScreenMultiPlayer::ERROR_CANNOT_SAVE, 5, -1, 0, "" },
        { CScreenMultiPlayer::ERROR_ARBITRATION, 7, 0, 0, "CScreenMultiPlayer::LockArbitration" },
        { CScreenMultiPlayer::ERROR_ARBITRATION, 7, 1, 0, "" },
        { CScreenMultiPlayer::ERROR_KICK, 7, -1, 0, "CScreenMultiPlayer::KickPlayer 3" },
        { CScreenMultiPlayer::ERROR_KICK, 7, -2, 0, "" },
        { CScreenMultiPlayer::ERROR_DOWNLOADING, 6, -2, 1, "" },
        { CScreenMultiPlayer::ERROR_DOWNLOADING, 6, -1, 1, "" },
        { CScreenMultiPlayer::ERROR_EXIT, 7, 1, 0, "" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nState) + "/" + std::to_string(c.nButton));
        CStandInLog::Clear();
        m_pLobby->m_nKickPlayerSlot = 3;
        m_pLobby->m_nErrorState = c.nState;
        m_pLobby->m_strErrorText = 10916;
        m_pLobby->SetErrorButtonText(0, 10918);
        m_pLobby->SetErrorButtonText(1, 13727);
        {
            CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
            m_pLobby->SummonPopup(c.nPanel);
        }
        EXPECT_EQ(Lines(c.nPanel, 0), MultiPlayerText(10916));
        if (c.nPanel != 6) {
            EXPECT_EQ(std::string(Control<CUIControlButton>(c.nPanel, 1)->m_pText[0]), MultiPlayerText(10918));
        }
        if (c.nButton == -1) {
            Key(VK_RETURN);
        } else if (c.nButton == -2) {
            Key(VK_ESCAPE);
        } else {
            Control<CUIControlButton>(c.nPanel, static_cast<DWORD>(c.nButton + 1))->OnLButtonClick(0, 0);
        }
        EXPECT_EQ(Popups().size(), c.nLeft);
        const auto aLog = CStandInLog::EntriesStartingWith("CScreenMultiPlayer::");
        EXPECT_EQ(aLog.empty() ? std::string() : aLog.front(), std::string(c.szAction));
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        while (!Popups().empty()) {
            m_pLobby->DismissPopup();
        }
    }

    // The exit button: with confirmation popup 7 first, its first button leaves and closes.
    g_pTessel->m_bConfirmQuestions = 1;
    Control<CUIControlButton>(0, 30)->OnLButtonClick(0, 0);
    EXPECT_EQ(Popups(), std::vector<LONG>({ 7 }));
    Control<CUIControlButton>(7, 1)->OnLButtonClick(0, 0);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pStart.get());
    EXPECT_EQ(s_nCloses, 1);
}

TEST_F(CScreenMultiPlayerTest, KeysGoToTheChatLineFirstThenTheTopPopupOrTheMainPanel)
{
    Start();
    AsHost();
    m_pLobby->m_nEngineState = 1;
    // The key map: entry 20 takes 'C' without Ctrl before entry 26; 'D' reaches entry 26.
    Game().m_pKeymap[20] = 'C';
    Game().m_pKeymapFlags[20] = 0;
    Game().m_pKeymap[26] = 'C';
    Game().m_pKeymapFlags[26] = 0;
    Game().m_pKeymap[27] = 'D';
    Key('C');
    EXPECT_EQ(m_pLobby->m_cUIManager.GetCapture(), nullptr);
    Game().m_pKeymap[26] = 'D';
    Key('D');
    EXPECT_EQ(m_pLobby->m_cUIManager.GetCapture(), Panel(0)->GetControl(27));
    // A chat line with the focus takes Escape: the lobby does not see it.
    {
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->SummonPopup(3);
    }
    m_pLobby->m_cUIManager.SetCapture(Panel(1)->GetControl(74), 2);
    Key(VK_ESCAPE);
    m_pLobby->m_cUIManager.ClearCapture();
    EXPECT_EQ(Popups(), std::vector<LONG>({ 3 }));
    Key(VK_ESCAPE);
    EXPECT_TRUE(Popups().empty());
    // Escape with no popup: nothing in state 1.
    Key(VK_ESCAPE);
    EXPECT_TRUE(Popups().empty());
}

TEST_F(CScreenMultiPlayerTest, RowStatesFollowTheEngineStateAndTheSlot)
{
    Start();
    AsHost();
    // (state, slot status, creature, controller, ready, loaded) -> ready, player, character usable.
    const struct {
        INT nState;
        BYTE nStatus;
        BOOL bCreature;
        DWORD idController;
        BOOL bReady;
        BOOL bLoaded;
        BOOL bReadyUsable, bPlayer, bCharacter;
    } aCases[] = {
        { 1, 1, TRUE, MP_HOST_ID, FALSE, TRUE, TRUE, TRUE, TRUE },
        { 1, 1, TRUE, MP_HOST_ID, TRUE, TRUE, TRUE, TRUE, FALSE },
        { 1, 1, TRUE, MP_CLIENT_ID, FALSE, TRUE, FALSE, TRUE, FALSE },
        { 1, 1, FALSE, MP_HOST_ID, FALSE, TRUE, FALSE, FALSE, FALSE }, // pending
        { 1, 2, FALSE, MP_HOST_ID, FALSE, TRUE, FALSE, FALSE, FALSE }, // creating
        { 1, 0, FALSE, MP_HOST_ID, FALSE, TRUE, FALSE, TRUE, TRUE }, // empty
        { 1, 1, TRUE, MP_HOST_ID, FALSE, FALSE, FALSE, FALSE, FALSE }, // not loaded
        { 2, 1, TRUE, MP_HOST_ID, FALSE, TRUE, FALSE, TRUE, FALSE },
        { 2, 0, FALSE, MP_HOST_ID, FALSE, TRUE, FALSE, FALSE, FALSE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(&c - aCases);
        m_pLobby->m_nEngineState = c.nState;
        Game().m_characters[2] = c.bCreature ? 902 : -1;
        Settings().m_pnCharacterStatus[2] = c.nStatus;
        Settings().m_pnCharacterControlledByPlayer[2] = c.idController;
        Settings().m_pbCharacterReady[2] = c.bReady;
        Settings().m_bGameLoaded = c.bLoaded;
        BOOL bReady = -1;
        BOOL bPlayer = -1;
        BOOL bCharacter = -1;
        m_pLobby->GetCharacterSlotButtonStates(2, &bReady, &bPlayer, &bCharacter);
        EXPECT_EQ(bReady, c.bReadyUsable);
        EXPECT_EQ(bPlayer, c.bPlayer);
        EXPECT_EQ(bCharacter, c.bCharacter);
    }

    // The rows' texts: an unknown creature, a pending and a creating slot, an empty one; the
    // label in place of an unusable button.
    m_pLobby->m_nEngineState = 1;
    Settings().m_bGameLoaded = 1;
    Fill(0, MP_HOST_ID, FALSE);
    Fill(1, MP_CLIENT_ID, FALSE);
    Game().m_characters[1] = -1; // pending
    Settings().m_pnCharacterStatus[2] = 2;
    Game().m_characters[2] = -1;
    Settings().m_pnCharacterStatus[3] = 0;
    Game().m_characters[3] = -1;
    CStandInLog::Clear();
    {
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->RefreshMainPanel();
    }
    EXPECT_EQ(std::string(Control<CUIControlButtonMultiPlayerCharacter>(0, 18)->GetText()), MultiPlayerText(10262));
    EXPECT_EQ(std::string(Control<CUIControlLabel>(0, 0x10000025)->m_sText), MultiPlayerText(10265));
    EXPECT_EQ(std::string(Control<CUIControlLabel>(0, 0x10000026)->m_sText), MultiPlayerText(10266));
    EXPECT_EQ(std::string(Control<CUIControlButtonMultiPlayerCharacter>(0, 21)->GetText()), MultiPlayerText(10264));
    EXPECT_EQ(std::string(Control<CUIControlLabel>(0, 0x1000001F)->m_sText), "Bob");
    // Slot 0's player button is never enabled; a pending slot keeps the local player unready.
    EXPECT_FALSE(Control<CUIControlButton>(0, 12)->GetEnabled());
    EXPECT_FALSE(Settings().HasPlayerID(MP_HOST_ID));
    // A ready flag that changes plays "GAM_02" once and shows selected.
    Settings().m_pbCharacterReady[0] = 1;
    {
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->RefreshMainPanel();
        m_pLobby->RefreshMainPanel();
    }
    EXPECT_TRUE(Control<CUIControlButton3State>(0, 0)->GetSelected());
}

std::vector<std::string>& LobbySongs()
{
    static std::vector<std::string> a;
    return a;
}

// Activation starts the lobby's song in the pre-game lobby only (the expansion's with its flag).
// The tick rebuilds the main panel on nine ticks in ten (not on a multiple of 10, not under a
// popup), and turns the in-game lobby (state 2) into the pre-game one once the lock is set.
TEST_F(CScreenMultiPlayerTest, ActivationMusicAndWhatTheTickRefreshes)
{
    Start();
    AsHost();
    SoundMixerTestSetRecorder([](const char* szCall) {
        if (strncmp(szCall, "CSoundMixer::StartSong", 22) == 0) {
            LobbySongs().push_back(szCall);
        }
    });
    const struct {
        INT nState;
        DWORD bExpansion;
        const char* szSong; // "" none
    } aSongs[] = { { 1, 0, "CSoundMixer::StartSong(33, 2, 0)" }, { 1, 1, "CSoundMixer::StartSong(81, 2, 0)" },
        { 2, 0, "" } };
    for (const auto& c : aSongs) {
        SCOPED_TRACE(std::to_string(c.nState) + "/" + std::to_string(c.bExpansion));
        LobbySongs().clear();
        m_pLobby->m_nEngineState = c.nState;
        Game().m_bExpansion = c.bExpansion;
        m_pLobby->EngineActivated();
        EXPECT_EQ(LobbySongs(),
            *c.szSong != '\0' ? std::vector<std::string> { c.szSong } : std::vector<std::string> {});
    }
    SoundMixerTestSetRecorder(nullptr);
    Game().m_bExpansion = 0;

    // (counter, a popup up, state, lock) -> slot 1's player label rebuilt, state after the tick.
    PlHookSleep(TRUE, [](DWORD) { g_pTessel->m_bFrameRequested = FALSE; });
    Fill(0, MP_HOST_ID, FALSE);
    Fill(1, MP_CLIENT_ID, FALSE);
    const struct {
        DWORD nCounter;
        BOOL bPopup;
        INT nState;
        BYTE bLock;
        BOOL bRefreshed;
        INT nStateAfter;
    } aTicks[] = {
        { 1, FALSE, 1, 0, TRUE, 1 },
        { 9, FALSE, 1, 0, TRUE, 1 },
        { 10, FALSE, 1, 0, FALSE, 1 },
        { 20, FALSE, 1, 0, FALSE, 1 },
        { 11, TRUE, 1, 0, FALSE, 1 },
        { 11, FALSE, 2, 0, TRUE, 2 },
        { 11, FALSE, 2, 1, TRUE, 1 },
        { 11, FALSE, 1, 1, TRUE, 1 },
    };
    for (const auto& c : aTicks) {
        SCOPED_TRACE(&c - aTicks);
        m_pLobby->m_nEngineState = c.nState;
        Settings().m_bArbitrationLockStatus = c.bLock;
        g_pTessel->m_nFrameCount = c.nCounter;
        // Slot 1's player shows on its button (usable) or its label (not).
        Control<CUIControlLabel>(0, 0x1000001F)->SetText(CString("-"));
        Control<CUIControlButton>(0, 13)->SetText(CString("-"));
        if (c.bPopup) {
            CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
            m_pLobby->SummonPopup(3);
        }
        m_pLobby->TimerAsynchronousUpdate();
        const bool bShown = std::string(Control<CUIControlLabel>(0, 0x1000001F)->m_sText) == "Bob"
            || std::string(Control<CUIControlButton>(0, 13)->m_pText[0]) == "Bob";
        EXPECT_EQ(bShown, c.bRefreshed);
        EXPECT_EQ(m_pLobby->m_nEngineState, c.nStateAfter);
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        while (!Popups().empty()) {
            m_pLobby->DismissPopup();
        }
    }
    PlHookSleep(FALSE);
    Settings().m_bArbitrationLockStatus = 0;
}

TEST_F(CScreenMultiPlayerTest, TheGameStartsOnlyWhenEveryConditionHolds)
{
    Start();
    AsClient();
    m_pLobby->m_nEngineState = 1;
    auto allReady = [&] {
        for (INT n = 0; n < 6; n++) {
            Game().m_characters[n] = -1;
            Settings().m_pnCharacterStatus[n] = 0;
        }
        Fill(0, MP_HOST_ID, TRUE);
        Fill(1, MP_CLIENT_ID, TRUE);
        Settings().m_bJoinedLate = 0;
        Settings().m_bArbitrationLockStatus = 0;
        Settings().m_pnPlayerReady[0] = MP_HOST_ID;
        Settings().m_pnPlayerReady[1] = MP_CLIENT_ID;
    };
    const struct {
        const char* szCase;
        std::function<void()> fnBreak;
    } aCases[] = {
        { "all ready", [] {} },
        { "join pending", [&] { Settings().m_bJoinedLate = 1; } },
        { "a player not ready", [&] { Settings().m_pnPlayerReady[1] = 0; } },
        { "a slot in creation", [&] { Settings().m_pnCharacterStatus[4] = 2; } },
        { "a character not ready", [&] { Settings().m_pbCharacterReady[1] = 0; } },
        { "a client with the lock set", [&] { Settings().m_bArbitrationLockStatus = 1; } },
        { "slot 0 empty", [&] { Game().m_characters[0] = -1; } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        allReady();
        c.fnBreak();
        EXPECT_EQ(m_pLobby->CanStartGame(), std::string(c.szCase) == "all ready");
    }
    // In the in-game lobby the game may always "start" (back to the world).
    m_pLobby->m_nEngineState = 2;
    Settings().m_bJoinedLate = 1;
    EXPECT_TRUE(m_pLobby->CanStartGame());
}

// The host's half of the start, driven by hooked sleeps that move the clock: the serving phase
// answers at most 2n - 2 demands and, with a client present, always lasts 100 rounds (a host
// alone spends none); the wait for the clients' reports counts the time-out down in whole
// seconds and kicks a silent client once it has passed. The world map a client fetches follows
// the campaign flag, and the in-game lobby's start only returns to the world screen.
TEST_F(CScreenMultiPlayerTest, TheHostServesTheDemandsAndKicksASilentClient)
{
    Start();
    CTavrelMessage* pMessage = g_pTavrelTessel->GetTavrelMessage();
    const std::vector<BYTE> demand = { 0xFF, 'R', 'D', 0xF5, 0x03, 0, 0, 'T', 'A', 'V', 'R', 'E', 'L' };
    int nRounds = 0;
    DWORD nOffset = 1;
    std::vector<LONG> aShown;
    std::function<void()> fnOnSleep;
    PlSetTickCountOffset(nOffset);
    PlHookSleep(TRUE, [&](DWORD nMs) {
        nRounds += nMs == 60 ? 1 : 0;
        nOffset += nMs;
        PlSetTickCountOffset(nOffset);
        g_pTessel->m_bFrameRequested = FALSE;
        if (fnOnSleep) {
            fnOnSleep();
        }
    });
    auto answers = [&] {
        int n = 0;
        for (const auto& send : m_net.m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == 'R' && send.message[2] == 'R' ? 1 : 0;
        }
        return n;
    };
    // (a client present, demands waiting) -> rounds, answers.
    const struct {
        BOOL bClient;
        int nDemands;
        int nRounds;
        int nAnswers;
    } aServing[] = { { FALSE, 0, 0, 0 }, { FALSE, 2, 0, 0 }, { TRUE, 0, 100, 0 }, { TRUE, 2, 100, 2 },
        { TRUE, 3, 100, 2 } };
    for (const auto& c : aServing) {
        SCOPED_TRACE(std::to_string(c.bClient) + " " + std::to_string(c.nDemands));
        m_net.Host(MP_HOST_ID, "Ann");
        m_net.SetPlayer(1, c.bClient ? MP_CLIENT_ID : 0, c.bClient ? "Bob" : "");
        for (int n = 0; n < c.nDemands; n++) {
            m_net.Queue(c.bClient ? "Bob" : "Ann", demand);
        }
        m_net.m_aSends.clear();
        nRounds = 0;
        CScreenMultiPlayer::ServeDemands(pMessage);
        EXPECT_EQ(nRounds, c.nRounds);
        EXPECT_EQ(answers(), c.nAnswers);
        while (m_net.Waiting("Bob") + m_net.Waiting("Ann") != 0) {
            INT nSlot = -1;
            std::vector<BYTE> aDropped;
            pMessage->FetchSpecificMessage('R', 'D', &nSlot, aDropped);
        }
    }

    // The wait for the reports: a client that reports in time is not kicked; a silent one is
    // kicked once the time-out's whole seconds have run out, and the host goes on.
    const struct {
        BOOL bReports;
        std::vector<LONG> aShown;
    } aWaits[] = { { TRUE, {} }, { FALSE, { 3, 2, 1, 0 } } };
    for (const auto& c : aWaits) {
        SCOPED_TRACE(c.bReports);
        m_net.Host(MP_HOST_ID, "Ann");
        m_net.SetPlayer(1, MP_CLIENT_ID, "Bob");
        m_net.m_aKicks.clear();
        pMessage->m_nClientTimeout = 3;
        if (c.bReports) {
            m_net.Queue("Bob", { 0xFF, 'S', 'S', 'S', 'A' });
        }
        aShown.clear();
        fnOnSleep = [&] {
            if (g_pTessel->m_cProgressBar.m_bStatusC != 0
                && (aShown.empty() || aShown.back() != g_pTessel->m_cProgressBar.m_nStatusC)) {
                aShown.push_back(g_pTessel->m_cProgressBar.m_nStatusC);
            }
            // The network takes a kicked player out of the session.
            if (!m_net.m_aKicks.empty()) {
                m_net.SetPlayer(1, 0, "");
            }
        };
        const DWORD nBefore = nOffset;
        CScreenMultiPlayer::WaitForClients(pMessage);
        fnOnSleep = nullptr;
        if (c.bReports) {
            EXPECT_TRUE(m_net.m_aKicks.empty());
            EXPECT_LT(nOffset - nBefore, 1000u);
        } else {
            EXPECT_EQ(m_net.m_aKicks, std::vector<DWORD>({ MP_CLIENT_ID }));
            EXPECT_GE(nOffset - nBefore, 3000u);
            EXPECT_EQ(aShown, c.aShown);
        }
    }
    PlHookSleep(FALSE);

    // The world map a client fetches.
    const struct {
        DWORD bCampaign;
        DWORD bMerged;
        const char* szMap;
    } aMaps[] = { { 0, 0, "WORLDMAP" }, { 0, 1, "WORLDMAP" }, { 1, 1, "WORLDM25" } };
    for (const auto& c : aMaps) {
        Game().m_bExpansionCampaign = c.bCampaign;
        Game().m_bExpansionMapMerged = c.bMerged;
        EXPECT_STREQ(static_cast<const char*>(CScreenMultiPlayer::StartWorldMapName(Game())), c.szMap);
    }
    Game().m_bExpansionCampaign = 0;
    Game().m_bExpansionMapMerged = 0;

    // The in-game lobby's start goes back to the world screen and nothing else.
    CScreenWorld world;
    g_pTavrelTessel->m_pEngineWorld = &world;
    g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
    m_pLobby->m_nEngineState = 2;
    m_net.m_aSends.clear();
    m_pLobby->StartGame();
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, &world);
    EXPECT_TRUE(m_net.m_aSends.empty());
    EXPECT_EQ(Game().m_sSaveGame, CString(""));
    g_pTavrelTessel->m_pActiveEngine = NULL;
    g_pTavrelTessel->m_pEngineWorld = NULL;
}

// A client whose save folder cannot be emptied, or whose session ends while it fetches the host's
// saved game, falls through to the start screen: the session closed, its own game torn down,
// nothing saved or loaded; a failed deletion asks the host for nothing.
TEST_F(CScreenMultiPlayerTest, AClientThatCannotFetchTheSaveEndsOnTheStartScreen)
{
    const struct {
        const char* szCase;
        BOOL bDeletionFails;
        int nDemands;
    } aCases[] = { { "the session ends at the first demand", FALSE, 1 }, { "the deletion fails", TRUE, 0 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Start();
        AsClient();
        m_net.m_aSends.clear();
        m_pLobby->m_nEngineState = 1;
        Fill(0, MP_HOST_ID, TRUE);
        Fill(1, MP_CLIENT_ID, TRUE);
        Settings().m_pnPlayerReady[0] = MP_HOST_ID;
        Settings().m_pnPlayerReady[1] = MP_CLIENT_ID;
        ASSERT_TRUE(m_pLobby->CanStartGame());
        g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
        Game().m_bGameLoaded = TRUE;
        const auto pfnDelete = CScreenMultiPlayer::s_pfnDeleteDirectoryFiles;
        if (c.bDeletionFails) {
            CScreenMultiPlayer::s_pfnDeleteDirectoryFiles = [](const CString&) -> BOOL { return FALSE; };
        }
        // The host's "saved" signal is there; the session ends at the first resource demand.
        m_net.Queue("Ann", { 0xFF, 'S', 'S', 'C', 64 });
        DWORD nOffset = 1;
        PlSetTickCountOffset(nOffset);
        PlHookSleep(TRUE, [&](DWORD nMs) {
            nOffset += nMs;
            PlSetTickCountOffset(nOffset);
            g_pTessel->m_bFrameRequested = FALSE;
            for (const auto& send : m_net.m_aSends) {
                if (send.message.size() >= 3 && send.message[1] == 'R' && send.message[2] == 'D') {
                    m_net.m_bSessionOpen = FALSE;
                }
            }
        });
        m_pLobby->StartGame();
        PlHookSleep(FALSE);
        CScreenMultiPlayer::s_pfnDeleteDirectoryFiles = pfnDelete;
        EXPECT_FALSE(m_net.m_bSessionOpen);
        EXPECT_EQ(s_nCloses, 1);
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pStart.get());
        EXPECT_EQ(m_pStart->m_nEngineState, 0);
        EXPECT_EQ(m_pLobby->m_bStartingGame, 0);
        EXPECT_FALSE(Game().m_bGameLoaded);
        EXPECT_EQ(Game().m_sSaveGame, CString("default"));
        // The demands that went out (the saved game record at most), and no report.
        int nSignals = 0;
        int nDemands = 0;
        for (const auto& send : m_net.m_aSends) {
            nSignals += send.message.size() >= 3 && send.message[1] == 'S' && send.message[2] == 'S' ? 1 : 0;
            nDemands += send.message.size() >= 3 && send.message[1] == 'R' && send.message[2] == 'D' ? 1 : 0;
        }
        EXPECT_EQ(nDemands, c.nDemands);
        EXPECT_EQ(nSignals, 0);
        g_pTavrelTessel->m_pActiveEngine = NULL;
        TearDown();
    }
}

TEST_F(CScreenMultiPlayerTest, JoinSynchronisationRetriesThreeTimesThenAbandons)
{
    // (attempt on which the host answers each slot, 0 never) -> session kept.
    const struct {
        int nAnswerOn;
        BOOL bKept;
    } aCases[] = { { 2, TRUE }, { 0, FALSE } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nAnswerOn);
        Start();
        AsClient();
        m_pLobby->m_nEngineState = 1;
        Settings().m_bJoinedLate = 1;
        Settings().m_bArbitrationLockStatus = 1;
        Game().m_bGameLoaded = TRUE;
        g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
        // Each requested slot is answered (with an empty slot) on its nth request; the hooked
        // sleeps move the clock on by their length.
        m_net.m_aSends.clear();
        DWORD nOffset = 1;
        PlSetTickCountOffset(nOffset);
        int nRequests = 0;
        PlHookSleep(TRUE, [&](DWORD nMs) {
            nOffset += nMs;
            PlSetTickCountOffset(nOffset);
            // The main thread draws every frame asked for while this one sleeps.
            g_pTessel->m_bFrameRequested = FALSE;
        });
        m_net.m_fnOnPeek = [&] {
            int nSlotRequests = 0;
            for (const auto& send : m_net.m_aSends) {
                nSlotRequests += send.message.size() >= 3 && send.message[1] == 'P' && send.message[2] == 'D' ? 1 : 0;
            }
            if (nSlotRequests != nRequests) {
                nRequests = nSlotRequests;
                if (c.nAnswerOn != 0 && (nRequests - 1) % c.nAnswerOn == c.nAnswerOn - 1) {
                    const BYTE nSlot = m_net.m_aSends.back().message[3];
                    m_net.Queue("Ann", { 0xFF, 'P', 'd', nSlot, 0, 0 });
                }
            }
        };
        m_pLobby->TimerAsynchronousUpdate();
        PlHookSleep(FALSE);
        EXPECT_EQ(Settings().m_bJoinedLate, 0);
        EXPECT_TRUE(Popups().empty());
        if (c.bKept) {
            EXPECT_TRUE(m_net.m_bSessionOpen);
            EXPECT_EQ(nRequests, 12);
            EXPECT_NE(Lines(0, 25).find(MultiPlayerText(10637)), std::string::npos);
        } else {
            EXPECT_FALSE(m_net.m_bSessionOpen);
            EXPECT_EQ(nRequests, 3);
            EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pStart.get());
            EXPECT_FALSE(Game().m_bGameLoaded);
        }
        TearDown();
    }
}

// The application closes (SIGTERM, the window's close) while a late joiner's synchronisation
// waits: the main thread destroys the engines, and with them the lobby's interface, while the game
// loop is still in the lobby's tick. The tick stops asking for slots and leaves without touching
// the interface that is gone, whether the close comes during a slot's wait or in the pause after
// the last slot.
TEST_F(CScreenMultiPlayerTest, AShutDownDuringTheJoinLeavesTheGoneInterfaceAlone)
{
    // (the length of the sleep during which the close comes, slot requests sent in all)
    const struct {
        DWORD nSleep;
        int nRequests;
    } aCases[] = { { 60, 1 }, { 1000, 6 } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nSleep);
        Start();
        AsClient();
        m_pLobby->m_nEngineState = 1;
        Settings().m_bJoinedLate = 1;
        Settings().m_bArbitrationLockStatus = 1;
        Game().m_bGameLoaded = TRUE;
        g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
        m_net.m_aSends.clear();
        DWORD nOffset = 1;
        PlSetTickCountOffset(nOffset);
        auto requests = [&] {
            int nSlotRequests = 0;
            for (const auto& send : m_net.m_aSends) {
                nSlotRequests
                    += send.message.size() >= 3 && send.message[1] == 'P' && send.message[2] == 'D' ? 1 : 0;
            }
            return nSlotRequests;
        };
        // The host answers every request at once (an empty slot).
        int nAnswered = 0;
        m_net.m_fnOnPeek = [&] {
            if (requests() != nAnswered) {
                nAnswered = requests();
                m_net.Queue("Ann", { 0xFF, 'P', 'd', m_net.m_aSends.back().message[3], 0, 0 });
            }
        };
        BOOL bClosed = FALSE;
        PlHookSleep(TRUE, [&](DWORD nMs) {
            nOffset += nMs;
            PlSetTickCountOffset(nOffset);
            g_pTessel->m_bFrameRequested = FALSE;
            if (nMs == c.nSleep && !bClosed) {
                // What the main thread's shut-down does meanwhile.
                bClosed = TRUE;
                g_pTessel->m_bShutDown = TRUE;
                m_pLobby->EngineDestroyed();
            }
        });
        m_pLobby->TimerAsynchronousUpdate();
        PlHookSleep(FALSE);
        g_pTessel->m_bShutDown = FALSE;
        EXPECT_TRUE(bClosed);
        EXPECT_EQ(requests(), c.nRequests);
        EXPECT_FALSE(m_pLobby->m_cUIManager.m_bLoaded);
        // The render lock is free again: another thread takes it at once.
        BOOL bTaken = FALSE;
        std::thread([&] {
            bTaken = m_pLobby->m_cUIManager.m_csRender.Lock(0);
            if (bTaken) {
                m_pLobby->m_cUIManager.m_csRender.Unlock();
            }
        }).join();
        EXPECT_TRUE(bTaken);
        TearDown();
    }
}

// A tick count that wraps during a wait ends that wait at once, as a failed attempt: a host that
// never answers costs the first slot two 60 ms waits (the count wraps after the second) and then
// two whole attempts of 84 waits each (5,040 ms) before the session is abandoned.
TEST_F(CScreenMultiPlayerTest, JoinSynchronisationEndsAWaitWhenTheTickCountWraps)
{
    Start();
    AsClient();
    m_pLobby->m_nEngineState = 1;
    Settings().m_bJoinedLate = 1;
    Settings().m_bArbitrationLockStatus = 1;
    Game().m_bGameLoaded = TRUE;
    g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
    m_net.m_aSends.clear();
    // The clock stands still but for the hooked sleeps, 100 ms short of the wrap.
    PlFreezeTickCount(TRUE);
    PlSetTickCountOffset(0);
    DWORD nOffset = 0xFFFFFF9Bu - GetTickCount();
    PlSetTickCountOffset(nOffset);
    ASSERT_EQ(GetTickCount(), 0xFFFFFF9Bu);
    int nWaits = 0;
    PlHookSleep(TRUE, [&](DWORD nMs) {
        nOffset += nMs;
        PlSetTickCountOffset(nOffset);
        nWaits += nMs == 60 ? 1 : 0;
        g_pTessel->m_bFrameRequested = FALSE;
    });
    m_pLobby->TimerAsynchronousUpdate();
    PlHookSleep(FALSE);
    PlFreezeTickCount(FALSE);
    int nRequests = 0;
    for (const auto& send : m_net.m_aSends) {
        nRequests += send.message.size() >= 3 && send.message[1] == 'P' && send.message[2] == 'D' ? 1 : 0;
    }
    EXPECT_EQ(nRequests, 3);
    EXPECT_EQ(nWaits, 2 + 84 + 84);
    EXPECT_FALSE(m_net.m_bSessionOpen);
    EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, m_pStart.get());
    TearDown();
}

TEST_F(CScreenMultiPlayerTest, ControlsAskTheSettingsAndKeepTheirOwnStateOtherwise)
{
    Start();
    AsHost();
    m_pLobby->m_nEngineState = 1;
    Fill(0, MP_HOST_ID, FALSE);
    // A ready toggle asks the settings: the flag changes, the button only on the next refresh.
    auto* pReady = Control<CUIControlButton3State>(0, 0);
    pReady->SetSelected(FALSE);
    pReady->OnLButtonClick(0, 0);
    EXPECT_EQ(Settings().m_pbCharacterReady[0], 1);
    EXPECT_FALSE(pReady->GetSelected());
    // Slot 0's player button opens nothing; slot 2's opens popup 4 for slot 2.
    Control<CUIControlButton>(0, 12)->OnLButtonClick(0, 0);
    EXPECT_TRUE(Popups().empty());
    Control<CUIControlButton>(0, 14)->OnLButtonClick(0, 0);
    EXPECT_EQ(Popups(), std::vector<LONG>({ 4 }));
    EXPECT_EQ(m_pLobby->m_nPopupCharacterSlot, 2);
    // Its player buttons give the slot away (no hand-over in the pre-game lobby) and close it.
    Control<CUIControlButton>(4, 1)->OnLButtonClick(0, 0);
    EXPECT_EQ(Settings().m_pnCharacterControlledByPlayer[2], MP_CLIENT_ID);
    EXPECT_TRUE(Popups().empty());
    // The permission grid maps its ids; the join-request toggle asks with the opposite state.
    const struct {
        DWORD nId;
        INT nPermission, nPlayer;
    } aGrid[] = { { 13, 7, 0 }, { 24, 0, 5 }, { 49, 4, 0 }, { 60, 6, 5 } };
    for (const auto& g : aGrid) {
        INT nPermission = -1;
        INT nPlayer = -1;
        EXPECT_TRUE(MultiPlayerPermissionOfGridId(g.nId, &nPermission, &nPlayer));
        EXPECT_EQ(nPermission, g.nPermission);
        EXPECT_EQ(nPlayer, g.nPlayer);
    }
    INT nUnused = 0;
    EXPECT_FALSE(MultiPlayerPermissionOfGridId(43, &nUnused, &nUnused));
    // The option help areas show their text when pressed.
    {
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->SummonPopup(2);
    }
    Control<CUIControlButtonMultiPlayerOptionsHelp>(2, 17)->OnLButtonPressed(0, 0);
    EXPECT_EQ(Lines(2, 14), MultiPlayerText(20717));
    // A chat line sent empties the edit and keeps its focus.
    {
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->DismissPopup();
    }
    auto* pChat = Control<CUIControlEditMultiPlayerChat>(0, 27);
    m_pLobby->m_cUIManager.SetCapture(pChat, 2);
    pChat->SetText(CString("hello"));
    pChat->OnEditReturn(CString("hello"));
    EXPECT_EQ(std::string(pChat->GetText()), "");
    EXPECT_EQ(m_pLobby->m_cUIManager.GetCapture(), pChat);
    // A portrait that is missing or neither 8 nor 24 bits shows "noportsm".
    const struct {
        const char* szPortrait;
        const char* szShown;
    } aPortraits[] = { { "MPP24", "MPP24" }, { "MPP16", "NOPORTSM" }, { "NOSUCH", "NOPORTSM" } };
    for (const auto& p : aPortraits) {
        EXPECT_EQ(std::string(
                      CUIControlButtonMultiPlayerPortrait::ChoosePortrait(CResRef(p.szPortrait), FALSE).GetResRefStr()),
            p.szShown);
    }
}

} // namespace
