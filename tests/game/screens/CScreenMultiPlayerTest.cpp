// The multiplayer lobby on the interface test bed, with a session network double: its panels and
// offsets, the popup stack and message popups, the keys, the rows' states and texts, whether the
// game may start, the tick's refresh and a client's start, the join synchronisation (driven by
// hooked sleeps that move the clock) and the control classes' clicks.
#include "CScreenMultiPlayer.h"

#include "BmpBuilder.h"
#include "CGamePermission.h"
#include "CMultiplayerSettings.h"
#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CRuleTables.h"
#include "CMessagePartyGold.h"
#include "CScreenCreateChar.h"
#include "CScreenStart.h"
#include "CSplWriter.h"
#include "CreBuilder.h"
#include "CScreenWorld.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "RecordScreenFixture.h"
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
#include <atomic>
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
        // The character summary's labels and headings, and its class line with both tokens.
        for (DWORD n : { 1047u, 12135u, 1048u, 1049u, 1145u, 1151u, 1178u, 1179u, 1180u, 1181u, 11027u, 11028u,
                 11292u }) {
            m_pBed->Text(n, MultiPlayerText(n));
        }
        m_pBed->Text(11293, "<CLASS>:<LEVEL>");
        if (m_fnBeforeStart) {
            m_fnBeforeStart(*m_pBed);
        }
        m_pBed->Start(nResolution);
        CTavrelTessel& app = m_pBed->App();
        m_pLobby = std::make_unique<CScreenMultiPlayer>();
        m_pStart = std::make_unique<CScreenStart>();
        app.m_pEngineMultiPlayer = m_pLobby.get();
        app.m_pEngineStart = m_pStart.get();
        m_net.Install();
        m_pLobby->EngineInitialized();
        // Popups 3 and 4 open for a slot (the rows' buttons set it).
        m_pLobby->m_nPopupCharacterSlot = 0;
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
        CTestCallLog::Clear();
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

    // Resources a test adds before the bed starts.
    std::function<void(UiTestBed&)> m_fnBeforeStart;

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

    // (state, panel, key or button, popups left, whether the lock is set and Bob kicked).
    const struct {
        INT nState;
        INT nPanel;
        INT nButton; // -1 Enter, -2 Escape
        size_t nLeft;
        BOOL bLocked;
        BOOL bKicked;
    } aCases[] = {
        { CScreenMultiPlayer::ERROR_CANNOT_SAVE, 5, 0, 0, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_CANNOT_SAVE, 5, -1, 0, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_ARBITRATION, 7, 0, 0, TRUE, FALSE },
        { CScreenMultiPlayer::ERROR_ARBITRATION, 7, 1, 0, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_KICK, 7, -2, 0, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_DOWNLOADING, 6, -2, 1, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_DOWNLOADING, 6, -1, 1, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_EXIT, 7, 1, 0, FALSE, FALSE },
        { CScreenMultiPlayer::ERROR_KICK, 7, -1, 0, FALSE, TRUE },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nState) + "/" + std::to_string(c.nButton));
        Settings().m_bArbitrationLockStatus = 0;
        m_net.m_aKicks.clear();
        m_pLobby->m_nKickPlayerSlot = 1;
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
        EXPECT_EQ(Settings().m_bArbitrationLockStatus != 0, c.bLocked != 0);
        EXPECT_EQ(m_net.m_aKicks, c.bKicked ? std::vector<DWORD> { MP_CLIENT_ID } : std::vector<DWORD> {});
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
    CTestCallLog::Clear();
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

// A portrait button draws its character's portrait 6 pixels in from its corner (the bitmap
// demanded as it draws), the default portrait for one it cannot draw, and nothing without a name.
TEST_F(CScreenMultiPlayerTest, ThePortraitButtonDrawsItsPortrait)
{
    Start();
    AsHost();
    auto* pPortrait = Control<CUIControlButtonMultiPlayerPortrait>(0, 6);
    ASSERT_NE(pPortrait, nullptr);
    // The size of the demo's portrait buttons: the portrait shows within the button.
    pPortrait->m_nWidth = 52;
    pPortrait->m_nHeight = 40;
    const RECT r = pPortrait->GetScreenRect();
    const LONG x = r.left + 6 + 4;
    const LONG y = r.top + 6 + 20;
    const DWORD PORTRAIT = 0xC86400;
    const struct {
        const char* szPortrait;
        BOOL bDrawn;
    } aCases[] = { { "MPP24", TRUE }, { "", FALSE } };
    for (const auto& c : aCases) {
        SCOPED_TRACE(std::string("portrait \"") + c.szPortrait + "\"");
        pPortrait->SetPortrait(CResRef(c.szPortrait));
        pPortrait->InvalidateRect();
        m_pBed->Fill(UiTestBed::SENTINEL);
        m_pLobby->m_cUIManager.Render();
        EXPECT_EQ(m_pBed->Pixel(x, y) == PORTRAIT, c.bDrawn) << std::hex << m_pBed->Pixel(x, y);
    }
}

