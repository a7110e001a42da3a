// The connection screen on the interface test bed: its popup stack and dispatch, the start-up
// message, the main panel, the protocol memory, the session lists, the address check, hosting,
// joining and its results, the message popups, the posted steps with the listing's waits, the
// clean-up, its controls, and the hand-over between the game loop and the render slot.
#include "CScreenConnection.h"

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenLoad.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "UIControlsConnection.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using ConnScreen = CScreenConnection;

// A connection layout with every panel and control id the screen uses.
std::vector<BYTE> ConnScreenLayout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "CNBTN";
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.sInitialsFont = UiFonts::MONO12;
    text.rgbText = 0xE0E0E0;
    text.nScrollBarId = 0xFFFFFFFF;
    CHU_SCROLLBAR_DESC bar;
    bar.sBam = "CNSCRL";
    bar.nFrameUpPressed = 1;
    bar.nFrameDown = 2;
    bar.nFrameDownPressed = 3;
    bar.nFrameTrough = 4;
    bar.nFrameKnob = 5;
    bar.nTextDisplayId = 0xFFFFFFFF;
    CHU_EDIT_DESC edit;
    edit.sMosaic[0] = "CNEDBK";
    edit.sMosaic[1] = "CNEDFC";
    edit.sMosaic[2] = "CNEDUF";
    edit.sCursor = "CNCURS";
    edit.nTextX = 3;
    edit.nTextY = 3;
    edit.sFont = UiFonts::MONO12;
    edit.nMaxLength = 30;

    ChuBuilder chu;
    auto buttons = [&](std::initializer_list<DWORD> ids) {
        WORD y = 10;
        for (DWORD nId : ids) {
            chu.Button(nId, 10, y, 40, 20, button);
            y = static_cast<WORD>(y + 22);
        }
    };
    chu.Panel(0, 0, 0, 640, 480, "CNMAIN");
    buttons({ 0, 1, 2, 3 });
    chu.Panel(1, 100, 40, 440, 400, "CNPOP");
    buttons({ 0, 1, 2, 3, 5, 6, 9, 10 });
    chu.TextDisplay(7, 100, 10, 200, 100, text).ScrollBar(8, 310, 10, 12, 100, bar);
    chu.Panel(3, 100, 40, 440, 400, "CNPOP");
    buttons({ 5, 6 });
    chu.TextDisplay(2, 100, 10, 200, 100, text).ScrollBar(3, 310, 10, 12, 100, bar);
    chu.TextDisplay(7, 100, 120, 200, 100, text).ScrollBar(8, 310, 120, 12, 100, bar);
    chu.Panel(4, 100, 40, 440, 400, "CNPOP");
    buttons({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 15 });
    chu.Panel(5, 100, 40, 440, 400, "CNPOP");
    buttons({ 2, 3 });
    chu.Edit(1, 100, 10, 200, 20, edit).TextDisplay(6, 100, 40, 200, 100, text).ScrollBar(7, 310, 40, 12, 100, bar);
    chu.Panel(6, 100, 40, 440, 400, "CNPOP");
    buttons({ 6, 10, 11, 15 });
    chu.Edit(0, 100, 10, 200, 20, edit).Edit(1, 100, 40, 200, 20, edit).Edit(4, 100, 70, 200, 20, edit);
    chu.TextDisplay(13, 100, 100, 200, 100, text).ScrollBar(14, 310, 100, 12, 100, bar);
    chu.Panel(7, 100, 40, 440, 400, "CNPOP");
    buttons({ 0, 1 });
    chu.Edit(2, 100, 10, 200, 20, edit);
    chu.Panel(8, 100, 40, 440, 400, "CNPOP");
    buttons({ 6, 7 });
    chu.TextDisplay(3, 100, 40, 200, 100, text).ScrollBar(4, 310, 40, 12, 100, bar).Edit(5, 100, 10, 200, 20, edit);
    chu.Panel(11, 100, 40, 440, 400, "CNPOP");
    buttons({ 3, 4 });
    chu.TextDisplay(1, 100, 10, 200, 100, text).ScrollBar(2, 310, 10, 12, 100, bar);
    chu.TextDisplay(5, 100, 120, 200, 100, text).ScrollBar(6, 310, 120, 12, 100, bar);
    chu.Panel(12, 100, 40, 440, 400, "CNPOP");
    buttons({ 2, 3 });
    chu.Edit(1, 100, 10, 200, 20, edit);
    chu.Panel(19, 100, 40, 440, 400, "CNPOP");
    chu.TextDisplay(0, 100, 10, 300, 100, text);
    chu.Panel(20, 100, 40, 440, 400, "CNPOP");
    buttons({ 1 });
    chu.TextDisplay(0, 100, 10, 300, 100, text);
    chu.Panel(21, 100, 40, 440, 400, "CNPOP");
    buttons({ 1, 2, 3 });
    chu.TextDisplay(4, 100, 10, 200, 100, text).ScrollBar(5, 310, 10, 12, 100, bar);
    chu.Panel(22, 100, 40, 440, 400, "CNPOP");
    buttons({ 1, 2 });
    chu.TextDisplay(0, 100, 10, 300, 100, text);
    chu.Panel(23, 100, 40, 440, 400, "CNPOP");
    buttons({ 1, 2, 3 });
    chu.TextDisplay(0, 100, 10, 300, 100, text);
    return chu.Bytes();
}

std::string ConnPanelState(CUIPanel* pPanel)
{
    if (pPanel == nullptr) {
        return "missing";
    }
    if (pPanel->m_bEnabled && pPanel->m_bActive) {
        return "enabled";
    }
    if (!pPanel->m_bActive && !pPanel->m_bInactiveRender) {
        return "hidden";
    }
    return pPanel->m_bEnabled ? "shown inactive" : "shaded";
}

GUID ConnSessionGuid(BYTE n)
{
    GUID g {};
    g.Data1 = 0x1000u + n;
    return g;
}

