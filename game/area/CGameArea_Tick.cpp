// CGameArea: the per-tick update, the render pass, the save check and time compression; the
// pointer, scrolling and music duties of the tick.
#include "CGameArea.h"

void CGameArea::AIUpdate() { }

void CGameArea::Render(CVidMode* /*pVidMode*/, INT /*nSurface*/) { }

void CGameArea::SetFade(SHORT counter, SHORT length, DWORD colour)
{
    m_nFadeCounter = counter;
    m_nFadeLength = length;
    m_fadeColour = colour;
}

BOOL CGameArea::CanSaveGame(STRREF* /*pStrError*/, BOOL /*bArg*/) { return TRUE; }

void CGameArea::CompressTime(DWORD /*deltaTime*/) { }
