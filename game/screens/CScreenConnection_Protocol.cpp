// CScreenConnection: the protocol, modem and serial popups (1, 3 and 4).
#include "CScreenConnection.h"

#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

// Runs the popups where the player picks a protocol and sets up its modem or serial port. Each
// popup follows one path: a Reset method loads the current choice into members, an Update method
// shows those members on the controls, and a Done method hands them to CNetwork and writes the ini
// file. Update does not read the ini file, so Reset has to come first. The modem and serial Resets
// also apply the stored values to CNetwork at once, before Done is pressed.
constexpr COLORREF COLOR_MOUSE_OVER = 47103;
constexpr COLORREF COLOR_CHOSEN = 26367;
// The order follows the serial popup's controls: UpdateSerialPanel pairs entry n with control 4 +
// n, so moving an entry here moves the highlight to another button.
const DWORD BAUD_RATES[] = { 14400, 19200, 38400, 56000, 57600, 115200, 128000, 256000 };

CNetwork& Net()
{
    return g_pTessel->cNetwork;
}

const char* IniFile()
{
    return g_pTessel->GetIniFileName();
}

CString ReadIni(const char* szKey)
{
    char szValue[129] = {};
    // A missing key yields the empty default. The size passed is 128, so at most 127 characters
    // come back and a longer value is cut.
    GetPrivateProfileString("Multiplayer", szKey, "", szValue, sizeof(szValue) - 1, IniFile());
    return CString(szValue);
}

void WriteIniInt(const char* szKey, INT nValue)
{
    CString sValue;
    sValue.Format("%d", nValue);
    WritePrivateProfileString("Multiplayer", szKey, sValue, IniFile());
}

// The protocol a stored "Last Protocol Used" names (5 is an older TCP/IP), or -1.
INT ProtocolOfDigit(const CString& sValue)
{
    if (sValue.IsEmpty()) {
        return -1;
    }
    // Only the first character counts, so "2" and "25" both give TCP/IP, while "0" or a letter
    // gives -1.
    switch (sValue[0]) {
    case '1':
        return CScreenConnection::PROTOCOL_IPX;
    case '2':
    case '5':
        return CScreenConnection::PROTOCOL_TCPIP;
    case '3':
        return CScreenConnection::PROTOCOL_MODEM;
    case '4':
        return CScreenConnection::PROTOCOL_SERIAL;
    default:
        return -1;
    }
}

CUIControlButton3State* Button3(CUIPanel* pPanel, DWORD nId)
{
    auto* pButton = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(nId));
    TESSEL_ASSERT(pButton != NULL);
    return pButton;
}

// Control 10 of popup 1 is never shown.
void HideSpareProtocolButton(CUIPanel* pPanel)
{
    // The control may be absent: unlike Button3, this neither asserts nor fails when the cast
    // gives null.
    if (auto* pSpare = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(10))) {
        pSpare->SetEnabled(FALSE);
        pSpare->SetActive(FALSE);
        pSpare->SetInactiveRender(FALSE);
    }
}

} // namespace

// Translates the screen's protocol number into CNetwork's provider type, which callers compare
// with each listed provider. PROTOCOL_NONE and unknown values give 0.
INT CScreenConnection::ProviderTypeOfProtocol(INT nProtocol)
{
    switch (nProtocol) {
    case PROTOCOL_IPX:
        return CNetwork::SERVICE_PROVIDER_IPX;
    case PROTOCOL_TCPIP:
        return CNetwork::SERVICE_PROVIDER_TCPIP;
    case PROTOCOL_MODEM:
        return CNetwork::SERVICE_PROVIDER_MODEM;
    case PROTOCOL_SERIAL:
        return CNetwork::SERVICE_PROVIDER_SERIAL;
    default:
        return 0;
    }
}

void CScreenConnection::ResetProtocolPanel()
{
    CNetwork& net = Net();
    // A provider already selected in CNetwork outranks the ini file. In both branches an
    // unrecognized value leaves m_nProtocol as it was.
    if (!net.m_bServiceProviderSelected) {
        const INT nProtocol = ProtocolOfDigit(ReadIni("Last Protocol Used"));
        if (nProtocol != -1) {
            m_nProtocol = nProtocol;
        }
    } else {
        INT nType = 0;
        net.GetServiceProviderType(net.m_nServiceProvider, &nType);
        switch (nType) {
        case CNetwork::SERVICE_PROVIDER_IPX:
            m_nProtocol = PROTOCOL_IPX;
            break;
        case CNetwork::SERVICE_PROVIDER_TCPIP:
            m_nProtocol = PROTOCOL_TCPIP;
            break;
        case CNetwork::SERVICE_PROVIDER_MODEM:
            m_nProtocol = PROTOCOL_MODEM;
            break;
        case CNetwork::SERVICE_PROVIDER_SERIAL:
            m_nProtocol = PROTOCOL_SERIAL;
            break;
        default:
            break;
        }
    }
    SetHelpText(PANEL_PROTOCOL, 7, 11316);
}

