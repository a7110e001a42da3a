// Outlines of area objects (doors, tiled objects, containers, regions) read from the area's
// shared vertex section.
#pragma once

#include <cstddef>

#include "CAreaFile.h"
#include "PlTypes.h"
#include "afx/CPoint.h"

// Checks that `nCount` vertices from `dwStart` lie inside a vertex section of `nSection` entries,
// in 64-bit arithmetic so that no start + count can wrap. Answers the count to use: `nCount`
// when the range fits, otherwise 0 with one line in the error log naming the area, the object
// and the offset.
WORD CheckAreaVertexRange(const char* szArea, const char* szObject, DWORD dwStart, WORD nCount, size_t nSection);

// Copies `nCount` vertices into `pOut` (room for `nCount` points), dropping the middle one of each
// three collinear vertices as they are copied: three points on one column or one row, or on a
// slope that agrees to a thousandth in truncated integer division. After each drop the three
// points now last are examined again, so the result holds no three collinear vertices and a
// second pass over it keeps them all. The closing edge (last vertex back to the first) is not
// examined. Answers the number of vertices kept.
WORD SimplifyAreaPolygon(const CPoint16* pIn, WORD nCount, CPoint* pOut);

// The same, reading the `nCount` vertices from `dwStart` of a vertex section's bytes (4 bytes
// each, X then Y, little-endian) straight into `pOut`; the range must lie inside the section
// (CheckAreaVertexRange).
WORD SimplifyAreaVertices(const BYTE* pVertices, DWORD dwStart, WORD nCount, CPoint* pOut);
