// The spell books' controls (see CScreenWizSpellControls.h) and their factory creators.
#include "CScreenWizSpellControls.h"

#include <algorithm>

#include "CIcon.h"
#include "CScreenPriestSpell.h"
#include "CScreenWizSpell.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVidPoly.h"
#include "CreateUIControl.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

namespace {

constexpr STRREF STRREF_CONTINGENCIES = 11941;
constexpr STRREF STRREF_DONE = 11973;
constexpr STRREF STRREF_ERASE = 63668;
constexpr STRREF STRREF_CANCEL = 13727;
constexpr STRREF STRREF_MAGE_LIST = 7204;
constexpr STRREF STRREF_DISPEL_TIP = 32295;
// A COLORREF holds blue, green and red from the high byte down, so this is red 255, green 183,
// blue 0, an amber.
constexpr COLORREF LIST_HIGHLIGHT = 0x00B7FF;
const char* const ARROW_ICONS = "GUIBTACT";
// The cast spell's shading: a half-dark blend, as the panels shade what lies under a popup.
constexpr DWORD SHADE_COLOUR = 0xFF000000;
constexpr DWORD SHADE_MODE = 2;

// The icon of a spell with its last letter replaced (nothing for an empty icon name); the
// tooltip its name (-1 when the spell is empty or does not load).
void TakeSpellIcon(const CResRef& cResSpell, char cLast, CResRef& cResIcon, STRREF& strName)
{
    // Both results are cleared before the first return, so each early exit leaves the caller with
    // no icon and no tooltip instead of those of the previous spell.
    cResIcon = CResRef();
    strName = static_cast<STRREF>(-1);
    if (cResSpell.IsEmpty()) {
        return;
    }
    // The spell resource is held only between Demand and Release. The icon name and the name
    // reference are copied out in between, and a failed Demand returns without a Release.
    CSpell spell(cResSpell);
    if (!spell.Demand()) {
        return;
    }
    CResRef cResOwn;
    spell.GetIcon(&cResOwn);
    CString sIcon = cResOwn.GetResRefStr();
    // An empty name has no last letter: the index would be -1. With a name such as ICON1A and
    // cLast 'C' the result is ICON1C. Slots ask for 'C', while the information popup and the
    // contingency cells ask for 'B'.
    if (!sIcon.IsEmpty()) {
        sIcon.SetAt(sIcon.GetLength() - 1, cLast);
        cResIcon = CResRef(sIcon);
    }
    strName = spell.GetNameStrRef();
    spell.Release();
}

// Where a frame of a cell sits in a control: its centre moved by half of what the control is
// wider or higher; FALSE when the frame cannot be read.
BOOL CentredInControl(CVidCell& cell, LONG nWidth, LONG nHeight, LONG& x, LONG& y, CSize& size)
{
    CPoint centre;
    // Both readings depend on the sequence and frame currently set in the cell, so callers choose
    // those before calling.
    if (!cell.GetCurrentFrameSize(size, FALSE) || !cell.GetCurrentCenterPoint(centre, FALSE)) {
        return FALSE;
    }
    // The result is where the cell's centre point goes, not the frame's corner. For a control 64
    // wide, a frame 32 wide and a centre of 5, x is 5 + 16 = 21, and the frame starts at 21 - 5 =
    // 16, with 16 free on each side. A frame larger than the control gets no shift.
    x = centre.x + (nWidth > size.cx ? (nWidth - size.cx) / 2 : 0);
    y = centre.y + (nHeight > size.cy ? (nHeight - size.cy) / 2 : 0);
    return TRUE;
}

// Gives the mage book as its base type, which is what the GetBook methods return.
CScreenSpellBook* MageBook()
{
    return GetWizSpellBook();
}

// Instantiates one creator per control class and files it under the given name, so a control named
// in a layout can be built from its record.
template <class T> void Register(const char* szClass)
{
    RegisterUIControlCreator(szClass, &CreateUIControlFromRecord<T>);
}

} // namespace

CScreenWizSpell* GetWizSpellBook()
{
    // NULL comes back both when the game object does not exist and when it has no mage book. The
    // assertion reports it, but the pointer is still returned, so callers test it before use.
    CScreenWizSpell* pWizSpell = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWizSpell : NULL;
    if (pWizSpell == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pWizSpell != NULL", NULL);
    }
    return pWizSpell;
}

CScreenSpellBook* GetPriestSpellBook()
{
    // Same contract as GetWizSpellBook: a missing book is reported and NULL is returned for the
    // caller to test.
    CScreenPriestSpell* pPriestSpell = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEnginePriestSpell : NULL;
    if (pPriestSpell == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pPriestSpell != NULL", NULL);
    }
    return pPriestSpell;
}

// ---- level buttons ----

CUIControlButtonWizSpellPrevLevel::CUIControlButtonWizSpellPrevLevel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWizSpellPrevLevel::~CUIControlButtonWizSpellPrevLevel() = default;

// The click handler reaches its book through this method alone, so the priest version of the
// button changes the book by overriding it and keeps the handler.
CScreenSpellBook* CUIControlButtonWizSpellPrevLevel::GetBook() const
{
    return MageBook();
}

void CUIControlButtonWizSpellPrevLevel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenSpellBook* pBook = GetBook()) {
        pBook->PrevSpellLevel();
    }
}

