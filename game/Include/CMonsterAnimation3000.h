// CMonsterAnimation3000: the monster that lives in a hole in the ground (ids 0x3000 to 0x30FF).
//
// Every picture is drawn in two layers that always show the same cycle and frame: the hole
// (files with the letters "DG") under the body. Both layers have three groups, each in a main
// file for directions 0 to 9 and an extend file ("E") for 10 to 15, eight cycles a group index
// (one per pair of directions): the cycle shown is index * 8 + direction / 2. With "Sprite
// Mirror" on (settled at start-up; read here at construction) the extend files are never bound,
// directions 10 to 15 are drawn from the main files mirrored (cycles 3, 3, 2, 2, 1, 1) and the
// main cells draw no shadow.
//
// Id table (id & 0x0F00 = 0; the low byte is not read): "MAKH", personal space 6, size 5 (box
// (-32, -24, 32, 24)), blood 47, no gore chunks, falling sound "FAL_03B", the sound table named
// after the prefix. IsSupportedId answers the table; built anyway for another id, the figure logs
// the id, binds nothing and keeps its defaults.
//
// In and out of the hole (m_bEmerged, FALSE at construction): only SetSequence changes it,
// "SEQ_EMERGE" (14) bringing the creature out and "SEQ_HIDE" (15) sending it back; each state has
// its own sequence table. In its hole the creature cannot move (CanMove FALSE), keeps its
// footprint (personal space) and offers the shared empty selection box; out of it, it may move,
// offers its real box and reports a personal space of 0. IsEmerged answers m_bEmerged, so the
// area's creature counts leave a creature in its hole out.
//
// Colours: the family is never false-coloured; effects act on the whole palette of the body
// cells only (the hole cells take the light colour at every Render).
//
// Values from data never stop the game: a sequence outside 1 to 16 (0 included) acts as ready in
// the current state's table, a facing above 15 is reduced to the compass, a part nibble above 0x30
// or an effect kind the cells lack changes nothing; each is logged (LogDataFault).
//
// Other names of the slots: ClearColorEffects(All) is ResetColorEffect(All), GetCurrentResRefs
// is GetCurrentResRef, SetDirectionTable is SetDirectionOffsets, m_boundingRect is
// m_rBoundingRect, m_walkingSoundFreq is m_walkingSoundFrequency, m_fallingSound is
// m_pFallingSound.
//
// Threads: no lock of its own. The sequence, direction and state change on the game loop under the
// creature's deny; drawing runs on the main thread. The shared empty box is never written after
// the program starts: callers only read it.
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimation3000 : public CAnimationBase {
public:
    // Abstract sequences (SetSequence).
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_READY = 7;
    static constexpr WORD SEQ_EMERGE = 14;
    static constexpr WORD SEQ_HIDE = 15;

    // Cycles of a group index.
    static constexpr SHORT CYCLES_PER_GROUP = 8;

    // Render flag added for a mirrored picture (value of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // The selection box every object of the class hands out while its creature is in its hole.
    static RECT m_rEmptyBoundingRect;

    // TRUE for the ids of the table (0x3000 to 0x30FF).
    static BOOL IsSupportedId(WORD animationID);

    // Binds both layers' cells and turns to the facing (0 to 15); the creature starts in its
    // hole. colorRangeValues is not read.
    CMonsterAnimation3000(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation3000() override;

    // ---- overrides (slot order) --------------------------------------------------------------------

    // The box holding both layers, each placed by its own centre on the shared one: the centre is
    // the larger x and y of the two, the box the farther right and bottom edge.
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    // Both layers' cells of the direction and the same cycle; frames are kept.
    void ChangeDirection(SHORT direction) override;
    // 0 while out of the hole, else the member.
    BYTE GetPersonalSpace() override;
    BYTE GetDefaultPersonalSpace() override;
    // m_boundingRect while out of the hole, else the shared empty box.
    RECT* GetBoundingRect() override;
    int IsFalseColor() override;
    // TRUE while "Sprite Mirror" is on and the direction is above 9.
    int IsMirroring() override;
    // The frame tests read the body cell.
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    // Body, then hole: both layers step together; back without a lower bound.
    void IncrementFrame() override;
    void DecrementFrame() override;
    // Two FX passes: the hole, then the body over it, each in the caller's light colour.
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    // The table of the state the call begins in; 14 and 15 move between the states.
    WORD SetSequence(WORD sequence) override;
    // m_bEmerged: in its hole the creature stays where it is.
    int CanMove() override;
    // The body cell's cycle and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // The body cell's BAM name and three empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;
    // m_bEmerged.
    BOOL IsEmerged() override;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CVidCell* m_currentVidCell; // body cell drawn now
    CVidCell* m_currentVidCellBase; // main body cell of the current group
    CVidCell* m_currentVidCellExtend; // extend body cell of the current group
    CVidCell m_g1VidCellBase; // prefix + "G1"
    CVidCell m_g1VidCellExtend; // prefix + "G1E", bound only with "Sprite Mirror" off
    CVidCell m_g2VidCellBase;
    CVidCell m_g2VidCellExtend;
    CVidCell m_g3VidCellBase;
    CVidCell m_g3VidCellExtend;
    CVidCell* m_currentVidCellHole; // hole cell drawn now
    CVidCell* m_currentVidCellHoleBase;
    CVidCell* m_currentVidCellHoleExtend;
    CVidCell m_g1VidCellHoleBase; // prefix + "DG1"
    CVidCell m_g1VidCellHoleExtend; // prefix + "DG1E", bound only with "Sprite Mirror" off
    CVidCell m_g2VidCellHoleBase;
    CVidCell m_g2VidCellHoleExtend;
    CVidCell m_g3VidCellHoleBase;
    CVidCell m_g3VidCellHoleExtend;
    SHORT m_currentBamSequence; // group index: cycle = index * 8 + direction column
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_bEmerged; // out of the hole
    BYTE m_extendDirectionTest; // 9

private:
    // Makes group n (1 to 3) of both layers current.
    void SelectGroup(INT nGroup);
    // The group (1 to 3) whose cells are current.
    INT CurrentGroup() const;

    BOOL m_bSpriteMirror; // "Sprite Mirror" at construction: no extend cells
    BOOL m_bSupported; // the id has a row
};
