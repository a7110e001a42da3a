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

// The step from one stored point to the next: a.x - b.x, a.y - b.y.
struct SStep {
    int64_t dx;
    int64_t dy;
};

SStep Step(const CPoint& a, const CPoint& b)
{
    return { static_cast<int64_t>(a.x) - b.x, static_cast<int64_t>(a.y) - b.y };
}

// Whether two steps with runs give the same slope in thousandths, truncated toward zero (the
// divisions, for the few corners the products leave open).
[[gnu::noinline]] bool SameThousandths(const SStep& ab, const SStep& bc)
{
    return ab.dy * 1000 / ab.dx == bc.dy * 1000 / bc.dx;
}

// Three stored points A, B, C given by their steps A to B and B to C: on one column, one row, or
// one slope (thousandths, truncated toward zero).
inline bool Collinear(const SStep& ab, const SStep& bc)
{
    const int64_t nRuns = ab.dx * bc.dx;
    if (nRuns == 0) {
        // A column (no run either side) or a row (no rise either side); otherwise a step without
        // a run has no slope to compare and the points make a corner.
        return (ab.dx == 0 && bc.dx == 0) || (ab.dy == 0 && bc.dy == 0);
    }
    // Two exact slopes two thousandths or more apart truncate to different thousandths (each
    // truncation moves less than one): most corners are told apart by products alone, without
    // the divisions. That is |1000 (ab.dy bc.dx - bc.dy ab.dx)| >= 2 |ab.dx bc.dx|. A row
    // (no rise either side) has no cross product and ends in the divisions (0 and 0). The
    // coordinates are 16-bit, so no product leaves 64 bits.
    const int64_t nCross = ab.dy * bc.dx - bc.dy * ab.dx;
    if ((nCross < 0 ? -nCross : nCross) * 500 >= (nRuns < 0 ? -nRuns : nRuns)) {
        return false;
    }
    return SameThousandths(ab, bc);
}

// The simplification over any source of points: POINT(i) gives vertex i. The last point kept
// and the step to it are carried from one vertex to the next; only after a drop are the points
// kept looked at again.
template <typename Point>
WORD Simplify(WORD nCount, CPoint* pOut, const Point& point)
{
    if (nCount <= 2) {
        for (WORD i = 0; i < nCount; ++i) {
            pOut[i] = point(i);
        }
        return nCount;
    }
    pOut[0] = point(0);
    CPoint last = point(1); // pOut[n - 1]
    pOut[1] = last;
    SStep step = Step(pOut[0], last); // pOut[n - 2] to pOut[n - 1]
    WORD n = 2;
    for (WORD i = 2; i < nCount; ++i) {
        const CPoint c = point(i);
        const SStep next = Step(last, c);
        if (!Collinear(step, next)) {
            pOut[n++] = c;
            last = c;
            step = next;
            continue;
        }
        // The middle point goes. After a drop the three points now last are looked at again, so
        // that no three collinear vertices are left anywhere: an outline read a second time then
        // keeps every vertex, and a record written back reads as it was written.
        pOut[n - 1] = c;
        while (n >= 3 && Collinear(Step(pOut[n - 3], pOut[n - 2]), Step(pOut[n - 2], pOut[n - 1]))) {
            pOut[n - 2] = pOut[n - 1];
            --n;
        }
        last = c;
        step = Step(pOut[n - 2], last);
    }
    return n;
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
