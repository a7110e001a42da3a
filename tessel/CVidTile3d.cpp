// CVidTile's OpenGL forms.
//
// TEMPORARY (replaced by issue 26): nothing is loaded or drawn yet.
#include "CVidTile.h"

BOOL CVidTile::LoadTexture3d(DWORD, DWORD, BYTE)
{
    return FALSE;
}

BOOL CVidTile::LoadStencilTexture3d(DWORD, CResTile*, DWORD, BYTE)
{
    return FALSE;
}

void CVidTile::RenderTexture3d(DWORD, const RECT&, INT, INT, DWORD) { }