CUIControlButtonWizSpellNextLevel::CUIControlButtonWizSpellNextLevel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWizSpellNextLevel::~CUIControlButtonWizSpellNextLevel() = default;

CScreenSpellBook* CUIControlButtonWizSpellNextLevel::GetBook() const
{
    return MageBook();
}

void CUIControlButtonWizSpellNextLevel::OnLButtonClick(int /*x*/, int /*y*/)
{
    // A missing book makes the click do nothing.
    if (CScreenSpellBook* pBook = GetBook()) {
        pBook->NextSpellLevel();
    }
}

CUIControlButtonWizSpellLevel::CUIControlButtonWizSpellLevel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWizSpellLevel::~CUIControlButtonWizSpellLevel() = default;

void CUIControlButtonWizSpellLevel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // The buttons' ids run on from CONTROL_FIRST_LEVEL, so the first gives 0 and the third
        // gives 2. Both sides are made signed before the subtraction, which keeps the difference a
        // signed number.
        pWiz->GoToSpellLevel(static_cast<INT>(m_nID) - static_cast<INT>(CScreenWizSpell::CONTROL_FIRST_LEVEL));
    }
}

// The second click of a quick pair is handled like a single one, so fast clicking still selects
// the level.
void CUIControlButtonWizSpellLevel::OnLButtonDoubleClick(int x, int y)
{
    OnLButtonClick(x, y);
}

CUIControlButtonPriestSpellLevel::CUIControlButtonPriestSpellLevel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonPriestSpellLevel::~CUIControlButtonPriestSpellLevel() = default;

void CUIControlButtonPriestSpellLevel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenSpellBook* pBook = GetPriestSpellBook()) {
        // The same id arithmetic as on the mage's level buttons, but counted from the priest
        // layout's own first id and passed to SetSpellLevel instead of GoToSpellLevel.
        pBook->SetSpellLevel(static_cast<INT>(m_nID) - static_cast<INT>(CScreenPriestSpell::CONTROL_FIRST_LEVEL));
    }
}

// ---- spell slots ----

CUIControlButtonWizSpellSlot::CUIControlButtonWizSpellSlot(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 0)
{
    // The slot's frame is set once here, whereas the icon cell is set again by SetSpell each time
    // a spell with an icon arrives.
    m_vcFrame.SetResRef(CResRef("SPELFRAM"), IsDoubleSize());
}

CUIControlButtonWizSpellSlot::~CUIControlButtonWizSpellSlot() = default;

CScreenSpellBook* CUIControlButtonWizSpellSlot::GetBook() const
{
    return MageBook();
}

void CUIControlButtonWizSpellSlot::SetSpell(const CResRef& cResSpell)
{
    // The spell and icon names change together under the render lock, so a reader holding the same
    // lock, such as OnRButtonClick, never copies a half-written name.
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    m_cResSpell = cResSpell;
    STRREF strName = static_cast<STRREF>(-1);
    TakeSpellIcon(cResSpell, 'C', m_cResIcon, strName);
    SetToolTipStrRef(strName);
    // Without an icon m_vcIcon keeps its previous resource. That does no harm to the picture,
    // because Render looks at m_cResIcon first and draws no icon when it is empty.
    if (!m_cResIcon.IsEmpty()) {
        m_vcIcon.SetResRef(m_cResIcon, IsDoubleSize());
    }
    InvalidateRect();
}

void CUIControlButtonWizSpellSlot::SetReady(BOOL bReady)
{
    // Nonzero values are folded to TRUE so that the comparison below works: a caller passing 2
    // over a stored 1 would otherwise count as a change.
    bReady = bReady ? TRUE : FALSE;
    // exchange stores the new value and hands back the old one in a single step, so the slot is
    // redrawn only when the state really changes.
    if (m_bReady.exchange(bReady) != bReady) {
        InvalidateRect();
    }
}

void CUIControlButtonWizSpellSlot::SetSlotEnabled(BOOL bEnabled)
{
    bEnabled = bEnabled ? TRUE : FALSE;
    // Works as in SetReady: the old value comes back from the exchange, and an unchanged state
    // costs no redraw.
    if (m_bSlotEnabled.exchange(bEnabled) != bEnabled) {
        InvalidateRect();
    }
}

BOOL CUIControlButtonWizSpellSlot::OnLButtonDown(int /*x*/, int /*y*/)
{
    // FALSE leaves the press unhandled when the slot is inactive or was not set up for the left
    // button.
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    // The pressed look and the capture as the base's press, without its click sound.
    SetFrame(m_nPressedFrame);
    m_bPressed = TRUE;
    if (CUIManager* pManager = GetManager()) {
        // With the capture held, the manager directs the left button's release to this slot. The
        // tooltip is disarmed, blocked for this id and its count restarted, so that it does not
        // pop up over a slot being pressed.
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
        pManager->m_bToolTipArmed = 0;
        pManager->m_nToolTipBlockedID = m_nID;
        pManager->m_nToolTipCounter = 0;
    }
    InvalidateRect();
    return TRUE;
}

// The left click passes only the slot's id; the book finds out what that slot means. The right
// click also passes the spell.
void CUIControlButtonWizSpellSlot::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenSpellBook* pBook = GetBook()) {
        pBook->OnSpellSlotClick(m_nID);
    }
}

