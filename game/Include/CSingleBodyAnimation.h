// CSingleBodyAnimation: what the animation families with one body image and no equipment layers
// share (the flying, simple character and ambient families): the body cell drawn now, its range
// palette and false-colour flag, the current group and direction, the frame steps and tests on
// the body cell, the colour operations on the body cells, and the drawing of one cell through the
// viewport's FX cycle.
//
// Colour operations. The body cells (one, or two for the ambient families that keep a second
// image for the eastern directions) share m_palette when false colour. Range bytes come from
// effects: a part above 0x30 (a byte of 64 or more), a range above 6 or an effect kind the cells
// do not have is logged (LogDataFault) and changes nothing; the equipment parts 0x10 to 0x30 are
// silently ignored. A family that is not false colour takes every range operation as a
// whole-image tint.
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it (updates on
// the game loop, drawing on the main thread).
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"

class CSingleBodyAnimation : public CAnimationBase {
public:
    // Abstract sequences used by the families.
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_CAST = 2;
    static constexpr WORD SEQ_CONJURE = 3;
    static constexpr WORD SEQ_DAMAGE = 4;
    static constexpr WORD SEQ_DIE = 5;
    static constexpr WORD SEQ_PAUSE = 6;
    static constexpr WORD SEQ_READY = 7;
    static constexpr WORD SEQ_TWITCH = 9;
    static constexpr WORD SEQ_WALK = 10;
    static constexpr WORD SEQ_SLEEP = 16;
    // Render flags this family adds (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;
    // Every wall polygon hides the figure, whether or not it has a base line.
    static constexpr DWORD RENDER_ALL_WALLS = 0x400;

    CSingleBodyAnimation();
    ~CSingleBodyAnimation() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    // The centre of the body's current frame and (0, 0, width, height); zero without an image.
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    // The base formula, mirrored while IsMirroring.
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    int IsFalseColor() override;
    // Whether the body's frame index resolves to frame 0 of its cycle (CAnimationBase::IsCellAtFirstFrame).
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    // The body's frame advance (wrapping in its cycle when drawn).
    void IncrementFrame() override;
    // The body's frame index minus 1 (16 bits, no lower bound).
    void DecrementFrame() override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    void SetColorRange(BYTE range, BYTE colour) override;
    void SetColorRangeAll(BYTE colour) override;

    // ---- helpers of the families -----------------------------------------------------------------

    // The cells the colour operations act on (set by the family constructor; at most two).
    void SetBodyCells(CVidCell* pFirst, CVidCell* pSecond);
    // When false colour: ranges 0 to 6 painted from the colour values and the palette given to
    // the body cells; otherwise the cells draw with their BAMs' colours.
    void BuildPalette(const BYTE* colorRangeValues);
    // A sequence outside 1 to 16 is logged and taken as SEQ_READY.
    WORD CheckSequence(WORD sequence) const;
    // The FX cycle with the current cell: FXPrep, FXLock, the cell (with bDimByTint its tint set
    // per channel to max(0, tint - (255 - rgbTint)) and restored), with bClipWalls the walls in
    // front (height zOffset, clipping rectangle moved up by it), FXUnlock, BltFromFX. The flags
    // are the family's. An empty cell or cycle draws nothing but the cycle still runs.
    void RenderBody(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency, BOOL bDimByTint, BOOL bClipWalls);
    // Whether the range byte is one the colour operations accept (logged when not).
    BOOL CheckRangeByte(BYTE range, const char* what) const;

    // ---- members ---------------------------------------------------------------------------------
    CVidCell* m_currentVidCell; // the body cell drawn now; never NULL after construction
    CVidPalette m_palette; // range palette of the body cells
    WORD m_currentBamSequence; // the group
    WORD m_currentDirection; // 0 to 15
    int m_falseColor;
    BYTE m_lastDrawnDirection; // directions above it are mirrored (families that mirror)
    CVidCell* m_apBodyCells[2]; // the cells of the colour operations (NULL: none)
};
