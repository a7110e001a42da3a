// Drawing on device contexts (Gdi.h): pixels of memory-backed contexts, drawing state, and the
// font, pen and brush objects. Text is in GdiText.cpp, polygons in GdiPolygon.cpp.
#include <cstring>
#include <new>

#include "PlDC.h"
#include "win32/Gdi.h"

namespace {

// Keeps the drawing state of a context and creates, selects and deletes the objects it draws with.
// The Create functions allocate through MakeObject and fill in the fields of their kind;
// SelectObject asks KindOf which slot of the context takes the object. The context holds a plain
// pointer, so the caller owns the object and takes it out of the context before DeleteObject frees
// it.
PlGdiObject* MakeObject(PlGdiObject::Kind eKind)
{
    PlGdiObject* pObject = new (std::nothrow) PlGdiObject;
    if (pObject != nullptr) {
        pObject->m_eKind = eKind;
    }
    return pObject;
}

// The kind a stock object stands for (fonts 10 to 17 except the palette 15).
PlGdiObject::Kind KindOf(const PlGdiObject* pObject)
{
    if (pObject->m_eKind != PlGdiObject::KIND_STOCK) {
        return pObject->m_eKind;
    }
    int n = pObject->m_nStock;
    // The tests rely on rising stock numbers: 4 (BLACK_BRUSH) stops here, 7 (BLACK_PEN) at the
    // next test.
    if (n <= NULL_BRUSH) {
        return PlGdiObject::KIND_BRUSH;
    }
    if (n <= NULL_PEN) {
        return PlGdiObject::KIND_PEN;
    }
    return PlGdiObject::KIND_FONT;
}

} // namespace

COLORREF GetPixel(HDC hDC, int x, int y)
{
    COLORREF cr = CLR_INVALID;
    if (hDC == NULL || !hDC->GetPixelAt(x, y, &cr)) {
        return CLR_INVALID;
    }
    return cr;
}

COLORREF SetPixel(HDC hDC, int x, int y, COLORREF crColor)
{
    COLORREF crSet = 0;
    // The top byte of a COLORREF is not colour and is masked off; the caller gets back crSet,
    // which the context fills in, not its own argument.
    if (hDC == NULL || !hDC->SetPixelAt(x, y, crColor & 0xFFFFFF, &crSet)) {
        return static_cast<COLORREF>(-1);
    }
    return crSet;
}

int SetBkMode(HDC hDC, int nMode)
{
    // 0 is free to mean failure because TRANSPARENT is 1 and OPAQUE is 2.
    if (hDC == NULL || (nMode != TRANSPARENT && nMode != OPAQUE)) {
        return 0;
    }
    int nOld = hDC->m_nBkMode;
    hDC->m_nBkMode = nMode;
    return nOld;
}

COLORREF SetTextColor(HDC hDC, COLORREF crColor)
{
    if (hDC == NULL) {
        return CLR_INVALID;
    }
    COLORREF crOld = hDC->m_crText;
    // Stored unmasked, so the next call returns exactly what was set; text drawing masks it to 24
    // bits.
    hDC->m_crText = crColor;
    return crOld;
}

COLORREF SetBkColor(HDC hDC, COLORREF crColor)
{
    if (hDC == NULL) {
        return CLR_INVALID;
    }
    COLORREF crOld = hDC->m_crBk;
    hDC->m_crBk = crColor;
    return crOld;
}

HFONT CreateFontA(int nHeight, int nWidth, int, int, int fnWeight, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
    DWORD, DWORD, LPCSTR lpszFace)
{
    PlGdiObject* pFont = MakeObject(PlGdiObject::KIND_FONT);
    if (pFont != nullptr) {
        pFont->m_nHeight = nHeight;
        pFont->m_nWidth = nWidth;
        pFont->m_nWeight = fnWeight;
        // Only the request is recorded here. The sized face is opened on first use by the text
        // functions and kept in this PlFontFace, which DeleteObject frees with the font.
        pFont->m_pFace = new (std::nothrow) PlFontFace;
        if (pFont->m_pFace == nullptr) {
            delete pFont;
            return NULL;
        }
        // A face name holds at most 31 characters (LF_FACESIZE less its terminator).
        if (lpszFace != nullptr) {
            pFont->m_pFace->m_sFace.assign(lpszFace, strnlen(lpszFace, 31));
        }
    }
    return pFont;
}

HPEN CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    PlGdiObject* pPen = MakeObject(PlGdiObject::KIND_PEN);
    if (pPen != nullptr) {
        pPen->m_nStyle = nPenStyle;
        pPen->m_nWidth = nWidth;
        pPen->m_crColor = crColor;
    }
    return pPen;
}

HBRUSH CreateSolidBrush(COLORREF crColor)
{
    PlGdiObject* pBrush = MakeObject(PlGdiObject::KIND_BRUSH);
    if (pBrush != nullptr) {
        pBrush->m_crColor = crColor;
    }
    return reinterpret_cast<HBRUSH>(pBrush);
}

HGDIOBJ SelectObject(HDC hDC, HGDIOBJ hObject)
{
    if (hDC == NULL || hObject == NULL) {
        return NULL;
    }
    PlGdiObject** ppSlot = nullptr;
    switch (KindOf(hObject)) {
    case PlGdiObject::KIND_FONT:
        ppSlot = &hDC->m_pFont;
        break;
    case PlGdiObject::KIND_PEN:
        ppSlot = &hDC->m_pPen;
        break;
    case PlGdiObject::KIND_BRUSH:
        ppSlot = &hDC->m_pBrush;
        break;
    default:
        return NULL;
    }
    // Null is returned for a slot that held nothing as well as for refused arguments.
    PlGdiObject* pOld = *ppSlot;
    *ppSlot = hObject;
    return pOld;
}

HBRUSH SelectObject(HDC hDC, HBRUSH hBrush)
{
    // The cast picks the HGDIOBJ overload; without it this function would call itself.
    return reinterpret_cast<HBRUSH>(SelectObject(hDC, reinterpret_cast<HGDIOBJ>(hBrush)));
}

BOOL DeleteObject(HGDIOBJ hObject)
{
    if (hObject == NULL) {
        return FALSE;
    }
    // Stock objects live in a static table and must not reach delete; deleting one still reports
    // success.
    if (hObject->m_eKind != PlGdiObject::KIND_STOCK) {
        delete hObject->m_pFace;
        delete hObject;
    }
    return TRUE;
}

BOOL DeleteObject(HBRUSH hBrush)
{
    return DeleteObject(reinterpret_cast<HGDIOBJ>(hBrush));
}
