// CMonsterAnimation1000A: the large four-part monsters of the ids 0x1000 to 0x11FF (the 0x1000 ids
// IsMonsterAnimation1000BC refuses). Every picture is cut into four parts, each part a BAM of its
// own drawn at the centre point of its own frame; together they make the creature.
//
// Id table (k = (id >> 8) & 0xF; the low byte is not read):
//   k 0  "MWYV": no extend images, move type 1, no shadows at all;
//   k 1  "MTAN": extend images (the eastern directions 10 to 15 in files ending in "E"), move
//        type 0, "SEQ_CAST" and the jab played from the attack group.
// Both: personal space 8, size 5 (box (-32, -24, 32, 24)), a footstep every 8 steps, falling
// sound "FAL_03B", no gore chunks, the sound table named after the prefix.
// IsSupportedId answers the table; the factory builds the class only for ids it accepts. Built
// anyway for another id, the figure logs the id, binds nothing and keeps its defaults.
//
// Files: prefix + "G" + group digit + part digit (+ "E" for an extend file), groups 1 walking,
// 2 standing and the other non-attack sequences, 3 attacks. One file holds every direction of a
// part for every block of its group: the cycle shown is 16 * block + direction. All twelve (or,
// with extend images, twenty-four) cells are bound once by the constructor; a sequence only picks
// the group and block, a turn the cells and the cycle. The extend cells are in use when the kind
// has them and "Sprite Mirror" is off (settled at start-up; read here at construction). Whenever
// they are not in use, directions 10 to 15 are drawn mirrored: from cycle 16 - d of the walking
// block, 17 - d of every other.
//
// The cells of one group pulse in step: each cell's palette takes one nonzero phase offset shared
// by its group (the low 32 bits of the group's first cell's address).
//
// Colours: the family takes no colour ranges; effects act on the whole palette of every cell
// (a tint, or a whole-palette effect with range 0 kept out of the area's tint).
//
// Values from data never stop the game: a sequence outside 1 to 16 acts as ready, a facing above
// 15 is reduced to the compass, a part nibble above 0x30 or an effect kind the cells lack changes
// nothing, and GetPartPalette / GetPartResRef answer NULL / "" for another part byte; each is
// logged (LogDataFault).
//
// Other names of the slots: ClearColorEffects(All) is ResetColorEffect(All), GetMovingSound is
// GetIdleSound, GetNominalCenter is GetMaxCenter, GetCurrentResRefs is GetCurrentResRef,
// SetDirectionTable is SetDirectionOffsets, m_walkingSoundFreq is m_walkingSoundFrequency,
// m_fallingSound is m_pFallingSound.
//
// Threads: no lock of its own. The sequence and direction change on the game loop; the per-part
// FX passes run on the main thread inside the area's drawing.
#pragma once

#include <memory>

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimation1000A : public CAnimationBase {
public:
    // Abstract sequences (SetSequence).
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_CAST = 2;
    static constexpr WORD SEQ_PAUSE = 6;
    static constexpr WORD SEQ_READY = 7;
    static constexpr WORD SEQ_JAB = 13;

    // Parts of a group, cycles of a block.
    static constexpr BYTE PARTS = 4;
    static constexpr SHORT CYCLES_PER_BLOCK = 16;

    // Render flag added for a mirrored picture (value of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // TRUE for the ids of the table (family digit 1, second digit 0 or 1).
    static BOOL IsSupportedId(WORD animationID);

    // Binds the cells of the id's row and turns to the facing (0 to 15). colorRangeValues is not
    // read: the family takes no colour ranges.
    CMonsterAnimation1000A(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation1000A() override;

    // ---- overrides (slot order) --------------------------------------------------------------------

    // The box of the four parts, each placed by its own centre on the shared one: the centre is
    // the largest x and the largest y of the parts' centres, the box reaches the farthest right
    // and bottom edge. A part without images counts as a zero frame.
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    // The cells of the direction (base or extend) and their cycle; frames are kept.
    void ChangeDirection(SHORT direction) override;
    // Parts 0x00 to 0x30: NULL (no colour ranges).
    CVidPalette* GetPartPalette(BYTE part) override;
    // Part 0x00: the prefix; 0x10 to 0x30: "".
    CString GetPartResRef(BYTE part) override;
    int GetMoveType() override;
    // "MWYV": "WAL_77a" or "WAL_77" (a new buffer); "MTAN": the shared empty string.
    char* GetMovingSound() override;
    // "MWYV": "WAL_17" with 2 variants; "MTAN": "WAL_09" with 4 (a new buffer).
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    // TRUE while the direction is above 9 and the extend cells are not in use.
    int IsMirroring() override;
    // The frame tests read part 1.
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    // All four parts step together; back without a lower bound.
    void IncrementFrame() override;
    void DecrementFrame() override;
    // One FX pass a part, parts 1 to 4 in order; a part without a drawable frame is skipped.
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    // Nothing: the family takes no colour ranges.
    void SetColorRange(BYTE range, BYTE colour) override;
    void SetColorRangeAll(BYTE colour) override;
    WORD SetSequence(WORD sequence) override;
    // The fixed box (0, 0, 512, 512) and centre (256, 256).
    void GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    // Part 1's cycle and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // Part 1's BAM name and three empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // Whether the extend cells were bound (the kind has them and "Sprite Mirror" was off).
    BOOL ExtendInUse() const { return m_g1VidCellExtend != NULL; }

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CVidCell* m_currentVidCell; // the parts drawn now: the current group's base or extend cells
    CVidCell* m_currentVidCellBase; // base cells of the current group
    CVidCell* m_g1VidCellBase; // 3 * m_nParts base cells, group 1 first
    CVidCell* m_g2VidCellBase;
    CVidCell* m_g3VidCellBase;
    CVidCell* m_currentVidCellExtend; // extend cells of the current group (NULL when not in use)
    CVidCell* m_g1VidCellExtend; // 3 * m_nParts extend cells, NULL when not in use
    CVidCell* m_g2VidCellExtend;
    CVidCell* m_g3VidCellExtend;
    SHORT m_currentBamSequence; // block of sixteen cycles (0 to 4)
    SHORT m_currentBamDirection; // facing 0 to 15
    BYTE m_extendDirectionTest; // 9
    BYTE m_nParts; // 4 (1 for an id without a row)
    BOOL m_bCastInG3; // "MTAN": casting and the jab from group 3
    BOOL m_bExtend; // the kind has extend images
    DWORD m_moveType;

private:
    // The group's cells (1 to 3) of the base or extend array; NULL without that array.
    CVidCell* GroupCells(CVidCell* pFirst, INT nGroup) const;
    // Every bound cell (base, then extend in use): the cells colour effects reach.
    INT ColourCells(CVidCell** apCells);
    // Binds the three groups' parts of one array (sSuffix "" or "E") and sets their pulse phase.
    void BindGroups(CVidCell* pFirst, const char* szSuffix);

    std::unique_ptr<CVidCell[]> m_aBaseCells; // owns m_g1VidCellBase ...
    std::unique_ptr<CVidCell[]> m_aExtendCells; // owns m_g1VidCellExtend ...
    BOOL m_bSupported; // the id has a row
};
