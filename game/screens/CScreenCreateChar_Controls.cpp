// The control classes of the character generation screen (see CScreenCreateCharControls.h).
#include "CScreenCreateCharControls.h"

#include <new>

#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenCreateChar.h"
#include "CTavrelTessel.h"
#include "CUIControlEditMultiLine.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidBitmap.h"
#include "CreateUIControl.h"
#include "afx/CSingleLock.h"

namespace {

// The unnamed namespace keeps this helper local to the file, so it does not clash with the
// function of the same name beside the colour controls. It may return null after reporting, and
// callers have to test for that.
CScreenCreateChar* CreateCharScreen()
{
    CScreenCreateChar* pCreateChar
        = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineCreateChar : nullptr;
    if (pCreateChar == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pCreateChar != NULL", nullptr);
    }
    return pCreateChar;
}

// Each non-null result must be handed back through GiveSprite with the same id, bDeny and nThread.
// After a null result there is nothing to give back.
CGameSprite* TakeSprite(LONG id, BOOL bDeny, BYTE nThread)
{
    return CScreenCreateChar::GetCharacterAccess(id, bDeny, nThread);
}

void GiveSprite(LONG id, BOOL bDeny, BYTE nThread)
{
    CScreenCreateChar::ReleaseCharacterAccess(id, bDeny, nThread);
}

// Runs fn(screen, creature) under the screen's render lock with exclusive access to the creature
// under construction; nothing when the creature cannot be reached.
template <class F> void WithCreature(F fn)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    // The lock comes before the creature and outlives it: GiveSprite runs at the end of the
    // function and the lock is released after it, when the scope closes. Code that needs both
    // should keep this order.
    CSingleLock lock(&pCreateChar->GetRenderLock(), TRUE);
    const LONG id = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = TakeSprite(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == nullptr) {
        return;
    }
    // The creature pointer is covered by the access only while fn runs, so fn must not store it
    // for later use. fn also must not release the creature itself, since that is done right after
    // it returns.
    fn(pCreateChar, pSprite);
    GiveSprite(id, TRUE, CGameObjectArray::THREAD_ASYNCH);
}

void SetButtonText(CUIControlButton* pButton, STRREF strref)
{
    // The string is fetched once, when the control is built. The constructors below use this to
    // set their fixed labels.
    pButton->SetText(CTavrelEngine::FetchString(strref));
}

} // namespace

// ---- main panel ------------------------------------------------------------------------------------

CUIControlButtonCharGenStep::CUIControlButtonCharGenStep(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    // Indexed by the control id, so the order matters and is not numeric: id 2 shows string 11959
    // and id 3 shows 11958. The array size and the bound in the test below have to change
    // together.
    static const STRREF TEXTS[8] = { 11956, 11957, 11959, 11958, 11960, 17372, 11961, 11963 };
    if (m_nID < 8) {
        SetButtonText(this, TEXTS[m_nID]);
    } else {
        // An id outside the table is reported, and the button still gets a text through string
        // reference -1 instead of reading past the array.
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        SetButtonText(this, static_cast<STRREF>(-1));
    }
}

CUIControlButtonCharGenStep::~CUIControlButtonCharGenStep() = default;

void CUIControlButtonCharGenStep::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        // All eight step buttons end in this one call, which passes no id. The screen itself
        // decides what the click means.
        pCreateChar->OnStepButtonClick();
    }
}

CUIControlButtonCharGenStepBack::CUIControlButtonCharGenStepBack(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    // The same string as on the popups' back button, but the actions differ: this one calls
    // OnStepBackButtonClick, the other one cancels the top popup.
    SetButtonText(this, 15416);
}

CUIControlButtonCharGenStepBack::~CUIControlButtonCharGenStepBack() = default;

void CUIControlButtonCharGenStepBack::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->OnStepBackButtonClick();
    }
}

CUIControlButtonCharGenImport::CUIControlButtonCharGenImport(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 13955);
}

CUIControlButtonCharGenImport::~CUIControlButtonCharGenImport() = default;

void CUIControlButtonCharGenImport::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->OnImportButtonClick();
    }
}

// No label is set here, unlike the constructors of the other buttons on the main panel.
CUIControlButtonCharGenAccept::CUIControlButtonCharGenAccept(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenAccept::~CUIControlButtonCharGenAccept() = default;

CUIControlButtonCharGenCancel::CUIControlButtonCharGenCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 13727);
}

