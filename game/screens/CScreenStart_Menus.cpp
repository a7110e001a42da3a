// CScreenStart: the main menu's pages, the hand-offs to the other screens, the campaign choice,
// the reminder after it, the tutorial offer, the one-time notice and the popup buttons.
#include "CScreenStart.h"

#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CScreenLoad.h"
#include "CScreenMovies.h"
#include "CScreenOptions.h"
#include "CScreenSplash.h"
#include "CSoundMixer.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlButton.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/Ini.h"

namespace {

// A page's button: its text, or hidden.
struct MenuButton {
    BOOL bShown;
    STRREF strText;
};

// Only fills the text slot of a button that is not shown; UpdateMainPanel tests bShown and never
// fetches this number.
constexpr STRREF HIDDEN = static_cast<STRREF>(-1);

// Gives NULL while there is no global game object, so callers test the result before using it.
COmnGame* Game()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

// Reads the flag that the campaign buttons set. With no game it answers FALSE, the same as for the
// base game.
BOOL Expansion()
{
    COmnGame* pGame = Game();
    return pGame != NULL && pGame->m_bExpansion != 0;
}

void ClearArena()
{
    if (COmnGame* pGame = Game()) {
        pGame->m_gameSave.m_bArenaMode = 0;
    }
}

const char* IniFile()
{
    return g_pTavrelTessel->GetIniFileName();
}

} // namespace

// Fills a table for the page in m_nEngineState, then applies it to the six buttons of panel 0.
// Callers set m_nEngineState first, since the page is read only from there.
void CScreenStart::UpdateMainPanel()
{
    if (!m_cUIManager.m_bLoaded) {
        // The screen runs without its interface (it was never initialised).
        return;
    }
    CUIPanel* pPanel = m_cUIManager.GetPanel(0);
    if (pPanel == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPanel != NULL", NULL);
        return;
    }
    // The page's buttons are laid out anew, the next page's first button where the pressed one
    // was: a press on them is a new click, never the second half of a double click.
    if (g_pTessel != NULL) {
        g_pTessel->ForgetPendingDoubleClick();
    }
    // Indexed by control number, not by place on the page. The numbers must agree with
    // OnMenuButtonClick: in state 0, entry 3 carries the quit text and click 3 quits, while entry
    // 4 goes with the options.
    MenuButton aButtons[6];
    // Both tables hold each number from 0 to 5 once, so every button is still handled; they change
    // only the sequence in which the loop visits them.
    static const DWORD ORDER_TOP[6] = { 0, 1, 2, 4, 3, 5 };
    static const DWORD ORDER_PAGE[6] = { 0, 1, 2, 3, 4, 5 };
    const DWORD* pOrder = ORDER_PAGE;
    switch (m_nEngineState) {
    case 0:
        aButtons[0] = { TRUE, 15413 };
        aButtons[1] = { TRUE, 15414 };
        aButtons[2] = { TRUE, 15415 };
        aButtons[3] = { TRUE, 15417 };
        aButtons[4] = { TRUE, 13905 };
        aButtons[5] = { TRUE, 15416 };
        pOrder = ORDER_TOP;
        break;
    case 1:
        aButtons[0] = { TRUE, 13728 };
        aButtons[1] = { TRUE, 13729 };
        // The text follows the same test as the click: without the expansion this button opens
        // popup 5, and with it the button goes to the load screen.
        aButtons[2] = { TRUE, Expansion() ? static_cast<STRREF>(71175) : static_cast<STRREF>(33093) };
        aButtons[3] = { TRUE, 15416 };
        aButtons[4] = { FALSE, HIDDEN };
        aButtons[5] = { FALSE, HIDDEN };
        break;
    case 2:
        aButtons[0] = { TRUE, 20642 };
        aButtons[1] = { FALSE, HIDDEN };
        aButtons[2] = { TRUE, 11825 };
        aButtons[3] = { TRUE, 15416 };
        aButtons[4] = { FALSE, HIDDEN };
        aButtons[5] = { FALSE, HIDDEN };
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        // Must leave here, because aButtons has not been filled for an unknown state.
        return;
    }
    for (INT n = 0; n < 6; n++) {
        const DWORD nId = pOrder[n];
        CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(nId));
        if (pButton == NULL) {
            AssertionFailed(__LINE__, __FILE__, "pButton != NULL", NULL);
            continue;
        }
        if (aButtons[nId].bShown) {
            pButton->SetText(FetchString(aButtons[nId].strText));
            pButton->SetEnabled(TRUE);
            continue;
        }
        // On the multiplayer page button 1 is disabled as well as hidden; the other hidden buttons
        // are only made inactive.
        if (m_nEngineState == 2 && nId == 1) {
            pButton->SetEnabled(FALSE);
        }
        pButton->SetActive(FALSE);
        pButton->SetInactiveRender(FALSE);
        // A button that is no longer drawn leaves its old picture behind, so its area is marked
        // for repainting. Control positions are relative to the panel: with the panel at (100, 50)
        // and a 200 by 40 button at (20, 30), the rectangle runs from (120, 80) to (320, 120).
        RECT rButton;
        rButton.left = pPanel->m_ptOrigin.x + pButton->m_nX;
        rButton.top = pPanel->m_ptOrigin.y + pButton->m_nY;
        rButton.right = rButton.left + pButton->m_nWidth;
        rButton.bottom = rButton.top + pButton->m_nHeight;
        pPanel->InvalidateRect(&rButton);
    }
}