// ---- the permission, option, character and player-choice popups ---------------------------------

// Who sees what in popups 1 to 4: the kick buttons (never the host's row nor one's own), the
// permission grid (not in an arena game, but still showing the values), the join-request toggle,
// the importing buttons, the restrict-store toggle that never takes a click, the player buttons
// (disabled for a player not yet ready) and create and remove (by the slot's status, never in the
// in-game lobby).
TEST_F(CScreenMultiPlayerTest, PopupsFollowWhoAsksTheArenaAndTheSlot)
{
    constexpr DWORD CID_ID = 303;
    const struct {
        const char* szName;
        BOOL bHost, bLeader, bArena;
        BOOL aKick[4]; // player slots 0 (host), 1 (Bob), 2 (Cid), 3 (nobody)
        BOOL bGrid; // the toggles take clicks
    } aRoles[] = {
        { "host", TRUE, FALSE, FALSE, { FALSE, TRUE, TRUE, FALSE }, TRUE },
        { "host in an arena game", TRUE, FALSE, TRUE, { FALSE, TRUE, TRUE, FALSE }, FALSE },
        { "client", FALSE, FALSE, FALSE, { FALSE, FALSE, FALSE, FALSE }, FALSE },
        { "client leader", FALSE, TRUE, FALSE, { FALSE, FALSE, TRUE, FALSE }, TRUE },
    };
    Start();
    for (const auto& r : aRoles) {
        SCOPED_TRACE(r.szName);
        if (r.bHost) {
            AsHost();
        } else {
            AsClient();
        }
        m_net.SetPlayer(2, CID_ID, "Cid");
        Game().m_gameSave.m_bArenaMode = r.bArena;
        for (INT p = 0; p < 6; p++) {
            Settings().m_pPermissions[p] = CGamePermission();
        }
        Settings().m_pPermissions[1].SetPermission(6, r.bLeader);
        Settings().m_pPermissions[1].SetPermission(3, 0);
        Settings().m_pPermissions[2].SetPermission(3, 1);
        Settings().m_bJoinRequests = 1;
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->UpdatePermissionsPanel(Panel(1));
        for (DWORD p = 0; p < 4; p++) {
            EXPECT_EQ(Control<CUIControlButton>(1, p)->GetEnabled(), r.aKick[p]) << "kick " << p;
        }
        // Column of permission 3 (toggles 37 + p): Cid's shows selected whatever the role.
        EXPECT_EQ(Control<CUIControlButton3State>(1, 39)->GetEnabled(), r.bGrid);
        EXPECT_TRUE(Control<CUIControlButton3State>(1, 39)->GetSelected());
        EXPECT_FALSE(Control<CUIControlButton3State>(1, 38)->GetSelected());
        EXPECT_EQ(Control<CUIControlButton3State>(1, 61)->GetEnabled(), r.bHost || r.bLeader);
        EXPECT_TRUE(Control<CUIControlButton3State>(1, 61)->GetSelected());

        // Popup 2: the importing option 3 selects button 3 only; the restrict-store toggle shows
        // the option but stays inactive.
        Settings().m_nImportingBitField = 3;
        Settings().m_bRestrictStore = 1;
        m_pLobby->UpdateOptionsPanel(Panel(2));
        for (DWORD n : { 2u, 3u, 4u }) {
            EXPECT_EQ(Control<CUIControlButton3State>(2, n)->GetSelected(), n == 3) << "importing " << n;
            EXPECT_EQ(Control<CUIControlButton3State>(2, n)->GetEnabled(), r.bHost || r.bLeader);
        }
        EXPECT_TRUE(Control<CUIControlButton3State>(2, 18)->GetSelected());
        EXPECT_FALSE(Panel(2)->GetControl(18)->m_bActive);
        EXPECT_FALSE(Panel(2)->GetControl(17)->m_bActive);

        // Popup 4: Bob is ready, Cid is not; slot 3 holds nobody and is not shown.
        Settings().m_pnPlayerReady[0] = MP_CLIENT_ID;
        for (INT n = 1; n < 6; n++) {
            Settings().m_pnPlayerReady[n] = 0;
        }
        m_pLobby->UpdatePlayerChoicePanel(Panel(4));
        EXPECT_EQ(Control<CUIControlButton>(4, 1)->GetEnabled(), r.bHost || r.bLeader);
        EXPECT_FALSE(Control<CUIControlButton>(4, 2)->GetEnabled());
        EXPECT_EQ(std::string(Control<CUIControlButton>(4, 2)->m_pText[0]), "Cid");
        EXPECT_FALSE(Panel(4)->GetControl(3)->m_bActive);
        Game().m_gameSave.m_bArenaMode = 0;
    }
    TearDown();

    // Popup 3 for a slot the local player controls, with permission 7 or not.
    const struct {
        INT nState;
        BYTE nStatus;
        BOOL bCreature;
        BOOL bPermission;
        BOOL bCreate, bRemove;
    } aSlots[] = {
        { 1, 0, FALSE, TRUE, TRUE, FALSE },
        { 1, 1, TRUE, TRUE, FALSE, TRUE },
        { 1, 1, FALSE, TRUE, FALSE, FALSE }, // pending: no creature yet
        { 1, 2, FALSE, TRUE, FALSE, FALSE },
        { 2, 0, FALSE, TRUE, FALSE, FALSE },
        { 2, 1, TRUE, TRUE, FALSE, FALSE },
        { 1, 0, FALSE, FALSE, FALSE, FALSE },
        { 1, 1, TRUE, FALSE, FALSE, FALSE },
    };
    Start();
    AsHost();
    for (const auto& c : aSlots) {
        SCOPED_TRACE(&c - aSlots);
        m_pLobby->m_nEngineState = c.nState;
        m_pLobby->m_nPopupCharacterSlot = 4;
        Fill(4, MP_HOST_ID, FALSE);
        Settings().m_pnCharacterStatus[4] = c.nStatus;
        Game().m_characters[4] = c.bCreature ? 904 : -1;
        // The game's own copy of the local permissions counts only in the application's session.
        g_pTessel->cNetwork.m_bSessionOpen = TRUE;
        Game().m_singlePlayerPermissions.SetPermission(7, c.bPermission);
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->UpdateCharacterActionPanel(Panel(3));
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        EXPECT_EQ(Control<CUIControlButton>(3, 0)->GetEnabled(), c.bCreate);
        EXPECT_EQ(Control<CUIControlButton>(3, 3)->GetEnabled(), c.bRemove);
    }
}

