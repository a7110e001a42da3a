// A TEMPORARY stand-in of the sprite cell's memory render, shared by the display mode's own
// drawings (the visibility cells, the pointer) until the sprite drawing's writers exist.
#pragma once

#include "CVidOmn.h"

class CResCell;

// TEMPORARY stand-in of the sprite cell's render (its writers come with the sprite drawing):
// draws frame nFrame of sequence 0 of cell with its centre point at (x, y) into the locked
// memory of desc (the whole surface), within rClip and the surface, with the colours of
// pPalette. Pixels of the run-length index are transparent; the render flags are not applied.
// Reads stop at the end of the frame's bytes as the kind reports them.
BOOL DrawCellFrame(CVidOmn& mode, CResCell& cell, WORD nFrame, LONG x, LONG y, const RGBQUAD* pPalette,
    const DDSURFACEDESC& desc, const RECT& rClip);
