// The polygon's OpenGL fill.
//
// TEMPORARY (replaced by issue 26): the OpenGL display does not exist yet (CVideo::Is3dAccelerated
// stays FALSE); the fill keeps its warning for fewer than 3 vertices and answers FALSE until the
// OpenGL work fills it.
#include "CVidPoly.h"

#include "TsAssert.h"

BOOL CVidPoly::FillPoly3d(const CRect&, DWORD, DWORD)
{
    if (m_nVertices < 3) {
        TESSEL_WARNING_MSG(m_nVertices >= 3, "Invalide polygon");
        return FALSE;
    }
    return FALSE;
}