void CScreenStart::OnMenuButtonClick(DWORD nButton)
{
    // nButton is unsigned, so this one test also stops a negative number that was converted on the
    // way in.
    if (nButton > 5) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        return;
    }
    switch (m_nEngineState) {
    case 0:
        switch (nButton) {
        case 0:
            OnSinglePlayerButtonClick();
            break;
        case 1:
            OnMultiPlayerButtonClick();
            break;
        case 2:
            OnMoviesButtonClick();
            break;
        case 3:
            OnQuitButtonClick();
            break;
        case 4:
            OnOptionsButtonClick();
            break;
        // Only button 5 can arrive here, since larger numbers were turned away above.
        default:
            SummonPopup(7);
            break;
        }
        break;
    case 1: {
        CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
        switch (nButton) {
        case 0:
            OnNewGameButtonClick();
            break;
        case 1:
            if (pLoad != NULL) {
                // The two filters are always set as opposites, and before OnLoadGameButtonClick,
                // which calls StartLoad. With the expansion on they become TRUE and FALSE,
                // otherwise FALSE and TRUE.
                pLoad->m_bExpansionGamesOnly = Expansion();
                pLoad->m_bHideExpansionGames = !Expansion();
            }
            OnLoadGameButtonClick();
            break;
        case 2:
            if (!Expansion()) {
                SummonPopup(5);
            } else {
                if (pLoad != NULL) {
                    // The reverse of button 1's filters under the expansion, so the two load
                    // buttons of this page lead to different lists of saved games.
                    pLoad->m_bExpansionGamesOnly = FALSE;
                    pLoad->m_bHideExpansionGames = TRUE;
                }
                OnLoadGameButtonClick();
            }
            break;
        case 3:
            OnBackButtonClick();
            break;
        default:
            break;
        }
        break;
    }
    case 2:
        // Runs for every click on this page, even the back button, so no path out of it keeps
        // arena mode on.
        ClearArena();
        switch (nButton) {
        case 0:
            EnterConnectionScreen();
            break;
        case 2:
            OnCreateCharacterButtonClick();
            break;
        case 3:
            OnBackButtonClick();
            break;
        default:
            break;
        }
        break;
    default:
        AssertionFailed(__LINE__, __FILE__, "FALSE", NULL);
        break;
    }
}

void CScreenStart::OnSinglePlayerButtonClick()
{
    // The state has to change before UpdateMainPanel, which picks the page from it.
    m_nEngineState = 1;
    UpdateMainPanel();
    g_pTavrelTessel->ClearChatMessages();
}

void CScreenStart::OnMultiPlayerButtonClick()
{
    m_nEngineState = 2;
    UpdateMainPanel();
}

void CScreenStart::OnBackButtonClick()
{
    m_nEngineState = 0;
    UpdateMainPanel();
}

// Prepares a fresh game and hands over to character creation. Without a game object it stops
// before anything but the mouse capture has changed, and the current page stays.
void CScreenStart::OnNewGameButtonClick()
{
    ReleaseCapture();
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pSettings != NULL", NULL);
        return;
    }
    ClearArena();
    pGame->NewGame(TRUE, FALSE);
    pGame->GetMultiplayerSettings().SignalCharacterStatus(0, 8, TRUE, TRUE);
    CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar;
    if (pCreateChar != NULL) {
        pCreateChar->StartCreateChar(0, CScreenCreateChar::STATE_NEW_GAME);
        SelectEngine(pCreateChar);
    }
    // Only the state goes back to the first page; the buttons keep their old texts until
    // UpdateMainPanel runs again.
    m_nEngineState = 0;
}

