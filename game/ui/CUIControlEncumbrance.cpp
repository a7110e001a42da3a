// CUIControlEncumbrance (see the header).
#include "CUIControlEncumbrance.h"

#include <cstdio>
#include <cstring>

#include "CTavrelEngine.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "UISharedHelpers.h"
#include "win32/Rect.h"

namespace {

// Draws a weight and a weight limit as digits over an icon, each number followed by a unit glyph.
// SetEncumbrance and SetVolume store new values and request a redraw; Render turns the stored
// values into pixels. The volume pair picks the icon's frame through IconFrame, while the weight
// pair goes through Layout, which returns glyphs with screen positions and a font index from
// WeightFont. That index selects an entry of this array, so its order must match the 0, 1 and 2
// that WeightFont returns.
const char* const FONT_NAMES[] = { "NUMBER", "NUMBER2", "NUMBER3" };

// The glyph drawn after each number.
constexpr SHORT FRAME_UNIT = 10;

} // namespace

CUIControlEncumbrance::CUIControlEncumbrance(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, 0, 1)
    , m_nWeight(0)
    , m_nWeightLimit(0)
    , m_nVolume(0)
    , m_nVolumeLimit(0)
    , m_bIconLogged(FALSE)
    , m_bFontLogged(FALSE)
{
}

CUIControlEncumbrance::~CUIControlEncumbrance() = default;

void CUIControlEncumbrance::SetEncumbrance(DWORD nWeight, DWORD nWeightLimit)
{
    // An unchanged pair returns before InvalidateRect, so repeated calls with the same values cost
    // no redraw.
    if (nWeight == m_nWeight && nWeightLimit == m_nWeightLimit) {
        return;
    }
    m_nWeight = nWeight;
    m_nWeightLimit = nWeightLimit;
    InvalidateRect();
}

void CUIControlEncumbrance::SetVolume(DWORD nVolume, DWORD nVolumeLimit)
{
    if (nVolume == m_nVolume && nVolumeLimit == m_nVolumeLimit) {
        return;
    }
    m_nVolume = nVolume;
    m_nVolumeLimit = nVolumeLimit;
    InvalidateRect();
}

// Picks the index into FONT_NAMES: 0 up to 80 percent of the limit, 1 up to the limit itself, 2
// above it. A limit of 0 gives 0 whatever the weight.
int CUIControlEncumbrance::WeightFont(DWORD nWeight, DWORD nWeightLimit)
{
    // 64 bits: the limit times 80 leaves 32 bits above 53,687,091.
    const unsigned long long nLimit = nWeightLimit;
    // The division truncates: a limit of 99 gives 7920 / 100 = 79, so weight 79 returns 0, 80 to
    // 99 return 1 and 100 returns 2.
    if (nLimit == 0 || nWeight <= nLimit * 80 / 100) {
        return 0;
    }
    return nWeight <= nLimit ? 1 : 2;
}

WORD CUIControlEncumbrance::IconFrame() const
{
    // Reaching the volume limit exactly already gives frame 1, whereas a weight equal to its limit
    // is not yet in the last font. A limit of 0 gives frame 0.
    return (m_nVolumeLimit > 0 && m_nVolume >= m_nVolumeLimit) ? 1 : 0;
}

// Works from its arguments alone. k is the pixel scale, 1 or 2 from Render, and g is the width of
// the unit glyph.
std::vector<CUIControlEncumbrance::SGlyph> CUIControlEncumbrance::Layout(
    DWORD nWeight, DWORD nWeightLimit, int x0, int y0, int w, int h, int k, int g)
{
    std::vector<SGlyph> aGlyphs;
    // A 32-bit value prints as at most 10 digits, so 16 bytes hold it with its terminator.
    char szNumber[16];
    const int nFont = WeightFont(nWeight, nWeightLimit);

    // The weight, left-aligned at the top; the numbers are unsigned.
    std::snprintf(szNumber, sizeof(szNumber), "%lu", static_cast<unsigned long>(nWeight));
    int n = static_cast<int>(std::strlen(szNumber));
    for (int i = 0; i < n; i++) {
        aGlyphs.push_back(
            { nFont, static_cast<SHORT>(szNumber[i] - '0'), x0 + 2 * k + 5 * k * i, y0 + 2 * k });
    }
    // The digit formula with i = n: for 125 at k = 1 the digits start at x0 + 2, 7 and 12, and the
    // unit at x0 + 17.
    aGlyphs.push_back({ nFont, FRAME_UNIT, x0 + 2 * k + 5 * k * n, y0 + 2 * k });

    // The limit, right-aligned at the bottom, never coloured.
    std::snprintf(szNumber, sizeof(szNumber), "%lu", static_cast<unsigned long>(nWeightLimit));
    n = static_cast<int>(std::strlen(szNumber));
    for (int i = 0; i < n; i++) {
        // Counts back from the right edge so that the last digit stays put whatever the length.
        // With w = 40, k = 1, g = 6 and a limit of 80, the 8 starts at x0 + 22, the 0 at x0 + 27
        // and the unit at x0 + 32.
        aGlyphs.push_back({ 0, static_cast<SHORT>(szNumber[i] - '0'),
            x0 + w - 7 * k - g - 5 * k * (n - 1 - i), y0 + h - 7 * k });
    }
    aGlyphs.push_back({ 0, FRAME_UNIT, x0 + w - 2 * k - g, y0 + h - 7 * k });
    return aGlyphs;
}

