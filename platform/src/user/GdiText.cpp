// Text on device contexts (Gdi.h) through the font service: metrics, extents and mono glyphs
// drawn in the text colour.
#include <algorithm>
#include <mutex>

#include "PlDC.h"
#include "font/PlFontRaster.h"
#include "win32/Gdi.h"
#include "win32/Nls.h"

namespace {

// The cell height of a font asked for with height 0, and of the stock fonts.
const int DEFAULT_CELL = 16;

// The stock font's face, shared by every context that has no font of its own selected.
CPlFontRaster* StockRaster()
{
    static std::once_flag s_once;
    static std::unique_ptr<CPlFontRaster> s_pRaster;
    // Runs once even when several threads ask together. A null from Open also counts as done, so a
    // failed stock face is not tried again.
    std::call_once(s_once,
        [] { s_pRaster = CPlFontRaster::Open(nullptr, FW_NORMAL, CPlFontRaster::SIZE_CELL, DEFAULT_CELL); });
    return s_pRaster.get();
}

// The sized face of the context's selected font, made on its first use; null when none can be had.
CPlFontRaster* RasterOf(HDC hDC)
{
    PlGdiObject* pFont = hDC->m_pFont;
    // Stock fonts take this path too: their kind is KIND_STOCK, so they share one face whatever
    // their number.
    if (pFont == nullptr || pFont->m_eKind != PlGdiObject::KIND_FONT || pFont->m_pFace == nullptr) {
        return StockRaster();
    }
    PlFontFace* pFace = pFont->m_pFace;
    if (pFace->m_pRaster == nullptr) {
        int nHeight = pFont->m_nHeight;
        CPlFontRaster::SizeKind eKind = nHeight < 0 ? CPlFontRaster::SIZE_EM : CPlFontRaster::SIZE_CELL;
        // Widened before the sign is changed, because the lowest int has no positive counterpart.
        long long nAbs = nHeight < 0 ? -static_cast<long long>(nHeight) : nHeight;
        // Height -12 asks for a 12-pixel em, 24 for a 24-pixel cell, 0 for the default cell of 16,
        // and 10000 is cut to 4096.
        int nPixels = nHeight == 0 ? DEFAULT_CELL : static_cast<int>(std::min<long long>(nAbs, 4096));
        pFace->m_pRaster = CPlFontRaster::Open(pFace->m_sFace.c_str(), pFont->m_nWeight, eKind, nPixels);
    }
    // The font keeps ownership, so the pointer is good only until the font is deleted.
    return pFace->m_pRaster.get();
}

// Draws the text with its cell's top at y, ink clipped to rClip (when given) and to the pixels.
BOOL DrawText(HDC hDC, int x, int y, const RECT* prClip, LPCSTR lpString, size_t nCount)
{
    if (hDC == NULL || (lpString == nullptr && nCount != 0)) {
        return FALSE;
    }
    // The face is looked up before the empty-text test, so a missing font fails even for an empty
    // string.
    CPlFontRaster* pRaster = RasterOf(hDC);
    if (pRaster == nullptr) {
        return FALSE;
    }
    RECT rBounds;
    if (nCount == 0 || !hDC->GetBounds(&rBounds)) {
        return TRUE; // nothing to draw, or no pixels to draw on
    }
    if (prClip != nullptr) {
        // A clip that misses the pixels leaves left >= right or top >= bottom, and then no span
        // below passes its tests.
        rBounds.left = std::max(rBounds.left, prClip->left);
        rBounds.top = std::max(rBounds.top, prClip->top);
        rBounds.right = std::min(rBounds.right, prClip->right);
        rBounds.bottom = std::min(rBounds.bottom, prClip->bottom);
    }
    const COLORREF crText = hDC->m_crText & 0xFFFFFF;
    // Positions are kept in 64 bits, so coordinates near the int limits do not overflow; they are
    // narrowed only after clipping.
    const long long nBaseline = static_cast<long long>(y) + pRaster->Metrics().nAscent;
    long long nPen = x;
    PlGlyphImage glyph;
    for (uint32_t nCode : CPlFontRaster::Decode(GetACP(), lpString, nCount)) {
        if (nPen >= rBounds.right) {
            break; // advances never go left
        }
        // A code that cannot be rendered is left out and does not move the pen.
        if (!pRaster->RenderCode(nCode, CPlFontRaster::RENDER_MONO, &glyph)) {
            continue;
        }
        long long nLeft = nPen + glyph.nLeft;
        // nTop counts upwards from the baseline: with y 10, ascent 13 and nTop 9, the baseline is
        // 23 and the first row is 14.
        long long nTop = nBaseline - glyph.nTop;
        for (int r = 0; r < glyph.nRows; ++r) {
            long long py = nTop + r;
            if (py < rBounds.top || py >= rBounds.bottom) {
                continue;
            }
            const BYTE* pRow
                = glyph.coverage.data() + static_cast<size_t>(r) * static_cast<size_t>(glyph.nWidth);
            int c = 0;
            // Neighbouring inked pixels are joined into one span: coverage 0 1 1 0 1 draws [1,3)
            // and [4,5), both relative to nLeft.
            while (c < glyph.nWidth) {
                if (pRow[c] == 0) {
                    ++c;
                    continue;
                }
                int cEnd = c;
                while (cEnd < glyph.nWidth && pRow[cEnd] != 0) {
                    ++cEnd;
                }
                long long x0 = std::max<long long>(nLeft + c, rBounds.left);
                long long x1 = std::min<long long>(nLeft + cEnd, rBounds.right);
                if (x0 < x1) {
                    hDC->FillSpan(static_cast<int>(py), static_cast<int>(x0), static_cast<int>(x1), crText);
                }
                c = cEnd;
            }
        }
        nPen += glyph.nAdvance;
    }
    return TRUE;
}

} // namespace

