// CProjectileArea: the area-of-effect projectile of a kind-3 PRO record. It flies as a BAM
// projectile but delivers nothing on arrival: it lands, stays in the area armed, checks its
// surroundings every m_nCheckPeriod + 1 ticks and, on each trigger, explodes: every matching
// object within the explosion radius gets a sub-projectile carrying copies of its effects, and the
// explosion shows itself (sound, secondary projectile, 3D fireball, debris, visual effect). After
// its last explosion it leaves the area and the object table and deletes itself.
//
// Proximity-triggered ones (area flag bit 2) are saved with their area as a 28-byte record
// (CProjectileAreaRecord) followed, elsewhere in the file, by their effects as EFF V2.0 blocks,
// and are rebuilt by Unmarshal when the area is read.
//
// Chains: every projectile made by an explosion carries its maker's generation + 1, and the
// factory builds no area projectile of a generation above MAX_GENERATION, so a record that names
// an area projectile as its own sub-projectile cannot multiply without end.
//
// Threads: AIUpdate on the game-loop thread inside the area's tick, which holds the world
// screen's lock; Render (the BAM projectile's) on the main thread under the same lock. Objects
// examined by an explosion are held in shared access only while each is examined.
#pragma once

#include "CAIObjectType.h"
#include "CProjectileBAM.h"
#include "CResRef.h"

class CGameAIBase;
class CGameArea;

// The area file's record of an area projectile (28 bytes, little-endian):
//   0x00 8  PRO resource name           0x12 2  explosions left
//   0x08 4  offset of the effect block  0x14 2  x (position when armed, else target point)
//   0x0C 2  size of the effect block    0x16 2  y
//   0x0E 2  projectile type (0: keep)   0x18 2  z
//   0x10 2  check countdown             0x1A 1  allegiance of the target filter
//                                       0x1B 1  party slot of the source (0xFF none)
// In memory the block is held by address (m_pEffects) until the area writer replaces it by its
// offset in the file.
struct CProjectileAreaRecord {
    static constexpr DWORD SIZE = 28;

    CResRef m_proResRef;
    DWORD m_nEffectsOffset = 0;
    WORD m_nEffectsSize = 0;
    WORD m_nProjectileType = 0;
    WORD m_nCheckCountdown = 0;
    WORD m_nTriggerCount = 0;
    WORD m_x = 0;
    WORD m_y = 0;
    WORD m_z = 0;
    BYTE m_nAllegiance = 0;
    BYTE m_nOwnerSlot = 0xFF;
    // The marshalled effect block (new[]; the caller of Marshal frees it), NULL when none, and
    // its whole size, which the writer checks against the 16-bit field.
    BYTE* m_pEffects = nullptr;
    DWORD m_nEffectsBlockSize = 0;

    // Reads SIZE bytes (the caller checked they are there).
    void Read(const BYTE* p);
    // Writes SIZE bytes; the block's field gets m_nEffectsOffset.
    void Write(BYTE* p) const;
};

class CProjectileArea : public CProjectileBAM {
public:
    // Area flags (PRO offset 0x200).
    static constexpr DWORD FLAG_STAY_VISIBLE = 0x0001; // animate and stay visible after landing
    static constexpr DWORD FLAG_SEARCH_LAST_ARG = 0x0002; // last argument of every area search
    static constexpr DWORD FLAG_PROXIMITY = 0x0004; // triggered by objects in the trigger radius
    static constexpr DWORD FLAG_NO_BETWEEN_CHECKS = 0x0008;
    static constexpr DWORD FLAG_SECONDARY = 0x0010;
    static constexpr DWORD FLAG_DEBRIS = 0x0020;
    static constexpr DWORD FLAG_ALLEGIANCE = 0x0040; // filter allegiance from the source
    static constexpr DWORD FLAG_ALLEGIANCE_INVERT = 0x0080;
    static constexpr DWORD FLAG_MAGE_LEVEL = 0x0100; // explosions: the source's mage level
    static constexpr DWORD FLAG_PRIEST_LEVEL = 0x0200; // explosions: the source's priest level
    static constexpr DWORD FLAG_VISUAL_EFFECT = 0x0400;
    static constexpr DWORD FLAG_CONE = 0x0800; // explode at once; source never hit; cone hits
    static constexpr DWORD FLAG_EXPLOSION_NO_CHECK = 0x1000; // explosion search's sixth argument
    static constexpr DWORD FLAG_WAIT_FRAME_29 = 0x2000;
    static constexpr DWORD FLAG_FIRST_CHECK_WAITS = 0x4000;
    static constexpr DWORD FLAG_ONE_HIT = 0x8000;

