// CScreenCreateChar: construction, engine slots, the popup stack, and the start and end of a
// generation.
#include "CScreenCreateChar.h"

#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnCursor.h"
#include "COmnGame.h"
#include "CResCreature.h"
#include "CResHelper.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVideo.h"
#include "TavrelSoundNames.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "afx/CStringList.h"
#include "win32/VirtualKeys.h"

namespace {

// The layout of this screen's panels, loaded in EngineInitialized; CHARBASE below is the creature
// each new character is built from.
const CResRef GUICG_CHU("GUICG");
const CResRef CHARBASE("CHARBASE");

// Two captions for the same Accept button; StartCreateChar picks the second when the character is
// only to be exported.
constexpr STRREF STRREF_ACCEPT = 11962;
constexpr STRREF STRREF_ACCEPT_EXPORT = 13956;

// The screen's popup steps under the names the popup stack calls, with the character they work
// on.
struct SPopupSteps {
    // Both members are borrowed: the object lives on the stack for one Summon or Dismiss call and
    // must not be kept longer.
    CScreenCreateChar& screen;
    CGameSprite* pSprite;

    void EnableMainPanel(BOOL bEnable) { screen.EnableMainPanel(bEnable); }
    void UpdateMainPanel() { screen.UpdateMainPanel(pSprite); }
    // Mind the crossed names: showing goes to SetPopupEnabled and enabling, on the next line, goes
    // to ShowPanel. Joining them by similar name would swap the two actions.
    void ShowPopupPanel(DWORD nPanel, BOOL bShow) { screen.SetPopupEnabled(nPanel, bShow); }
    void EnablePopupPanel(DWORD nPanel, BOOL bEnable) { screen.ShowPanel(nPanel, bEnable); }
    // The stack knows only panel numbers, so the sprite stored here is what carries the character
    // to the reset and update handlers.
    void ResetPopupPanel(DWORD nPanel) { screen.ResetPopupPanel(nPanel, pSprite); }
    void UpdatePopupPanel(DWORD nPanel) { screen.UpdatePopupPanel(nPanel, pSprite); }
};

} // namespace

// Starts idle with no character and no slot. Pointers start NULL so the destructor can delete them
// whether or not they were ever filled.
CScreenCreateChar::CScreenCreateChar()
    : m_nCharacterId(CGameObjectArray::INVALID_INDEX)
    , m_nEngineState(STATE_IDLE)
    , m_nCharacterSlot(-1)
    , m_nStoredExtraPoints(-1)
    , m_pPortraits(NULL)
    , m_pCharacters(NULL)
    , m_pSounds(NULL)
    , m_bResumeAfterLevelUp(0)
    , m_pOldBaseStats(NULL)
    , m_pOldDerivedStats(NULL)
    , m_nOldCreatureValue(0)
    , m_nCurrentSpellLevel(1)
    , m_nMaxSpellLevel(1)
    , m_nImportedMaxHP(0)
    , m_nImportKind(0)
    , m_nSchoolSpellsLearned(0)
    , m_nSchoolSpellsMemorized(0)
    , m_nImportSource(0)
    , m_bExperienceBonus(0)
    , m_nExperienceBonus(0)
{
    for (BYTE& nByte : m_storedAbilities) {
        nByte = 255;
    }
    // The polled keys: repeat delay 255 keeps a key from repeating, 0 takes the system's delay.
    INT n = 0;
    // Appends one key and moves n on, so the order of the calls below fixes each key's place in
    // the table.
    auto add = [this, &n](BYTE nKey, BYTE nDelay) { m_pVirtualKeys[n++] = CKeyInfo(nKey, nDelay, 0); };
    add(VK_ESCAPE, 255);
    // Digit and letter key codes equal their ASCII values, which is why character ranges work
    // here. '0' is added on its own further down.
    for (BYTE nKey = '1'; nKey <= '9'; nKey++) {
        add(nKey, 0);
    }
    add(VK_SPACE, 255);
    for (BYTE nKey = 'A'; nKey <= 'Z'; nKey++) {
        add(nKey, 0);
    }
    add('0', 0);
    add(VK_BACK, 0);
    add(VK_END, 255);
    add(VK_HOME, 255);
    add(VK_LEFT, 0);
    add(VK_UP, 0);
    add(VK_RIGHT, 0);
    add(VK_DOWN, 0);
    add(VK_SNAPSHOT, 255);
    add(VK_INSERT, 255);
    add(VK_DELETE, 0);
    for (BYTE nKey = VK_NUMPAD0; nKey <= VK_NUMPAD9; nKey++) {
        add(nKey, 255);
    }
    add(VK_MULTIPLY, 255);
    add(VK_ADD, 255);
    add(VK_SEPARATOR, 255);
    add(VK_SUBTRACT, 255);
    add(VK_DECIMAL, 255);
    add(VK_DIVIDE, 255);
    for (BYTE nKey = VK_F1; nKey <= VK_F12; nKey++) {
        add(nKey, 255);
    }
    add(VK_NUMLOCK, 255);
    add(VK_RETURN, 255);
    add(VK_OEM_3, 0);
    add(VK_OEM_MINUS, 0);
    add(VK_OEM_PLUS, 0);
    add(VK_OEM_4, 0);
    add(VK_OEM_6, 0);
    add(VK_OEM_1, 0);
    add(VK_OEM_7, 0);
    add(VK_OEM_COMMA, 0);
    add(VK_OEM_PERIOD, 0);
    add(VK_OEM_2, 0);
    add(VK_TAB, 255);
    add(VK_OEM_5, 0);
    add(VK_PROCESSKEY, 255);
    // The calls above add 91 entries. The check runs after the writes, so change the constant
    // together with the list.
    TESSEL_ASSERT(n == CSCREENCREATECHAR_VIRTUAL_KEYS);
    SelectVideoMode(0);
}

