// CGameSprite: the point a given distance back along a path, for the members that follow a group
// path and stop short of its end one behind the other.
//
// Threads: the game-loop thread; the path is the creature's own (taken off its queue).
#include "CGameSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CSearchBitmap.h"

namespace {

// A path node holds its search cell as (GRID_ACTUALY - 1 - y) * GRID_ACTUALX + x.
CPoint NodeCell(LONG code)
{
    const LONG row = static_cast<LONG>(static_cast<DWORD>(code) / CSearchBitmap::GRID_ACTUALX);
    return CPoint(static_cast<LONG>(static_cast<DWORD>(code) % CSearchBitmap::GRID_ACTUALX),
        CSearchBitmap::GRID_ACTUALY - 1 - row);
}

LONG CellNode(const CPoint& cell)
{
    return (CSearchBitmap::GRID_ACTUALY - 1 - cell.y) * CSearchBitmap::GRID_ACTUALX + cell.x;
}

CPoint CellPixels(const CPoint& cell) { return CPoint(cell.x * 16, cell.y * 12); }

} // namespace

CPoint* CGameSprite::FindPointBackAlongPath(
    CPoint* pResult, LONG** ppPath, INT* pnNodes, SHORT distance, BYTE* pbTooShort)
{
    *pbTooShort = 0;
    LONG* pPath = *ppPath;
    INT n = *pnNodes;
    // A path without a segment to walk back along (fewer than two nodes, or two nodes in one
    // cell) is too short: the answer is its last node, and nothing is divided by its length.
    auto tooShortAtEnd = [&]() {
        *pbTooShort = 1;
        if (n >= 1 && pPath != nullptr) {
            *pResult = CellPixels(NodeCell(pPath[*pnNodes - 1]));
        }
        return pResult;
    };
    if (pPath == nullptr || n < 2) {
        return tooShortAtEnd();
    }
    LONG r = 3 * static_cast<LONG>(distance);
    CPoint a = NodeCell(pPath[n - 1]);
    CPoint b = NodeCell(pPath[n - 2]);
    LONG d = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    for (;;) {
        if (d == 0) {
            return tooShortAtEnd();
        }
        if (r <= d) {
            if (r == d) {
                if (n > 3) {
                    n--;
                }
            } else {
                const double fx = static_cast<double>(b.x - a.x);
                const double fy = static_cast<double>(b.y - a.y);
                const LONG e = static_cast<LONG>(std::lround(std::sqrt(fx * fx + fy * fy)));
                if (e == 0) {
                    return tooShortAtEnd();
                }
                a.x += static_cast<LONG>((static_cast<LONGLONG>(b.x - a.x) * 1024 * r / e) >> 10);
                a.y += static_cast<LONG>((static_cast<LONGLONG>(b.y - a.y) * 1024 * r / e) >> 10);
                pPath[n - 1] = CellNode(a);
            }
            *pnNodes = n;
            *pResult = CellPixels(a);
            return pResult;
        }
        r -= d;
        if (n - 1 < 3) {
            // Past the start of what remains: a point beyond B on the line of the last segment.
            *pbTooShort = 1;
            const LONG k = r / d + 1;
            *pnNodes = n;
            *pResult = CellPixels(CPoint(a.x - (a.x - b.x) * k, a.y - (a.y - b.y) * k));
            return pResult;
        }
        n--;
        a = NodeCell(pPath[n - 1]);
        b = NodeCell(pPath[n - 2]);
        d = std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
    }
}
