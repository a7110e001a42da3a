// CCharacterAnimation: the paper-doll figure of the party characters, animation ids 0x5000 to
// 0x6FFF (all but class digit 4 with race digits 0 to 6, which use the older layout).
//
// A figure is drawn from up to four layers that always show the same BAM sequence, direction and
// frame: the body (one of up to four armour levels) and the weapon, shield and helmet layers,
// each a set of BAM images named after the equipped item's two-letter animation code and each
// with a palette of seven colour ranges. Every layer keeps one image per group ("G1" general
// movement, "CA" casting, three attack images); switching sequences moves pointers between those
// images, except that the body's G1 group lies in split files chosen by a digit after "G1".
// Each BAM holds groups of nine sequences, one per direction column: group g, column c is BAM
// sequence g * 9 + c; directions 9 to 15 use column 16 - direction, mirrored.
//
// The animation id reads as hexadecimal digits: family 5 or 6 (alike), class digit C =
// (id >> 8) & 0xF, sex digit S = (id >> 4) & 0xF (0 male, anything else female), race digit
// R = id & 0xF. IsSupportedId answers the class and race table; the factory builds this class
// only for ids it accepts. Built anyway for another id, the figure keeps every image without a
// resource (it draws nothing) instead of stopping the game.
//
// Overrides keep the base class's slot names. Other names for the same slots: DetectedByInfravision
// is also IsDetectedByInfravision / IsInfravisible; ClearColorEffects(All) is ResetColorEffect(All);
// IsFrameInSequence is IsCycleBoundary; GetMovingSound is GetIdleSound / GetAmbientSound;
// GetWalkingSoundFreq is GetWalkingSoundFrequency / GetFootstepInterval; GetCurrentResRefs is
// GetCurrentResRef; GetCastingOffset is GetCastFrames; GetDirectionTableEntry is GetDirectionOffset;
// SetDirectionTable is SetDirectionOffsets; GetNominalCenter is GetMaxCenter; GetAwakeInReverse
// is IsAwakeReversed / PlaysWakeBackwards; SetRenderFlag2000 is SetBrighten; GetCreatureHeight is
// GetHeightOffset; GetPersonalSpace is the movement rate (pixels per update); GetSize the
// footprint given to the search map. Render's eleventh argument (bUnlockWithRect) is the
// creature's dimmed flag: when set, the FX unlock gets the FX rectangle and the position.
//
// Checks that data can reach (animation ids from creature files, codes, flags and attack records
// from item files, range bytes from effects) never end the game: each logs one line naming the
// animation id and the value (LogDataFault) and goes on as documented at the operation.
//
// Binding images: every image goes through CAnimationBase::BindCell (silently: a figure's missing
// images are not reported), where an unchanged name changes nothing and
// a new name keeps the cell's sequence and frame; ReleaseCell gives back the image's request
// through its holder once (the name stays bound, so a later bind of the same name requests
// nothing again; drawing demands it).
//
// Who implements what:
//   game/anim/CCharacterAnimation.cpp           construction, the id table, binding, simple slots
//   game/anim/CCharacterAnimation_Sequence.cpp  SetSequence, ChangeDirection
//   game/anim/CCharacterAnimation_Render.cpp    frames, bounds, Render, current sequence and names
//   game/anim/CCharacterAnimation_Colors.cpp    colour ranges, colour effects, GetPartPalette
//   game/anim/CCharacterAnimation_Armor.cpp     armour, helmet, shield, part names, sounds
//   game/anim/CCharacterAnimation_Weapon.cpp    EquipWeapon
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CCharacterAnimation : public CAnimationBase {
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

    // Part bytes of the colour operations, GetPartPalette and GetPartResRef (high nibble).
    static constexpr BYTE PART_BODY = 0x00;
    static constexpr BYTE PART_WEAPON = 0x10;
    static constexpr BYTE PART_SHIELD = 0x20;
    static constexpr BYTE PART_HELMET = 0x30;

    // Attack styles (m_weaponCode): one-handed (initial), two-handed, bow, crossbow, one-handed
    // launcher, and the bit of two weapons.
    static constexpr BYTE WEAPON_ONEHANDED = 4;
    static constexpr BYTE WEAPON_TWOHANDED = 5;
    static constexpr BYTE WEAPON_BOW = 1;
    static constexpr BYTE WEAPON_CROSSBOW = 2;
    static constexpr BYTE WEAPON_LAUNCHER = 3;
    static constexpr BYTE MELEE_1HLR_MASK = 0x10;

    // Render flags this family adds (values of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // Nine direction columns per group; directions above m_extendDirectionTest are mirrored.
    static constexpr SHORT DIRECTION_COLUMNS = 9;

    // The class and race table: TRUE for the ids this family draws (family digit 5 or 6).
    static BOOL IsSupportedId(WORD animationID);

    // Builds the figure of the id with the creature's seven colour values (must not be NULL) and
    // the facing (0 to 15; the factory reduces it).
    CCharacterAnimation(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CCharacterAnimation() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    void EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues) override;
    void EquipHelmet(const CString& resref, const BYTE* colorRangeValues) override;
    void EquipShield(const CString& resref, const BYTE* colorRangeValues) override;
    void EquipWeapon(
        const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags, const WORD* pAttackProb) override;
    CVidPalette* GetPartPalette(BYTE part) override;
    CString GetPartResRef(BYTE part) override;
    BYTE CanLieDown() override;
    BYTE DetectedByInfravision() override;
    int GetMoveType() override;
    const char* GetArmorSound() override;
    char* GetWalkingSound(SHORT terrain) override;
    int IsFalseColor() override;
    int IsInvulnerable() override;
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
    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

    // ---- own helpers (the shared cell helpers are CAnimationBase's) ------------------------------

    // The body image name of a group suffix: m_resRef + m_armorLevel + group (e.g. "G1", "CA").
    CString BodyName(const char* group) const;

    // ---- owner AnimB ----
    // Item flags read by EquipWeapon: the weapon takes both hands; its layer is drawn in front of
    // the body in the side facings; it is held in the off hand (added by the caller).
    static constexpr DWORD ITEM_FLAGS_TWOHANDED = 0x2;
    static constexpr DWORD ITEM_FLAGS_INFRONT = 0x80;
    static constexpr DWORD ITEM_FLAGS_OFFHAND = 0x400;

    // A one-handed melee weapon in the main hand, and a melee weapon in the off hand (the shield
    // layer); called by EquipWeapon only.
    void EquipWeaponOneHanded(const CString& resref, const BYTE* colorRangeValues);
    void EquipWeaponOffHand(const CString& resref, const BYTE* colorRangeValues);
    // The direction column of the current facing: the facing, or 16 - facing when mirrored.
    SHORT DirectionColumn() const;
    // Puts a part image on the body's group, column and frame.
    void AlignWithBody(CVidCell& cell);
    // The digit of the body's G1 file (0: none), with the G1 image rebound to it.
    void SetG1Suffix(CHAR suffix);
    // Binds three attack images to prefix + s1, s3, s5 (s3 NULL: the first one only).
    void BindAttackImages(CVidCell& a1, CVidCell& a3, CVidCell& a5, const CString& sPrefix, const char* s1,
        const char* s3, const char* s5);
    // Binds three attack images to the names of the current attack style (m_weaponCode).
    void BindAttackImagesByCode(CVidCell& a1, CVidCell& a3, CVidCell& a5, const CString& sPrefix);
    static void ReleaseAttackImages(CVidCell& a1, CVidCell& a3, CVidCell& a5);
    // ---- end owner AnimB ----

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRefPaperDoll; // the figure's own prefix (race, sex, class letter)
    CString m_resRef; // body BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CString m_resRefWeapon; // weapon and shield BAM prefix ("WQL", "WQN", "WQM", "WQS")
    CString m_resRefHelmet; // helmet BAM prefix (the weapon prefix)
    CString m_resRefPaperDollShield; // "WQH" for some races, else empty
    CHAR m_armorLevel; // '1' to '4'
    CHAR m_armorMaxLevel;
    CVidCell* m_currentVidCell; // body image drawn now; never NULL after construction
    CVidCell* m_currentVidCellBase; // body image chosen by the current sequence
    CVidCell m_g1VidCellBase;
    CVidCell m_caVidCellBase;
    CVidCell m_a1VidCellBase;
    CVidCell m_a3VidCellBase;
    CVidCell m_a5VidCellBase;
    CVidPalette m_charPalette;
    CString m_weaponResRef; // animation code of the wielded weapon, empty when none
    CVidCell* m_currentVidCellWeapon; // NULL: no weapon layer
    CVidCell* m_currentVidCellWeaponBase;
    CVidCell m_g1VidCellWeaponBase;
    CVidCell m_a1VidCellWeaponBase;
    CVidCell m_a3VidCellWeaponBase;
    CVidCell m_a5VidCellWeaponBase;
    CVidPalette m_weaponPalette;
    CString m_shieldResRef; // code of the shield or the off-hand weapon, empty when none
    CVidCell* m_currentVidCellShield; // NULL: no shield layer
    CVidCell* m_currentVidCellShieldBase;
    CVidCell m_g1VidCellShieldBase;
    CVidCell m_a1VidCellShieldBase;
    CVidCell m_a3VidCellShieldBase;
    CVidCell m_a5VidCellShieldBase;
    CVidPalette m_shieldPalette;
    CString m_helmetResRef; // code of the helmet, empty when none
    CVidCell* m_currentVidCellHelmet; // NULL: no helmet layer
    CVidCell* m_currentVidCellHelmetBase;
    CVidCell m_g1VidCellHelmetBase;
    CVidCell m_caVidCellHelmetBase;
    CVidCell m_a1VidCellHelmetBase;
    CVidCell m_a3VidCellHelmetBase;
    CVidCell m_a5VidCellHelmetBase;
    CVidPalette m_helmetPalette;
    SHORT m_currentBamSequence; // the group
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_renderWeapons; // weapon and shield layers drawn
    BOOL m_renderHelmet;
    BOOL m_equipHelmet; // FALSE: every helmet operation does nothing
    BOOL m_weaponInFront; // side facings draw the weapon last instead of first
    BOOL m_falseColor;
    BYTE m_weaponCode; // attack style, selects the attack images
    BYTE m_extendDirectionTest; // 8
    BYTE m_detectedByInfravision;
    BYTE m_invulnerable;
    BYTE m_canLieDown;
    CHAR m_armorCode; // fourth prefix letter below the highest armour level
    CHAR m_armorMaxCode; // fourth prefix letter at the highest level; the paper doll's class letter
    BOOL m_splitG1; // the body's G1 group lies in split files
    CHAR m_g1Suffix; // digit after "G1" of the body's G1 and CA names; 0 none
};
