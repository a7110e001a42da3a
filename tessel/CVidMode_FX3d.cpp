// CVidMode: the OpenGL entries of the FX and BK drawing calls, and the staging buffer they share.
//
// TEMPORARY (replaced by issue 26): the OpenGL display does not exist yet (CVideo::Is3dAccelerated
// stays FALSE), so these are never reached by the 2D path; they answer FALSE and draw nothing until
// the OpenGL work fills them.
#include "CVidMode.h"

namespace {

// The shared staging buffer: 256 x 256 32-bit pixels.
DWORD g_aFXStagingBuffer[256 * 256];

} // namespace

DWORD* CVidMode::GetFXStagingBuffer()
{
    return g_aFXStagingBuffer;
}

void CVidMode::SetFXStagingTextureState() { }

BOOL CVidMode::BltFXBuffer3d(INT /*x*/, INT /*y*/, const RECT& /*rSource*/, INT /*nLockWidth*/,
    INT /*nLockHeight*/, const RECT& /*rClip*/, DWORD /*dwFlags*/)
{
    return FALSE;
}