class CScreenConnectionTest : public ::testing::Test {
protected:
    void Start(LONG nResolution = 640, const std::function<void(UiTestBed&)>& before = nullptr)
    {
        m_pBed = std::make_unique<UiTestBed>();
        m_pBed->Override("GUICONN.CHU", ConnScreenLayout());
        m_pBed->Override("CNBTN.BAM", UiArt::Button(40, 20).Bam());
        m_pBed->Override("CNSCRL.BAM", UiArt::ScrollBar().Bam());
        m_pBed->Override("CNCURS.BAM", UiArt::Cursor().Bam());
        m_pBed->Override("CNMAIN.MOS", UiArt::Mos(640, 480, 0x203040).Bytes());
        m_pBed->Override("CNPOP.MOS", UiArt::Mos(440, 400, 0x405060).Bytes());
        m_pBed->Override("CNEDBK.MOS", UiArt::Mos(200, 20, 3).Bytes());
        m_pBed->Override("CNEDFC.MOS", UiArt::Mos(190, 14, 4).Bytes());
        m_pBed->Override("CNEDUF.MOS", UiArt::Mos(190, 14, 5).Bytes());
        m_pBed->Override("STONESML.BAM", UiFonts::Mono12().Bam());
        m_pBed->Override(std::string(UiFonts::MONO12) + ".BAM", UiFonts::Mono12().Bam());
        for (DWORD nText : { 4383u, 8156u, 11316u, 11317u, 11320u, 11321u, 11699u, 11973u, 13727u, 13728u, 13729u,
                 13906u, 13962u, 13963u, 13964u, 13967u, 13968u, 13969u, 13970u, 17193u, 17385u, 18985u, 18986u,
                 18987u, 20273u, 20274u, 20275u, 20276u, 20624u, 20625u, 20681u, 66198u, 71175u }) {
            m_pBed->Text(nText, "T" + std::to_string(nText));
        }
        if (before) {
            before(*m_pBed);
        }
        m_pBed->Start(nResolution);
        m_pScreen = std::make_unique<ConnScreen>();
        CTavrelTessel& app = m_pBed->App();
        app.m_pEngineConnection = m_pScreen.get();
        app.m_bConnectionScreenFlag = FALSE;
        m_pScreen->EngineInitialized();
        m_pScreen->m_bInputEnabled = TRUE;
    }

    void TearDown() override
    {
        PlHookSleep(FALSE);
        if (m_pBed != nullptr && g_pTavrelTessel != NULL) {
            CTavrelTessel& app = *g_pTavrelTessel;
            if (app.m_pActiveEngine == m_pScreen.get()) {
                app.m_pActiveEngine = NULL;
            }
            app.m_pEngineConnection = NULL;
        }
        if (m_pScreen != nullptr) {
            m_pScreen->m_cUIManager.ClearCapture();
            m_pScreen->m_lPopupStack.RemoveAll();
            m_pScreen->m_cUIManager.UnInit();
        }
        m_pScreen.reset();
        m_pBed.reset();
    }

    CNetwork& Net() { return m_pBed->App().cNetwork; }
    CUIPanel* Panel(LONG nId) { return m_pScreen->m_cUIManager.GetPanel(static_cast<DWORD>(nId)); }

    std::vector<LONG> Popups()
    {
        std::vector<LONG> aIds;
        POSITION pos = m_pScreen->m_lPopupStack.GetHeadPosition();
        while (pos != NULL) {
            aIds.push_back(static_cast<LONG>(static_cast<CUIPanel*>(m_pScreen->m_lPopupStack.GetNext(pos))->m_nID));
        }
        return aIds;
    }

    // The texts of a text display's items, in order.
    std::vector<std::string> Items(LONG nPanel, DWORD nControl)
    {
        std::vector<std::string> a;
        auto* pText = dynamic_cast<CUIControlTextDisplay*>(Panel(nPanel)->GetControl(nControl));
        CString sName;
        CString sText;
        for (int n = 0; pText != nullptr && pText->GetItemStrings(n, sName, sText); n++) {
            a.push_back(static_cast<const char*>(sText));
        }
        return a;
    }

    std::string ButtonOf(LONG nPanel, DWORD nControl)
    {
        auto* pButton = dynamic_cast<CUIControlButton*>(Panel(nPanel)->GetControl(nControl));
        if (pButton == nullptr) {
            return "-";
        }
        if (!pButton->m_bActive && !pButton->m_bInactiveRender) {
            return "hidden";
        }
        if (!pButton->GetEnabled()) {
            return "disabled";
        }
        return pButton->m_nTextLines >= 1 ? static_cast<const char*>(pButton->m_pText[0]) : "";
    }

    CUIControlEdit* Edit(LONG nPanel, DWORD nControl)
    {
        return dynamic_cast<CUIControlEdit*>(Panel(nPanel)->GetControl(nControl));
    }

    void Summon(DWORD nPanel)
    {
        CSingleLock lock(&m_pScreen->m_cUIManager.m_csRender, TRUE);
        m_pScreen->SummonPopup(nPanel);
    }

    void Key(BYTE nKey)
    {
        m_pScreen->m_pVirtualKeysFlags[0] = nKey;
        m_pScreen->OnKeyDown(1);
    }

    std::string Ini(const char* szSection, const char* szKey)
    {
        char sz[256] = {};
        GetPrivateProfileString(szSection, szKey, "<none>", sz, sizeof(sz) - 1, g_pTessel->GetIniFileName());
        return sz;
    }

    // Sessions listed as if an enumeration had found them.
    void Sessions(const std::vector<std::pair<std::string, BYTE>>& aSessions)
    {
        CNetwork& net = Net();
        net.m_bSessionsEnumerated = 1;
        net.m_nSessions = static_cast<INT>(aSessions.size());
        for (size_t n = 0; n < aSessions.size(); n++) {
            net.m_asSessionNames[n] = aSessions[n].first.c_str();
            net.m_aguidSessions[n] = ConnSessionGuid(aSessions[n].second);
            net.m_abSessionPassworded[n] = 0;
        }
    }

    std::unique_ptr<UiTestBed> m_pBed;
    std::unique_ptr<ConnScreen> m_pScreen;
};

} // namespace

