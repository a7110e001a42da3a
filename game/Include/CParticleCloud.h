// CParticleCloud: the spray of blood droplets a creature throws when it bursts into pieces.
//
// A droplet is thrown upward and sideways, falls under gravity and, when it touches the ground,
// leaves a short-lived splash droplet that hops once more. Droplets in flight are drawn as blobs
// with a short trail, splash droplets as single pixels, into the viewport's FX surface, lit by the
// area's light and hidden by the walls in front of the cloud.
//
// The creature makes the cloud at its position, keeps it in its list of clouds, advances it from
// its update (AIUpdate; FALSE when it is over) and draws it from its render. The cloud is not an
// area object.
//
// Particles are in 1/1024 pixel; y in ground-plane units of 4/3 area y.
//
// Threads: updated on the game-loop thread, drawn on the main thread under the world screen's
// lock, which the tick takes too.
#pragma once

#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"

class CGameArea;
class CVidMode;

class CParticleCloud {
public:
    // The spray.
    static constexpr WORD TYPE_SPRAY = 7;
    // The droplet colours (dark reds).
    static constexpr COLORREF COLOR_DARK = 9325;
    static constexpr COLORREF COLOR_LIGHT = 10911;

    // A cloud of the type at (x, y), nHeight px above the ground (half the source's frame height
    // nSourceHeight), facing nDirection; its droplets are made at once.
    CParticleCloud(
        CGameArea* pArea, LONG x, LONG y, LONG nHeight, SHORT nDirection, WORD nType, LONG nSourceHeight);
    ~CParticleCloud();
    CParticleCloud(const CParticleCloud&) = delete;
    CParticleCloud& operator=(const CParticleCloud&) = delete;

    // One tick; FALSE once no droplet is left.
    BOOL AIUpdate();
    void Render(CVidMode* pVidMode, INT nSurface);

    CGameArea* m_pArea;
    CPtrList m_particleList; // CParticle*, owned: droplets in flight
    CPtrList m_landedList; // CParticle*, owned: splash droplets
    CPoint m_ptDrawOrigin;
    CPoint m_ptPos;
    LONG m_nHeight;
    WORD m_nTicks;
    COLORREF m_rgbColors[2];
    CRect m_rBounds;
    SHORT m_nDirection;
    SHORT m_nRenderMode;
    WORD m_nType;
    LONG m_nSourceHeight;

private:
    void SetBounds();
    void CreateParticles();
};