void CScreenConnection::UpdateProtocolPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PROTOCOL);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(8));
    // All four buttons start disabled and the loop over the providers enables the ones CNetwork
    // lists, so a provider that has gone since the last update does not leave its button enabled.
    for (DWORD nId = 0; nId < 4; nId++) {
        if (CUIControlButton3State* pButton = Button3(pPanel, nId)) {
            pButton->SetEnabled(FALSE);
        }
    }
    HideSpareProtocolButton(pPanel);
    CNetwork& net = Net();
    for (INT n = 0; n < net.m_nServiceProviders; n++) {
        INT nType = 0;
        net.GetServiceProviderType(n, &nType);
        DWORD nButton = 0;
        switch (nType) {
        case CNetwork::SERVICE_PROVIDER_IPX:
            nButton = 0;
            break;
        case CNetwork::SERVICE_PROVIDER_TCPIP:
            nButton = 1;
            HideSpareProtocolButton(pPanel);
            break;
        case CNetwork::SERVICE_PROVIDER_MODEM:
            nButton = 2;
            // This continue leaves the whole loop pass, not just the switch, so a modem provider
            // without any modem keeps button 2 disabled.
            if (net.m_nModems <= 0) {
                continue;
            }
            break;
        case CNetwork::SERVICE_PROVIDER_SERIAL:
            nButton = 3;
            break;
        default:
            TESSEL_ASSERT(FALSE);
            continue;
        }
        if (CUIControlButton3State* pButton = Button3(pPanel, nButton)) {
            pButton->SetEnabled(TRUE);
        }
    }
    // No button has the number -1, so with PROTOCOL_NONE the loop below deselects all four.
    INT nSelected = -1;
    switch (m_nProtocol) {
    case PROTOCOL_NONE:
        break;
    case PROTOCOL_IPX:
        nSelected = 0;
        break;
    case PROTOCOL_TCPIP:
        nSelected = 1;
        break;
    case PROTOCOL_MODEM:
        nSelected = 2;
        break;
    case PROTOCOL_SERIAL:
        nSelected = 3;
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
    for (INT nId = 0; nId < 4; nId++) {
        if (CUIControlButton3State* pButton = Button3(pPanel, static_cast<DWORD>(nId))) {
            pButton->SetSelected(nId == nSelected);
        }
    }
    if (auto* pSpare = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(10))) {
        pSpare->SetSelected(FALSE);
    }
    HideSpareProtocolButton(pPanel);
    auto* pOptions = dynamic_cast<CUIControlButton*>(pPanel->GetControl(9));
    TESSEL_ASSERT(pOptions != NULL);
    if (pOptions != NULL) {
        // Must agree with SummonProtocolOptions, which asserts for a protocol that has no options
        // popup.
        pOptions->SetEnabled(HasProtocolOptions());
    }
    auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(6));
    TESSEL_ASSERT(pDone != NULL);
    if (pDone != NULL) {
        // Evaluated last, after m_nProtocol has been shown on the buttons; every change of the
        // protocol needs another update to refresh this state.
        pDone->SetEnabled(IsDoneButtonClickable());
    }
}

BOOL CScreenConnection::HasProtocolOptions()
{
    if (m_nProtocol > 5) {
        TESSEL_ASSERT(FALSE);
        return FALSE;
    }
    return m_nProtocol == PROTOCOL_MODEM || m_nProtocol == PROTOCOL_SERIAL;
}

void CScreenConnection::SummonProtocolOptions()
{
    switch (m_nProtocol) {
    case PROTOCOL_MODEM:
        SummonPopup(PANEL_MODEM);
        break;
    case PROTOCOL_SERIAL:
        SummonPopup(PANEL_SERIAL);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenConnection::OnProtocolDone()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    TESSEL_ASSERT(m_nProtocol != PROTOCOL_NONE);
    const INT nWanted = ProviderTypeOfProtocol(m_nProtocol);
    CNetwork& net = Net();
    // If no provider has the wanted type, nothing is selected or stored and the popup stays open.
    for (INT n = 0; n < net.m_nServiceProviders; n++) {
        INT nType = 0;
        net.GetServiceProviderType(n, &nType);
        if (nType != nWanted) {
            continue;
        }
        net.SelectServiceProvider(n);
        WriteIniInt("Last Protocol Used", m_nProtocol);
        // Only the first match dismisses: a second provider of the same type must not take the
        // popup below this one with it.
        CUIPanel* pTop = GetTopPopup();
        if (pTop != NULL && pTop->m_nID == PANEL_PROTOCOL) {
            DismissPopup();
        }
    }
    if (net.m_bConnectionInitialized && m_bAsyncEnumeration == 1) {
        // Only a request is made here; this method does not close the connection itself. The
        // release order makes the writes above visible to a thread that reads the flag with
        // acquire order.
        m_bReleaseConnection.store(1, std::memory_order_release);
    }
}

void CScreenConnection::ResetModemPanel()
{
    CNetwork& net = Net();
    const CString sName = ReadIni("Modem Selected");
    // With no stored name, CNetwork's current modem is kept. Otherwise that modem is unselected
    // before the stored one is looked up and selected.
    if (!sName.IsEmpty()) {
        if (net.m_bModemSelected) {
            net.UnselectModem();
        }
        net.SelectModem(net.FindModem(sName));
    }
    // The outcome is read back from CNetwork instead of being assumed. An index of -1 means no
    // modem, and UpdateModemPanel then keeps the Done button disabled.
    m_nModemIndex = net.m_bModemSelected ? net.m_nModem : -1;
    SetHelpText(PANEL_MODEM, 7, 11317);
}

void CScreenConnection::UpdateModemPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_MODEM);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(3));
    auto* pList = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(2));
    TESSEL_ASSERT(pList != NULL);
    if (pList != NULL) {
        // The list is rebuilt on every update, because the chosen line's color is set as the line
        // is added; without the clearing, each update would add all the names again.
        pList->RemoveAll();
        pList->m_rgbHighlightColor = COLOR_MOUSE_OVER;
        CNetwork& net = Net();
        for (INT n = 0; n < net.m_nModems; n++) {
            CString sName;
            net.GetModemName(n, &sName);
            pList->DisplayString(CString(""), sName, pList->m_rgbNameColor,
                n == m_nModemIndex ? COLOR_CHOSEN : pList->m_rgbTextColor, n, FALSE);
        }
        // Comes after the loop because paragraph 0 has to exist before its position can be looked
        // up.
        pList->SetTopString(pList->GetParagraphPos(0));
    }
    auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(6));
    TESSEL_ASSERT(pDone != NULL);
    if (pDone != NULL) {
        pDone->SetEnabled(m_nModemIndex != -1);
    }
}

