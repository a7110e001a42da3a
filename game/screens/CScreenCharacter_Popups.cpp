// CScreenCharacter: the popup stack (open, close, reset and refresh by panel id, the record's own
// panels), the Done test, Done and Cancel of every popup, the record buttons that only open a
// popup, the return to the world, the character's status and the help text.
#include "CScreenCharacter.h"

#include "CAIObjectType.h"
#include "CGameArea.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenCharacterControls.h"
#include "CScreenCreateChar.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"

using ScreenStoreSupport::Game;

namespace {

// The popup steps under the names the popup stack calls, with the character they work on.
struct SPopupSteps {
    // Held by reference and valid only for one Summon or Dismiss call: both build the steps on
    // their own stack frame, so the popup stack must not keep them.
    CScreenCharacter& screen;
    // The character handed to the reset and refresh steps. The other steps work on whole panels
    // and ignore it.
    CGameSprite* pSprite;

    void EnableMainPanel(BOOL bEnable) { screen.EnableMainPanels(bEnable); }
    void UpdateMainPanel() { screen.UpdateMainPanel(FALSE); }
    // Goes through ShowPopupControls, which leads back into the popup stack's own ShowPopup,
    // because the record panel needed there is known only to the screen.
    void ShowPopupPanel(DWORD nPanel, BOOL bShow) { screen.ShowPopupControls(nPanel, bShow); }
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable) { screen.EnablePopupPanel(nPanel, bEnable); }
    void ResetPopupPanel(DWORD nPanel) { screen.ResetPopupPanel(nPanel, pSprite); }
    void UpdatePopupPanel(DWORD nPanel) { screen.UpdatePopupPanel(nPanel, pSprite); }
};

// The least number of spells chosen on a spell level before the spell popup's Done (index: the
// spell level; 0 and 10 ask for none).
constexpr BYTE MIN_SPELLS_CHOSEN[11] = { 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0 };

// Controls 0 to 23 of the spell popup are its choice buttons in mode 1; the Done test walks them
// all.
constexpr INT NUM_ABILITY_BUTTONS = 24;

} // namespace

// ----- The stack -----

CUIPanel* CScreenCharacter::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

// Opens a popup over whatever is open now. A layout without the panel leaves the stack untouched,
// so nothing invisible can end up on top and block the screen. The steps reached from here, such
// as EnableMainPanels and UpdatePopupPanel, take the render lock again, so it has to be one that
// the holding thread can enter twice.
void CScreenCharacter::SummonPopup(DWORD nPanel, CGameSprite* pSprite)
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    if (GetPanelLogged(nPanel) == NULL) {
        return;
    }
    SPopupSteps steps { *this, pSprite };
    m_lPopupStack.Summon(steps, nPanel);
}

// Closes the top popup only, and the caller must make sure there is one. pSprite goes to the steps
// the stack runs while closing, so the caller has to keep the character held until this returns.
void CScreenCharacter::DismissPopup(CGameSprite* pSprite)
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    TESSEL_ASSERT(GetTopPopup() != NULL);
    SPopupSteps steps { *this, pSprite };
    m_lPopupStack.Dismiss(steps);
}

