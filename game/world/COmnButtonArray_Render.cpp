// COmnButtonArray: drawing the buttons' frame art and icons (see the header). Main thread, under
// the world screen's render lock (the panel's drawing holds it); reads the bar and changes only
// the art cells' frame, sequence and tint.
#include "COmnButtonArray.h"

#include "CEngine.h"
#include "CIcon.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "CVidPalette.h"

namespace {

constexpr COLORREF DISABLED_TINT = RGB(180, 180, 180);
constexpr DWORD DISABLED_FLAGS = CVIDPALETTE_SEPIA | CVIDPALETTE_TINT; // 0x2020000
constexpr DWORD HIGHLIGHT_DISABLED_FLAGS = CVIDPALETTE_SEPIA; // 0x2000000

// Drawn on the main thread while the game loop may switch screens.
BOOL CanDraw()
{
    return g_pTessel != nullptr && g_pTessel->GetCurrentVideoMode() != nullptr;
}

// Draws frame nFrame of sequence 0 of cell at (x, y) on the back surface.
void DrawFrame(CVidCell& cell, const char* szName, INT nFrame, INT x, INT y, const RECT& rClip, DWORD dwFlags)
{
    if (COmnButtonArray::s_pfnDrawHook != nullptr) {
        COmnButtonArray::s_pfnDrawHook(szName, nFrame, x, y, dwFlags, 0, FALSE);
    }
    if (cell.m_cResCell.GetRes() == nullptr) {
        return;
    }
    cell.SetSequence(0);
    cell.SetFrame(static_cast<SHORT>(nFrame));
    cell.Render(CVIDOMN_SURFACE_BACK, x, y, rClip, nullptr, 0, dwFlags, -1);
}

// Draws an icon with CIcon when the data set has it; an icon the data set lacks is left out (a
// missing picture must not stop the game).
void DrawIcon(const CVidCell& cell, const CResRef& name, const CPoint& pt, INT nSize, const CRect& rClip, DWORD dwFlags,
    INT nCount, BOOL bForceCount)
{
    if (name.IsEmpty()) {
        return;
    }
    if (COmnButtonArray::s_pfnDrawHook != nullptr) {
        COmnButtonArray::s_pfnDrawHook(name.GetResRefStr(), -1, pt.x, pt.y, dwFlags, nCount, bForceCount);
    }
    if (cell.m_cResCell.GetRes() == nullptr) {
        // (The cell's resref was refused, with its warning, when the refresh set it.)
        return;
    }
    CIcon::RenderIcon(pt, CSize(nSize, nSize), rClip, name, COmnButtonArray::DoubleSize(), dwFlags,
        static_cast<WORD>(nCount), bForceCount, 0, FALSE);
}

} // namespace

COmnButtonArray::DRAW_HOOK COmnButtonArray::s_pfnDrawHook = nullptr;

BOOL COmnButtonArray::RenderButton(const POINT& pt, const RECT& rClip, BOOL bPressed, INT nButton)
{
    // 1.
    if (nButton < 0 || nButton >= BUTTON_COUNT) {
        return TRUE;
    }
    CRenderLock lock;
    CActionButton& button = m_buttons[nButton];
    // 2.
    DWORD dwFlags = 0;
    if (button.m_bDisabled) {
        m_vcActionFrames.SetTintColor(DISABLED_TINT);
        m_vcButtonFrames.SetTintColor(DISABLED_TINT);
        dwFlags = DISABLED_FLAGS;
    }
    // 3.
    if (!CanDraw()) {
        return FALSE;
    }
    // 4.
    const INT nSize = DoubleSize() ? 88 : 44;
    RECT rSquare = { pt.x, pt.y, pt.x + nSize, pt.y + nSize };
    RECT rDraw;
    if (!IntersectRect(&rDraw, &rSquare, &rClip)) {
        rDraw = RECT { 0, 0, 0, 0 };
    }
    // 5.
    if (!button.m_bVisible) {
        return TRUE;
    }
    // 6.
    if (button.m_bActionFrames && button.m_nFrame >= 0) {
        const INT nFrame = (button.m_bSelected ? button.m_nSelectedFrame : button.m_nFrame) + (bPressed ? 1 : 0);
        DrawFrame(m_vcActionFrames, "GUIBTACT", nFrame, pt.x, pt.y, rDraw, dwFlags);
        return TRUE;
    }
    // 7.
    if (!button.m_bSelected) {
        return FALSE;
    }
    DrawFrame(m_vcButtonFrames, "GUIWDBUT", 24 + 2 * nButton + (bPressed ? 1 : 0), pt.x, pt.y, rDraw, dwFlags);
    return TRUE;
}

BOOL COmnButtonArray::RenderIcon(const POINT& pt, const RECT& rClip, BOOL bPressed, INT nButton)
{
    // 1.
    if (nButton < 0 || nButton >= BUTTON_COUNT) {
        return TRUE;
    }
    // 2.
    if (!CanDraw()) {
        return FALSE;
    }
    CRenderLock lock;
    CActionButton& button = m_buttons[nButton];
    // 3.
    const BOOL bDouble = DoubleSize();
    const INT nScale = bDouble ? 2 : 1;
    const INT nIconSize = CIcon::ICON_SIZE * nScale;
    const INT nOffset = 5 * nScale + (bPressed ? 2 * nScale : 0);
    const CPoint ptIcon(pt.x + nOffset, pt.y + nOffset);
    RECT rSquare = { ptIcon.x, ptIcon.y, ptIcon.x + nIconSize, ptIcon.y + nIconSize };
    RECT rDraw;
    if (!IntersectRect(&rDraw, &rSquare, &rClip)) {
        rDraw = RECT { 0, 0, 0, 0 };
    }
    // 4.
    if (!button.m_bVisible) {
        return TRUE;
    }
    if (!button.m_bIconButton) {
        return FALSE;
    }
    // 5.
    if (button.m_bInUse && !button.m_bSelected) {
        DrawFrame(m_vcHighlight, "HIGHLGHT", 0, ptIcon.x, ptIcon.y, rDraw, button.m_bDisabled ? HIGHLIGHT_DISABLED_FLAGS : 0);
    }
    const DWORD dwIconFlags = button.m_bDisabled ? CIcon::FLAG_TINTED_WARM : 0;
    // 6.
    DrawIcon(button.m_vcSecondIcon, button.m_secondIcon, ptIcon, nIconSize, CRect(rDraw), dwIconFlags, 0, FALSE);
    // 7.
    const INT nType = m_buttonTypes[nButton];
    const BOOL bQuickSpell = nType >= TYPE_QUICK_SPELL && nType < TYPE_QUICK_SPELL + 3;
    const BOOL bForce = bQuickSpell && button.m_icon != CResRef("STONSPEL");
    DrawIcon(button.m_vcIcon, button.m_icon, ptIcon, nIconSize, CRect(rDraw), dwIconFlags, button.m_nCount, bForce);
    return TRUE;
}