// The screen owns these five objects and every entry still in the spell choice list. Deleting a
// NULL pointer does nothing, so unused ones need no test.
CScreenCreateChar::~CScreenCreateChar()
{
    delete m_pPortraits;
    delete m_pCharacters;
    delete m_pSounds;
    delete m_pOldBaseStats;
    delete m_pOldDerivedStats;
    while (!m_lMageSpellChoices.IsEmpty()) {
        delete m_lMageSpellChoices.RemoveHead();
    }
}

// ----- Access to the creature -----

CGameSprite* CScreenCreateChar::GetCharacterAccess(LONG nId, BOOL bDeny, BYTE nThread)
{
    // Looks the creature up by id and locks it, exclusively with bDeny or shared without. A
    // non-NULL result must be given back through ReleaseCharacterAccess with the same id, mode and
    // thread; NULL means nothing is held.
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return NULL;
    }
    CGameObject* pObject = NULL;
    BYTE rc;
    // A creature held by someone else is asked for again until it is free, so this can block. Any
    // other failure, such as an id that no longer exists, ends the loop and returns NULL.
    do {
        rc = bDeny ? pGame->m_cObjectArray.GetDeny(nId, nThread, &pObject, INFINITE)
                   : pGame->m_cObjectArray.GetShare(nId, nThread, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return NULL;
    }
    // The cast is unchecked: the id has to belong to a sprite, as m_nCharacterId does.
    return static_cast<CGameSprite*>(pObject);
}

// bDeny must match the value used to get access, because the two kinds of hold are released by
// different calls.
void CScreenCreateChar::ReleaseCharacterAccess(LONG nId, BOOL bDeny, BYTE nThread)
{
    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (pGame == NULL) {
        return;
    }
    if (bDeny) {
        pGame->m_cObjectArray.ReleaseDeny(nId, nThread, INFINITE);
    } else {
        pGame->m_cObjectArray.ReleaseShare(nId, nThread, INFINITE);
    }
}

// ----- Start and end -----