// Puts a popup into its starting state, while UpdatePopupPanel shows the state as it is now. For
// the dual-class popup, the reset sets m_nChosenOption to 0 and the refresh then enables step
// button 3 and disables button 4. A new popup needs a case in both switches, in
// IsDoneButtonClickable and in the Done and Cancel handlers, or their default cases assert.
void CScreenCharacter::ResetPopupPanel(DWORD nPanel, CGameSprite* pSprite)
{
    CUIPanel* pPanel = GetPanelLogged(nPanel);
    if (pPanel == NULL) {
        return;
    }
    switch (pPanel->m_nID) {
    case PANEL_LEVELUP:
        ResetLevelUpPanel(pSprite);
        break;
    // These popups keep no starting state of their own; what they show comes from the refresh, if
    // they have one.
    case PANEL_STATISTICS:
    case PANEL_UNUSED:
    case PANEL_COLOR_PICKER:
        break;
    case PANEL_DUALCLASS:
        ResetDualClassPanel(pSprite);
        break;
    case PANEL_CLASS_CHOICE:
        ResetClassChoicePanel(pSprite);
        break;
    case PANEL_THIEF_SKILLS:
        ResetThiefSkillPanel(pSprite);
        break;
    case PANEL_SPELLS:
        ResetSpellPanel(pSprite);
        break;
    // The error and question popups depend on no character, so their reset takes the panel alone.
    case PANEL_ERROR:
    case PANEL_QUESTION:
        ResetErrorPanel(pPanel);
        break;
    case PANEL_SCRIPTS:
        ResetScriptPanel(pPanel);
        break;
    case PANEL_BIOGRAPHY:
        ResetBiographyPanel(pSprite);
        break;
    case PANEL_EXPORT:
        ResetExportPanel(pSprite);
        break;
    case PANEL_PROFICIENCIES:
        ResetProficiencyPanel(pSprite);
        break;
    case PANEL_HATED_RACE:
        ResetHatedRacePanel(pSprite);
        break;
    case PANEL_CUSTOMIZE:
        ResetCustomizePanel(pPanel, pSprite);
        break;
    case PANEL_PORTRAIT:
        ResetPortraitPanel(pPanel, pSprite);
        break;
    case PANEL_PORTRAIT_LIST:
        ResetPortraitListPanel(pPanel, pSprite);
        break;
    case PANEL_SOUNDS:
        ResetSoundPanel(pPanel, pSprite);
        break;
    case PANEL_COLORS:
        ResetColorPanel(pPanel, pSprite);
        break;
    case PANEL_BIOGRAPHY_EDIT:
        ResetBiographyEditPanel(pPanel, pSprite);
        break;
    case PANEL_CLASS_DESCRIPTION:
        ResetClassDescriptionPanel(pSprite);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// Called again after each change as well as on opening, so a case here must not throw away choices
// already made. The render lock keeps a frame from being drawn with half of the controls changed.
void CScreenCharacter::UpdatePopupPanel(DWORD nPanel, CGameSprite* pSprite)
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    switch (nPanel) {
    case PANEL_LEVELUP:
        UpdateLevelUpPanel(pSprite);
        break;
    case PANEL_STATISTICS:
        UpdateStatisticsPanel(pSprite);
        break;
    case PANEL_DUALCLASS:
        UpdateDualClassPanel(pSprite);
        break;
    case PANEL_CLASS_CHOICE:
        UpdateClassChoicePanel(pSprite);
        break;
    case PANEL_THIEF_SKILLS:
        UpdateThiefSkillPanel(pSprite);
        break;
    case PANEL_SPELLS:
        UpdateSpellPanel(pSprite);
        break;
    case PANEL_ERROR:
    case PANEL_QUESTION:
        DisableSpareErrorButtons(m_cUIManager.GetPanel(nPanel));
        break;
    case PANEL_UNUSED:
    case PANEL_COLORS:
        break;
    case PANEL_SCRIPTS:
        UpdateScriptPanel(pSprite);
        break;
    case PANEL_BIOGRAPHY:
    case PANEL_CLASS_DESCRIPTION:
        // The text itself was written by the reset. The refresh only points the mouse wheel at the
        // scroll bar, which is control 1 in both of these panels but control 6 in the biography
        // editor.
        m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(nPanel, 1);
        break;
    case PANEL_EXPORT:
        UpdateExportPanel(pSprite);
        break;
    case PANEL_PROFICIENCIES:
        UpdateProficiencyPanel(pSprite);
        break;
    case PANEL_HATED_RACE:
        UpdateHatedRacePanel(pSprite);
        break;
    case PANEL_CUSTOMIZE:
        UpdateCustomizePanel(pSprite);
        break;
    case PANEL_PORTRAIT:
        UpdatePortraitPanel(pSprite);
        break;
    case PANEL_PORTRAIT_LIST:
        UpdatePortraitListPanel(pSprite);
        break;
    case PANEL_SOUNDS:
        UpdateSoundPanel(pSprite);
        break;
    case PANEL_COLOR_PICKER: {
        // A position with a colour of the range being edited is active, and selected when it is
        // the character's colour of that range; one without is inactive and unselected. Before a
        // swatch chose a range with a grid no position has a colour.
        CUIPanel* pPanel = GetPanelLogged(nPanel);
        const BOOL bGrid = CUIControlButtonCharacterColorChoice::HasGrid(m_nColorRange);
        // The colour array is indexed only for a range that has a grid; before that m_nColorRange
        // need not be a valid index. The 0 used instead is never compared, since bColor is then
        // FALSE for every position.
        const BYTE nCurrent = bGrid ? pSprite->m_baseStats.m_colors[m_nColorRange] : 0;
        for (DWORD nControl = 1; pPanel != NULL && nControl <= 34; nControl++) {
            if (auto* pButton = dynamic_cast<CUIControlButtonCharacterColorChoice*>(pPanel->GetControl(nControl))) {
                BYTE nColor = 0;
                const BOOL bColor = bGrid && pButton->GetColor(nColor);
                pButton->SetActive(bColor);
                // The bColor test matters for colour 0: a position without a colour leaves nColor
                // at 0, which would otherwise match a character whose colour is 0.
                pButton->SetSelected(bColor && nColor == nCurrent);
            }
        }
        break;
    }
    case PANEL_BIOGRAPHY_EDIT:
        m_pControlWheelFocus = GetControlLogged<CUIControlScrollBar>(nPanel, 6);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

void CScreenCharacter::EnablePopupPanel(DWORD nPanel, BOOL bEnable)
{
    if (CUIPanel* pPanel = GetPanelLogged(nPanel)) {
        pPanel->SetActive(bEnable);
    }
}

void CScreenCharacter::ShowPopupControls(DWORD nPanel, BOOL bShow)
{
    if (GetPanelLogged(nPanel) == NULL) {
        return;
    }
    m_lPopupStack.ShowPopup(nPanel, bShow, m_cUIManager.GetPanel(PANEL_RECORD));
}

// Switches the record's own panels off under a popup and on again afterwards. The closing sound is
// tied to the switch back on, so it is heard when the main panels return and not each time one of
// several stacked popups closes.
void CScreenCharacter::EnableMainPanels(BOOL bEnable)
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
    }
    for (DWORD nPanel : { PANEL_RECORD, PANEL_SIDEBAR, PANEL_PORTRAITS }) {
        if (CUIPanel* pPanel = GetPanelLogged(nPanel)) {
            pPanel->SetActive(bEnable);
        }
    }
    m_lPopupStack.EnableFramePanels(bEnable);
    // The portraits and the sidebar buttons come after the panel-wide switch, so the state chosen
    // for each button has the last word.
    EnablePortraits(PANEL_PORTRAITS);
    // The plain lookup is enough here, as the loop above has already logged a missing sidebar.
    if (m_cUIManager.GetPanel(PANEL_SIDEBAR) != NULL) {
        UpdateSideBarButtons();
    }
}

// The single rule for finishing a popup: the refreshes use it to enable the Done button, and
// OnDoneButtonClick asks it again before acting. The error and question popups have no case
// because OnDoneButtonClick handles them before it gets this far.
BOOL CScreenCharacter::IsDoneButtonClickable(CGameSprite* pSprite)
{
    CUIPanel* pTop = GetTopPopup();
    TESSEL_ASSERT(pTop != NULL);
    if (pTop == NULL) {
        return FALSE;
    }
    switch (pTop->m_nID) {
    case PANEL_LEVELUP:
        return m_nProficiencySlots == 0 && m_nSkillPoints == 0;
    case PANEL_STATISTICS:
    case PANEL_BIOGRAPHY:
    case PANEL_CUSTOMIZE:
    case PANEL_PORTRAIT:
    case PANEL_COLORS:
    case PANEL_COLOR_PICKER:
    case PANEL_BIOGRAPHY_EDIT:
    case PANEL_CLASS_DESCRIPTION:
        return TRUE;
    case PANEL_DUALCLASS:
        // The dual-class refresh enables step button 3 at value 0 and button 4 at value 1, so 2 is
        // the first value at which neither step is still open.
        return m_nChosenOption >= 2;
    case PANEL_CLASS_CHOICE:
        // ResetClassChoicePanel starts from 0, which stands for no class chosen yet.
        return m_nDualClass != 0;
    case PANEL_THIEF_SKILLS:
        return m_nSkillPoints == 0;
    case PANEL_SPELLS:
        // Mode 1 is done when nothing is left to choose, or when no enabled button is still
        // unselected. With 2 choices left but every enabled button already selected, the answer is
        // TRUE; otherwise the player could never leave the popup.
        if (m_nSpellPanelMode == 1) {
            if (m_nAbilitiesToChoose <= 0) {
                return TRUE;
            }
            for (DWORD nButton = 0; nButton < NUM_ABILITY_BUTTONS; nButton++) {
                CUIControlButton3State* pButton
                    = GetControlLogged<CUIControlButton3State>(PANEL_SPELLS, nButton);
                if (pButton != NULL && pButton->GetEnabled() && !pButton->GetSelected()) {
                    return FALSE;
                }
            }
            return TRUE;
        } else {
            // Outside mode 1 all choices must be used up first. Then a kit with bit 0x4000 is
            // excused from the minimum for the spell level, and everyone else has to meet it.
            if (m_nSpellChoices != 0) {
                return FALSE;
            }
            if (pSprite != NULL && (pSprite->GetKit() & 0x4000) != 0) {
                return TRUE;
            }
            // The size test comes first, so level 11 or above gives FALSE instead of reading past
            // the table; sizeof equals the number of entries only because they are bytes. On level
            // 3, no spells chosen gives FALSE and one gives TRUE, while level 0 passes with none.
            return m_nSpellLevel < sizeof(MIN_SPELLS_CHOSEN) && m_nSpellsChosen >= MIN_SPELLS_CHOSEN[m_nSpellLevel];
        }
    case PANEL_SCRIPTS:
        return m_nScriptIndex >= 0;
    case PANEL_EXPORT: {
        CUIControlEdit* pEdit = GetControlLogged<CUIControlEdit>(PANEL_EXPORT, 6);
        if (pEdit == NULL) {
            return FALSE;
        }
        // The trimming works on a copy and leaves the edit field as typed. A name of three spaces
        // becomes empty and does not count.
        CString sName = pEdit->GetText();
        sName.TrimLeft();
        sName.TrimRight();
        return !sName.IsEmpty();
    }
    case PANEL_PROFICIENCIES:
        return m_nProficiencySlots == 0;
    case PANEL_HATED_RACE:
        // ResetHatedRacePanel stores 255 for no race, so Done waits until a race has been picked.
        return pSprite != NULL && pSprite->m_baseStats.m_value241 != 255;
    case PANEL_PORTRAIT_LIST:
        // Both lists need a chosen row; a small portrait alone is not enough.
        return m_nSmallPortraitIndex >= 0 && m_nLargePortraitIndex >= 0;
    case PANEL_SOUNDS:
        return m_nSoundIndex >= 0;
    default:
        TESSEL_ASSERT(FALSE);
        return FALSE;
    }
}

// ----- Done and Cancel -----

void CScreenCharacter::OnDoneButtonClick()
{
    // Error and question popups are answered before the game and the character are looked up, so
    // they can be closed even when the character is out of reach.
    CUIPanel* pTop = GetTopPopup();
    if (pTop != NULL && (pTop->m_nID == PANEL_ERROR || pTop->m_nID == PANEL_QUESTION)) {
        OnErrorButtonClick(0);
        return;
    }
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (pGame == NULL) {
        return;
    }
    CCharacterAccess access(*this, GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    // The stack is read again now that the character is held, so the rest acts on the popup on top
    // at this moment and not on the one seen before.
    pTop = GetTopPopup();
    TESSEL_ASSERT(pTop != NULL);
    if (pTop == NULL) {
        return;
    }
    // The creation-mode level-up is finished by the level-up popup's own Done only: a popup over
    // it (the ability choice) is done by the table below first.
    if (m_bCreationMode && pTop->m_nID == PANEL_LEVELUP) {
        if (!IsDoneButtonClickable(pSprite)) {
            return;
        }
        pSprite->m_bLevelingUp = FALSE;
        m_bCreationMode = FALSE;
        FinishLevelUp(pSprite);
        // The character must be given up before the engine changes, because activating character
        // generation reads the same creature and would wait for it endlessly. pSprite must not be
        // used after this line.
        access.Release();
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != NULL) {
            g_pTavrelTessel->m_pActiveEngine->SelectEngine(g_pTavrelTessel->m_pEngineCreateChar);
        }
        return;
    }
    // Tested again on the click itself, so the handlers below can rely on a complete choice
    // whatever state the button was drawn in.
    if (!IsDoneButtonClickable(pSprite)) {
        return;
    }
    switch (pTop->m_nID) {
    case PANEL_LEVELUP:
        OnLevelUpDone(pSprite);
        break;
    case PANEL_STATISTICS:
    case PANEL_BIOGRAPHY:
    case PANEL_PORTRAIT:
    case PANEL_COLORS:
    case PANEL_COLOR_PICKER:
    case PANEL_CLASS_DESCRIPTION:
        DismissPopup(pSprite);
        break;
    case PANEL_DUALCLASS:
        OnDualClassDone(pSprite);
        break;
    case PANEL_CLASS_CHOICE:
    case PANEL_THIEF_SKILLS:
    case PANEL_HATED_RACE:
        // The step moves on before the popup closes, so anything the stack refreshes while closing
        // already sees the new step.
        NextDualClassStep();
        DismissPopup(pSprite);
        break;
    case PANEL_SPELLS:
        OnSpellPanelDone(pSprite);
        break;
    case PANEL_EXPORT:
        OnExportDone(pSprite);
        break;
    case PANEL_PROFICIENCIES:
        OnProficiencyDone(pSprite);
        break;
    case PANEL_SCRIPTS:
    case PANEL_CUSTOMIZE:
    case PANEL_PORTRAIT_LIST:
    case PANEL_SOUNDS:
    case PANEL_BIOGRAPHY_EDIT:
        OnCustomizeDone(pTop->m_nID, access);
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

// Undoes what the top popup changed and closes it. The inner block limits how long the character
// is held: the redraw and a possible change of engine come after it, with the creature released.
void CScreenCharacter::OnCancelButtonClick()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    TESSEL_ASSERT(GetTopPopup() != NULL);
    if (pGame == NULL || GetTopPopup() == NULL) {
        return;
    }
    BOOL bBackToGeneration = FALSE;
    {
        CCharacterAccess access(*this, GetActionCharacterId());
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == NULL) {
            return;
        }
        CUIPanel* pTop = GetTopPopup();
        switch (pTop->m_nID) {
        case PANEL_LEVELUP:
            // In creation mode the undo goes back to generation, whose activation reads the
            // creature: the switch waits until the creature is released below (made while held,
            // the activation would wait for it for ever). The mode itself stays set.
            bBackToGeneration = m_bCreationMode;
            // The mode is off only while OnLevelUpCancel runs, which therefore sees an ordinary
            // level-up; the saved value is put back right after.
            m_bCreationMode = FALSE;
            OnLevelUpCancel(pSprite);
            m_bCreationMode = static_cast<BYTE>(bBackToGeneration);
            break;
        case PANEL_DUALCLASS:
            ResetClassForDualClass(pSprite, 0);
            DismissPopup(pSprite);
            break;
        case PANEL_SPELLS:
            OnSpellPanelCancel(pSprite);
            break;
        case PANEL_SCRIPTS:
            DismissPopup(pSprite);
            // The screen owns this list while the popup is open. Setting the pointer to NULL keeps
            // a later Cancel from deleting it a second time, and the lists of the export, portrait
            // and sound popups follow the same rule.
            delete m_pScripts;
            m_pScripts = NULL;
            break;
        case PANEL_EXPORT:
            TESSEL_ASSERT(m_pCharacters != NULL);
            delete m_pCharacters;
            m_pCharacters = NULL;
            DismissPopup(pSprite);
            break;
        case PANEL_CUSTOMIZE:
            // Cancelling the customize popup takes back portraits, sounds, colours and script
            // together, including changes already accepted with Done in the popups opened from it.
            // The popups for portraits, sounds and colours each restore only their own part.
            RestoreOriginalPortraits(pSprite);
            RestoreOriginalSoundSet(pSprite);
            RestoreOriginalColors(pSprite);
            RestoreOriginalScript(pSprite);
            DismissPopup(pSprite);
            break;
        case PANEL_PORTRAIT:
            RestoreOriginalPortraits(pSprite);
            DismissPopup(pSprite);
            break;
        case PANEL_PORTRAIT_LIST:
            TESSEL_ASSERT(m_pPortraits != NULL);
            // Only the list is dropped here. The portraits themselves are restored by Cancel in
            // the portrait or customize popup.
            delete m_pPortraits;
            m_pPortraits = NULL;
            DismissPopup(pSprite);
            break;
        case PANEL_SOUNDS:
            TESSEL_ASSERT(m_pSounds != NULL);
            delete m_pSounds;
            m_pSounds = NULL;
            RestoreOriginalSoundSet(pSprite);
            DismissPopup(pSprite);
            break;
        case PANEL_COLORS:
            RestoreOriginalColors(pSprite);
            DismissPopup(pSprite);
            break;
        case PANEL_STATISTICS:
        case PANEL_CLASS_CHOICE:
        case PANEL_THIEF_SKILLS:
        case PANEL_ERROR:
        case PANEL_QUESTION:
        case PANEL_BIOGRAPHY:
        case PANEL_UNUSED:
        case PANEL_PROFICIENCIES:
        case PANEL_HATED_RACE:
        case PANEL_COLOR_PICKER:
        case PANEL_BIOGRAPHY_EDIT:
        case PANEL_CLASS_DESCRIPTION:
            DismissPopup(pSprite);
            break;
        default:
            TESSEL_ASSERT(FALSE);
            return;
        }
    }
    m_cUIManager.InvalidateRect(NULL);
    // The flag is set only by a level-up cancelled in creation mode, so every other Cancel stays
    // on this screen.
    if (bBackToGeneration && g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != NULL) {
        g_pTavrelTessel->m_pActiveEngine->SelectEngine(g_pTavrelTessel->m_pEngineCreateChar);
    }
}

void CScreenCharacter::CleanUp()
{
    // Each popup is closed by its own Cancel; one that would not close (its character out of
    // reach) ends the loop rather than spinning on it.
    while (GetTopPopup() != NULL) {
        // With two popups open, the count goes from 2 to 1 to 0 and the loop ends. If Cancel
        // returns early, the count stays at 2 and the loop stops with the popups still open. A
        // level-up in creation mode closed this way also switches to character generation, as its
        // Cancel does.
        const INT nBefore = m_lPopupStack.GetCount();
        OnCancelButtonClick();
        if (m_lPopupStack.GetCount() >= nBefore) {
            break;
        }
    }
}

void CScreenCharacter::SelectCharacterById(LONG nId)
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        WarningFailed(__LINE__, __FILE__, "pGame != NULL", NULL);
        return;
    }
    CTavrelEngine::SelectCharacterById(nId);
    // Compared after the base class has made the selection, so an id it did not take up causes no
    // refresh. While a popup is open, the main panel is left alone here.
    if (nId == GetCharacterId(m_nSelectedCharacter) && GetTopPopup() == NULL) {
        CSingleLock lock(&GetRenderLock(), TRUE);
        UpdateMainPanel(FALSE);
    }
}

