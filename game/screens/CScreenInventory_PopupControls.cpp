// The inventory's popup controls (split amount, item description, ability choice, message
// buttons; see CScreenInventoryControls.h) and the screen's refreshes of those popups.
//
// Threads: clicks, presses and the refreshes run on the game-loop thread and change what the
// renders read under the UI manager's render lock; the renders run on the main thread.
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "CIcon.h"
#include "CItem.h"
#include "CTavrelTessel.h"
#include "CUIControlLabel.h"
#include "CUIControlScrollBar.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "afx/CSingleLock.h"

namespace {

// Fills, draws and answers the inventory's popups. Clicks go through Inventory() to the screen's
// handlers, the screen's update methods find the controls by id and push item data into them, and
// the renders draw from what each control was last given. The item itself is looked up again
// through PopupItem at each refresh, because the slot can change while a popup is open. Setters
// change a field under the render lock and ask for the repaint after releasing it. The controls
// are made by class name, through the creators registered at the end.
constexpr STRREF TEXT_DONE = 11973;
constexpr STRREF TEXT_CANCEL = 13727;
constexpr STRREF TEXT_ITEM_GONE = 10161;
constexpr STRREF TEXT_UNIDENTIFIED = 17108;

// Ids count within one panel, so numbers repeat: 6 is the amount field in the split popup and the
// scroll bar in the description. A lookup has to use the constant that belongs to its panel.
constexpr DWORD CONTROL_QUANTITY_ICON = 0;
constexpr DWORD CONTROL_QUANTITY_MORE = 3;
constexpr DWORD CONTROL_QUANTITY_FEWER = 4;
constexpr DWORD CONTROL_QUANTITY_EDIT = 6;
constexpr DWORD CONTROL_DESCRIPTION_ICON = 2;
constexpr DWORD CONTROL_DESCRIPTION_TEXT = 5;
constexpr DWORD CONTROL_DESCRIPTION_SCROLL = 6;
constexpr DWORD CONTROL_DESCRIPTION_PICTURE = 7;
constexpr DWORD CONTROL_ABILITY_FIRST = 1;
constexpr DWORD CONTROL_ABILITY_SCROLL = 9;
constexpr DWORD LABEL_ITEM_NAME = 0x10000000;
constexpr DWORD LABEL_UNIDENTIFIED = 0x1000000B;
constexpr DWORD LABEL_ABILITY_FIRST = 0x10000003;
// Buttons and labels are paired by one offset: button ids 1 to 3 go with labels 0x10000003 to
// 0x10000005.
constexpr INT ABILITY_BUTTONS = 3;
constexpr int ICON_SIZE = 32;

// Looked up at each event rather than kept. It is NULL while there is no application object, so
// callers test it.
CScreenInventory* Inventory()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineInventory : NULL;
}

// The item of the popup's slot control, with its icon and count; NULL when the slot is empty.
CItem* PopupItem(CScreenInventory& screen, CResRef* pIcon = NULL, WORD* pCount = NULL)
{
    CItem* pItem = NULL;
    STRREF strName;
    CResRef icon;
    CResRef resRef;
    WORD nCount = 0;
    // A negative slot means there is nothing to look up: the result is then NULL, with an empty
    // icon and a count of 0.
    if (screen.m_nPopupSlot >= 0) {
        screen.GetSlotItemInfo(static_cast<DWORD>(screen.m_nPopupSlot), pItem, strName, icon, resRef, nCount);
    }
    if (pIcon != NULL) {
        *pIcon = icon;
    }
    if (pCount != NULL) {
        *pCount = nCount;
    }
    return pItem;
}

// Called from constructors, so the text is fetched once, when the control is created.
void SetCaption(CUIControlButton* pButton, STRREF strref)
{
    pButton->SetText(CTavrelEngine::FetchString(strref));
}

