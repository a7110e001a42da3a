// CVidPoly: the fast and the general polygon fill, the span routines at 16, 24 and 32 bits, and
// the point-in-polygon, monotony and cone tests (see the header).
#include "CVidPoly.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "CTessel.h"
#include "CVidMode.h"
#include "TsAssert.h"

namespace {

// ---- pixels ------------------------------------------------------------------------------------------

inline void Put16(BYTE* p, DWORD dwColor)
{
    p[0] = static_cast<BYTE>(dwColor);
    p[1] = static_cast<BYTE>(dwColor >> 8);
}

// The colour's low 16 bits, then its third byte; never the byte after the pixel.
inline void Put24(BYTE* p, DWORD dwColor)
{
    p[0] = static_cast<BYTE>(dwColor);
    p[1] = static_cast<BYTE>(dwColor >> 8);
    p[2] = static_cast<BYTE>(dwColor >> 16);
}

inline void Put32(BYTE* p, DWORD dwColor)
{
    std::memcpy(p, &dwColor, sizeof(dwColor));
}

inline DWORD Get16(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8);
}

inline DWORD Get24(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
}

inline DWORD Get32(const BYTE* p)
{
    DWORD dwValue;
    std::memcpy(&dwValue, p, sizeof(dwValue));
    return dwValue;
}

// The channel masks of the current mode and each channel's bit position; without a mode those of
// 5-6-5 at 16 bits and of 8-8-8 above.
struct SChannels {
    DWORD dwMask[3];
    INT nShift[3];
};

INT LowestBit(DWORD dwMask)
{
    INT nShift = 0;
    while (dwMask != 0 && (dwMask & 1) == 0) {
        dwMask >>= 1;
        nShift++;
    }
    return nShift;
}

SChannels CurrentChannels(INT nBytes)
{
    SChannels ch;
    const CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    if (pMode != nullptr) {
        ch.dwMask[0] = pMode->m_dwRBitMask;
        ch.dwMask[1] = pMode->m_dwGBitMask;
        ch.dwMask[2] = pMode->m_dwBBitMask;
    } else if (nBytes == 2) {
        ch.dwMask[0] = 0xF800;
        ch.dwMask[1] = 0x07E0;
        ch.dwMask[2] = 0x001F;
    } else {
        ch.dwMask[0] = 0xFF0000;
        ch.dwMask[1] = 0x00FF00;
        ch.dwMask[2] = 0x0000FF;
    }
    for (INT k = 0; k < 3; k++) {
        ch.nShift[k] = LowestBit(ch.dwMask[k]);
    }
    return ch;
}

template <DWORD MASK> constexpr INT LowestBitOf()
{
    INT nShift = 0;
    DWORD dwMask = MASK;
    while (dwMask != 0 && (dwMask & 1) == 0) {
        dwMask >>= 1;
        nShift++;
    }
    return nShift;
}

// A quarter of the colour over three quarters of the existing pixel, per channel; bits outside
// the channels are 0.
inline DWORD Blend(DWORD dwColor, DWORD dwExisting, const SChannels& ch)
{
    DWORD dwResult = 0;
    for (INT k = 0; k < 3; k++) {
        const DWORD c = (dwColor & ch.dwMask[k]) >> ch.nShift[k];
        const DWORD e = (dwExisting & ch.dwMask[k]) >> ch.nShift[k];
        dwResult |= (((c + 3 * e) >> 2) << ch.nShift[k]) & ch.dwMask[k];
    }
    return dwResult;
}

// ---- span bodies, by pixel size ----------------------------------------------------------------------

// Offset x of the clip rectangle, or its mirrored column.
inline LONG Column(LONG x, const CRect& rClip, bool bMirror)
{
    return bMirror ? (rClip.right - 1 - rClip.left) - x : x;
}

