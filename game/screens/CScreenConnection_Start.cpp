// CScreenConnection: the first tick's choices (the last protocol, the command-line host and join),
// the small helpers and the clean-up.
#include "CScreenConnection.h"

#include <cstdio>

#include "CTavrelTessel.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

// Makes the connection screen's opening choices without the player: it restores the last protocol
// with its modem or serial settings, or carries out a host or join given on the command line.
// Hosting and joining both go through SelectTCPIPServiceProvider, which puts up an error popup and
// returns FALSE when there is no such provider. A join first shows a waiting message, lets a frame
// pass, and then prepares the connection and posts a step for the rest. The remaining methods are
// helpers for popup texts, sessions and addresses, and a clean-up that closes the open popups from
// the top down.
CNetwork& Net()
{
    return g_pTessel->cNetwork;
}

const char* IniFile()
{
    return g_pTessel->GetIniFileName();
}

void WriteLastProtocol(INT nProtocol)
{
    CString sValue;
    sValue.Format("%d", nProtocol);
    WritePrivateProfileString("Multiplayer", "Last Protocol Used", sValue, IniFile());
}

} // namespace

void CScreenConnection::RestoreLastProtocol()
{
    m_nProtocol = PROTOCOL_NONE;
    char szValue[129] = {};
    GetPrivateProfileString("Multiplayer", "Last Protocol Used", "", szValue, sizeof(szValue) - 1, IniFile());
    // When nothing is stored, szValue[0] is the terminator, so the default case returns with
    // PROTOCOL_NONE and leaves CNetwork untouched.
    switch (szValue[0]) {
    case '1':
        m_nProtocol = PROTOCOL_IPX;
        break;
    case '2':
    case '5':
        m_nProtocol = PROTOCOL_TCPIP;
        break;
    case '3':
        m_nProtocol = PROTOCOL_MODEM;
        break;
    case '4':
        m_nProtocol = PROTOCOL_SERIAL;
        break;
    default:
        return;
    }
    CNetwork& net = Net();
    INT nWanted = ProviderTypeOfProtocol(m_nProtocol);
    if (m_nProtocol == PROTOCOL_MODEM) {
        char szModem[129] = {};
        GetPrivateProfileString("Multiplayer", "Modem Selected", "", szModem, sizeof(szModem) - 1, IniFile());
        if (szModem[0] != '\0') {
            net.UnselectModem();
            net.SelectModem(net.FindModem(CString(szModem)));
        }
        // Without a modem the provider is not selected, but m_nProtocol stays PROTOCOL_MODEM, so
        // the protocol popup can still show the choice.
        if (!net.m_bModemSelected) {
            return;
        }
        m_nModemIndex = net.m_nModem;
    } else if (m_nProtocol == PROTOCOL_SERIAL) {
        const UINT nPort = GetPrivateProfileInt("Multiplayer", "Serial Port", 1, IniFile());
        net.SetComPort(nPort);
        // A value CNetwork does not take shows up as a difference here and is replaced by the
        // default, as in ResetSerialPanel.
        if (net.m_dwComPort != nPort) {
            net.SetComPort(1);
        }
        const UINT nRate = GetPrivateProfileInt("Multiplayer", "Serial Baud", 38400, IniFile());
        net.SetBaudRate(nRate);
        if (net.m_dwBaudRate != nRate) {
            net.SetBaudRate(38400);
        }
        m_nSerialPort = static_cast<INT>(net.m_dwComPort);
        m_nSerialBaudRate = static_cast<INT>(net.m_dwBaudRate);
    }
    for (INT n = 0; n < net.m_nServiceProviders; n++) {
        INT nType = 0;
        net.GetServiceProviderType(n, &nType);
        if (nType == nWanted) {
            net.SelectServiceProvider(n);
            // Writing the key again replaces an older "5" with the current number of
            // PROTOCOL_TCPIP.
            WriteLastProtocol(m_nProtocol);
        }
    }
}

BOOL CScreenConnection::SelectTCPIPServiceProvider()
{
    CNetwork& net = Net();
    for (INT n = 0; n < net.m_nServiceProviders; n++) {
        INT nType = 0;
        net.GetServiceProviderType(n, &nType);
        if (nType == CNetwork::SERVICE_PROVIDER_TCPIP) {
            net.SelectServiceProvider(n);
            m_nProtocol = PROTOCOL_TCPIP;
            WriteLastProtocol(PROTOCOL_TCPIP);
            return TRUE;
        }
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Reached only when no provider is TCP/IP. State 6 makes OnErrorButtonClick just dismiss the
    // message, and PANEL_MESSAGE_1 has one button, so only text 0 is set.
    m_nErrorState = 6;
    m_strErrorText = 20276;
    SetErrorButtonText(0, 11973);
    SummonPopup(PANEL_MESSAGE_1);
    return FALSE;
}

void CScreenConnection::AutoHostFromCommandLine()
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    if (pApp->m_bCommandLocation) {
        WritePrivateProfileString("GameSpy", "Location", pApp->m_sCommandLocation, IniFile());
    }
    if (SelectTCPIPServiceProvider()) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        SummonPopup(PANEL_CREATE_GAME);
    }
    // Done on success and on failure alike, so the player can use either the create popup or the
    // error message.
    pApp->m_bConnectionScreenFlag = FALSE;
    m_bInputEnabled = TRUE;
}

