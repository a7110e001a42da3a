// CSearchBitmap: an area's search map: terrain codes per 16 x 12 pixel cell from the area's search
// image, the dynamic marks of creatures and doors, and the cost of entering each cell.
//
// Threads: the static map is written while the area loads; the dynamic cells are guarded by the
// map's own lock (the path-search thread takes a snapshot under it).
#pragma once

#include "PlTypes.h"

class CGameArea;

class CSearchBitmap {
public:
    CSearchBitmap();
    ~CSearchBitmap();

    CSearchBitmap(const CSearchBitmap&) = delete;
    CSearchBitmap& operator=(const CSearchBitmap&) = delete;
};