void CScreenCreateChar::StartCreateChar(INT nCharacterSlot, INT nEngineState)
{
    // Builds a new creature from CHARBASE, registers it and remembers its id, then sets the Accept
    // caption. Slot and state are stored first, and EndCreateChar reads both again to decide how
    // to finish.
    m_nCharacterSlot = nCharacterSlot;
    m_nEngineState = nEngineState;
    m_nFirstStep = 0;
    m_nCurrentStep = 0;

    CGameSprite* pSprite = NULL;
    {
        CResHelper<CResCreature, CResCreature::RES_TYPE> res { CHARBASE };
        const BYTE* pData = static_cast<const BYTE*>(res.GetData());
        // Missing data leaves pSprite NULL, which ends with an invalid id rather than a half-made
        // character.
        if (pData != NULL) {
            pSprite = new CGameSprite(pData, res.GetDataSize(), 0, CGameSprite::EXPIRY_NEVER, 0, 0,
                CGameSprite::SCHEDULE_ALWAYS, -1, -1, 0);
            // The data is released right after construction, so nothing may use pData from here
            // on.
            res.ReleaseData();
            if (pSprite->m_id == CGameObjectArray::INVALID_INDEX) {
                // The object table refused it: nothing registered, nothing to keep.
                delete pSprite;
                pSprite = NULL;
            }
        } else if (res.GetRes() != NULL) {
            // The resource was found but gave no data; its request is still balanced with a
            // release.
            res.ReleaseData();
        }
    }
    TESSEL_ASSERT(pSprite != NULL);
    if (pSprite != NULL) {
        pSprite->SetResRef(CHARBASE);
        // Only the id is kept. Later code fetches the creature through GetCharacterAccess each
        // time, so it notices when the object is gone.
        m_nCharacterId = pSprite->m_id;
        pSprite->m_bGlobal = TRUE;
        InitNewCharacter(pSprite);
    } else {
        // Overwrites the id of any earlier character, so a failed start cannot act on the old one.
        m_nCharacterId = CGameObjectArray::INVALID_INDEX;
    }

    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    if (pMain != NULL) {
        CUIControlButton* pAccept = dynamic_cast<CUIControlButton*>(pMain->GetControl(MAIN_ACCEPT));
        if (pAccept != NULL) {
            pAccept->SetText(
                FetchString(nEngineState == STATE_EXPORT_ONLY ? STRREF_ACCEPT_EXPORT : STRREF_ACCEPT));
        }
    }
}

// Frees what the pass kept, then finishes by mode: an export-only run destroys its temporary game,
// while any other run reports the slot's status to the multiplayer settings.
void CScreenCreateChar::EndCreateChar()
{
    if (pVideo != NULL) {
        pVideo->FreeDoubleSizeData();
    }
    delete m_pOldBaseStats;
    // Set to NULL after the delete, since the destructor deletes the same pointers again.
    m_pOldBaseStats = NULL;
    delete m_pOldDerivedStats;
    m_pOldDerivedStats = NULL;

    COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
    if (m_nEngineState == STATE_EXPORT_ONLY) {
        if (pGame != NULL) {
            pGame->DestroyGame(1, 0);
        }
    } else if (pGame != NULL) {
        CMultiplayerSettings& settings = pGame->GetMultiplayerSettings();
        // A slot whose status is already 1 is left alone; every other status is replaced by 10.
        if (settings.GetCharacterStatus(m_nCharacterSlot) != 1) {
            settings.SignalCharacterStatus(m_nCharacterSlot, 10, TRUE, TRUE);
        }
    }
    // Cleared last, because the code above still needs the slot and the state.
    m_nCharacterSlot = -1;
    m_nEngineState = STATE_IDLE;
}

// ----- Panels -----

void CScreenCreateChar::EnableMainPanel(BOOL bEnable)
{
    // Turns the main panel and its buttons off while a popup is open and on again afterwards,
    // together with the frame panels around it.
    CUIPanel* pMain = m_cUIManager.GetPanel(PANEL_MAIN);
    TESSEL_ASSERT(pMain != NULL);
    if (pMain == NULL) {
        return;
    }
    // A control that is missing or is not a button is skipped, so a changed layout does not crash
    // here.
    auto enable = [pMain](DWORD nControl, BOOL bOn) {
        CUIControlButton* pButton = dynamic_cast<CUIControlButton*>(pMain->GetControl(nControl));
        if (pButton != NULL) {
            pButton->SetEnabled(bOn);
        }
    };
    // Enabling plays the popup-close sound and restores Cancel and Import. Biography is switched
    // off in the other branch but not back on here.
    if (bEnable) {
        PlayGUISound(g_resSoundPopupClose);
        enable(MAIN_CANCEL, TRUE);
        enable(MAIN_IMPORT, TRUE);
    } else {
        enable(MAIN_CANCEL, FALSE);
        enable(MAIN_IMPORT, FALSE);
        enable(MAIN_BIOGRAPHY, FALSE);
    }
    pMain->SetActive(bEnable);
    m_lPopupStack.EnableFramePanels(bEnable);
}

