// CMonsterAnimation1000B: the four-part monster of ids 0x1300 to 0x13FF, whose parts keep every
// animation group in BAM files of their own.
//
// The creature is drawn from four parts laid over each other on their centre points. Each part
// has one file per group: prefix "MDEM" + image set ("G1" general, "G2" action) + part digit
// ('1' to '4') + the group's character (none for the ready and slash groups). The object owns two
// sets of four cells (one block of eight) and rebinds the four cells of a set whenever a sequence
// needs another group's files; inside a file the BAM cycles are group * 9 + direction column, the
// directions above 8 drawn as mirror images of 7 down to 1.
//
//   sequence   set  group  char  answers      sequence   set  group  char  answers
//   1 awake    G1   4      '4'   1 (from -1)  9 twitch   G1   5      '5'   9
//   2 cast     G2   6      '6'   2            10 walk    G1   0      '1'   10
//   3 conjure  G2   5      '5'   3            11 slash   G2   0      -     0
//   4 damage   G1   3      '3'   4            12 back    G2   1      '1'   0
//   5 die      G1   4      '4'   5            13 jab     G2   2      '2'   0
//   6 pause    G1   2      '2'   6 (random)   14, 15     G1   1      -     7 (random)
//   7 ready    G1   1      -     7 (random)   16 sleep   G1   4      '4'   16
//   8 shoot    G2   3      '3'   8
// A random start frame is drawn only when the creature comes from another group or set.
//
// The creature is not false-coloured: colour ranges do nothing, colour effects act on the whole
// palette of all eight cells, and any body range's reset clears them all.
//
// Values from data never stop the game: a sequence 0 or above 16 acts as ready, a facing above 15
// is reduced to the compass, a part byte other than 0x00 to 0x30 or a range byte above 0x3F
// changes nothing; each is logged once a call (LogDataFault). IsSupportedId answers the id
// table; built anyway for another id the creature binds nothing and keeps its defaults.
//
// Other names of the slots: m_pCurrentVidCell is the current part array, ClearColorEffects(All)
// is ResetColorEffect(All), GetMovingSound is GetIdleSound, DetectedByInfravision is
// IsDetectedByInfravision, GetCurrentResRefs is GetCurrentResRef, m_castingOffset is
// m_castFrames.
//
// Threads: no lock of its own; SetSequence and ChangeDirection rebind names on the game loop,
// Render runs on the main thread inside the area's drawing.
#pragma once

#include <memory>

#include "CAnimationBase.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimation1000B : public CAnimationBase {
public:
    // Abstract sequences.
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_READY = 7;
    // Render flags added by the creature (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;
    static constexpr DWORD RENDER_FLAG_2000 = 0x2000;
    static constexpr DWORD RENDER_AREA_LIGHT = 0x30000;
    // Parts of the creature and BAM cycles a group.
    static constexpr BYTE PARTS = 4;
    static constexpr SHORT CYCLES_PER_GROUP = 9;

    // TRUE for 0x1300 to 0x13FF (the low byte is not read).
    static BOOL IsSupportedId(WORD animationID);

    CMonsterAnimation1000B(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CMonsterAnimation1000B() override;

    // ---- overrides (slot order) ----------------------------------------------------------------

    // The smallest box at (0, 0) holding the four parts placed on a common centre (the largest
    // centre coordinates of the parts).
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    // 0x00: NULL (not false-coloured); 0x10 to 0x30: NULL; others logged, NULL.
    CVidPalette* GetPartPalette(BYTE part) override;
    // 0x00: the prefix; 0x10 to 0x30: ""; others logged, "".
    CString GetPartResRef(BYTE part) override;
    BYTE CanLieDown() override;
    BYTE DetectedByInfravision() override;
    int GetMoveType() override;
    // No idle sound: the shared empty name.
    char* GetMovingSound() override;
    // "WAL_30" with 'a', 'b' or 'c', or bare (a new buffer).
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    void IncrementFrame() override;
    // One frame back on every part, without a lower bound.
    void DecrementFrame() override;
    // The four parts one after another through the viewport's FX cycle.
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
    // (0, 0, 512, 512) and (256, 256).
    void GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    // Part 1's BAM cycle and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // Part 1's BAM name and three empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // prefix of the part files (hides the base's sound-table name)
    CVidCell* m_pCurrentVidCell; // first of the m_nParts cells drawn now
    CVidCell* m_currentVidCellBase; // first cell of the set of the current sequence
    CVidCell* m_g1VidCellBase; // the general set: first half of the block
    CVidCell* m_g2VidCellBase; // the action set: second half of the block
    CVidPalette m_charPalette; // range palette (the creature is not false-coloured: unused)
    SHORT m_currentBamSequence; // group: the cycles shown are group * 9 + direction column
    SHORT m_currentBamDirection; // facing 0 to 15
    SHORT m_shootGroup; // 3
    BOOL m_bNewPalette; // FALSE
    BOOL m_falseColor; // FALSE for the creature
    CVidBitmap m_newPalette;
    BYTE m_extendDirectionTest; // 8: directions above it are drawn mirrored
    BYTE m_nParts; // 4 (1 for an id without a row)
    BOOL m_bGroupFiles; // every group in files of its own: SetSequence rebinds
    char m_nameGroupChar; // the current group's character of the part names, 0 for none
    BYTE m_detectedByInfravision; // 1
    BOOL m_canLieDown; // TRUE
    BOOL m_moveType; // 1 for the creature
    char m_shootNameChar; // '3'
    std::unique_ptr<CVidCell[]> m_pCellBlock; // the 2 * m_nParts cells of both sets

private:
    // The cell name of part i of a set ("G1" or "G2") with the current group character.
    CString PartName(const char* szSet, INT nPart) const;
    // The cells the colour operations reach: both sets.
    INT CellCount() const { return 2 * m_nParts; }
};
