// CVidFont: construction, naming, colours, the gradient and the bitmap text (see the header).
//
// Every demand made here is given back here, on every way out: a measurement or draw leaves the
// BAM's demand count as it found it.
#include "CVidFont.h"

#include <algorithm>

#include "CResCell.h"
#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "win32/Nls.h"

namespace {

// Logical font names, in the order of CTessel::m_sFontNames.
const char* const LOGICAL_NAMES[TESSEL_NUM_FONT_NAMES]
    = { "NORMAL", "VARNEL", "STONEBIG", "STONESML", "TOOLFONT", "FLOATTXT" };

BOOL DBCSOn()
{
    return g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled;
}

BOOL OpenGLOutput()
{
    return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
}

// Whether the font measures and draws with the application's Windows font.
BOOL WindowsFontMode(const CVidFont& font)
{
    return g_pTessel != nullptr && g_pTessel->IsWindowsFont() && !g_pTessel->OverrideWindowsFont(font.GetResRef());
}

BYTE Channel(COLORREF rgb, int nShift)
{
    return static_cast<BYTE>((rgb >> nShift) & 0xFF);
}

// One channel of gradient entry i: the background plus i hundredths of the step, both divisions
// truncating toward zero.
BYTE GradientChannel(int nBackground, int nForeground, int i)
{
    const int nStep = (nForeground - nBackground) * 100 / 256;
    return static_cast<BYTE>((nBackground * 100 + i * nStep) / 100);
}

// Demands the BAM unless the caller holds it; FALSE (with the failed demand given back) when it
// cannot be had.
BOOL DemandBam(CResCell* pRes, BOOL bDemanded)
{
    if (bDemanded) {
        return TRUE;
    }
    if (pRes == nullptr) {
        return FALSE;
    }
    if (pRes->Demand() == nullptr) {
        pRes->Release();
        return FALSE;
    }
    return TRUE;
}

BOOL Meets(const RECT& a, const RECT& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

CVidFont::CVidFont()
    : m_palette()
    , m_hFont(NULL)
    , m_bWindowsFontMade(FALSE)
    , m_nBaseHeight(-1)
    , m_nFontHeight(-1)
    , m_rgbForeground(0xFFFFFF)
    , m_rgbBackground(0xFFFFFF)
    , m_nFontReg(0)
    , m_rgbPaletteForeground(0)
    , m_rgbPaletteBackground(0)
{
}

CVidFont::~CVidFont()
{
    if (m_hFont != NULL) {
        DeleteObject(m_hFont);
        m_hFont = NULL;
    }
    // The palette points at m_palette, which goes before the image base does.
    SetPaletteData(nullptr, 0, 0);
}

void CVidFont::SetResRef(const CResRef& cResRef, BOOL bDoubleSize, BOOL bRequest)
{
    CResRef cBamName = cResRef;
    if (g_pTessel != nullptr) {
        for (int i = 0; i < TESSEL_NUM_FONT_NAMES; i++) {
            if (cResRef == CResRef(LOGICAL_NAMES[i])) {
                cBamName = CResRef(g_pTessel->m_sFontNames[i]);
                break;
            }
        }
    }
    m_cResCell.SetResRef(cBamName, bRequest, TRUE);
    m_cResBAH.SetResRef(cBamName, bRequest, FALSE);
    CResCell* pRes = m_cResCell.GetRes();
    if (pRes != nullptr) {
        // Without a BAH the queries read the BAM's tables, which must then outlive the demands.
        pRes->m_critSect.Lock();
        pRes->m_bCopyTables = m_cResBAH.m_resRef.IsEmpty() ? TRUE : FALSE;
        pRes->m_critSect.Unlock();
    }
    m_bDoubleSize = bDoubleSize;
    m_nCurrentFrame = 0;
    m_nCurrentSequence = 0;
    m_pFrame = nullptr;
    m_rgbForeground = 0xFFFFFF;
    m_rgbBackground = 0xFFFFFF;
    m_nBaseHeight = -1;
    m_nFontHeight = -1;
    m_bWindowsFontMade = FALSE;
}

void CVidFont::SetColor(COLORREF rgbForeground, COLORREF rgbBackground, BOOL bBuildNow)
{
    BOOL bChanged = FALSE;
    if (rgbForeground != m_rgbForeground) {
        m_rgbForeground = rgbForeground;
        bChanged = TRUE;
    }
    if (rgbBackground != m_rgbBackground) {
        m_rgbBackground = rgbBackground;
        bChanged = TRUE;
    }
    if (OpenGLOutput() && !bBuildNow) {
        m_bPaletteSet = TRUE;
        return;
    }
    if (bChanged) {
        BuildPalette(m_rgbForeground, m_rgbBackground);
    }
}

void CVidFont::BuildPalette(COLORREF rgbForeground, COLORREF rgbBackground)
{
    if (WindowsFontMode(*this)) {
        return;
    }
    m_palette[0].rgbRed = 0;
    m_palette[0].rgbGreen = 255;
    m_palette[0].rgbBlue = 0;
    m_palette[0].rgbReserved = 0;
    for (int i = 1; i < 256; i++) {
        m_palette[i].rgbRed = GradientChannel(Channel(rgbBackground, 0), Channel(rgbForeground, 0), i);
        m_palette[i].rgbGreen = GradientChannel(Channel(rgbBackground, 8), Channel(rgbForeground, 8), i);
        m_palette[i].rgbBlue = GradientChannel(Channel(rgbBackground, 16), Channel(rgbForeground, 16), i);
        m_palette[i].rgbReserved = 0;
    }
    SetPaletteData(m_palette, 256, 0);
    m_rgbPaletteForeground = rgbForeground;
    m_rgbPaletteBackground = rgbBackground;
}

int CVidFont::SelectGlyph(const CString& sText, int nIndex, BOOL bDBCS)
{
    const BYTE c = static_cast<BYTE>(sText[nIndex]);
    SetSequence(static_cast<WORD>((c + 255) & 0xFF));
    if (bDBCS && IsDBCSLeadByte(c)) {
        if (nIndex + 1 < sText.GetLength()) {
            const BYTE nTrail = static_cast<BYTE>(sText[nIndex + 1]);
            SetFrame(static_cast<SHORT>(nTrail - 1));
            return 2;
        }
        // A lead byte at the end of the text is a glyph of its own.
    }
    SetFrame(0);
    return 1;
}

int CVidFont::GetStringLength(const CString& sText, BOOL bDemanded)
{
    if (WindowsFontMode(*this)) {
        return GetWindowsStringLength(0, sText);
    }
    if (m_cResCell.GetRes() == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "CVidFont::GetStringLength: no font resource");
    }
    // The header tables are held once around the walk instead of once per glyph.
    BYTE bHeld = static_cast<BYTE>(bDemanded != 0);
    if (!DemandHeader(&bHeld)) {
        return 0;
    }
    const BOOL bDBCS = DBCSOn();
    const int nLength = sText.GetLength();
    int nWidth = 0;
    for (int i = 0; i < nLength;) {
        i += SelectGlyph(sText, i, bDBCS);
        CSize size(0, 0);
        if (GetCurrentFrameSize(size, TRUE)) {
            nWidth += size.cx;
        }
    }
    if (!bHeld) {
        ReleaseHeader();
    }
    return nWidth;
}

BOOL CVidFont::MeasuresByGlyph() const
{
    return !WindowsFontMode(*this) && m_cResCell.GetRes() != nullptr;
}

int CVidFont::GetGlyphWidth(const CString& sText, int nIndex, int* pnBytes)
{
    const int nBytes = SelectGlyph(sText, nIndex, DBCSOn());
    if (pnBytes != nullptr) {
        *pnBytes = nBytes;
    }
    CSize size(0, 0);
    return GetCurrentFrameSize(size, TRUE) ? static_cast<int>(size.cx) : 0;
}

SHORT CVidFont::BitmapHeight(SHORT nSequence, BOOL bDemanded)
{
    if (m_cResCell.GetRes() == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "CVidFont: no font resource");
    }
    CSize size(0, 0);
    if (!GetFrameSize(nSequence, 0, size, bDemanded)) {
        return -1;
    }
    return static_cast<SHORT>(size.cy);
}

