// CScreenConnection: finding and joining a session (popups 5, 7, 8, 11 and 12, the join hand-over).
#include "CScreenConnection.h"

#include <cstring>

#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

// A COLORREF keeps red in its lowest byte, then green, then blue. 47103 is 0x00B7FF, so red 255,
// green 183, blue 0; 26367 is 0x0066FF, so red 255, green 102, blue 0, a darker orange for the
// chosen session.
constexpr COLORREF COLOR_MOUSE_OVER = 47103;
constexpr COLORREF COLOR_CHOSEN = 26367;

CNetwork& Net()
{
    return g_pTessel->cNetwork;
}

const char* IniFile()
{
    return g_pTessel->GetIniFileName();
}

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// May return NULL after the assert, so callers have to test the result before they use it.
CUIControlEdit* EditOf(CUIPanel* pPanel, DWORD nId)
{
    auto* pEdit = pPanel != NULL ? dynamic_cast<CUIControlEdit*>(pPanel->GetControl(nId)) : NULL;
    TESSEL_ASSERT(pEdit != NULL);
    return pEdit;
}

CString Trimmed(CString s)
{
    s.TrimLeft();
    s.TrimRight();
    return s;
}

// Decides whether a Done button is enabled. Blanks do not count: "  " gives FALSE and " a " gives
// TRUE, and the text in the edit itself is left unchanged.
BOOL HoldsText(CUIControlEdit* pEdit)
{
    return pEdit != NULL && !Trimmed(pEdit->GetText()).IsEmpty();
}

void EnableButton(CUIPanel* pPanel, DWORD nId, BOOL bEnable)
{
    auto* pDone = pPanel != NULL ? dynamic_cast<CUIControlButton*>(pPanel->GetControl(nId)) : NULL;
    TESSEL_ASSERT(pDone != NULL);
    if (pDone != NULL) {
        pDone->SetEnabled(bEnable);
    }
}

// A missing panel or control is passed over without an assert, unlike in EditOf and EnableButton.
void ScrollToFirstLine(CUIPanel* pPanel, DWORD nId)
{
    auto* pText = pPanel != NULL ? dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nId)) : NULL;
    if (pText != NULL) {
        pText->SetTopString(pText->GetParagraphPos(0));
    }
}

void Log(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

} // namespace

