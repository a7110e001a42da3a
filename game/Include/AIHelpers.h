// Small helpers of the scripted-object actions: search-map cells and area points.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"

// The top-left area point of the search-map cell (cellX, cellY): cells are 16 by 12 area units.
// Writes *pOut and answers pOut.
CPoint* SearchCellToPoint(CPoint* pOut, LONG cellX, LONG cellY);