// The kick and the arbitration lock: with "Over Confirm Everything" each asks first (popup 7),
// without it each acts at the first click; the lock is offered only to the host of an in-game
// lobby, and when the game cannot be saved it gives the one-button popup 5 (10133) instead.
TEST_F(CScreenMultiPlayerTest, KickAndArbitrationAskFirstOrActAtOnce)
{
    const struct {
        const char* szName;
        BOOL bHost;
        INT nState;
        BOOL bConfirm;
        BOOL bCannotSave;
        std::vector<LONG> aPopups; // after the lock button
        BOOL bLocked;
    } aCases[] = {
        { "confirm", TRUE, 2, TRUE, FALSE, { 7 }, FALSE },
        { "at once", TRUE, 2, FALSE, FALSE, {}, TRUE },
        { "cannot save", TRUE, 2, FALSE, TRUE, { 5 }, FALSE },
        { "cannot save, confirm", TRUE, 2, TRUE, TRUE, { 5 }, FALSE },
        { "pre-game lobby", TRUE, 1, FALSE, FALSE, {}, FALSE },
        { "client", FALSE, 2, FALSE, FALSE, {}, FALSE },
    };
    Start();
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        if (c.bHost) {
            AsHost();
        } else {
            AsClient();
        }
        m_net.m_aKicks.clear();
        m_pLobby->m_nEngineState = c.nState;
        Settings().m_bArbitrationLockStatus = 0;
        Settings().m_bDialogLockTaken = c.bCannotSave;
        g_pTessel->m_bConfirmQuestions = c.bConfirm;
        m_pLobby->OnLockArbitrationButtonClick();
        EXPECT_EQ(Popups(), c.aPopups);
        EXPECT_EQ(Settings().m_bArbitrationLockStatus != 0, c.bLocked != 0);
        if (c.aPopups == std::vector<LONG> { 5 }) {
            EXPECT_EQ(Lines(5, 0), MultiPlayerText(10133));
        }
        {
            CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
            while (!Popups().empty()) {
                m_pLobby->DismissPopup();
            }
        }
        Settings().m_bDialogLockTaken = 0;
        // The kick of Bob: popup 7 first with the option, at once without it.
        if (c.bHost && c.nState == 2) {
            m_pLobby->OnKickPlayerButtonClick(1);
            EXPECT_EQ(Popups(), c.bConfirm ? std::vector<LONG> { 7 } : std::vector<LONG> {});
            EXPECT_EQ(m_net.m_aKicks.size(), c.bConfirm ? 0u : 1u);
            CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
            while (!Popups().empty()) {
                m_pLobby->DismissPopup();
            }
        }
    }
}

// ---- the character summary ------------------------------------------------------------------------

