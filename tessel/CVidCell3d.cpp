// The sprite cell's OpenGL forms.
//
// TEMPORARY (replaced by issue 26): the OpenGL display does not exist yet (CVideo::Is3dAccelerated
// stays FALSE), so these are never reached by the 2D path; they answer FALSE until the OpenGL work
// fills them.
#include "CVidCell.h"

BOOL CVidCell::RenderBlocks3d(INT, INT, const RECT&, BOOL, DWORD)
{
    return FALSE;
}

BOOL CVidCell::RenderScreen3d(INT, INT, DWORD, INT)
{
    return FALSE;
}

BOOL CVidCell::Render3d(INT, INT, const RECT&, CVidPoly*, INT, DWORD, INT, INT)
{
    return FALSE;
}

BOOL CVidCell::FXRenderScreen3d(INT, INT, const RECT&, DWORD, INT, BOOL)
{
    return FALSE;
}

BOOL CVidCell::FXRender3d(INT, INT, const RECT&, const RECT&, BOOL, DWORD, BOOL)
{
    return FALSE;
}
