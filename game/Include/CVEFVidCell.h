// CVEFVidCell: an area object that plays one animation at a point: a VVC resource (up to three
// BAMs, a palette bitmap, three sounds, an offset, a height, a light spot and the timing of its
// sequences) or a bare BAM played once.
//
// Cells never act on their own (their AIUpdate is the empty one of CGameObject). An owner builds
// a cell (CResHelper<CResVVC, 1019>::CreateVidCell, or an empty cell whose main cell it names),
// places it (AddToArea), then once per update moves it (UpdateOrientation, SetPosition) and calls
// Update with its own update count, and deletes it when IsDone. The area draws it through Render.
//
// The VVC body (file offset - 8 = body offset): 0x08 animation, 0x10 shadow animation, 0x18
// display flags, 0x1C kept, 0x20 sequence flags, 0x24 kept, 0x28 x offset, 0x2C y offset, 0x30
// offset flags, 0x34 frame rate, 0x38 orientations, 0x3C orientation, 0x40 orientation mode, 0x44
// palette, 0x4C height, 0x50 light spot width, 0x54 light spot height, 0x58 light spot
// intensity, 0x5C duration, 0x60 (the cell's own name, not read), 0x68 first sequence, 0x6C second
// sequence, 0x70 current sequence, 0x74 (the continuous-play flag, not read), 0x78 starting sound,
// 0x80 duration sound, 0x88 overlay animation, 0x90 ending sequence, 0x94 ending sound; the rest
// is reserved.
//
// Data from a resource is taken soundly: an animation that is empty or missing makes a cell that
// is done at its first update and draws nothing; a frame rate outside 1-29 counts as 15; flipped
// orientations (0x20) count only together with mirrored ones (0x10); a sequence number that the
// BAM does not hold leaves that cell's sequence as it is; a duration raised by the owner's count
// stops at 0x7FFFFFFF.
//
// Threads: construction, AddToArea, Update and deletion on the game-loop thread inside the
// owner's update (the owner holds the cell exclusively through the object table); Render on the
// main thread under the world screen's lock, which the game tick holds too.
#pragma once

#include <memory>

#include "CGameObject.h"
#include "CResRef.h"
#include "CSound.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"

class CGameArea;
class CVidMode;

// The fields of a VVC body that the cell keeps.
struct SVVCBody {
    CResRef m_animation;
    CResRef m_shadow;
    DWORD m_dwDisplayFlags = 0;
    DWORD m_dwKept1C = 0;
    DWORD m_dwSequenceFlags = 0;
    DWORD m_dwKept24 = 0;
    LONG m_nXOffset = 0;
    LONG m_nYOffset = 0;
    DWORD m_dwOffsetFlags = 0;
    LONG m_nFrameRate = 0;
    LONG m_nOrientations = 0;
    LONG m_nOrientation = 0;
    DWORD m_dwOrientationMode = 0;
    CResRef m_palette;
    LONG m_nHeight = 0;
    LONG m_nSpotWidth = 0;
    LONG m_nSpotHeight = 0;
    LONG m_nSpotIntensity = 0;
    LONG m_nDuration = 0;
    CResRef m_name;
    LONG m_nFirstSequence = 0;
    LONG m_nSecondSequence = 0;
    LONG m_nCurrentSequence = 0;
    DWORD m_dwContinuous = 0;
    CResRef m_startSound;
    CResRef m_durationSound;
    CResRef m_overlay;
    LONG m_nEndingSequence = 0;
    CResRef m_endingSound;
};

class CVEFVidCell : public CGameObject {
public:
    // Display flags.
    static constexpr DWORD DISPLAY_SHADOW = 0x4;
    static constexpr DWORD DISPLAY_MIRROR = 0x10;
    static constexpr DWORD DISPLAY_FLIP = 0x20;
    static constexpr DWORD DISPLAY_TINT = 0x10000;
    // Sequence flags.
    static constexpr DWORD SEQ_LOOP = 0x001;
    static constexpr DWORD SEQ_LIGHT_SPOT = 0x002;
    static constexpr DWORD SEQ_AREA_ADJUST = 0x004;
    static constexpr DWORD SEQ_DRAW = 0x008;
    static constexpr DWORD SEQ_CUSTOM_PALETTE = 0x010;
    static constexpr DWORD SEQ_ENDING = 0x020;
    static constexpr DWORD SEQ_NO_CLIPPING = 0x040;
    static constexpr DWORD SEQ_KEEP_BRIGHTEST = 0x080;
    static constexpr DWORD SEQ_EXCHANGE_ALWAYS = 0x100;
    // Drawing flags of the FX calls.
    static constexpr DWORD RENDER_BRIGHTEST = 0x8;
    static constexpr DWORD RENDER_BLEND = 0x2000;
    static constexpr DWORD RENDER_COPYFROMBACK = 0x80;
    // Source kinds.
    static constexpr BYTE SOURCE_VVC = 1;
    static constexpr BYTE SOURCE_BAM = 2;
    // The frame rate of a bare BAM, and of a VVC whose rate the advance test cannot use.
    static constexpr LONG DEFAULT_FRAME_RATE = 15;
    static constexpr STRREF STRREF_SAVE = 16502;