// The summary's resources: two items of lore 0 (names 7101 and identified 7102, 7103 and 7104: a
// lore-0 item reads its identified name) and four
// spells (7201 to 7204); "MPGONE" has no SPL.
void SummaryResources(UiTestBed& bed)
{
    const struct {
        const char* szName;
        DWORD nGeneric, nIdentified;
    } aItems[] = { { "MPBLADE", 7101, 7102 }, { "MPCLOAK", 7103, 7104 } };
    std::string sError;
    for (const auto& item : aItems) {
        SItmFile file;
        file.nGenericName = item.nGeneric;
        file.nIdentifiedName = item.nIdentified;
        std::vector<BYTE> aBytes;
        EXPECT_TRUE(CItmWriter::Build(file, aBytes, sError)) << sError;
        bed.Override(std::string(item.szName) + ".ITM", aBytes);
    }
    for (DWORD n = 1; n <= 4; n++) {
        SSplFile spell;
        spell.nName = 7200 + n;
        std::vector<BYTE> aBytes;
        EXPECT_TRUE(CSplWriter::Build(spell, aBytes, sError)) << sError;
        bed.Override("MPSPL" + std::to_string(n) + ".SPL", aBytes);
    }
    // With the titles of the mage, fighter, cleric and thief.
    for (DWORD n : { 7001u, 7101u, 7102u, 7103u, 7104u, 7201u, 7202u, 7203u, 7204u, 9987u, 1076u, 1079u, 1082u }) {
        bed.Text(n, MultiPlayerText(n));
    }
}

// A creature of the bytes in character slot n (status 1, controlled by the host).
CGameSprite* SlotCreature(INT nSlot, CreBuilder cre)
{
    const std::vector<BYTE> aBytes = cre.Bytes();
    auto* pSprite = new CGameSprite(aBytes.data(), static_cast<DWORD>(aBytes.size()), 0, CGameSprite::EXPIRY_NEVER,
        0, 0, CGameSprite::SCHEDULE_ALWAYS, -1, -1, 0);
    if (pSprite->m_id == CGameObjectArray::INVALID_INDEX) {
        delete pSprite;
        ADD_FAILURE() << "the object table refused the creature";
        return nullptr;
    }
    COmnGame& game = *g_pTavrelTessel->GetObjectGame();
    game.m_characters[nSlot] = pSprite->m_id;
    CMultiplayerSettings& settings = game.GetMultiplayerSettings();
    settings.m_pnCharacterStatus[nSlot] = 1;
    settings.m_pnCharacterControlledByPlayer[nSlot] = MP_HOST_ID;
    return pSprite;
}

// A creature of the class with the three level fields, strength, exceptional strength and flags.
CreBuilder SummaryCreature(BYTE nClass, BYTE nStrength, BYTE nExtra, DWORD nFlags = 0)
{
    CreBuilder cre;
    cre.Identity(2, 1, 1, nClass, 0, 1, 17).Flags(nFlags);
    cre.HeaderDword(0x08, 7001);
    cre.HeaderByte(0x234, 3).HeaderByte(0x235, 5).HeaderByte(0x236, 7);
    cre.HeaderByte(0x238, nStrength).HeaderByte(0x239, nExtra);
    cre.HeaderByte(0x23A, 11).HeaderByte(0x23B, 12).HeaderByte(0x23C, 13).HeaderByte(0x23D, 14).HeaderByte(0x23E, 15);
    return cre;
}

std::string ClassTitle(BYTE nClass, CGameSprite* pSprite)
{
    CString sTitle;
    g_pTavrelTessel->GetObjectGame()->GetRuleTables().GetClassTitle(
        nClass, pSprite->m_baseStats.GetKit(), pSprite->m_baseStats.m_flags, &sTitle, pSprite);
    return static_cast<const char*>(sTitle);
}

