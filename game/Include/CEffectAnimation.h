// CEffectAnimation: spell and area effects placed as creatures, animation ids 0x0000 to 0x0FFF
// (fire rings and flames, chunks and blood, smoke, skulls and glyphs, clouds, ice and meteor
// showers, grease, webs, storms and coloured sprays).
//
// The id reads as n = (id >> 8) & 0xF (the kind), s = id & 0xF0 and b = id & 0xF. Each id names
// one body BAM (and for some a shadow, "SPSHADOW"), a start cycle and frame, and a behaviour of
// IncrementFrame: a start cycle followed by a loop, a random cycle, a body that falls from a
// height, or one that blinks in and out at random. IsSupportedId answers the id table (kinds 13
// to 15 and the s and b values a kind does not list have no row). The family does not walk (no
// footprint), turn its sequences or take equipment; every sequence shows as 7. Only kind 0 and the
// id kind 11 with b = 1 turn: their cycle is group * 9 + direction (16 - direction mirrored).
//
// A palette bitmap (kind 0, b = 3 and 4) is applied only when it holds 256 colours; a missing
// one, or one of fewer colours, leaves the body in its BAM's colours (one log line per
// animation). It is demanded and given back once per Render, and the body's palette is given
// back to the BAM's after the draw.
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CAnimationBase.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"

class CEffectAnimation : public CAnimationBase {
public:
    // Render flags this family adds (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;
    static constexpr DWORD RENDER_FLAG_2000 = 0x2000;
    static constexpr DWORD RENDER_LIGHT_TINT = 0x10000 | 0x20000;

    static BOOL IsSupportedId(WORD animationID);

    // Builds the effect of the id with the creature's seven colour values (must not be NULL) and
    // the facing (0 to 15). Random choices (cycle, frame, hidden) are drawn in table order.
    CEffectAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CEffectAnimation() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    BYTE CanLieDown() override;
    BYTE DetectedByInfravision() override;
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    void IncrementFrame() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    // Changes nothing and answers 7.
    WORD SetSequence(WORD sequence) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CVidCell* m_currentVidCell; // always &m_vidCell
    CVidCell* m_currentVidCellShadow; // &m_vidCellShadow for ids with a shadow, else NULL
    CVidCell m_vidCell;
    CVidCell m_vidCellShadow; // "SPSHADOW"
    CVidPalette m_palette; // range palette of the ids with ranges
    BYTE m_bTranslucent;
    BYTE m_bVisible;
    WORD m_height; // of the body above its position, in pixels
    WORD m_speed; // falling speed in pixels a frame
    WORD m_currentBamSequence; // the start cycle (or, for the kinds that turn, the group)
    WORD m_currentDirection;
    BYTE m_lastDrawnDirection; // 8
    int m_bNewPalette; // the body takes its colours from m_newPalette
    CVidBitmap m_newPalette; // 256-colour palette bitmap
    BOOL m_bPaletteFaultLogged; // the unusable palette bitmap has been reported

private:
    // The kind, s and b of the id.
    INT Kind() const { return (m_animationID >> 8) & 0xF; }
    INT Third() const { return m_animationID & 0xF0; }
    // Advances the body (and the shadow): one frame on, wrapping in the cycle.
    void Advance();
    // Sets cycle nCycle at frame 0 on the body (and the shadow keeps its cycle, frame 0).
    void Restart(WORD nCycle);
    // Frame 0 of the current cycle.
    void FirstFrame();
    // A random cycle of the body BAM, at frame 0.
    void RandomCycle();
    // The body at the last frame of its cycle.
    BOOL AtEnd();
    // Whether a 1-in-k draw comes up: (r * k) >> 15 == 0.
    static BOOL OneIn(INT k);
    // The falling bodies (kinds 6 and 9), the clouds (5, 7 and 8) and the blinking ones (10).
    void StepFalling();
    void StepCloud();
    void StepBlinking();
};
