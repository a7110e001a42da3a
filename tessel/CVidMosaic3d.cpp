// CVidMosaic's OpenGL form. TEMPORARY (replaced by issue 26): the OpenGL output path draws
// mosaics; until then it draws nothing and answers FALSE (the 2D path never calls it while the
// display is not accelerated).
#include "CVidMosaic.h"

BOOL CVidMosaic::Render3d(
    INT /*x*/, INT /*y*/, const RECT& /*rSrc*/, const RECT& /*rClip*/, DWORD /*dwFlags*/, BOOL /*bDemanded*/)
{
    return FALSE;
}