// The summary of one creature per row: the class lines (fighter/mage/thief, a dual class, a single
// class, a class byte outside the list), the strength line, the items (the fist never, a second
// identical item twice) and the spell sections of the classes that have them (mage before priest,
// the heading only when level 1's first entry exists, a missing SPL skipped).
TEST_F(CScreenMultiPlayerTest, SummaryListsIdentityClassesScoresItemsAndSpells)
{
    m_fnBeforeStart = SummaryResources;
    Start();
    AsHost();
    m_pLobby->m_nEngineState = 1;
    // Class lines: (class, level) pairs.
    const struct {
        const char* szName;
        CreBuilder cre;
        std::vector<std::pair<BYTE, int>> aClasses;
        std::string sStrength;
        std::vector<std::string> aRight;
    } aCases[] = {
        { "fighter/mage/thief with 18/00 and both spell lists empty",
            SummaryCreature(10, 18, 100).Item(1, "MPCLOAK", 0, 0, 0, 0, 1).Item(15, "MPBLADE").Item(16, "MPBLADE"),
            { { 2, 3 }, { 1, 5 }, { 4, 7 } }, "T1145: 18/00", { "T11292", "T7104", "T7102", "T7102" } },
        { "dual-classed fighter to mage: two lines, the mage's first", SummaryCreature(7, 18, 0, 0x8),
            { { 1, 5 }, { 2, 3 } }, "T1145: 18", { "T11292" } },
        { "single-class thief: one line, no spells", SummaryCreature(4, 17, 50).KnownSpell("MPSPL1", 0, 1),
            { { 4, 3 } }, "T1145: 17", { "T11292" } },
        { "cleric/mage: mage spells then priest spells, a missing one skipped",
            SummaryCreature(14, 9, 0)
                .KnownSpell("MPSPL1", 0, 1)
                .KnownSpell("MPGONE", 0, 1)
                .KnownSpell("MPSPL2", 2, 1)
                .KnownSpell("MPSPL3", 1, 0)
                .KnownSpell("MPSPL4", 1, 0),
            { { 3, 3 }, { 1, 5 } }, "T1145: 9",
            { "T11292", "", "T11027", "T7201", "T7202", "T7203", "T7204" } },
        { "fighter/mage/cleric: priest spells without a first-level entry, no heading",
            SummaryCreature(17, 10, 0).KnownSpell("MPSPL3", 1, 0), { { 2, 3 }, { 1, 5 }, { 3, 7 } }, "T1145: 10",
            { "T11292", "T7203" } },
        { "fighter: neither list", SummaryCreature(2, 10, 0).KnownSpell("MPSPL1", 0, 1), { { 2, 3 } }, "T1145: 10",
            { "T11292" } },
        { "class byte 25 from another machine: no class lines, no spells",
            SummaryCreature(25, 10, 0).KnownSpell("MPSPL1", 0, 1).Item(15, "MPBLADE"), {}, "T1145: 10",
            { "T11292", "T7102" } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        CGameSprite* pSprite = SlotCreature(2, c.cre);
        ASSERT_NE(pSprite, nullptr);
        // An item in the fist slot is never listed.
        if (pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_FIST] == NULL) {
            pSprite->m_equipment.m_items[CGameSpriteEquipment::SLOT_FIST] = new CItem(CResRef("MPBLADE"), 0, 0, 0, 0, 1);
        }
        m_pLobby->ViewCharacter(2);
        EXPECT_EQ(Popups(), std::vector<LONG>({ 8 }));
        const CAIObjectType& type = pSprite->m_typeAIPersistent;
        const CRuleTables& rules = Game().GetRuleTables();
        CString sGender;
        CString sRace;
        CString sAlignment;
        rules.GetGenderText(type.GetGender(), sGender);
        rules.GetRaceText(type.GetRace(), sRace);
        rules.GetAlignmentText(type.GetAlignment(), sAlignment);
        // A paragraph keeps no trailing blank.
        auto labelled = [](const char* szLabel, const CString& sValue) {
            std::string sLine = std::string(szLabel) + ": " + static_cast<const char*>(sValue);
            return sLine.substr(0, sLine.find_last_not_of(' ') + 1);
        };
        std::string sLeft = "T1047: T7001|" + labelled("T12135", sGender) + "|" + labelled("T1048", sRace) + "|"
            + labelled("T1049", sAlignment) + "|";
        for (const auto& line : c.aClasses) {
            sLeft += "|" + ClassTitle(line.first, pSprite) + ":" + std::to_string(line.second);
        }
        sLeft += "||" + c.sStrength + "|T1151: 13|T1178: 14|T1179: 11|T1180: 12|T1181: 15";
        EXPECT_EQ(Lines(8, 2), sLeft);
        std::string sRight;
        for (size_t n = 0; n < c.aRight.size(); n++) {
            sRight += (n == 0 ? "" : "|") + c.aRight[n];
        }
        EXPECT_EQ(Lines(8, 3), sRight);
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        m_pLobby->DismissPopup();
    }
}

// Who may open a slot's summary: the host or a player with permission 6, a slot with its
// creature, the game loaded and no join pending; a refused one opens nothing.
TEST_F(CScreenMultiPlayerTest, TheSummaryOpensForTheHostOrAViewerOnly)
{
    const struct {
        const char* szName;
        BOOL bHost, bViewer, bLoaded, bJoinPending, bCreature;
        BOOL bOpens;
    } aCases[] = {
        { "host", TRUE, FALSE, TRUE, FALSE, TRUE, TRUE },
        { "client without permission 6", FALSE, FALSE, TRUE, FALSE, TRUE, FALSE },
        { "client with permission 6", FALSE, TRUE, TRUE, FALSE, TRUE, TRUE },
        { "host while a game loads", TRUE, FALSE, FALSE, FALSE, TRUE, FALSE },
        { "host while a join is pending", TRUE, FALSE, TRUE, TRUE, TRUE, FALSE },
        { "host, slot without its creature yet", TRUE, FALSE, TRUE, FALSE, FALSE, FALSE },
    };
    m_fnBeforeStart = SummaryResources;
    Start();
    m_pLobby->m_nEngineState = 1;
    CGameSprite* pSprite = SlotCreature(1, SummaryCreature(2, 10, 0));
    ASSERT_NE(pSprite, nullptr);
    const LONG id = pSprite->m_id;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        if (c.bHost) {
            AsHost();
        } else {
            AsClient();
        }
        Settings().m_pPermissions[1].SetPermission(6, c.bViewer);
        Settings().m_bGameLoaded = c.bLoaded;
        Settings().m_bJoinedLate = c.bJoinPending;
        Game().m_characters[1] = c.bCreature ? id : -1;
        EXPECT_EQ(m_pLobby->CanViewCharacter(1), c.bOpens);
        Control<CUIControlButtonMultiPlayerPortrait>(0, 7)->OnLButtonClick(0, 0);
        EXPECT_EQ(Popups(), c.bOpens ? std::vector<LONG> { 8 } : std::vector<LONG> {});
        EXPECT_EQ(Lines(8, 2).empty(), !c.bOpens);
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        while (!Popups().empty()) {
            m_pLobby->DismissPopup();
        }
        Control<CUIControlTextDisplay>(8, 2)->RemoveAll();
    }
    Settings().m_bJoinedLate = 0;
    Game().m_characters[1] = id;
}

