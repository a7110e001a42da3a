// The record screen's command buttons (see CScreenCharacterControls.h): the buttons of the main
// panel, the ends of the popups, the statistics popup's buttons, the message answers, the
// customisation menu and the biography editor's Revert and Clear.
#include "CScreenCharacterControls.h"

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "CUIControlEditMultiLine.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

// Shared by the constructors here that set a caption: the string reference is turned into text
// once, when the button is built, so the caption isn't fetched again by the click handlers.
void SetCaption(CUIControlButton* pButton, STRREF strRef)
{
    pButton->SetText(CTavrelEngine::FetchString(strRef));
}

// The customisation menu's entries: control id, caption and the popup it opens.
struct SCustomizeEntry {
    // Compared with the button's own m_nID, so it must equal the control's id in the panel layout.
    DWORD nControl;
    STRREF strCaption;
    // Holds a plain operation of the screen with no arguments and no result. It is called through
    // a CScreenCharacter pointer, so the caller has to check that pointer first.
    void (CScreenCharacter::*pAction)();
};

// The constructor and the click of the menu button both look their entry up here, which keeps
// caption and action together. The ids have a gap (3 is followed by 9), so an entry can't be found
// by using the id as an index.
const SCustomizeEntry CUSTOMIZE_ENTRIES[] = {
    { 0, 11961, &CScreenCharacter::OnCustomizePortraitButtonClick },
    { 1, 10647, &CScreenCharacter::OnCustomizeSoundButtonClick },
    { 2, 10646, &CScreenCharacter::OnCustomizeColorButtonClick },
    { 3, 17111, &CScreenCharacter::OnCustomizeScriptButtonClick },
    { 9, 18003, &CScreenCharacter::OnCustomizeBiographyButtonClick },
};

// The menu entry of a control id; NULL (with a warning) for an id the menu does not have.
const SCustomizeEntry* CustomizeEntry(DWORD nControl)
{
    // A linear search by id. Id 9 gives caption 18003 and the biography popup; id 4 matches
    // nothing, runs off the end of the table and reaches the warning.
    for (const SCustomizeEntry& entry : CUSTOMIZE_ENTRIES) {
        if (entry.nControl == nControl) {
            return &entry;
        }
    }
    WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    // Both callers handle this NULL: the constructor falls back to another caption reference and
    // the click does nothing.
    return nullptr;
}

// The id of the text field that Clear looks up on its own panel. The control found there must be a
// CUIControlEditMultiLine, or Clear gives up with a warning.
constexpr DWORD BIOGRAPHY_EDIT = 4;

} // namespace

// A command button: its caption and the screen's operation its click calls.
#define RECORD_COMMAND_BUTTON(T, CAPTION, CALL)                                                               \
    T::T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)                                             \
        : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)                                             \
    {                                                                                                          \
        SetCaption(this, CAPTION);                                                                             \
    }                                                                                                          \
    T::~T() = default;                                                                                         \
    void T::OnLButtonClick(int /*x*/, int /*y*/)                                                               \
    {                                                                                                          \
        if (CScreenCharacter* pCharacter = GetRecordScreen()) {                                               \
            pCharacter->CALL;                                                                                  \
        }                                                                                                      \
    }

// Each use of the macro defines the constructor, the destructor and the click of one class, which
// must already be declared with those members. The last argument carries its own parentheses
// because it is pasted after "pCharacter->". The generated click takes neither the render lock nor
// the character, so an operation that needs them has to take them itself. Several classes may
// share one operation: three of them end in OnDoneButtonClick, one with a different caption.
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterDualClass, 7174, OnDualClassButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterInformation, 11946, OnStatisticsButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterExport, 13956, OnExportButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterLevelUp, 7175, OnLevelUpButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterCustomize, 10645, OnCustomizeButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterWorldReturn, 16559, OnReturnToWorldButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterTextView, 61265, OnClassDescriptionButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterDone, 11973, OnDoneButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterLevelUpDone, 11962, OnDoneButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterInformationDone, 11973, OnDoneButtonClick())
RECORD_COMMAND_BUTTON(CUIControlButtonCharacterBiography, 18003, OnBiographyButtonClick())

#undef RECORD_COMMAND_BUTTON

CUIControlButtonCharacterCancel::CUIControlButtonCharacterCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    // The caption is the same on whichever panel holds the button, although the click below
    // depends on the panel.
    SetCaption(this, 13727);
}

CUIControlButtonCharacterCancel::~CUIControlButtonCharacterCancel() = default;

// One class serves several popups, so the meaning of the click is chosen when it happens, from the
// panel id and the screen's mode.
void CUIControlButtonCharacterCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    // Both conditions are needed. On the level-up panel outside creation mode the button switches
    // the information view and doesn't cancel. On the same panel in creation mode, or on another
    // panel, it goes to the ordinary cancel.
    if (m_pPanel->m_nID == CScreenCharacter::PANEL_LEVELUP && !pCharacter->m_bCreationMode) {
        pCharacter->ToggleLevelUpInformation();
    } else {
        pCharacter->OnCancelButtonClick();
    }
}

