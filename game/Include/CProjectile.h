// CProjectile: a projectile in flight.
//
// TEMPORARY stand-in (the effects-and-projectiles issue; the area record's projectiles: a later
// issue: the area-of-effect projectile): only what the area record and the spell releases need.
// - A projectile built from the area record keeps its 28-byte record and its effect data, joins
//   the area's front list at (0, 0), is stored in the area and writes both back unchanged (the
//   record's data offset and size rewritten by the area's writer).
// - A projectile made by CreateProjectile (any type) keeps the effects handed to it. Fire hands
//   each of them to the target object in a CMessageAddEffect (for a point, or a target that is
//   gone, they are deleted), is recorded in CStandInLog ("CProjectile::Fire <type> <caller>
//   <target> <x> <y> <height> <effects>") and deletes the projectile (it leaves the object
//   table first).
#pragma once

#include <vector>

#include "CAIObjectType.h"
#include "CGameCarriedObject.h"
#include "afx/CPtrList.h"

class CGameArea;
class CGameEffect;

class CProjectile : public CGameCarriedObject {
public:
    static constexpr BYTE TYPE_PROJECTILE = 0x50;
    // The launch height of an object that is not a creature.
    static constexpr LONG OBJECT_HEIGHT = 32;

    CProjectile(CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData);
    ~CProjectile() override;

    // A projectile from its area record and effect data, in pArea; null when none is made.
    static CProjectile* CreateFromAreaRecord(
        CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData, DWORD nElapsed);
    // A new projectile of the type for the caster, in no area (the caller owns it until Fire).
    static CProjectile* CreateProjectile(WORD nType, CGameObject* pCaster);
    // The launch height for an object: 32 for objects that are not creatures, else the height
    // of the creature's animation (32 without one).
    static LONG GetTargetHeight(CGameObject* pObject);
    // The area writes it (TRUE unless a test says otherwise).
    BOOL IsStoredInArea() const { return m_bStoredInArea; }

    // Takes the effect; it is delivered at the target.
    void AddEffect(CGameEffect* pEffect);
    // Launches the projectile into the area from the caller at the target (an object id, or -1
    // and a point); the projectile is not the caller's any more (see the header comment).
    virtual void Fire(CGameArea* pArea, LONG callerId, LONG targetId, LONG x, LONG y, LONG height, LONG nArg);
    // The projectile's affected-object filter (ANYONE unless set; the base ignores a new one).
    virtual void SetTargetType(const CAIObjectType& /*type*/) { }
    const CAIObjectType& GetTargetType() const { return m_targetType; }

    std::vector<BYTE> m_effectData;
    BOOL m_bStoredInArea;
    // The projectile's type number (the clear-the-air table lists the types it removes).
    WORD m_projectileType = 0;
    // Its 16-bit speed value.
    WORD m_nSpeed = 0;
    // Its resource's flag 0x10 (the effects aimed at the caster itself are not marked).
    BOOL m_bFlag10 = FALSE;
    // The effects carried (owned).
    CPtrList m_lEffects;

private:
    CProjectile();
    CAIObjectType m_targetType;
    BOOL m_bUnregisterOnDelete = FALSE;
};