// ---- creating and removing a slot's character -----------------------------------------------------

// The generation screen's main panel and the creature it starts from.
void GenerationResources(UiTestBed& bed)
{
    bed.Override("GUICG.CHU", RecordScreenFixture::GenerationLayout());
    bed.Override("RECBTN.BAM", UiArt::Button(100, 30).Bam());
    bed.Override("CHARBASE.CRE", CreBuilder().Bytes());
}

// On the host: create on an empty slot goes straight to generation for that slot; remove on a
// filled slot empties it at once, takes the creature's gold from the party (a party-gold message
// that adds the negated gold) and, for slot 0 only, resets the reputation to -10; requests on a
// slot in the wrong status change nothing and leave popup 3 open.
TEST_F(CScreenMultiPlayerTest, TheHostsCreateAndRemoveActAtOnce)
{
    m_fnBeforeStart = GenerationResources;
    Start();
    AsHost();
    CScreenCreateChar createChar;
    g_pTavrelTessel->m_pEngineCreateChar = &createChar;
    createChar.EngineInitialized();
    g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
    m_pLobby->m_nEngineState = 1;
    std::vector<std::pair<LONG, BYTE>> aGold; // amount and mode of each party-gold message
    g_pTavrelTessel->GetMessageHandler()->m_fnAddedForTest = [&](const CMessage& message, BOOL) {
        if (const auto* pGold = dynamic_cast<const CMessagePartyGold*>(&message)) {
            aGold.emplace_back(pGold->m_nAmount, pGold->m_nMode);
        }
    };
    const struct {
        const char* szName;
        BOOL bCreate;
        INT nSlot;
        BYTE nStatus;
        BOOL bCreature;
        BYTE nStatusAfter;
        BOOL bSlotEmptied;
        BOOL bPopupLeft;
        SHORT nReputation; // after, from 120
        std::vector<std::pair<LONG, BYTE>> aGold;
    } aCases[] = {
        { "create on an empty slot", TRUE, 3, 0, FALSE, 2, FALSE, FALSE, 120, {} },
        { "create on a filled slot", TRUE, 3, 1, TRUE, 1, FALSE, TRUE, 120, {} },
        { "create on a slot being created", TRUE, 3, 2, FALSE, 2, FALSE, TRUE, 120, {} },
        { "remove slot 3", FALSE, 3, 1, TRUE, 0, TRUE, FALSE, 120, { { -250, 1 } } },
        { "remove slot 0", FALSE, 0, 1, TRUE, 0, TRUE, FALSE, -10, { { -250, 1 } } },
        { "remove an empty slot", FALSE, 3, 0, FALSE, 0, FALSE, TRUE, 120, {} },
        { "remove a slot being created", FALSE, 3, 2, FALSE, 2, FALSE, TRUE, 120, {} },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        aGold.clear();
        Game().m_nReputation = 120;
        g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
        LONG id = -1;
        if (c.bCreature) {
            CGameSprite* pSprite = SlotCreature(c.nSlot, CreBuilder().Gold(250));
            ASSERT_NE(pSprite, nullptr);
            id = pSprite->m_id;
        } else {
            Game().m_characters[c.nSlot] = -1;
        }
        Settings().m_pnCharacterStatus[c.nSlot] = c.nStatus;
        Settings().m_pnCharacterControlledByPlayer[c.nSlot] = MP_HOST_ID;
        m_pLobby->m_nPopupCharacterSlot = c.nSlot;
        {
            CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
            m_pLobby->SummonPopup(3);
        }
        if (c.bCreate) {
            Control<CUIControlButton>(3, 0)->OnLButtonClick(0, 0);
        } else {
            Control<CUIControlButton>(3, 3)->OnLButtonClick(0, 0);
        }
        EXPECT_EQ(Settings().GetCharacterStatus(c.nSlot), c.nStatusAfter);
        EXPECT_EQ(Popups(), c.bPopupLeft ? std::vector<LONG> { 3 } : std::vector<LONG> {});
        const BOOL bGenerating = c.bCreate && c.nStatusAfter == 2 && !c.bPopupLeft;
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine == &createChar, bGenerating);
        if (bGenerating) {
            EXPECT_EQ(createChar.m_nCharacterSlot, c.nSlot);
            EXPECT_EQ(createChar.m_nEngineState, CScreenCreateChar::STATE_MULTIPLAYER_LOBBY);
        }
        EXPECT_EQ(Game().m_nReputation, c.nReputation);
        EXPECT_EQ(aGold, c.aGold);
        if (c.bSlotEmptied) {
            EXPECT_EQ(Game().GetCharacterSlot(c.nSlot), CGameObjectArray::INVALID_INDEX);
            CGameObject* pObject = NULL;
            EXPECT_NE(Game().GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, 0),
                CGameObjectArray::SUCCESS);
        }
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        while (!Popups().empty()) {
            m_pLobby->DismissPopup();
        }
        Settings().m_pnCharacterStatus[c.nSlot] = 0;
    }
    g_pTavrelTessel->GetMessageHandler()->m_fnAddedForTest = nullptr;
    g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
    g_pTavrelTessel->m_pEngineCreateChar = NULL;
    createChar.m_lPopupStack.RemoveAll();
    createChar.m_cUIManager.UnInit();
}

