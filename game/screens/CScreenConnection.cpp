// CScreenConnection: construction, engine slots, input, timers, the popup stack, the main panel,
// entry and exit (see the header).
#include "CScreenConnection.h"

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenStart.h"
#include "CSoundMixer.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIManager.h"
#include "CUIControlScrollBar.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/Time.h"
#include "win32/SysInfo.h"
#include "win32/VirtualKeys.h"

namespace {

const CResRef GUICONN_CHU("GUICONN");
// These ids are negative and are cast to DWORD for lookup, so -2 becomes 0xFFFFFFFE.
// EnableMainPanel switches these panels together with the main panel.
const LONG FRAME_PANELS[] = { -5, -4, -3, -2 };
// Panels whose controls start inactive.
const DWORD HIDDEN_PANELS[] = { 1, 3, 4, 6, 7, 8, 11, 5, 12, 21, 23, 19, 20, 22 };
// How often an open session list is listed again, in milliseconds.
constexpr DWORD ENUMERATION_INTERVAL = 5000;

// Answers FALSE when the application object does not exist, so callers fall back to single-size
// arithmetic.
BOOL IsDoubleSizeInterface()
{
    return g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDoubleSizeInterface;
}

void SetPressed(BOOL bPressed)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = bPressed;
    }
}

} // namespace

// EngineInitialized copies this into the network object and sets m_bApplicationGuidSet with it.
const GUID CScreenConnection::APPLICATION_GUID
    = { 0x5a1c7e42, 0x3b90, 0x4d17, { 0x9e, 0x21, 0x6c, 0x0f, 0x8a, 0x73, 0xd4, 0x15 } };

// Indices start at -1, meaning nothing is chosen; IsDoneButtonClickable tests for exactly that
// value. A countdown of -1 means idle: TimerAsynchronousUpdate acts on 0 and
// TimerSynchronousUpdate on 1 or more, so no startup work runs until StartConnection stores 2.
CScreenConnection::CScreenConnection()
    : m_bCtrlKeyDown(0)
    , m_bShiftKeyDown(FALSE)
    , m_bCapsLockKeyOn(FALSE)
    , m_lPopupStack(m_cUIManager, 10)
    , m_nProtocol(PROTOCOL_NONE)
    , m_nSerialPort(1)
    , m_nSerialBaudRate(38400)
    , m_nModemIndex(-1)
    , m_nSessionIndex(-1)
    , m_guidSession {}
    , m_nLastEnumerationTick(0)
    , m_nStartupCountdown(-1)
    , m_bStartupPopupShown(FALSE)
    , m_bReleaseConnection(0)
    , m_bPendingStep(0)
    , m_bPendingStepReady(0)
    , m_bPendingStepExclusive(0)
    , m_nPendingOperation(0)
    , m_nPendingStage(0)
    , m_bSessionAlreadyOpen(0)
    , m_nErrorState(-1)
    , m_strErrorText(static_cast<STRREF>(-1))
    , m_nNumErrorButtons(0)
    , m_bInputEnabled(FALSE)
    , m_bAsyncEnumeration(0)
    , m_bJoinRequested(0)
    , m_bJoinComplete(0)
    , m_nJoinRequestKind(0)
    , m_nJoinError(0)
    , m_bJoinSucceeded(0)
    , m_bAutoHostDone(FALSE)
    , m_bArenaMode(0)
    , m_bCommandLineJoin(FALSE)
{
    INT n = 0;
    // Fills the next slot and advances n, so the order of the calls below fixes each key's index
    // in the table.
    auto add = [&](WORD nKey, BYTE nDelay) { m_pVirtualKeys[n++] = CKeyInfo(nKey, nDelay, 0); };
    add(VK_ESCAPE, 255);
    for (WORD k = '1'; k <= '9'; k++) {
        add(k, 0);
    }
    add(VK_SPACE, 255);
    for (WORD k = 'A'; k <= 'Z'; k++) {
        add(k, 0);
    }
    add('0', 0);
    add(VK_BACK, 0);
    add(VK_END, 255);
    add(VK_HOME, 255);
    for (WORD k : { VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN }) {
        add(k, 0);
    }
    add(VK_SNAPSHOT, 255);
    add(VK_INSERT, 255);
    add(VK_DELETE, 0);
    // The codes run without a gap from 0x60 to 0x6F, so this adds sixteen keys: the ten keypad
    // digits, then the keypad operators.
    for (WORD k = VK_NUMPAD0; k <= VK_DIVIDE; k++) {
        add(k, 255);
    }
    for (WORD k = VK_F1; k <= VK_F12; k++) {
        add(k, 255);
    }
    add(VK_NUMLOCK, 255);
    add(VK_RETURN, 255);
    for (WORD k : { 0xC0, 0xBD, 0xBB, 0xDB, 0xDD, 0xDC, 0xBA, 0xDE, 0xBC, 0xBE, 0xBF }) {
        add(k, 0);
    }
    add(VK_TAB, 255);
    add(VK_PROCESSKEY, 255);
    // The table size and the list above must change together. The sum is 91: 12 function keys, 16
    // keypad keys, 26 letters, 10 digits, 11 raw codes, 4 arrows and 12 single keys.
    TESSEL_ASSERT(n == NUM_VIRTUAL_KEYS);
    // Uses the same -1 marker as m_strErrorText. The loop variable is a reference, so the
    // assignment reaches the array itself.
    for (STRREF& strText : m_strErrorButtonText) {
        strText = static_cast<STRREF>(-1);
    }
    SelectVideoMode(0);
}

