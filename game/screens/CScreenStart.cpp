// CScreenStart: the screen object, its lifecycle, the popup stack, the message popups, the keys
// and the hand-off to the connection screen (see the header).
#include "CScreenStart.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenConnection.h"
#include "CScreenSplash.h"
#include "CSoundMixer.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "ScreenActivationLog.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CFileFind.h"
#include "afx/CSingleLock.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/Messages.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"

namespace {

const CResRef START_CHU("START");
const CResRef FONT_STONESML("STONESML");
// The panels whose controls start inactive, in the order they are hidden.
const DWORD POPUP_PANELS[] = { 1, 2, 3, 4, 5, 6, 8, 7, 9 };
// The logo movies' archive, looked for in this order.
const char* const MOVIE_ARCHIVES[]
    = { "hd0:\\movies\\movies.bif", "cd1:\\movies\\movies.bif", "cd2:\\movies\\movies.bif" };
// The program's session identifier given to the network object for a lobby launch.
const GUID APPLICATION_GUID
    = { 0x5a1c7e42, 0x3b90, 0x4d17, { 0x9e, 0x21, 0x6c, 0x0f, 0x8a, 0x73, 0xd4, 0x15 } };

// One line in the log, with logging on.
void Log(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Also FALSE while there is no game object yet.
BOOL Expansion()
{
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->m_bExpansion != 0;
}

// The configured cache size plus 10,000,000 bytes fit in nFree bytes.
BOOL CacheFits(ULONGLONG nFree)
{
    // A negative cache size counts as 0, since the cast to unsigned would otherwise turn it into a
    // huge number. A cache of 50,000,000 bytes needs 60,000,000 free.
    const LONGLONG nCache = g_pTessel != NULL ? g_pTessel->cDimm.m_cResCache.m_nCacheSize : 0;
    return static_cast<ULONGLONG>(nCache < 0 ? 0 : nCache) + 10000000ULL <= nFree;
}

} // namespace

CScreenStart::CScreenStart()
    : m_bExitRequested(FALSE)
    , m_bCursorPending(0)
    , m_nEngineState(0)
    , m_bFirstActivation(TRUE)
    , m_lPopups(m_cUIManager)
    , m_nErrorState(0)
    , m_strErrorText(static_cast<STRREF>(-1))
    , m_nNumErrorButtons(0)
    , m_bGameEnding(FALSE)
    , m_bSplashPending(FALSE)
{
    m_pVirtualKeys[0] = CKeyInfo(VK_ESCAPE, 0, 0);
    m_pVirtualKeys[1] = CKeyInfo(VK_TAB, 255, 0);
    m_pVirtualKeys[2] = CKeyInfo(VK_SNAPSHOT, 255, 0);
    m_pVirtualKeys[3] = CKeyInfo(VK_RETURN, 0, 0);
    for (BYTE& nFlag : m_pVirtualKeysFlags) {
        nFlag = 0;
    }
    // The cast -1 marks a button without a text until SetErrorButtonText gives it one.
    for (STRREF& strText : m_strErrorButtonText) {
        strText = static_cast<STRREF>(-1);
    }
    SelectVideoMode(0);
}

CScreenStart::~CScreenStart() = default;

BOOL CScreenStart::FramePanelsInUse()
{
    return CScreenPopupStack::FramesShown();
}

void CScreenStart::SetFramePanelsActive(BOOL bActive)
{
    m_lPopups.EnableFramePanels(bActive);
}

void CScreenStart::EngineInitialized()
{
    CScreenPopupStack::InitCentred(this, START_CHU);
    m_pControlWheelFocus = NULL;
    // Controls of closed popups must not react, so they start inactive. A panel missing from the
    // layout is skipped.
    for (DWORD nPanel : POPUP_PANELS) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        if (pPanel != NULL) {
            pPanel->SetControlsActive(FALSE);
        }
    }
    // Puts panel 8 after panel 7 in the manager's order. FirstTick can open 8 while 7 is still
    // open.
    m_cUIManager.MovePanelAfter(8, 7);
}