// The stack: a popup over the main panel shades it, a popup over a popup shades the lower one and
// dismissing re-enables and refreshes it; the last dismiss re-enables the main panel (and at
// 1024 the frame panels with it). Escape and Return with no popup do nothing.
TEST_F(CScreenConnectionTest, PopupStackShadesAndRestoresWhatIsBelow)
{
    for (LONG nResolution : { 640L, 1024L }) {
        SCOPED_TRACE(nResolution);
        Start(nResolution);
        const bool bFrames = nResolution != 640;
        EXPECT_EQ(ConnPanelState(Panel(0)), "enabled");
        Key(VK_ESCAPE);
        Key(VK_RETURN);
        EXPECT_TRUE(Popups().empty());
        EXPECT_EQ(ConnPanelState(Panel(1)), "hidden");

        Summon(ConnScreen::PANEL_PROTOCOL);
        EXPECT_EQ(ConnPanelState(Panel(0)), "shaded");
        if (bFrames) {
            EXPECT_FALSE(Panel(-5)->m_bActive);
        }
        EXPECT_EQ(ConnPanelState(Panel(1)), "enabled");
        m_pScreen->m_nErrorState = 8;
        m_pScreen->m_strErrorText = 20681;
        m_pScreen->SetErrorButtonText(0, 11973);
        Summon(ConnScreen::PANEL_MESSAGE_1);
        EXPECT_EQ(Popups(), std::vector<LONG>({ 1, 20 }));
        EXPECT_EQ(ConnPanelState(Panel(1)), "shaded");
        EXPECT_EQ(Items(20, 0), std::vector<std::string>({ "T20681" }));
        EXPECT_EQ(ButtonOf(20, 1), "T11973");
        Key(VK_ESCAPE);
        EXPECT_EQ(Popups(), std::vector<LONG>({ 1 }));
        EXPECT_EQ(ConnPanelState(Panel(1)), "enabled");
        Key(VK_ESCAPE);
        EXPECT_TRUE(Popups().empty());
        EXPECT_EQ(ConnPanelState(Panel(0)), "enabled");
        if (bFrames) {
            EXPECT_TRUE(Panel(-5)->m_bActive);
        }
        TearDown();
    }
}

// A fresh entry shows the start-up message once; the render slot counts down (the providers are
// listed by the platform at the frame where it is 1) and the next tick dismisses it and restores
// the last protocol. Input is ignored while a step is posted.
TEST_F(CScreenConnectionTest, StartUpMessageOnceAndInputHeldDuringAStep)
{
    Start();
    m_pScreen->StartConnection(0);
    EXPECT_EQ(m_pScreen->m_bReleaseConnection.load(), 1);
    m_pScreen->EngineActivated();
    m_pScreen->EngineActivated();
    EXPECT_EQ(Popups(), std::vector<LONG>({ 19 }));
    EXPECT_EQ(Items(19, 0), std::vector<std::string>({ "T20275" }));
    Key(VK_ESCAPE);
    Key(VK_RETURN);
    EXPECT_EQ(Popups(), std::vector<LONG>({ 19 }));
    // The frames have counted down (providers listed); the test lists its own.
    m_pScreen->m_nStartupCountdown = 0;
    Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
    Net().UnselectServiceProvider();
    WritePrivateProfileString("Multiplayer", "Last Protocol Used", "2", g_pTessel->GetIniFileName());
    m_pScreen->TimerAsynchronousUpdate();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(m_pScreen->m_nStartupCountdown.load(), -1);
    EXPECT_EQ(ButtonOf(0, 0), "T13968");
    EXPECT_EQ(ButtonOf(0, 2), "T13963");

    m_pScreen->PostStep(ConnScreen::OPERATION_JOIN, 1, 0);
    Key(VK_ESCAPE);
    m_pScreen->m_pVirtualKeysFlags[0] = VK_RETURN;
    m_pScreen->OnKeyDown(1);
    m_pScreen->OnLButtonDown(20, 15);
    m_pScreen->OnLButtonUp(20, 15);
    EXPECT_TRUE(Popups().empty());
}

// The main panel names the chosen provider and enables create and join only with one.
TEST_F(CScreenConnectionTest, MainPanelFollowsTheChosenProvider)
{
    struct Case {
        INT nType;
        const char* szLabel;
        const char* szCreate;
    };
    const Case aCases[] = {
        { 0, "T13962", "disabled" },
        { CNetwork::SERVICE_PROVIDER_TCPIP, "T13968", "T13963" },
        { CNetwork::SERVICE_PROVIDER_IPX, "T13967", "T13963" },
        { CNetwork::SERVICE_PROVIDER_SERIAL, "T13970", "T13963" },
    };
    Start();
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.nType);
        Net().SetServiceProviderForTest(c.nType);
        m_pScreen->UpdateMainPanel();
        EXPECT_EQ(ButtonOf(0, 0), c.szLabel);
        EXPECT_EQ(ButtonOf(0, 2), c.szCreate);
        EXPECT_EQ(ButtonOf(0, 3), c.nType == 0 ? "disabled" : "T13964");
    }
}

// "Last Protocol Used": 5 restores TCP/IP and writes 2 back; "", 9 and a protocol without its
// provider (IPX here) choose nothing and write nothing. The protocol popup keeps the other
// protocols' buttons disabled and control 10 hidden; a click on a protocol chooses it without the
// button toggling itself.
TEST_F(CScreenConnectionTest, LastProtocolAndTheProtocolPopup)
{
    struct Case {
        const char* szStored;
        INT nProtocol;
        const char* szWritten;
        BOOL bSelected;
    };
    const Case aCases[] = {
        { "5", ConnScreen::PROTOCOL_TCPIP, "2", TRUE },
        { "2", ConnScreen::PROTOCOL_TCPIP, "2", TRUE },
        { "", ConnScreen::PROTOCOL_NONE, "", FALSE },
        { "9", ConnScreen::PROTOCOL_NONE, "9", FALSE },
        { "1", ConnScreen::PROTOCOL_IPX, "1", FALSE },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szStored);
        Start(640, [&](UiTestBed& bed) { bed.Ini().Set("Multiplayer", "Last Protocol Used", c.szStored); });
        Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
        Net().UnselectServiceProvider();
        m_pScreen->RestoreLastProtocol();
        EXPECT_EQ(m_pScreen->m_nProtocol, c.nProtocol);
        EXPECT_EQ(Ini("Multiplayer", "Last Protocol Used"), c.szWritten);
        EXPECT_EQ(Net().m_bServiceProviderSelected != 0, c.bSelected != 0);
        TearDown();
    }

    Start();
    Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
    Net().UnselectServiceProvider();
    Summon(ConnScreen::PANEL_PROTOCOL);
    EXPECT_EQ(ButtonOf(1, 0), "disabled");
    EXPECT_EQ(ButtonOf(1, 1), "T13968");
    EXPECT_EQ(ButtonOf(1, 2), "disabled");
    EXPECT_EQ(ButtonOf(1, 3), "disabled");
    EXPECT_EQ(ButtonOf(1, 10), "hidden");
    EXPECT_EQ(ButtonOf(1, 6), "disabled");
    auto* pTcp = dynamic_cast<CUIControlButton3State*>(Panel(1)->GetControl(1));
    ASSERT_NE(pTcp, nullptr);
    for (int n = 0; n < 2; n++) {
        pTcp->OnLButtonClick(0, 0);
        EXPECT_EQ(m_pScreen->m_nProtocol, ConnScreen::PROTOCOL_TCPIP);
        EXPECT_TRUE(pTcp->GetSelected());
    }
    EXPECT_EQ(ButtonOf(1, 6), "T11973");
    Key(VK_RETURN);
    EXPECT_TRUE(Popups().empty());
    EXPECT_TRUE(Net().m_bServiceProviderSelected);
    EXPECT_EQ(Ini("Multiplayer", "Last Protocol Used"), "2");
    EXPECT_EQ(ButtonOf(0, 3), "T13964");
}