// Draws sequence 1, frame 0 of an icon BAM over the button: centred in a control larger than the
// icon (32 by 32, 64 by 64 at double size), clipped to the icon square and the dirty rectangle.
// FALSE without a resource.
BOOL RenderItemIcon(CUIControlButton& button, const CResRef& cResIcon)
{
    // The cell is local to one draw, so no sequence or frame carries over to the next.
    CVidCell vcIcon;
    vcIcon.SetResRef(cResIcon, button.IsDoubleSize());
    if (vcIcon.m_cResCell.GetRes() == NULL) {
        return FALSE;
    }
    vcIcon.SetSequence(1);
    vcIcon.SetFrame(0);
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    const int nSize = button.IsDoubleSize() ? 2 * ICON_SIZE : ICON_SIZE;
    const RECT rControl = button.GetScreenRect();
    int x = rControl.left;
    int y = rControl.top;
    // Half of the spare room goes on each side: a control 42 wide with a 32 icon starts the icon 5
    // pixels in. A control no larger than the icon keeps its top left corner as the origin.
    if (button.m_nWidth > nSize) {
        x += (button.m_nWidth - nSize) / 2;
    }
    if (button.m_nHeight > nSize) {
        y += (button.m_nHeight - nSize) / 2;
    }
    const RECT rIcon = { x, y, x + nSize, y + nSize };
    RECT rClip;
    if (IntersectRect(&rClip, &rIcon, &button.m_rClip)) {
        vcIcon.Render(0, x, y, rClip, NULL, 0, 0, -1);
    }
    // Also TRUE when the clip was empty and nothing was drawn: FALSE is kept for a missing
    // resource, which the quantity icon reports as a warning.
    return TRUE;
}

// The popup panel of the screen, or NULL.
CUIPanel* Panel(CScreenInventory& screen, DWORD nPanel)
{
    return screen.m_cUIManager.GetPanel(nPanel);
}

} // namespace

// ---- the split popup ----

CUIControlButtonInventoryQuantityIcon::CUIControlButtonInventoryQuantityIcon(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryQuantityIcon::~CUIControlButtonInventoryQuantityIcon() = default;

// The lock covers the assignment alone, so a render cannot read the name half changed. A control
// without a manager passes NULL and FALSE and takes no lock. The repaint is asked for even when
// the icon is the same.
void CUIControlButtonInventoryQuantityIcon::SetIcon(CResRef icon)
{
    {
        CUIManager* pManager = GetManager();
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        m_icon = icon;
    }
    InvalidateRect();
}

BOOL CUIControlButtonInventoryQuantityIcon::Render(BOOL bForce)
{
    if (!BeginRender(bForce) || m_icon.IsEmpty()) {
        return FALSE;
    }
    // An icon the item names but the game lacks leaves the place empty.
    if (!RenderItemIcon(*this, m_icon)) {
        TESSEL_WARNING(FALSE);
    }
    return TRUE;
}

CUIControlButtonInventoryQuantityCancel::CUIControlButtonInventoryQuantityCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, TEXT_CANCEL);
}

CUIControlButtonInventoryQuantityCancel::~CUIControlButtonInventoryQuantityCancel() = default;

void CUIControlButtonInventoryQuantityCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        // Called without the render lock, unlike the handlers of the abilities and use buttons, so
        // the handler has to take it itself for what the renders read.
        pInventory->OnCancelButtonClick();
    }
}

CUIControlButtonInventoryQuantityDone::CUIControlButtonInventoryQuantityDone(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, TEXT_DONE);
}

CUIControlButtonInventoryQuantityDone::~CUIControlButtonInventoryQuantityDone() = default;

void CUIControlButtonInventoryQuantityDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        pInventory->OnDoneButtonClick();
    }
}

