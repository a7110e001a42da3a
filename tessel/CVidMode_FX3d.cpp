// CVidMode: the OpenGL entries of the FX and BK drawing calls, the staging buffers they share, and
// the textured quads.
//
// TEMPORARY (replaced by issue 26): the quads draw nothing yet.
#include "CVidMode.h"
#include "Video3d.h"

namespace {

// The shared staging buffer: 256 x 256 32-bit pixels.
DWORD g_aFXStagingBuffer[256 * 256];
// The tile staging buffer: 64 rows of 256 bytes.
DWORD g_aTileStagingBuffer[64 * 64];

} // namespace

DWORD* CVidMode::GetFXStagingBuffer()
{
    return g_aFXStagingBuffer;
}

DWORD* GetTileStagingBuffer3d()
{
    return g_aTileStagingBuffer;
}

void CVidMode::SetFXStagingTextureState() { }

void DrawTexturedQuad(INT, INT, const RECT&, INT, INT, const RECT&, DWORD) { }

void DrawClippedBlockQuad(INT, INT, const SIZE&, const RECT&, DWORD) { }

void DrawClippedBitmapQuad(INT, INT, const SIZE&, const RECT&, DWORD) { }
