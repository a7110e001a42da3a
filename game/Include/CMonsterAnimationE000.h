// CMonsterAnimationE000: the monsters of ids 0xE000 to 0xEFFF, drawn from one BAM per sequence.
//
// Fourteen body BAMs are named by the kind's four-letter prefix and a two-letter sequence suffix
// ("A1" first attack, "A2", "A3", "A4" shooting, "Gu" getting up, "Sl" sleeping, "De" dying,
// "GH" hit, "Sd" pause, "Sc" standing ready, "Sp" conjuring, "Ca" casting, "Tw" twitching, "Wk"
// walking). Each holds eight BAM sequences, one per pair of facings: the base BAM serves the
// facings 0 (south) to 9 (north-north-east), an extension BAM (suffix + "E") facings 10 to 15.
// With "Sprite Mirror" on no extension BAM is bound: facings 10 to 15 show the base BAM's
// sequences 3, 3, 2, 2, 1, 1 mirrored, without shadows.
//
// "A2", "A3", "A4", "Sp" and "Ca" are optional: they (and their "E" images) are looked up without
// the missing-resource line, and a sequence whose optional BAM did not load falls back to "A1" or
// "Sc". A pair is loaded when its base cell holds a resource.
//
// The weapon layer: twelve more BAM pairs (none for "De" and "Tw"), prefix + the first letter of
// the item's animation code + suffix, bound by EquipWeapon when the kind has the code's "A1" BAM.
// A weapon is present while m_currentVidCellWeapon is set and shown while it is present and
// m_renderWeapons is set (dying and twitching hide it; it still steps). It is drawn in front of
// or behind the body by the facing and the item's in-front flag (0x80).
//
// The family has no colour ranges: colour effects act on the whole palette of the body's or the
// weapon's cells (range byte 0x00 the body, 0x10 the weapon; the low nibble is not read; 0x20 and
// 0x30 change nothing).
//
// Values from data never stop the game: an id without a row (IsSupportedId) is logged and binds
// nothing, a sequence 0 or above 16 acts as ready, a facing above 15 is reduced to the compass, a
// part nibble above 0x30 or an effect kind the cells lack changes nothing, the footstep of the
// kind 0xF (which has none) is the empty name; each is logged once a call (LogDataFault).
//
// Other names of the slots: DetectedByInfravision is IsDetectedByInfravision, ClearColorEffects
// (All) is ResetColorEffect(All), GetAwakeInReverse is IsAwakeReversed, GetCurrentResRefs is
// GetCurrentResRef.
//
// Who implements what:
//   game/anim/CMonsterAnimationE000.cpp            the id table and construction
//   game/anim/CMonsterAnimationE000_Sequence.cpp   sequences, facings, the weapon layer, frames
//   game/anim/CMonsterAnimationE000_Render.cpp     drawing, colours, part queries, footsteps
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it (updates on
// the game loop, drawing on the main thread).
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimationE000 : public CAnimationBase {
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

    // The sequence suffixes, in the order of the cells.
    enum ESuffix {
        SUFFIX_A1,
        SUFFIX_A2,
        SUFFIX_A3,
        SUFFIX_A4,
        SUFFIX_GU,
        SUFFIX_SL,
        SUFFIX_DE,
        SUFFIX_GH,
        SUFFIX_SD,
        SUFFIX_SC,
        SUFFIX_SP,
        SUFFIX_CA,
        SUFFIX_TW,
        SUFFIX_WK,
        SUFFIX_COUNT
    };

    // Part bytes (high nibble of a range byte).
    static constexpr BYTE PART_BODY = 0x00;
    static constexpr BYTE PART_WEAPON = 0x10;
    static constexpr BYTE PART_LAST = 0x30;
    // Item flag: the weapon is drawn in front of the body in the side views.
    static constexpr DWORD ITEM_FLAGS_INFRONT = 0x80;
    // Render flag added for a mirrored facing (value of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // TRUE for the ids of the table: every kind but 0x1 with its listed variants (the low digit
    // read only for the kind 0x0 variant 0xF, whose rows are 0 to 2), the kind 0xF whole.
    static BOOL IsSupportedId(WORD animationID);

    // The kind's members, the body BAMs bound (the extension BAMs only with "Sprite Mirror" off),
    // standing ready at the facing. colorRangeValues is not read.
    CMonsterAnimationE000(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    // The members' own destructors give every cell's resources back.
    ~CMonsterAnimationE000() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    // The body's frame, widened by the shown weapon's (the larger centre, the extent of both).
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    // Binds the weapon layer of the code's first letter (empty or without an "A1" BAM for the
    // kind: no weapon, the weapon BAMs' requests given back, their names kept); the in-front bit
    // of the item flags. The attack record must not be NULL and is not read.
    void EquipWeapon(const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags,
        const WORD* pAttackProb) override;
    // NULL for every part (no palettes of its own).
    CVidPalette* GetPartPalette(BYTE part) override;
    // Part 0x00: the prefix; 0x10 to 0x30: "".
    CString GetPartResRef(BYTE part) override;
    BYTE DetectedByInfravision() override;
    // "WAL_26" (kind 0x4, two variants) or "WAL_09" (four) with a variant letter, the last
    // variant the bare stem: a new buffer (see CAnimationBase). The terrain is not read.
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    // TRUE while "Sprite Mirror" is on and the facing is above 9.
    int IsMirroring() override;
    int IsBeginningOfSequence() override;
    int IsEndOfSequence() override;
    int IsFrameInSequence() override;
    // Body and present weapon (shown or not) step together.
    void IncrementFrame() override;
    void DecrementFrame() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    void ClearColorEffects(BYTE range) override;
    void ClearColorEffectsAll() override;
    void SetColorEffect(BYTE effectType, BYTE range, COLORREF tint, BYTE periodLength) override;
    void SetColorEffectAll(BYTE effectType, COLORREF tint, BYTE periodLength) override;
    WORD SetSequence(WORD sequence) override;
    // 0: waking plays the "Gu" BAM forwards.
    SHORT GetAwakeInReverse() override;
    // The body cell's BAM sequence and frame; TRUE.
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    // The body's and the present weapon's BAM names ("" without a weapon), two empty names; TRUE.
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- the cells by suffix ---------------------------------------------------------------------

    // The body cells of a suffix; the weapon cells (NULL for "De" and "Tw").
    CVidCell* BodyBase(INT nSuffix);
    CVidCell* BodyExtend(INT nSuffix);
    CVidCell* WeaponBase(INT nSuffix);
    CVidCell* WeaponExtend(INT nSuffix);
    // The suffix of a body cell or weapon cell of this object (-1 for another).
    INT SuffixOf(const CVidCell* pCell);
    // The two letters of a suffix ("A1" ...); whether its BAMs are optional.
    static const char* SuffixName(INT nSuffix);
    static BOOL IsOptionalSuffix(INT nSuffix);

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CVidCell* m_currentVidCell; // body cell drawn now; never NULL
    CVidCell* m_currentVidCellBase; // body pair of the current sequence
    CVidCell* m_currentVidCellExtend;
    CVidCell m_a1VidCellBase;
    CVidCell m_a1VidCellExtend; // the extension cells are bound only with "Sprite Mirror" off
    CVidCell m_a2VidCellBase;
    CVidCell m_a2VidCellExtend;
    CVidCell m_a3VidCellBase;
    CVidCell m_a3VidCellExtend;
    CVidCell m_a4VidCellBase;
    CVidCell m_a4VidCellExtend;
    CVidCell m_guVidCellBase;
    CVidCell m_guVidCellExtend;
    CVidCell m_slVidCellBase;
    CVidCell m_slVidCellExtend;
    CVidCell m_deVidCellBase;
    CVidCell m_deVidCellExtend;
    CVidCell m_ghVidCellBase;
    CVidCell m_ghVidCellExtend;
    CVidCell m_sdVidCellBase;
    CVidCell m_sdVidCellExtend;
    CVidCell m_scVidCellBase;
    CVidCell m_scVidCellExtend;
    CVidCell m_spVidCellBase;
    CVidCell m_spVidCellExtend;
    CVidCell m_caVidCellBase;
    CVidCell m_caVidCellExtend;
    CVidCell m_twVidCellBase;
    CVidCell m_twVidCellExtend;
    CVidCell m_wkVidCellBase;
    CVidCell m_wkVidCellExtend;
    CVidCell* m_currentVidCellWeapon; // weapon cell drawn now; NULL: no weapon
    CVidCell* m_currentVidCellWeaponBase; // weapon pair of the current sequence; NULL without a weapon
    CVidCell* m_currentVidCellWeaponExtend;
    CVidCell m_a1VidCellWeaponBase;
    CVidCell m_a1VidCellWeaponExtend;
    CVidCell m_a2VidCellWeaponBase;
    CVidCell m_a2VidCellWeaponExtend;
    CVidCell m_a3VidCellWeaponBase;
    CVidCell m_a3VidCellWeaponExtend;
    CVidCell m_a4VidCellWeaponBase;
    CVidCell m_a4VidCellWeaponExtend;
    CVidCell m_guVidCellWeaponBase;
    CVidCell m_guVidCellWeaponExtend;
    CVidCell m_slVidCellWeaponBase;
    CVidCell m_slVidCellWeaponExtend;
    CVidCell m_ghVidCellWeaponBase;
    CVidCell m_ghVidCellWeaponExtend;
    CVidCell m_sdVidCellWeaponBase;
    CVidCell m_sdVidCellWeaponExtend;
    CVidCell m_scVidCellWeaponBase;
    CVidCell m_scVidCellWeaponExtend;
    CVidCell m_spVidCellWeaponBase;
    CVidCell m_spVidCellWeaponExtend;
    CVidCell m_caVidCellWeaponBase;
    CVidCell m_caVidCellWeaponExtend;
    CVidCell m_wkVidCellWeaponBase;
    CVidCell m_wkVidCellWeaponExtend;
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_renderWeapons; // FALSE while dying and twitching
    BOOL m_weaponInFront; // the equipped item's in-front flag
    BYTE m_detectedByInfravision;
    BYTE m_extendDirectionTest; // 9: the last facing drawn from the base cells
    // Footsteps of the kind (NULL stem: the kind 0xF, or an id without a row).
    const char* m_walkingStem;
    BYTE m_walkingVariants;

private:
    // The sequence from data: 1 to 16 as asked, anything else logged and answered with ready.
    WORD CheckedSequence(WORD sequence);
    // Whether the suffix's base cell holds a resource.
    BOOL IsLoaded(INT nSuffix);
    // The cells of a part: body (0x00) or weapon (0x10), the extension cells only with "Sprite
    // Mirror" off. Answers their number.
    INT PartCells(BYTE part, CVidCell** apCells);
    // The BAM sequence of the current facing: facing / 2, or ((17 - facing) % 16) / 2 mirrored.
    WORD DirectionColumn() const;
    // TRUE when the current facing is drawn from the extension cells.
    BOOL UsesExtension() const;
    // No weapon: the pointers cleared and the weapon BAMs' requests given back (names kept).
    void UnbindWeapon();
};