template <INT BYTES> inline void PutPixel(BYTE* p, DWORD dwColor)
{
    if (BYTES == 2) {
        Put16(p, dwColor);
    } else if (BYTES == 3) {
        Put24(p, dwColor);
    } else {
        Put32(p, dwColor);
    }
}

template <INT BYTES> inline DWORD GetPixel(const BYTE* p)
{
    if (BYTES == 2) {
        return Get16(p);
    }
    if (BYTES == 3) {
        return Get24(p);
    }
    return Get32(p);
}

template <INT BYTES, bool MIRROR>
void SolidSpan(BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip)
{
    // Mirrored spans are written from right to left, which is the same set of pixels.
    for (LONG x = nFirst; x <= nLast; x++) {
        PutPixel<BYTES>(pRow + static_cast<ptrdiff_t>(Column(x, rClip, MIRROR)) * BYTES, dwColor);
    }
}

// The checkerboard: offset x is written when x + origin x + the row's y is odd; mirrored, the
// column c it lands on is written when c + origin x + the row's y is even.
template <INT BYTES, bool MIRROR>
void DitherSpan(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    const LONGLONG nPhase = static_cast<LONGLONG>(ptOrigin.x) + ptOrigin.y;
    for (LONG x = nFirst; x <= nLast; x++) {
        const LONG c = Column(x, rClip, MIRROR);
        const bool bOdd = ((c + nPhase) & 1) != 0;
        if (bOdd != MIRROR) {
            PutPixel<BYTES>(pRow + static_cast<ptrdiff_t>(c) * BYTES, dwColor);
        }
    }
}

// The blend with the channel layout fixed at compile time (the usual layouts: 5-6-5, 5-5-5 and
// 8-8-8), so that the shifts are constants.
template <DWORD R, DWORD G, DWORD B> inline DWORD BlendFixed(DWORD dwColor, DWORD dwExisting)
{
    const auto channel = [&](DWORD dwMask, INT nShift) {
        const DWORD c = (dwColor & dwMask) >> nShift;
        const DWORD e = (dwExisting & dwMask) >> nShift;
        return (((c + 3 * e) >> 2) << nShift) & dwMask;
    };
    return channel(R, LowestBitOf<R>()) | channel(G, LowestBitOf<G>()) | channel(B, LowestBitOf<B>());
}

template <INT BYTES, bool MIRROR, class F>
void BlendPixels(BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, F blend)
{
    for (LONG x = nFirst; x <= nLast; x++) {
        BYTE* p = pRow + static_cast<ptrdiff_t>(Column(x, rClip, MIRROR)) * BYTES;
        PutPixel<BYTES>(p, blend(dwColor, GetPixel<BYTES>(p)));
    }
}

template <INT BYTES, bool MIRROR>
void BlendSpan(BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip)
{
    if (nLast < nFirst) {
        return;
    }
    const SChannels ch = CurrentChannels(BYTES);
    const auto is = [&ch](DWORD r, DWORD g, DWORD b) {
        return ch.dwMask[0] == r && ch.dwMask[1] == g && ch.dwMask[2] == b;
    };
    if (BYTES == 2 && is(0xF800, 0x07E0, 0x001F)) {
        BlendPixels<BYTES, MIRROR>(pRow, nFirst, nLast, dwColor, rClip, BlendFixed<0xF800, 0x07E0, 0x001F>);
    } else if (BYTES == 2 && is(0x7C00, 0x03E0, 0x001F)) {
        BlendPixels<BYTES, MIRROR>(pRow, nFirst, nLast, dwColor, rClip, BlendFixed<0x7C00, 0x03E0, 0x001F>);
    } else if (BYTES > 2 && is(0xFF0000, 0x00FF00, 0x0000FF)) {
        BlendPixels<BYTES, MIRROR>(
            pRow, nFirst, nLast, dwColor, rClip, BlendFixed<0xFF0000, 0x00FF00, 0x0000FF>);
    } else {
        BlendPixels<BYTES, MIRROR>(
            pRow, nFirst, nLast, dwColor, rClip, [&ch](DWORD c, DWORD e) { return Blend(c, e, ch); });
    }
}

