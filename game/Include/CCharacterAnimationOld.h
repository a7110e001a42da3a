// CCharacterAnimationOld: the older layout of the character figure, animation ids 0x5000 to 0x6FFF
// with class digit 4 and race digit 0 to 6 (any sex digit).
//
// A figure is drawn from five layers that always show the same row, facing and frame: the shadow
// (drawn first, without a palette of its own), the body in an armour level given by a digit, and
// the weapon, shield and helmet layers, each named after the equipped item's two-letter animation
// code and each with a palette of seven colour ranges. Every image comes as a pair: a base image
// for the facings 0 to 9 and an extend image (the name + "E") for the facings 10 to 15. With
// "Sprite Mirror" on (settled at start-up; read at construction) the extend images of body and
// parts are never bound and the facings 10 to 15 are drawn as mirror images of base facings; the
// shadow then binds extend images named + "X" and is never drawn mirrored.
//
// Each BAM holds rows of eight sequences, one a column: row r, column c is BAM sequence r * 8 + c.
// Column c shows the facing 2c (the odd facings of the walking row from the "W2" pair). Groups of
// images per layer (a tick: the layer has it):
//
//   group  role                                         body weapon shield helmet shadow
//   G1     standing, even walking facings, ready, ...    x     x      x      x      x
//   W2     odd walking facings                           x     x      x      x      x
//   CA     casting                                       x                   x      x
//   A1     attack pair 1 (slash, shooting)               x     x      x      x      x
//   A3     attack pair 2 (backslash)                     x     x      x      x      x
//   A5     attack pair 3 (jab)                           x     x      x      x      x
//
// The attack pairs hold "A1", "A3" and "A5" or other images by the attack style m_weaponCode
// (bits 0x04, 0x08, 0x10 one-handed slash, backslash, jab "A1" "A3" "A5"; bits 0x20, 0x40, 0x80
// two-handed "A2" "A4" "A6"; value 1 bow "SA", 2 crossbow "SX", 3 one-handed launcher "A1", each
// in attack pair 1); the shield takes only the one-handed rows and the launcher's.
//
// Overrides keep the base class's slot names. Other names for the same slots: DetectedByInfravision
// is IsDetectedByInfravision; ClearColorEffects(All) is ResetColorEffect(All); GetCurrentResRefs
// is GetCurrentResRef; SetDirectionTable is SetDirectionOffsets; m_walkingSoundFreq is
// m_walkingSoundFrequency; m_fallingSound is m_pFallingSound; CAnimationBase::m_resRef (the
// sound table's name, hidden by this class's body prefix) is m_resRefSounds.
//
// Binding, colour ranges, sounds and faults go through the shared helpers of CAnimationBase
// (BindCell silently: a figure's missing images are not reported; ReleaseCell gives back a
// request once, keeping the name; ApplyColorRanges and SetPaletteRange; NewVariantSoundName;
// LogDataFault). Checks that data can reach (animation ids from creature files, sequences, range
// and part bytes from effects, codes, flags and attack records from item files) never end the
// game: each logs one line naming the animation id and the value and goes on as documented at
// the operation.
//
// Who implements what:
//   game/anim/CCharacterAnimationOld.cpp           construction, the id table, names, simple slots
//   game/anim/CCharacterAnimationOld_Sequence.cpp  SetSequence, ChangeDirection, frame steps
//   game/anim/CCharacterAnimationOld_Render.cpp    bounds, Render, colours, part queries
//   game/anim/CCharacterAnimationOld_Armor.cpp     armour, helmet, shield, sounds
//   game/anim/CCharacterAnimationOld_Weapon.cpp    EquipWeapon
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CAnimationBase.h"
#include "CVidCell.h"
#include "CVidPalette.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CCharacterAnimationOld : public CAnimationBase {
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

    // Attack styles (m_weaponCode): bits of the melee kinds, and the shooting values.
    static constexpr BYTE WEAPON_SLASH = 0x04;
    static constexpr BYTE WEAPON_BACKSLASH = 0x08;
    static constexpr BYTE WEAPON_JAB = 0x10;
    static constexpr BYTE WEAPON_SLASH_2H = 0x20;
    static constexpr BYTE WEAPON_BACKSLASH_2H = 0x40;
    static constexpr BYTE WEAPON_JAB_2H = 0x80;
    static constexpr BYTE WEAPON_TWOHANDED_MASK = 0xE0;
    static constexpr BYTE WEAPON_BOW = 1;
    static constexpr BYTE WEAPON_CROSSBOW = 2;
    static constexpr BYTE WEAPON_LAUNCHER = 3;
    static constexpr BYTE WEAPON_INITIAL = 0x1C;

    // Item flags read by EquipWeapon: the weapon takes both hands; its layer is drawn in front of
    // the body in the side facings.
    static constexpr DWORD ITEM_FLAGS_TWOHANDED = 0x2;
    static constexpr DWORD ITEM_FLAGS_INFRONT = 0x80;

    // Render flag added for mirrored facings (value of the video subsystem).
    static constexpr DWORD RENDER_MIRROR = 0x10;

    // Eight direction columns per row; facings above EXTEND_DIRECTION_TEST use the extend images
    // or mirroring.
    static constexpr SHORT DIRECTION_COLUMNS = 8;
    static constexpr BYTE EXTEND_DIRECTION_TEST = 9;

    // Layers and groups of images (Cell).
    enum ELayer { LAYER_BODY, LAYER_WEAPON, LAYER_SHIELD, LAYER_HELMET, LAYER_SHADOW, LAYER_COUNT };
    enum EGroup { GROUP_G1, GROUP_W2, GROUP_CA, GROUP_A1, GROUP_A3, GROUP_A5, GROUP_COUNT };

    // TRUE for the ids this layout draws: family digit 5 or 6, class digit 4, race digit 0 to 6.
    static BOOL IsSupportedId(WORD animationID);

    // Builds the figure of the id with the creature's seven colour values (must not be NULL) and
    // the facing (0 to 15; the factory reduces it). Built for another id (tests), the figure logs
    // one line and keeps every image without a resource.
    CCharacterAnimationOld(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CCharacterAnimationOld() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void GetCurrentCenter(RECT& frameRect, POINT& center, LONG zOffset) override;
    void CalculateBoundsRect(
        RECT& out, const POINT& pos, const POINT& center, LONG zOffset, LONG width, LONG height) override;
    void ChangeDirection(SHORT direction) override;
    void EquipArmor(CHAR armorLevel, const BYTE* colorRangeValues) override;
    void EquipHelmet(const CString& resref, const BYTE* colorRangeValues) override;
    void EquipShield(const CString& resref, const BYTE* colorRangeValues) override;
    void EquipWeapon(const CString& resref, const BYTE* colorRangeValues, DWORD itemFlags,
        const WORD* pAttackProb) override;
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

    // ---- own helpers -------------------------------------------------------------------------------

    // The image of a layer's group, base or extend; NULL for a group the layer does not have
    // (weapon and shield have no casting pair).
    CVidCell* Cell(INT nLayer, INT nGroup, BOOL bExtend);
    // The group suffix the attack style puts into attack pair nPair (0 to 2) of a layer; NULL when
    // no row of the style names that pair for the layer (the pair keeps what it holds).
    const char* AttackSuffix(INT nPair, BOOL bShield) const;
    // The body image name of a group suffix: m_resRef + m_armorLevel + group.
    CString BodyName(const char* group) const;
    // Binds a base image to prefix + suffix and, with "Sprite Mirror" off, its extend image to
    // prefix + suffix + "E".
    void BindPair(CVidCell* pBase, CVidCell* pExtend, const CString& sPrefix, const char* szSuffix);
    // Binds a layer's general pairs (G1, W2 and, where it has one, CA) and its attack pairs by
    // the attack style, to sPrefix + group.
    void BindLayer(INT nLayer, const CString& sPrefix);
    // The walking test: the body shows its G1 pair on row 0, or its W2 pair.
    BOOL IsWalking() const;
    // The BAM sequence of a body or part layer for the current row and facing (the mirrored column
    // formula under mirroring).
    WORD LayerSequence() const;
    // Points a present part layer's current image at its base or extend image by the facing and
    // puts it on the body's sequence and frame.
    void AlignPart(CVidCell*& pCurrent, CVidCell* pBase, CVidCell* pExtend);
    // Binds (bBind) or releases the images of attack kind nKind (0 slash, 1 backslash, 2 jab) with
    // the suffix s: body, shadow, weapon (bWeapon: bound, else released), shield (bShield and a
    // shield present) and helmet (when present). EquipWeapon only.
    void BindAttackKind(INT nKind, const char* s, const CString& sWeaponPrefix, BOOL bWeapon, BOOL bShield);
    void ReleaseAttackKind(INT nKind);
    // The images of a layer in every group: base images and, with "Sprite Mirror" off, extend
    // images (the ones that take colours and requests); apCells holds 2 * GROUP_COUNT.
    INT LayerImages(INT nLayer, CVidCell** apCells);
    // Gives back the requests of the layer's images; they keep their names. An unequipped shield
    // or helmet.
    void ReleaseLayer(INT nLayer);

    // ---- members, in declaration order -----------------------------------------------------------
    CString m_resRef; // body BAM prefix (hides the base's sound-table name: CAnimationBase::m_resRef)
    CString m_resRefShadow; // shadow BAM prefix ("CSHD", "SSHD")
    CString m_resRefWeapon; // weapon and shield BAM prefix ("WPM", "WPL")
    CString m_resRefHelmet; // helmet BAM prefix
    CHAR m_armorLevel; // '1'
    CHAR m_armorMaxLevel; // '1' for every id of this layout
    CVidCell* m_currentVidCell; // body image drawn now; never NULL after construction
    CVidCell* m_currentVidCellBase; // base image of the body pair chosen by the sequence
    CVidCell* m_currentVidCellExtend; // its extend image
    CVidCell m_g1VidCellBase;
    CVidCell m_g1VidCellExtend;
    CVidCell m_w2VidCellBase;
    CVidCell m_w2VidCellExtend;
    CVidCell m_caVidCellBase;
    CVidCell m_caVidCellExtend;
    CVidCell m_a1VidCellBase;
    CVidCell m_a1VidCellExtend;
    CVidCell m_a3VidCellBase;
    CVidCell m_a3VidCellExtend;
    CVidCell m_a5VidCellBase;
    CVidCell m_a5VidCellExtend;
    CVidPalette m_charPalette;
    CString m_weaponResRef; // animation code of the wielded weapon, empty when none
    CVidCell* m_currentVidCellWeapon; // NULL: no weapon layer
    CVidCell* m_currentVidCellWeaponBase;
    CVidCell* m_currentVidCellWeaponExtend;
    CVidCell m_g1VidCellWeaponBase;
    CVidCell m_g1VidCellWeaponExtend;
    CVidCell m_w2VidCellWeaponBase;
    CVidCell m_w2VidCellWeaponExtend;
    CVidCell m_a1VidCellWeaponBase;
    CVidCell m_a1VidCellWeaponExtend;
    CVidCell m_a3VidCellWeaponBase;
    CVidCell m_a3VidCellWeaponExtend;
    CVidCell m_a5VidCellWeaponBase;
    CVidCell m_a5VidCellWeaponExtend;
    CVidPalette m_weaponPalette;
    CString m_shieldResRef; // code of the shield, empty when none
    CVidCell* m_currentVidCellShield; // NULL: no shield layer
    CVidCell* m_currentVidCellShieldBase;
    CVidCell* m_currentVidCellShieldExtend;
    CVidCell m_g1VidCellShieldBase;
    CVidCell m_g1VidCellShieldExtend;
    CVidCell m_w2VidCellShieldBase;
    CVidCell m_w2VidCellShieldExtend;
    CVidCell m_a1VidCellShieldBase;
    CVidCell m_a1VidCellShieldExtend;
    CVidCell m_a3VidCellShieldBase;
    CVidCell m_a3VidCellShieldExtend;
    CVidCell m_a5VidCellShieldBase;
    CVidCell m_a5VidCellShieldExtend;
    CVidPalette m_shieldPalette;
    CString m_helmetResRef; // code of the helmet, empty when none
    CVidCell* m_currentVidCellHelmet; // NULL: no helmet layer
    CVidCell* m_currentVidCellHelmetBase;
    CVidCell* m_currentVidCellHelmetExtend;
    CVidCell m_g1VidCellHelmetBase;
    CVidCell m_g1VidCellHelmetExtend;
    CVidCell m_w2VidCellHelmetBase;
    CVidCell m_w2VidCellHelmetExtend;
    CVidCell m_caVidCellHelmetBase;
    CVidCell m_caVidCellHelmetExtend;
    CVidCell m_a1VidCellHelmetBase;
    CVidCell m_a1VidCellHelmetExtend;
    CVidCell m_a3VidCellHelmetBase;
    CVidCell m_a3VidCellHelmetExtend;
    CVidCell m_a5VidCellHelmetBase;
    CVidCell m_a5VidCellHelmetExtend;
    CVidPalette m_helmetPalette;
    CVidCell* m_currentVidCellShadow; // shadow image drawn now; never NULL after construction
    CVidCell* m_currentVidCellShadowBase;
    CVidCell* m_currentVidCellShadowExtend;
    CVidCell m_g1VidCellShadowBase;
    CVidCell m_g1VidCellShadowExtend;
    CVidCell m_w2VidCellShadowBase;
    CVidCell m_w2VidCellShadowExtend;
    CVidCell m_caVidCellShadowBase;
    CVidCell m_caVidCellShadowExtend;
    CVidCell m_a1VidCellShadowBase;
    CVidCell m_a1VidCellShadowExtend;
    CVidCell m_a3VidCellShadowBase;
    CVidCell m_a3VidCellShadowExtend;
    CVidCell m_a5VidCellShadowBase;
    CVidCell m_a5VidCellShadowExtend;
    SHORT m_currentBamSequence; // the row
    SHORT m_currentBamDirection; // facing 0 to 15
    BOOL m_renderWeapons; // weapon and shield layers drawn and counted in the bounds
    BOOL m_renderHelmet;
    BOOL m_equipHelmet; // FALSE: every helmet operation does nothing
    BOOL m_weaponInFront; // side facings draw the weapon last instead of first
    BOOL m_falseColor; // the body palette takes colour ranges and per-range effects
    BYTE m_weaponCode; // attack style, selects the attack images
    BYTE m_extendDirectionTest; // 9
    BYTE m_detectedByInfravision;
    BYTE m_invulnerable; // always 0
    BYTE m_canLieDown;
    // "Sprite Mirror" as it was at construction. EquipWeapon, like every other member, binds and
    // draws by this copy rather than by the option's value at the call: the option is read from
    // the ini file (or forced on for low memory) once at start-up, before any figure is built, so
    // the two never differ in a run, and a figure whose images were bound under one setting is
    // never half rebound under the other.
    BOOL m_bSpriteMirror;
};