// Shared by both load buttons. The filters on the load screen are not touched here, so a caller
// that wants particular ones sets them beforehand.
void CScreenStart::OnLoadGameButtonClick()
{
    ReleaseCapture();
    ClearArena();
    g_pTavrelTessel->cSoundMixer.StopMusic(TRUE);
    CScreenLoad* pLoad = g_pTavrelTessel->m_pEngineLoad;
    if (pLoad == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pLoad != NULL", NULL);
        return;
    }
    pLoad->StartLoad(0);
    SelectEngine(pLoad);
    m_nEngineState = 0;
}

void CScreenStart::OnMoviesButtonClick()
{
    ReleaseCapture();
    CScreenMovies* pMovies = g_pTavrelTessel->m_pEngineMovies;
    if (pMovies == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pMovies != NULL", NULL);
        return;
    }
    pMovies->StartMovies();
    SelectEngine(pMovies);
}

void CScreenStart::OnOptionsButtonClick()
{
    ReleaseCapture();
    CScreenOptions* pOptions = g_pTavrelTessel->m_pEngineOptions;
    if (pOptions == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pOptions != NULL", NULL);
        return;
    }
    // Both this mark and the stored options are in place before the options screen is selected.
    pOptions->m_bFromStartScreen = TRUE;
    if (COmnGame* pGame = Game()) {
        pGame->LoadOptions();
    }
    SelectEngine(pOptions);
}

// Unlike the new game path, this leaves m_nEngineState alone, so the multiplayer page remains the
// current one.
void CScreenStart::OnCreateCharacterButtonClick()
{
    ReleaseCapture();
    COmnGame* pGame = Game();
    CScreenCreateChar* pCreateChar = g_pTavrelTessel->m_pEngineCreateChar;
    if (pGame == NULL || pCreateChar == NULL) {
        return;
    }
    pGame->NewGame(TRUE, FALSE);
    pCreateChar->StartCreateChar(-1, 4);
    SelectEngine(pCreateChar);
}

// Either asks first or requests the exit at once, depending on m_bConfirmQuestions. When it asks,
// the answer comes back through OnErrorButtonClick, where button 0 quits and button 1 only closes
// the popup.
void CScreenStart::OnQuitButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    if (g_pTessel->m_bConfirmQuestions) {
        // The state, text and button labels are set before the popup is summoned, and the render
        // lock is held over all of it so that no half-prepared popup is drawn.
        m_nErrorState = ERROR_QUIT;
        m_strErrorText = 19532;
        SetErrorButtonText(0, 15417);
        SetErrorButtonText(1, 13727);
        SummonPopup(3);
        return;
    }
    ReleaseCapture();
    m_bExitRequested = TRUE;
}

// The exit choice of the campaign panel: it requests the exit without the question that
// OnQuitButtonClick may ask.
void CScreenStart::OnExitButtonClick()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    ReleaseCapture();
    m_bExitRequested = TRUE;
}

// ---- the campaign choice and the reminder -------------------------------------------------------

void CScreenStart::ResetCampaignPanel(CUIPanel* pPanel)
{
    // The song starts only if this screen is the active one, so preparing the panel behind another
    // screen does not change the music.
    if (g_pTessel->m_pActiveEngine == this) {
        g_pTavrelTessel->cSoundMixer.StartSong(SONG_START_EXPANSION, 5, FALSE);
    }
    // The token is set before the texts below are fetched, so that it already has its value if
    // they use it. Byte 0x99 is the trade mark sign in Windows code page 1252.
    if (CTlkTable* pTlk = g_pTavrelTessel->GetTlkTable()) {
        pTlk->SetToken(CString("TM"), CString("\x99"));
    }
    const STRREF aTexts[2] = { CAMPAIGN_TITLE, CAMPAIGN_TEXT };
    for (DWORD n = 0; n < 2; n++) {
        CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(n));
        if (pText != NULL) {
            pText->RemoveAll();
            // The fetched text is passed as an argument to "%s", so a percent sign in it is shown
            // and not read as a format.
            DisplayText(pText, "%s", static_cast<const char*>(FetchString(aTexts[n])));
        }
    }
    const STRREF aButtons[3] = { CAMPAIGN_BASE, CAMPAIGN_EXPANSION, CAMPAIGN_EXIT };
    for (DWORD n = 0; n < 3; n++) {
        // Controls 0 and 1 are the texts, so the three buttons are controls 2, 3 and 4.
        CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(n + 2));
        if (pButton != NULL) {
            pButton->SetText(FetchString(aButtons[n]));
        }
    }
    if (FramePanelsInUse()) {
        SetFramePanelsActive(TRUE);
    }
}