void CScreenConnection::OnJoinGameButtonClick()
{
    CNetwork& net = Net();
    // -1 stands for no provider selected, in which case the method ends without opening a popup.
    const INT nServiceProvider = net.m_bServiceProviderSelected ? net.m_nServiceProvider : -1;
    TESSEL_ASSERT(nServiceProvider != -1);
    if (nServiceProvider == -1) {
        return;
    }
    INT nType = 0;
    net.GetServiceProviderType(nServiceProvider, &nType);
    switch (nType) {
    case CNetwork::SERVICE_PROVIDER_IPX: {
        // Each case has its own braces so that the lock lives just as long as the SummonPopup
        // call.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        SummonPopup(PANEL_SESSIONS);
        break;
    }
    case CNetwork::SERVICE_PROVIDER_TCPIP: {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        SummonPopup(PANEL_ADDRESS);
        break;
    }
    case CNetwork::SERVICE_PROVIDER_MODEM: {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        SummonPopup(PANEL_PHONE);
        break;
    }
    // A serial link asks the player nothing: it connects if needed, lists the sessions and takes
    // the first one, index 0. The other providers first collect a session, an address or a number
    // in a popup.
    case CNetwork::SERVICE_PROVIDER_SERIAL:
        if (!net.m_bConnectionInitialized) {
            net.InitializeConnectionToServiceProvider(TRUE);
        }
        if (net.m_bConnectionInitialized) {
            // FALSE asks for a listing that is not asynchronous, because index 0 is used straight
            // afterwards.
            RefreshSessionList(FALSE);
            m_nSessionIndex = 0;
            StartJoin();
        }
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenConnection::RefreshSessionList(BOOL bAsync)
{
    if (Net().m_bConnectionInitialized) {
        Net().EnumerateSessions(bAsync, FALSE);
    }
}

// Rebuilds the list from the network's session table and finds the chosen session again by its
// GUID, since its index can shift. If the choice was index 2 and an earlier session has gone, the
// GUID turns up at 1 and m_nSessionIndex becomes 1. If the chosen session itself has gone, the
// index stays -1 and the callers' Done button follows that.
void CScreenConnection::UpdateSessionList(CUIPanel* pPanel, DWORD nControlId)
{
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nControlId));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    // Read before RemoveAll, so that the list can be scrolled back to about the same place after
    // the rebuild.
    const INT nTop = pText->m_nTopString;
    pText->RemoveAll();
    pText->m_rgbHighlightColor = COLOR_MOUSE_OVER;
    const BOOL bKeep = m_nSessionIndex >= 0;
    m_nSessionIndex = -1;
    // First letter of the "DM-" or "MP-" prefix that PrepareHost puts before the session name.
    const char cKind = m_bArenaMode ? 'D' : 'M';
    CNetwork& net = Net();
    const INT nSessions = net.m_nSessions < CNetwork::MAX_SESSIONS ? net.m_nSessions : CNetwork::MAX_SESSIONS;
    for (INT i = 0; i < nSessions; i++) {
        GUID guid;
        // Runs before the row is added, because the row's colour depends on m_nSessionIndex. The
        // test for -1 stops the search at the first match.
        if (bKeep && m_nSessionIndex == -1 && net.GetSessionGUID(i, &guid)
            && memcmp(&guid, &m_guidSession, sizeof(GUID)) == 0) {
            m_nSessionIndex = i;
        }
        CString sName;
        // The length test must stand before sName[0], which would otherwise be read from an empty
        // name.
        if (!net.GetSessionName(i, &sName) || sName.GetLength() < 1 || sName[0] != cKind) {
            continue;
        }
        // Cuts the three prefix characters: "MP-Keep" is shown as "Keep", and a bare "MP-" as an
        // empty row.
        const CString sShown = sName.GetLength() > 3 ? sName.Mid(3) : CString("");
        // The row carries the session index i and not its own row number. Sessions of the other
        // kind are skipped, so the two can differ.
        pText->DisplayString(CString(""), sShown, pText->m_rgbNameColor,
            i == m_nSessionIndex ? COLOR_CHOSEN : pText->m_rgbTextColor, i, FALSE);
    }
    INT nLine = nTop;
    // Keeps the last page filled: with 12 lines of which 8 are visible, nLast is 4, so an old top
    // of 6 becomes 4. With 3 lines nLast is -5, which is why the test against zero has to come
    // last.
    const INT nLast = pText->GetLineCount() - pText->m_nVisibleLines;
    if (nLine >= nLast) {
        nLine = nLast;
    }
    if (nLine < 0) {
        nLine = 0;
    }
    pText->SetTopString(pText->GetItemAtLine(nLine));
}

// Remembers the GUID along with the index, as UpdateSessionList needs it to find the same session
// after the next rebuild.
void CScreenConnection::SelectAddressSession(INT nIndex)
{
    m_nSessionIndex = nIndex;
    GUID guid;
    if (Net().GetSessionGUID(nIndex, &guid)) {
        m_guidSession = guid;
    }
    UpdatePopupPanel(PANEL_ADDRESS);
}

// ---- popup 11: sessions found -------------------------------------------------------------------

void CScreenConnection::ResetSessionListPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_SESSIONS);
    TESSEL_ASSERT(pPanel != NULL);
    CNetwork& net = Net();
    // Starts from the session the network already has selected, or from -1 when there is none.
    m_nSessionIndex = net.m_bSessionSelected ? net.m_nSession : -1;
    ScrollToFirstLine(pPanel, 1);
    SetHelpText(PANEL_SESSIONS, 5, 11321);
}

void CScreenConnection::UpdateSessionListPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_SESSIONS);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(2));
    UpdateSessionList(pPanel, 1);
    // Has to follow UpdateSessionList, which may have moved the index or set it to -1.
    EnableButton(pPanel, 4, m_nSessionIndex != -1);
}

// Replaces the list with a waiting message, lets a frame pass and only then starts the join.
// StartJoin takes the message down again and brings the pointer back.
void CScreenConnection::OnSessionListDone()
{
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        TESSEL_ASSERT(GetSessionIndex() != -1);
        Net().SelectSession(m_nSessionIndex);
        DismissPopup();
        m_nErrorState = 4;
        m_strErrorText = 20274;
        SummonPopup(PANEL_MESSAGE_0);
        if (pVidMode != NULL) {
            pVidMode->SetPointerVisible(FALSE);
        }
    }
    // Called after the block has given up the render lock, so that the message can be drawn before
    // the join begins.
    WaitForFrame();
    StartJoin();
}