CUIControlButtonInventoryQuantityChange::CUIControlButtonInventoryQuantityChange(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonInventoryQuantityChange::~CUIControlButtonInventoryQuantityChange() = default;

// One class serves both arrow buttons and tells them apart by control id. Each press first checks
// that the stack still exists, then moves the amount through the screen.
void CUIControlButtonInventoryQuantityChange::OnLButtonPressed()
{
    CScreenInventory* pInventory = Inventory();
    TESSEL_ASSERT(pInventory != NULL);
    if (pInventory == NULL) {
        return;
    }
    // Held over both the check and the change, so a render sees the popup before or after the
    // step, not in between.
    CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
    if (PopupItem(*pInventory) == NULL) {
        // The stack went away while the popup was open (a session, a script).
        OnLButtonUp(0, 0);
        // The button is released before this, while the popup is still the open one, and the
        // status text comes last.
        pInventory->DismissPopup();
        pInventory->DisplayStatusText(TEXT_ITEM_GONE, CScreenInventory::STATUS_WHITE);
        return;
    }
    switch (m_nID) {
    case CONTROL_QUANTITY_MORE:
        pInventory->IncrementQuantity();
        break;
    case CONTROL_QUANTITY_FEWER:
        pInventory->DecrementQuantity();
        break;
    default:
        TESSEL_ASSERT(FALSE);
        break;
    }
}

CUIControlEditInventoryQuantity::CUIControlEditInventoryQuantity(
    CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo)
    : CUIControlEdit(pPanel, pControlInfo, FALSE)
{
}

CUIControlEditInventoryQuantity::~CUIControlEditInventoryQuantity() = default;

// Returns the typed amount if it lies between 1 and nCount, and nCurrent otherwise. With a stack
// of 20, "12abc" gives 12, while "0", "-3", "25" and "abc" keep the current amount.
INT CUIControlEditInventoryQuantity::ParseAmount(const CString& sText, INT nCount, INT nCurrent)
{
    // The leading decimal number as "%d" reads it (blanks, a sign, digits; the rest ignored),
    // without the undefined result of a number beyond the integer range.
    const char* szText = static_cast<const char*>(sText);
    char* pEnd = NULL;
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look too large.
    errno = 0;
    const long nValue = std::strtol(szText, &pEnd, 10);
    // pEnd still at the start means no digits were read, which also covers an empty field.
    if (pEnd == szText || errno == ERANGE) {
        return nCurrent;
    }
    // The range test comes before the cast: a value no larger than nCount fits an INT, so the
    // narrowing cannot change it.
    if (nValue > 0 && nValue <= nCount) {
        return static_cast<INT>(nValue);
    }
    return nCurrent;
}

// Typed text becomes the amount when the field loses focus, not at each key. The panel refresh
// then writes the accepted amount back: with 5 chosen from a stack of 20, typing "30" leaves 5 and
// the field shows 5 again.
void CUIControlEditInventoryQuantity::KillFocus()
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory != NULL) {
        CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
        WORD nCount = 0;
        if (PopupItem(*pInventory, NULL, &nCount) != NULL) {
            pInventory->m_nQuantity = ParseAmount(GetText(), nCount, pInventory->m_nQuantity);
            pInventory->UpdateQuantityPanel();
        }
    }
    // Runs in every case, also without a screen or an item, so the field gives up focus whatever
    // happened to the stack. The render lock is already released here.
    CUIControlEdit::KillFocus();
}

// Brings the amount field and the icon in line with the popup's slot. An empty slot changes
// nothing here; closing the popup is left to the next press of an arrow button.
void CScreenInventory::UpdateQuantityPanel()
{
    CResRef icon;
    WORD nCount = 0;
    if (PopupItem(*this, &icon, &nCount) == NULL) {
        return;
    }
    CUIPanel* pPanel = Panel(*this, PANEL_QUANTITY);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    // The cast gives NULL both for a missing control and for one of another class. The two
    // controls are tested separately below, so one can still be refreshed without the other.
    auto* pButton
        = dynamic_cast<CUIControlButtonInventoryQuantityIcon*>(pPanel->GetControl(CONTROL_QUANTITY_ICON));
    auto* pEdit = dynamic_cast<CUIControlEdit*>(pPanel->GetControl(CONTROL_QUANTITY_EDIT));
    TESSEL_ASSERT(pButton != NULL);
    TESSEL_ASSERT(pEdit != NULL);
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // The stack may have shrunk since the amount was chosen: 8 chosen with 5 left becomes 5. Only
    // the upper limit is applied here. The explicit INT lets the WORD count be compared with the
    // amount.
    m_nQuantity = std::min<INT>(m_nQuantity, nCount);
    if (pEdit != NULL) {
        CString sAmount;
        sAmount.Format("%d", m_nQuantity);
        pEdit->SetText(sAmount);
        pEdit->InvalidateRect();
    }
    if (pButton != NULL) {
        // SetIcon takes the render lock again while this method holds it, so the lock must allow a
        // second entry by the same thread.
        pButton->SetIcon(icon);
    }
}

// ---- the item description ----

