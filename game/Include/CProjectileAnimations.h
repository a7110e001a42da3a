// The effect animations: built-in classes that do not fly but show an animation at the caster,
// the target or a point.
//   - CProjectileExplosion: a BAM projectile that plays its sequence once where it is placed;
//   - CProjectileStrikeColumn: a column of the sprite's sequences standing on the target for a
//     number of updates (also the strike of the chain strikes);
//   - CProjectilePortal: opens, loops and closes on the target;
//   - CProjectileCastGlyph: a glyph at the caster that shows up, loops for a time and vanishes;
//   - CProjectileShape / CProjectileShapeAtPoint: the sprite's sequence once on the target or at
//     a point.
// All but the explosion derive from CProjectile and keep their own sprite settings.
//
// Their effects are handed over the moment they are fired (the explosion's never are).
// Threads: Fire and AIUpdate on the game-loop thread; Render on the main thread under the world
// screen's lock.
#pragma once

#include "CProjectile.h"
#include "CProjectileBAM.h"
#include "CResBitmap.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CVidCell.h"
#include "CVidPalette.h"

class CProjectileExplosion : public CProjectileBAM {
public:
    CProjectileExplosion();
    ~CProjectileExplosion() override;

    // Plays the sequence once and vanishes; the carried effects are never handed over.
    void AIUpdate() override;
    // Registers the explosion and places it at (x, y) on the ground; it is deleted when the object
    // table is full.
    void PlaceAt(CGameArea* pArea, LONG x, LONG y);
};

// The sprite settings the cell-drawn animations with a palette bitmap keep.
struct SProjectileCellLook {
    // The cell shows the sprite from frame 0 of sequence 0.
    SProjectileCellLook(const CResRef& sprite, const CResRef& paletteBitmap, DWORD dwDrawFlags, BYTE nDrawValue);

    CResRef m_sprite;
    CVidCell m_cell;
    CResRef m_paletteBitmap;
    // The palette bitmap, requested when named; its colours are the cell's while it is drawn.
    CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> m_paletteBitmapHolder;
    // Set when a palette bitmap is named.
    BYTE m_bUsePaletteBitmap;
    DWORD m_dwDrawFlags;
    // Handed to the FX drawing.
    BYTE m_nDrawValue;

    // Draws the cell's current frame for an object at pos with height nHeight (the drawing flags:
    // 0x101 for stored flags 0, else the stored flags with 0x80 added; bKeep stores them). Nothing
    // when the object's tile is not seen or the frame misses the viewport.
    void Render(CGameArea& area, const CPoint& pos, LONG nHeight, BYTE listType, INT nSurface, BOOL bKeep);
};

// Draws the cell's current frame with its centre at pt on the area through the viewport's FX
// surface, walls in front of it cut out; FALSE (nothing drawn) when the frame cannot be read or
// misses the viewport. *pSize receives the frame's size.
BOOL RenderCellAt(CGameArea& area, CVidCell& cell, const CPoint& pt, DWORD dwFlags, INT nValue, INT nSurface,
    CSize* pSize);

#define TAVREL_ANIMATION_FIRE                                                                              \
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,   \
        WORD extra2) override

class CProjectileStrikeColumn : public CProjectile {
public:
    // The colour 255 leaves the palette alone.
    static constexpr BYTE NO_COLOUR = 255;
    // The column stands this many pixels below its target's position.
    static constexpr LONG BELOW_TARGET = 13;

    CProjectileStrikeColumn(const CResRef& sprite, const CResRef& fireSound, BYTE nColour, LONG bFlagA,
        LONG bRandomFrames, SHORT nDuration);
    ~CProjectileStrikeColumn() override;
    // Hands the effects over, stands on the target (or at the point for target -1) and tells its
    // launcher it has arrived. When the target cannot be reached it leaves the table and is
    // deleted.
    TAVREL_ANIMATION_FIRE;
    // Counts down its duration, animates and follows the target; it leaves when the target is gone
    // or in another area.
    void AIUpdate() override;
    // The sprite's sequences stacked upward from the target's feet, as far as the area is seen.
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    CResRef m_sprite;
    CVidCell m_cell;
    CVidPalette m_palette;
    BYTE m_nColour;
    // Chooses the bright blending.
    LONG m_bFlagA;
    LONG m_bRandomFrames;
    SHORT m_nDuration;
};

class CProjectilePortal : public CProjectile {
public:
    CProjectilePortal(const CResRef& baseName, const CResRef& fireSound, const CResRef& paletteBitmap,
        DWORD dwDrawFlags, BYTE nDrawValue);
    ~CProjectilePortal() override;
    // Hands the effects over and stands on the target (or at the point for target -1).
    TAVREL_ANIMATION_FIRE;
    // Opens (the "2" sprite forward), loops the "1" sprite four times, closes (the "2" sprite
    // backward) and arrives.
    void AIUpdate() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    // The sprite is the base name followed by "2".
    SProjectileCellLook m_look;
    CString m_sBaseName;
    // 0 to 5.
    BYTE m_nPhase;
};

class CProjectileCastGlyph : public CProjectile {
public:
    CProjectileCastGlyph(const CResRef& sprite, const CResRef& fireSound, const CResRef& paletteBitmap,
        DWORD dwDrawFlags, BYTE nLoopTime, BYTE nDrawValue, BYTE nStartDelay);
    ~CProjectileCastGlyph() override;
    // Stands at the caster's launch point and hands the effects over; when the target cannot be
    // reached it is deleted.
    TAVREL_ANIMATION_FIRE;
    // Waits its start delay, shows sequence 0, loops sequence 1 for the loop counter and ends with
    // sequence 2.
    void AIUpdate() override;
    // Nothing while the start delay runs.
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    SProjectileCellLook m_look;
    BYTE m_nLoopTime;
    BYTE m_nLoopCounter;
    BYTE m_nStartDelay;
};

class CProjectileShape : public CProjectile {
public:
    CProjectileShape(const CResRef& sprite, const CResRef& fireSound, const CResRef& paletteBitmap,
        DWORD dwDrawFlags, BYTE nDrawValue);
    ~CProjectileShape() override;
    // Hands the effects over and stands one pixel below the target's launch point (or the point).
    TAVREL_ANIMATION_FIRE;
    // Plays the sequence once and arrives.
    void AIUpdate() override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    SProjectileCellLook m_look;
};

class CProjectileShapeAtPoint : public CProjectileShape {
public:
    CProjectileShapeAtPoint(const CResRef& sprite, const CResRef& fireSound, const CResRef& paletteBitmap,
        DWORD dwDrawFlags, BYTE nDrawValue);
    ~CProjectileShapeAtPoint() override;
    // Hands the effects over and stands at the point, with its fire sound.
    TAVREL_ANIMATION_FIRE;
};

#undef TAVREL_ANIMATION_FIRE