CUIControlButtonCharGenCancel::~CUIControlButtonCharGenCancel() = default;

void CUIControlButtonCharGenCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->CancelCreateChar();
    }
}

CUIControlButtonCharGenBiography::CUIControlButtonCharGenBiography(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetButtonText(this, 18003);
}

CUIControlButtonCharGenBiography::~CUIControlButtonCharGenBiography() = default;

BOOL CUIControlButtonCharGenBiography::OnLButtonDown(int x, int y)
{
    // While the button is disabled the press is refused with FALSE and does not reach the base
    // class. The release and the double click are guarded in the same way, so the base class sees
    // none of the three.
    return m_bEnabled ? CUIControlButton::OnLButtonDown(x, y) : FALSE;
}

void CUIControlButtonCharGenBiography::OnLButtonUp(int x, int y)
{
    if (m_bEnabled) {
        CUIControlButton::OnLButtonUp(x, y);
    }
}

BOOL CUIControlButtonCharGenBiography::OnLButtonDblClk(int x, int y)
{
    return m_bEnabled ? CUIControlButton::OnLButtonDblClk(x, y) : FALSE;
}

void CUIControlButtonCharGenBiography::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Tested here as well, so a click that arrives without going through the guarded handlers
    // above has no effect on a disabled button.
    if (!m_bEnabled) {
        return;
    }
    // The manager's render lock is held around WithCreature, which takes the screen's render lock
    // and then the creature. The import kind button nests them in the same order.
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    WithCreature(
        [](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) { pCreateChar->SummonPopup(23, pSprite); });
}

// ---- popups ------------------------------------------------------------------------------------------

CUIControlButtonCharGenDone::CUIControlButtonCharGenDone(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 11973);
}

CUIControlButtonCharGenDone::~CUIControlButtonCharGenDone() = default;

void CUIControlButtonCharGenDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->OnDoneButtonClick();
    }
}

CUIControlButtonCharGenBack::CUIControlButtonCharGenBack(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 15416);
}

CUIControlButtonCharGenBack::~CUIControlButtonCharGenBack() = default;

void CUIControlButtonCharGenBack::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        // Closes whichever popup is on top, so the same class can serve several popups without
        // knowing its panel.
        pCreateChar->CancelTopPopup();
    }
}

CUIControlButtonCharGenMultiClass::CUIControlButtonCharGenMultiClass(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 11993);
}

CUIControlButtonCharGenMultiClass::~CUIControlButtonCharGenMultiClass() = default;

void CUIControlButtonCharGenMultiClass::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    // Done by hand instead of through WithCreature because FALSE asks for shared access, while
    // WithCreature takes the creature exclusively.
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    const LONG id = pCreateChar->GetSpriteId();
    CGameSprite* pSprite = TakeSprite(id, FALSE, CGameObjectArray::THREAD_ASYNCH);
    if (pSprite == nullptr) {
        return;
    }
    pCreateChar->SummonPopup(10, pSprite);
    // Must repeat the FALSE and the thread given to TakeSprite. The render lock is still held here
    // and is released when the method returns.
    GiveSprite(id, FALSE, CGameObjectArray::THREAD_ASYNCH);
}

CUIControlButtonCharGenCustomPortrait::CUIControlButtonCharGenCustomPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetButtonText(this, 17545);
}

CUIControlButtonCharGenCustomPortrait::~CUIControlButtonCharGenCustomPortrait() = default;

void CUIControlButtonCharGenCustomPortrait::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    // Called under the render lock but without taking the creature first, unlike the multi-class
    // button, which passes one to SummonPopup.
    pCreateChar->OpenCustomPortraitPopup();
}

CUIControlButtonCharGenPlaySound::CUIControlButtonCharGenPlaySound(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetButtonText(this, 17318);
}

CUIControlButtonCharGenPlaySound::~CUIControlButtonCharGenPlaySound() = default;

void CUIControlButtonCharGenPlaySound::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->PlaySoundSample();
    }
}