CUIControlButtonInventoryDescriptionIcon::CUIControlButtonInventoryDescriptionIcon(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryDescriptionIcon::~CUIControlButtonInventoryDescriptionIcon() = default;

// Keeps the pointer, not a copy, and does not own the item: the render reads through it, so the
// item must stay alive for as long as it is set here. Setting the same item again asks for no
// repaint; UpdateDescriptionPanel covers that by invalidating the whole panel.
void CUIControlButtonInventoryDescriptionIcon::SetItem(CItem* pItem)
{
    BOOL bChanged = FALSE;
    {
        CUIManager* pManager = GetManager();
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        bChanged = m_pItem != pItem;
        m_pItem = pItem;
    }
    if (bChanged) {
        InvalidateRect();
    }
}

BOOL CUIControlButtonInventoryDescriptionIcon::Render(BOOL bForce)
{
    if (!BeginRender(bForce) || m_pItem == NULL) {
        return FALSE;
    }
    // Asked of the item at each draw, so a changed icon shows at the next repaint without another
    // SetItem.
    const CResRef icon = m_pItem->GetInventoryIcon();
    if (icon.IsEmpty()) {
        return FALSE;
    }
    // The result is not used: an icon without a resource leaves the place empty and raises no
    // warning here.
    RenderItemIcon(*this, icon);
    return TRUE;
}

// The mouse button argument is 0, where the description icon passes MOUSE_LBUTTON: the picture is
// there to be looked at and names no button to react to.
CUIControlButtonInventoryDescriptionPicture::CUIControlButtonInventoryDescriptionPicture(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 1)
{
}

CUIControlButtonInventoryDescriptionPicture::~CUIControlButtonInventoryDescriptionPicture() = default;

void CUIControlButtonInventoryDescriptionPicture::SetPicture(CResRef picture)
{
    BOOL bChanged = FALSE;
    {
        CUIManager* pManager = GetManager();
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        // Compared under the lock together with the assignment. The panel is refreshed repeatedly
        // for the same item, and an unchanged picture needs no repaint of its own.
        bChanged = !(m_picture == picture);
        m_picture = picture;
    }
    if (bChanged) {
        InvalidateRect();
    }
}

BOOL CUIControlButtonInventoryDescriptionPicture::Render(BOOL bForce)
{
    if (!BeginRender(bForce) || m_picture.IsEmpty()) {
        return FALSE;
    }
    CVidCell vcPicture;
    vcPicture.SetResRef(m_picture, IsDoubleSize());
    if (vcPicture.m_cResCell.GetRes() == NULL) {
        return FALSE;
    }
    CVidMode* pVidMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    const RECT rControl = GetScreenRect();
    RECT rClip;
    if (!IntersectRect(&rClip, &rControl, &m_rClip)) {
        // The picture exists and merely lies outside the dirty rectangle, so this counts as
        // rendered.
        return TRUE;
    }
    // All four frames are drawn at this one point, the middle of the control; a control 210 wide
    // puts it 105 from the left. The loop does not move it, so each frame's own offset has to
    // place it in its quarter.
    const int x = rControl.left + m_nWidth / 2;
    const int y = rControl.top + m_nHeight / 2;
    vcPicture.SetSequence(0);
    // The picture is four quarters around the centre; a picture with fewer frames draws those it
    // has.
    for (SHORT nFrame = 0; nFrame < 4; nFrame++) {
        if (!vcPicture.SetFrame(nFrame)) {
            TESSEL_WARNING(FALSE);
            // Goes on to the next frame rather than stopping, and a failed draw below is likewise
            // only a warning.
            continue;
        }
        const BOOL bResult = vcPicture.Render(0, x, y, rClip, NULL, 0, 0, -1);
        TESSEL_WARNING(bResult);
    }
    return TRUE;
}

CUIControlButtonInventoryDone::CUIControlButtonInventoryDone(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, TEXT_DONE);
}

CUIControlButtonInventoryDone::~CUIControlButtonInventoryDone() = default;

void CUIControlButtonInventoryDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        // The split popup's done button calls the same handler, without arguments, so the screen
        // has to know for itself which popup is open.
        pInventory->OnDoneButtonClick();
    }
}

CUIControlButtonInventoryAbilities::CUIControlButtonInventoryAbilities(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryAbilities::~CUIControlButtonInventoryAbilities() = default;

void CUIControlButtonInventoryAbilities::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        // Taken here for the whole handler, so everything it changes reaches the renders as one
        // step.
        CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
        pInventory->OnAbilitiesButtonClick();
    }
}

