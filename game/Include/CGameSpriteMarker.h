// CGameSpriteMarker: one of a creature's two markers (its selection circle and its target
// marker), with the state that decides how and whether it is drawn.
//
// The fields and their starting values only; the operations (hiding, the per-tick colour
// update, drawing) are declared and built with the drawing of markers.
//
// Threads: the creature's (the game loop updates it, the main thread reads it while drawing).
#pragma once

#include "PlTypes.h"

class CGameSpriteMarker {
public:
    // Geometry of the dashed reticle, filled when it is drawn.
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

    // 1: drawn as a plain ellipse; 0: as the dashed reticle.
    BYTE m_bVisible = 1;
    // Hide calls not yet undone.
    SHORT m_nHideCount = 0;
    // Countdowns that show the markers at the lower feedback levels.
    BYTE m_nShowTicks = 0;
    BYTE m_nFlashTicks = 0;
    // Colour 0x00BBGGRR worked out by the per-tick update.
    DWORD m_rgbColor = 0;
    SReticle m_reticle {};
    // The plain ellipse grows and shrinks with the frame counter.
    BYTE m_bPulse = 0;
};