// ---- the fast fill's walkers -------------------------------------------------------------------------

// One side of the fast fill: the edge from vertex nFrom to vertex nEnd, stepped row by row.
struct SWalker {
    INT nEnd = 0;
    LONGLONG nX = 0;
    LONGLONG nSign = 1;
    LONGLONG nStep = 0;
    LONGLONG nRemainder = 0;
    LONGLONG nError = 0;
    LONGLONG nDY = 0;
};

inline INT Wrap(INT i, INT n)
{
    return i < 0 ? i + n : (i >= n ? i - n : i);
}

// Restarts the walker from its end vertex onto the next edge in direction nDir (+1 forward, -1
// backward), skipping horizontal edges (at most the vertex count). An edge that does not run
// downward keeps the previous step, error and remainder.
void Restart(SWalker& w, const CVIDPOLY_VERTEX* v, INT n, INT nDir)
{
    INT nFrom = w.nEnd;
    w.nX = v[nFrom].x;
    INT nNext = Wrap(nFrom + nDir, n);
    for (INT k = 0; k < n && v[nNext].y == v[nFrom].y; k++) {
        nFrom = nNext;
        w.nX = v[nFrom].x;
        nNext = Wrap(nFrom + nDir, n);
    }
    w.nEnd = nNext;
    const LONGLONG dx = static_cast<LONGLONG>(v[nNext].x) - v[nFrom].x;
    const LONGLONG dy = static_cast<LONGLONG>(v[nNext].y) - v[nFrom].y;
    w.nSign = dx >= 0 ? 1 : -1;
    const LONGLONG adx = dx >= 0 ? dx : -dx;
    if (dy > 0) {
        w.nDY = dy;
        w.nStep = adx / dy;
        w.nRemainder = adx % dy;
        w.nError = w.nRemainder - dy;
    }
}

inline void Step(SWalker& w)
{
    w.nX += w.nStep * w.nSign;
    w.nError += w.nRemainder;
    if (w.nError > 0) {
        w.nX += w.nSign;
        w.nError -= w.nDY;
    }
}

// The row of surface row y inside rClip (top-down or bottom-up memory).
inline BYTE* RowOf(void* pSurface, LONG lPitch, const CRect& rClip, LONG y, BOOL bBottomUp)
{
    const LONG nRow = bBottomUp ? (rClip.bottom - 1 - y) : (y - rClip.top);
    return static_cast<BYTE*>(pSurface) + static_cast<ptrdiff_t>(nRow) * lPitch;
}

// Calls the span routine for columns l..r (surface columns) cut to rClip.
inline void ClippedSpan(CVIDPOLY_SPAN pfnSpan, BYTE* pRow, LONGLONG l, LONGLONG r, DWORD dwColor,
    const CRect& rClip, const CPoint& ptOrigin)
{
    const LONGLONG nFirst = std::max<LONGLONG>(l - rClip.left, 0);
    const LONGLONG nLast = std::min<LONGLONG>(r, static_cast<LONGLONG>(rClip.right) - 1) - rClip.left;
    if (nFirst <= nLast) {
        pfnSpan(pRow, static_cast<LONG>(nFirst), static_cast<LONG>(nLast), dwColor, rClip, ptOrigin);
    }
}

} // namespace

// ---- construction ------------------------------------------------------------------------------------

CVidPoly::CVidPoly()
    : m_pVertices(nullptr)
    , m_nVertices(-1)
    , m_pEdgeTable(nullptr)
    , m_pActiveEdges(nullptr)
    , m_pfnSpan(&CVidPoly::SpanSolid)
{
}

CVidPoly::~CVidPoly() = default;

void CVidPoly::SetPoly(CVIDPOLY_VERTEX* pVertices, SHORT nVertices)
{
    m_pVertices = pVertices;
    m_nVertices = nVertices;
}