CUIControlButtonCharacterErrorButton::CUIControlButtonCharacterErrorButton(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterErrorButton::~CUIControlButtonCharacterErrorButton() = default;

// The button keeps no answer of its own: its control id is the answer handed to the screen.
// Renumbering these controls in the layout would therefore change which answer the screen
// receives.
void CUIControlButtonCharacterErrorButton::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        pCharacter->OnErrorButtonClick(static_cast<INT>(m_nID));
    }
}

// ---- the customisation menu ----

CUIControlButtonCharacterCustomizeMenu::CUIControlButtonCharacterCustomizeMenu(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    // The base constructor has already run here, so m_nID is set and can be used for the lookup.
    const SCustomizeEntry* pEntry = CustomizeEntry(m_nID);
    // An id outside the table still gives a constructed button, with -1 as its string reference.
    SetCaption(this, pEntry != nullptr ? pEntry->strCaption : static_cast<STRREF>(-1));
}

CUIControlButtonCharacterCustomizeMenu::~CUIControlButtonCharacterCustomizeMenu() = default;

void CUIControlButtonCharacterCustomizeMenu::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    // The entry is looked up again at each click and isn't kept from the constructor. For an id
    // outside the table this repeats the warning and opens nothing.
    if (const SCustomizeEntry* pEntry = CustomizeEntry(m_nID)) {
        (pCharacter->*pEntry->pAction)();
    }
}

// ---- the biography editor ----

CUIControlButtonCharacterBiographyEditor::CUIControlButtonCharacterBiographyEditor(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterBiographyEditor::~CUIControlButtonCharacterBiographyEditor() = default;

// Revert and Clear inherit these three mouse handlers. While the button is disabled the press is
// refused with FALSE and the base class never sees it.
BOOL CUIControlButtonCharacterBiographyEditor::OnLButtonDown(int x, int y)
{
    return GetEnabled() ? CUIControlButton::OnLButtonDown(x, y) : FALSE;
}

void CUIControlButtonCharacterBiographyEditor::OnLButtonUp(int x, int y)
{
    if (GetEnabled()) {
        CUIControlButton::OnLButtonUp(x, y);
    }
}

// A double click arrives through its own handler, so it needs the same test as a single press;
// without it a disabled button would still pass the second click to the base class.
BOOL CUIControlButtonCharacterBiographyEditor::OnLButtonDblClk(int x, int y)
{
    return GetEnabled() ? CUIControlButton::OnLButtonDblClk(x, y) : FALSE;
}

CUIControlButtonCharacterBiographyRevert::CUIControlButtonCharacterBiographyRevert(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonCharacterBiographyEditor(pPanel, pControlInfo)
{
    SetCaption(this, 2240);
}

CUIControlButtonCharacterBiographyRevert::~CUIControlButtonCharacterBiographyRevert() = default;

// Works in two steps: under the character access it finds the slot and closes the popup, then,
// with the access released, it stores the default text for that slot.
void CUIControlButtonCharacterBiographyRevert::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // The enabled state is tested again here, so a click that reaches this method without passing
    // the mouse handlers above still changes nothing.
    if (pCharacter == nullptr || pGame == nullptr || !GetEnabled()) {
        return;
    }
    // Declared outside the inner block because it has to outlive the access. A value below 0 means
    // that there is no slot to store to.
    SHORT nSlot = -1;
    {
        // Takes the character selected on the record screen, not GetActionCharacterId as the
        // colour and portrait controls do.
        CScreenCharacter::CCharacterAccess access(
            *pCharacter, CScreenCharacter::GetCharacterId(pCharacter->m_nSelectedCharacter));
        CGameSprite* pSprite = access.Sprite();
        if (pSprite == nullptr) {
            return;
        }
        nSlot = pGame->GetCharacterSlotFromId(access.Id());
        // Needs the sprite, so it must stay inside the block. The popup closes even when no slot
        // was found.
        pCharacter->DismissPopup(pSprite);
    }
    // The biography is stored after the character is released: in a session the store sends it.
    if (nSlot >= 0) {
        // The slot also chooses the default text. The cast to BYTE relies on the test above: -1
        // would turn into 255.
        pGame->SetCharacterBiography(static_cast<BYTE>(nSlot),
            CTavrelEngine::FetchString(DefaultBiography(nSlot)));
    }
}

CUIControlButtonCharacterBiographyClear::CUIControlButtonCharacterBiographyClear(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonCharacterBiographyEditor(pPanel, pControlInfo)
{
    SetCaption(this, 34881);
}

CUIControlButtonCharacterBiographyClear::~CUIControlButtonCharacterBiographyClear() = default;

// Empties only the text on show. Unlike Revert, it neither calls SetCharacterBiography nor closes
// the popup.
void CUIControlButtonCharacterBiographyClear::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr || !GetEnabled()) {
        return;
    }
    // The cast gives NULL both for a missing control and for one of another type, so one test
    // covers the two cases.
    auto* pEdit = dynamic_cast<CUIControlEditMultiLine*>(m_pPanel->GetControl(BIOGRAPHY_EDIT));
    if (pEdit == nullptr) {
        TESSEL_WARNING(pEdit != nullptr);
        return;
    }
    // Taken at once and held to the end of the method, so the emptied text and the new capture
    // change under a single hold of the render lock.
    CSingleLock lock(&pCharacter->GetRenderLock(), TRUE);
    pEdit->ClearText();
    pCharacter->m_cUIManager.SetCapture(pEdit, 2);
}