void CScreenConnection::AutoJoinFromCommandLine()
{
    CTavrelTessel* pApp = g_pTavrelTessel;
    if (!SelectTCPIPServiceProvider()) {
        pApp->m_bConnectionScreenFlag = FALSE;
        m_bInputEnabled = TRUE;
        return;
    }
    // The start flag ends here; the join's player-name popup still takes "+name" without input.
    pApp->m_bConnectionScreenFlag = FALSE;
    m_bCommandLineJoin = TRUE;
    CString sAddress = pApp->m_sCommandAddress;
    sAddress.TrimRight();
    sAddress.TrimLeft();
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        // State 4 is one of the waiting states: its popup has no button, and OnErrorButtonClick
        // ignores it.
        m_nErrorState = 4;
        m_strErrorText = 20274;
        SummonPopup(PANEL_MESSAGE_0);
        if (pVidMode != NULL) {
            pVidMode->SetPointerVisible(FALSE);
        }
    }
    // The lock has been released at the end of the block above, so drawing that needs m_csRender
    // can go on during this wait and the message can appear before the connection work starts.
    WaitForFrame();
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        RefreshSessionList(TRUE);
        // The address has to be in CNetwork before the connection is initialized on the next line.
        Net().m_sTCPIPAddress = sAddress;
        Net().InitializeConnectionToServiceProvider(TRUE);
        WritePrivateProfileString("Multiplayer", "TCP/IP Address", sAddress, IniFile());
        PostStep(OPERATION_JOIN, 1, 0);
    }
    m_bInputEnabled = TRUE;
}

void CScreenConnection::AutoCompleteHost()
{
    // An automated run has nobody to press the create popup's new-game
    // button, so with "+host" and "+newgame" the screen presses it once the popup is filled.
    CTavrelTessel* pApp = g_pTavrelTessel;
    // Can be called repeatedly: it returns without effect until the create popup is on top, a host
    // name was given and its button is clickable, and again after the one press.
    if (m_bAutoHostDone || pApp == NULL || !pApp->m_bCommandHost || !pApp->m_bCommandNewGame) {
        return;
    }
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL || pTop->m_nID != PANEL_CREATE_GAME || pApp->m_sCommandHostName.IsEmpty()) {
        return;
    }
    if (!IsDoneButtonClickable()) {
        return;
    }
    // Set before the press, so a call that comes back here while the click is being handled stops
    // at the first test.
    m_bAutoHostDone = TRUE;
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    OnNewGameButtonClick();
}

void CScreenConnection::SetErrorButtonText(INT nButton, STRREF strText)
{
    TESSEL_ASSERT(0 <= nButton && nButton < CSCREENCONNECTION_ERROR_BUTTONS);
    if (0 <= nButton && nButton < CSCREENCONNECTION_ERROR_BUTTONS) {
        m_strErrorButtonText[nButton] = strText;
    }
}

STRREF CScreenConnection::GetErrorButtonText(INT nButton)
{
    TESSEL_ASSERT(0 <= nButton && nButton < CSCREENCONNECTION_ERROR_BUTTONS);
    if (0 <= nButton && nButton < CSCREENCONNECTION_ERROR_BUTTONS) {
        return m_strErrorButtonText[nButton];
    }
    // An index out of range asserts and yields -1 converted to STRREF instead of reading past the
    // array.
    return static_cast<STRREF>(-1);
}

void CScreenConnection::SelectSession(INT nIndex)
{
    TESSEL_ASSERT(m_cUIManager.GetPanel(PANEL_SESSIONS) != NULL);
    m_nSessionIndex = nIndex;
    GUID guid;
    // If the index has no GUID, m_guidSession keeps its earlier value although m_nSessionIndex has
    // already changed.
    if (Net().GetSessionGUID(nIndex, &guid)) {
        m_guidSession = guid;
    }
    UpdatePopupPanel(PANEL_SESSIONS);
}

void CScreenConnection::SetHelpText(DWORD nPanel, DWORD nControl, STRREF strText)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControl));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    DisplayText(pText, "%s", static_cast<const char*>(FetchString(strText)));
}

BOOL CScreenConnection::IsValidIPAddress(const CString& sAddress)
{
    int a = 0;
    int b = 0;
    int c = 0;
    int d = 0;
    int n = 0;
    const char* szAddress = sAddress;
    if (sscanf(szAddress, "%d.%d.%d.%d%n", &a, &b, &c, &d, &n) != 4) {
        return FALSE;
    }
    if (n != sAddress.GetLength()) {
        return FALSE;
    }
    for (int v : { a, b, c, d }) {
        // %d accepts a sign and large numbers, so -1 or 256 gets this far and is refused here.
        if (v < 0 || v > 255) {
            return FALSE;
        }
    }
    return TRUE;
}

void CScreenConnection::CleanUp()
{
    while (CUIPanel* pTop = GetTopPopup()) {
        // These popups are dismissed directly. The others go through their cancel handling, so
        // that whatever it does besides closing also takes place.
        if (pTop->m_nID == PANEL_MESSAGE_0 || pTop->m_nID == PANEL_OPEN_SESSION || pTop->m_nID == PANEL_UNUSED) {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            DismissPopup();
        } else {
            // Counted before the cancel: from 3 popups, a result of 2 continues the loop, while 3
            // or 4 ends it.
            const INT nBefore = m_lPopupStack.GetCount();
            OnCancelButtonClick();
            // A popup whose cancel leaves it open ends the clean-up rather than looping.
            if (m_lPopupStack.GetCount() >= nBefore) {
                break;
            }
        }
    }
}