void CVidPoly::SetPoly(CVIDPOLY_VERTEX* pVertices, WORD nVertices)
{
    m_pVertices = pVertices;
    m_nVertices = nVertices;
}

void CVidPoly::SetSpanRoutine(DWORD dwFlags)
{
    const WORD nDepth = g_pTessel != nullptr ? g_pTessel->cVideo.GetBitsPerPixels() : 16;
    const bool bMirror = (dwFlags & CVIDPOLY_MIRROR) != 0;
    enum { SOLID, BLEND, DITHER } eKind = DITHER;
    if (dwFlags & CVIDPOLY_SOLID) {
        eKind = SOLID;
    } else if (dwFlags & CVIDPOLY_BLEND) {
        eKind = BLEND;
    }
    static const CVIDPOLY_SPAN SPANS16[3][2] = { { &SpanSolid, &SpanSolidMirror },
        { &SpanBlend, &SpanBlendMirror }, { &SpanStipple, &SpanStippleMirror } };
    static const CVIDPOLY_SPAN SPANS24[3][2] = { { &FillSpanSolid24, &FillSpanSolidMirrored24 },
        { &FillSpanBlend24, &FillSpanBlendMirrored24 }, { &FillSpanDither24, &FillSpanDitherMirrored24 } };
    static const CVIDPOLY_SPAN SPANS32[3][2] = { { &FillSpanSolid32, &FillSpanSolidMirrored32 },
        { &FillSpanBlend32, &FillSpanBlendMirrored32 }, { &FillSpanDither32, &FillSpanDitherMirrored32 } };
    switch (nDepth) {
    case 24:
        m_pfnSpan = SPANS24[eKind][bMirror ? 1 : 0];
        break;
    case 32:
        m_pfnSpan = SPANS32[eKind][bMirror ? 1 : 0];
        break;
    default:
        m_pfnSpan = SPANS16[eKind][bMirror ? 1 : 0];
        break;
    }
}

// ---- the fast fill -----------------------------------------------------------------------------------

BOOL CVidPoly::FillPoly(
    void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin)
{
    if (m_nVertices < 3) {
        AssertionFailed(__LINE__, __FILE__, "m_nVertices >= 3", nullptr);
    }
    if (m_pVertices == nullptr || pSurface == nullptr) {
        return FALSE;
    }
    SetSpanRoutine(dwFlags);
    const CVIDPOLY_VERTEX* v = m_pVertices;
    const INT n = m_nVertices;
    INT nTop = 0;
    LONG nBottomY = v[0].y;
    for (INT i = 1; i < n; i++) {
        if (v[i].y < v[nTop].y) {
            nTop = i;
        }
        nBottomY = std::max<LONG>(nBottomY, v[i].y);
    }
    const LONG nTopY = v[nTop].y;
    if (nBottomY == nTopY) {
        return FALSE; // every vertex on one row: no edge leads down
    }
    const BOOL bBottomUp = (dwFlags & CVIDPOLY_BOTTOMUP) != 0;
    SWalker a;
    SWalker b;
    a.nEnd = nTop;
    b.nEnd = nTop;
    a.nX = b.nX = v[nTop].x;
    for (LONG y = nTopY; y <= nBottomY; y++) {
        if (y == v[a.nEnd].y) {
            Restart(a, v, n, +1);
        }
        if (v[b.nEnd].y <= y) {
            Restart(b, v, n, -1);
        }
        if (y >= rClip.top && y <= rClip.bottom - 1) {
            ClippedSpan(m_pfnSpan, RowOf(pSurface, lPitch, rClip, y, bBottomUp), std::min(a.nX, b.nX),
                std::max(a.nX, b.nX), dwColor, rClip, CPoint(ptOrigin.x, ptOrigin.y + (y - rClip.top)));
        }
        Step(a);
        Step(b);
    }
    return TRUE;
}

// ---- the general fill --------------------------------------------------------------------------------