    // Ticks a projectile may be away before it no longer simply goes on (one game minute).
    static constexpr DWORD TICKS_KEPT_AWAY = 900;
    // The highest generation of an area projectile that is built.
    static constexpr BYTE MAX_GENERATION = 4;
    static constexpr BYTE NO_FIREBALL = 0xFF;
    static constexpr BYTE NO_SLOT = 0xFF;
    // The frame index a waiting animation (flags 0 and 13) reaches before the first check.
    static constexpr SHORT WAIT_FRAME = 29;
    // Fire's extra value for the sub-projectiles and the secondary projectile.
    static constexpr LONG SUB_PROJECTILE_HEIGHT = 50;
    static constexpr LONG SECONDARY_HEIGHT = 30;
    static constexpr INT EXPLOSION_SOUND_CHANNEL = 14;

    // pData: the whole kind-3 resource (PRO_SIZE_KIND3 bytes, names upper-cased); pSource may be
    // NULL (no caster level, no allegiance filter).
    CProjectileArea(const BYTE* pData, CGameAIBase* pSource, const CResRef& resRef);

    // ---- operations of CGameObject ----
    void AIUpdate() override;
    // TRUE for up to TICKS_KEPT_AWAY ticks. Longer: a proximity trap still in flight lands at its
    // target point and arms (TRUE); any other leaves its area (FALSE).
    BOOL CompressTime(DWORD deltaTime) override;
    // Allowed only for an armed proximity trap; otherwise refused with STRREF_CANNOT_SAVE.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;

    // ---- operations of CProjectile ----
    // Nothing is placed without an area (the projectile is deleted); otherwise the BAM launch,
    // then, with FLAG_CONE, the arrival at once.
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    // The arrival's presentation only; then armed (and hidden without FLAG_STAY_VISIBLE).
    void OnArrival() override;
    BOOL IsSavedWithArea() override;
    // A new record (the caller deletes it) and, in its m_pEffects, a new block of every carried
    // effect (the caller frees it with delete[]).
    void Marshal(CProjectileAreaRecord** ppRecord) override;
    CAIObjectType GetTargetType() override { return m_targetFilter; }
    void SetTargetType(const CAIObjectType& type) override { m_targetFilter = type; }

    // The projectile of an area record in pArea, armed at the record's point, in the object table
    // and the area; NULL (one log line) when its PRO is missing, of the wrong size or not of kind
    // 3, NULL without a line when it is not a proximity trap and more than TICKS_KEPT_AWAY ticks
    // have passed, or when the object table is full. pEffects: nEffectsSize bytes of EFF V2.0
    // blocks that the caller checked lie inside its data. pArea and pRecord are not NULL.
    static CProjectile* Unmarshal(CGameArea* pArea, const CProjectileAreaRecord* pRecord,
        const BYTE* pEffects, DWORD nEffectsSize, DWORD nTicksAway);

    // The check of one tick: TRUE when triggered. bBetweenChecks: the check between the periodic
    // ones, which skips objects within the trigger radius and in sight.
    BOOL CheckTrigger(BYTE bBetweenChecks);
    // The explosion's presentation at the projectile's position.
    void Explode();
    // The allegiance the filter takes from a source of allegiance nEA (FLAG_ALLEGIANCE).
    static BYTE FilterAllegiance(BYTE nEA, BOOL bInvert);
    // Whether a point lies in the cone (FLAG_CONE) around the direction to the target point.
    BOOL IsInCone(const CPoint& pt) const;

    CResRef m_proResRef;
    SHORT m_nExplosionRadius;
    SHORT m_nTriggerRadius;
    WORD m_nSubProjectile;
    SHORT m_nTriggerCount;
    BOOL m_bArmed;
    SHORT m_nCheckPeriod;
    SHORT m_nCheckCountdown;
    CAIObjectType m_targetFilter;
    BYTE m_nFireballType;
    // The area flags (FLAG_*).
    DWORD m_dwAreaFlags;
    WORD m_nSecondaryProjectile;
    WORD m_wDebrisAnimation;
    CResRef m_explosionSound;
    BYTE m_nFireballColor;
    CResRef m_explosionEffect;
    WORD m_nConeAngle;
    BYTE m_nOwnerSlot;
    BOOL m_bRelinkOwner;

private:
    BOOL Has(DWORD dwFlag) const { return (m_dwAreaFlags & dwFlag) != 0; }
    // The ids of the objects matching the filter within nRange (front list from the projectile's
    // own place, then the other lists).
    void Collect(SHORT nRange, BOOL bSixth, CPtrList& ids);
    // The source found again by its party slot after a load.
    void RelinkOwner();
    // Armed where it stands (hidden without FLAG_STAY_VISIBLE).
    void Arm();
};