BOOL CUIControlEncumbrance::Render(BOOL bForce)
{
    if (!IsVisible()) {
        return FALSE;
    }
    if (m_nRenderCount == 0 && !bForce) {
        return FALSE;
    }
    CUIManager* pManager = GetManager();
    if (pManager != NULL) {
        pManager->DecrementRenderCount(m_nRenderCount);
    }
    CTavrelEngine* pScreen = UIShared::ActiveScreen();
    CVidMode* pVidMode = pScreen != NULL ? pScreen->pVidMode : NULL;
    TESSEL_ASSERT(pVidMode != NULL);
    if (pVidMode == NULL) {
        return FALSE;
    }

    const RECT rScreen = GetScreenRect();
    const int x0 = rScreen.left;
    const int y0 = rScreen.top;
    const int w = m_nWidth;
    const int h = m_nHeight;
    RECT r;
    // The lock covers just the visible part r, so the positions given to BKRender below are
    // relative to r and not to the screen. Neither failure leaves a lock to undo.
    if (!IntersectRect(&r, &rScreen, &m_rClip) || !pVidMode->BKLock(r)) {
        return FALSE;
    }
    const RECT rLocal = { 0, 0, r.right - r.left, r.bottom - r.top };
    const BOOL bDoubleSize = pManager != NULL ? pManager->m_bDoubleSize : FALSE;
    const int k = bDoubleSize ? 2 : 1;

    // The icon, centred where it is narrower or lower than the control.
    if (m_vidCell.m_cResCell.GetRes() != NULL) {
        // The frame must be set before its size and centre are read, since both calls describe the
        // current frame.
        m_vidCell.SetFrame(IconFrame());
        CSize size(0, 0);
        CPoint ptCentre(0, 0);
        m_vidCell.GetCurrentFrameSize(size, FALSE);
        m_vidCell.GetCurrentCenterPoint(ptCentre, FALSE);
        const int x = size.cx < w ? x0 + (w - size.cx) / 2 : x0;
        const int y = size.cy < h ? y0 + (h - size.cy) / 2 : y0;
        if (!pVidMode->BKRender(
                &m_vidCell, x - r.left + ptCentre.x, y - r.top + ptCentre.y, rLocal, FALSE, 0)) {
            UIShared::LogOnce(&m_bIconLogged, "Encumbrance icon not drawn",
                static_cast<const char*>(m_vidCell.m_cResCell.GetResRef().GetResRefStr()), m_nID);
        }
    } else {
        UIShared::LogOnce(&m_bIconLogged, "Encumbrance icon missing",
            static_cast<const char*>(m_vidCell.m_cResCell.GetResRef().GetResRefStr()), m_nID);
    }

    // The width of the limit font's unit glyph places the limit.
    m_vidFont.SetResRef(CResRef(FONT_NAMES[0]), bDoubleSize, TRUE);
    CSize unit(0, 0);
    m_vidFont.GetFrameSize(0, FRAME_UNIT, unit, FALSE);
    const std::vector<SGlyph> aGlyphs = Layout(m_nWeight, m_nWeightLimit, x0, y0, w, h, k, unit.cx);
    // No glyph has font -1, so the first one loads its font. Layout lists the weight before the
    // limit, so this loop loads at most two fonts.
    int nFont = -1;
    for (const SGlyph& glyph : aGlyphs) {
        if (glyph.nFont != nFont) {
            nFont = glyph.nFont;
            m_vidFont.SetResRef(CResRef(FONT_NAMES[nFont]), bDoubleSize, TRUE);
        }
        // Skips the glyph rather than returning: the limit's font may still be there, and BKUnlock
        // after the loop must be reached.
        if (m_vidFont.m_cResCell.GetRes() == NULL) {
            UIShared::LogOnce(&m_bFontLogged, "Encumbrance font missing", FONT_NAMES[nFont], m_nID);
            continue;
        }
        m_vidFont.SetSequence(0);
        m_vidFont.SetFrame(glyph.nFrame);
        CPoint ptCentre(0, 0);
        m_vidFont.GetCurrentCenterPoint(ptCentre, FALSE);
        if (!pVidMode->BKRender(
                &m_vidFont, glyph.x - r.left + ptCentre.x, glyph.y - r.top + ptCentre.y, rLocal, FALSE, 0)) {
            UIShared::LogOnce(&m_bFontLogged, "Encumbrance digit not drawn", FONT_NAMES[nFont], m_nID);
        }
    }
    pVidMode->BKUnlock();
    return TRUE;
}