BOOL CVidPoly::FillComplexPoly(
    void* pSurface, LONG lPitch, const CRect& rClip, DWORD dwColor, DWORD dwFlags, const CPoint& ptOrigin)
{
    if (m_nVertices < 3) {
        AssertionFailed(__LINE__, __FILE__, "m_nVertices >= 3", nullptr);
    }
    if (m_pVertices == nullptr || pSurface == nullptr) {
        return FALSE;
    }
    SetSpanRoutine(dwFlags);
    CVIDPOLY_EDGE* pEdges = new (std::nothrow) CVIDPOLY_EDGE[static_cast<size_t>(m_nVertices)];
    if (pEdges == nullptr) {
        return FALSE;
    }
    BuildEdgeTable(pEdges);
    if (m_pEdgeTable == nullptr) {
        delete[] pEdges;
        return FALSE;
    }
    const BOOL bBottomUp = (dwFlags & CVIDPOLY_BOTTOMUP) != 0;
    for (LONG y = m_pEdgeTable->nY; m_pEdgeTable != nullptr || m_pActiveEdges != nullptr; y++) {
        AddActiveEdges(y);
        if (y >= rClip.top && y <= rClip.bottom - 1) {
            DrawActiveSpans(RowOf(pSurface, lPitch, rClip, y, bBottomUp), rClip, dwColor,
                CPoint(ptOrigin.x, ptOrigin.y + (y - rClip.top)));
        }
        AdvanceActiveEdges();
        SortActiveEdges();
    }
    m_pEdgeTable = nullptr;
    m_pActiveEdges = nullptr;
    delete[] pEdges;
    return TRUE;
}

void CVidPoly::BuildEdgeTable(CVIDPOLY_EDGE* pEdges)
{
    m_pEdgeTable = nullptr;
    m_pActiveEdges = nullptr;
    const CVIDPOLY_VERTEX* v = m_pVertices;
    const INT n = m_nVertices;
    for (INT i = 0; i < n; i++) {
        const CVIDPOLY_VERTEX& p = v[i];
        const CVIDPOLY_VERTEX& q = v[(i + 1) % n];
        if (p.y == q.y) {
            continue;
        }
        const CVIDPOLY_VERTEX& upper = p.y < q.y ? p : q;
        const CVIDPOLY_VERTEX& lower = p.y < q.y ? q : p;
        CVIDPOLY_EDGE* e = &pEdges[i];
        const LONG dx = static_cast<LONG>(lower.x) - upper.x;
        const LONG adx = dx >= 0 ? dx : -dx;
        e->nX = upper.x;
        e->nY = upper.y;
        e->nSign = dx >= 0 ? 1 : -1;
        e->nDY = static_cast<LONG>(lower.y) - upper.y;
        e->nRows = e->nDY;
        e->nError = 1 - e->nDY;
        e->nStep = static_cast<LONGLONG>(adx / e->nDY) * e->nSign;
        e->nRemainder = adx % e->nDY;
        // After every edge with a smaller upper y, or the same y and an x not larger.
        CVIDPOLY_EDGE** pp = &m_pEdgeTable;
        while (*pp != nullptr && ((*pp)->nY < e->nY || ((*pp)->nY == e->nY && (*pp)->nX <= e->nX))) {
            pp = &(*pp)->pNext;
        }
        e->pNext = *pp;
        *pp = e;
    }
}

void CVidPoly::AddActiveEdges(LONG y)
{
    while (m_pEdgeTable != nullptr && m_pEdgeTable->nY == y) {
        CVIDPOLY_EDGE* e = m_pEdgeTable;
        m_pEdgeTable = e->pNext;
        // Before the first active edge with an x not smaller.
        CVIDPOLY_EDGE** pp = &m_pActiveEdges;
        while (*pp != nullptr && (*pp)->nX < e->nX) {
            pp = &(*pp)->pNext;
        }
        e->pNext = *pp;
        *pp = e;
    }
}