CScreenConnection::~CScreenConnection() = default;

// ---- engine slots ---------------------------------------------------------------------------

void CScreenConnection::EngineInitialized()
{
    const BOOL bDouble = IsDoubleSizeInterface();
    m_cUIManager.Init(this, GUICONN_CHU, bDouble);
    POINT ptOffset;
    if (bDouble) {
        // Centres a 640x480 layout drawn at twice its size, 1280x960. On a 1600x1200 screen this
        // gives 800 - 640 = 160 and 600 - 480 = 120.
        ptOffset.x = CVidMode::SCREENWIDTH / 2 - 640;
        ptOffset.y = CVidMode::SCREENHEIGHT / 2 - 480;
    } else {
        // Centres the layout at its own size. On an 800x600 screen the offsets are 80 and 60.
        ptOffset.x = (CVidMode::SCREENWIDTH - 640) / 2;
        ptOffset.y = (CVidMode::SCREENHEIGHT - 480) / 2;
    }
    m_cUIManager.SetOffset(ptOffset);
    if (g_pTavrelTessel != NULL) {
        for (const CHU_PANEL& panel : g_pTavrelTessel->m_aBorderPanels) {
            m_cUIManager.AddPanel(&panel);
        }
    }
    m_pControlWheelFocus = NULL;
    for (DWORD nPanel : HIDDEN_PANELS) {
        // A panel missing from the layout is skipped. The others stay inert until ShowPopupPanel
        // activates their controls.
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel)) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    if (g_pTessel != NULL) {
        g_pTessel->cNetwork.m_guidApplication = APPLICATION_GUID;
        g_pTessel->cNetwork.m_bApplicationGuidSet = TRUE;
    }
}

// Fonts registered here are unregistered in EngineDeactivated, so the two must stay paired.
// StartConnection has to run before this for the startup popup to appear, because the test below
// looks for a countdown of exactly 2, the value before any synchronous tick has lowered it.
void CScreenConnection::EngineActivated()
{
    m_fontVarnel.SetResRef(CResRef("VARNEL"), FALSE, TRUE);
    m_fontVarnel.RegisterFont();
    m_fontStoneSml.SetResRef(CResRef("STONESML"), FALSE, TRUE);
    m_fontStoneSml.RegisterFont();
    UpdateMainPanel();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->SetCursor(0, FALSE, -1);
    }
    m_cUIManager.InvalidateRect(NULL);
    // Without its layout (the resource did not load, which was logged) the screen shows nothing.
    if (!m_bStartupPopupShown && m_nStartupCountdown.load(std::memory_order_acquire) == 2
        && m_cUIManager.GetPanel(PANEL_MESSAGE_0) != NULL) {
        // Keeps a second activation from stacking the popup again; StartConnection clears the flag
        // for the next entry.
        m_bStartupPopupShown = TRUE;
        // The error fields and the popup stack change under the render lock, as they do when
        // TimerAsynchronousUpdate takes this popup down.
        CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
        m_nErrorState = 5;
        m_strErrorText = 20275;
        SummonPopup(PANEL_MESSAGE_0);
        if (pVidMode != NULL) {
            // The pointer stays hidden while the startup popup is up; TimerAsynchronousUpdate
            // shows it again once the countdown reaches 0.
            pVidMode->SetPointerVisible(FALSE);
        }
    }
}