SHORT CVidFont::GetFontHeight(BOOL bDemanded)
{
    if (WindowsFontMode(*this)) {
        if (!m_bWindowsFontMade) {
            CreateWindowsFont(0, nullptr);
        }
        if (m_nFontHeight != -1) {
            return m_nFontHeight;
        }
    }
    return BitmapHeight(1, bDemanded);
}

SHORT CVidFont::GetBaseHeight(BOOL bDemanded)
{
    if (WindowsFontMode(*this)) {
        if (!m_bWindowsFontMade) {
            CreateWindowsFont(0, nullptr);
        }
        if (m_nBaseHeight != -1) {
            return m_nBaseHeight;
        }
    }
    return BitmapHeight(0, bDemanded);
}

BOOL CVidFont::Render(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
    DWORD dwFlags, BOOL bDemanded)
{
    if (WindowsFontMode(*this)) {
        WarningFailed(__LINE__, __FILE__,
            "!g_pTessel->IsWindowsFont() || g_pTessel->OverrideWindowsFont(GetResRef())", nullptr);
    }
    if (pSurface == nullptr || rClip == nullptr || g_pTessel == nullptr) {
        return FALSE;
    }
    CResCell* pRes = m_cResCell.GetRes();
    if (!DemandBam(pRes, bDemanded)) {
        return FALSE;
    }
    if (pRes == nullptr) {
        return FALSE;
    }

    // The gradient, or the BAM's own colours when none was set, realized for the display depth;
    // the colour record is read only when a flag asks for an effect.
    if (!m_bPaletteSet) {
        if (pRes->GetPalette() == nullptr) {
            if (!bDemanded) {
                pRes->Release();
            }
            return FALSE;
        }
        m_cPalette.SetPalette(const_cast<RGBQUAD*>(pRes->GetPalette()), 256, CVidPalette::TYPE_RESOURCE);
    }
    m_cPalette.Realize(CVidImage::m_realizedPalette, g_pTessel->cVideo.GetBitsPerPixels(), dwFlags,
        dwFlags != 0 ? this : nullptr, 255, FALSE);

    const BOOL bDBCS = DBCSOn();
    const int nLength = sText.GetLength();
    LONG nX = x;
    for (int i = 0; i < nLength;) {
        i += SelectGlyph(sText, i, bDBCS);
        CSize size(0, 0);
        CPoint centre(0, 0);
        if (!GetCurrentFrameSize(size, TRUE) || !GetCurrentCenterPoint(centre, TRUE)) {
            continue;
        }
        RECT rBox;
        rBox.left = nX;
        rBox.top = static_cast<LONG>(y) - centre.y;
        rBox.right = nX + size.cx;
        rBox.bottom = rBox.top + size.cy;
        if (Meets(rBox, *rClip)) {
            // A glyph that would start above row 0 of the memory starts there, its top rows
            // skipped.
            const POINT ptSource = { 0, std::max<LONG>(0, centre.y - static_cast<LONG>(y)) };
            CVidCell::Render(pSurface, lPitch, static_cast<INT>(nX + centre.x),
                static_cast<INT>(std::max<LONG>(y, centre.y)), rClip, TRUE, dwFlags, &ptSource);
        }
        nX += size.cx;
    }

    if (!bDemanded) {
        pRes->Release();
    }
    return TRUE;
}