CUIControlButtonCharGenImportKind::CUIControlButtonCharGenImportKind(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The lookup is kept apart from the constructor so that an id without a text can be reported.
    // The text is still set in that case, from string reference -1.
    const STRREF strref = GetTextRef(m_nID);
    if (strref == static_cast<STRREF>(-1)) {
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    SetText(CTavrelEngine::FetchString(strref));
}

CUIControlButtonCharGenImportKind::~CUIControlButtonCharGenImportKind() = default;

// Pairs with the switch in OnLButtonClick: ids 1 and 2 name the two import sources and id 3
// carries the same string as the cancel button. A new id has to be added in both places.
STRREF CUIControlButtonCharGenImportKind::GetTextRef(DWORD nId)
{
    switch (nId) {
    case 1:
        return 53604;
    case 2:
        return 53602;
    case 3:
        return 13727;
    default:
        return static_cast<STRREF>(-1);
    }
}

void CUIControlButtonCharGenImportKind::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    switch (m_nID) {
    case 1:
    case 2: {
        // The braces of this case end the lock's scope before the break, so the cancel case below
        // runs without it.
        CSingleLock lock(&GetManager()->m_csRender, TRUE);
        // The ids count from 1 and the sources from 0: button 1 stores source 0 and button 2
        // stores source 1.
        const LONG nSource = m_nID == 1 ? 0 : 1;
        WithCreature([nSource](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
            // Set before SwitchPopup so that the new source is already in place when panel 20
            // comes up. Both steps run inside one WithCreature call and are skipped together if
            // the creature cannot be reached.
            pScreen->m_nImportSource = nSource;
            pScreen->SwitchPopup(20, pSprite);
        });
        break;
    }
    case 3:
        // Cancelling needs neither the import source nor the creature, so it goes straight to the
        // screen.
        pCreateChar->CancelTopPopup();
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

CUIControlButtonCharGenBiographyClear::CUIControlButtonCharGenBiographyClear(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetButtonText(this, 34881);
}

CUIControlButtonCharGenBiographyClear::~CUIControlButtonCharGenBiographyClear() = default;

BOOL CUIControlButtonCharGenBiographyClear::OnLButtonDown(int x, int y)
{
    // Follows the same scheme as the biography button: a disabled button refuses the press with
    // FALSE, and the base class gets no mouse event from these handlers.
    return m_bEnabled ? CUIControlButton::OnLButtonDown(x, y) : FALSE;
}

void CUIControlButtonCharGenBiographyClear::OnLButtonUp(int x, int y)
{
    if (m_bEnabled) {
        CUIControlButton::OnLButtonUp(x, y);
    }
}

BOOL CUIControlButtonCharGenBiographyClear::OnLButtonDblClk(int x, int y)
{
    return m_bEnabled ? CUIControlButton::OnLButtonDblClk(x, y) : FALSE;
}

void CUIControlButtonCharGenBiographyClear::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (!m_bEnabled) {
        return;
    }
    // The text field must be control 3 of the panel this button sits on. The dynamic_cast gives
    // null both when there is no such control and when it is of another type, so one test covers
    // the two cases.
    CUIControlEditMultiLine* pEdit = dynamic_cast<CUIControlEditMultiLine*>(m_pPanel->GetControl(3));
    if (pEdit == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pEdit != NULL", nullptr);
        return;
    }
    pEdit->ClearText();
    // The click went to this button, so the keyboard is handed to the field explicitly and the
    // player can type at once after clearing.
    GetManager()->SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
}

// ---- portraits ---------------------------------------------------------------------------------------

CUIControlButtonCharGenPortrait::CUIControlButtonCharGenPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

// Lets a derived class choose the mouse buttons it reacts to; the preview uses it to pass 0.
CUIControlButtonCharGenPortrait::CUIControlButtonCharGenPortrait(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons)
    : CUIControlButton(pPanel, pControlInfo, nMouseButtons, 1)
{
}

CUIControlButtonCharGenPortrait::~CUIControlButtonCharGenPortrait() = default;

// Deliberately empty body as far as behaviour goes: a click on a portrait starts no action,
// although the button accepts the left mouse button.
void CUIControlButtonCharGenPortrait::OnLButtonClick(int /*x*/, int /*y*/) { }

// Stores a new portrait name and asks for a redraw. Giving the name already shown returns early
// and causes no redraw, so callers may set it repeatedly at little cost.
void CUIControlButtonCharGenPortrait::SetPortrait(const CResRef& cResPortrait)
{
    CUIManager* pManager = GetManager();
    {
        // The lock is taken only if there is a manager; without one the name is compared and
        // stored unlocked. The inner braces release the lock before InvalidateRect is called.
        CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
        if (m_cResPortrait == cResPortrait) {
            return;
        }
        m_cResPortrait = cResPortrait;
    }
    InvalidateRect();
}

CResRef CUIControlButtonCharGenPortrait::GetPortrait() const
{
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != nullptr ? &pManager->m_csRender : nullptr, pManager != nullptr);
    // Returns a copy made under the same lock that SetPortrait writes under, so a render works
    // with one complete name even if the portrait is changed meanwhile.
    return m_cResPortrait;
}

