// CMonsterAnimationThreeGroup: what the monster figures of ids 0x8000 and 0x9000 share (their
// classes, CMonsterAnimation8000 and CMonsterAnimation9000, are in CMonsterAnimation9000.h).
//
// A figure is drawn from three BAM groups, each split into a main file (prefix + "G1", "G2",
// "G3") holding directions 0 to 9 and an extend file ("G1E", "G2E", "G3E") holding the eastern
// directions 10 to 15. With "Sprite Mirror" on the extend files are never bound: the eastern
// directions are drawn from the main files mirrored, and no shadow shows. Inside a file the BAM
// cycles come in blocks, one block a group index (m_currentBamSequence): eight cycles a block in
// the 0x9000 files (one per direction pair), sixteen in the 0x8000 files (one per direction).
// The families differ in that layout (ChangeDirection), in their sequence tables (SetSequence)
// and in their id tables; everything else is here.
//
// Colours: a figure with false colour (every 0x9000 monster) recolours single ranges through
// m_palette, which every cell shares; one without (every 0x8000 monster) takes tints and
// whole-palette colour effects instead, and its colour ranges do nothing. The range byte names
// the body in its high nibble 0x00; 0x10 to 0x30 name parts these figures lack and change
// nothing.
//
// Values from data never stop the game: a sequence 0 or above 16 acts as ready, a facing above 15
// is reduced to the compass, a part nibble above 0x30, a range of 7 or more or an effect kind the
// cells lack changes nothing; each is logged once a call (LogDataFault).
//
// Other names of the slots: ClearColorEffects(All) is ResetColorEffect(All), GetMovingSound is
// GetIdleSound, GetCurrentResRefs is GetCurrentResRef, m_castingOffset is m_castFrames.
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it (updates on
// the game loop, drawing on the main thread).
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimationThreeGroup : public CAnimationBase {
public:
    // Abstract sequences (SetSequence).
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_READY = 7;
    static constexpr WORD SEQ_SLEEP = 16;

    // Part bytes (high nibble of a range byte).
    static constexpr BYTE PART_BODY = 0x00;
    static constexpr BYTE PART_LAST = 0x30;

    // Render flags added by the figure (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // One row of a family's id table.
    struct SKind {
        const char* szResRef; // four-letter prefix
        BYTE nPersonalSpace;
        BYTE nSize;
        BYTE nColorBlood;
        BYTE nColorChunks;
        DWORD nWalkingSoundFreq;
        const char* szFallingSound;
        BOOL bFalseColor;
        const char* szSounds; // the sound table's name, NULL: the prefix
        const char* szWalkingStem; // footsteps: stem and number of variants
        BYTE nWalkingVariants;
        const char* szIdleStem; // NULL: no idle sound
        BYTE nIdleVariants;
    };

    ~CMonsterAnimationThreeGroup() override;

    // ---- overrides shared by both families (slot order) ------------------------------------------

    // The current cell's frame: its centre and (0, 0, width, height).
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    // Part 0x00: m_palette with false colour, else NULL; 0x10 to 0x30: NULL.
    CVidPalette* GetPartPalette(BYTE part) override;
    // Part 0x00: the prefix; 0x10 to 0x30: "".
    CString GetPartResRef(BYTE part) override;
    // A footstep of the kind's stem and variants (a new buffer, see CAnimationBase).
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    // TRUE while "Sprite Mirror" is on and the facing is above m_extendDirectionTest.
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    void IncrementFrame() override;
    // One frame back without a lower bound (a looping cell shows -1 as its last frame).
    void DecrementFrame() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    void SetColorRange(BYTE range, BYTE colour) override;
    void SetColorRangeAll(BYTE colour) override;
    // The current cell's BAM cycle and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // The current cell's BAM name and three empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CVidCell* m_currentVidCell; // cell drawn now: the main or extend cell of the current group
    CVidCell* m_currentVidCellBase; // main cell of the current group
    CVidCell* m_currentVidCellExtend; // extend cell of the current group
    CVidCell m_g1VidCellBase;
    CVidCell m_g1VidCellExtend; // bound only with "Sprite Mirror" off
    CVidCell m_g2VidCellBase;
    CVidCell m_g2VidCellExtend;
    CVidCell m_g3VidCellBase;
    CVidCell m_g3VidCellExtend;
    CVidPalette m_palette; // range palette, shared by every cell with false colour
    SHORT m_currentBamSequence; // group index: block of cycles in the current cell
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_falseColor;
    BYTE m_extendDirectionTest; // 9
    const SKind* m_pKind; // the id table's row, NULL for an id without one

protected:
    // Defaults only; the family constructor calls Construct.
    CMonsterAnimationThreeGroup();

    // Construction for the row (NULL: an id without one, logged; the figure binds nothing and
    // keeps its defaults): the base members, the cells bound and coloured, group index 1, shadows
    // off with "Sprite Mirror", then ChangeDirection(facing).
    void Construct(WORD animationID, const SKind* pKind, const BYTE* colorRangeValues, WORD facing);

    // The cells of group 1 to 3 (main, extend).
    CVidCell* GroupBase(INT nGroup);
    CVidCell* GroupExtend(INT nGroup);
    // The three main cells, and the three extend cells with "Sprite Mirror" off: the cells the
    // colour operations reach. Answers their number.
    INT ColourCells(CVidCell** apCells);
    // Facing from data, reduced to 0 to 15 (logged when it was not).
    SHORT CheckedDirection(SHORT direction);
    // The sequence from data: 1 to 16 as asked, anything else logged and answered with ready.
    WORD CheckedSequence(WORD sequence);
    // Steps 1 to 4 of a sequence change: group nGroup's cells and group index, ChangeDirection,
    // then frame 0, or with bRandom a random frame of the new cycle when the cells or the index
    // changed; the awake sequence then steps one frame back.
    void ApplySequence(INT nGroup, SHORT nIndex, BOOL bRandom, WORD result);
};
