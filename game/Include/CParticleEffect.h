// CParticleEffect: a short-lived area object that shows coloured sparks: a shower that falls from a
// height (TYPE_BURST), a shower renewed every tick for a number of ticks (TYPE_CONTINUOUS), or an
// explosion of sparks thrown toward a point (TYPE_EXPLOSION). Its five colours come from a row of
// the rule table SPRKLCLR chosen by the kind (1-12); a kind outside that range, or a cell not of
// the form "RGB(r,g,b)", gives black (one log line per kind).
//
// Particles are in 1/1024 pixel, y in ground-plane units of 4/3 area y. The object moves its
// particles itself, and is gone (out of the area and the object table, deleted) in the tick its
// last spark reaches the ground.
//
// Threads: AddToArea and AIUpdate on the game-loop thread; Render on the main thread under the
// world screen's lock, which the tick takes too, so the list never changes while it is drawn.
#pragma once

#include "CGameObject.h"
#include "PlTypes.h"
#include "afx/CPtrList.h"
#include "afx/CRect.h"

class CParticle;

class CParticleEffect : public CGameObject {
public:
    static constexpr WORD TYPE_BURST = 1;
    static constexpr WORD TYPE_CONTINUOUS = 2;
    static constexpr WORD TYPE_EXPLOSION = 4;
    static constexpr INT NUM_COLORS = 5;
    static constexpr INT SPARKS_PER_BURST = 14;

    CParticleEffect(SHORT nKind, WORD wType, WORD nBurstTicks);
    ~CParticleEffect() override;

    // Only for explosions, before AddToArea.
    void SetExplosionTarget(const CPoint& target);
    // Enters the area at pos with the start height nHeight (px) and makes the first sparks. When
    // the object table is full the object deletes itself.
    void AddToArea(CGameArea* pArea, const CPoint& pos, LONG nHeight, BYTE listType) override;
    void AIUpdate() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    // The direction index (0, 2 ... 14) from (x, y) toward (tx, ty) that picks an explosion's fans.
    static SHORT ExplosionDirection(LONG x, LONG y, LONG tx, LONG ty);
    // The row of SPRKLCLR of a kind (1-12), or -1.
    static INT RowOfKind(SHORT nKind);
    // The colour of a cell "RGB(r,g,b)"; FALSE when the text has another form.
    static BOOL ParseColor(const CString& sCell, COLORREF& rgb);

    void SetColorHeights(LONG nHeight);

    CPtrList m_particleList; // CParticle*, owned
    COLORREF m_rgbColors[NUM_COLORS];
    BYTE m_nColorHeights[4];
    CRect m_rBounds;
    WORD m_wType;
    DWORD m_nBursts;
    WORD m_nBurstTicks;
    CPoint m_ptTarget;
    LONG m_nGravity;

private:
    void MakeBurst(LONG bx, LONG by, LONG z, COLORREF rgbEven, COLORREF rgbOdd, LONG nGravity);
    void CreateExplosion();
    // A colour through the video mode's fade and brightness (unchanged without a video mode).
    static COLORREF Shown(COLORREF rgb);
};