void CUIControlButtonWizSpellSlot::OnRButtonClick(int /*x*/, int /*y*/)
{
    CScreenSpellBook* pBook = GetBook();
    if (pBook == NULL) {
        return;
    }
    CResRef cResSpell;
    {
        // The inner block exists for the lock: the name is copied under it, and the lock taken
        // here is released before the book is called with the copy.
        CSingleLock lock(&GetManager()->m_csRender, TRUE);
        cResSpell = m_cResSpell;
    }
    pBook->OnSpellSlotRightClick(m_nID, cResSpell);
}

// Draws from back to front: the slot's frame, the spell's icon, the shade over a cast spell, then
// the book's flash. A frame or icon that fails gives a warning and the remaining layers are still
// drawn.
BOOL CUIControlButtonWizSpellSlot::Render(BOOL bForce)
{
    if (!IsVisible() || !BeginRender(bForce)) {
        return FALSE;
    }
    const BOOL bSlot = m_bSlotEnabled;
    // A disabled slot without an icon has nothing to show. This counts as success and also skips
    // the flash at the end.
    if (!bSlot && m_cResIcon.IsEmpty()) {
        return TRUE;
    }
    RECT rDraw;
    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL || !GetDrawRect(rDraw)) {
        return FALSE;
    }
    const RECT rControl = GetScreenRect();
    LONG x = 0;
    LONG y = 0;
    CSize size;
    if (bSlot) {
        // Chosen before CentredInControl, which measures the current frame.
        m_vcFrame.m_nCurrentSequence = 0;
        m_vcFrame.m_nCurrentFrame = 0;
        if (!CentredInControl(m_vcFrame, m_nWidth, m_nHeight, x, y, size)
            || !m_vcFrame.Render(0, rControl.left + x, rControl.top + y, rDraw, NULL, 0, 0, -1)) {
            WarningFailed(__LINE__, __FILE__, "FALSE", m_szFrameWarning);
        }
    }
    if (!m_cResIcon.IsEmpty()) {
        m_vcIcon.m_nCurrentSequence = 0;
        m_vcIcon.m_nCurrentFrame = 0;
        CPoint centre;
        // The centre is read once more here because CentredInControl returns only the final
        // position, and the shade below needs the centre to get back to the icon's corner.
        if (CentredInControl(m_vcIcon, m_nWidth, m_nHeight, x, y, size) && m_vcIcon.GetCurrentCenterPoint(centre, FALSE)
            && m_vcIcon.Render(0, rControl.left + x, rControl.top + y, rDraw, NULL, 0, 0, -1)) {
            if (!m_bReady) {
                // The cast spell shaded over the icon's frame.
                RECT rIcon { rControl.left + x - centre.x, rControl.top + y - centre.y, 0, 0 };
                // The corner is the drawing position less the centre. With the control at 100, x
                // at 21 and a centre of 5, the left edge is 100 + 21 - 5 = 116, and an icon 32
                // wide ends at 148.
                rIcon.right = rIcon.left + size.cx;
                rIcon.bottom = rIcon.top + size.cy;
                RECT rShade;
                // IntersectRect returns FALSE for an empty overlap, so a shade entirely outside
                // the drawing area never locks the surface. BKUnlock below runs only after a
                // successful BKLock.
                if (IntersectRect(&rShade, &rIcon, &rDraw) && pMode->BKLock(rShade)) {
                    const LONG w = rShade.right - rShade.left;
                    const LONG h = rShade.bottom - rShade.top;
                    // The corners are counted from the visible part of the icon, not from the
                    // screen: an overlap 32 by 20 gives (0,0), (32,0), (32,20), (0,20). The screen
                    // position is passed separately, as the last argument of BKRenderPolygon.
                    CVIDPOLY_VERTEX aVertices[4] = {
                        { 0, 0 },
                        { static_cast<WORD>(w), 0 },
                        { static_cast<WORD>(w), static_cast<WORD>(h) },
                        { 0, static_cast<WORD>(h) },
                    };
                    CVidPoly poly;
                    poly.SetPoly(aVertices, static_cast<SHORT>(4));
                    const RECT rLocal { 0, 0, w, h };
                    pMode->BKRenderPolygon(&poly, rLocal, SHADE_COLOUR, SHADE_MODE, POINT { rShade.left, rShade.top });
                    pMode->BKUnlock();
                }
            }
        } else {
            WarningFailed(__LINE__, __FILE__, "FALSE", "Spell icon render failed");
        }
    }
    // Comes last so that the flash lies over the icon and its shade. GetBook is overridden for the
    // priest slot, so each book flashes its own slots.
    if (CScreenSpellBook* pBook = GetBook()) {
        pBook->RenderFlash(this);
    }
    return TRUE;
}