// ----- Record buttons that open a popup -----

namespace {

// Shared by the buttons that do nothing but open a popup. It works on the selected character,
// whereas Done and Cancel ask GetActionCharacterId. The access lasts through SummonPopup, so the
// sprite stays held while the popup is reset and shown; if the character cannot be reached,
// nothing opens.
void OpenPopupForSelected(CScreenCharacter& screen, DWORD nPanel)
{
    TESSEL_ASSERT(Game() != NULL);
    if (Game() == NULL) {
        return;
    }
    CScreenCharacter::CCharacterAccess access(screen, CScreenCharacter::GetCharacterId(screen.m_nSelectedCharacter));
    if (CGameSprite* pSprite = access.Sprite()) {
        screen.SummonPopup(nPanel, pSprite);
    }
}

} // namespace

void CScreenCharacter::OnStatisticsButtonClick()
{
    OpenPopupForSelected(*this, PANEL_STATISTICS);
}

void CScreenCharacter::OnBiographyButtonClick()
{
    OpenPopupForSelected(*this, PANEL_BIOGRAPHY);
}

void CScreenCharacter::OnClassDescriptionButtonClick()
{
    OpenPopupForSelected(*this, PANEL_CLASS_DESCRIPTION);
}

// ----- Return to the world -----

BOOL CScreenCharacter::CanReturnToWorld()
{
    COmnGame* pGame = Game();
    if (pGame == NULL) {
        return FALSE;
    }
    CGameArea* pArea = pGame->GetVisibleArea();
    // Either of the two low area flags blocks the return, and having no visible area does not.
    // m_bCharacterValid holds the result of the last UpdateCharacterStatus, so that has to run
    // before this answer means anything.
    if ((pArea != NULL && (pArea->m_header.m_flags & 0x3) != 0) || !m_bCharacterValid) {
        return FALSE;
    }
    if (SessionServices::InSession() && !SessionServices::IsHost()) {
        // A client needs the leader permission in its own player slot. The host and a game outside
        // a session need none.
        const INT nSlot = g_pTessel->cNetwork.FindPlayerLocationByID(g_pTessel->cNetwork.GetLocalPlayerID(), FALSE);
        return pGame->m_multiplayerSettings.GetPermission(nSlot, CGamePermission::LEADER);
    }
    return TRUE;
}