// ---- popup 5: TCP/IP --------------------------------------------------------------------------------

void CScreenConnection::ResetAddressPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_ADDRESS);
    TESSEL_ASSERT(pPanel != NULL);
    ScrollToFirstLine(pPanel, 6);
    if (CUIControlEdit* pEdit = EditOf(pPanel, 1)) {
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

void CScreenConnection::UpdateAddressPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_ADDRESS);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(7));
    CUIControlEdit* pEdit = EditOf(pPanel, 1);
    // A chosen session and a typed address exclude each other, so choosing one empties the edit.
    // This looks at the index before the rebuild: if the session then turns out to be gone, the
    // edit is empty and the index -1, and Done is disabled.
    if (m_nSessionIndex >= 0 && pEdit != NULL) {
        pEdit->SetText(CString(""));
    }
    UpdateSessionList(pPanel, 6);
    EnableButton(pPanel, 3, m_nSessionIndex != -1 || HoldsText(pEdit));
}

// An empty edit means the session chosen in the list, which is joined at once over the existing
// connection. Typed text means a new connection to that address, after which the join goes on in a
// posted step.
void CScreenConnection::OnAddressDone()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_ADDRESS);
    CUIControlEdit* pEdit = EditOf(pPanel, 1);
    const CString sText = pEdit != NULL ? pEdit->GetText() : CString("");
    if (sText.IsEmpty()) {
        {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            TESSEL_ASSERT(GetSessionIndex() != -1);
            Net().SelectSession(m_nSessionIndex);
            DismissPopup();
        }
        StartJoin();
        return;
    }
    // The address popup is not dismissed here, so the error message opens over it and the typed
    // text is still there to correct.
    if (!IsValidIPAddress(sText)) {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_nErrorState = 8;
        m_strErrorText = 20681;
        SetErrorButtonText(0, 11973);
        SummonPopup(PANEL_MESSAGE_1);
        return;
    }
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DismissPopup();
        m_nErrorState = 4;
        m_strErrorText = 20274;
        SummonPopup(PANEL_MESSAGE_0);
        if (pVidMode != NULL) {
            pVidMode->SetPointerVisible(FALSE);
        }
    }
    // Raised before WaitForFrame and the new connection attempt, so the connection used by the
    // running enumeration is asked to be released first.
    if (m_bAsyncEnumeration == 1) {
        m_bReleaseConnection.store(1, std::memory_order_release);
    }
    WaitForFrame();
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    const CString sAddress = Trimmed(sText);
    // The connection call has no address parameter, so the address must already be in the network
    // object.
    Net().m_sTCPIPAddress = sAddress;
    Net().InitializeConnectionToServiceProvider(TRUE);
    WritePrivateProfileString("Multiplayer", "TCP/IP Address", sAddress, IniFile());
    // StartJoin is not called here, as no session of the new connection has been chosen yet.
    PostStep(OPERATION_JOIN, 1, 0);
}

// ---- popup 12: modem ----------------------------------------------------------------------------------

void CScreenConnection::ResetPhoneNumberPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PHONE);
    if (CUIControlEdit* pEdit = EditOf(pPanel, 1)) {
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

void CScreenConnection::UpdatePhoneNumberPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PHONE);
    EnableButton(pPanel, 3, HoldsText(EditOf(pPanel, 1)));
}

// Same course as a typed address: the waiting message goes up under the lock, a frame passes
// without it, and the lock is taken again for the connection and the posted step.
void CScreenConnection::OnPhoneNumberDone()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PHONE);
    CUIControlEdit* pEdit = EditOf(pPanel, 1);
    const CString sNumber = pEdit != NULL ? Trimmed(pEdit->GetText()) : CString("");
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        DismissPopup();
        m_nErrorState = 3;
        m_strErrorText = 20273;
        SummonPopup(PANEL_MESSAGE_0);
        if (pVidMode != NULL) {
            pVidMode->SetPointerVisible(FALSE);
        }
    }
    WaitForFrame();
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Stored before the connection call, which is not given the number.
    Net().m_sPhoneNumber = sNumber;
    Net().InitializeConnectionToServiceProvider(FALSE);
    WritePrivateProfileString("Multiplayer", "Phone Number", sNumber, IniFile());
    PostStep(OPERATION_JOIN, 1, 0);
}

// ---- the join -----------------------------------------------------------------------------------------