void CScreenConnection::EngineDeactivated()
{
    m_fontVarnel.UnregisterFont();
    m_fontStoneSml.UnregisterFont();
    // The control holding the capture is told it has lost focus before the capture is cleared,
    // since afterwards the manager could no longer be asked which control it was.
    CUIControlBase* pFocus = m_cUIManager.GetCapture();
    if (pFocus != NULL) {
        pFocus->KillFocus();
        m_cUIManager.ClearCapture();
    }
}

void CScreenConnection::EngineDestroyed()
{
    m_cUIManager.UnInit();
}

// ---- input ----------------------------------------------------------------------------------

void CScreenConnection::OnMouseMove(LONG x, LONG y)
{
    // The mouse handlers share this gate: events are dropped while input is disabled or while a
    // pending step waits to run, so a click cannot change the popups underneath a queued
    // operation.
    if (m_bInputEnabled && !m_bPendingStep.load(std::memory_order_acquire)) {
        m_cUIManager.OnMouseMove(x, y);
    }
}

void CScreenConnection::OnLButtonDblClk(LONG x, LONG y)
{
    if (m_bInputEnabled && !m_bPendingStep.load(std::memory_order_acquire)) {
        m_cUIManager.OnLButtonDblClk(x, y);
    }
}

void CScreenConnection::OnLButtonDown(LONG x, LONG y)
{
    if (m_bInputEnabled && !m_bPendingStep.load(std::memory_order_acquire)) {
        // The cursor is marked pressed before the manager handles the click, so control handlers
        // already see the pressed state.
        SetPressed(TRUE);
        m_cUIManager.OnLButtonDown(x, y);
    }
}

void CScreenConnection::OnLButtonUp(LONG x, LONG y)
{
    if (m_bInputEnabled && !m_bPendingStep.load(std::memory_order_acquire)) {
        SetPressed(FALSE);
        m_cUIManager.OnLButtonUp(x, y);
    }
}

void CScreenConnection::OnRButtonDown(LONG x, LONG y)
{
    if (m_bInputEnabled && !m_bPendingStep.load(std::memory_order_acquire)) {
        SetPressed(TRUE);
        m_cUIManager.OnRButtonDown(x, y);
    }
}

void CScreenConnection::OnRButtonUp(LONG x, LONG y)
{
    if (m_bInputEnabled && !m_bPendingStep.load(std::memory_order_acquire)) {
        SetPressed(FALSE);
        m_cUIManager.OnRButtonUp(x, y);
    }
}

// Walks the key codes queued in m_pVirtualKeysFlags. Escape and Return are taken here and go no
// further, even with no popup open; other keys go to the UI manager first, and Tab and Print
// Screen get their meaning here if the manager did not consume them.
void CScreenConnection::OnKeyDown(SHORT nKeys)
{
    if (!m_bInputEnabled || m_bPendingStep.load(std::memory_order_acquire)) {
        return;
    }
    // Bounded by both the reported count and the table size, so a count that is too large cannot
    // read past the array.
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        if (nKey == VK_ESCAPE) {
            // Escape stands for Cancel on the top popup; on the bare main panel it does nothing.
            if (GetTopPopup() != NULL) {
                OnCancelButtonClick();
            }
            continue;
        }
        // The input method never composes on this platform, so Return always means Done.
        if (nKey == VK_RETURN) {
            if (GetTopPopup() != NULL) {
                OnDoneButtonClick();
            }
            continue;
        }
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        if (nKey == VK_TAB) {
            m_cUIManager.ForceToolTip();
        } else if (nKey == VK_SNAPSHOT && g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
            && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
            g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
        }
    }
}

// ---- timers ---------------------------------------------------------------------------------