CUIControlButtonPriestSpellSlot::CUIControlButtonPriestSpellSlot(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonWizSpellSlot(pPanel, pControlInfo)
{
    // Set after the base constructor has run, so it replaces the mage slot's text in the warning
    // that Render gives for a failed frame. The drawing itself is inherited.
    m_szFrameWarning = "Spell render failed.";
}

// ---- buttons with a shown flag: the contingencies button and the dispel buttons ----

CUIControlButtonWizSpellShown::CUIControlButtonWizSpellShown(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // These buttons begin hidden and stay so until their panel's update calls SetShown(TRUE).
    SetShown(FALSE);
}

CUIControlButtonWizSpellShown::~CUIControlButtonWizSpellShown() = default;

void CUIControlButtonWizSpellShown::SetShown(BOOL bShown)
{
    // The flag is stored first because the two overrides below mask with it. The base versions are
    // called directly, so activity, inactive drawing and enabling all follow bShown at once.
    m_bShown = bShown ? TRUE : FALSE;
    CUIControlButton::SetActive(bShown);
    CUIControlButton::SetInactiveRender(bShown);
    SetEnabled(bShown);
    InvalidateRect();
}

void CUIControlButtonWizSpellShown::SetActive(BOOL bActive)
{
    // A general request to activate cannot bring up a hidden button: TRUE with m_bShown FALSE
    // still gives FALSE. Turning the button off always goes through.
    CUIControlButton::SetActive(bActive && m_bShown);
}

void CUIControlButtonWizSpellShown::SetInactiveRender(BOOL bOn)
{
    // Masked in the same way, as a hidden button that drew itself while inactive would become
    // visible again.
    CUIControlButton::SetInactiveRender(bOn && m_bShown);
}

// Needs both flags, since a button can be active while disabled. The press and the click of the
// derived buttons both ask here.
BOOL CUIControlButtonWizSpellShown::IsUsable() const
{
    return m_bActive && GetEnabled();
}

BOOL CUIControlButtonWizSpellShown::OnLButtonDown(int x, int y)
{
    // An unusable button does not take the press at all, so the base never gives it the pressed
    // look.
    return IsUsable() ? CUIControlButton::OnLButtonDown(x, y) : FALSE;
}

CUIControlButtonWizSpellContingencies::CUIControlButtonWizSpellContingencies(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonWizSpellShown(pPanel, pControlInfo)
{
    // The label is fetched once, when the control is built.
    SetText(CTavrelEngine::FetchString(STRREF_CONTINGENCIES));
}

CUIControlButtonWizSpellContingencies::~CUIControlButtonWizSpellContingencies() = default;

void CUIControlButtonWizSpellContingencies::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Tested again at the click, because the button may have been hidden or disabled since the
    // press.
    if (!IsUsable()) {
        return;
    }
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // The render lock is held through SummonPopup, so drawing under the same lock does not
        // meet a popup that is only partly set up.
        CSingleLock lock(&GetManager()->m_csRender, TRUE);
        pWiz->SummonPopup(CScreenWizSpell::PANEL_REVIEW);
    }
}

// ---- information popup ----

CUIControlButtonWizSpellInfoIcon::CUIControlButtonWizSpellInfoIcon(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 0)
{
}

CUIControlButtonWizSpellInfoIcon::~CUIControlButtonWizSpellInfoIcon() = default;

// Takes the 'B' icon and drops the name that TakeSpellIcon also returns: unlike the slots, this
// control sets no tooltip. An empty icon leaves the old cell in m_vcIcon, which Render does not
// draw.
void CUIControlButtonWizSpellInfoIcon::SetSpell(const CResRef& cResSpell)
{
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    m_cResSpell = cResSpell;
    STRREF strName = static_cast<STRREF>(-1);
    TakeSpellIcon(cResSpell, 'B', m_cResIcon, strName);
    if (!m_cResIcon.IsEmpty()) {
        m_vcIcon.SetResRef(m_cResIcon, IsDoubleSize());
    }
    InvalidateRect();
}

BOOL CUIControlButtonWizSpellInfoIcon::Render(BOOL bForce)
{
    // BeginRender comes first in the test, so it runs even when there is no icon. Unlike the slot,
    // an empty icon is reported as FALSE, meaning nothing was drawn.
    if (!BeginRender(bForce) || m_cResIcon.IsEmpty()) {
        return FALSE;
    }
    RECT rDraw;
    CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL || !GetDrawRect(rDraw)) {
        return FALSE;
    }
    const RECT rControl = GetScreenRect();
    LONG x = 0;
    LONG y = 0;
    CSize size;
    // The frame must be set before it is measured in CentredInControl.
    m_vcIcon.m_nCurrentSequence = 0;
    m_vcIcon.m_nCurrentFrame = 0;
    // An icon missing from the data draws nothing (its name came from the spell).
    if (!CentredInControl(m_vcIcon, m_nWidth, m_nHeight, x, y, size)) {
        return FALSE;
    }
    const BOOL bResult = m_vcIcon.Render(0, rControl.left + x, rControl.top + y, rDraw, NULL, 0, 0, -1);
    // By now the frame's size and centre could be read, so a failure to draw it is unexpected and
    // is asserted, unlike a missing icon, which returns quietly above.
    if (!bResult) {
        AssertionFailed(__LINE__, __FILE__, "bResult", NULL);
    }
    return bResult;
}

// ---- Done, Erase, message buttons ----

CUIControlButtonWizSpellDone::CUIControlButtonWizSpellDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(STRREF_DONE));
}

CUIControlButtonWizSpellDone::~CUIControlButtonWizSpellDone() = default;

CScreenSpellBook* CUIControlButtonWizSpellDone::GetBook() const
{
    return MageBook();
}

void CUIControlButtonWizSpellDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenSpellBook* pBook = GetBook()) {
        // Which popup the button belongs to is not looked at here; the book decides from the popup
        // on top. The mage book sends its contingency and review panels their own way and passes
        // the rest to the base book.
        pBook->OnDoneButtonClick();
    }
}

CUIControlButtonWizSpellErase::CUIControlButtonWizSpellErase(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(STRREF_ERASE));
}

CUIControlButtonWizSpellErase::~CUIControlButtonWizSpellErase() = default;

void CUIControlButtonWizSpellErase::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Goes straight to the mage book instead of through GetBook, as OnEraseButtonClick is called
    // on CScreenWizSpell itself.
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        pWiz->OnEraseButtonClick();
    }
}

CUIControlButtonWizSpellError::CUIControlButtonWizSpellError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWizSpellError::~CUIControlButtonWizSpellError() = default;

CScreenSpellBook* CUIControlButtonWizSpellError::GetBook() const
{
    return MageBook();
}

void CUIControlButtonWizSpellError::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenSpellBook* pBook = GetBook()) {
        // Passes the raw control id, so the book has to work out which message is showing and what
        // this button answers.
        pBook->OnErrorButtonClick(static_cast<INT>(m_nID));
    }
}

// ---- the contingency panel and the review panel ----

CUIControlTextDisplayWizSpellCondition::CUIControlTextDisplayWizSpellCondition(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    m_rgbHighlightColor = LIST_HIGHLIGHT;
    // The list is made active so that its rows can be picked.
    SetActive(TRUE);
}

CUIControlTextDisplayWizSpellCondition::~CUIControlTextDisplayWizSpellCondition() = default;

void CUIControlTextDisplayWizSpellCondition::OnItemSelected(LONG nItemData)
{
    // Negative item data marks a row that is not a choice and is ignored. The value is handed on
    // as the condition to select.
    if (CScreenWizSpell* pWiz = GetWizSpellBook(); pWiz != NULL && nItemData >= 0) {
        pWiz->SelectCondition(static_cast<INT>(nItemData));
        // Refreshed after the selection is stored, so the panel, including whether Done is
        // available, reflects the new condition.
        pWiz->UpdateContingencyPanel(m_pPanel);
    }
}

CUIControlTextDisplayWizSpellTarget::CUIControlTextDisplayWizSpellTarget(
    CUIPanel* pPanel, const CHU_CONTROL_TEXTDISPLAY* pControlInfo)
    : CUIControlTextDisplay(pPanel, pControlInfo, TRUE)
{
    m_rgbHighlightColor = LIST_HIGHLIGHT;
    SetActive(TRUE);
}

CUIControlTextDisplayWizSpellTarget::~CUIControlTextDisplayWizSpellTarget() = default;

void CUIControlTextDisplayWizSpellTarget::OnItemSelected(LONG nItemData)
{
    // Follows the condition list: negative data is ignored, the target is stored first and the
    // panel is refreshed from it afterwards.
    if (CScreenWizSpell* pWiz = GetWizSpellBook(); pWiz != NULL && nItemData >= 0) {
        pWiz->SelectTarget(static_cast<INT>(nItemData));
        pWiz->UpdateContingencyPanel(m_pPanel);
    }
}

CUIControlButtonWizSpellPriestToggle::CUIControlButtonWizSpellPriestToggle(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    // The button starts out labelled for the mage list; OnPriestToggle in the book handles
    // switching.
    SetText(CTavrelEngine::FetchString(STRREF_MAGE_LIST));
}

CUIControlButtonWizSpellPriestToggle::~CUIControlButtonWizSpellPriestToggle() = default;

void CUIControlButtonWizSpellPriestToggle::OnLButtonClick(int /*x*/, int /*y*/)
{
    // A click is dropped if the button is inactive or disabled, so the list does not switch in a
    // state where the toggle is not offered.
    if (!m_bActive || !GetEnabled()) {
        return;
    }
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        pWiz->OnPriestToggle();
    }
}

CUIControlButtonWizSpellContingencyLevel::CUIControlButtonWizSpellContingencyLevel(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonWizSpellContingencyLevel::~CUIControlButtonWizSpellContingencyLevel() = default;

// Acts on the press notification instead of the click. The id goes along because one class serves
// more than one button and the book tells them apart by it.
void CUIControlButtonWizSpellContingencyLevel::OnLButtonPressed()
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        pWiz->OnContingencyLevelButton(m_nID);
    }
}