void CVidPoly::DrawActiveSpans(BYTE* pRow, const CRect& rClip, DWORD dwColor, const CPoint& ptOrigin)
{
    // Edges pair up 1st with 2nd, 3rd with 4th...; an odd last edge has no partner and draws
    // nothing.
    for (const CVIDPOLY_EDGE* e = m_pActiveEdges; e != nullptr && e->pNext != nullptr; e = e->pNext->pNext) {
        ClippedSpan(m_pfnSpan, pRow, e->nX, e->pNext->nX, dwColor, rClip, ptOrigin);
    }
}

void CVidPoly::AdvanceActiveEdges()
{
    // While edges are still to come, an edge leaves before its lower row (the next edge starts
    // there); the last edges draw their lower row too.
    const LONG nLeaveAt = m_pEdgeTable != nullptr ? 1 : 0;
    CVIDPOLY_EDGE** pp = &m_pActiveEdges;
    while (*pp != nullptr) {
        CVIDPOLY_EDGE* e = *pp;
        const LONG nWas = e->nRows--;
        if (nWas <= nLeaveAt) {
            *pp = e->pNext;
            continue;
        }
        e->nX += e->nStep;
        e->nError += e->nRemainder;
        if (e->nError >= 0) {
            e->nX += e->nSign;
            e->nError -= e->nDY;
        }
        pp = &e->pNext;
    }
}

void CVidPoly::SortActiveEdges()
{
    BOOL bSwapped = TRUE;
    while (bSwapped) {
        bSwapped = FALSE;
        CVIDPOLY_EDGE** pp = &m_pActiveEdges;
        while (*pp != nullptr && (*pp)->pNext != nullptr) {
            CVIDPOLY_EDGE* a = *pp;
            CVIDPOLY_EDGE* b = a->pNext;
            if (a->nX > b->nX) {
                a->pNext = b->pNext;
                b->pNext = a;
                *pp = b;
                bSwapped = TRUE;
            }
            pp = &(*pp)->pNext;
        }
    }
}

// ---- span routines -----------------------------------------------------------------------------------

void CVidPoly::SpanSolid(BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect&, const CPoint&)
{
    if (nLast < nFirst) {
        return;
    }
    BYTE* p = pRow + static_cast<ptrdiff_t>(nFirst) * 2;
    LONG nCount = nLast - nFirst + 1;
    if (nCount & 1) {
        Put16(p, dwColor);
        p += 2;
        nCount--;
    }
    // The rest two pixels to a 32-bit store.
    const DWORD dwPair = (dwColor & 0xFFFF) | ((dwColor & 0xFFFF) << 16);
    for (; nCount > 0; nCount -= 2, p += 4) {
        Put32(p, dwPair);
    }
}