void CScreenConnection::TimerAsynchronousUpdate()
{
    // Set by StartConnection when a session is already open. The whole tick goes to resuming it,
    // and the flag is cleared afterwards so this happens once per entry.
    if (m_bSessionAlreadyOpen) {
        ResumeOpenSession();
        m_bSessionAlreadyOpen = 0;
        return;
    }
    // The startup sequence ends here. StartConnection stores 2; the first synchronous tick draws
    // the popup and leaves 1; the second lists the service providers and leaves 0; then this
    // branch runs. The popup is therefore rendered before the listing starts.
    if (m_nStartupCountdown.load(std::memory_order_acquire) == 0) {
        {
            // The inner scope drops the render lock before the protocol restore or command line
            // work below, which takes the lock again just for its panel update.
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            if (GetTopPopup() != NULL) {
                DismissPopup();
            }
            UpdateMainPanel();
        }
        // Back to idle, so this branch runs once for each time StartConnection arms the countdown.
        m_nStartupCountdown.store(-1, std::memory_order_release);
        if (pVidMode != NULL) {
            pVidMode->SetPointerVisible(TRUE);
        }
        CTavrelTessel* pApp = g_pTavrelTessel;
        if (pApp != NULL && pApp->m_bConnectionScreenFlag) {
            // Hosting takes precedence over connecting when both flags are set. With
            // m_bLobbyStarted as the sole flag, none of the three branches runs.
            if (!pApp->m_bCommandHost && !pApp->m_bCommandConnect && !pApp->m_bLobbyStarted) {
                RestoreLastProtocol();
                CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
                UpdateMainPanel();
            } else if (pApp->m_bCommandHost) {
                AutoHostFromCommandLine();
            } else if (pApp->m_bCommandConnect) {
                AutoJoinFromCommandLine();
            }
        } else {
            RestoreLastProtocol();
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            UpdateMainPanel();
        }
    }
    // Second half of the join handshake. TimerSynchronousUpdate performs the join and stores the
    // completion flag last with release order, so the acquire load here guarantees that the error
    // and success values are visible to OnJoinResult.
    if (m_bJoinRequested.load(std::memory_order_acquire) && m_bJoinComplete.load(std::memory_order_acquire)) {
        // Both flags are cleared before the result is handled, so a new request raised inside
        // OnJoinResult is not wiped out.
        m_bJoinRequested.store(0, std::memory_order_relaxed);
        m_bJoinComplete.store(0, std::memory_order_relaxed);
        OnJoinResult(m_nJoinRequestKind);
    }
    if (m_bPendingStep.load(std::memory_order_acquire)) {
        if (m_bPendingStepReady.load(std::memory_order_acquire)) {
            // Cleared before the step runs, so that a step may queue a following one without
            // losing it.
            m_bPendingStep.store(0, std::memory_order_release);
            RunPendingStep(m_nPendingOperation.load(std::memory_order_relaxed),
                m_nPendingStage.load(std::memory_order_relaxed));
        }
        // While a step is queued, and also on the tick that runs it, the session refresh, cursor
        // and UI timer work below are skipped.
        return;
    }
    AutoCompleteHost();
    CUIPanel* pTop = GetTopPopup();
    if (pTop != NULL && g_pTessel != NULL) {
        CNetwork& net = g_pTessel->cNetwork;
        // Unsigned subtraction keeps the interval right when the tick counter wraps: from
        // 0xFFFFF000 to 0x00000800 the difference is 0x1800, or 6144, which exceeds 5000.
        const DWORD nNow = GetTickCount();
        if ((pTop->m_nID == PANEL_SESSIONS || pTop->m_nID == PANEL_ADDRESS)
            && nNow - m_nLastEnumerationTick > ENUMERATION_INTERVAL) {
            char szValue[129] = {};
            GetPrivateProfileString(
                "Multiplayer", "AsyncEnumeration", "0", szValue, sizeof(szValue) - 1, g_pTessel->GetIniFileName());
            // The session list is refreshed whatever the setting says; the address panel needs
            // AsyncEnumeration to be "1". The value is read from the file again at each check, so
            // an edit takes effect without a restart.
            if (CString(szValue) == "1" || pTop->m_nID == PANEL_SESSIONS) {
                BOOL bReady = TRUE;
                if (!net.m_bConnectionInitialized) {
                    net.m_sTCPIPAddress = "";
                    bReady = net.InitializeConnectionToServiceProvider(FALSE);
                }
                if (bReady) {
                    m_bAsyncEnumeration = 1;
                    RefreshSessionList(TRUE);
                    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
                    UpdatePopupPanel(pTop->m_nID);
                    // Taken again after the listing, so time spent listing does not count toward
                    // the next interval. When initialization fails the stamp stays old and the
                    // next tick tries again.
                    m_nLastEnumerationTick = GetTickCount();
                }
            }
        } else if (pTop->m_nID == PANEL_OPEN_SESSION && net.MakePlayersVisible() && g_pTavrelTessel != NULL) {
            g_pTavrelTessel->GetTavrelMessage()->SendSettings(CString(""));
        }
    }
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

// Does the work that other code requests through atomic flags, then draws the frame. The order
// matters: StartConnection asks for a release and arms the countdown together, and releasing first
// means the old connection is gone before the providers are listed a tick later.
void CScreenConnection::TimerSynchronousUpdate()
{
    if (m_bReleaseConnection.load(std::memory_order_acquire) == 1) {
        if (g_pTessel != NULL) {
            g_pTessel->cNetwork.ReleaseConnection();
        }
        m_bReleaseConnection.store(0, std::memory_order_release);
    }
    if (m_bPendingStep.load(std::memory_order_acquire) == 1
        && m_bPendingStepReady.load(std::memory_order_acquire) == 0) {
        // The window keeps its mode on this platform: SetExclusiveMode changes nothing here, and
        // the step is ready at once.
        if (g_pTessel != NULL) {
            g_pTessel->cVideo.SetExclusiveMode(m_bPendingStepExclusive.load(std::memory_order_relaxed));
        }
        // Stored last, because TimerAsynchronousUpdate runs the step as soon as it sees this flag.
        // The return leaves joining, the countdown and drawing to a later tick.
        m_bPendingStepReady.store(1, std::memory_order_release);
        return;
    }
    if (m_bJoinRequested.load(std::memory_order_acquire) == 1
        && m_bJoinComplete.load(std::memory_order_acquire) == 0) {
        // Error and success are written with relaxed order and published by the release store of
        // m_bJoinComplete. Moving that store earlier would let the other timer read stale results.
        int nError = 0;
        BOOL bJoined = FALSE;
        if (g_pTessel != NULL) {
            bJoined = g_pTessel->cNetwork.JoinSelectedSession(&nError);
        } else {
            // Without the engine object no join can be tried, so it is reported as failed with
            // error 3.
            nError = 3;
        }
        m_bJoinSucceeded.store(bJoined ? 1 : 0, std::memory_order_relaxed);
        m_nJoinError.store(nError, std::memory_order_relaxed);
        m_bJoinComplete.store(1, std::memory_order_release);
    }
    const INT nCountdown = m_nStartupCountdown.load(std::memory_order_acquire);
    if (nCountdown >= 1) {
        // Runs on the second tick after arming, when the startup popup has already been through
        // one Render and Flip.
        if (nCountdown == 1 && g_pTessel != NULL) {
            g_pTessel->cNetwork.EnumerateServiceProviders();
        }
        m_nStartupCountdown.store(nCountdown - 1, std::memory_order_release);
    }
    m_cUIManager.Render();
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
}

// ---- the popup stack --------------------------------------------------------------------------

CUIPanel* CScreenConnection::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

// Showing activates the controls, invalidates the panel and plays the opening sound. Hiding
// invalidates the main panel so that the area the popup covered is drawn again; the closing sound
// comes from EnableMainPanel.
void CScreenConnection::ShowPopupPanel(DWORD nPanelId, BOOL bShow)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanelId);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    if (bShow) {
        pPanel->SetControlsActive(TRUE);
        pPanel->SetInactiveRender(TRUE);
        pPanel->InvalidateRect(NULL);
        PlayGUISound(g_resSoundPopupOpen);
    } else {
        pPanel->SetControlsActive(FALSE);
        pPanel->SetInactiveRender(FALSE);
        if (CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN)) {
            pMain->InvalidateRect(NULL);
        }
    }
}