// Runs each time the screen comes up and takes one of three ways: closing the program for lack of
// disk space, handing over to the connection screen at start-up, or showing the menu. On the very
// first activation the menu part is left to FirstTick, which the asynchronous timer runs while
// m_bFirstActivation is set.
void CScreenStart::EngineActivated()
{
    char szDetail[32];
    snprintf(szDetail, sizeof(szDetail), ", menu mode %d", m_nEngineState);
    LogScreenActivation("CScreenStart", szDetail);
    if (g_pTavrelTessel == NULL) {
        return;
    }
    m_vmFontStoneSml.SetResRef(FONT_STONESML, FALSE, TRUE);
    m_vmFontStoneSml.RegisterFont();
    g_pTavrelTessel->cSoundMixer.HalveMusicVolume(FALSE);

    if (m_bFirstActivation && !CheckDiskSpace()) {
        // The program ends with the message when the main window closes.
        g_pTavrelTessel->m_strrefQuitPrompt = STRREF_NO_DISK_SPACE;
        g_pTavrelTessel->m_nQuitPromptStyle = 0x10;
        if (CWnd* pWnd = g_pTavrelTessel->GetWnd()) {
            PostMessage(pWnd->GetSafeHwnd(), WM_CLOSE, 0, 0);
        }
        // Cleared so that the timer doesn't run FirstTick, with its movies and popups, while the
        // program is closing.
        m_bFirstActivation = FALSE;
        return;
    }

    const BOOL bStartUp = g_pTavrelTessel->m_bConnectionScreenFlag != 0;
    const BOOL bCommand = g_pTavrelTessel->m_bCommandHost || g_pTavrelTessel->m_bCommandConnect;
    // A host or connect command already decides where to go, so the check for a lobby launch is
    // skipped.
    if (bStartUp && !bCommand) {
        CNetwork& net = g_pTavrelTessel->cNetwork;
        // The identifier and the session settings come before CheckAutoConnect, so that they
        // already apply to a session it finds.
        net.m_guidApplication = APPLICATION_GUID;
        net.m_bApplicationGuidSet = TRUE;
        net.SetMaxPlayers(6);
        net.SetSessionKeepAlive(TRUE);
        if (net.CheckAutoConnect()) {
            g_pTavrelTessel->m_bLobbyStarted = TRUE;
        }
    }
    if (bStartUp && (bCommand || g_pTavrelTessel->m_bLobbyStarted)) {
        // The connection screen takes over, so FirstTick must not start movies and popups later.
        m_bFirstActivation = FALSE;
        EnterConnectionScreen();
        return;
    }
    // Cleared only once the hand-over is ruled out, because EnterConnectionScreen reads this flag
    // to recognise a lobby launch. Later activations then skip the start-up branch.
    g_pTavrelTessel->m_bConnectionScreenFlag = FALSE;

    COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor;
    // The pointer stays hidden and the panels stay as they are until FirstTick has set them up.
    if (m_bFirstActivation) {
        if (pCursor != NULL) {
            pCursor->SetVisible(FALSE);
        }
        return;
    }
    UpdateMainPanel();
    m_cUIManager.InvalidateRect(NULL);
    if (pCursor != NULL) {
        pCursor->SetCursor(0, FALSE, -1);
        pCursor->SetVisible(TRUE);
    }
    CUIPanel* pCampaign = m_cUIManager.GetPanel(7);
    // An open campaign panel asks for the expansion song even when the game itself isn't marked as
    // an expansion.
    StartSongIfSilent(pCampaign != NULL && pCampaign->m_bActive);
}

void CScreenStart::StartSongIfSilent(BOOL bExpansion)
{
    CSoundMixer& mixer = g_pTavrelTessel->cSoundMixer;
    // A current song of -1 means that none is playing. A running song is left alone, so coming
    // back to the menu doesn't restart it.
    if (mixer.m_nCurrentSong == -1) {
        mixer.StartSong(Expansion() || bExpansion ? SONG_START_EXPANSION : SONG_START, 1, FALSE);
    }
}