// Despite its name this shows or hides the popup; the main panel is passed along to the stack.
// Enabling is done by ShowPanel.
void CScreenCreateChar::SetPopupEnabled(DWORD nPanel, BOOL bEnable)
{
    m_lPopupStack.ShowPopup(nPanel, bEnable, m_cUIManager.GetPanel(PANEL_MAIN));
}

// Despite its name this enables or disables a popup without changing whether it is shown.
void CScreenCreateChar::ShowPanel(DWORD nPanel, BOOL bShow)
{
    m_lPopupStack.EnablePopup(nPanel, bShow);
}

// Sends a panel to the handler that sets its starting state. A new popup needs a case here and
// usually one in UpdatePopupPanel as well; without one it is passed over silently.
void CScreenCreateChar::ResetPopupPanel(DWORD nPanel, CGameSprite* pSprite)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    switch (nPanel) {
    case PANEL_GENDER:
        ResetGenderPanel(pPanel, pSprite);
        break;
    case PANEL_CLASS:
        ResetClassPanel(pPanel, pSprite);
        break;
    case PANEL_ALIGNMENT:
        ResetAlignmentPanel(pPanel, pSprite);
        break;
    case PANEL_ABILITIES:
        ResetAbilityPanel(pPanel, pSprite);
        break;
    case PANEL_NAME:
        ResetNamePanel(pPanel, pSprite);
        break;
    case PANEL_THIEF_SKILLS:
        ResetThiefSkillsPanel(pPanel, pSprite);
        break;
    case PANEL_LEARN_MAGE_SPELLS:
        ResetLearnSpellsPanel(pPanel, pSprite);
        break;
    case PANEL_RACE:
        ResetRacePanel(pPanel, pSprite);
        break;
    case PANEL_PROFICIENCIES:
        ResetProficiencyPanel(pPanel, pSprite);
        break;
    case PANEL_MULTICLASS:
        ResetMultiClassPanel(pPanel, pSprite);
        break;
    case PANEL_APPEARANCE:
        ResetAppearancePanel(pPanel, pSprite);
        break;
    case PANEL_MAGE_SCHOOL:
        ResetMageSchoolPanel(pPanel, pSprite);
        break;
    // Has a case in this switch only; the colour picker is the opposite and appears only among the
    // updates.
    case PANEL_COLORS:
        ResetColorPanel(pPanel, pSprite);
        break;
    case PANEL_HATED_RACE:
        ResetHatedRacePanel(pPanel, pSprite);
        break;
    case PANEL_CUSTOM_PORTRAIT:
        ResetCustomPortraitPanel(pPanel, pSprite);
        break;
    case PANEL_SOUND_SET:
        ResetSoundPanel(pPanel, pSprite);
        break;
    case PANEL_IMPORT:
        ResetImportPanel(pPanel, pSprite);
        break;
    case PANEL_EXPORT:
        ResetExportPanel(pPanel, pSprite);
        break;
    case PANEL_KIT:
        ResetKitPanel(pPanel, pSprite);
        break;
    case PANEL_BIOGRAPHY:
        ResetBiographyPanel(pPanel, pSprite);
        break;
    case PANEL_IMPORT_SOURCE:
        ResetImportChoicePanel(pPanel, pSprite);
        break;
    default:
        break; // 14 has no reset; 16 and 17 are never shown
    }
}