CUIControlButtonWizSpellCandidate::CUIControlButtonWizSpellCandidate(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWizSpellCandidate::~CUIControlButtonWizSpellCandidate() = default;

BOOL CUIControlButtonWizSpellCandidate::IsContingencyOnTop() const
{
    // Reads the pointer directly instead of through GetWizSpellBook, so a missing book just gives
    // FALSE here. Render calls this on each draw and should not raise an assertion each time.
    CScreenWizSpell* pWiz = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineWizSpell : NULL;
    if (pWiz == NULL) {
        return FALSE;
    }
    CUIPanel* pTop = pWiz->GetTopPopup();
    // The top popup must have the contingency id and also be the very panel that holds this
    // control. A message opened over the panel therefore makes the cells stop responding.
    return pTop != NULL && pTop->m_nID == CScreenWizSpell::PANEL_CONTINGENCY && pTop == m_pPanel;
}

void CUIControlButtonWizSpellCandidate::SetSpell(const CResRef& cResSpell, WORD nCount)
{
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    // A cell shows either a spell or an arrow. Clearing the arrow here and the spell in SetArrow
    // keeps the two apart, and Render checks the arrow first.
    m_nArrow = ARROW_NONE;
    m_cResSpell = cResSpell;
    m_nCount = nCount;
    STRREF strName = static_cast<STRREF>(-1);
    // Only the icon's name is kept; Render hands it to CIcon::RenderIcon, so there is no cell to
    // load as there is in the slot.
    TakeSpellIcon(cResSpell, 'B', m_cResIcon, strName);
    SetToolTipStrRef(strName);
    InvalidateRect();
}

void CUIControlButtonWizSpellCandidate::SetArrow(BOOL bUp)
{
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    // The arrow artwork's name takes the place of the spell's icon name, and the spell, count and
    // tooltip are cleared below. A click then reports the arrow direction with an empty spell.
    m_cResIcon = CResRef(ARROW_ICONS);
    m_vcArrow.SetResRef(m_cResIcon, IsDoubleSize());
    m_nArrow = bUp ? ARROW_UP : ARROW_DOWN;
    m_cResSpell = CResRef();
    m_nCount = 0;
    SetToolTipStrRef(static_cast<STRREF>(-1));
    InvalidateRect();
}

BOOL CUIControlButtonWizSpellCandidate::OnLButtonDown(int x, int y)
{
    // Press, release and click each make this test separately, since a message can open over the
    // panel between any two of them.
    if (!IsContingencyOnTop()) {
        return FALSE;
    }
    return CUIControlButton3State::OnLButtonDown(x, y);
}

void CUIControlButtonWizSpellCandidate::OnLButtonUp(int x, int y)
{
    if (IsContingencyOnTop()) {
        CUIControlButton3State::OnLButtonUp(x, y);
    }
}

void CUIControlButtonWizSpellCandidate::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (!IsContingencyOnTop()) {
        return;
    }
    CScreenWizSpell* pWiz = GetWizSpellBook();
    if (pWiz == NULL) {
        return;
    }
    CResRef cResSpell;
    {
        // Copied under the lock in its own block, so the lock taken here is gone before the book
        // acts and possibly refills this same cell.
        CSingleLock lock(&GetManager()->m_csRender, TRUE);
        cResSpell = m_cResSpell;
    }
    // The arrow code tells the book whether this is a scroll step or a choice of spell; in a spell
    // cell it is ARROW_NONE.
    pWiz->OnCandidateClick(m_nArrow, cResSpell);
}

BOOL CUIControlButtonWizSpellCandidate::Render(BOOL bForce)
{
    // With the panel on top the base draws the button's background and state. Under another popup
    // only the visibility and redraw checks are made, and the arrow or icon is drawn without the
    // button behind it.
    if (IsContingencyOnTop()) {
        if (!CUIControlButton3State::Render(bForce)) {
            return FALSE;
        }
    } else if (!IsVisible() || !BeginRender(bForce)) {
        return FALSE;
    }
    RECT rDraw;
    if (!GetDrawRect(rDraw)) {
        return FALSE;
    }
    const RECT rControl = GetScreenRect();
    const INT nArrow = m_nArrow;
    if (nArrow != ARROW_NONE) {
        CVidMode* pMode = g_pTessel != NULL ? g_pTessel->GetCurrentVideoMode() : NULL;
        if (pMode == NULL) {
            return FALSE;
        }
        // Each direction has a normal frame followed by its pressed one: up uses 64 and 65, down
        // 66 and 67. A pressed down arrow gives 66 + 1 = 67.
        const WORD nFrame = static_cast<WORD>((nArrow == ARROW_UP ? 64 : 66) + (m_bPressed ? 1 : 0));
        m_vcArrow.m_nCurrentSequence = 0;
        m_vcArrow.m_nCurrentFrame = static_cast<SHORT>(nFrame);
        LONG x = 0;
        LONG y = 0;
        CSize size;
        // A frame that cannot be measured is skipped and the cell still counts as drawn.
        if (CentredInControl(m_vcArrow, m_nWidth, m_nHeight, x, y, size)) {
            m_vcArrow.Render(0, rControl.left + x, rControl.top + y, rDraw, NULL, 0, 0, -1);
        }
        return TRUE;
    }
    // An empty cell, or a spell without an icon, shows just what was drawn above and counts as
    // success.
    if (m_cResSpell.IsEmpty() || m_cResIcon.IsEmpty()) {
        return TRUE;
    }
    // The count is passed on only from 2 upwards: 3 copies pass 3, while a single copy passes 0. A
    // disabled cell gets the tinted icon, which tells it apart from one that can be chosen.
    CIcon::RenderIcon(CPoint(rControl.left, rControl.top), CSize(m_nWidth, m_nHeight), CRect(rDraw), m_cResIcon,
        IsDoubleSize(), GetEnabled() ? 0 : CIcon::FLAG_TINTED, m_nCount > 1 ? m_nCount : 0, FALSE, 0, FALSE);
    return TRUE;
}