void CScreenConnection::OnModemDone()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CNetwork& net = Net();
    // Relies on the Done button being disabled while m_nModemIndex is -1.
    net.SelectModem(m_nModemIndex);
    CString sName;
    net.GetModemName(m_nModemIndex, &sName);
    // The name is stored rather than the index, so the choice can be found again through FindModem
    // even if the modems are listed in another order next time.
    WritePrivateProfileString("Multiplayer", "Modem Selected", sName, IniFile());
    DismissPopup();
}

void CScreenConnection::ResetSerialPanel()
{
    CNetwork& net = Net();
    const INT nPort = static_cast<INT>(GetPrivateProfileInt("Multiplayer", "Serial Port", 1, IniFile()));
    net.SetComPort(static_cast<DWORD>(nPort));
    // CNetwork decides which ports it accepts. If it does not take the stored value, the number
    // read back differs from nPort and port 1 is set instead; the baud rate below falls back to
    // 38400 in the same way.
    if (net.m_dwComPort != static_cast<DWORD>(nPort)) {
        net.SetComPort(1);
    }
    const INT nRate = static_cast<INT>(GetPrivateProfileInt("Multiplayer", "Serial Baud", 38400, IniFile()));
    net.SetBaudRate(static_cast<DWORD>(nRate));
    if (net.m_dwBaudRate != static_cast<DWORD>(nRate)) {
        net.SetBaudRate(38400);
    }
    // Taken from CNetwork and not from the ini values, so the popup shows the settings in force
    // after any fallback.
    m_nSerialPort = static_cast<INT>(net.m_dwComPort);
    m_nSerialBaudRate = static_cast<INT>(net.m_dwBaudRate);
}

void CScreenConnection::UpdateSerialPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_SERIAL);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    for (INT nPort = 1; nPort <= 4; nPort++) {
        // Ports count from 1 and controls from 0, so port 3 is control 2.
        auto* pPort = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(static_cast<DWORD>(nPort - 1)));
        TESSEL_ASSERT(pPort != NULL);
        if (pPort != NULL) {
            pPort->SetSelected(nPort == m_nSerialPort);
        }
    }
    for (DWORD n = 0; n < 8; n++) {
        auto* pBaud = dynamic_cast<CUIControlButton3State*>(pPanel->GetControl(4 + n));
        TESSEL_ASSERT(pBaud != NULL);
        if (pBaud != NULL) {
            // For a rate of 57600 the match is n = 4, which selects control 8. A rate that is not
            // in the table leaves all eight buttons unselected.
            pBaud->SetSelected(static_cast<DWORD>(m_nSerialBaudRate) == BAUD_RATES[n]);
        }
    }
    auto* pDone = dynamic_cast<CUIControlButton*>(pPanel->GetControl(15));
    TESSEL_ASSERT(pDone != NULL);
    if (pDone != NULL) {
        pDone->SetEnabled(TRUE);
    }
}

void CScreenConnection::OnSerialDone()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CNetwork& net = Net();
    // Nothing is read back here as it is in ResetSerialPanel; the members themselves go to the ini
    // file, and the next reset checks them against CNetwork.
    net.SetComPort(static_cast<DWORD>(m_nSerialPort));
    net.SetBaudRate(static_cast<DWORD>(m_nSerialBaudRate));
    WriteIniInt("Serial Port", m_nSerialPort);
    WriteIniInt("Serial Baud", m_nSerialBaudRate);
    DismissPopup();
}