// Refreshes a panel from the character's present values, leaving the starting state to
// ResetPopupPanel. The sprite is passed on unchecked, so callers hold access to it for the whole
// call.
void CScreenCreateChar::UpdatePopupPanel(DWORD nPanel, CGameSprite* pSprite)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    switch (nPanel) {
    case PANEL_GENDER:
        UpdateGenderPanel(pPanel, pSprite);
        break;
    case PANEL_CLASS:
        UpdateClassPanel(pPanel, pSprite);
        break;
    case PANEL_ALIGNMENT:
        UpdateAlignmentPanel(pPanel, pSprite);
        break;
    case PANEL_ABILITIES:
        UpdateAbilityPanel(pPanel, pSprite);
        break;
    case PANEL_NAME:
        UpdateNamePanel(pPanel, pSprite);
        break;
    case PANEL_THIEF_SKILLS:
        UpdateThiefSkillsPanel(pPanel, pSprite);
        break;
    case PANEL_LEARN_MAGE_SPELLS:
        UpdateLearnSpellsPanel(pPanel, pSprite);
        break;
    case PANEL_RACE:
        UpdateRacePanel(pPanel, pSprite);
        break;
    case PANEL_PROFICIENCIES:
        UpdateProficiencyPanel(pPanel, pSprite);
        break;
    case PANEL_MULTICLASS:
        UpdateMultiClassPanel(pPanel, pSprite);
        break;
    case PANEL_APPEARANCE:
        UpdateAppearancePanel(pPanel, pSprite);
        break;
    case PANEL_MAGE_SCHOOL:
        UpdateMageSchoolPanel(pPanel, pSprite);
        break;
    case PANEL_COLOR_PICKER:
        UpdateColorPickerPanel(pPanel, pSprite);
        break;
    case PANEL_HATED_RACE:
        UpdateHatedRacePanel(pPanel, pSprite);
        break;
    case PANEL_CUSTOM_PORTRAIT:
        UpdateCustomPortraitPanel(pPanel, pSprite);
        break;
    case PANEL_SOUND_SET:
        UpdateSoundPanel(pPanel, pSprite);
        break;
    case PANEL_IMPORT:
        UpdateImportPanel(pPanel, pSprite);
        break;
    case PANEL_EXPORT:
        UpdateExportPanel(pPanel, pSprite);
        break;
    case PANEL_KIT:
        UpdateKitPanel(pPanel, pSprite);
        break;
    case PANEL_BIOGRAPHY:
        // The biography needs no redraw, only the mouse wheel tied to its scroll bar. If control 5
        // is something else the cast gives NULL and the wheel has no target.
        m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(5));
        break;
    default:
        break; // 13 has no update; 24 needs none
    }
}

// Replaces the whole text of one help field; a missing panel or a control of another type leaves
// the screen unchanged.
void CScreenCreateChar::UpdateHelp(DWORD nPanel, DWORD nTextControl, STRREF strRef)
{
    CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    CUIControlTextDisplay* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(nTextControl));
    TESSEL_ASSERT(pText != NULL);
    if (pText == NULL) {
        return;
    }
    // Without this the new text would be added below the old one.
    pText->RemoveAll();
    // The text goes in as an argument to "%s", so a percent sign inside it is not taken as a
    // format code.
    DisplayText(pText, "%s", static_cast<const char*>(FetchString(strRef)));
}

// Stops at NUM_STEPS, so extra calls after the last step change nothing.
void CScreenCreateChar::AdvanceStep()
{
    if (m_nCurrentStep < NUM_STEPS) {
        m_nCurrentStep++;
    }
}

// Never goes below m_nFirstStep. With a first step of 2, a current step of 3 becomes 2, and a
// further call leaves it at 2 because 1 is below the limit.
void CScreenCreateChar::StepBack()
{
    if (m_nCurrentStep - 1 >= m_nFirstStep) {
        m_nCurrentStep--;
    }
}

// ----- Popup stack -----

CUIPanel* CScreenCreateChar::GetTopPopup()
{
    return m_lPopupStack.GetTop();
}

// The stack does the ordering and calls back through the steps object, which reaches this screen's
// own panel methods with pSprite.
void CScreenCreateChar::SummonPopup(DWORD nPanel, CGameSprite* pSprite)
{
    SPopupSteps steps { *this, pSprite };
    m_lPopupStack.Summon(steps, nPanel);
}

void CScreenCreateChar::DismissPopup(CGameSprite* pSprite)
{
    SPopupSteps steps { *this, pSprite };
    m_lPopupStack.Dismiss(steps);
}

// Replaces the top popup: the old one is taken off first, so the stack does not grow as the player
// moves between panels.
void CScreenCreateChar::SwitchPopup(DWORD nPanel, CGameSprite* pSprite)
{
    DismissPopup(pSprite);
    SummonPopup(nPanel, pSprite);
}

// ----- Engine slots -----