// The session lists show only the game kind's sessions without the prefix; a chosen session is
// kept across a refresh that moves it and forgotten when it goes; a key in the address field
// gives it up; the join's password comes from "+password" without popup 7.
TEST_F(CScreenConnectionTest, SessionListsKeepTheChosenSession)
{
    Start();
    Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
    Sessions({ { "MP-North", 1 }, { "DM-Arena", 2 }, { "XX-Other", 3 }, { "MP-South", 4 } });
    Summon(ConnScreen::PANEL_ADDRESS);
    EXPECT_EQ(Items(5, 6), std::vector<std::string>({ "North", "South" }));
    EXPECT_EQ(ButtonOf(5, 3), "disabled");
    m_pScreen->SelectAddressSession(3);
    EXPECT_EQ(m_pScreen->GetSessionIndex(), 3);
    EXPECT_EQ(ButtonOf(5, 3), "T11973");
    // South moves to the front: still chosen.
    Sessions({ { "MP-South", 4 }, { "MP-North", 1 } });
    m_pScreen->UpdatePopupPanel(ConnScreen::PANEL_ADDRESS);
    EXPECT_EQ(m_pScreen->GetSessionIndex(), 0);
    COLORREF rgb = 0;
    auto* pList = dynamic_cast<CUIControlTextDisplay*>(Panel(5)->GetControl(6));
    ASSERT_TRUE(pList->GetItemTextColor(0, rgb));
    EXPECT_EQ(rgb, 26367u);
    // South goes: nothing is chosen.
    Sessions({ { "MP-North", 1 } });
    m_pScreen->UpdatePopupPanel(ConnScreen::PANEL_ADDRESS);
    EXPECT_EQ(m_pScreen->GetSessionIndex(), -1);
    EXPECT_EQ(ButtonOf(5, 3), "disabled");
    // Arena mode lists the "DM-" sessions only.
    m_pScreen->m_bArenaMode = 1;
    Sessions({ { "MP-North", 1 }, { "DM-Arena", 2 } });
    m_pScreen->UpdatePopupPanel(ConnScreen::PANEL_ADDRESS);
    EXPECT_EQ(Items(5, 6), std::vector<std::string>({ "Arena" }));
    m_pScreen->m_bArenaMode = 0;
    // A key in the address field gives up the chosen session.
    m_pScreen->SelectAddressSession(0);
    ASSERT_EQ(m_pScreen->GetSessionIndex(), 0);
    Edit(5, 1)->OnKeyDown('1');
    EXPECT_EQ(m_pScreen->GetSessionIndex(), -1);

    // A password-protected session with "+password": no popup 7, a join with the password.
    {
        CSingleLock lock(&m_pScreen->m_cUIManager.m_csRender, TRUE);
        m_pScreen->DismissPopup();
    }
    Net().m_abSessionPassworded[0] = 1;
    m_pBed->App().m_sCommandPassword = "secret";
    m_pScreen->m_nSessionIndex = 0;
    m_pScreen->StartJoin();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(m_pScreen->m_bJoinRequested.load(), 1);
    EXPECT_EQ(m_pScreen->m_nJoinRequestKind, ConnScreen::JOIN_PASSWORD);
    EXPECT_EQ(Ini("Multiplayer", "Session Password"), "secret");
    EXPECT_EQ(Net().m_bPasswordSet, 1);
    // Without it, popup 7 asks.
    m_pBed->App().m_sCommandPassword = "";
    m_pScreen->m_bJoinRequested = 0;
    m_pScreen->m_nSessionIndex = 0;
    m_pScreen->StartJoin();
    EXPECT_EQ(Popups(), std::vector<LONG>({ 7 }));
    EXPECT_EQ(m_pScreen->m_bJoinRequested.load(), 0);
}

// The dotted-address check sees the untrimmed text.
TEST_F(CScreenConnectionTest, AddressCheck)
{
    const struct {
        const char* szAddress;
        BOOL bValid;
    } aCases[] = {
        { "10.0.0.1", TRUE },
        { " 10.0.0.1", TRUE },
        { "255.255.255.255", TRUE },
        { "10.0.0.1 ", FALSE },
        { "10.0.0", FALSE },
        { "256.1.1.1", FALSE },
        { "10.0.0.1x", FALSE },
        { "10.0.0.-1", FALSE },
        { "", FALSE },
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(ConnScreen::IsValidIPAddress(CString(c.szAddress)), c.bValid) << "'" << c.szAddress << "'";
    }
}