// On a client the request waits, serving the host's settings messages: generation starts once
// they show status 2; the request ends without a change when they give the slot to another
// player, when the session closes, or when the host stays silent for 30 seconds of the tick
// count (popup 3 stays open). The hooked sleeps move the clock and bring the host's answer.
TEST_F(CScreenMultiPlayerTest, AClientsCreateWaitsForTheHost)
{
    m_fnBeforeStart = GenerationResources;
    Start();
    AsClient();
    CScreenCreateChar createChar;
    g_pTavrelTessel->m_pEngineCreateChar = &createChar;
    createChar.EngineInitialized();
    m_pLobby->m_nEngineState = 1;
    enum EAnswer { ANSWER_CREATING, ANSWER_OTHER_PLAYER, ANSWER_CLOSE, ANSWER_NONE };
    const struct {
        const char* szName;
        EAnswer eAnswer;
        BOOL bGenerating;
        DWORD nMinimumWaitMs;
    } aCases[] = {
        { "the host's settings show status 2", ANSWER_CREATING, TRUE, 0 },
        { "the host gives the slot to another player", ANSWER_OTHER_PLAYER, FALSE, 0 },
        { "the session closes", ANSWER_CLOSE, FALSE, 0 },
        { "the host never answers", ANSWER_NONE, FALSE, CScreenMultiPlayer::SLOT_WAIT_LIMIT_MS },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        AsClient();
        g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
        Game().m_characters[2] = -1;
        Settings().m_pnCharacterStatus[2] = 0;
        Settings().m_pnCharacterControlledByPlayer[2] = MP_CLIENT_ID;
        Game().m_singlePlayerPermissions.SetPermission(7, 1);
        m_pLobby->m_nPopupCharacterSlot = 2;
        {
            CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
            m_pLobby->SummonPopup(3);
        }
        m_net.m_aSends.clear();
        DWORD nClock = 0;
        int nSleeps = 0;
        PlSetTickCountOffset(0);
        const DWORD nStart = GetTickCount();
        PlHookSleep(TRUE, [&](DWORD nMs) {
            nClock += nMs * 50; // each 60 ms sleep stands for three seconds
            PlSetTickCountOffset(nClock);
            if (++nSleeps != 2) {
                return;
            }
            CMultiplayerSettings answer = Settings();
            if (c.eAnswer == ANSWER_CREATING) {
                answer.m_pnCharacterStatus[2] = 2;
            } else if (c.eAnswer == ANSWER_OTHER_PLAYER) {
                answer.m_pnCharacterControlledByPlayer[2] = MP_HOST_ID;
            } else if (c.eAnswer == ANSWER_CLOSE) {
                m_net.m_bSessionOpen = FALSE;
                return;
            } else {
                return;
            }
            std::vector<BYTE> body;
            answer.Marshal(body);
            std::vector<BYTE> packet { 0xFF, 'M', 'S' };
            packet.insert(packet.end(), body.begin(), body.end());
            m_net.Queue("Ann", packet);
        });
        Control<CUIControlButton>(3, 0)->OnLButtonClick(0, 0);
        PlHookSleep(FALSE);
        const DWORD nWaited = GetTickCount() - nStart;
        PlSetTickCountOffset(0);
        // The signal went to the host before the wait.
        EXPECT_FALSE(m_net.m_aSends.empty());
        EXPECT_GE(nSleeps, 1);
        EXPECT_GE(nWaited, c.nMinimumWaitMs);
        EXPECT_LT(nWaited, CScreenMultiPlayer::SLOT_WAIT_LIMIT_MS + 10000);
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine == &createChar, c.bGenerating);
        EXPECT_EQ(Popups(), c.bGenerating ? std::vector<LONG> {} : std::vector<LONG> { 3 });
        CSingleLock lock(&m_pLobby->m_cUIManager.m_csRender, TRUE);
        while (!Popups().empty()) {
            m_pLobby->DismissPopup();
        }
    }
    g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
    g_pTavrelTessel->m_pEngineCreateChar = NULL;
    createChar.m_lPopupStack.RemoveAll();
    createChar.m_cUIManager.UnInit();
}