BOOL GetTextMetricsA(HDC hDC, LPTEXTMETRICA lptm)
{
    if (hDC == NULL || lptm == nullptr) {
        return FALSE;
    }
    CPlFontRaster* pRaster = RasterOf(hDC);
    if (pRaster == nullptr) {
        return FALSE;
    }
    const PlFontMetrics& m = pRaster->Metrics();
    const PlGdiObject* pFont = hDC->m_pFont;
    bool bOwn = pFont != nullptr && pFont->m_eKind == PlGdiObject::KIND_FONT;
    // A negative height names the em itself; otherwise the cell height stands in and the internal
    // leading becomes 0. Asking for -12 and getting a 15-pixel cell gives a leading of 3.
    int nEm = bOwn && pFont->m_nHeight < 0 ? -pFont->m_nHeight : m.nHeight;
    *lptm = TEXTMETRICA();
    lptm->tmHeight = m.nHeight;
    lptm->tmAscent = m.nAscent;
    lptm->tmDescent = m.nDescent;
    lptm->tmInternalLeading = std::max(0, m.nHeight - nEm);
    lptm->tmAveCharWidth = m.nAveCharWidth;
    lptm->tmMaxCharWidth = m.nMaxCharWidth;
    // Weight 0 means "don't care" in CreateFont, so it is reported as FW_NORMAL.
    lptm->tmWeight = bOwn && pFont->m_nWeight != 0 ? pFont->m_nWeight : FW_NORMAL;
    lptm->tmDigitizedAspectX = 96;
    lptm->tmDigitizedAspectY = 96;
    lptm->tmFirstChar = 0x20;
    lptm->tmLastChar = 0xFF;
    lptm->tmDefaultChar = 0x1F;
    lptm->tmBreakChar = 0x20;
    lptm->tmCharSet = DEFAULT_CHARSET;
    return TRUE;
}

BOOL GetTextExtentPoint32A(HDC hDC, LPCSTR lpString, int c, LPSIZE psizl)
{
    if (hDC == NULL || psizl == nullptr || c < 0 || (lpString == nullptr && c != 0)) {
        return FALSE;
    }
    CPlFontRaster* pRaster = RasterOf(hDC);
    if (pRaster == nullptr) {
        return FALSE;
    }
    long long nWidth = 0;
    for (uint32_t nCode : CPlFontRaster::Decode(GetACP(), lpString, static_cast<size_t>(c))) {
        // Uses the same decoding and render mode as DrawText, so that measured and drawn text are
        // laid out alike.
        nWidth += pRaster->Advance(nCode, CPlFontRaster::RENDER_MONO);
    }
    psizl->cx = static_cast<LONG>(std::min<long long>(nWidth, 0x7FFFFFFF));
    // The cell height, also for an empty string, whose width is 0.
    psizl->cy = pRaster->Metrics().nHeight;
    return TRUE;
}

BOOL TextOutA(HDC hDC, int x, int y, LPCSTR lpString, int nCount)
{
    // Tested before the cast below, which would turn -1 into a huge length.
    if (nCount < 0) {
        return FALSE;
    }
    return DrawText(hDC, x, y, nullptr, lpString, static_cast<size_t>(nCount));
}

BOOL ExtTextOutA(
    HDC hDC, int x, int y, UINT fuOptions, const RECT* lprc, LPCSTR lpString, UINT cbCount, const INT*)
{
    // lprc is used only with ETO_CLIPPED; the trailing array of character spacings is ignored.
    const RECT* prClip = (fuOptions & ETO_CLIPPED) != 0 ? lprc : nullptr;
    return DrawText(hDC, x, y, prClip, lpString, cbCount);
}