    // An empty cell: sequence flags 8 (draw), frame rate 15, duration -1, no cells.
    CVEFVidCell();
    // Leaves the area, gives the id back to the object table, deletes the cells and the sound.
    ~CVEFVidCell() override;

    // ---- operations of CGameObject ----
    // Saving is allowed: *pStrError 16502, TRUE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;
    // Nothing changes: TRUE.
    BOOL CompressTime(DWORD deltaTime) override;
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;

    // ---- the cell ----
    // Copies the body (nSize bytes at pBody, at least CResVVC::BODY_SIZE) and builds the cells;
    // FALSE (nothing changed) for a shorter body.
    BOOL SetResource(const BYTE* pBody, DWORD nSize);
    // Names a bare BAM as the animation (source kind 2): the main cell of that BAM.
    void SetBareAnimation(const CResRef& animation);
    // Enters the table and the area (a failed table entry deletes the cell: FALSE); the duration
    // is raised by nTickBase; the starting sound plays.
    BOOL AddToArea(CGameArea* pArea, const CPoint& pos, LONG nHeight, BYTE listType, LONG nTickBase);
    // One update at the owner's count nTick.
    void Update(LONG nTick);
    // Position = owner position + the offset (turned by the orientation with offset flag bit 0).
    void SetPosition(const CPoint& ptOwner);
    // The computed orientation from the orientation mode.
    void UpdateOrientation(const CPoint& ptOwner, const CPoint& ptOwnerPrevious, const CPoint& ptTarget,
        LONG nOwnerFacing);
    // Picks the sequence of all three cells for the orientation and the current group.
    void SetOrientation(LONG nOrientation);
    // Level and flag words from the game's CVVCHash for the cell's own name (0 when absent).
    void SetHashFlags();
    void PlaySound(const CResRef& sound, BOOL bLooping, BOOL bFireForget);
    // The drawing rectangle (at 0, 0) and the centre in it.
    void GetRenderRect(CRect& rect, CPoint& ptCentre);

    BOOL IsDone() const { return m_bDone; }
    // Whether this update of count nTick advances the animation.
    BOOL AdvancesAt(LONG nTick) const;
    // Sequences of one orientation group.
    LONG SequencesPerGroup() const;
    // Whether the flipped orientations are in use (0x20 with 0x10).
    BOOL IsFlipped() const;
    // Whether a main cell of a BAM with at least one sequence is held.
    BOOL HasAnimation() const;

    SVVCBody m_body;
    std::unique_ptr<CVidCell> m_pMain;
    std::unique_ptr<CVidCell> m_pShadow;
    std::unique_ptr<CVidCell> m_pOverlay;
    CVidPalette m_palette;
    CVidBitmap m_paletteBitmap;
    BOOL m_bDone;
    LONG m_nComputedOrientation;
    BYTE m_terrainTable[16];
    CSound m_sound;
    BYTE m_nSourceKind;
    // 0 no sound yet, 1 duration sound started, 2 ending sound started.
    BYTE m_nSoundState;
    DWORD m_dwOwnerFlags;
    DWORD m_dwHashFlags1;
    DWORD m_dwHashFlags2;
    WORD m_nLevel;

private:
    // Selects sequence nSequence on each cell held whose BAM has it.
    void SelectSequence(LONGLONG nSequence);
    // Builds a cell of the name into pCell (deleting the one held) with the first-sequence rule.
    void BuildCell(std::unique_ptr<CVidCell>& pCell, const CResRef& name, BOOL bSetsCurrent);
    // One frame on each cell held, wrapping at the end of its sequence.
    void AdvanceFrames();
    // The cells' frames restart: the next advance shows the first frame of the new group.
    void RestartFrames();
    // Rules of the advance; TRUE when the cell has finished.
    BOOL StepSequence();
};

// The orientation from one point toward another, the vertical distances scaled by 4/3;
// nCurrent when the points are equal.
SHORT GetOrientationTo(const CPoint& from, const CPoint& to, SHORT nCurrent);
// (x, y) turned by direction d (0 to 15, taken modulo 16) with the 16-entry table of cosines and
// sines in thousandths: ((cos x - sin y) / 1000, (sin x + cos y) / 1000).
void TurnByDirection(LONGLONG& x, LONGLONG& y, LONG d);
