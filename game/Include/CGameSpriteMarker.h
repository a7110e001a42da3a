// CGameSpriteMarker: one of a creature's two markers, its selection circle (m_markerSelection) and
// its target marker (m_markerTarget, the point of its last move order).
//
// A marker is drawn either as a plain ellipse (m_bVisible 1) or as a dashed reticle (m_bVisible 0);
// SetHidden(0) and SetHidden(1) nest. Its colour is worked out once per tick by Update from the
// creature's allegiance and state; Render and Draw put it on the back surface.
//
// Threads: Update and SetHidden run on the game-loop thread, Update under the creature's deny;
// Render and Draw on the main thread under a THREAD_SYNCH share of the creature, so the object
// table keeps the two apart (the colour and the pulse flag need no lock of their own). SetHidden
// also runs under a mere share, when another creature takes this one as its target, so m_bVisible
// is written and read by the drawing as a relaxed atomic word (GetVisible).
#pragma once

#include <atomic>

#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameSprite;
class COmnara;
class CVidMode;

class CGameSpriteMarker {
public:
    // Geometry of the dashed reticle, filled by Draw: centre (screen), outer radii, inner radii
    // (outer x - 2 and (outer x - 2) * 3 / 4), the phase, the phase * 3 / 4, then 4 and 2 (the
    // dash trims).
    struct SReticle {
        LONG m_nCenterX;
        LONG m_nCenterY;
        SHORT m_nRadiusX;
        SHORT m_nRadiusY;
        SHORT m_nInnerRadiusX;
        SHORT m_nInnerRadiusY;
        SHORT m_nPhase;
        SHORT m_nPhaseY;
        SHORT m_nDashLength;
        SHORT m_nValue;
    };

    // Input modes in which a creature at the centre of the view counts as centred.
    static constexpr DWORD INPUT_MODE_CENTRE_A = 0x182;
    static constexpr DWORD INPUT_MODE_CENTRE_B = 0x502;
    // The cut-scene input mode in which every feedback level reads as 1.
    static constexpr DWORD INPUT_MODE_CUTSCENE = 0x3016E;

    // Colours of Update (0x00BBGGRR).
    static constexpr DWORD COLOR_WHITE = 0xFFFFFF;
    static constexpr DWORD COLOR_PANIC = 0x00FFFF;
    static constexpr DWORD COLOR_NEUTRAL = 0xFFFF40;
    static constexpr DWORD COLOR_HOSTILE = 0x2000FF;
    static constexpr DWORD COLOR_SELECTED = 0x00FA00;
    static constexpr DWORD COLOR_OTHER = 0xC66473;
    static constexpr DWORD COLOR_ENEMY_ALLY = 0x008000;

    // Shown (plain ellipse), nothing hidden, no countdowns, colour 0, an empty reticle.
    CGameSpriteMarker();
    ~CGameSpriteMarker() { }

    // op 0 makes the marker a reticle and counts one hide; op 1 undoes one and makes it a plain
    // ellipse again once none is left. Any other op is a broken invariant. The new m_bVisible.
    BYTE SetHidden(BYTE op);
    // m_bVisible as the drawing reads it (a relaxed atomic load).
    BYTE GetVisible() const
    {
        return std::atomic_ref<BYTE>(const_cast<BYTE&>(m_bVisible)).load(std::memory_order_relaxed);
    }

    // The per-tick colour of the creature's marker (game-loop thread, under the creature's deny):
    // the countdowns, the centred or talking white pulse, the allegiance colour, the time-stop
    // grey or sepia and the picked pulse.
    void Update(CGameSprite* pSprite);

    // The selection circle at the creature, radii from its animation's bounding rectangle; a
    // reticle for this frame when the creature is the area's picked target.
    void Render(CVidMode* pVidMode, INT nSurface, CGameSprite* pSprite);

    // One marker at an area point of the viewport's area, in its colour after fade, brightness and
    // contrast: the reticle when m_bVisible is 0, the (pulsing) ellipse when it is 1.
    void Draw(CVidMode* pVidMode, INT nSurface, COmnara* pViewport, const CPoint* pPoint, LONG radiusX, LONG radiusY);

    // The phase of the reticle and the pulse for a frame count: (count >> 1) mod 8 folded above 4
    // (0, 1, 2, 3, 4, 3, 2, 1, every two frames).
    static SHORT Phase(DWORD nFrameCount);
    // The picked pulse of a colour for p = frame count mod 20: from black, toward white, back from
    // white, toward black, five frames each, every channel cut to its low byte.
    static DWORD PickedPulse(DWORD rgbColor, DWORD p);

    // 1: drawn as a plain ellipse; 0: as the dashed reticle.
    BYTE m_bVisible;
    // SetHidden(0) calls not yet undone.
    SHORT m_nHideCount;
    // Countdowns that show the markers at the lower feedback levels (set to 15 by the action and
    // targeting code).
    BYTE m_nShowTicks;
    BYTE m_nFlashTicks;
    // Colour 0x00BBGGRR worked out by Update.
    DWORD m_rgbColor;
    SReticle m_reticle;
    // The plain ellipse grows and shrinks with the frame counter.
    BYTE m_bPulse;
};