void CScreenStart::OnBaseGameButtonClick()
{
    // The base game's film is played only if the movies archive is found; the rest of the choice
    // goes ahead either way.
    if (FindMoviesArchive()) {
        g_pTavrelTessel->cSoundMixer.StartSong(-1, 5, FALSE);
        if (CTavrelProjector* pProjector = g_pTavrelTessel->m_pEngineProjector) {
            pProjector->PlayMovie(CResRef("INTRO15f"));
        }
    }
    m_nEngineState = 0;
    if (CUIPanel* pMain = m_cUIManager.GetPanel(0)) {
        pMain->m_mosBackground.m_cResMosaic.SetResRef(CResRef("StartOld"), FALSE, FALSE);
        pMain->InvalidateRect(NULL);
    }
    // Set before popup 9 is summoned, because ResetNuisancePanel chooses its text by this flag and
    // OnErrorButtonClick chooses the ini key by it.
    if (COmnGame* pGame = Game()) {
        pGame->m_bExpansion = 0;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // A missing key reads as 0, so the reminder appears until its button stores "1". Each campaign
    // has its own key, so silencing one reminder leaves the other.
    if (GetPrivateProfileInt("Game Options", "Never Show Nuisance EMV", 0, IniFile()) == 0) {
        m_nErrorState = ERROR_NUISANCE;
        SummonPopup(9);
    } else {
        // With the reminder silenced, only the campaign panel has to be closed.
        DismissPopup();
    }
}

void CScreenStart::OnExpansionButtonClick()
{
    g_pTavrelTessel->cSoundMixer.StartSong(-1, 5, FALSE);
    if (CTavrelProjector* pProjector = g_pTavrelTessel->m_pEngineProjector) {
        pProjector->PlayMovie(CResRef("INTRO"));
    }
    m_nEngineState = 0;
    if (CUIPanel* pMain = m_cUIManager.GetPanel(0)) {
        pMain->m_mosBackground.m_cResMosaic.SetResRef(CResRef("Start"), FALSE, FALSE);
        pMain->InvalidateRect(NULL);
    }
    if (COmnGame* pGame = Game()) {
        pGame->m_bExpansion = 1;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // This key must stay the same as the one OnErrorButtonClick writes while m_bExpansion is set.
    if (GetPrivateProfileInt("Game Options", "Never Show Nuisance", 0, IniFile()) == 0) {
        m_nErrorState = ERROR_NUISANCE;
        SummonPopup(9);
    } else {
        DismissPopup();
    }
}

void CScreenStart::ResetNuisancePanel(CUIPanel* pPanel)
{
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0));
    if (pText != NULL) {
        pText->RemoveAll();
        const STRREF strText = Expansion() ? static_cast<STRREF>(73252) : static_cast<STRREF>(73853);
        DisplayText(pText, "%s", static_cast<const char*>(FetchString(strText)));
    }
    // Controls 2 and 3 reach OnErrorButtonClick as buttons 1 and 2: the first closes the reminder,
    // the second also stores that it should not return.
    if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(2))) {
        pButton->SetText(FetchString(9372));
    }
    if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(3))) {
        pButton->SetText(FetchString(73253));
    }
    if (FramePanelsInUse()) {
        SetFramePanelsActive(FALSE);
    }
}

// ---- the tutorial offer and the one-time notice -------------------------------------------------

void CScreenStart::ResetTutorialPanel(CUIPanel* pPanel)
{
    m_nNumErrorButtons = 2;
    // The whole string record is fetched, not just its text, because the entry may also name a
    // sound to play.
    STR_RES str;
    g_pTavrelTessel->m_cTlkTable.Fetch(44200, str);
    if (!str.GetSoundName().IsEmpty()) {
        str.cSound.SetChannel(0, NULL);
        str.cSound.SetFireForget(TRUE);
        str.cSound.Play(FALSE);
    }
    if (CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(1))) {
        pText->RemoveAll();
        DisplayText(pText, "%s", static_cast<const char*>(str.szText));
    }
    // OnPopupButtonClick tests for these control numbers: 10 accepts the tutorial and 11 declines
    // it.
    if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(10))) {
        pButton->SetText(FetchString(33093));
    }
    if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(11))) {
        pButton->SetText(FetchString(13727));
    }
}