CUIControlButtonWizSpellChosen::CUIControlButtonWizSpellChosen(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton3State(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWizSpellChosen::~CUIControlButtonWizSpellChosen() = default;

void CUIControlButtonWizSpellChosen::SetSpell(const CResRef& cResSpell)
{
    CSingleLock lock(&GetManager()->m_csRender, TRUE);
    // Setting the same spell again returns early, which saves loading the spell and redrawing on
    // each refresh of the panel.
    if (cResSpell == m_cResSpell) {
        return;
    }
    m_cResSpell = cResSpell;
    STRREF strName = static_cast<STRREF>(-1);
    // An empty spell leaves an empty icon name and a tooltip of -1, which clears the cell.
    TakeSpellIcon(cResSpell, 'B', m_cResIcon, strName);
    SetToolTipStrRef(strName);
    InvalidateRect();
}

void CUIControlButtonWizSpellChosen::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWizSpell* pWiz = GetWizSpellBook();
    if (pWiz == NULL) {
        return;
    }
    CResRef cResSpell;
    {
        CSingleLock lock(&GetManager()->m_csRender, TRUE);
        cResSpell = m_cResSpell;
    }
    // Turns the control's id into an index from zero: id 22 gives 0 and id 24 gives 2. The ids in
    // the layout must stay consecutive from 22 for this to hold.
    pWiz->OnChosenSpellClick(static_cast<INT>(m_nID) - 22, cResSpell);
}

BOOL CUIControlButtonWizSpellChosen::Render(BOOL bForce)
{
    // The base draws the button first, so the icon lands on top of it; if the base did not draw,
    // neither does the icon.
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    if (m_cResSpell.IsEmpty() || m_cResIcon.IsEmpty()) {
        return TRUE;
    }
    RECT rDraw;
    if (!GetDrawRect(rDraw)) {
        return FALSE;
    }
    const RECT rControl = GetScreenRect();
    // Multiplying by 0 or 1 applies the pressed shift only while the button is held, so the icon
    // moves together with the button's face.
    const LONG nShift = m_bPressed ? 1 : 0;
    CIcon::RenderIcon(CPoint(rControl.left + m_ptPressedShift.x * nShift, rControl.top + m_ptPressedShift.y * nShift),
        CSize(m_nWidth, m_nHeight), CRect(rDraw), m_cResIcon, IsDoubleSize(), 0, 0, FALSE, 0, FALSE);
    return TRUE;
}

CUIControlButtonWizSpellCancel::CUIControlButtonWizSpellCancel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetText(CTavrelEngine::FetchString(STRREF_CANCEL));
}

CUIControlButtonWizSpellCancel::~CUIControlButtonWizSpellCancel() = default;

void CUIControlButtonWizSpellCancel::OnLButtonClick(int /*x*/, int /*y*/)
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // The book picks the action from the popup on top: the contingency panel has its own
        // cancel, the review panel simply closes, and the rest goes to the base book.
        pWiz->OnCancelButtonClick();
    }
}

CUIControlScrollBarWizSpellReview::CUIControlScrollBarWizSpellReview(
    CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo)
    : CUIControlScrollBar(pPanel, pControlInfo)
{
}

CUIControlScrollBarWizSpellReview::~CUIControlScrollBarWizSpellReview() = default;

void CUIControlScrollBarWizSpellReview::OnLineUp()
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // Held at 0, so at the top of the list a step from 0 to -1 stays at 0.
        pWiz->SetReviewTop(std::max(pWiz->m_nTopItem - 1, 0));
    }
}

void CUIControlScrollBarWizSpellReview::OnLineDown()
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // No upper limit is applied at this point; the next position is handed to SetReviewTop as
        // it is.
        pWiz->SetReviewTop(pWiz->m_nTopItem + 1);
    }
}

// A page is CANDIDATE_STEP rows whatever line count the scroll bar offers, and the result is held
// at 0 as in OnLineUp.
void CUIControlScrollBarWizSpellReview::OnPageUp(DWORD /*nLines*/)
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        pWiz->SetReviewTop(std::max(pWiz->m_nTopItem - CScreenWizSpell::CANDIDATE_STEP, 0));
    }
}

void CUIControlScrollBarWizSpellReview::OnPageDown(DWORD /*nLines*/)
{
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // Moves by the same step as OnPageUp, so one page down and one page up cancel out away
        // from the ends of the list.
        pWiz->SetReviewTop(pWiz->m_nTopItem + CScreenWizSpell::CANDIDATE_STEP);
    }
}

void CUIControlScrollBarWizSpellReview::OnKnobMoved()
{
    CScreenWizSpell* pWiz = GetWizSpellBook();
    if (pWiz == NULL) {
        return;
    }
    const INT nCount = pWiz->m_nContingencyCount;
    // The number of positions the first visible row can take beyond 0. When all contingencies fit
    // into the rows this is 0, and the knob then always gives position 0.
    const INT nRange = nCount > CScreenWizSpell::NUM_REVIEW_ROWS ? nCount - CScreenWizSpell::NUM_REVIEW_ROWS : 0;
    // Multiplies before dividing so that the integer division keeps the fraction: a range of 6
    // with the knob at 50 of 100 gives 300 / 100 = 3, whereas 50 / 100 first would give 0. The
    // result rounds down, so the last position needs the knob at its very end. A knob range of 0
    // is raised to 1 to avoid dividing by zero.
    const INT nTop = nRange * m_nKnobPos.load() / std::max(m_nKnobRange, 1);
    // Small knob movements often give the same row, and the review panel is then left alone.
    if (nTop != pWiz->m_nTopItem) {
        pWiz->SetReviewTop(nTop);
    }
}