void CScreenCreateChar::EngineActivated()
{
    // Fonts are registered each time the screen becomes active and unregistered in
    // EngineDeactivated; a font added here needs its partner there.
    m_vidFontVarnel.SetResRef(CResRef("VARNEL"), FALSE, TRUE);
    m_vidFontVarnel.RegisterFont();
    m_vidFontStoneSmall.SetResRef(CResRef("STONESML"), FALSE, TRUE);
    m_vidFontStoneSmall.RegisterFont();
    m_vidFontTool.SetResRef(CResRef("TOOLFONT"), FALSE, TRUE);
    m_vidFontTool.RegisterFont();

    // A cancelled level-up pass is undone before the refresh's shared access is taken: the undo
    // of an imported character replaces the creature, which a share held here would keep.
    UndoCancelledLevelUp();
    // Read after the undo, which may have put another creature in place. The local copy makes sure
    // that the id locked is also the id released.
    const LONG nId = m_nCharacterId;
    CGameSprite* pSprite = GetCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_SYNCH);
    if (pSprite != NULL) {
        UpdateMainPanel(pSprite);
        ReleaseCharacterAccess(nId, FALSE, CGameObjectArray::THREAD_SYNCH);
    }
    // Cursor and redraw are handled even without a character, so the screen still appears.
    SetCursor(0);
    m_cUIManager.InvalidateRect(NULL);
}

void CScreenCreateChar::EngineDeactivated()
{
    m_vidFontVarnel.UnregisterFont();
    m_vidFontStoneSmall.UnregisterFont();
    m_vidFontTool.UnregisterFont();
    // Drops any mouse capture a popup still has, so it does not carry over to the next screen.
    m_lPopupStack.ReleaseCapture();
}

void CScreenCreateChar::EngineDestroyed()
{
    m_cUIManager.UnInit();
}

void CScreenCreateChar::EngineInitialized()
{
    CScreenPopupStack::InitCentred(this, GUICG_CHU);
    m_pControlWheelFocus = NULL;
    // Every popup starts with its controls inactive until it is summoned. Numbers without a panel
    // in the layout are skipped.
    for (DWORD nPanel = 1; nPanel <= NUM_POPUP_PANELS; nPanel++) {
        CUIPanel* pPanel = m_cUIManager.GetPanel(nPanel);
        if (pPanel != NULL) {
            pPanel->SetControlsActive(FALSE);
        }
    }
}

// Clears the spell, import and dual-class leftovers, so a new game does not inherit them from the
// one before.
void CScreenCreateChar::EngineGameInit()
{
    m_nSchoolSpellsLearned = 0;
    m_nSchoolSpellsMemorized = 0;
    m_nImportedMaxHP = 0;
    m_nDualClass = 0;
    m_bAbilitiesGranted = 0;
    m_nDualClassKit = NO_KIT;
}

void CScreenCreateChar::EngineGameUninit()
{
    // The list owns its entries, so each is deleted as it is removed. The destructor repeats this
    // for anything added later.
    while (!m_lMageSpellChoices.IsEmpty()) {
        delete m_lMageSpellChoices.RemoveHead();
    }
}

// Takes the first nKeys entries of the flag array as the keys pressed, limited to the table size.
// The interface sees each key first, and only those it does not use reach the shortcuts below.
void CScreenCreateChar::OnKeyDown(SHORT nKeys)
{
    for (SHORT n = 0; n < nKeys && n < CSCREENCREATECHAR_VIRTUAL_KEYS; n++) {
        const BYTE nKey = m_pVirtualKeysFlags[n];
        if (m_cUIManager.OnKeyDown(nKey)) {
            continue;
        }
        CUIPanel* pTop = GetTopPopup();
        switch (nKey) {
        case VK_ESCAPE:
            if (pTop != NULL) {
                CancelTopPopup();
            }
            break;
        case VK_RETURN:
            // Enter acts as Done in every popup except the biography.
            if (pTop != NULL && pTop->m_nID != PANEL_BIOGRAPHY) {
                OnDoneButtonClick();
            }
            break;
        case VK_TAB:
            m_cUIManager.ForceToolTip();
            break;
        case VK_SNAPSHOT:
            // Each link is tested, because a print-screen request may come while no screen is
            // active or its video mode is not set.
            if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pActiveEngine != NULL
                && g_pTavrelTessel->m_pActiveEngine->pVidMode != NULL) {
                g_pTavrelTessel->m_pActiveEngine->pVidMode->RequestPrintScreen();
            }
            break;
        default: {
            COmnGame* pGame = g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
            // The remaining shortcuts change the character or the party, so they work only in
            // debug mode with Ctrl held down.
            if (pGame == NULL || pGame->GetOptions().m_bDebugMode == 0 || !m_bCtrlKeyDown) {
                break;
            }
            if (nKey == '8' && pTop != NULL && pTop->m_nID == PANEL_ABILITIES) {
                const LONG nId = m_nCharacterId;
                // Exclusive access, because the base abilities are written; a shared hold would
                // let others read them half changed.
                CGameSprite* pSprite = GetCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
                if (pSprite != NULL) {
                    CCreatureFileHeader& header = pSprite->m_baseStats;
                    header.m_STRBase = 18;
                    header.m_INTBase = 18;
                    header.m_WISBase = 18;
                    header.m_DEXBase = 18;
                    header.m_CONBase = 18;
                    header.m_CHRBase = 18;
                    // Together with a strength of 18 this gives the exceptional score 18/100.
                    header.m_STRExtraBase = 100;
                    // Redrawn before the release, while pSprite is still guaranteed to be valid.
                    UpdatePopupPanel(PANEL_ABILITIES, pSprite);
                    ReleaseCharacterAccess(nId, TRUE, CGameObjectArray::THREAD_ASYNCH);
                }
            } else if (nKey == 'E' && pTop == NULL) {
                // Ctrl+E works only with no popup open, so the party is not created in the middle
                // of a step.
                CreatePremadeParty();
            }
            break;
        }
        }
    }
}