BOOL CUIControlButtonCharGenPortrait::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // Only control 1 of panel 18 falls back to the small placeholder. Control 1 on another panel,
    // or a control without a panel, uses the large one.
    const BOOL bSmall = m_pPanel != nullptr && m_pPanel->m_nID == 18 && m_nID == 1;
    return RenderPortrait(bSmall ? "noportsm" : "noportlg", FALSE);
}

// Draws the stored portrait, or the picture named by szDefault if the stored one cannot be used.
// The caller must have got TRUE from BeginRender first, as both Render methods do. FALSE means
// that nothing could be drawn.
BOOL CUIControlButtonCharGenPortrait::RenderPortrait(const char* szDefault, BOOL bCentre)
{
    const CResRef cResName = GetPortrait();
    // No portrait chosen is a different case from a bad one: an empty name or NONE draws nothing
    // at all, not even the placeholder.
    if (cResName.IsEmpty() || cResName == "NONE") {
        return FALSE;
    }
    const BOOL bDoubleSize = IsDoubleSize();
    CVidBitmap bitmap(cResName, bDoubleSize);
    // The resource is tested before the bit count is read. A portrait must exist and have 24 or 8
    // bits per pixel; a 16-bit picture, for example, is replaced by the placeholder.
    BOOL bUsable = bitmap.m_resBitmap.GetRes() != nullptr;
    if (bUsable) {
        const WORD nBits = bitmap.GetBitCount(FALSE);
        bUsable = nBits == 24 || nBits == 8;
    }
    CVidBitmap defaultBitmap(CResRef(szDefault), bDoubleSize);
    CVidBitmap& drawn = bUsable ? bitmap : defaultBitmap;
    CSize size(0, 0);
    // This test applies to whichever bitmap was picked, so a missing placeholder also ends here
    // with FALSE. The size it fills in is needed for the centring below.
    if (drawn.m_resBitmap.GetRes() == nullptr || !drawn.GetImageDimensions(size, FALSE)) {
        return FALSE;
    }
    const RECT rScreen = GetScreenRect();
    int x = rScreen.left;
    int y = rScreen.top;
    // Centring needs the picture to be smaller in both directions. In a control of 210 by 330 a
    // picture of 110 by 170 moves 50 right and 80 down; one of 110 by 330 stays at the top left
    // corner, because its height is not smaller.
    if (bCentre && size.cx < m_nWidth && size.cy < m_nHeight) {
        x += (m_nWidth - size.cx) / 2;
        y += (m_nHeight - size.cy) / 2;
    }
    return drawn.Render(0, x, y, CRect(m_rClip), 0, FALSE);
}

// Passing 0 for the mouse buttons makes this a display that answers to none of them, unlike the
// portrait it derives from.
CUIControlButtonCharGenPortraitPreview::CUIControlButtonCharGenPortraitPreview(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonCharGenPortrait(pPanel, pControlInfo, 0)
{
}

CUIControlButtonCharGenPortraitPreview::~CUIControlButtonCharGenPortraitPreview() = default;

BOOL CUIControlButtonCharGenPortraitPreview::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // Differs from the base class in two ways: the placeholder is the large one on any panel, and
    // a small picture is centred instead of being drawn at the corner.
    return RenderPortrait("noportlg", TRUE);
}