void CScreenConnection::StartJoin()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (COmnGame* pGame = Game()) {
        pGame->m_bExpansion = 0;
    }
    TESSEL_ASSERT(GetSessionIndex() != -1);
    CNetwork& net = Net();
    net.SelectSession(m_nSessionIndex);
    if (pVidMode != NULL) {
        // Undoes the hiding done by the Done handlers while their message was up.
        pVidMode->SetPointerVisible(TRUE);
    }
    // The way here decides whether a popup is open: the session list leaves its message, while the
    // serial path opens none.
    if (GetTopPopup() != NULL) {
        DismissPopup();
    }
    if (net.IsSelectedSessionPassworded()) {
        const CString sPassword = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_sCommandPassword : CString("");
        // A password already held by the application spares the player the popup. Without one the
        // method ends with no join requested, and OnPasswordDone makes the request later.
        if (sPassword.IsEmpty()) {
            SummonPopup(PANEL_PASSWORD);
            return;
        }
        WritePrivateProfileString("Multiplayer", "Session Password", sPassword, IniFile());
        net.SetPassword(sPassword);
        net.m_bPasswordSet = 1;
        RequestJoin(JOIN_PASSWORD);
        return;
    }
    // Cleared so that a password set for an earlier session does not count for this one.
    net.m_bPasswordSet = 0;
    RequestJoin(JOIN_NO_PASSWORD);
}

// Hands the join over through flags and returns at once, without waiting for the outcome. The
// request flag must be stored last and with release order: a thread that reads it as 1 with
// acquire order also sees the kind and the cleared results, not those of an earlier join.
void CScreenConnection::RequestJoin(BYTE nKind)
{
    m_bJoinComplete.store(0, std::memory_order_relaxed);
    m_nJoinRequestKind = nKind;
    m_nJoinError.store(0, std::memory_order_relaxed);
    m_bJoinSucceeded.store(0, std::memory_order_relaxed);
    m_bJoinRequested.store(1, std::memory_order_release);
}

// ---- popup 7: password ----------------------------------------------------------------------------------

void CScreenConnection::ResetPasswordPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PASSWORD);
    if (CUIControlEdit* pEdit = EditOf(pPanel, 2)) {
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

void CScreenConnection::UpdatePasswordPanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PASSWORD);
    EnableButton(pPanel, 1, HoldsText(EditOf(pPanel, 2)));
}

void CScreenConnection::OnPasswordDone()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIControlEdit* pEdit = EditOf(m_cUIManager.GetPanel(PANEL_PASSWORD), 2);
    const CString sText = pEdit != NULL ? pEdit->GetText() : CString("");
    WritePrivateProfileString("Multiplayer", "Session Password", Trimmed(sText), IniFile());
    CNetwork& net = Net();
    if (!sText.IsEmpty()) {
        net.SetPassword(sText);
        net.m_bPasswordSet = 1;
    } else {
        net.m_bPasswordSet = 0;
    }
    // The popup is left open here, because only the request is made and its result is not yet
    // known.
    RequestJoin(JOIN_PASSWORD);
}

// Gives up before the session has been joined, so it drops the choice and releases the connection
// but has no session to close. Control then goes back to the start screen.
void CScreenConnection::OnPasswordCancel()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_nSessionIndex = -1;
    m_bReleaseConnection.store(1, std::memory_order_release);
    DismissPopup();
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    TESSEL_ASSERT(pStart != NULL);
    if (pStart != NULL) {
        // The state is reset before the screen is selected, and its popup is opened only once it
        // is the current one.
        pStart->m_nEngineState = 0;
        SelectEngine(pStart);
        pStart->SummonPopup(7);
    }
}

// ---- popup 8: player name --------------------------------------------------------------------------------

