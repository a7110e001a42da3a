// CAmbientAnimation: the ambient life of towns and countryside, in two families that share this
// class: CAmbientAnimationLow (ids 0xB000 to 0xBFFF: cattle, horses and townsfolk in the
// lower-detail images, prefixes ending in L) and CAmbientAnimationHigh (ids 0xC000 to 0xCFFF:
// bats, cats, chickens, rats, squirrels and townsfolk in the higher-detail images, prefixes
// ending in H; with a sound table, footsteps by terrain, flying bats and a move type).
//
// Both draw the directions up to m_lastDrawnDirection (7 low, 9 high) from the BAM prefix + "G1",
// eight cycles a group: cycle = group * 8 + d / 2. The directions above it come, when "Sprite
// Mirror" is clear, from a second BAM prefix + "G1E" with the same layout; when it is set only
// "G1" is loaded and they are drawn mirrored from cycle group * 8 + (15 - d) / 2 (low) or
// group * 8 + (17 - d) / 2 (high). The setting is read at construction ("Sprite Mirror" is
// settled at start-up). Without mirroring every colour operation acts on both images.
//
// Groups, low: 0 stand (2, 3, 7 and every other sequence, walk included, shown as 7), 1 pause
// (6), 2 damage (4), 3 lying (1, 5, 16), 4 repeated idle (9). High: 0 walk (10), 1 stand (2, 3,
// 7, others shown as 7), 2 pause (6), 3 damage (4), 4 lying (1, 5, 16), 5 repeated idle (9); a
// creature on the top list (the flying bat) shows every sequence but 10 as 7.
//
// The invulnerable flag of the children is cleared when the game's "Memory Level" is not 0
// (read at construction). IsSupportedId answers each family's id table (second nibble 0 to 7
// low, 0 to 11 high).
//
// Threads: no lock of its own; it runs on the threads of the creature that owns it.
#pragma once

#include "CSingleBodyAnimation.h"
#include "CVidCell.h"
#include "PlTypes.h"
#include "afx/CString.h"

class CAmbientAnimation : public CSingleBodyAnimation {
public:
    ~CAmbientAnimation() override;

    // ---- overrides (slot order) ------------------------------------------------------------------

    void ChangeDirection(SHORT direction) override;
    int IsInvulnerable() override;
    // "Sprite Mirror" set and the direction above the last drawn one.
    int IsMirroring() override;
    void Render(COmnara* pViewport, CVidMode* pVidMode, INT nSurface, RECT& rFx, const POINT& ptPos,
        const POINT& ptCenter, DWORD dwRenderFlags, COLORREF rgbTint, const RECT& rClip, BYTE nFillMode,
        BOOL bUnlockWithRect, LONG zOffset, BYTE nTransparency) override;
    // The group of the sequence (see the header); pause and stand start at a random frame unless
    // the creature already was in that group, the others at frame 0; awake then steps back once.
    // A sequence outside 1 to 16 is logged and taken as 7.
    WORD SetSequence(WORD sequence) override;

    // ---- members, in declaration order -----------------------------------------------------------
    CVidCell* m_currentVidCellBase; // &m_g1VidCellBase
    CVidCell* m_currentVidCellExtend; // &m_g1VidCellExtend
    CVidCell m_g1VidCellBase; // prefix + "G1"
    CVidCell m_g1VidCellExtend; // prefix + "G1E", only without sprite mirroring
    int m_bInvulnerable;
    BOOL m_bMirrorSprites; // "Sprite Mirror" as it was at construction

protected:
    // The shared part of construction: the members' defaults for a family whose last drawn
    // direction is nLastDrawn and whose "stand" group is nStandGroup.
    CAmbientAnimation(WORD animationID, BYTE nLastDrawn, WORD nStandGroup);
    // The second half of construction, after the family applied its id table: the ellipse, the
    // images of the prefix (none for an empty one), the palette, the group and the direction.
    void FinishConstruction(const CString& sPrefix, const BYTE* colorRangeValues, WORD facing);
    // The group a sequence shows in and the sequence shown (see the header).
    virtual WORD GroupOf(WORD& sequence) const = 0;
    // The mirrored cycle column of a direction above the last drawn one.
    virtual WORD MirroredColumn(WORD direction) const = 0;
    // Whether this creature is drawn as a flyer (no shadow, own tint, no walls).
    virtual BOOL IsFlyer() const { return FALSE; }

    WORD m_nStandGroup;
    WORD m_nPauseGroup;
};

class CAmbientAnimationLow : public CAmbientAnimation {
public:
    static constexpr WORD GROUP_STAND = 0;
    static constexpr WORD GROUP_PAUSE = 1;
    static constexpr WORD GROUP_DAMAGE = 2;
    static constexpr WORD GROUP_LYING = 3;
    static constexpr WORD GROUP_TWITCH = 4;

    static BOOL IsSupportedId(WORD animationID);

    // Builds the creature of the id with its seven colour values (must not be NULL) and facing.
    CAmbientAnimationLow(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CAmbientAnimationLow() override;

    BYTE GetCurrentSequenceAndFrame(SHORT& sequence, SHORT& frame) override;
    BYTE GetCurrentResRefs(CString& body, CString& part2, CString& part3, CString& part4) override;

protected:
    WORD GroupOf(WORD& sequence) const override;
    WORD MirroredColumn(WORD direction) const override;
};

class CAmbientAnimationHigh : public CAmbientAnimation {
public:
    static constexpr WORD GROUP_WALK = 0;
    static constexpr WORD GROUP_STAND = 1;
    static constexpr WORD GROUP_PAUSE = 2;
    static constexpr WORD GROUP_DAMAGE = 3;
    static constexpr WORD GROUP_LYING = 4;
    static constexpr WORD GROUP_TWITCH = 5;

    static BOOL IsSupportedId(WORD animationID);

    // Builds the creature of the id with its seven colour values (must not be NULL) and facing.
    CAmbientAnimationHigh(WORD animationID, const BYTE* colorRangeValues, WORD facing);
    ~CAmbientAnimationHigh() override;

    // Part 0x00: m_palette when false colour, else NULL; the equipment parts NULL; a part above
    // 0x30 is logged and answers NULL.
    CVidPalette* GetPartPalette(BYTE part) override;
    // Part 0x00: the prefix; the equipment parts ""; a part above 0x30 is logged and answers "".
    CString GetPartResRef(BYTE part) override;
    // Not for a creature on the top list.
    BYTE DetectedByInfravision() override;
    BYTE GetListType() override;
    int GetMoveType() override;
    // A footstep by the kind and the terrain: the animals none (the static empty name), some
    // townsfolk "WAL_24", the others the terrain's stem; four variants, the last the bare stem;
    // NULL for the silent terrains and, with a warning, for a code above 15. The caller deletes a
    // new name with delete[].
    char* GetWalkingSound(SHORT terrain) override;

    // ---- members (after the shared ones) ---------------------------------------------------------
    CString m_animationPrefix; // the BAM prefix, also the sound table's name
    int m_moveType;
    BYTE m_listType;

protected:
    WORD GroupOf(WORD& sequence) const override;
    WORD MirroredColumn(WORD direction) const override;
    BOOL IsFlyer() const override { return m_listType == LIST_TOP; }
};
