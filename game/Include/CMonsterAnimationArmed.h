// CMonsterAnimationArmed: what the armed monster figures of ids 0xA000 (CMonsterAnimationA000)
// and 0x2000 (CMonsterAnimation2000) share: two BAM groups with a weapon layer over the body.
//
// Group 1 (prefix + "G1") holds walking, standing, casting, damage, dying and lying, group 2
// ("G2") the attacks and shooting. Each group is split into a base BAM holding the directions
// from south to north-north-east and an extension BAM ("G1E", "G2E") holding the eastern ones.
// BAM sequences come in rows of eight: sequence = row * 8 + column; the base BAM holds columns 0
// to 4, the extension BAM 5 to 7. Unmirrored the column of direction d is d / 2; with "Sprite
// Mirror" on the extension BAMs are never bound and directions 10 to 15 show columns 3, 3, 2, 2,
// 1, 1 of the base BAM mirrored, without shadows.
//
// The weapon: four more BAMs of the same layout, prefix + the first letter of the weapon's code
// + "G1", "G2", "G1E", "G2E", bound when a weapon of one of the kind's two codes is equipped. A
// weapon is present while m_currentVidCellWeapon is set and shown while it is present and
// m_renderWeapons is set (it is hidden while the figure lies, falls or twitches, but still
// steps). It is drawn in front of or behind the body by the direction's column and the item's
// in-front flag.
//
// Colours: with false colour the body and weapon take the creature's colour ranges through
// m_charPalette and m_weaponPalette (which their cells share) and the colour operations act on
// single ranges; without (two 0x2000 kinds) the cells keep their BAMs' colours and effects act on
// the whole palette through tints. The range byte's high nibble: 0x00 body, 0x10 weapon; 0x20
// and 0x30 change nothing.
//
// Values from data never stop the game: a sequence 0 or above 16 acts as ready, a facing above 15
// is reduced to the compass, a part nibble above 0x30, a range of 7 or more or an effect kind the
// cells lack changes nothing; each is logged once a call (LogDataFault). A weapon code the kind
// does not know is no weapon.
//
// Other names of the slots: ClearColorEffects(All) is ResetColorEffect(All), GetCurrentResRefs is
// GetCurrentResRef.
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it (updates on
// the game loop, drawing on the main thread).
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CMonsterAnimationArmed : public CAnimationBase {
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

    // Part bytes (high nibble of a range byte).
    static constexpr BYTE PART_BODY = 0x00;
    static constexpr BYTE PART_WEAPON = 0x10;
    static constexpr BYTE PART_LAST = 0x30;

    // Item flag: the weapon is drawn in front of the body in the side views.
    static constexpr DWORD ITEM_FLAGS_INFRONT = 0x80;
    // Render flags added by the figure (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;
    // BAM sequences a row.
    static constexpr SHORT COLUMNS = 8;

    ~CMonsterAnimationArmed() override;

    // ---- overrides shared by both families (slot order) ------------------------------------------

    // The body's frame, widened by the shown weapon's (common centre, the larger extent).
    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    // Shows the weapon of a code of the kind (empty or unknown: no weapon); the item flags'
    // in-front bit; the attack record must not be NULL and is not read.
    void EquipWeapon(const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags,
        const WORD* pAttackProb) override;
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
    void SetColorRange(BYTE range, BYTE colour) override;
    void SetColorRangeAll(BYTE colour) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CVidCell* m_currentVidCell; // body cell drawn now; never NULL
    CVidCell* m_currentVidCellBase; // base cell of the current group
    CVidCell* m_currentVidCellExtend; // extension cell of the current group
    CVidCell m_g1VidCellBase;
    CVidCell m_g1VidCellExtend; // bound only with "Sprite Mirror" off
    CVidCell m_g2VidCellBase;
    CVidCell m_g2VidCellExtend;
    CVidPalette m_charPalette; // body palette, in the body cells with false colour
    CVidCell* m_currentVidCellWeapon; // weapon cell drawn now; NULL: no weapon
    CVidCell* m_currentVidCellWeaponBase; // weapon cells of the current group
    CVidCell* m_currentVidCellWeaponExtend;
    CVidCell m_g1VidCellWeaponBase;
    CVidCell m_g1VidCellWeaponExtend;
    CVidCell m_g2VidCellWeaponBase;
    CVidCell m_g2VidCellWeaponExtend;
    CVidPalette m_weaponPalette; // in the weapon cells with false colour
    SHORT m_currentBamSequence; // row of the current sequence, 0 to 5
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_renderWeapons; // FALSE while the weapon is hidden
    BOOL m_weaponInFront; // the equipped item's in-front flag
    BYTE m_weaponCodeIndex; // which of the kind's codes the weapon has (0xA000 only)
    BYTE m_extendDirectionTest; // 9: the last direction drawn from the base cells
    CString m_weaponResRefs[2]; // the kind's weapon codes; an empty one matches nothing
    BOOL m_falseColor;
    BYTE m_invulnerable; // 0x2000 only
    BOOL m_bSecondAttack; // 0x2000 only: group 2 row 2 is a second attack, not shooting

protected:
    // Defaults only; the family constructor fills the kind's members and calls Construct.
    CMonsterAnimationArmed();

    // Construction after the kind's members are set (bKnown FALSE: an id without a row, logged;
    // the figure binds nothing): direction table, sound table name, selection ellipse, body cells
    // bound and coloured, weapon palette handed out, the row, shadows off with "Sprite Mirror",
    // then ChangeDirection(facing).
    void Construct(BOOL bKnown, const BYTE* colorRangeValues, WORD facing, SHORT nRow);

    // The sequence from data: 1 to 16 as asked, anything else logged and answered with ready.
    WORD CheckedSequence(WORD sequence);
    // Steps 1 to 5 of a sequence change: group 1 or 2 (body and present weapon), the row,
    // whether the weapon shows, ChangeDirection, the start frame (random when bRandom and the
    // figure was not already in that row of group 1), and one step back for the awake sequence.
    void ApplySequence(INT nGroup, SHORT nRow, BOOL bShowWeapon, BOOL bRandom, WORD result);
    // The cells of a part: body (0x00) or weapon (0x10); the extension cells only with "Sprite
    // Mirror" off. Answers their number.
    INT PartCells(BYTE part, CVidCell** apCells);
    // The column of the current facing for the cells' BAM sequence.
    SHORT DirectionColumn() const;
    // TRUE when the current facing is drawn from the extension cells.
    BOOL UsesExtension() const;
};
