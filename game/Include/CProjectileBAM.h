// CProjectileBAM: the projectile that is seen flying: a BAM animation that moves from the
// source's launch point toward a target object or point at a fixed speed, follows a moving
// target, rises and falls along an arc, is drawn with an optional shadow and light spot, leaves
// trail puffs and particles, and delivers its effects on arrival.
//
// Positions: m_posExact holds x * 1024 and y * 4096 / 3 (the 4/3 vertical scale of area
// distances before the fixed point); distances are compared squared with the vertical difference
// scaled by 4/3: d^2 = dx^2 + 16 dy^2 / 9.
//
// Threads: Fire and AIUpdate on the game-loop thread; Render on the main thread under the world
// screen's lock, which the tick holds too.
#pragma once

#include <memory>

#include "CProjectile.h"
#include "CResBitmap.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CVidCell.h"
#include "CVidPalette.h"

class CProjectileBAM : public CProjectile {
public:
    // The animation of a projectile whose record names none (it flies unseen).
    static constexpr const char* HIDDEN_ANIMATION = "SPMAGMIS";
    static constexpr DWORD RENDER_DEFAULT = 0x20000;
    static constexpr DWORD RENDER_BRIGHTEST = 0x8;
    static constexpr DWORD RENDER_BLEND = 0x2000;
    static constexpr DWORD RENDER_SHADOW = 0x4;
    static constexpr DWORD RENDER_TINT = 0x10000;
    static constexpr DWORD RENDER_MIRROR = 0x10;
    static constexpr DWORD RENDER_FLIP = 0x20;
    static constexpr DWORD RENDER_COPYFROMBACK = 0x80;

    // From a kind-2 (or kind-3) PRO record: pData holds at least PRO_SIZE_KIND2 bytes.
    explicit CProjectileBAM(const BYTE* pData);
    // From an animation name (the built-in classes and the beams).
    explicit CProjectileBAM(const CResRef& animation);
    ~CProjectileBAM() override;

    void AIUpdate() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    virtual DWORD GetRenderFlags() { return m_dwRenderFlags; }
    virtual void SetRenderFlags(DWORD dwFlags) { m_dwRenderFlags = dwFlags; }
    // One step toward (x, y).
    virtual void Move(LONG x, LONG y);

    // Sets one colour range of the animation (the palette is attached to it).
    void SetColorRange(WORD nRange, WORD nColor);
    // Sets the sequence of the current direction on pCell (null: the animation).
    void SetDirectionalSequence(CVidCell* pCell);
    // The sequence that shows direction nDirection with nDirections held, and the drawing flags
    // (mirror 0x10, flip 0x20) it needs.
    static SHORT SequenceForDirection(SHORT nDirection, SHORT nDirections, DWORD* pdwFlags);
    // Puts the colours of the palette bitmap that holder names into cell for one drawing: TRUE
    // when they were put in (EndPaletteBitmap takes them out again and releases the bitmap); a
    // bitmap that cannot be read or has no colours is released and FALSE leaves the cell as it is.
    static BOOL BeginPaletteBitmap(CVidCell& cell, CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE>& holder);
    static void EndPaletteBitmap(CVidCell& cell, CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE>& holder);
    // The rectangle covering everything drawn at height nHeight and the reference point in it.
    void GetDrawRect(CRect& rect, CPoint& ptReference, LONG nHeight);
    // The position from m_posExact.
    void UpdatePositionFromExact();
    // Squared distance, the vertical difference scaled by 4/3.
    static LONGLONG Distance2(const CPoint& a, const CPoint& b);

    std::unique_ptr<CVidCell> m_pAnimation;
    std::unique_ptr<CVidCell> m_pShadow;
    CVidPalette m_palette;
    BOOL m_bTintByLight;
    BOOL m_bLightShift;
    BOOL m_bLightSpot;
    LONG m_nLightSpotWidth;
    LONG m_nLightSpotHeight;
    WORD m_wLightSpotBrightness;
    BOOL m_bShadow;
    SHORT m_nDirections;
    SHORT m_nShownDirection;
    SHORT m_nDirection;
    BOOL m_bVisible;
    CResRef m_paletteBitmap;
    // The record's palette bitmap, requested when named; its colours are the animation's while it
    // is drawn.
    CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> m_paletteBitmapHolder;
    BYTE m_bUsePaletteBitmap;
    BYTE m_bTimeLimited;
    SHORT m_nTicksLeft;
    BOOL m_bTrail;
    BYTE m_nTrailPeriod;
    BYTE m_nTrailCounter;
    BYTE m_trailColors[7];
    WORD m_wTrailAnimation;
    CResRef m_spawnEffect[3];
    WORD m_wSpawnPeriod[3];
    DWORD m_dwSpawnFlags;
    LONG m_nFlightTicks;

protected:
    // The launch of Fire: TRUE when the projectile was placed; FALSE when it was deleted (its source
    // or target gone, or the object table full).
    BOOL Launch(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY);
    // What both constructors set after the CProjectile part.
    void InitFlight();
};
