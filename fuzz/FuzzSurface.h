// A system-memory off-screen surface of the platform's DirectDraw, for the drawing fuzz targets;
// a target that cannot make its surface cannot run, so a refusal ends the process.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dx/DDraw.h"

inline LPDIRECTDRAWSURFACE FuzzMakeSurface(LPDIRECTDRAW pDraw, DWORD w, DWORD h)
{
    DDSURFACEDESC desc;
    memset(&desc, 0, sizeof(desc));
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.dwWidth = w;
    desc.dwHeight = h;
    LPDIRECTDRAWSURFACE p = nullptr;
    if (pDraw->CreateSurface(&desc, &p, nullptr) != DD_OK) {
        fprintf(stderr, "CreateSurface failed\n");
        std::abort();
    }
    return p;
}
