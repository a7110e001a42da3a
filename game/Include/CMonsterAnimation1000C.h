// CMonsterAnimation1000C: the nine-part dragons of ids 0x1200 to 0x12FF (low nibble 0 to 8).
//
// Every picture is cut into nine parts, each a BAM of its own holding one direction of one part
// in one block of cycles, drawn one after another, each at the centre point of its own frame.
// Five groups of nine cells (one block of 45): 1 walking; 2 standing, conjuring and the first
// pose; 3 the attacks; 4 damage, falling, lying, waking and twitching; 5 casting and shooting.
// A part's name is prefix + group digit + part digit + block digit + folded direction, where the
// folded direction is the facing for 0 to 8 and 16 - facing for 9 to 15 (drawn mirrored):
// "MDR14314" is part 3 of group 4, block 1, facing 4 or 12. The cycle shown is 9 * block +
// folded direction; a BAM with fewer cycles shows its first. SetSequence loads the nine names of
// the group it picks, ChangeDirection those of the new facing; a cell holding its name already
// keeps its resource, and a name without a resource is looked up and logged once. The frame
// tests and the random start frame read the cycle a part shows, so a part BAM of one cycle serves
// every block and direction whether or not it was drawn.
//
//   low nibble  prefix  palette bitmaps (groups 1 to 5)  sound table
//   0           MDR1    -                                MDR1
//   1           MDR2    -                                MDR2
//   2           MDR3    -                                MDR3
//   3           MDR1    MDR1_GR1 .. MDR1_GR5             MDR4
//   4           MDR1    MDR1_AQ1 .. MDR1_AQ5             MDR1
//   5           MDR1    MDR1_BL1 .. MDR1_BL5             MDR5
//   6           MDR1    MDR1_BR1 .. MDR1_BR5             MDR6
//   7           MDR1    MDR1_MC1 .. MDR1_MC5             MDR1
//   8           MDR1    MDR1_PU1 .. MDR1_PU5             MDR7
// Bits 4 to 7 of the id are not read (0x1213 is 0x1203).
//
//   sequence    group  block  answers       sequence    group  block  answers
//   1 awake     4      1      1 (from -1)   9 twitch    4      2      9
//   2 cast      5      1      2             10 walk     1      0      10
//   3 conjure   2      0      3             11-13       3      0      0
//   4 damage    4      0      4             14, 15      2      0      7 (as ready)
//   5 die       4      1      5             16 sleep    4      1      16
//   6 pause     2      0      6 (random)
//   7 ready     2      0      7 (random)    random: only when coming from another group or
//   8 shoot     5      1      8                     block
//
// Colours: the dragons are never false-coloured. A variant with palette bitmaps draws each group
// with its bitmap's 256 colours (demanded and released once a Render; a bitmap that is missing or
// not of 256 colours leaves the BAM's colours, logged once). Colour effects act on the whole
// palette of all 45 cells; every cell of a group pulses in one phase (its palette's pulse offset
// is the low 32 bits of the group's first cell's address). Colour ranges do nothing.
//
// Drawing: a part whose box lies outside the area rectangle the viewport shows in this frame
// (nCurrentX, nCurrentY and the size of rViewPort) is skipped before any FX work.
//
// Values from data never stop the game: a sequence 0 or above 16 acts as ready, a facing above 15
// is reduced to the compass, a range byte above 0x3F changes nothing; each is logged once a call
// (LogDataFault). IsSupportedId answers the id table; built anyway for another id the dragon binds
// nothing and keeps its defaults.
//
// Other names of the slots: m_currentVidCell is the current part array, ClearColorEffects(All) is
// ResetColorEffect(All), GetMovingSound is GetIdleSound, GetCreatureHeight is GetHeightOffset,
// GetNominalCenter is GetMaxCenter, GetCurrentResRefs is GetCurrentResRef, m_castingOffset is
// m_castFrames.
//
// Threads: no lock of its own; SetSequence and ChangeDirection rebind names on the game loop
// (under the creature's deny), Render's FX cycles run on the main thread inside the area's
// drawing.
#pragma once

