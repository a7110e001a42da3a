// The drawing of the store screen's rows, the quantity popup's icon, the portraits and the bottom
// buttons (see CScreenStoreControls.h).
//
// Item and spell rows draw the button, then the icon through CIcon::RenderIcon (items: the stack
// number and the chosen count of two or more), then a translucent tint: "STORTIN2" over an
// unidentified item, "STORTINT" over one the trading member cannot use. The tint and the quantity
// icon are cells made and destroyed within each call.
#include "CScreenStoreControls.h"

#include "CIcon.h"
#include "CScreenStore.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidImage.h"
#include "CVidMode.h"
#include "afx/CSingleLock.h"

namespace {

constexpr INT TINT_TRANSLUCENCY = 192;
constexpr LONG ICON_SIZE = 32;
constexpr WORD QUANTITY_ICON_SEQUENCE = 1;

// The icon's rectangle (shifted by the pressed offset) and its clip; FALSE when nothing of the
// control is to be drawn.
BOOL RowRects(const CUIControlButton& button, RECT& rIcon, RECT& rClip)
{
    rIcon = button.GetScreenRect();
    if (button.m_bPressed) {
        OffsetRect(&rIcon, button.m_ptPressedShift.x, button.m_ptPressedShift.y);
    }
    return IntersectRect(&rClip, &rIcon, &button.m_rClip);
}

// The tint cell over the control's top-left (not shifted when pressed), clipped to rClip.
void DrawTint(const CUIControlButton& button, const char* szTint, const RECT& rClip)
{
    const RECT rControl = button.GetScreenRect();
    CVidCell tint;
    tint.SetResRef(CResRef(szTint), button.IsDoubleSize());
    if (tint.m_cResCell.GetRes() == NULL) {
        return;
    }
    tint.SetSequence(0);
    tint.SetFrame(0);
    tint.Render(0, rControl.left, rControl.top, rClip, NULL, 0, CVIDIMG_TRANSLUCENT, TINT_TRANSLUCENCY);
}

} // namespace

// ---- item rows ----

BOOL CUIControlButtonStoreItemRow::Render(BOOL bForce)
{
    // 1.
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    // 2.
    if (m_item.GetResRef().IsEmpty()) {
        return TRUE;
    }
    // 3.
    const CResRef icon = m_item.GetInventoryIcon();
    const WORD nStack = m_item.GetMaxStackAmount() >= 2 ? m_item.GetUsageCount(0) : 0;
    // 4. A missing entry reads as the default entry, count 1.
    CScreenStoreItem entry;
    GetEntry(entry);
    const WORD nCount = entry.m_nCount >= 2 ? static_cast<WORD>(entry.m_nCount > 0xFFFF ? 0xFFFF : entry.m_nCount) : 0;
    // 5.
    RECT rIcon;
    RECT rClip;
    if (!RowRects(*this, rIcon, rClip)) {
        return TRUE;
    }
    // 6.
    CIcon::RenderIcon(CPoint(rIcon.left, rIcon.top), CSize(m_nWidth, m_nHeight), CRect(rClip), icon, IsDoubleSize(),
        m_bEnabled ? 0 : CIcon::FLAG_TINTED, nStack, FALSE, nCount, FALSE);
    // 7. Unidentified before unusable.
    if ((m_item.GetFlags() & CItem::FLAG_IDENTIFIED) == 0) {
        DrawTint(*this, "STORTIN2", rClip);
    } else if (!m_bUsable) {
        DrawTint(*this, "STORTINT", rClip);
    }
    // 8.
    return TRUE;
}

// ---- spell rows ----