void CScreenCreateChar::OnMouseMove(LONG x, LONG y)
{
    // Cleared before the controls see the move, so that afterwards it tells whether one of them
    // handled the hover itself.
    m_bHoverHandled = 0;
    m_cUIManager.OnMouseMove(x, y);
    CUIPanel* pTop = GetTopPopup();
    if (pTop != NULL && pTop->m_nID == PANEL_LEARN_MAGE_SPELLS) {
        if (m_bHoverHandled) {
            m_bHoverHandled = 0;
        } else if (m_nPanelHelpStrRef != m_nShownHelpStrRef) {
            m_nShownHelpStrRef = m_nPanelHelpStrRef;
            UpdateHelp(PANEL_LEARN_MAGE_SPELLS, 27, m_nPanelHelpStrRef);
        }
    }
}

void CScreenCreateChar::OnLButtonDblClk(LONG x, LONG y)
{
    m_cUIManager.OnLButtonDblClk(x, y);
}

void CScreenCreateChar::OnLButtonDown(LONG x, LONG y)
{
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        // The cursor is marked as pressed before the interface gets the click; on release the
        // order is reversed, so the handlers see it pressed both times.
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = TRUE;
    }
    m_cUIManager.OnLButtonDown(x, y);
}

void CScreenCreateChar::OnLButtonUp(LONG x, LONG y)
{
    m_cUIManager.OnLButtonUp(x, y);
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->m_bPressed = FALSE;
    }
}

void CScreenCreateChar::OnRButtonDown(LONG x, LONG y)
{
    m_cUIManager.OnRButtonDown(x, y);
}

void CScreenCreateChar::OnRButtonUp(LONG x, LONG y)
{
    m_cUIManager.OnRButtonUp(x, y);
}

void CScreenCreateChar::TimerAsynchronousUpdate()
{
    if (g_pTavrelTessel != NULL) {
        CNetwork& network = g_pTavrelTessel->cNetwork;
        // The order matters: MakePlayersVisible does work and runs on clients too whenever a
        // session is open. Only a host that gets 1 back sends the settings on.
        if (network.GetSessionOpen() && network.MakePlayersVisible() == 1 && network.GetSessionHosting()) {
            g_pTavrelTessel->GetTavrelMessage()->SendSettings(CString(""));
        }
    }
    // The cursor is set to its default first and applied to the video mode last, so a change made
    // during TimerUpdate still counts in this tick.
    SetCursor(0);
    m_cUIManager.TimerUpdate();
    if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_pObjectCursor != NULL) {
        g_pTavrelTessel->m_pObjectCursor->ApplyToVidMode(pVidMode);
    }
}

void CScreenCreateChar::TimerSynchronousUpdate()
{
    // Drawing has to be complete before the flip below puts the frame on screen.
    m_cUIManager.Render();
    // Our screens present their own frame: the shell's loop does not flip for them.
    if (pVidMode != NULL) {
        pVidMode->Flip(TRUE);
    }
}

void CScreenCreateChar::CleanUp()
{
    // Open popups are taken down through the stack, so the main panel is not left disabled behind
    // them.
    DismissAllPopups();
}