CUIControlButtonCharGenPortraitPrevious::CUIControlButtonCharGenPortraitPrevious(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenPortraitPrevious::~CUIControlButtonCharGenPortraitPrevious() = default;

namespace {

// Moves the portrait choice one way and stores base + "S" and base + "M" as the creature's small
// and large portraits; then panel 11 is refreshed.
void StepPortrait(BOOL bNext)
{
    WithCreature([bNext](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        if (bNext) {
            pCreateChar->NextPortrait(pSprite);
        } else {
            pCreateChar->PreviousPortrait(pSprite);
        }
        // Read after the step above, so the base name belongs to the new choice. With a base of
        // ABC the creature gets ABCS as its small portrait and ABCM as its large one.
        const CString sBase = pCreateChar->GetPortraitBase(pSprite);
        CResRef(sBase + "S").CopyToBytes(pSprite->m_baseStats.m_portraitSmall);
        CResRef(sBase + "M").CopyToBytes(pSprite->m_baseStats.m_portraitLarge);
        // Comes last so that the panel is refreshed from a creature that already holds both new
        // names. All of this runs under one exclusive access, so the two names change together.
        pCreateChar->UpdatePopupPanel(11, pSprite);
    });
}

} // namespace

void CUIControlButtonCharGenPortraitPrevious::OnLButtonClick(int /*x*/, int /*y*/)
{
    StepPortrait(FALSE);
}

CUIControlButtonCharGenPortraitNext::CUIControlButtonCharGenPortraitNext(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonCharGenPortraitNext::~CUIControlButtonCharGenPortraitNext() = default;

void CUIControlButtonCharGenPortraitNext::OnLButtonClick(int /*x*/, int /*y*/)
{
    StepPortrait(TRUE);
}

// ---- lists -------------------------------------------------------------------------------------------

CUIControlTextDisplayCharGenList::CUIControlTextDisplayCharGenList(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    SetNeedMouseMove();
    SetReceiveMouseMove();
}

CUIControlTextDisplayCharGenList::~CUIControlTextDisplayCharGenList() = default;

void CUIControlTextDisplayCharGenPortraitList::OnItemSelected(LONG nItemData)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    // One class serves two lists and tells them apart by control id: control 2 sets the medium
    // portrait and control 4 the small one. Another id is reported and changes nothing.
    switch (m_nID) {
    case 2:
        pCreateChar->SetPortraitMediumSelection(nItemData);
        break;
    case 4:
        pCreateChar->SetPortraitSmallSelection(nItemData);
        break;
    default:
        WarningFailed(__LINE__, __FILE__, "FALSE", nullptr);
        break;
    }
}

void CUIControlTextDisplayCharGenSoundList::OnItemSelected(LONG nItemData)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->SetSoundSelection(nItemData);
    }
}

// A double click acts like the Done button. The position is ignored and no item is selected here,
// so the choice has to come through OnItemSelected. TRUE is returned even if there is no screen.
BOOL CUIControlTextDisplayCharGenImportList::OnLButtonDblClk(int /*x*/, int /*y*/)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->OnDoneButtonClick();
    }
    return TRUE;
}

void CUIControlTextDisplayCharGenImportList::OnItemSelected(LONG nItemData)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->SetImportSelection(nItemData);
    }
}

void CUIControlTextDisplayCharGenExportList::OnItemSelected(LONG nItemData)
{
    if (CScreenCreateChar* pCreateChar = CreateCharScreen()) {
        pCreateChar->SetExportSelection(nItemData);
    }
}

// ---- edit fields -------------------------------------------------------------------------------------