// Changes just the panel's active state; its controls and drawing are left to ShowPopupPanel.
void CScreenConnection::EnablePopupPanel(DWORD nPanelId, BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanelId);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel != NULL) {
        pPanel->SetActive(bEnable);
    }
}

void CScreenConnection::SummonPopup(DWORD nPanelId)
{
    // A panel the layout lacks is never stacked (the stack would hand it to every step).
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanelId);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        // The capture is released even though nothing opens, so this path does not leave a control
        // holding it.
        m_lPopupStack.ReleaseCapture();
        return;
    }
    m_lPopupStack.Summon(*this, nPanelId);
}

void CScreenConnection::DismissPopup()
{
    TESSEL_ASSERT(!m_lPopupStack.IsEmpty());
    // A failed dismissal, such as on an empty stack, still releases the capture.
    if (!m_lPopupStack.Dismiss(*this)) {
        m_lPopupStack.ReleaseCapture();
    }
}

// Prepares a popup's contents by id. Id 0 is accepted and ignored here, while in UpdatePopupPanel
// it reaches the assertion. A new popup needs a case in both switches.
void CScreenConnection::ResetPopupPanel(DWORD nPanelId)
{
    switch (nPanelId) {
    case 0:
        break;
    case PANEL_PROTOCOL:
        ResetProtocolPanel();
        break;
    case PANEL_MODEM:
        ResetModemPanel();
        break;
    case PANEL_SERIAL:
        ResetSerialPanel();
        break;
    case PANEL_ADDRESS:
        ResetAddressPanel();
        break;
    case PANEL_CREATE_GAME:
        ResetCreateGamePanel();
        break;
    case PANEL_PASSWORD:
        ResetPasswordPanel();
        break;
    case PANEL_PLAYER_NAME:
        ResetPlayerNamePanel();
        break;
    case PANEL_SESSIONS:
        ResetSessionListPanel();
        break;
    case PANEL_PHONE:
        ResetPhoneNumberPanel();
        break;
    case PANEL_MESSAGE_0:
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
        // The three message panels share one reset routine, which is told which panel to fill. The
        // pointer is NULL if the layout lacks that panel.
        ResetErrorPanel(m_cUIManager.GetPanel(nPanelId));
        break;
    case PANEL_OPEN_SESSION:
        ResetOpenSessionPanel();
        break;
    case PANEL_UNUSED:
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenConnection::UpdatePopupPanel(DWORD nPanelId)
{
    switch (nPanelId) {
    case PANEL_PROTOCOL:
        UpdateProtocolPanel();
        break;
    case PANEL_MODEM:
        UpdateModemPanel();
        break;
    case PANEL_SERIAL:
        UpdateSerialPanel();
        break;
    case PANEL_PHONE:
        UpdatePhoneNumberPanel();
        break;
    case PANEL_ADDRESS:
        UpdateAddressPanel();
        break;
    case PANEL_PASSWORD:
        UpdatePasswordPanel();
        break;
    case PANEL_PLAYER_NAME:
        UpdatePlayerNamePanel();
        break;
    case PANEL_SESSIONS:
        UpdateSessionListPanel();
        break;
    case PANEL_CREATE_GAME:
        UpdateCreateGamePanel();
        break;
    // These panels have nothing to refresh here; listing them keeps them out of the asserting
    // default.
    case PANEL_MESSAGE_0:
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
    case PANEL_UNUSED:
        break;
    case PANEL_OPEN_SESSION:
        if (CUIPanel* pPanel = m_cUIManager.GetPanel(PANEL_OPEN_SESSION)) {
            // Sends the mouse wheel to the scroll bar at control 5. If that control is missing or
            // of another type, the cast gives NULL and the wheel focus is cleared.
            m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(5));
        }
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// ---- the main panel ---------------------------------------------------------------------------

void CScreenConnection::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_ASSERT(pMain != NULL);
    if (pMain == NULL) {
        return;
    }
    pMain->SetActive(bEnable);
    // Measures the screen in layout units. A 1280-wide screen at double size counts as 640, which
    // the layout fills, so the frame panels are left alone; 1600 counts as 800 and they are
    // switched too.
    const LONG nWidth = IsDoubleSizeInterface() ? CVidMode::SCREENWIDTH / 2 : CVidMode::SCREENWIDTH;
    if (nWidth != 640) {
        for (LONG nFrame : FRAME_PANELS) {
            if (CUIPanel* pFrame = m_cUIManager.GetPanel(static_cast<DWORD>(nFrame))) {
                pFrame->SetActive(bEnable);
            }
        }
    }
    // Re-enabling the main panel is treated as the closing of a popup, hence the sound.
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
    }
}

// Sets the protocol button's label from the selected service provider and enables buttons 2 and 3
// if there is one. It must be called again after the selection changes, since nothing here watches
// for that.
void CScreenConnection::UpdateMainPanel()
{
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    // Without its layout (the resource did not load, which was logged) the screen shows nothing.
    if (pMain == NULL) {
        return;
    }
    BOOL bSelected = FALSE;
    CString sLabel = FetchString(13962);
    if (g_pTessel != NULL && g_pTessel->cNetwork.m_bServiceProviderSelected) {
        bSelected = TRUE;
        INT nType = 0;
        g_pTessel->cNetwork.GetServiceProviderType(g_pTessel->cNetwork.m_nServiceProvider, &nType);
        switch (nType) {
        case CNetwork::SERVICE_PROVIDER_IPX:
            sLabel = FetchString(13967);
            break;
        case CNetwork::SERVICE_PROVIDER_TCPIP:
            sLabel = FetchString(13968);
            break;
        case CNetwork::SERVICE_PROVIDER_MODEM:
            sLabel = FetchString(13969);
            break;
        case CNetwork::SERVICE_PROVIDER_SERIAL:
            sLabel = FetchString(13970);
            break;
        default:
            // An unrecognized type still counts as a selection, so buttons 2 and 3 stay enabled
            // under this label.
            sLabel = "ERROR!";
            break;
        }
    }
    if (auto* pProtocol = dynamic_cast<CUIControlButton*>(pMain->GetControl(0))) {
        pProtocol->SetText(sLabel);
    }
    for (DWORD nId : { 2u, 3u }) {
        if (auto* pButton = dynamic_cast<CUIControlButton*>(pMain->GetControl(nId))) {
            pButton->SetEnabled(bSelected);
        }
    }
}

// Drops the session, password, provider and modem choices at once, but leaves releasing the
// connection to TimerSynchronousUpdate through the flag.
void CScreenConnection::OnBackButtonClick()
{
    if (g_pTessel != NULL) {
        CNetwork& net = g_pTessel->cNetwork;
        net.UnselectSession();
        net.m_bPasswordSet = 0;
        net.UnselectServiceProvider();
        net.UnselectModem();
    }
    m_bReleaseConnection.store(1, std::memory_order_release);
    CScreenStart* pStart = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStart : NULL;
    TESSEL_ASSERT(pStart != NULL);
    if (pStart != NULL) {
        // The state is set before the switch, so the start screen already has it when it is
        // selected.
        pStart->m_nEngineState = 2;
        SelectEngine(pStart);
    }
}

// ---- entry ------------------------------------------------------------------------------------

void CScreenConnection::StartConnection(BYTE bSessionOpen)
{
    // Two ways in. With a session open, the countdown and the connection are left untouched and
    // the next asynchronous tick resumes it. Otherwise the startup popup sequence is armed and the
    // old connection is marked for release.
    m_bInputEnabled = TRUE;
    m_nProtocol = PROTOCOL_NONE;
    if (bSessionOpen) {
        m_bSessionAlreadyOpen = bSessionOpen;
    } else {
        m_nStartupCountdown.store(2, std::memory_order_release);
        m_bStartupPopupShown = FALSE;
        m_bReleaseConnection.store(1, std::memory_order_release);
        // Counts the first listing interval from entry, so a session popup opened right away is
        // not refreshed by the timer until 5000 ms have passed.
        m_nLastEnumerationTick = GetTickCount();
    }
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bConnectionScreenFlag) {
        // Applies to both ways in and overrides the TRUE set above, so mouse and keyboard are
        // ignored from the start.
        m_bInputEnabled = FALSE;
    }
}