void CScreenCharacter::OnReturnToWorldButtonClick()
{
    if (!CanReturnToWorld()) {
        return;
    }
    COmnGame* pGame = Game();
    CScreenWorld* pWorld = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetScreenWorld() : NULL;
    if (pGame == NULL || pWorld == NULL) {
        return;
    }
    if (!SessionServices::InSession()) {
        // The pause state is noted before EndDialog and the change of engine get a chance to alter
        // it.
        pWorld->m_nPausedBeforeDialog = pWorld->m_bPaused.load();
        pWorld->EndDialog();
        SelectEngine(pWorld);
    } else if (SessionServices::IsHost()) {
        // The host returns at once or, while busy, leaves a mark for later. A client changes
        // nothing itself and only sends a request.
        if (!g_pTavrelTessel->GetTavrelMessage()->IsHostBusy()) {
            pWorld->ReturnToWorld();
        } else {
            pWorld->SetReturnToWorldPending();
        }
    } else {
        g_pTavrelTessel->GetTavrelMessage()->RequestReturnToWorld();
    }
}

// ----- Status and help -----

void CScreenCharacter::UpdateCharacterStatus()
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    CSingleLock lock(&GetRenderLock(), TRUE);
    // Both flags are cleared first, so every early return below leaves the character invalid and
    // not controllable, and CanReturnToWorld then refuses.
    m_bCharacterValid = FALSE;
    m_bCharacterControllable = FALSE;
    if (pGame == NULL) {
        return;
    }
    ScreenStoreSupport::CObjectAccess access(
        GetCharacterId(m_nSelectedCharacter), CGameObjectArray::THREAD_ASYNCH, FALSE);
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == NULL) {
        return;
    }
    m_bCharacterControllable = pSprite->IsControllable(FALSE);
    m_bCharacterValid = TRUE;
    if (SessionServices::InSession()
        && pSprite->m_remotePlayerId != static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID())) {
        // Reached only for a character of another player. It is valid for the host, or with the
        // leader or view permission, but never in arena mode, which the last condition applies to
        // the host as well. One's own characters skip this test.
        m_bCharacterValid = (SessionServices::IsHost()
                                || pGame->m_singlePlayerPermissions.GetPermission(CGamePermission::LEADER)
                                || pGame->m_singlePlayerPermissions.GetPermission(CGamePermission::VIEW_CHARACTERS))
            && pGame->m_gameSave.m_bArenaMode == 0;
    }
}

