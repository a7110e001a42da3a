// CVidFont: the Windows-font mode while the surfaces' device contexts cannot measure text yet.
//
// TEMPORARY (replaced by issue 16): CVidFont_Windows.cpp holds the real mode; it joins the build
// when the device context answers GetTextMetricsA and GetTextExtentPoint32A. Until then the font
// is made and deleted, the measures fall back to the bitmap rule and nothing is drawn.
#include "CVidFont.h"

#include "CTessel.h"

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

BOOL CVidFont::CreateWindowsFont(int, HDC*)
{
    m_bWindowsFontMade = TRUE;
    return TRUE;
}

int CVidFont::GetWindowsStringLength(int, const CString&)
{
    return (g_pTessel != nullptr && g_pTessel->GetCurrentVideoMode() != nullptr) ? 0 : -1;
}

int CVidFont::RenderWindowsFont(int, const CString&, int, int, RECT, DWORD, BOOL)
{
    return (g_pTessel != nullptr && g_pTessel->GetCurrentVideoMode() != nullptr) ? 1 : -1;
}
