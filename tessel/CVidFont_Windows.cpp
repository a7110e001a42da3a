// CVidFont: the Windows-font mode (see the header). Text is measured and drawn through the device
// context of a surface of the current display mode with a GDI font of the application's face,
// whose character height is the BAM's base height.
#include "CVidFont.h"

#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"
#include "afx/CSize.h"

namespace {

// The condition as AssertionFailed receives it. It is plain text, so a change to the test in
// AssertOpenGLOff has to be repeated here by hand.
const char OPENGL_OFF[] = "!g_pTessel->cVideo.Is3dAccelerated()";

// With no application object the check passes. The position reported is the one in this helper,
// not that of the method that called it.
void AssertOpenGLOff()
{
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
        AssertionFailed(__LINE__, __FILE__, OPENGL_OFF, nullptr);
    }
}

CVidMode* CurrentMode()
{
    return g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
}

// Valid indices run from 0 to GetNumSurfaces() - 1: with 2 surfaces, index 2 gives null. The array
// entry itself is returned untested, so TakeDC and GiveDC test the result.
LPDIRECTDRAWSURFACE SurfaceOf(CVidMode* pMode, int nSurface)
{
    if (pMode == nullptr || nSurface < 0 || static_cast<DWORD>(nSurface) >= pMode->GetNumSurfaces()
        || pMode->pSurfaces == nullptr) {
        return nullptr;
    }
    return pMode->pSurfaces[nSurface];
}

// The device context of surface nSurface, asked for again while the surface is lost or still
// drawing; every result goes through CheckResults. NULL when it cannot be had.
HDC TakeDC(CVidMode* pMode, int nSurface)
{
    LPDIRECTDRAWSURFACE pSurface = SurfaceOf(pMode, nSurface);
    if (pSurface == nullptr) {
        return NULL;
    }
    HDC hDC = NULL;
    HRESULT hr;
    do {
        hr = pSurface->GetDC(&hDC);
        pMode->CheckResults(hr);
    } while (hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING);
    return hr == DD_OK ? hDC : NULL;
}

// Gives the context back with the same retry.
void GiveDC(CVidMode* pMode, int nSurface, HDC hDC)
{
    LPDIRECTDRAWSURFACE pSurface = SurfaceOf(pMode, nSurface);
    if (pSurface == nullptr) {
        return;
    }
    HRESULT hr;
    do {
        hr = pSurface->ReleaseDC(hDC);
        pMode->CheckResults(hr);
    } while (hr == DDERR_SURFACELOST || hr == DDERR_WASSTILLDRAWING);
}

// Dividing by 256 instead of 255 makes a factor of 255 lower a non-zero value by one: 255 becomes
// 254. A value of 200 with factor 128 gives 100.
BYTE Scale(BYTE nValue, BYTE nFactor)
{
    return static_cast<BYTE>((static_cast<unsigned>(nValue) * nFactor) / 256);
}

} // namespace

// COLORREF keeps red in the low byte, so 0x9E9064 is red 0x64, green 0x90, blue 0x9E.
COLORREF CVidFont::GetDefaultColor() const
{
    const CResRef cName = GetResRef();
    if (cName == CResRef("VARNEL")) {
        return 0x9E9064;
    }
    if (cName == CResRef("STONESML")) {
        return 0xCECECE;
    }
    if (cName == CResRef("STONEBIG")) {
        return 0xBCBCBC;
    }
    return 0xFFFFFF;
}

