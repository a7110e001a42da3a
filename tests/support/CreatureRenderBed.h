// CreatureRenderBed: what the tests of creature drawing and markers draw on.
//
// On AreaListsFixture's loaded area it sets a 640 x 480 pixel area with a 40 x 40 search map of
// passable cells (terrain 1; SetTerrain changes one), every fog tile explored and seen, the view at
// (0, 0) on a 640 x 480 viewport, and makes CProbeVidMode the current video mode (through an
// active test engine). Creatures made by Creature() take part in the area, are seen (countdown 8),
// carry a CProbeAnimation and stand at their point without entering the area's lists; the bed
// takes them out of the object table and deletes them at the end.
//
//     CreatureRenderBed bed;
//     CGameSprite* p = bed.Creature(CPoint(100, 200));
//     p->Render(&bed.Area(), &bed.Mode(), 0);
//     bed.Probe(p).m_aDraws ...
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AreaListsFixture.h"
#include "CAnimationBase.h"
#include "CVidMode.h"
#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameSprite;
class CTestEngine;
class CEngine;

// An animation that draws nothing and records every body drawing. Its frame is 20 x 40 with the
// centre (10, 35); the bounds of a drawing at p are the frame placed by that centre, moved by the
// height; the selection ellipse is (-16, -12, 16, 12).
class CProbeAnimation : public CAnimationBase {
public:
    struct SDraw {
        POINT pt;
        DWORD dwFlags;
        COLORREF rgbTint;
        BYTE bDither;
        BYTE bDimmed;
        BYTE nTranslucency;
        LONG z;
    };
    CProbeAnimation();
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    BYTE DetectedByInfravision() override { return static_cast<BYTE>(m_bInfravisible); }

    BOOL m_bInfravisible = TRUE;
    std::vector<SDraw> m_aDraws;
    // GetCurrentCenter calls so far.
    INT m_nCenterQueries = 0;
};

// A video mode that records its ellipses and reticles instead of drawing them.
class CProbeVidMode : public CVidMode {
public:
    struct SEllipse {
        POINT ptCentre;
        SIZE axes;
        RECT rClip;
        COLORREF rgb;
    };
    struct SReticle {
        RECTICLEDESC desc;
        RECT rClip;
        COLORREF rgb;
    };
    BOOL DrawEllipse(const POINT& ptCentre, const SIZE& axes, const RECT& rClip, COLORREF rgbColor) override;
    BOOL DrawRecticle(const RECTICLEDESC& recticleDesc, const RECT& rClip, COLORREF rgbColor) override;
    void Clear()
    {
        m_aEllipses.clear();
        m_aReticles.clear();
    }
    std::vector<SEllipse> m_aEllipses;
    std::vector<SReticle> m_aReticles;
};

class CreatureRenderBed {
public:
    CreatureRenderBed();
    ~CreatureRenderBed();
    CreatureRenderBed(const CreatureRenderBed&) = delete;
    CreatureRenderBed& operator=(const CreatureRenderBed&) = delete;

    COmnGame& Game() { return m_fix.Game(); }
    CGameArea& Area() { return m_fix.Area(); }
    CProbeVidMode& Mode() { return m_mode; }

    // A creature at pt (see above), registered in the game's object table.
    CGameSprite* Creature(const CPoint& pt);
    static CProbeAnimation& Probe(CGameSprite* pSprite);
    // Sets the terrain code of a search cell.
    void SetTerrain(LONG cx, LONG cy, BYTE nCode);
    // Sets the fog word of the tile (explored 0x8000, seen bits 0x7FFF).
    void SetFog(LONG tx, LONG ty, WORD wValue);
    // Sets the application's frame counter.
    static void SetFrame(DWORD nFrame);

    // The walking terrain table the bed gives its creatures: code 1 costs 1, every other code is
    // impassable.
    static const BYTE TERRAIN_TABLE[16];

private:
    AreaListsFixture m_fix;
    CProbeVidMode m_mode;
    std::unique_ptr<CTestEngine> m_pEngine;
    CEngine* m_pSavedEngine;
    std::vector<BYTE> m_aCells;
    std::vector<CGameSprite*> m_aCreatures;
};
