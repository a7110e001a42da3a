// CGameFireball3d: the visible explosion of an area-effect projectile: a ring of flame points that
// spreads from the point of impact to the radius at the projectile's speed, stops at walls and
// leaves flames (moving animations) on the ground behind it, with an explosion sound, an optional
// centre cell and an optional centre animation with a looping sound. Nineteen types (0 to 18) pick
// the sounds, animations, spacing and blending. It applies no effects.
//
// Units: area pixels; flame points in 1/1024 px relative to the centre, y in ground-plane units of
// 4/3 area y; time in ticks. A coarse grid of cells m_nStep px wide counts the points entering
// each cell in a tick, so that each cell gets at most one lead and one trailing flame a tick.
//
// Values from data are held to what the object can carry: a type above 18 or a radius of 0 or
// less makes no fireball (one log line each), a speed of 0 counts as 1, a radius above 4096 px is
// held there, the density option within 25 to 250 and the tick count within 255.
//
// Threads: construction and AIUpdate on the game-loop thread, Render on the main thread, as for
// the particle objects. The cell frame, the grid, the points and the flames change only in the
// constructor (before the object is in the table) and in AIUpdate, which the area's tick runs with
// the object denied; Render reads under the THREAD_SYNCH share of the area's drawing (under the
// world screen's lock), which the table does not grant while the object is denied. The flames
// take their brightest and blend flags before they enter the table.
#pragma once

#include "CGameObject.h"
#include "CSound.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CGameArea;

class CGameFireball3d : public CGameObject {
public:
    static constexpr BYTE TYPE_COUNT = 19;
    static constexpr SHORT RADIUS_MOST = 4096;
    static constexpr WORD DENSITY_LEAST = 25;
    static constexpr WORD DENSITY_MOST = 250;
    // Point states.
    static constexpr BYTE POINT_LIVE = 0;
    static constexpr BYTE POINT_LED = 1;
    static constexpr BYTE POINT_STOPPED = 2;

    // Builds the explosion at pos, plays its sound and enters the area's front list. The object
    // deletes itself when it cannot be made (bad type or radius, no memory, the object table
    // full): the caller keeps no pointer.
    CGameFireball3d(BYTE type, const BYTE colours[7], CGameArea* pArea, const CPoint& pos, SHORT radius,
        BYTE speed, BYTE stopAtWalls, LONG flameDuration, LONG coneOnly, WORD coneAngle,
        const CPoint& coneTarget);
    ~CGameFireball3d() override;
    CGameFireball3d(const CGameFireball3d&) = delete;
    CGameFireball3d& operator=(const CGameFireball3d&) = delete;

    void AIUpdate() override;
    // Leaves the area and the object table and deletes the object.
    void RemoveFromArea() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    // Check A: adaptive detail flag 11 and "Use 3d Animations" both set. Check B: the OpenGL
    // display, or adaptive detail flag 8 and "High Level Brighten" both set.
    static BOOL CheckA();
    static BOOL CheckB();

    // The centre cell has a resource (a BAM that can be read) and is not at its last frame.
    BOOL CellRunning();

    BYTE m_spawnTerrainTable[16];
    BYTE m_waveTerrainTable[16];
    WORD m_nAnimIdLead;
    WORD m_nAnimIdTrail;
    BYTE m_colorRanges[7];
    WORD m_nStep;
    CVidCell m_vidCell;
    CVidPalette m_palette;
    WORD m_nFlameDuration;
    BYTE m_nTicksLeft;
    BYTE m_bStopAtWalls;
    LONG m_nGridHalfWidth;
    LONG m_nGridHalfHeight;
    // (2n + 1)^2 bytes; n = m_nGridHalfWidth.
    BYTE* m_pGrid;
    LONG m_nOctant1;
    LONG m_nOctant2;
    // 4N points of four values each: y, x, vy, vx.
    LONG* m_pPoints;
    BYTE* m_pPointStates;
    CSound m_sound;
    CString m_sFlameSound;
    BOOL m_bBlend200;
    BOOL m_bBrightest;
    BOOL m_bLeadFlames;
    BOOL m_bTrailFlames;
    BOOL m_bRandomFlames;
    LONG m_bConeOnly;
    WORD m_nConeAngle;
    CPoint m_ptConeTarget;
    BOOL m_bBlend2000;
    BOOL m_bUseNewPalette;
    CVidBitmap m_newPalette;

private:
    // The type's sounds, spacing, animation ids, centre cell, palette and flags; the ambient
    // sound's name into sAmbient.
    void ApplyType(BYTE type, CGameArea* pArea, const CPoint& pos, CString& sAmbient);
    // Lays out the grid's two step sequences and the 4N points; FALSE when memory runs out.
    BOOL LayOut(const CPoint& pos, LONG radius, LONG speed);
    // A flame (moving animation) at (wx, wy) in 1/1024 px, unless the cone keeps it out; TRUE
    // when it was made.
    BOOL MakeFlame(WORD animationId, LONG wx, LONG wy, const CPoint& velocity, LONG lifetime);
    // The trailing and lead flames of point p this tick; FALSE when the point is done (stopped).
    void TickPoint(LONG p, BOOL& bAllDone);
};
