// The record screen's customisation controls (see CScreenCharacterControls.h): the portrait
// pictures, the lists whose line choice goes to the screen, the default-portrait arrows, the
// custom-portrait button and the sound sample button.
#include "CScreenCharacterControls.h"

#include "CGameSprite.h"
#include "CScreenCharacter.h"
#include "CUIPanel.h"
#include "TsAssert.h"

namespace {

// Handed to RenderPortrait by the two picture classes below; which of the names is used depends on
// the panel and the control.
const char* const DEFAULT_SMALL_PORTRAIT = "noportsm";
const char* const DEFAULT_LARGE_PORTRAIT = "noportlg";

void SetCaption(CUIControlButton* pButton, STRREF strRef)
{
    pButton->SetText(CTavrelEngine::FetchString(strRef));
}

// One step through the default portraits of the character's sex: the popup's pending small and
// medium pictures become the new portrait's, and the popup is refreshed (its update: its reset
// would start the cycle again at the first portrait).
void StepDefaultPortrait(CUIControlButton* pButton, BOOL bNext)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr) {
        return;
    }
    // The access must last to the end of the function, because the step, the name lookup and the
    // popup update all use the sprite it gives.
    CScreenCharacter::CCharacterAccess access(*pCharacter, pCharacter->GetActionCharacterId());
    CGameSprite* pSprite = access.Sprite();
    if (pSprite == nullptr) {
        return;
    }
    // The step comes before the name is read. The screen keeps the position in the cycle, so
    // reading first would give the portrait that is already on show.
    if (bNext) {
        pCharacter->NextDefaultPortrait(pSprite);
    } else {
        pCharacter->PreviousDefaultPortrait(pSprite);
    }
    const CString sBase = pCharacter->GetDefaultPortrait(pSprite);
    // The two names differ only in their last letter: a base name of "ABC" gives "ABCS" here and
    // "ABCM" below. The member named for the large portrait receives the "M" picture.
    pCharacter->m_resRefSmallPortrait = CResRef(static_cast<const char*>(sBase + "S"));
    pCharacter->m_resRefLargePortrait = CResRef(static_cast<const char*>(sBase + "M"));
    // The panel id comes from the button that was clicked, so the function isn't tied to one
    // popup.
    pCharacter->UpdatePopupPanel(pButton->m_pPanel->m_nID, pSprite);
}

} // namespace

// ---- pictures ----

CUIControlButtonCharacterPortraitPicture::CUIControlButtonCharacterPortraitPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonCharGenPortrait(pPanel, pControlInfo, 0)
{
}

CUIControlButtonCharacterPortraitPicture::~CUIControlButtonCharacterPortraitPicture() = default;

// The picture class is used for more than one place, so the default name is chosen at each render
// from the panel and control ids.
BOOL CUIControlButtonCharacterPortraitPicture::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // Both ids must match, because control ids are unique only within a panel. Control 1 of the
    // portrait list panel gets "noportsm"; control 1 of another panel, or another control of this
    // panel, gets "noportlg".
    const BOOL bSmall
        = m_pPanel != nullptr && m_pPanel->m_nID == CScreenCharacter::PANEL_PORTRAIT_LIST && m_nID == 1;
    return RenderPortrait(bSmall ? DEFAULT_SMALL_PORTRAIT : DEFAULT_LARGE_PORTRAIT, FALSE);
}

CUIControlButtonCharacterDualClassPortrait::CUIControlButtonCharacterDualClassPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonCharGenPortrait(pPanel, pControlInfo, 0)
{
}

CUIControlButtonCharacterDualClassPortrait::~CUIControlButtonCharacterDualClassPortrait() = default;

// Has no small variant, so the default is the large picture whatever the control id.
BOOL CUIControlButtonCharacterDualClassPortrait::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    return RenderPortrait(DEFAULT_LARGE_PORTRAIT, FALSE);
}

// ---- lists ----

