// CParticle: flight, landing and drawing of one particle (see the header).
#include "CParticle.h"

#include <climits>

#include "CParticleTrail.h"
#include "CTessel.h"
#include "CVidModePrimitives.h"
#include "TsAssert.h"

using VidPrim::Coord;

namespace {

// Brings a 64-bit sum back to INT by clamping, not wrapping: 2147483647 + 1024 stays 2147483647,
// so a particle far off to one side cannot reappear on the other.
INT Saturate(Coord v)
{
    return v < INT_MIN ? INT_MIN : (v > INT_MAX ? INT_MAX : static_cast<INT>(v));
}

// The right and bottom edges lie outside: a clip from 0 to 640 accepts columns 0 to 639.
bool InClip(const CRect& r, Coord x, Coord y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The blob pixels of a size, as offsets from the centre: centre, above, left, right, below.
const int BLOB_OFFSETS[5][2] = { { 0, 0 }, { 0, -1 }, { -1, 0 }, { 1, 0 }, { 0, 1 } };

// x and y count from the clip's top left corner, hence the test against 0 and the clip's width and
// height. nPixels takes the first entries of BLOB_OFFSETS and must not exceed 5: 3 plots the
// centre, the pixel above and the left one. Each pixel is tested alone, so a blob on the border
// loses only what lies outside.
template <int BPP>
void Blob(const CVidMode& mode, void* pSurface, LONG lPitchBytes, INT x, INT y, const CRect& rClip,
    DWORD dwColor, INT nPixels)
{
    const VidPrim::Target<BPP> t = VidPrim::MakeTarget<BPP>(mode, pSurface, lPitchBytes);
    const Coord w = static_cast<Coord>(rClip.right) - rClip.left;
    const Coord h = static_cast<Coord>(rClip.bottom) - rClip.top;
    for (INT i = 0; i < nPixels; i++) {
        const Coord px = static_cast<Coord>(x) + BLOB_OFFSETS[i][0];
        const Coord py = static_cast<Coord>(y) + BLOB_OFFSETS[i][1];
        if (px >= 0 && px < w && py >= 0 && py < h) {
            t.template Plot<true>(px, py, dwColor);
        }
    }
}

// Makes no range test itself; Render calls it only for points that passed InClip.
template <int BPP>
void Dot(const CVidMode& mode, void* pSurface, LONG lPitchBytes, Coord x, Coord y, DWORD dwColor)
{
    const VidPrim::Target<BPP> t = VidPrim::MakeTarget<BPP>(mode, pSurface, lPitchBytes);
    t.template Plot<true>(x, y, dwColor);
}

} // namespace

// The height of -1 is already below ground: with gravity 1024 the first Update gets -1025, stores
// 0 and, with no trail to use up, reports the particle dead.
CParticle::CParticle()
    : m_nAge(0)
    , m_nTrailLength(0)
    , m_wReserved(0)
    , m_rgbColor(0)
    , m_wFlags(2)
    , m_nLife(CPARTICLE_LIFE_UNLIMITED)
    , m_bReserved(0)
    , m_nX(0)
    , m_nY(0)
    , m_nZ(-1)
    , m_nVX(0)
    , m_nVY(0)
    , m_nVZ(0)
    , m_nGravity(1024)
{
}

// nTrailLength has two uses: it caps the trail points drawn, and it is the number of ticks the
// particle rests after landing.
CParticle::CParticle(INT x, INT y, INT z, INT vx, INT vy, INT vz, COLORREF rgbColor, WORD nTrailLength,
    INT nGravity, WORD wFlags)
    : m_nAge(0)
    , m_nTrailLength(nTrailLength)
    , m_wReserved(0)
    , m_rgbColor(rgbColor)
    , m_wFlags(wFlags)
    , m_nLife(CPARTICLE_LIFE_UNLIMITED)
    , m_bReserved(0)
    , m_nX(x)
    , m_nY(y)
    , m_nZ(z)
    , m_nVX(vx)
    , m_nVY(vy)
    , m_nVZ(vz)
    , m_nGravity(nGravity)
{
}

CParticle::CParticle(const CParticle& other)
    : CParticle()
{
    *this = other;
}

CParticle& CParticle::operator=(const CParticle& other)
{
    m_nX = other.m_nX;
    m_nY = other.m_nY;
    m_nZ = other.m_nZ;
    m_nVX = other.m_nVX;
    m_nVY = other.m_nVY;
    m_nVZ = other.m_nVZ;
    m_rgbColor = other.m_rgbColor;
    m_nAge = other.m_nAge;
    m_nTrailLength = other.m_nTrailLength;
    m_wReserved = other.m_wReserved;
    m_nGravity = other.m_nGravity;
    m_wFlags = other.m_wFlags;
    m_nLife = other.m_nLife;
    // Cleared, where every other field is copied.
    m_bReserved = 0;
    return *this;
}

CParticle::~CParticle() { }

// Advances one tick: life is counted first, then the height, and only a particle still above 0
// moves sideways. Callers learn from the result whether it flies, rests on the ground or is
// finished.
SHORT CParticle::Update()
{
    const INT nLife = m_nLife;
    // Modular, so that a life run far below 0 never overflows.
    m_nLife = static_cast<INT>(static_cast<UINT>(m_nLife) - 1u);
    // The value before the decrement decides: a life of 2 allows two more ticks and ends on the
    // third. A negative life passes this test.
    if (nLife == 0) {
        return CPARTICLE_STATE_DEAD;
    }
    Coord vz = 0;
    Coord z = 0;
    // In a steady fall m_nGravity is the distance lost per tick, not an acceleration; vz stays 0
    // and is stored as the speed while flying.
    if (m_wFlags & CPARTICLE_FLAG_STEADY_FALL) {
        z = static_cast<Coord>(m_nZ) - m_nGravity;
    } else {
        // Speed changes before position: from height 5000 at speed 0 with gravity 1024 the heights
        // are 3976, 1928 and then -1144, which is stored as 0.
        vz = static_cast<Coord>(m_nVZ) - m_nGravity;
        z = static_cast<Coord>(m_nZ) + vz;
    }
    m_nZ = Saturate(z > 0 ? z : 0);
    if (m_nZ > 0) {
        m_nAge = static_cast<WORD>(m_nAge + 1);
        m_nX = Saturate(static_cast<Coord>(m_nX) + m_nVX);
        m_nY = Saturate(static_cast<Coord>(m_nY) + m_nVY);
        m_nVZ = Saturate(vz);
        return CPARTICLE_STATE_FLYING;
    }
    // On the ground the trail is used up by one point per tick: a length of 3 gives three resting
    // results, then death. Position, speed and age are left alone, so the drawn trail shrinks
    // towards the landing point.
    if (m_nTrailLength > 0) {
        m_nTrailLength--;
        return CPARTICLE_STATE_RESTING;
    }
    return CPARTICLE_STATE_DEAD;
}

// FALSE means that there was no video mode, no surface or no supported depth. TRUE does not
// promise a visible pixel: everything may be clipped, and an unknown nDrawType draws nothing.
BOOL CParticle::Render(void* pSurface, LONG lPitch, const CRect& rClip, INT nDrawType, INT nSize)
{
    // A mode other than NULL also proves that g_pTessel is set, which the depth query below relies
    // on.
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode == NULL || pSurface == NULL) {
        return FALSE;
    }
    if (nDrawType == CPARTICLE_DRAW_BLOBS && (nSize < 1 || nSize > 5)) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    const WORD nDepth = g_pTessel->cVideo.Is3dAccelerated() ? 32 : g_pTessel->cVideo.GetBitsPerPixels();
    if (nDepth != 16 && nDepth != 24 && nDepth != 32) {
        return FALSE;
    }
    const DWORD dwColor = pMode->ConvertToSurfaceColor(m_rgbColor);
    // The current position plus one point per past tick, up to the trail length: age 2 with length
    // 10 gives 3 points, age 50 gives 11.
    const INT nPoints = ((m_nAge < m_nTrailLength) ? m_nAge : m_nTrailLength) + 1;
    CParticleTrailWalk walk = { m_nX, m_nY, m_nZ, m_nVX, m_nVY, m_nVZ };
    // The line routines get a clip whose last column and row are included, so 0 to 640 becomes 0
    // to 639.
    const CRect rInclusive(rClip.left, rClip.top, rClip.right - 1, rClip.bottom - 1);
    for (INT i = 0; i < nPoints; i++) {
        const Coord sx = walk.ScreenX();
        const Coord sy = walk.ScreenY();
        switch (nDrawType) {
        case CPARTICLE_DRAW_LINES: {
            // Steps back here to find the line's other end. The branch must therefore leave by
            // continue: a break would reach the second Back below and skip a tick.
            walk.Back();
            if (nDepth == 32 && i > 0) {
                continue; // 32 bits: only the line from one tick back to the current position
            }
            const INT x1 = VidPrim::ToInt(walk.ScreenX()), y1 = VidPrim::ToInt(walk.ScreenY());
            const INT x2 = VidPrim::ToInt(sx), y2 = VidPrim::ToInt(sy);
            if (nDepth == 16) {
                // The pitch goes to the 16- and 32-bit line routines in pixels, to the 24-bit one
                // in bytes: 1280 bytes are 640 or 320 pixels.
                pMode->DrawLine16(x1, y1, x2, y2, pSurface, lPitch / 2, rInclusive, dwColor, FALSE);
            } else if (nDepth == 24) {
                pMode->DrawLine24(x1, y1, x2, y2, pSurface, lPitch, rInclusive, dwColor, FALSE);
            } else {
                pMode->DrawLine32(x1, y1, x2, y2, pSurface, lPitch / 4, rInclusive, dwColor, FALSE);
            }
            continue;
        }
        case CPARTICLE_DRAW_DOTS:
            if (InClip(rClip, sx, sy)) {
                if (nDepth == 16) {
                    Dot<2>(*pMode, pSurface, (lPitch / 2) * 2, sx - rClip.left, sy - rClip.top, dwColor);
                } else if (nDepth == 24) {
                    Dot<3>(*pMode, pSurface, lPitch, sx - rClip.left, sy - rClip.top, dwColor);
                } else {
                    Dot<4>(*pMode, pSurface, (lPitch / 4) * 4, sx - rClip.left, sy - rClip.top, dwColor);
                }
            }
            break;
        case CPARTICLE_DRAW_BLOBS: {
            const INT x = VidPrim::ToInt(sx - rClip.left), y = VidPrim::ToInt(sy - rClip.top);
            if (nDepth == 16) {
                RenderBlob16(pSurface, lPitch, x, y, rClip, dwColor, nSize);
            } else if (nDepth == 24) {
                RenderBlob24(pSurface, lPitch, x, y, rClip, dwColor, nSize);
            } else {
                RenderBlob32(pSurface, lPitch, x, y, rClip, dwColor);
            }
            break;
        }
        default:
            break;
        }
        walk.Back();
    }
    return TRUE;
}

void CParticle::RenderBlob16(
    void* pSurface, LONG lPitch, INT x, INT y, const CRect& rClip, DWORD dwColor, INT nSize)
{
    if (nSize < 1 || nSize > 5) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode != NULL) {
        Blob<2>(*pMode, pSurface, (lPitch / 2) * 2, x, y, rClip, dwColor, nSize);
    }
}

void CParticle::RenderBlob24(
    void* pSurface, LONG lPitch, INT x, INT y, const CRect& rClip, DWORD dwColor, INT nSize)
{
    if (nSize < 1 || nSize > 5) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode != NULL) {
        Blob<3>(*pMode, pSurface, lPitch, x, y, rClip, dwColor, nSize);
    }
}

// Takes no size, because at 32 bits a blob is always the full five-pixel cross.
void CParticle::RenderBlob32(void* pSurface, LONG lPitch, INT x, INT y, const CRect& rClip, DWORD dwColor)
{
    CVidMode* pMode = (g_pTessel != NULL) ? g_pTessel->GetCurrentVideoMode() : NULL;
    if (pMode != NULL) {
        Blob<4>(*pMode, pSurface, (lPitch / 4) * 4, x, y, rClip, dwColor, 5);
    }
}