// Makes two probes, and either one is enough. The second runs when the first fails or finds too
// little, and it goes by the space available to the caller instead of the whole disk's.
BOOL CScreenStart::CheckDiskSpace()
{
    // The free space of the game folder's file system, in clusters and sectors.
    DWORD nSectorsPerCluster = 0;
    DWORD nBytesPerSector = 0;
    DWORD nFreeClusters = 0;
    DWORD nTotalClusters = 0;
    if (GetDiskFreeSpaceA(NULL, &nSectorsPerCluster, &nBytesPerSector, &nFreeClusters, &nTotalClusters)
        && nBytesPerSector != 0) {
        const DWORD nFreeSectors = nFreeClusters * nSectorsPerCluster;
        const ULONGLONG nFreeBytes = static_cast<ULONGLONG>(nFreeSectors) * nBytesPerSector;
        // The larger of the two sector limits decides. At 512 bytes per sector 5000000 / 512 is
        // 9765, well over 1500; at 4096 it is 1220, so the limit of 1500 rules. The cache must fit
        // as well.
        if (nFreeSectors >= 1500 && nFreeSectors >= 5000000u / nBytesPerSector && CacheFits(nFreeBytes)) {
            return TRUE;
        }
    }
    // The bytes available to this program.
    ULARGE_INTEGER nAvailable;
    ULARGE_INTEGER nTotal;
    ULARGE_INTEGER nFree;
    nAvailable.QuadPart = 0;
    if (GetDiskFreeSpaceExA(NULL, &nAvailable, &nTotal, &nFree)) {
        // A non-zero high part already means 4 GiB or more, so the low part counts only when the
        // high part is 0. With a high part of 1 and a low part of 1000 there is plenty of room,
        // though 1000 alone would fail.
        if ((nAvailable.HighPart != 0 || nAvailable.LowPart >= 5000000u) && CacheFits(nAvailable.QuadPart)) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CScreenStart::FindMoviesArchive()
{
    if (g_pTessel == NULL) {
        return FALSE;
    }
    for (const char* szPath : MOVIE_ARCHIVES) {
        CString sReal;
        // The paths start with a drive alias that the file system doesn't know, so each is
        // resolved to a real path first. An alias that can't be resolved is passed over and the
        // next one tried.
        if (g_pTessel->m_cAliases.Resolve(CString(szPath), sReal)) {
            CFileFind find;
            if (find.FindFile(sReal)) {
                return TRUE;
            }
        }
    }
    return FALSE;
}

void CScreenStart::ReleaseCapture()
{
    m_lPopups.ReleaseCapture();
}

void CScreenStart::EngineDeactivated()
{
    // The counterpart of RegisterFont in EngineActivated.
    m_vmFontStoneSml.UnregisterFont();
    ReleaseCapture();
}

void CScreenStart::OnMouseMove(LONG x, LONG y)
{
    m_cUIManager.OnMouseMove(x, y);
}

void CScreenStart::OnLButtonDblClk(LONG /*x*/, LONG /*y*/) { }

void CScreenStart::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenStart::OnLButtonUp(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
    m_cUIManager.OnLButtonUp(x, y);
}

void CScreenStart::OnRButtonDown(LONG /*x*/, LONG /*y*/) { }
void CScreenStart::OnRButtonUp(LONG /*x*/, LONG /*y*/) { }

void CScreenStart::OnKeyDown(SHORT nKeys)
{
    for (SHORT n = 0; n < nKeys && n < NUM_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        // The interface gets each key first, and a key it takes doesn't reach the shortcuts below.
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        CUIPanel* pTop = GetTopPopup();
        // Read again for each key, because a key earlier in the same batch may have closed or
        // opened a popup. No popup counts as -1.
        const LONG nTop = pTop != NULL ? static_cast<LONG>(pTop->m_nID) : -1;
        switch (nKey) {
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            break;
        case VK_RETURN:
            // Return presses the first button of a message popup. Escape presses the last one
            // instead: button 0 in panel 2, which has one button, and button 1 in panel 3, which
            // has two.
            if (nTop == 2 || nTop == 3) {
                OnErrorButtonClick(0);
            } else if (nTop == 4 || nTop == 5) {
                OnPopupDone();
            }
            break;
        case VK_ESCAPE:
            if (nTop == 2) {
                OnErrorButtonClick(0);
            } else if (nTop == 3) {
                OnErrorButtonClick(1);
            } else if (nTop == 4) {
                OnPopupDone();
            } else if (nTop == 5 || nTop == 8) {
                CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
                // The lock keeps the panels from being drawn halfway through the dismissal.
                DismissPopup();
            } else if (nTop == -1 && m_nEngineState != 0) {
                OnBackButtonClick();
            }
            break;
        case VK_SNAPSHOT:
            // The request goes to the engine that is active now, which need not be this screen.
            if (g_pTessel != NULL && g_pTessel->m_pActiveEngine != NULL
                && g_pTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            break;
        default:
            break;
        }
    }
}

// Carries out requests that other code left in flags, then the first tick if it is still due, and
// only after that the regular cursor and interface work. FirstTick takes a whole tick for itself.
void CScreenStart::TimerAsynchronousUpdate()
{
    if (g_pTavrelTessel == NULL) {
        return;
    }
    if (m_bGameEnding) {
        // Cleared before the screen changes, so the request is carried out once and not again on
        // the next tick.
        m_bGameEnding = FALSE;
        if (CScreenChapter* pChapter = g_pTavrelTessel->m_pEngineChapter) {
            // The text is started before the switch, so the chapter screen already has it when it
            // comes up.
            pChapter->StartText(CString("25ecred"));
            SelectEngine(pChapter);
        }
    }
    if (m_bSplashPending) {
        m_bSplashPending = FALSE;
        if (g_pTavrelTessel->m_pEngineSplash != NULL) {
            g_pTessel->SelectEngine(g_pTavrelTessel->m_pEngineSplash);
        }
    }
    if (m_bFirstActivation) {
        FirstTick();
        return;
    }
    CUIPanel* pTop = GetTopPopup();
    if (pTop != NULL && pTop->m_nID == 8) {
        // Panel 8 is redrawn on every tick while it is on top.
        pTop->InvalidateRect(NULL);
    }
    COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor;
    // FirstTick leaves the pointer hidden and sets this flag, so the pointer appears one tick
    // later.
    if (m_bCursorPending) {
        m_bCursorPending = 0;
        if (pCursor != NULL) {
            pCursor->SetCursor(0, TRUE, -1);
            pCursor->SetVisible(TRUE);
        }
    }
    SetCursor(0);
    if (pCursor != NULL) {
        pCursor->ApplyToVidMode(pVidMode);
    }
    m_cUIManager.TimerUpdate();
    // Only the font is given back here. The shutdown itself is made by TimerSynchronousUpdate,
    // which tests the same flag.
    if (m_bExitRequested) {
        m_vmFontStoneSml.UnregisterFont();
        return;
    }
    UpdateCommandNewGame();
}

// Does the set-up that happens once per program run: the random seed, the first refresh, the logo
// movies or the song, and the first popups.
void CScreenStart::FirstTick()
{
    // Seeding with the time gives each run its own sequence. The first number drawn is thrown
    // away.
    srand(static_cast<unsigned>(time(NULL)));
    (void)rand();
    m_bFirstActivation = FALSE;
    m_bCursorPending = 1;
    UpdateMainPanel();
    m_cUIManager.InvalidateRect(NULL);
    if (COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor) {
        pCursor->SetCursor(0, FALSE, -1);
        pCursor->SetVisible(TRUE);
        // Ends with the pointer hidden and that state applied to the video mode, so no pointer
        // shows until m_bCursorPending is handled.
        pCursor->SetCursor(100, FALSE, -1);
        pCursor->SetVisible(FALSE);
        pCursor->ApplyToVidMode(pVidMode);
    }
    // The song starts only when there are no movies to play. Otherwise it waits for the next
    // EngineActivated, which starts it if the mixer is silent.
    if (FindMoviesArchive()) {
        if (CTavrelProjector* pProjector = g_pTavrelTessel->m_pEngineProjector) {
            pProjector->PlayMovie(CResRef("QVSLOGO"));
            pProjector->QueueMovie(CResRef("ZUDERUZA"));
            pProjector->QueueMovie(CResRef("VLTR"));
        }
    } else {
        StartSongIfSilent(FALSE);
    }
    SummonPopup(7);
    const char* szIni = g_pTavrelTessel->GetIniFileName();
    // A missing entry reads as 0, so the popup opens on the first run.
    if (GetPrivateProfileInt("Game Options", "One Time Popup", 0, szIni) == 0) {
        CString sOne;
        sOne.Format("%d", 1);
        // Written before the popup opens, so it won't come again even if the program ends while it
        // is still showing.
        WritePrivateProfileString("Game Options", "One Time Popup", sOne, szIni);
        // The state, the text and the button text have to be set before SummonPopup, because the
        // panel is filled from these members.
        m_nErrorState = ERROR_ONE_TIME;
        m_strErrorText = 71532;
        SetErrorButtonText(0, 9372);
        SummonPopup(8);
    }
}

void CScreenStart::TimerSynchronousUpdate()
{
    // Tested before anything is drawn, so no further frame is rendered once an exit is requested.
    if (m_bExitRequested) {
        if (g_pTessel != NULL) {
            g_pTessel->ShutDown(-1, NULL, NULL);
        }
        return;
    }
    if (pVidMode == NULL) {
        return;
    }
    m_cUIManager.Render();
    pVidMode->Flip(TRUE);
}

// ---- the popup stack ----------------------------------------------------------------------------

CUIPanel* CScreenStart::GetTopPopup()
{
    return m_lPopups.GetTop();
}

void CScreenStart::SummonPopup(DWORD nPanel)
{
    if (!m_cUIManager.m_bLoaded) {
        // The screen runs without its interface (it was never initialised): nothing to open.
        ReleaseCapture();
        return;
    }
    if (g_bLoggingOn) {
        CString sLine;
        sLine.Format("CScreenStart: popup %u\n", static_cast<unsigned>(nPanel));
        Log(sLine);
    }
    m_lPopups.Summon(*this, nPanel);
}

void CScreenStart::DismissPopup()
{
    if (!m_lPopups.Dismiss(*this)) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
    }
}

// Switches the main panel and the frame panels together, so they can't get out of step. If panel 0
// is missing, the frames are left alone too. The sound plays only on enabling.
void CScreenStart::EnableMainPanel(BOOL bEnable)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    pPanel->SetActive(bEnable);
    m_lPopups.EnableFramePanels(bEnable);
    if (bEnable) {
        PlayGUISound(CResRef("GAM_04"));
    }
}

void CScreenStart::ShowPopupPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopups.ShowPopup(nPanel, bShow, m_cUIManager.GetPanel(0));
}

