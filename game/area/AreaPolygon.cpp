// The vertex-range check and outline simplification shared by the area's object kinds.
#include "AreaPolygon.h"

#include <cstdint>

#include "TsLog.h"
#include "afx/CFile.h"
#include "stream/ByteOrder.h"

WORD CheckAreaVertexRange(const char* szArea, const char* szObject, DWORD dwStart, WORD nCount, size_t nSection)
{
    const uint64_t nEnd = static_cast<uint64_t>(dwStart) + static_cast<uint64_t>(nCount);
    if (nEnd <= static_cast<uint64_t>(nSection)) {
        return nCount;
    }
    if (g_bLoggingOn) {
        g_logLine.Format("Area %s: object %s: vertices %lu + %u leave the vertex section (%lu); outline dropped\n",
            szArea != nullptr ? szArea : "", szObject != nullptr ? szObject : "", static_cast<unsigned long>(dwStart),
            static_cast<unsigned>(nCount), static_cast<unsigned long>(nSection));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
    return 0;
}

namespace {

// Three stored points on one column, one row, or one slope (thousandths, truncated toward zero).
bool Collinear(const CPoint& a, const CPoint& b, const CPoint& c)
{
    if (a.x == b.x && b.x == c.x) {
        return true;
    }
    if (a.y == b.y && b.y == c.y) {
        return true;
    }
    if (a.x != b.x && b.x != c.x) {
        const int64_t nRiseAB = (static_cast<int64_t>(a.y) - b.y) * 1000;
        const int64_t nRunAB = static_cast<int64_t>(a.x) - b.x;
        const int64_t nRiseBC = (static_cast<int64_t>(b.y) - c.y) * 1000;
        const int64_t nRunBC = static_cast<int64_t>(b.x) - c.x;
        // Two exact slopes two thousandths or more apart truncate to different thousandths (each
        // truncation moves less than one): most corners are told apart by products alone, without
        // the divisions. The coordinates are 16-bit, so no product leaves 64 bits.
        const int64_t nCross = nRiseAB * nRunBC - nRiseBC * nRunAB;
        const int64_t nRuns = nRunAB * nRunBC;
        if ((nCross < 0 ? -nCross : nCross) >= 2 * (nRuns < 0 ? -nRuns : nRuns)) {
            return false;
        }
        return nRiseAB / nRunAB == nRiseBC / nRunBC;
    }
    return false;
}

} // namespace

namespace {

// The simplification over any source of points: POINT(i) gives vertex i.
template <typename Point>
WORD Simplify(WORD nCount, CPoint* pOut, const Point& point)
{
    WORD nDropped = 0;
    for (WORD i = 0; i < nCount; ++i) {
        const WORD j = static_cast<WORD>(i - nDropped);
        pOut[j] = point(i);
        // After a drop the three points now last are looked at again, so that no three collinear
        // vertices are left anywhere: an outline read a second time then keeps every vertex, and
        // a record written back reads as it was written.
        for (WORD k = j; k >= 2 && Collinear(pOut[k - 2], pOut[k - 1], pOut[k]); --k) {
            pOut[k - 1] = pOut[k];
            ++nDropped;
        }
    }
    return static_cast<WORD>(nCount - nDropped);
}

} // namespace

WORD SimplifyAreaPolygon(const CPoint16* pIn, WORD nCount, CPoint* pOut)
{
    return Simplify(nCount, pOut, [pIn](WORD i) { return CPoint(pIn[i].x, pIn[i].y); });
}

WORD SimplifyAreaVertices(const BYTE* pVertices, DWORD dwStart, WORD nCount, CPoint* pOut)
{
    const BYTE* pFirst = pVertices + static_cast<size_t>(dwStart) * AREA_FILE_VERTEX_SIZE;
    return Simplify(nCount, pOut, [pFirst](WORD i) {
        const BYTE* p = pFirst + static_cast<size_t>(i) * AREA_FILE_VERTEX_SIZE;
        return CPoint(ReadUint16LE(p), ReadUint16LE(p + 2));
    });
}