// ---- Done and Cancel ----------------------------------------------------------------------------

BOOL CScreenConnection::IsDoneButtonClickable()
{
    CUIPanel* pTop = GetTopPopup();
    TESSEL_ASSERT(pTop != NULL);
    if (pTop == NULL) {
        return FALSE;
    }
    // Trims a local string, so the edit field itself is unchanged. Text made up of blanks counts
    // as empty, and so does a missing control or one that is not an edit field.
    auto holdsText = [pTop](DWORD nControl) {
        auto* pEdit = dynamic_cast<CUIControlEdit*>(pTop->GetControl(nControl));
        if (pEdit == NULL) {
            return FALSE;
        }
        CString sText = pEdit->GetText();
        sText.TrimLeft();
        sText.TrimRight();
        return sText.IsEmpty() ? FALSE : TRUE;
    };
    switch (pTop->m_nID) {
    case PANEL_PROTOCOL:
        return m_nProtocol != PROTOCOL_NONE;
    case PANEL_MODEM:
        return m_nModemIndex != -1;
    case PANEL_SERIAL:
        return TRUE;
    case PANEL_ADDRESS:
        // Either a session picked from the list or a typed address is enough.
        return m_nSessionIndex != -1 || holdsText(1);
    case PANEL_CREATE_GAME:
        return holdsText(0) && holdsText(1);
    case PANEL_PASSWORD:
        return holdsText(2);
    case PANEL_PLAYER_NAME:
        return holdsText(5);
    case PANEL_SESSIONS:
        return m_nSessionIndex != -1;
    case PANEL_PHONE:
        return holdsText(1);
    case PANEL_MESSAGE_0:
    case PANEL_MESSAGE_1:
    case PANEL_OPEN_SESSION:
    case PANEL_MESSAGE_2:
        return TRUE;
    default:
        return FALSE;
    }
}