void CVidPoly::SpanSolidMirror(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    SolidSpan<2, true>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::SpanStipple(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    DitherSpan<2, false>(pRow, nFirst, nLast, dwColor, rClip, ptOrigin);
}

void CVidPoly::SpanStippleMirror(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    DitherSpan<2, true>(pRow, nFirst, nLast, dwColor, rClip, ptOrigin);
}

void CVidPoly::SpanBlend(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    BlendSpan<2, false>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::SpanBlendMirror(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    BlendSpan<2, true>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanSolid24(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    SolidSpan<3, false>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanSolidMirrored24(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    SolidSpan<3, true>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanDither24(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    DitherSpan<3, false>(pRow, nFirst, nLast, dwColor, rClip, ptOrigin);
}

void CVidPoly::FillSpanDitherMirrored24(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    DitherSpan<3, true>(pRow, nFirst, nLast, dwColor, rClip, ptOrigin);
}

void CVidPoly::FillSpanBlend24(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    BlendSpan<3, false>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanBlendMirrored24(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    BlendSpan<3, true>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanSolid32(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    SolidSpan<4, false>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanSolidMirrored32(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    SolidSpan<4, true>(pRow, nFirst, nLast, dwColor, rClip);
}

namespace {

// The 32-bit fillers draw into the OpenGL staging buffer while the OpenGL path is in use.
bool Is3d()
{
    return g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
}

// OpenGL dither: every texel of the span keeps its colour at half its alpha (the erase and the
// wall polygons make the sprite half transparent rather than a checkerboard).
template <bool MIRROR> void HalveAlphaSpan(BYTE* pRow, LONG nFirst, LONG nLast, const CRect& rClip)
{
    for (LONG x = nFirst; x <= nLast; x++) {
        BYTE* p = pRow + static_cast<ptrdiff_t>(Column(x, rClip, MIRROR)) * 4;
        const DWORD v = Get32(p);
        Put32(p, (v & 0x00FFFFFF) | ((v >> 25) << 24));
    }
}

// OpenGL blend: the colour with alpha 0x4F over every texel of the span, whatever the colour's top
// byte.
template <bool MIRROR>
void AlphaColourSpan(BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip)
{
    SolidSpan<4, MIRROR>(pRow, nFirst, nLast, (dwColor & 0x00FFFFFF) | 0x4F000000, rClip);
}

} // namespace

void CVidPoly::FillSpanDither32(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    if (Is3d()) {
        HalveAlphaSpan<false>(pRow, nFirst, nLast, rClip);
        return;
    }
    DitherSpan<4, false>(pRow, nFirst, nLast, dwColor, rClip, ptOrigin);
}

void CVidPoly::FillSpanDitherMirrored32(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint& ptOrigin)
{
    if (Is3d()) {
        HalveAlphaSpan<true>(pRow, nFirst, nLast, rClip);
        return;
    }
    DitherSpan<4, true>(pRow, nFirst, nLast, dwColor, rClip, ptOrigin);
}

void CVidPoly::FillSpanBlend32(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    if (Is3d()) {
        AlphaColourSpan<false>(pRow, nFirst, nLast, dwColor, rClip);
        return;
    }
    BlendSpan<4, false>(pRow, nFirst, nLast, dwColor, rClip);
}

void CVidPoly::FillSpanBlendMirrored32(
    BYTE* pRow, LONG nFirst, LONG nLast, DWORD dwColor, const CRect& rClip, const CPoint&)
{
    if (Is3d()) {
        AlphaColourSpan<true>(pRow, nFirst, nLast, dwColor, rClip);
        return;
    }
    BlendSpan<4, true>(pRow, nFirst, nLast, dwColor, rClip);
}

// ---- geometric tests ---------------------------------------------------------------------------------

namespace {

// The y of the outline from s to e at column x, or -1 when it does not cross there. At x = s.x
// the vertex s counts unless the outline turns back at it (e and the previous vertex p strictly on
// the same side of x); the end e is left to the next edge.
LONGLONG GetEdgeYAtX(const CPoint& s, const CPoint& e, LONG x, const CPoint& p)
{
    if (x == s.x) {
        if ((e.x > x && p.x > x) || (e.x < x && p.x < x)) {
            return -1;
        }
        return s.y;
    }
    if (x == e.x || x < std::min(s.x, e.x) || x > std::max(s.x, e.x)) {
        return -1;
    }
    return static_cast<LONGLONG>(s.y)
        + (static_cast<LONGLONG>(x) - s.x) * (static_cast<LONGLONG>(e.y) - s.y)
        / (static_cast<LONGLONG>(e.x) - s.x);
}

inline INT Sign(LONGLONG n)
{
    return n > 0 ? 1 : (n < 0 ? -1 : 0);
}

// FALSE when the direction of consecutive edges (by the component chosen) changes a third time
// going once around, starting from the closing edge.
BOOL IsMonotone(const CPoint* v, INT n, bool bY)
{
    const auto dir = [&](INT a, INT b) {
        return bY ? Sign(static_cast<LONGLONG>(v[a].y) - v[b].y)
                  : Sign(static_cast<LONGLONG>(v[a].x) - v[b].x);
    };
    INT nCurrent = dir(n - 1, 0);
    INT i = 0; // the first edge after the one that set the direction
    if (nCurrent == 0) {
        for (; i < n - 1 && nCurrent == 0; i++) {
            nCurrent = dir(i, i + 1);
        }
        if (nCurrent == 0) {
            return TRUE;
        }
    }
    INT nChanges = 0;
    for (; i < n - 1; i++) {
        const INT d = dir(i, i + 1);
        if (d != 0 && d != nCurrent) {
            nCurrent = d;
            if (++nChanges >= 3) {
                return FALSE;
            }
        }
    }
    return TRUE;
}

} // namespace

BOOL IsPointInPoly(const CPoint* pPoly, short nPoly, const CPoint& pt)
{
    if (pPoly == nullptr || nPoly <= 0) {
        AssertionFailed(__LINE__, __FILE__, "pPoly != NULL && nPoly > 0", nullptr);
    }
    if (nPoly == 1) {
        return pPoly[0].x == pt.x && pPoly[0].y == pt.y;
    }
    if (nPoly == 2) {
        // The segment alone: its start counts as on it.
        return GetEdgeYAtX(pPoly[0], pPoly[1], pt.x, pPoly[0]) == pt.y;
    }
    INT nCrossings = 0;
    for (INT i = 0; i < nPoly; i++) {
        const CPoint& next = pPoly[(i + 1) % nPoly];
        const CPoint& previous = pPoly[(i + nPoly - 1) % nPoly];
        const LONGLONG y = GetEdgeYAtX(pPoly[i], next, pt.x, previous);
        if (y == pt.y) {
            return TRUE; // on the outline
        }
        if (y != -1 && y < pt.y) {
            nCrossings++;
        }
    }
    return (nCrossings & 1) != 0;
}

void GetPolyMonotony(const CPoint* pVertices, WORD nVertices, BOOL* pbBoth, BOOL* pbY)
{
    if (pVertices == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pVertices != NULL", nullptr);
    }
    *pbBoth = TRUE;
    *pbY = TRUE;
    if (nVertices < 4) {
        return;
    }
    if (!IsMonotone(pVertices, nVertices, true)) {
        *pbY = FALSE;
        *pbBoth = FALSE;
        return;
    }
    *pbBoth = IsMonotone(pVertices, nVertices, false);
}

BOOL IsWithinConeAngle(const CPoint& dir, WORD nAngle, const CPoint& v)
{
    if (nAngle > 180) {
        AssertionFailed(__LINE__, __FILE__, "nAngle <= 180", nullptr);
    }
    if (v.x == 0 && v.y == 0) {
        return TRUE;
    }
    // Squares in 64 bits: map coordinates reach 32767 and more.
    const LONGLONG dx = dir.x;
    const LONGLONG dy = dir.y;
    const LONGLONG vx = v.x;
    const LONGLONG vy = v.y;
    const LONGLONG f = dx * dx + dy * dy;
    const LONGLONG g = vx * vx + vy * vy;
    const LONGLONG h = (dx - vx) * (dx - vx) + (dy - vy) * (dy - vy);
    if (f + g < h) {
        return FALSE; // more than 90 degrees off
    }
    if (f + g == h) {
        return nAngle == 180; // exactly 90 degrees
    }
    if (vx * dy == vy * dx) {
        return TRUE; // the same direction
    }
    const double dCos = std::clamp(static_cast<double>(f + g - h)
            / (2.0 * std::sqrt(static_cast<double>(f)) * std::sqrt(static_cast<double>(g))),
        -1.0, 1.0);
    const INT nCheckAngle = static_cast<INT>(std::acos(dCos) * 180.0 / 3.1415926535);
    TESSEL_ASSERT(nCheckAngle > -91 && nCheckAngle < 91);
    return nCheckAngle <= nAngle / 2;
}