CUIControlButtonInventoryUse::CUIControlButtonInventoryUse(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryUse::~CUIControlButtonInventoryUse() = default;

void CUIControlButtonInventoryUse::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
        pInventory->OnUseButtonClick();
    }
}

// Refills the description from the popup's slot. bScrollToTop is for showing a text from its
// start; FALSE keeps the reading position over a refresh.
void CScreenInventory::UpdateDescriptionPanel(BOOL bScrollToTop)
{
    CUIPanel* pPanel = Panel(*this, PANEL_DESCRIPTION);
    if (pPanel == NULL) {
        TESSEL_WARNING(FALSE);
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    // Directs the mouse wheel to the text's scroll bar; it becomes NULL if the panel has no such
    // control.
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_DESCRIPTION_SCROLL));
    CItem* pItem = PopupItem(*this);
    if (pItem == NULL) {
        return;
    }
    auto* pImage = dynamic_cast<CUIControlButtonInventoryDescriptionPicture*>(
        pPanel->GetControl(CONTROL_DESCRIPTION_PICTURE));
    TESSEL_WARNING(pImage != NULL);
    if (pImage != NULL) {
        pImage->SetPicture(pItem->GetDescriptionPicture());
    }
    auto* pText = dynamic_cast<CUIControlTextDisplay*>(pPanel->GetControl(CONTROL_DESCRIPTION_TEXT));
    TESSEL_WARNING(pText != NULL);
    if (pText != NULL) {
        const int nTopLine = bScrollToTop ? 0 : pText->m_nTopString;
        pText->RemoveAll();
        const CString sText = FetchString(pItem->GetDescriptionStrRef());
        CString sName;
        CString sBody = sText;
        // With drop capitals on, "Sword" is split into "S" and "word"; otherwise, or for an empty
        // text, the name part stays empty and the body is the whole text. The length test before
        // the double-byte check keeps position 1 inside the text.
        if (g_pTavrelTessel != NULL && g_pTavrelTessel->m_bDropCapitals && sText.GetLength() > 0) {
            // The drop capital is the first character: both bytes of a double-byte one.
            const int nInitial = sText.GetLength() > 1 && DBCSIsSplitAt(sText, 1) ? 2 : 1;
            sName = sText.Left(nInitial);
            sBody = sText.Mid(nInitial);
        }
        // The initial travels in the name argument, which is how it gets the name colour while the
        // rest gets the text colour.
        pText->DisplayString(sName, sBody, pText->m_rgbNameColor, pText->m_rgbTextColor, -1, FALSE);
        if (nTopLine > 0) {
            pText->ScrollDown(static_cast<DWORD>(nTopLine));
        }
        // Comes after the refill and the scrolling, so that the bar reflects the final length and
        // position.
        pText->UpdateScrollBar();
    }
    auto* pIcon = dynamic_cast<CUIControlButtonInventoryDescriptionIcon*>(
        pPanel->GetControl(CONTROL_DESCRIPTION_ICON));
    TESSEL_WARNING(pIcon != NULL);
    if (pIcon != NULL) {
        pIcon->SetItem(pItem);
    }
    // The text is passed as an argument to "%s" and not as the format, so a percent sign in an
    // item name stays plain text. The cast is needed because a variadic call cannot be relied on
    // to convert a CString.
    SetLabelText(
        pPanel, LABEL_ITEM_NAME, "%s", static_cast<const char*>(FetchString(pItem->GetNameStrRef())));
    if ((pItem->GetFlags() & CItem::FLAG_IDENTIFIED) == 0) {
        SetLabelText(
            pPanel, LABEL_UNIDENTIFIED, "%s", static_cast<const char*>(FetchString(TEXT_UNIDENTIFIED)));
    } else {
        // Cleared explicitly, or the label would keep the text of an unidentified item shown
        // before.
        SetLabelText(pPanel, LABEL_UNIDENTIFIED, "%s", "");
    }
    UpdateDescriptionButtons();
    // Repaints the whole panel, including controls whose setters found nothing changed.
    pPanel->InvalidateRect(NULL);
}

// ---- the ability choice ----