void CScreenStart::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    m_lPopups.EnablePopup(nPanel, bEnable);
}

// Fills a popup with its current contents. Panels 1 to 3 are the same message popup with different
// numbers of buttons and share one method. A panel without a case, such as 6, keeps what it has.
void CScreenStart::ResetPopupPanel(DWORD nPanel)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    if (pPanel == NULL) {
        return;
    }
    switch (nPanel) {
    case 1:
    case 2:
    case 3:
        ResetErrorPanel(pPanel);
        break;
    case 4:
        ResetVersionPanel(pPanel);
        break;
    case 5:
        ResetTutorialPanel(pPanel);
        break;
    case 7:
        ResetCampaignPanel(pPanel);
        break;
    case 8:
        ResetOneTimePanel(pPanel);
        break;
    case 9:
        ResetNuisancePanel(pPanel);
        break;
    default:
        break;
    }
}

void CScreenStart::UpdatePopupPanel(DWORD nPanel)
{
    if (nPanel == 4) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(4);
        // A missing panel or scroll bar clears the wheel focus, so the wheel doesn't keep acting
        // on an earlier control.
        m_pControlWheelFocus
            = pPanel != NULL ? dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(1)) : NULL;
    }
}

// ---- the message popups -------------------------------------------------------------------------

void CScreenStart::ResetErrorPanel(CUIPanel* pPanel)
{
    // The panel alone decides the number of buttons: panel 1 has none, panel 2 one and panel 3
    // two. Callers choose it by the panel they summon and must have set that many button texts.
    switch (pPanel->m_nID) {
    case 1:
        m_nNumErrorButtons = 0;
        break;
    case 2:
        m_nNumErrorButtons = 1;
        break;
    case 3:
        m_nNumErrorButtons = 2;
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    CScreenPopupStack::ResetMessagePanel(pPanel, m_strErrorText, m_strErrorButtonText, m_nNumErrorButtons);
}

void CScreenStart::SetErrorButtonText(INT nButton, STRREF strText)
{
    CScreenPopupStack::SetButtonText(m_strErrorButtonText, nButton, strText);
}

STRREF CScreenStart::GetErrorButtonText(INT nButton)
{
    return CScreenPopupStack::GetButtonText(m_strErrorButtonText, nButton);
}

// ---- the connection screen ----------------------------------------------------------------------

void CScreenStart::EnterConnectionScreen()
{
    // Done first, so that no control here keeps the mouse captured after the switch to another
    // screen.
    ReleaseCapture();
    CScreenConnection* pConnection = g_pTavrelTessel->m_pEngineConnection;
    if (pConnection == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pConnection != NULL", NULL);
        return;
    }
    const BOOL bCacheLarge = g_pTessel->cDimm.m_cResCache.m_nCacheSize >= MIN_MULTIPLAYER_CACHE;
    // Both flags are needed: m_bLobbyStarted is not reset in EngineActivated, so the start-up flag
    // tells a launch from the lobby apart from a later visit.
    const BOOL bLobby
        = g_pTavrelTessel->m_bConnectionScreenFlag != 0 && g_pTavrelTessel->m_bLobbyStarted != 0;
    if (bCacheLarge) {
        // The connection is started with its mode, 1 for a lobby launch and 0 otherwise, before
        // its screen is selected.
        pConnection->StartConnection(bLobby ? 1 : 0);
        SelectEngine(pConnection);
        return;
    }
    // With too small a cache the player stays on this screen, so a session opened by the lobby is
    // closed instead of being left running.
    if (bLobby) {
        g_pTessel->cNetwork.CloseSession(TRUE);
    }
    m_nErrorState = ERROR_CACHE;
    m_strErrorText = STRREF_CACHE_TOO_SMALL;
    SetErrorButtonText(0, STRREF_DONE);
    // Panel 2 is the message popup with a single button, matching the one text set above.
    SummonPopup(2);
}