void CScreenStart::ResetOneTimePanel(CUIPanel* pPanel)
{
    m_nNumErrorButtons = 1;
    if (CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(0))) {
        pText->RemoveAll();
        DisplayText(pText, "%s", static_cast<const char*>(FetchString(71532)));
    }
    if (CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pPanel->GetControl(2))) {
        pButton->SetText(FetchString(9372));
    }
}

// ---- the popup buttons --------------------------------------------------------------------------

void CScreenStart::OnPopupButtonClick(DWORD nControl)
{
    CUIPanel* pTop = GetTopPopup();
    // With no popup open this is -1, which matches neither panel below.
    const LONG nTop = pTop != NULL ? static_cast<LONG>(pTop->m_nID) : -1;
    if (nTop == 5) {
        if (nControl == 10) {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            if (COmnGame* pGame = Game()) {
                // The tutorial mark is set before OnNewGameButtonClick, so the new game is started
                // with it already in place.
                pGame->m_bStartTutorial = 1;
            }
            DismissPopup();
            OnNewGameButtonClick();
        } else if (nControl == 11) {
            CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
            DismissPopup();
        }
        return;
    }
    // Any control on panel 8 counts as button 0, the only number the one-time state reacts to.
    if (nTop == 8) {
        OnErrorButtonClick(0);
        return;
    }
    // Error buttons are numbered from control 1, so control 1 becomes button 0 and control 3
    // becomes button 2. Control 0 would become -1, which no state handles.
    OnErrorButtonClick(static_cast<INT>(nControl) - 1);
}

// Carries out the answer according to m_nErrorState, which was set before the popup was summoned.
// A button number that the state does not know leaves the popup open.
void CScreenStart::OnErrorButtonClick(INT nButton)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    switch (m_nErrorState) {
    case ERROR_DISCONNECTED:
        if (nButton == 0) {
            // The popup is closed before the next is summoned, so popup 7 takes its place and does
            // not lie on top of it.
            DismissPopup();
            SummonPopup(7);
        }
        break;
    case ERROR_QUIT:
        if (nButton == 0) {
            DismissPopup();
            g_pTavrelTessel->cSoundMixer.StopMusic(TRUE);
            ReleaseCapture();
            m_bExitRequested = TRUE;
            if (m_bSplashPending && g_pTavrelTessel->m_pEngineSplash != NULL) {
                g_pTessel->SelectEngine(g_pTavrelTessel->m_pEngineSplash);
            }
        } else if (nButton == 1) {
            DismissPopup();
        }
        break;
    case ERROR_CACHE:
    case ERROR_ONE_TIME:
        if (nButton == 0) {
            DismissPopup();
        }
        break;
    case ERROR_NUISANCE:
        if (nButton == 1) {
            // Two popups are open here, the reminder and the campaign panel under it, and both
            // must go to uncover the main menu.
            DismissPopup();
            DismissPopup();
        } else if (nButton == 2) {
            // After the base game choice Expansion() is FALSE, so "Never Show Nuisance EMV"
            // becomes "1"; the next base game click reads 1 and skips the reminder.
            WritePrivateProfileString("Game Options",
                Expansion() ? "Never Show Nuisance" : "Never Show Nuisance EMV", "1", IniFile());
            DismissPopup();
            DismissPopup();
        }
        break;
    default:
        break;
    }
}

// Serves the done button by the top panel: 4 is simply closed, 5 starts the tutorial just as
// control 10 does, and on any other panel nothing happens.
void CScreenStart::OnPopupDone()
{
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    CUIPanel* pTop = GetTopPopup();
    const LONG nTop = pTop != NULL ? static_cast<LONG>(pTop->m_nID) : -1;
    if (nTop == 4) {
        DismissPopup();
    } else if (nTop == 5) {
        if (COmnGame* pGame = Game()) {
            pGame->m_bStartTutorial = 1;
        }
        DismissPopup();
        OnNewGameButtonClick();
    }
}