CUIControlButtonInventoryAbility::CUIControlButtonInventoryAbility(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryAbility::~CUIControlButtonInventoryAbility() = default;

// The icon alone decides whether the record is new, as it is the only part this button's click and
// render read. A record with the same icon is not copied, so the other fields keep their earlier
// values; the ability's name goes to a label instead.
void CUIControlButtonInventoryAbility::SetButtonData(const CButtonData& data)
{
    BOOL bChanged = FALSE;
    {
        CUIManager* pManager = GetManager();
        CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
        if (!(m_cButtonData.m_icon == data.m_icon)) {
            m_cButtonData = data;
            bChanged = TRUE;
        }
    }
    if (bChanged) {
        InvalidateRect();
    }
}

// Turns the control id into a list index: 1 gives 0 and 3 gives 2. An id outside 1 to 3 asserts
// and gives -1, which the click handler refuses.
INT CUIControlButtonInventoryAbility::GetAbilityIndex() const
{
    if (m_nID >= CONTROL_ABILITY_FIRST && m_nID < CONTROL_ABILITY_FIRST + ABILITY_BUTTONS) {
        return static_cast<INT>(m_nID - CONTROL_ABILITY_FIRST);
    }
    TESSEL_ASSERT(FALSE);
    return -1;
}

void CUIControlButtonInventoryAbility::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenInventory* pInventory = Inventory();
    if (pInventory == NULL || m_pPanel == NULL) {
        return;
    }
    CSingleLock lock(&pInventory->m_cUIManager.m_csRender, TRUE);
    TESSEL_ASSERT(!m_cButtonData.m_icon.IsEmpty());
    const INT nAbility = GetAbilityIndex();
    // An empty icon marks a button without an ability, and such a click must not change the
    // selection.
    if (m_cButtonData.m_icon.IsEmpty() || nAbility < 0) {
        return;
    }
    pInventory->m_nSelectedAbility = nAbility;
    // The choice is stored first, because the refresh reads it: UpdateAbilityPanel sets the
    // selected state of the buttons from m_nSelectedAbility, which also unmarks the previous one.
    pInventory->UpdatePopupPanel(m_pPanel->m_nID);
}

BOOL CUIControlButtonInventoryAbility::Render(BOOL bForce)
{
    // The base class draws the button first, and the icon goes on top of it.
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    if (m_cButtonData.m_icon.IsEmpty()) {
        // TRUE because the button itself has been drawn, even without an icon.
        return TRUE;
    }
    RECT rControl = GetScreenRect();
    // While pressed, the icon moves right and down by 2 pixels, or 4 at double size. The clip is
    // worked out after the shift, so it moves along.
    if (m_bPressed) {
        const int nShift = IsDoubleSize() ? 4 : 2;
        OffsetRect(&rControl, nShift, nShift);
    }
    RECT rClip;
    if (!IntersectRect(&rClip, &rControl, &m_rClip)) {
        return TRUE;
    }
    CIcon::RenderIcon(CPoint(rControl.left, rControl.top), CSize(m_nWidth, m_nHeight), CRect(rClip),
        m_cButtonData.m_icon, IsDoubleSize(), m_bEnabled ? 0 : CIcon::FLAG_TINTED, 0, FALSE, 0, FALSE);
    return TRUE;
}

CUIControlButtonInventoryCancel::CUIControlButtonInventoryCancel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
    SetCaption(this, TEXT_CANCEL);
}

CUIControlButtonInventoryCancel::~CUIControlButtonInventoryCancel() = default;

void CUIControlButtonInventoryCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        // Shares its handler with the split popup's cancel button.
        pInventory->OnCancelButtonClick();
    }
}