// Every message state and button: what the buttons, Return and Escape do.
TEST_F(CScreenConnectionTest, MessagePopupsActByState)
{
    struct Case {
        INT nState;
        DWORD nPanel;
        const char* szInput; // "b0", "b1", "return", "escape"
        std::vector<LONG> aAfter; // popups left, over popup 1
    };
    const std::vector<Case> aCases = {
        { 0, 20, "b0", { 1 } },
        { 1, 20, "return", { 1 } },
        { 2, 20, "b0", { 1 } },
        { 6, 20, "escape", { 1 } },
        { 8, 20, "b0", { 1 } },
        { 3, 19, "return", { 1, 19 } },
        { 4, 19, "escape", { 1, 19 } },
        { 5, 19, "b0", { 1, 19 } },
        { 7, 22, "b1", { 1 } },
        { 7, 22, "escape", { 1 } },
        { 7, 22, "return", { 1, 5 } },
        { 7, 22, "b0", { 1, 5 } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.nState) + " " + c.szInput);
        Start();
        Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
        Summon(ConnScreen::PANEL_PROTOCOL);
        m_pScreen->m_nErrorState = c.nState;
        m_pScreen->m_strErrorText = 20624;
        m_pScreen->SetErrorButtonText(0, 20625);
        m_pScreen->SetErrorButtonText(1, 13727);
        Summon(c.nPanel);
        const std::string sInput = c.szInput;
        if (sInput == "return") {
            Key(VK_RETURN);
        } else if (sInput == "escape") {
            Key(VK_ESCAPE);
        } else {
            m_pScreen->OnErrorButtonClick(sInput == "b0" ? 0 : 1);
        }
        EXPECT_EQ(Popups(), c.aAfter);
        TearDown();
    }
    // The join button asks first while questions are confirmed, and joins at once when not.
    for (BYTE bConfirm : { BYTE(1), BYTE(0) }) {
        Start();
        Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
        m_pBed->App().m_bConfirmQuestions = bConfirm;
        m_pScreen->UpdateMainPanel();
        dynamic_cast<CUIControlButton*>(Panel(0)->GetControl(3))->OnLButtonClick(0, 0);
        EXPECT_EQ(Popups(), std::vector<LONG>({ static_cast<LONG>(bConfirm ? 22 : 5) }));
        if (bConfirm) {
            EXPECT_EQ(Items(22, 0), std::vector<std::string>({ "T20624" }));
            EXPECT_EQ(ButtonOf(22, 1), "T20625");
            EXPECT_EQ(ButtonOf(22, 2), "T13727");
        }
        TearDown();
    }
}