CUIControlTextDisplayCharacterList::CUIControlTextDisplayCharacterList(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    // A line under the pointer is lit: the list takes the mouse moves, and so does its panel.
    SetNeedMouseMove();
    SetReceiveMouseMove();
}

CUIControlTextDisplayCharacterList::~CUIControlTextDisplayCharacterList() = default;

// One list class serves several popups. The panel id and then the control id decide which
// operation of the screen receives the chosen row; a new list of this class needs its own case
// here.
void CUIControlTextDisplayCharacterList::OnItemSelected(LONG nItemData)
{
    CScreenCharacter* pCharacter = GetRecordScreen();
    if (pCharacter == nullptr || m_pPanel == nullptr) {
        return;
    }
    // The item data of a line is taken as its row number, so whoever fills these lists has to
    // store the row there.
    const INT nRow = static_cast<INT>(nItemData);
    switch (m_pPanel->m_nID) {
    case CScreenCharacter::PANEL_SCRIPTS:
        // The same control id means different things on different panels: 2 is the script list
        // here but the large-portrait list on the portrait panel. A handled choice returns at
        // once, while an unknown control breaks out to the warning below.
        if (m_nID == 2) {
            // The script choice refreshes panel 11 itself.
            pCharacter->OnScriptItemSelect(nRow);
            return;
        }
        break;
    case CScreenCharacter::PANEL_EXPORT:
        if (m_nID == 0) {
            pCharacter->OnCharacterItemSelect(nRow);
            return;
        }
        break;
    case CScreenCharacter::PANEL_PORTRAIT_LIST:
        // This panel has two lists, so the control id tells the large pictures (2) from the small
        // ones (3).
        if (m_nID == 2) {
            pCharacter->OnLargePortraitItemSelect(nRow);
            return;
        }
        if (m_nID == 3) {
            pCharacter->OnSmallPortraitItemSelect(nRow);
            return;
        }
        break;
    default:
        break;
    }
    // Reached only when no case took the row. The choice is dropped and the screen stays
    // unchanged.
    WarningFailed(__LINE__, __FILE__, "FALSE", "a character list in a place without a list");
}

// ---- appearance popup ----

CUIControlButtonCharacterPortraitPrevious::CUIControlButtonCharacterPortraitPrevious(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterPortraitPrevious::~CUIControlButtonCharacterPortraitPrevious() = default;

void CUIControlButtonCharacterPortraitPrevious::OnLButtonClick(int /*x*/, int /*y*/)
{
    // FALSE steps backwards. The Next button makes the same call with TRUE, so both arrows share
    // the access, the naming and the refresh.
    StepDefaultPortrait(this, FALSE);
}

CUIControlButtonCharacterPortraitNext::CUIControlButtonCharacterPortraitNext(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharacterPortraitNext::~CUIControlButtonCharacterPortraitNext() = default;

void CUIControlButtonCharacterPortraitNext::OnLButtonClick(int /*x*/, int /*y*/)
{
    StepDefaultPortrait(this, TRUE);
}

CUIControlButtonCharacterCustomPortrait::CUIControlButtonCharacterCustomPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, 17545);
}

CUIControlButtonCharacterCustomPortrait::~CUIControlButtonCharacterCustomPortrait() = default;

// Changes no portrait itself; the screen's operation takes over from here. Without a record screen
// the click does nothing.
void CUIControlButtonCharacterCustomPortrait::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        pCharacter->OnPortraitPickerButtonClick();
    }
}

// ---- sound popup ----

CUIControlButtonCharacterPlaySound::CUIControlButtonCharacterPlaySound(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, 17318);
}

CUIControlButtonCharacterPlaySound::~CUIControlButtonCharacterPlaySound() = default;

void CUIControlButtonCharacterPlaySound::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCharacter* pCharacter = GetRecordScreen()) {
        // The button passes no sound along, so the choice of the sample is left entirely to the
        // screen.
        pCharacter->PlaySoundSample();
    }
}