// Matches each button and label to the record of the same index in the screen's ability list. With
// two records, the first two buttons are enabled and named, and the third is emptied and disabled.
void CScreenInventory::UpdateAbilityPanel()
{
    CUIPanel* pPanel = Panel(*this, PANEL_ABILITY);
    TESSEL_ASSERT(pPanel != NULL);
    if (pPanel == NULL) {
        return;
    }
    CSingleLock lock(&m_cUIManager.m_csRender, TRUE);
    m_pControlWheelFocus = dynamic_cast<CUIControlScrollBar*>(pPanel->GetControl(CONTROL_ABILITY_SCROLL));
    if (PopupItem(*this) == NULL) {
        return;
    }
    // The cast is unchecked, so m_pAbilityList must point to a CButtonDataList or be NULL. NULL is
    // treated as a list without records.
    CButtonDataList* pList = static_cast<CButtonDataList*>(m_pAbilityList);
    for (INT n = 0; n < ABILITY_BUTTONS; n++) {
        auto* pAbility = dynamic_cast<CUIControlButtonInventoryAbility*>(
            pPanel->GetControl(CONTROL_ABILITY_FIRST + static_cast<DWORD>(n)));
        TESSEL_ASSERT(pAbility != NULL);
        if (pAbility == NULL) {
            continue;
        }
        const DWORD nLabel = LABEL_ABILITY_FIRST + static_cast<DWORD>(n);
        CButtonData* pRecord = pList != NULL ? pList->GetRecord(n) : NULL;
        if (pRecord != NULL) {
            pAbility->SetButtonData(*pRecord);
            pAbility->SetEnabled(TRUE);
            pAbility->SetSelected(m_nSelectedAbility == n);
            SetLabelText(pPanel, nLabel, "%s", static_cast<const char*>(FetchString(pRecord->m_name)));
        } else {
            // The empty record removes the icon left from an earlier list, so the render and the
            // click handler both stop at this button.
            pAbility->SetButtonData(CButtonData());
            pAbility->SetEnabled(FALSE);
            SetLabelText(pPanel, nLabel, "%s", "");
        }
    }
}

// ---- the message popups ----

CUIControlButtonInventoryErrorButton::CUIControlButtonInventoryErrorButton(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 1)
{
}

CUIControlButtonInventoryErrorButton::~CUIControlButtonInventoryErrorButton() = default;

void CUIControlButtonInventoryErrorButton::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenInventory* pInventory = Inventory()) {
        // One class serves the message popups' buttons, so the id is passed on to say which was
        // clicked.
        pInventory->OnErrorButtonClick(static_cast<INT>(m_nID));
    }
}

// ---- the factory's creators ----

void RegisterInventoryPopupUIControls()
{
    // Each string must name the same class as the template argument beside it; the compiler does
    // not compare them. The registration has to run before a control is requested by its name.
    RegisterUIControlCreator("CUIControlButtonInventoryQuantityIcon",
        &CreateUIControlFromRecord<CUIControlButtonInventoryQuantityIcon>);
    RegisterUIControlCreator("CUIControlButtonInventoryQuantityCancel",
        &CreateUIControlFromRecord<CUIControlButtonInventoryQuantityCancel>);
    RegisterUIControlCreator("CUIControlButtonInventoryQuantityDone",
        &CreateUIControlFromRecord<CUIControlButtonInventoryQuantityDone>);
    RegisterUIControlCreator("CUIControlButtonInventoryQuantityChange",
        &CreateUIControlFromRecord<CUIControlButtonInventoryQuantityChange>);
    RegisterUIControlCreator(
        "CUIControlEditInventoryQuantity", &CreateUIControlFromRecord<CUIControlEditInventoryQuantity>);
    RegisterUIControlCreator("CUIControlButtonInventoryDescriptionIcon",
        &CreateUIControlFromRecord<CUIControlButtonInventoryDescriptionIcon>);
    RegisterUIControlCreator("CUIControlButtonInventoryDescriptionPicture",
        &CreateUIControlFromRecord<CUIControlButtonInventoryDescriptionPicture>);
    RegisterUIControlCreator(
        "CUIControlButtonInventoryDone", &CreateUIControlFromRecord<CUIControlButtonInventoryDone>);
    RegisterUIControlCreator(
        "CUIControlButtonInventoryAbilities", &CreateUIControlFromRecord<CUIControlButtonInventoryAbilities>);
    RegisterUIControlCreator(
        "CUIControlButtonInventoryUse", &CreateUIControlFromRecord<CUIControlButtonInventoryUse>);
    RegisterUIControlCreator(
        "CUIControlButtonInventoryAbility", &CreateUIControlFromRecord<CUIControlButtonInventoryAbility>);
    RegisterUIControlCreator(
        "CUIControlButtonInventoryCancel", &CreateUIControlFromRecord<CUIControlButtonInventoryCancel>);
    RegisterUIControlCreator("CUIControlButtonInventoryErrorButton",
        &CreateUIControlFromRecord<CUIControlButtonInventoryErrorButton>);
}