// The join result: a failed join without a password (error 3) shows 18986 and releases the
// connection; a wrong password (error 4) shows 18985 and keeps it; a success of a command-line
// join fills popup 8 with "+name" and confirms it once.
TEST_F(CScreenConnectionTest, JoinResults)
{
    struct Case {
        BYTE nKind;
        BYTE bSucceeded;
        INT nError;
        std::vector<LONG> aPopups;
        const char* szText;
        BYTE bRelease;
    };
    const std::vector<Case> aCases = {
        { ConnScreen::JOIN_NO_PASSWORD, 0, 3, { 20 }, "T18986", 1 },
        { ConnScreen::JOIN_PASSWORD, 0, 4, { 20 }, "T18985", 0 },
        { ConnScreen::JOIN_PASSWORD, 0, 3, { 20 }, "T18986", 0 },
        { ConnScreen::JOIN_NO_PASSWORD, 1, 0, { 8 }, "", 0 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(int(c.nKind) * 10 + c.nError);
        Start();
        m_pScreen->m_bReleaseConnection = 0;
        m_pScreen->RequestJoin(c.nKind);
        m_pScreen->m_bJoinSucceeded = c.bSucceeded;
        m_pScreen->m_nJoinError = c.nError;
        m_pScreen->m_bJoinComplete = 1;
        m_pScreen->TimerAsynchronousUpdate();
        EXPECT_EQ(m_pScreen->m_bJoinRequested.load(), 0);
        EXPECT_EQ(Popups(), c.aPopups);
        if (c.aPopups == std::vector<LONG>({ 20 })) {
            EXPECT_EQ(Items(20, 0), std::vector<std::string>({ c.szText }));
        }
        EXPECT_EQ(m_pScreen->m_bReleaseConnection.load(), c.bRelease);
        TearDown();
    }
    // A command-line join: the name goes into popup 8 and Done runs once (the player cannot be
    // made without a session, so its failure message shows over popup 8).
    Start();
    m_pBed->App().m_sCommandName = "Bob";
    m_pScreen->m_bCommandLineJoin = TRUE;
    m_pScreen->m_bJoinSucceeded = 1;
    m_pScreen->OnJoinResult(ConnScreen::JOIN_NO_PASSWORD);
    EXPECT_EQ(std::string(static_cast<const char*>(Edit(8, 5)->GetText())), "Bob");
    EXPECT_EQ(Ini("Multiplayer", "Player Name"), "Bob");
    EXPECT_EQ(Popups(), std::vector<LONG>({ 8, 20 }));
    EXPECT_FALSE(m_pScreen->m_bCommandLineJoin);
}

// Hosting over TCP/IP: the names are trimmed, the session gets "MP-" ("DM-" in arena mode), the
// ini keys are written and a step is posted; "+maxplayers" above 6 leaves the maximum. The
// two-step host whose hosting fails releases the connection, and its stage 2 does nothing.
TEST_F(CScreenConnectionTest, HostingPostsTheTwoSteps)
{
    for (BYTE bArena : { BYTE(0), BYTE(1) }) {
        Start();
        m_pScreen->m_bArenaMode = bArena;
        Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
        Net().m_bConnectionInitialized = 1;
        m_pBed->App().m_nMaxPlayers = 9;
        const INT nMaxBefore = Net().m_nMaxPlayers;
        Summon(ConnScreen::PANEL_CREATE_GAME);
        EXPECT_EQ(ButtonOf(6, 10), bArena ? "hidden" : "disabled");
        EXPECT_EQ(ButtonOf(6, 11), "disabled");
        EXPECT_EQ(ButtonOf(6, 15), "hidden");
        Edit(6, 0)->SetText(CString("  Lake  "));
        Edit(6, 1)->SetText(CString(" Ann"));
        Edit(6, 4)->SetText(CString(""));
        m_pScreen->UpdatePopupPanel(ConnScreen::PANEL_CREATE_GAME);
        EXPECT_EQ(ButtonOf(6, 11), bArena ? "T4383" : "T13729");
        if (bArena) {
            m_pScreen->OnLoadGameButtonClick();
        } else {
            m_pScreen->OnNewGameButtonClick();
        }
        EXPECT_EQ(std::string(static_cast<const char*>(Net().m_sSessionName)), bArena ? "DM-Lake" : "MP-Lake");
        EXPECT_EQ(Ini("Multiplayer", "Session Name"), "Lake");
        EXPECT_EQ(Ini("Multiplayer", "Player Name"), "Ann");
        EXPECT_EQ(Net().m_bPasswordSet, 0);
        EXPECT_EQ(Net().m_nMaxPlayers, nMaxBefore);
        EXPECT_EQ(m_pScreen->m_bPendingStep.load(), 1);
        EXPECT_EQ(m_pScreen->m_nPendingOperation.load(), bArena ? ConnScreen::OPERATION_LOAD_GAME : ConnScreen::OPERATION_NEW_GAME);
        EXPECT_EQ(m_pScreen->m_nPendingStage.load(), 1);
        EXPECT_EQ(Popups(), std::vector<LONG>({ 6 }));

        // The render slot readies the step, the tick runs it: hosting without a connection of
        // the platform fails and asks for the release; stage 2 follows and does nothing.
        m_pScreen->m_bReleaseConnection = 0;
        m_pScreen->TimerSynchronousUpdate();
        EXPECT_EQ(m_pScreen->m_bPendingStepReady.load(), 1);
        m_pScreen->TimerAsynchronousUpdate();
        EXPECT_EQ(m_pScreen->m_bReleaseConnection.load(), 1);
        EXPECT_EQ(m_pScreen->m_bPendingStep.load(), 1);
        EXPECT_EQ(m_pScreen->m_nPendingStage.load(), 2);
        EXPECT_EQ(m_pScreen->m_bPendingStepExclusive.load(), 1);
        m_pScreen->TimerSynchronousUpdate();
        m_pScreen->TimerAsynchronousUpdate();
        EXPECT_EQ(m_pScreen->m_bPendingStep.load(), 0);
        EXPECT_EQ(Popups(), std::vector<LONG>({ 6 }));
        TearDown();
    }
}

// The listing before a join: with an address 5 s and then up to 25 s more in 5 s attempts; with
// "AsyncEnumeration" and no address 10 s; with neither no wait; it stops at the first listing that
// holds a session. Each case ends in the posted join (stage 2, exclusive mode).
TEST_F(CScreenConnectionTest, ListingBudgets)
{
    struct Case {
        const char* szAddress;
        const char* szAsync;
        int nSessionAfterSleeps; // a session shows up after this many sleeps (-1: never)
        size_t nSleeps;
    };
    const Case aCases[] = {
        { "10.0.0.1", "0", -1, 60 },
        { "", "1", -1, 20 },
        { "", "0", -1, 0 },
        { "10.0.0.1", "0", 5, 10 },
        { "10.0.0.1", "1", 15, 20 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string(c.szAddress) + "/" + c.szAsync + "/" + std::to_string(c.nSessionAfterSleeps));
        Start(640, [&](UiTestBed& bed) { bed.Ini().Set("Multiplayer", "AsyncEnumeration", c.szAsync); });
        Net().SetServiceProviderForTest(CNetwork::SERVICE_PROVIDER_TCPIP);
        Net().m_sTCPIPAddress = c.szAddress;
        int nSleeps = 0;
        PlHookSleep(TRUE, [&](DWORD) {
            if (++nSleeps == c.nSessionAfterSleeps) {
                Sessions({ { "MP-Found", 1 } });
            }
        });
        m_pScreen->RunPendingStep(ConnScreen::OPERATION_JOIN, 1);
        std::vector<DWORD> aSleeps = PlGetHookedSleeps();
        PlHookSleep(FALSE);
        EXPECT_EQ(aSleeps.size(), c.nSleeps);
        for (DWORD n : aSleeps) {
            EXPECT_EQ(n, 500u);
        }
        EXPECT_EQ(m_pScreen->m_bAsyncEnumeration, std::string(c.szAsync) == "1" ? 1 : 0);
        EXPECT_EQ(m_pScreen->m_bPendingStep.load(), 1);
        EXPECT_EQ(m_pScreen->m_nPendingOperation.load(), ConnScreen::OPERATION_JOIN);
        EXPECT_EQ(m_pScreen->m_nPendingStage.load(), 2);
        EXPECT_EQ(m_pScreen->m_bPendingStepExclusive.load(), 1);
        TearDown();
    }
}

// Clean-up dismisses the waiting and open-session popups without asking and cancels the others;
// popup 21's reset fills its help text.
TEST_F(CScreenConnectionTest, CleanUpEmptiesTheStack)
{
    Start();
    Summon(ConnScreen::PANEL_OPEN_SESSION);
    EXPECT_EQ(Items(21, 4), std::vector<std::string>({ "T11699" }));
    EXPECT_EQ(ButtonOf(21, 1), "T13728");
    EXPECT_EQ(ButtonOf(21, 2), "T13729");
    EXPECT_EQ(ButtonOf(21, 3), "T13906");
    m_pScreen->m_nErrorState = 4;
    m_pScreen->m_strErrorText = 20274;
    Summon(ConnScreen::PANEL_MESSAGE_0);
    Key(VK_ESCAPE);
    EXPECT_EQ(Popups(), std::vector<LONG>({ 21, 19 }));
    m_pScreen->CleanUp();
    EXPECT_TRUE(Popups().empty());
    Summon(ConnScreen::PANEL_PROTOCOL);
    Summon(ConnScreen::PANEL_MODEM);
    m_pScreen->CleanUp();
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(ConnPanelState(Panel(0)), "enabled");
}

// The edits start from their ini keys (an empty key keeps the layout's text) and write them back
// when Return commits them.
TEST_F(CScreenConnectionTest, EditsUseTheirIniKeys)
{
    Start(640, [](UiTestBed& bed) {
        bed.Ini().Set("Multiplayer", "Session Name", "Hall");
        bed.Ini().Set("Multiplayer", "Player Name", "Cid");
        bed.Ini().Set("Multiplayer", "TCP/IP Address", "10.1.2.3");
    });
    EXPECT_EQ(std::string(static_cast<const char*>(Edit(6, 0)->GetText())), "Hall");
    EXPECT_EQ(std::string(static_cast<const char*>(Edit(6, 1)->GetText())), "Cid");
    EXPECT_EQ(std::string(static_cast<const char*>(Edit(8, 5)->GetText())), "Cid");
    EXPECT_EQ(std::string(static_cast<const char*>(Edit(5, 1)->GetText())), "10.1.2.3");
    EXPECT_EQ(std::string(static_cast<const char*>(Edit(12, 1)->GetText())), "");
    Edit(12, 1)->OnEditReturn(CString("5551234"));
    EXPECT_EQ(Ini("Multiplayer", "Phone Number"), "5551234");
    auto* pEdit = dynamic_cast<CUIControlEditConnection*>(Edit(7, 2));
    ASSERT_NE(pEdit, nullptr);
    EXPECT_EQ(pEdit->m_nEditType, CUIControlEditConnection::EDIT_SESSION_PASSWORD);
}

// The hand-over between the game loop and the render slot: one thread posts steps and joins while
// another runs the render slot; every step is readied once with its own operation and stage, and
// every join is answered once with its result.
TEST_F(CScreenConnectionTest, StepsAndJoinsCrossTheThreadsWhole)
{
    Start();
    std::atomic<bool> bStop { false };
    std::thread render([&] {
        while (!bStop.load()) {
            m_pScreen->TimerSynchronousUpdate();
            std::this_thread::yield();
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    auto waitFor = [&](const std::function<bool()>& fnDone) {
        while (!fnDone()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            std::this_thread::yield();
        }
        return true;
    };
    bool bOk = true;
    for (int n = 0; n < 1000 && bOk; n++) {
        const BYTE nOperation = static_cast<BYTE>(n % 3);
        const BYTE nStage = static_cast<BYTE>(1 + n % 2);
        m_pScreen->PostStep(nOperation, nStage, static_cast<BYTE>(n % 2));
        bOk = waitFor([&] { return m_pScreen->m_bPendingStepReady.load(std::memory_order_acquire) == 1; });
        EXPECT_EQ(m_pScreen->m_nPendingOperation.load(), nOperation);
        EXPECT_EQ(m_pScreen->m_nPendingStage.load(), nStage);
        m_pScreen->m_bPendingStep.store(0, std::memory_order_release);
        m_pScreen->RequestJoin(n % 2 ? ConnScreen::JOIN_PASSWORD : ConnScreen::JOIN_NO_PASSWORD);
        bOk = bOk && waitFor([&] { return m_pScreen->m_bJoinComplete.load(std::memory_order_acquire) == 1; });
        EXPECT_EQ(m_pScreen->m_bJoinSucceeded.load(), 0);
        EXPECT_EQ(m_pScreen->m_nJoinError.load(), 3);
        m_pScreen->m_bJoinRequested.store(0);
        m_pScreen->m_bJoinComplete.store(0);
    }
    bStop = true;
    render.join();
    EXPECT_TRUE(bOk);
}

// The messages of a player the main thread could not create, over popup 8.
TEST_F(CScreenConnectionTest, PlayerCreationFailures)
{
    const struct {
        INT nResult;
        INT nState;
        const char* szText;
    } aCases[] = {
        { 1, 2, "T18987" },
        { 2, 2, "T17193" },
        { 3, 1, "T18986" },
        { 7, 2, "T17193" },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nResult);
        Start();
        Summon(ConnScreen::PANEL_PLAYER_NAME);
        {
            CSingleLock lock(&m_pScreen->m_cUIManager.m_csRender, TRUE);
            m_pScreen->ShowPlayerCreationError(c.nResult);
        }
        EXPECT_EQ(Popups(), std::vector<LONG>({ 8, 20 }));
        EXPECT_EQ(m_pScreen->m_nErrorState, c.nState);
        EXPECT_EQ(Items(20, 0), std::vector<std::string>({ c.szText }));
        EXPECT_EQ(ButtonOf(20, 1), "T11973");
        Key(VK_RETURN);
        EXPECT_EQ(Popups(), std::vector<LONG>({ 8 }));
        TearDown();
    }
}

// The first tick of a command-line start: "+host" opens the create popup with "+hostname" (and,
// with "+newgame" and a stored player name, hosts at the next tick); without a TCP/IP provider the
// request ends in message 20276; "+connect" waits for a frame with the waiting message up, then
// stores the trimmed address and posts the join's first step.
TEST_F(CScreenConnectionTest, CommandLineHostAndJoin)
{
    struct Case {
        const char* szCase;
        BOOL bHost;
        BOOL bNewGame;
        INT nProvider;
        std::vector<LONG> aPopups;
        BYTE bStepAfterTick;
    };
    const std::vector<Case> aCases = {
        { "host", TRUE, FALSE, CNetwork::SERVICE_PROVIDER_TCPIP, { 6 }, 0 },
        { "host +newgame", TRUE, TRUE, CNetwork::SERVICE_PROVIDER_TCPIP, { 6 }, 1 },
        { "host without TCP/IP", TRUE, TRUE, CNetwork::SERVICE_PROVIDER_IPX, { 20 }, 0 },
        { "connect", FALSE, FALSE, CNetwork::SERVICE_PROVIDER_TCPIP, { 19 }, 1 },
        { "connect without TCP/IP", FALSE, FALSE, 0, { 20 }, 0 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.szCase);
        Start(640, [](UiTestBed& bed) { bed.Ini().Set("Multiplayer", "Player Name", "Ann"); });
        CTavrelTessel& app = m_pBed->App();
        app.m_bCommandHost = c.bHost;
        app.m_bCommandConnect = !c.bHost;
        app.m_bCommandNewGame = c.bNewGame;
        app.m_sCommandHostName = "DEMO";
        app.m_sCommandAddress = "  127.0.0.1 ";
        app.m_bConnectionScreenFlag = TRUE;
        Net().SetServiceProviderForTest(c.nProvider);
        Net().UnselectServiceProvider();
        Net().m_bConnectionInitialized = 1;
        m_pScreen->StartConnection(0);
        EXPECT_FALSE(m_pScreen->m_bInputEnabled);
        m_pScreen->m_nStartupCountdown = 0;
        // The frame the join waits for is drawn at its first sleep.
        PlHookSleep(TRUE, [&](DWORD) { app.m_bFrameRequested = FALSE; });
        m_pScreen->TimerAsynchronousUpdate();
        PlHookSleep(FALSE);
        EXPECT_TRUE(m_pScreen->m_bInputEnabled);
        EXPECT_FALSE(app.m_bConnectionScreenFlag);
        EXPECT_EQ(Popups(), c.aPopups);
        if (c.aPopups == std::vector<LONG>({ 20 })) {
            EXPECT_EQ(Items(20, 0), std::vector<std::string>({ "T20276" }));
        }
        if (c.bHost && c.aPopups == std::vector<LONG>({ 6 })) {
            EXPECT_EQ(std::string(static_cast<const char*>(Edit(6, 0)->GetText())), "DEMO");
            EXPECT_EQ(Ini("Multiplayer", "Last Protocol Used"), "2");
            m_pScreen->TimerAsynchronousUpdate();
            m_pScreen->TimerAsynchronousUpdate();
            if (c.bNewGame) {
                EXPECT_EQ(std::string(static_cast<const char*>(Net().m_sSessionName)), "MP-DEMO");
            }
        }
        if (!c.bHost && c.bStepAfterTick) {
            EXPECT_EQ(Ini("Multiplayer", "TCP/IP Address"), "127.0.0.1");
            EXPECT_EQ(std::string(static_cast<const char*>(Net().m_sTCPIPAddress)), "127.0.0.1");
            EXPECT_TRUE(m_pScreen->m_bCommandLineJoin);
        }
        EXPECT_EQ(m_pScreen->m_bPendingStep.load(), c.bStepAfterTick);
        if (c.bStepAfterTick) {
            EXPECT_EQ(m_pScreen->m_nPendingOperation.load(),
                c.bHost ? ConnScreen::OPERATION_NEW_GAME : ConnScreen::OPERATION_JOIN);
            EXPECT_EQ(m_pScreen->m_nPendingStage.load(), 1);
        }
        TearDown();
    }
}

// A session that is open when the screen comes up (the host back from a game): popup 21 offers a
// new game, a saved one or the way out. Load hands the session to the load screen in its
// multiplayer mode with the lock set and no game loaded; Cancel closes the session and returns to
// the start screen's main menu.
TEST_F(CScreenConnectionTest, AnOpenSessionOnTheHostOffersLoadAndCancel)
{
    for (const bool bLoad : { true, false }) {
        SCOPED_TRACE(bLoad ? "load" : "cancel");
        Start();
        CTavrelTessel& app = m_pBed->App();
        auto pLoad = std::make_unique<CScreenLoad>();
        auto pStart = std::make_unique<CScreenStart>();
        app.m_pEngineLoad = pLoad.get();
        app.m_pEngineStart = pStart.get();
        pStart->m_nEngineState = 5;
        Net().m_bSessionOpen = TRUE;
        Net().m_bSessionHosting = TRUE;
        app.m_bConnectionScreenFlag = TRUE;
        m_pScreen->m_bInputEnabled = FALSE;
        m_pScreen->m_bSessionAlreadyOpen = 1;
        m_pScreen->TimerAsynchronousUpdate();
        EXPECT_EQ(Popups(), std::vector<LONG>({ ConnScreen::PANEL_OPEN_SESSION }));
        EXPECT_EQ(m_pScreen->m_bSessionAlreadyOpen, 0);
        EXPECT_TRUE(m_pScreen->m_bInputEnabled);
        EXPECT_FALSE(app.m_bConnectionScreenFlag);
        CMultiplayerSettings& settings = app.GetObjectGame()->GetMultiplayerSettings();
        settings.m_bGameLoaded = 1;
        settings.m_bArbitrationLockStatus = 0;
        app.m_pActiveEngine = m_pScreen.get();
        if (bLoad) {
            m_pScreen->OnOpenSessionLoadGame();
            EXPECT_EQ(app.m_pActiveEngine, pLoad.get());
            EXPECT_EQ(pLoad->m_nLoadMode, 1);
            EXPECT_EQ(settings.m_bGameLoaded, 0);
            EXPECT_EQ(settings.m_bArbitrationLockStatus, 1);
            EXPECT_TRUE(Net().GetSessionOpen());
        } else {
            m_pScreen->OnOpenSessionCancel();
            EXPECT_EQ(app.m_pActiveEngine, pStart.get());
            EXPECT_EQ(pStart->m_nEngineState, 0);
            EXPECT_FALSE(Net().GetSessionOpen());
        }
        EXPECT_TRUE(Popups().empty());
        Net().m_bSessionOpen = FALSE;
        Net().m_bSessionHosting = FALSE;
        app.m_pActiveEngine = NULL;
        app.m_pEngineLoad = NULL;
        app.m_pEngineStart = NULL;
        pLoad.reset();
        pStart.reset();
        TearDown();
    }
}

// The same on a client (a session joined before this screen came up): message popup 20274 while
// the client's settings start over as a late joiner not yet ready, then a new game (run on the game
// loop's thread, as the screen's timer runs it) and the lobby; the popup is gone after.
TEST_F(CScreenConnectionTest, AnOpenSessionOnAClientStartsOverAsALateJoiner)
{
    Start();
    CTavrelTessel& app = m_pBed->App();
    Net().m_bSessionOpen = TRUE;
    Net().m_bSessionHosting = FALSE;
    app.m_bConnectionScreenFlag = TRUE;
    m_pScreen->m_bCommandLineJoin = TRUE;
    CMultiplayerSettings& settings = app.GetObjectGame()->GetMultiplayerSettings();
    settings.m_bJoinedLate = 0;
    settings.m_bRestrictStore = 1;
    settings.m_bArbitrationLockStatus = 1;
    std::vector<LONG> aPopupsShown;
    m_pScreen->m_bSessionAlreadyOpen = 1;
    std::thread loop([&] {
        PlHookSleep(TRUE, [&](DWORD) {
            // The wait for a frame: the message popup is up meanwhile.
            if (aPopupsShown.empty()) {
                aPopupsShown = Popups();
            }
            g_pTessel->m_bFrameRequested = FALSE;
            g_pTessel->m_bRendering = FALSE;
        });
        m_pScreen->TimerAsynchronousUpdate();
        PlHookSleep(FALSE);
    });
    loop.join();
    EXPECT_EQ(aPopupsShown, std::vector<LONG>({ ConnScreen::PANEL_MESSAGE_0 }));
    EXPECT_EQ(m_pScreen->m_nErrorState, 4);
    EXPECT_EQ(m_pScreen->m_strErrorText, 20274u);
    EXPECT_TRUE(Popups().empty());
    EXPECT_EQ(m_pScreen->m_bSessionAlreadyOpen, 0);
    EXPECT_EQ(settings.m_bJoinedLate, 1);
    EXPECT_EQ(settings.m_bRestrictStore, 0) << "the settings started over";
    EXPECT_EQ(settings.m_bArbitrationLockStatus, 0);
    EXPECT_EQ(app.GetObjectGame()->m_sSaveGame, CString("default")) << "a new game was started";
    EXPECT_FALSE(app.m_bConnectionScreenFlag);
    EXPECT_FALSE(m_pScreen->m_bCommandLineJoin);
    EXPECT_TRUE(Net().GetSessionOpen()) << "the session stays open for the lobby";
    Net().m_bSessionOpen = FALSE;
    TearDown();
}
