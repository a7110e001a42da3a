// CParticle: the OpenGL form of the particle drawing.
//
// TEMPORARY (replaced by issue 26): the OpenGL display does not exist yet (CVideo::Is3dAccelerated
// stays FALSE); this answers FALSE and draws nothing until the OpenGL work fills it.
#include "CParticle.h"

BOOL CParticle::Render3d(const RECT& /*rClip*/, const POINT& /*ptOffset*/, INT /*nDrawType*/, INT /*nSize*/)
{
    return FALSE;
}