CUIControlButtonWizSpellDispel::CUIControlButtonWizSpellDispel(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonWizSpellShown(pPanel, pControlInfo)
{
    SetToolTipStrRef(STRREF_DISPEL_TIP);
}

CUIControlButtonWizSpellDispel::~CUIControlButtonWizSpellDispel() = default;

void CUIControlButtonWizSpellDispel::OnLButtonClick(int /*x*/, int /*y*/)
{
    // Checked at the click as well as at the press, because the row's contingency may have gone in
    // the meantime and its button been hidden.
    if (!IsUsable()) {
        return;
    }
    if (CScreenWizSpell* pWiz = GetWizSpellBook()) {
        // The ids count up from 43, so id 43 means the first visible row, 0, and id 45 means row
        // 2. The layout's ids must keep this order.
        pWiz->OnDispelButtonClick(static_cast<INT>(m_nID) - 43);
    }
}

// ---- the priest book behind the shared classes ----

CScreenSpellBook* CUIControlButtonPriestSpellPrevLevel::GetBook() const
{
    // The inherited click handler calls GetBook, so this override is all it takes to turn the
    // priest book's pages instead of the mage's.
    return GetPriestSpellBook();
}

CScreenSpellBook* CUIControlButtonPriestSpellNextLevel::GetBook() const
{
    return GetPriestSpellBook();
}

CScreenSpellBook* CUIControlButtonPriestSpellSlot::GetBook() const
{
    // Redirects the slot's left click, right click and flash together, since all three go through
    // GetBook.
    return GetPriestSpellBook();
}

CScreenSpellBook* CUIControlButtonPriestSpellDone::GetBook() const
{
    // Sends the inherited Done click to the priest book, which decides what to close.
    return GetPriestSpellBook();
}

CScreenSpellBook* CUIControlButtonPriestSpellError::GetBook() const
{
    // The inherited click passes its control id to this book's OnErrorButtonClick.
    return GetPriestSpellBook();
}

// ---- the factory's creators ----

void RegisterSpellBookUIControls()
{
    // Each string is the lookup key for the class beside it, so the two must stay in step: a key
    // that differs from the name used for the lookup would leave that control without its creator.
    // A new control class needs its own line here.
    Register<CUIControlButtonWizSpellPrevLevel>("CUIControlButtonWizSpellPrevLevel");
    Register<CUIControlButtonWizSpellNextLevel>("CUIControlButtonWizSpellNextLevel");
    Register<CUIControlButtonWizSpellSlot>("CUIControlButtonWizSpellSlot");
    Register<CUIControlButtonWizSpellContingencies>("CUIControlButtonWizSpellContingencies");
    Register<CUIControlButtonWizSpellLevel>("CUIControlButtonWizSpellLevel");
    Register<CUIControlButtonWizSpellInfoIcon>("CUIControlButtonWizSpellInfoIcon");
    Register<CUIControlButtonWizSpellDone>("CUIControlButtonWizSpellDone");
    Register<CUIControlButtonWizSpellErase>("CUIControlButtonWizSpellErase");
    Register<CUIControlButtonWizSpellError>("CUIControlButtonWizSpellError");
    Register<CUIControlTextDisplayWizSpellCondition>("CUIControlTextDisplayWizSpellCondition");
    Register<CUIControlTextDisplayWizSpellTarget>("CUIControlTextDisplayWizSpellTarget");
    Register<CUIControlButtonWizSpellPriestToggle>("CUIControlButtonWizSpellPriestToggle");
    Register<CUIControlButtonWizSpellContingencyLevel>("CUIControlButtonWizSpellContingencyLevel");
    Register<CUIControlButtonWizSpellCandidate>("CUIControlButtonWizSpellCandidate");
    Register<CUIControlButtonWizSpellChosen>("CUIControlButtonWizSpellChosen");
    Register<CUIControlButtonWizSpellCancel>("CUIControlButtonWizSpellCancel");
    Register<CUIControlScrollBarWizSpellReview>("CUIControlScrollBarWizSpellReview");
    Register<CUIControlButtonWizSpellDispel>("CUIControlButtonWizSpellDispel");
    // The priest classes are registered under their own names even where they share the mage code,
    // so that a control built for the priest layout gets the priest GetBook.
    Register<CUIControlButtonPriestSpellPrevLevel>("CUIControlButtonPriestSpellPrevLevel");
    Register<CUIControlButtonPriestSpellNextLevel>("CUIControlButtonPriestSpellNextLevel");
    Register<CUIControlButtonPriestSpellSlot>("CUIControlButtonPriestSpellSlot");
    Register<CUIControlButtonPriestSpellLevel>("CUIControlButtonPriestSpellLevel");
    Register<CUIControlButtonPriestSpellInfoIcon>("CUIControlButtonPriestSpellInfoIcon");
    Register<CUIControlButtonPriestSpellDone>("CUIControlButtonPriestSpellDone");
    Register<CUIControlButtonPriestSpellError>("CUIControlButtonPriestSpellError");
}