// Handles Return on the top popup by passing it to that popup's own Done routine. A popup whose
// required fields are not filled in is left as it is.
void CScreenConnection::OnDoneButtonClick()
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    TESSEL_ASSERT(pGame != NULL);
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    const DWORD nId = pTop->m_nID;
    if (nId == PANEL_MESSAGE_0 || nId == PANEL_MESSAGE_1 || nId == PANEL_MESSAGE_2) {
        // Message popups have no Done step of their own, so Return acts as their first button,
        // index 0.
        OnErrorButtonClick(0);
        return;
    }
    if (!IsDoneButtonClickable()) {
        return;
    }
    switch (nId) {
    case PANEL_PROTOCOL:
        OnProtocolDone();
        break;
    case PANEL_MODEM:
        OnModemDone();
        break;
    case PANEL_SERIAL:
        OnSerialDone();
        break;
    case PANEL_ADDRESS:
        OnAddressDone();
        break;
    case PANEL_PASSWORD:
        OnPasswordDone();
        break;
    case PANEL_PLAYER_NAME:
        OnPlayerNameDone();
        break;
    case PANEL_SESSIONS:
        OnSessionListDone();
        break;
    case PANEL_PHONE:
        OnPhoneNumberDone();
        break;
    // The create-game and open-session popups can pass the check above but have no case here, so
    // Return leaves them unchanged.
    default:
        break;
    }
}

// The render lock is held for the whole call, so the password and player name cancel routines also
// run under it.
void CScreenConnection::OnCancelButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = GetTopPopup();
    if (pTop == NULL) {
        return;
    }
    switch (pTop->m_nID) {
    // These two popups ignore Cancel. The startup popup uses PANEL_MESSAGE_0, so Escape cannot
    // remove it before the countdown does.
    case PANEL_MESSAGE_0:
    case PANEL_OPEN_SESSION:
        break;
    case PANEL_PROTOCOL:
    case PANEL_MODEM:
    case PANEL_SERIAL:
    case PANEL_ADDRESS:
    case PANEL_CREATE_GAME:
    case PANEL_SESSIONS:
    case PANEL_PHONE:
    case PANEL_MESSAGE_1:
    case PANEL_MESSAGE_2:
        DismissPopup();
        break;
    case PANEL_PASSWORD:
        OnPasswordCancel();
        break;
    case PANEL_PLAYER_NAME:
        OnPlayerNameCancel();
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}