CUIControlEditCharGen::CUIControlEditCharGen(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditCharGen::~CUIControlEditCharGen() = default;

void CUIControlEditCharGen::OnKeyDown(WORD nKey)
{
    // The base class handles the key first, so the field's text is up to date when the panel is
    // refreshed below.
    CUIControlEdit::OnKeyDown(nKey);
    // Copied to a local so that the lambda can capture it by value; the control id is read through
    // the captured this.
    const DWORD nPanel = m_pPanel->m_nID;
    // On the name panel Return ends here: the Done logic runs through OnEditReturn alone.
    if (nPanel == 5 && nKey == 13) {
        return;
    }
    WithCreature([this, nPanel](CScreenCreateChar* pCreateChar, CGameSprite* pSprite) {
        // In control 7 a key press drops the choice made in the export list by setting it to -1,
        // so that the typed text and a selected entry do not stand side by side. This comes before
        // the refresh, which then sees the cleared choice.
        if (m_nID == 7) {
            pCreateChar->SetExportSelection(-1);
        }
        pCreateChar->UpdatePopupPanel(nPanel, pSprite);
    });
}

void CUIControlEditCharGen::OnEditReturn(CString /*sText*/)
{
    CScreenCreateChar* pCreateChar = CreateCharScreen();
    if (pCreateChar == nullptr) {
        return;
    }
    const DWORD nPanel = m_pPanel->m_nID;
    if (m_nID == 7) {
        // Return in control 7 clears the export choice just as typing does.
        pCreateChar->SetExportSelection(-1);
    }
    if (nPanel == 5) {
        // Called without taking the creature or the render lock here, and followed by a return, so
        // the panel is not refreshed after Done has run. On other panels Return leads only to the
        // refresh below.
        pCreateChar->OnDoneButtonClick();
        return;
    }
    WithCreature([nPanel](CScreenCreateChar* pScreen, CGameSprite* pSprite) {
        pScreen->UpdatePopupPanel(nPanel, pSprite);
    });
}

// ---- the factory's creators ----------------------------------------------------------------------------

void RegisterCreateCharUIControls()
{
    // Each entry pairs a class name with a creator for that same class. A control class added to
    // this file needs its own entry here, and the string has to be spelled with care because the
    // compiler does not compare it with the type.
    RegisterUIControlCreator(
        "CUIControlButtonCharGenStep", &CreateUIControlFromRecord<CUIControlButtonCharGenStep>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenStepBack", &CreateUIControlFromRecord<CUIControlButtonCharGenStepBack>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenImport", &CreateUIControlFromRecord<CUIControlButtonCharGenImport>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenAccept", &CreateUIControlFromRecord<CUIControlButtonCharGenAccept>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenDone", &CreateUIControlFromRecord<CUIControlButtonCharGenDone>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenBack", &CreateUIControlFromRecord<CUIControlButtonCharGenBack>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenCancel", &CreateUIControlFromRecord<CUIControlButtonCharGenCancel>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenMultiClass", &CreateUIControlFromRecord<CUIControlButtonCharGenMultiClass>);
    RegisterUIControlCreator("CUIControlButtonCharGenCustomPortrait",
        &CreateUIControlFromRecord<CUIControlButtonCharGenCustomPortrait>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenPlaySound", &CreateUIControlFromRecord<CUIControlButtonCharGenPlaySound>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenImportKind", &CreateUIControlFromRecord<CUIControlButtonCharGenImportKind>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenBiography", &CreateUIControlFromRecord<CUIControlButtonCharGenBiography>);
    RegisterUIControlCreator("CUIControlButtonCharGenBiographyClear",
        &CreateUIControlFromRecord<CUIControlButtonCharGenBiographyClear>);
    RegisterUIControlCreator(
        "CUIControlButtonCharGenPortrait", &CreateUIControlFromRecord<CUIControlButtonCharGenPortrait>);
    RegisterUIControlCreator("CUIControlButtonCharGenPortraitPreview",
        &CreateUIControlFromRecord<CUIControlButtonCharGenPortraitPreview>);
    RegisterUIControlCreator("CUIControlButtonCharGenPortraitPrevious",
        &CreateUIControlFromRecord<CUIControlButtonCharGenPortraitPrevious>);
    RegisterUIControlCreator("CUIControlButtonCharGenPortraitNext",
        &CreateUIControlFromRecord<CUIControlButtonCharGenPortraitNext>);
    RegisterUIControlCreator("CUIControlTextDisplayCharGenPortraitList",
        &CreateUIControlFromRecord<CUIControlTextDisplayCharGenPortraitList>);
    RegisterUIControlCreator("CUIControlTextDisplayCharGenSoundList",
        &CreateUIControlFromRecord<CUIControlTextDisplayCharGenSoundList>);
    RegisterUIControlCreator("CUIControlTextDisplayCharGenImportList",
        &CreateUIControlFromRecord<CUIControlTextDisplayCharGenImportList>);
    RegisterUIControlCreator("CUIControlTextDisplayCharGenExportList",
        &CreateUIControlFromRecord<CUIControlTextDisplayCharGenExportList>);
    RegisterUIControlCreator("CUIControlEditCharGen", &CreateUIControlFromRecord<CUIControlEditCharGen>);
    // The identity, ability and colour controls have their own registration functions, which are
    // chained here so that one call to this function covers all four groups.
    RegisterCharGenIdentityControls();
    RegisterCharGenAbilityControls();
    RegisterCreateCharColorUIControls();
}