// Callers that already hold the surface's context pass it in pDC, because DirectDraw refuses a
// second GetDC on a surface whose context is still out. With a null pDC the context is taken and
// given back here; a passed one stays with the caller.
BOOL CVidFont::CreateWindowsFont(int nSurface, HDC* pDC)
{
    AssertOpenGLOff();
    CSize size(0, 0);
    if (m_cResCell.GetRes() != nullptr) {
        GetFrameSize(0, 0, size, FALSE);
    }
    // A negative height asks GDI for that character height; a positive one would mean the whole
    // cell, leading included. A 12-pixel frame gives -12, and without a resource the 0 selects
    // GDI's default height.
    const int nHeight = -static_cast<int>(size.cy);
    // Deleting is possible because each user of the font here puts the old object back into the
    // context before returning.
    if (m_hFont != NULL) {
        DeleteObject(m_hFont);
        m_hFont = NULL;
    }
    const CString sFace = g_pTessel != nullptr ? g_pTessel->GetFontName() : CString();
    m_hFont = CreateFontA(nHeight, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, sFace);
    // Set before the measuring, so the lazy callers do not rebuild the font on each call even if
    // no context could be had.
    m_bWindowsFontMade = TRUE;

    CVidMode* pMode = CurrentMode();
    if (pMode == nullptr) {
        return TRUE;
    }
    HDC hDC = (pDC != nullptr) ? *pDC : NULL;
    const BOOL bTaken = (pDC == nullptr);
    if (bTaken) {
        hDC = TakeDC(pMode, nSurface);
    }
    if (hDC != NULL) {
        HGDIOBJ hOld = SelectObject(hDC, m_hFont);
        TEXTMETRICA tm;
        // The base height is the part above the baseline: a height of 16 with a descent of 3 gives
        // 13.
        if (GetTextMetricsA(hDC, &tm)) {
            m_nFontHeight = static_cast<SHORT>(tm.tmHeight);
            m_nBaseHeight = static_cast<SHORT>(tm.tmHeight - tm.tmDescent);
        }
        SelectObject(hDC, hOld);
        if (bTaken) {
            GiveDC(pMode, nSurface, hDC);
        }
    }
    return TRUE;
}

// Returns -1 without a video mode, 0 when the context or the measurement fails, and otherwise the
// width of the text.
int CVidFont::GetWindowsStringLength(int nSurface, const CString& sText)
{
    AssertOpenGLOff();
    if (m_cResCell.GetRes() == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "CVidFont::GetWindowsStringLength: no font resource");
    }
    CVidMode* pMode = CurrentMode();
    if (pMode == nullptr) {
        return -1;
    }
    HDC hDC = TakeDC(pMode, nSurface);
    if (hDC == NULL) {
        return 0;
    }
    if (!m_bWindowsFontMade) {
        CreateWindowsFont(nSurface, &hDC);
    }
    HGDIOBJ hOld = SelectObject(hDC, m_hFont);
    SIZE extent = { 0, 0 };
    if (!GetTextExtentPoint32A(hDC, sText, sText.GetLength(), &extent)) {
        extent.cx = 0;
    }
    SelectObject(hDC, hOld);
    GiveDC(pMode, nSurface, hDC);
    return static_cast<int>(extent.cx);
}

// Returns -1 without a video mode, 0 without a device context, and 1 once the text call has been
// made.
int CVidFont::RenderWindowsFont(
    int nSurface, const CString& sText, int x, int y, RECT rClip, DWORD dwFlags, BOOL bDemanded)
{
    // This only warns; the text is still drawn.
    if (g_pTessel == nullptr || !(g_pTessel->IsWindowsFont() || g_pTessel->OverrideWindowsFont(GetResRef()))) {
        WarningFailed(__LINE__, __FILE__,
            "g_pTessel->IsWindowsFont() || g_pTessel->OverrideWindowsFont(GetResRef())", nullptr);
    }
    AssertOpenGLOff();
    CVidMode* pMode = CurrentMode();
    if (pMode == nullptr) {
        return -1;
    }
    HDC hDC = TakeDC(pMode, nSurface);
    if (hDC == NULL) {
        return 0;
    }
    if (!m_bWindowsFontMade) {
        CreateWindowsFont(nSurface, &hDC);
    }
    HGDIOBJ hOld = SelectObject(hDC, m_hFont);
    // In GDI's default opaque mode each character cell would be filled with the background colour.
    SetBkMode(hDC, TRANSPARENT);

    // Equal foreground and background colours count as no colour chosen, and the font's default is
    // used.
    COLORREF rgb = (m_rgbForeground == m_rgbBackground) ? GetDefaultColor() : m_rgbForeground;
    rgb = pMode->ApplyBrightnessContrast(rgb);
    if (dwFlags & CVIDPALETTE_TINT) {
        const COLORREF rgbTint = GetTintColor();
        rgb = RGB(Scale(GetRValue(rgb), GetRValue(rgbTint)), Scale(GetGValue(rgb), GetGValue(rgbTint)),
            Scale(GetBValue(rgb), GetBValue(rgbTint)));
    }
    SetTextColor(hDC, rgb);

    // GDI's default alignment takes y as the top of the cell, while the caller's y is the
    // baseline. With y 100 and a base height of 13 the cell starts at 87.
    ExtTextOutA(hDC, x, y - GetBaseHeight(bDemanded), ETO_CLIPPED, &rClip, sText, static_cast<UINT>(sText.GetLength()),
        nullptr);
    SelectObject(hDC, hOld);
    GiveDC(pMode, nSurface, hDC);
    return 1;
}