// The summary filled on the game loop while the main thread draws the lobby frame after frame:
// every change of popup 8 is made under the render lock.
TEST_F(CScreenMultiPlayerTest, TheSummaryIsFilledWhileTheLobbyIsDrawnThread)
{
    m_fnBeforeStart = SummaryResources;
    Start();
    AsHost();
    m_pLobby->m_nEngineState = 1;
    for (INT n = 0; n < 3; n++) {
        ASSERT_NE(SlotCreature(n,
                      SummaryCreature(static_cast<BYTE>(n == 0 ? 14 : 10), 18, 100)
                          .KnownSpell("MPSPL1", 0, 1)
                          .KnownSpell("MPSPL3", 0, 0)
                          .Item(15, "MPBLADE")),
            nullptr);
    }
    std::atomic<BOOL> bDone { FALSE };
    std::thread draw([&] {
        BOOL bLast = FALSE;
        while (!bLast) {
            bLast = bDone.load();
            m_pLobby->m_cUIManager.Render();
        }
    });
    for (int nRound = 0; nRound < 30; nRound++) {
        Control<CUIControlButtonMultiPlayerPortrait>(0, 6 + nRound % 3)->OnLButtonClick(0, 0);
        Control<CUIControlButton>(8, 1)->OnLButtonClick(0, 0);
    }
    bDone = TRUE;
    draw.join();
    EXPECT_TRUE(Popups().empty());
    m_pLobby->ViewCharacter(0);
    EXPECT_NE(Lines(8, 3).find("T7201"), std::string::npos);
}

// The host's arbitration lock reaching a client: a running game's screen gives way to the
// pre-game lobby, an in-game lobby turns into it in place; the lobby before the game, a screen
// that hands over to the lobby itself (generation) and a lock cleared change nothing.
TEST_F(CScreenMultiPlayerTest, TheLockBringsARunningGameBackToThePreGameLobby)
{
    Start();
    AsClient();
    CScreenCreateChar createChar;
    g_pTavrelTessel->m_pEngineCreateChar = &createChar;
    enum EActive { ACTIVE_START, ACTIVE_LOBBY, ACTIVE_GENERATION };
    const struct {
        const char* szName;
        EActive eActive;
        INT nState;
        BYTE nLock;
        EActive eAfter;
        INT nStateAfter;
    } aCases[] = {
        { "another screen of the game", ACTIVE_START, 2, 1, ACTIVE_LOBBY, 1 },
        { "the in-game lobby", ACTIVE_LOBBY, 2, 1, ACTIVE_LOBBY, 1 },
        { "the pre-game lobby", ACTIVE_LOBBY, 1, 1, ACTIVE_LOBBY, 1 },
        { "character generation", ACTIVE_GENERATION, 2, 1, ACTIVE_GENERATION, 2 },
        { "the lock cleared", ACTIVE_START, 2, 0, ACTIVE_START, 2 },
    };
    auto engine = [&](EActive e) -> CEngine* {
        return e == ACTIVE_START ? static_cast<CEngine*>(m_pStart.get())
            : e == ACTIVE_LOBBY  ? static_cast<CEngine*>(m_pLobby.get())
                                 : static_cast<CEngine*>(&createChar);
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        g_pTavrelTessel->m_pActiveEngine = engine(c.eActive);
        m_pLobby->m_nEngineState = c.nState;
        Game().m_nIconIndex = 7;
        const std::vector<BYTE> packet { 0xFF, 'M', 'l', c.nLock };
        EXPECT_TRUE(g_pTavrelTessel->GetTavrelMessage()->OnSettingsArbitrationLockStatus(
            0, packet.data(), static_cast<DWORD>(packet.size())));
        EXPECT_EQ(Settings().m_bArbitrationLockStatus, c.nLock);
        EXPECT_EQ(g_pTavrelTessel->m_pActiveEngine, engine(c.eAfter));
        EXPECT_EQ(m_pLobby->m_nEngineState, c.nStateAfter);
        EXPECT_EQ(Game().m_nIconIndex.load(), c.nStateAfter != c.nState ? 4 : 7);
    }
    g_pTavrelTessel->m_pActiveEngine = m_pLobby.get();
    g_pTavrelTessel->m_pEngineCreateChar = NULL;
    // On the host the same move also places the characters made in the in-game lobby.
    AsHost();
    m_pLobby->m_nEngineState = 2;
    EXPECT_TRUE(CScreenMultiPlayer::EnterFromRunningGame(TRUE));
    EXPECT_EQ(m_pLobby->m_nEngineState, 1);
    EXPECT_FALSE(CScreenMultiPlayer::EnterFromRunningGame(TRUE));
}

} // namespace
