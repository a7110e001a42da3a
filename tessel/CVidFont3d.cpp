// The font's OpenGL forms.
//
// TEMPORARY (replaced by issue 26): the OpenGL display does not exist yet (CVideo::Is3dAccelerated
// stays FALSE), so these are never reached by the 2D path; they answer FALSE until the OpenGL work
// fills them.
#include "CVidFont.h"

int CVidFont::Render3d(const CString&, int, int, const RECT*, DWORD, BOOL)
{
    return FALSE;
}

BOOL CVidFont::RenderFX3d(const CString&, BYTE*, LONG, int, int, const RECT*, DWORD, BOOL)
{
    return FALSE;
}

void CVidFont::ReleaseAllFontTextures() { }
