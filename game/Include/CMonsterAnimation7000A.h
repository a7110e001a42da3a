// CMonsterAnimation7000A: the monsters of the 0x7000 ids drawn from two BAM groups with blocks of
// nine cycles: the elementals (second digit 3), 0x7703, the whole 0x7F00 block and the rows it
// shares with its sibling CMonsterAnimation7000B for the variant digits the sibling does not take
// (IsMonsterAnimation7000A, CMonsterAnimation7000B.h).
//
// A creature is drawn from:
//   - a body in two groups, prefix + "G1" and prefix + "G2"; each group holds its cycles in blocks
//     of nine, one cycle per drawn direction 0 to 8 (directions 9 to 15 use the cycle of
//     16 - direction, mirrored); the sequence picks the group and the block;
//   - for the rows with per-sequence files, a group file with one digit more (prefix + "G1" + '4'
//     ...) in place of the plain one, chosen by the sequence;
//   - optionally a second layer (a second prefix's G1 / G2 files) drawn brightened over the body;
//     on a 2D display without overlay blending the second prefix becomes the only body;
//   - optionally a weapon layer, prefix + "G1" / "G2" + the weapon's two-letter code;
//   - a palette: the creature's seven colour ranges (false colour) or, for a few rows, the colours
//     of a palette image (a 256-colour bitmap) laid over the body while it is drawn.
//
// The id table (CMonsterAnimation7000A.cpp) is read by the second digit, then by the low byte
// (0x7F00 block) or the third and low digits (elementals) or the low digit. IsSupportedId answers
// it; rows given with an empty prefix count (their group files are normally missing: they draw
// nothing). The factory builds this family only for ids the table holds; built anyway for another
// id the object keeps its defaults and binds nothing.
//
// The 0x7F00 block's rows have prefixes of our own ("MX" + the low byte in two upper-case hex
// digits, the second layer "MY" + the same digits), kept in one table of the id table so that real
// names can take their place; the rows with known names use those.
//
// Other names of the members and slots: m_bSecondPrefix is also m_bGlowLayer and
// m_currentVidCellSecond m_currentVidCellGlow (the second layer); m_currentVidCellWeapon is also
// m_currentVidCellExtra; m_currentDirection is m_currentBamDirection; m_lastDrawnDirection is
// m_extendDirectionTest; the two slots after the base's, SetAttackBamSequence and
// SetAttackFileDigit, are also SetReadyGroup and SetReadySuffix: they choose the block and file
// digit that sequence 8 (shoot) shows. The creature calls them for 0x7F3D before it asks for
// sequence 8. The base's slot names hold otherwise (CCharacterAnimation.h lists their aliases).
//
// Values from data never stop the game: a sequence outside 1 to 16 acts as 7, a range byte of 64
// or more, a range above 6 or an effect kind the cells lack changes nothing, and GetPartPalette /
// GetPartResRef answer NULL / "" for a part byte above 0x30; each is logged (LogDataFault).
//
// Who implements what:
//   game/anim/CMonsterAnimation7000A.cpp           the id table, construction, simple slots,
//                                                  sounds and part names
//   game/anim/CMonsterAnimation7000A_Sequence.cpp  SetSequence
//   game/anim/CMonsterAnimation7000A_Render.cpp    direction, weapon, frames, box, colours, Render
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it (update on the
// game loop, drawing on the main thread under the object table's shares).
#pragma once

#include "CAnimationBase.h"
#include "CMonsterAnimation7000B.h"
#include "CResRef.h"
#include "CVidBitmap.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimation7000A : public CAnimationBase {
public:
    // Abstract sequences (SetSequence).
    static constexpr WORD SEQ_ATTACK = 0;
    static constexpr WORD SEQ_AWAKE = 1;
    static constexpr WORD SEQ_CAST = 2;
    static constexpr WORD SEQ_CONJURE = 3;
    static constexpr WORD SEQ_DAMAGE = 4;
    static constexpr WORD SEQ_DIE = 5;
    static constexpr WORD SEQ_PAUSE = 6;
    static constexpr WORD SEQ_READY = 7;
    static constexpr WORD SEQ_SHOOT = 8;
    static constexpr WORD SEQ_TWITCH = 9;
    static constexpr WORD SEQ_WALK = 10;
    static constexpr WORD SEQ_SLASH = 11;
    static constexpr WORD SEQ_BACKSLASH = 12;
    static constexpr WORD SEQ_JAB = 13;
    static constexpr WORD SEQ_EMERGE = 14;
    static constexpr WORD SEQ_HIDE = 15;
    static constexpr WORD SEQ_SLEEP = 16;

    // Part bytes (high nibble of a range byte): the body and the weapon layer.
    static constexpr BYTE PART_BODY = 0x00;
    static constexpr BYTE PART_WEAPON = 0x10;

    // Cycles per block (one per drawn direction 0 to 8).
    static constexpr SHORT BLOCK_CYCLES = 9;

    // The id whose sequences follow the area variable "FINALFIGHT" and whose shoot block the
    // creature chooses.
    static constexpr WORD ID_FINAL_FIGHT = 0x7F3D;

    // Render flags this family adds (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;
    static constexpr DWORD RENDER_FLAG_2000 = 0x2000;
    static constexpr DWORD RENDER_AREA_LIGHT = 0x30000;

    // TRUE for the ids of this family's table (family 0x7000, several-group test true, a row).
    static BOOL IsSupportedId(WORD animationID);

    // The prefixes of the 0x7F00 block's row of a low byte (0x00 to 0x3F), and its second-layer
    // prefix ("" when the row has none); "" for a low byte the block does not hold.
    static CString BlockPrefix(BYTE lowByte);
    static CString BlockSecondPrefix(BYTE lowByte);

    // Builds the creature of the id with its seven colour values (read only with false colour)
    // and the direction (0 to 15).
    CMonsterAnimation7000A(WORD animationID, const BYTE* colorRangeValues, SHORT direction);
    ~CMonsterAnimation7000A() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    void EquipWeapon(const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags,
        const WORD* pAttackProb) override;
    CVidPalette* GetPartPalette(BYTE part) override;
    CString GetPartResRef(BYTE part) override;
    BYTE CanLieDown() override;
    BYTE DetectedByInfravision() override;
    int GetMoveType() override;
    char* GetMovingSound() override;
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    void IncrementFrame() override;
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
    WORD SetSequence(WORD sequence) override;
    // (0, 0, 512, 512) and its centre (256, 256).
    void GetNominalCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    // FALSE for 0x7F3D (its awakening plays forwards), TRUE for the others.
    SHORT GetAwakeInReverse() override;
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- the family's two slots (after the base's) -----------------------------------------------

    // The block (3 or 4) and the file digit ('3' or '4') that sequence 8 shows.
    virtual void SetAttackBamSequence(SHORT block);
    virtual void SetAttackFileDigit(CHAR digit);

    // ---- helpers ---------------------------------------------------------------------------------

    // The cycle of the current block for a direction: block * 9 + d, or block * 9 + 16 - d above
    // the last drawn direction.
    SHORT CycleFor(SHORT direction) const;
    // TRUE on the OpenGL display; the game's overlay-blending options (CGameOptions).
    static BOOL Is3dDisplay();
    static BOOL OverlayBlendingOn();
    // The translucency handed to the FX drawing for the translucency byte t: with m_bTranslucent
    // 128 + t * 128 / 255 (128 for 0; 256 at 255), else t.
    INT TranslucencyValue(BYTE t) const;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_animationPrefix; // four-letter BAM prefix of the body
    CVidCell* m_currentVidCell; // body cell drawn now: m_g1VidCell or m_g2VidCell
    CVidCell* m_currentVidCellBase; // body cell of the current group
    CVidCell m_g1VidCell;
    CVidCell m_g2VidCell;
    CVidPalette m_palette; // ranges of the body (false colour)
    CVidCell* m_currentVidCellWeapon; // weapon drawn now; NULL while no weapon is equipped
    CVidCell* m_currentVidCellWeaponBase; // weapon cell of the current group
    CVidCell m_g1VidCellWeapon;
    CVidCell m_g2VidCellWeapon;
    CVidPalette m_weaponPalette;
    SHORT m_currentBamSequence; // block of nine cycles of the current sequence
    SHORT m_currentDirection; // facing 0 to 15
    SHORT m_attackBamSequence; // block of sequence 8 (3 or 4)
    BOOL m_falseColor;
    BOOL m_bTranslucent; // always drawn translucent
    BOOL m_bNewPalette; // m_newPalette's colours replace the body's while drawing
    CVidBitmap m_newPalette; // the palette image
    BOOL m_bGroupPalettes; // the palette image follows the group
    CResRef m_g1PaletteResRef;
    CResRef m_g2PaletteResRef;
    BOOL m_bRenderWeapon; // the current sequence shows the weapon layer
    BYTE m_detectedByInfravision;
    BYTE m_lastDrawnDirection; // 8
    BYTE m_bCanLieDown;
    int m_moveType;
    BOOL m_bSequenceFiles; // sequences bind their own group files
    CHAR m_sequenceFileDigit; // digit of the last sequence's file (0: the plain file)
    CHAR m_attackFileDigit; // file digit of sequence 8 ('3' or '4')
    BOOL m_bSecondPrefix; // a second layer is drawn
    CString m_secondPrefix;
    CVidCell* m_currentVidCellSecond; // second-layer cell drawn now
    CVidCell* m_currentVidCellSecondBase; // second-layer cell of the current group
    CVidCell m_g1VidCellSecond;
    CVidCell m_g2VidCellSecond;
    BOOL m_bPaletteFaultLogged; // the palette image's fault was logged once
};
