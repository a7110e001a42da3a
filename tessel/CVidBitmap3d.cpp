// CVidBitmap's OpenGL form. TEMPORARY (replaced by issue 26): the OpenGL output path does not
// exist yet, so Render never calls this while Is3dAccelerated stays FALSE.
#include "CVidBitmap.h"

BOOL CVidBitmap::Render3d(INT, INT, const CRect&, DWORD, BOOL)
{
    return FALSE;
}
