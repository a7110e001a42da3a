// CVidFont: TEMPORARY stand-in of the font (see the header); issue 16 replaces it.
#include "CVidFont.h"

#include "CStandInLog.h"

CVidFont::CVidFont()
    : m_nByteWidth(10)
    , m_nFontHeight(10)
    , m_nBaseHeight(8)
    , m_rgbForeground(0)
    , m_rgbBackground(0xFFFFFF)
    , m_bFailDemand(FALSE)
    , m_nDemands(0)
    , m_nRenderCalls(0)
    , m_nWindowsFontCalls(0)
    , m_nRender3dCalls(0)
    , m_nRenderFX3dCalls(0)
    , m_lastRender()
    , m_lastWindowsFont()
    , m_last3d()
{
}

CVidFont::~CVidFont() { }

void CVidFont::SetColor(COLORREF rgbForeground, COLORREF rgbBackground, BOOL /*bBuildNow*/)
{
    m_rgbForeground = rgbForeground;
    m_rgbBackground = rgbBackground;
}

int CVidFont::GetStringLength(const CString& sText, BOOL /*bDemanded*/)
{
    return sText.GetLength() * m_nByteWidth;
}

BOOL CVidFont::DemandResCell()
{
    if (m_bFailDemand) {
        return FALSE;
    }
    m_nDemands++;
    return TRUE;
}

void CVidFont::ReleaseResCell()
{
    if (m_nDemands > 0) {
        m_nDemands--;
    }
}

void CVidFont::ReleaseAllFontTextures()
{
    CStandInLog::Add("CVidFont::ReleaseAllFontTextures");
}

namespace {

CVidFontCall MakeCall(const CString& sText, BYTE* pSurface, LONG lPitch, int nSurface, int x, int y,
    const RECT* rClip, DWORD dwFlags, BOOL bDemanded)
{
    CVidFontCall call;
    call.sText = sText;
    call.pSurface = pSurface;
    call.lPitch = lPitch;
    call.nSurface = nSurface;
    call.x = x;
    call.y = y;
    call.rClip = (rClip != NULL) ? *rClip : RECT { 0, 0, 0, 0 };
    call.bHasClip = rClip != NULL;
    call.dwFlags = dwFlags;
    call.bDemanded = bDemanded;
    return call;
}

} // namespace

BOOL CVidFont::Render(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
    DWORD dwFlags, BOOL bDemanded)
{
    m_lastRender = MakeCall(sText, pSurface, lPitch, -1, x, y, rClip, dwFlags, bDemanded);
    m_renders.push_back(m_lastRender);
    m_nRenderCalls++;
    return TRUE;
}

int CVidFont::RenderWindowsFont(
    int nSurface, const CString& sText, int x, int y, RECT rClip, DWORD dwFlags, BOOL bDemanded)
{
    m_lastWindowsFont = MakeCall(sText, NULL, 0, nSurface, x, y, &rClip, dwFlags, bDemanded);
    m_nWindowsFontCalls++;
    return 1;
}

int CVidFont::Render3d(const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded)
{
    m_last3d = MakeCall(sText, NULL, 0, -1, x, y, rClip, dwFlags, bDemanded);
    m_nRender3dCalls++;
    return FALSE;
}

BOOL CVidFont::RenderFX3d(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
    DWORD dwFlags, BOOL bDemanded)
{
    m_last3d = MakeCall(sText, pSurface, lPitch, -1, x, y, rClip, dwFlags, bDemanded);
    m_nRenderFX3dCalls++;
    return FALSE;
}