BOOL CUIControlButtonStoreSpell::Render(BOOL bForce)
{
    if (!CUIControlButton3State::Render(bForce)) {
        return FALSE;
    }
    if (m_cResSpell.IsEmpty()) {
        return TRUE;
    }
    CResRef icon;
    {
        CSpell spell(m_cResSpell);
        if (spell.Demand()) {
            spell.GetIcon(&icon);
            spell.Release();
        }
    }
    // The store shows the spell's book icon: the name's last character becomes 'B'.
    CString sIcon = icon.GetResRefStr();
    if (!sIcon.IsEmpty()) {
        sIcon.SetAt(sIcon.GetLength() - 1, 'B');
        icon = CResRef(sIcon);
    }
    RECT rIcon;
    RECT rClip;
    if (!RowRects(*this, rIcon, rClip)) {
        return TRUE;
    }
    CIcon::RenderIcon(CPoint(rIcon.left, rIcon.top), CSize(m_nWidth, m_nHeight), CRect(rClip), icon, IsDoubleSize(),
        m_bEnabled ? 0 : CIcon::FLAG_TINTED, 0, FALSE, 0, FALSE);
    if (!m_bUsable) {
        DrawTint(*this, "STORTINT", rClip);
    }
    return TRUE;
}

// ---- the quantity popup's icon ----

CUIControlButtonStoreQuantityIcon::CUIControlButtonStoreQuantityIcon(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonStoreQuantityIcon::~CUIControlButtonStoreQuantityIcon() = default;

void CUIControlButtonStoreQuantityIcon::SetIcon(const CResRef& cResIcon)
{
    // The frames read the name while they draw the icon.
    CUIManager* pManager = GetManager();
    CSingleLock lock(pManager != NULL ? &pManager->m_csRender : NULL, pManager != NULL);
    if (m_cResIcon == cResIcon) {
        return;
    }
    m_cResIcon = cResIcon;
    InvalidateRect();
}

POINT CUIControlButtonStoreQuantityIcon::IconOrigin(
    LONG x, LONG y, LONG nWidth, LONG nHeight, LONG nIconWidth, LONG nIconHeight)
{
    POINT pt = { x, y };
    if (nIconWidth < nWidth) {
        pt.x += (nWidth - nIconWidth) / 2;
    }
    if (nIconHeight < nHeight) {
        pt.y += (nHeight - nIconHeight) / 2;
    }
    return pt;
}

BOOL CUIControlButtonStoreQuantityIcon::Render(BOOL bForce)
{
    // 1.
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    // 2.
    if (m_cResIcon.IsEmpty()) {
        return FALSE;
    }
    // 3. An icon the item names but the data lacks draws nothing.
    CVidCell icon;
    icon.SetResRef(m_cResIcon, IsDoubleSize());
    if (icon.m_cResCell.GetRes() == NULL) {
        return FALSE;
    }
    icon.SetSequence(QUANTITY_ICON_SEQUENCE);
    icon.SetFrame(0);
    // 4.
    const LONG nIconSize = IsDoubleSize() ? 2 * ICON_SIZE : ICON_SIZE;
    const RECT rControl = GetScreenRect();
    const POINT pt = IconOrigin(rControl.left, rControl.top, m_nWidth, m_nHeight, nIconSize, nIconSize);
    // 5.
    const RECT rIcon = { pt.x, pt.y, pt.x + nIconSize, pt.y + nIconSize };
    RECT rClip;
    if (!IntersectRect(&rClip, &rIcon, &m_rClip)) {
        return TRUE;
    }
    icon.Render(0, pt.x, pt.y, rClip, NULL, 0, 0, 0);
    return TRUE;
}

// ---- portraits and bottom buttons ----

BOOL CUIControlButtonStorePortrait::Render(BOOL bForce)
{
    return RenderPortrait(bForce, FALSE, FALSE);
}

BOOL CUIControlButtonStoreBottom::Render(BOOL bForce)
{
    if (!IsVisible() || (m_nRenderCount <= 0 && !bForce)) {
        return FALSE;
    }
    if (CScreenStore* pStore = g_pTavrelTessel != NULL ? g_pTavrelTessel->m_pEngineStore : NULL) {
        m_vidCell.SetSequence(pStore->GetBottomButtonSequence(static_cast<INT>(m_nID) - 1));
    }
    return CUIControlButton3State::Render(bForce);
}