#include <memory>

#include "CAnimationBase.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimation1000C : public CAnimationBase {
public:
    // Abstract sequences.
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_READY = 7;
    // Render flags added by the dragon (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;
    // Groups, parts a group, cycles a block.
    static constexpr INT GROUPS = 5;
    static constexpr BYTE PARTS = 9;
    static constexpr SHORT CYCLES_PER_BLOCK = 9;

    // TRUE for 0x12x0 to 0x12x8.
    static BOOL IsSupportedId(WORD animationID);

    CMonsterAnimation1000C(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation1000C() override;

    // ---- overrides (slot order) ----------------------------------------------------------------

    // The smallest box at (0, 0) holding the nine parts placed on a common centre (the largest
    // centre coordinates of the parts; a part without a BAM counts as zeros).
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    int GetMoveType() override;
    // No idle sound: the shared empty name.
    char* GetMovingSound() override;
    // "WAL_09" with 'a', 'b' or 'c', or bare (a new buffer).
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    void IncrementFrame() override;
    // One frame back on every part, without a lower bound.
    void DecrementFrame() override;
    // The nine parts one after another through the viewport's FX cycle, parts out of view
    // skipped.
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    void SetColorRange(BYTE range, BYTE colour) override;
    void SetColorRangeAll(BYTE colour) override;
    WORD SetSequence(WORD sequence) override;
    // The same box as GetCurrentCenter.
    void GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    // 144.
    SHORT GetCreatureHeight() override;
    // By the folded direction, x negated when mirrored.
    void GetLaunchOffset(POINT& out) override;
    // Part 1's BAM cycle and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // Part 1's BAM name and three empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // The cells of group 1 to 5 (nine each).
    CVidCell* GroupCells(INT nGroup) const;
    // The group (1 to 5) whose cells are current.
    INT CurrentGroup() const;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // four-letter prefix of the part BAMs (hides the base's sound-table name)
    CVidCell* m_currentVidCell; // the parts drawn now: the first cell of the current group
    CVidCell* m_currentVidCellBase; // the cells of the group of the last SetSequence
    CVidCell* m_g1VidCellBase; // the block of 5 * m_nParts cells; group 1 its first m_nParts
    CVidCell* m_g2VidCellBase;
    CVidCell* m_g3VidCellBase;
    CVidCell* m_g4VidCellBase;
    CVidCell* m_g5VidCellBase;
    SHORT m_currentBamSequence; // the block of nine cycles: 0, 1 or 2
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_bNewPalette; // variants 3 to 8 draw with the groups' palette bitmaps
    CVidBitmap* m_currentNewPalette; // the current group's palette bitmap
    CVidBitmap m_g1NewPalette;
    CVidBitmap m_g2NewPalette;
    CVidBitmap m_g3NewPalette;
    CVidBitmap m_g4NewPalette;
    CVidBitmap m_g5NewPalette;
    BYTE m_extendDirectionTest; // 8: the last facing drawn unmirrored
    BYTE m_nParts; // 9 (1 for an id without a row)
    char m_nameGroupChar; // '0' + m_currentBamSequence
    char m_nameDirectionChar; // '0' + the folded direction
    std::unique_ptr<CVidCell[]> m_pCellBlock; // the 5 * m_nParts cells
    BOOL m_bPaletteFaultLogged; // a missing or short palette bitmap was logged

private:
    // The palette bitmap of group 1 to 5.
    CVidBitmap* GroupPalette(INT nGroup);
    // Binds part nPart (0 to 8) of group nGroup to its name for the current block and direction,
    // at normal size, its palette pulsing in the group's phase.
    void LoadPart(INT nGroup, INT nPart);
    // The folded direction 0 to 8 of the current facing.
    SHORT FoldedDirection() const;
    // The cycle a cell shows: its current one, or the first when its BAM has fewer (0 without a
    // BAM).
    static WORD ShownCycle(CVidCell& cell);
};