void CScreenConnection::ResetPlayerNamePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PLAYER_NAME);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(3));
    TESSEL_ASSERT(pText != NULL);
    CNetwork& net = Net();
    if (pText != NULL) {
        pText->RemoveAll();
        // The players already in the session just joined, read from the session into the table
        // first. They are all still invisible there (the host shows a player to the others once
        // he is in), so the list takes every player of the table, as the name check of
        // CreatePlayer does: listing the visible ones only, the popup came up empty and, without
        // a word of its own, looked like the address popup the player had just left, who then
        // typed the address again as the name.
        net.RefreshPlayerList(FALSE);
        net.CheckSessionStatus(FALSE);
        // Bounds the loop by the smaller of the session's limit and MAX_PLAYERS.
        const INT nMax = net.m_nMaxPlayers < CNetwork::MAX_PLAYERS ? net.m_nMaxPlayers : CNetwork::MAX_PLAYERS;
        for (INT nSlot = 0; nSlot < nMax; nSlot++) {
            // Slots can have gaps, and an ID of 0 marks an empty one, so the loop skips it and
            // goes on to the end.
            if (net.GetSlotPlayerID(nSlot) != 0) {
                CString sName;
                net.GetSlotPlayerName(nSlot, sName);
                // The -1 stands where UpdateSessionList passes a session index: these rows are
                // just names and refer to no session.
                pText->DisplayString(
                    CString(""), sName, pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
            }
        }
        pText->SetTopString(pText->GetParagraphPos(0));
    }
    if (CUIControlEdit* pEdit = EditOf(pPanel, 5)) {
        m_cUIManager.SetCapture(pEdit, 2);
    }
}

void CScreenConnection::UpdatePlayerNamePanel()
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_PLAYER_NAME);
    if (pPanel == NULL) {
        return;
    }
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(4));
    EnableButton(pPanel, 7, HoldsText(EditOf(pPanel, 5)));
}

// Creates the player under the typed name and, on success, resets the settings, starts a new game
// and enters the lobby. The render lock is held in stretches: it is free during the player
// creation and during NewGame, and held while popups and settings change.
void CScreenConnection::OnPlayerNameDone()
{
    CString sName;
    {
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        CUIControlEdit* pEdit = EditOf(m_cUIManager.GetPanel(PANEL_PLAYER_NAME), 5);
        sName = pEdit != NULL ? pEdit->GetText() : CString("");
        WritePrivateProfileString("Multiplayer", "Player Name", Trimmed(sName), IniFile());
        // Brings the player table up to date before the creation, whose name check goes through
        // that table.
        Net().RefreshPlayerList(FALSE);
        Net().SetPlayerName(sName);
        Net().m_bPlayerNameSet = 1;
    }
    // Called without the render lock, so the main thread can take it while this thread waits for
    // the result.
    const INT nResult = CreatePlayerOnMainThread();
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (nResult == 0) {
        COmnGame* pGame = Game();
        TESSEL_ASSERT(pGame != NULL);
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        settings.Reset();
        // Set after Reset so that the mark stands on cleared settings.
        settings.m_bJoinedLate = 1;
        settings.SetPlayerReady(Net().GetLocalPlayerID(), FALSE, TRUE);
        DismissPopup();
        // The popup is already gone at this point; the lock is taken again just for EnterLobby.
        lock.Unlock();
        CString sSession;
        Net().GetSessionName(Net().m_nSession, &sSession);
        CString sLine;
        // Format takes variable arguments, so the strings are passed as plain character pointers.
        // The trimmed temporary lives until the call has ended.
        sLine.Format("TKMain: joined %s as %s\n", static_cast<const char*>(sSession),
            static_cast<const char*>(Trimmed(sName)));
        Log(sLine);
        pGame->NewGame(TRUE, FALSE);
        lock.Lock();
        EnterLobby();
        return;
    }
    // Reached with the lock held and the name popup still open, so the player can try another name
    // after the message.
    ShowPlayerCreationError(nResult);
}

// Turns a nonzero creation result into a message: 3 gives state 1, while 1 and the rest share
// state 2 and differ in text alone. The state and text are set before the popup is summoned.
void CScreenConnection::ShowPlayerCreationError(INT nResult)
{
    switch (nResult) {
    case 3:
        m_nErrorState = 1;
        m_strErrorText = 18986;
        break;
    case 1:
        m_nErrorState = 2;
        m_strErrorText = 18987;
        break;
    default:
        m_nErrorState = 2;
        m_strErrorText = 17193;
        break;
    }
    SetErrorButtonText(0, 11973);
    SummonPopup(PANEL_MESSAGE_1);
}

void CScreenConnection::OnPlayerNameCancel()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Unlike OnPasswordCancel, this comes after the session was joined, so the session is closed
    // before the connection is released.
    Net().CloseSession(TRUE);
    m_bReleaseConnection.store(1, std::memory_order_release);
    DismissPopup();
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    TESSEL_ASSERT(pStart != NULL);
    if (pStart != NULL) {
        pStart->m_nEngineState = 0;
        SelectEngine(pStart);
        pStart->SummonPopup(7);
    }
}