// Replaces the text of a help display. Tokens used in the string, such as the number set by
// ResetProficiencyPanel, must be set before the call, because the string is fetched here.
void CScreenCharacter::UpdateHelp(DWORD nPanel, DWORD nControl, STRREF strRef)
{
    CSingleLock lock(&GetRenderLock(), TRUE);
    CUIControlTextDisplay* pText = GetControlLogged<CUIControlTextDisplay>(nPanel, nControl);
    if (pText == NULL) {
        return;
    }
    pText->RemoveAll();
    // The text is passed as an argument and not as the format, so a percent sign in it is shown as
    // it stands.
    DisplayText(pText, "%s", static_cast<const char*>(FetchString(strRef)));
}

// Sets the first race shown in the list. Both ends of the range are allowed, so 0 is accepted even
// with a count of 0, and a value outside it keeps the former row. ResetHatedRacePanel stores the
// new number of races before it calls this.
void CScreenCharacter::SetTopHatedRace(INT nTopHatedRace)
{
    TESSEL_ASSERT(0 <= nTopHatedRace && nTopHatedRace <= GetNumHatedRaces());
    if (0 <= nTopHatedRace && nTopHatedRace <= GetNumHatedRaces()) {
        m_nTopHatedRace = nTopHatedRace;
    }
}
