// CProjectile: the base of every projectile: an area object that carries a list of effects from
// a source object to a target object or point and hands them over on arrival.
//
// Spells, attacks, traps and effects get a projectile from CreateProjectile, add effects with
// AddEffect and launch it with Fire. From Fire on the projectile owns itself: a subclass that
// flies registers it in the object table and its area, the area updates it each tick, and it
// deletes itself after arrival (OnArrival: delivery) or failure (RemoveSelf: no delivery).
// A projectile that Fire does not place (the plain projectile of a kind-1 record, or a subclass
// whose source or target is gone) is deleted by Fire with the effects it carries: nothing is
// delivered and nothing is left behind.
//
// Delivery (DeliverEffects) under a shared access to the target: effects whose target type is 9
// go back to the source; the others go to a scripted target (object type bit 0), unless it is a
// creature immune to this projectile type, and are deleted otherwise. Each handed-over effect
// travels in a CMessageAddEffect.
//
// Threads: every operation runs on the game-loop thread; objects are reached through the object
// table and released before an operation ends. Render runs on the main thread under the world
// screen's lock.
#pragma once

#include "CAIObjectType.h"
#include "CGameObject.h"
#include "CResRef.h"
#include "CSound.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"

#include <vector>

class CGameAIBase;
class CGameArea;
class CGameEffect;
struct CProjectileAreaRecord;

class CProjectile : public CGameObject {
public:
    static constexpr BYTE TYPE_PROJECTILE = 0x50;
    // The height of an object that is not a creature.
    static constexpr LONG OBJECT_HEIGHT = 32;
    // The effect target type that is always delivered back to the source.
    static constexpr DWORD TARGET_TYPE_SOURCE = 9;
    // The refusal of a save while effects are carried.
    static constexpr STRREF STRREF_CANNOT_SAVE = 16502;
    // Sizes of the three PRO records (the 8-byte header included).
    static constexpr DWORD PRO_HEADER_SIZE = 8;
    static constexpr DWORD PRO_SIZE_KIND1 = 256;
    static constexpr DWORD PRO_SIZE_KIND2 = 512;
    static constexpr DWORD PRO_SIZE_KIND3 = 768;
    // Resource type of PRO resources.
    static constexpr WORD RES_TYPE_PRO = 1021;

    // The defaults: type 0, speed 10, ids -1, no sounds, the front list, the default terrain table.
    CProjectile();
    // From the kind-1 part of a PRO resource (pData: the resource's first PRO_SIZE_KIND1 bytes,
    // offsets from the start of the resource, names already upper-cased).
    explicit CProjectile(const BYTE* pData);
    // Deletes the effects still carried and leaves the area.
    ~CProjectile() override;

    // ---- the factory (CProjectile_Factory.cpp) ----
    // A new projectile of the type (never null: at worst an instant projectile), in no area and
    // not in the object table; the caller adds effects and fires it.
    static CProjectile* CreateProjectile(WORD nType, CGameAIBase* pSource);
    // The same for a projectile made by another projectile's explosion: it carries nGeneration,
    // and an area projectile of a generation above its limit is not built (one log line; the
    // instant projectile instead).
    static CProjectile* CreateProjectile(WORD nType, CGameAIBase* pSource, BYTE nGeneration);
    // The record of the named PRO resource (the whole resource, names upper-cased) and its kind.
    // FALSE when the resource is missing (no log line; *pbFound FALSE), or when it holds no record
    // or its size does not match a kind 1, 2 or 3 (one log line naming it; *pbFound TRUE).
    static BOOL ReadRecord(
        const CResRef& name, std::vector<BYTE>& aRecord, WORD* pnKind, BOOL* pbFound = nullptr);

    // ---- operations of CGameObject ----
    // Refuses (16502) while effects are carried; with none, TRUE and *pStrError -1.
    BOOL CanSaveGame(STRREF* pStrError, BOOL bArg) override;

    // ---- the operations every projectile adds ----
    // Launches the projectile into the area from the source at the target (an object id, or -1
    // and a point). The base places nothing: it deletes the projectile and its effects.
    virtual void Fire(
        CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1, WORD extra2);
    // Arrival: the attached object, the arrival sound, the travelling effect's removal, the
    // delivery, then the projectile leaves its area and the object table and is deleted.
    virtual void OnArrival();
    // Removal without delivery (the carried effects die with it).
    virtual void RemoveSelf();
    // Hands the carried effects over (see the header comment); the list is empty afterwards
    // unless the target could not be reached.
    virtual void DeliverEffects();
    virtual void OnAttachedArrival() { }
    // Whether the area writes the projectile (only armed area projectiles are).
    virtual BOOL IsSavedWithArea() { return FALSE; }
    virtual void Marshal(CProjectileAreaRecord** /*ppRecord*/) { }
    virtual CAIObjectType GetTargetType() { return CAIObjectType(); }
    virtual void SetTargetType(const CAIObjectType& /*type*/) { }

    // Stamps the projectile type into the effect and takes it.
    void AddEffect(CGameEffect* pEffect);
    // Deletes every carried effect.
    void ClearEffects();
    // 0 unless the projectile aims at the animation height; 32 for an object that is not a
    // creature; otherwise the animation's effect height.
    LONG GetTargetHeight(CGameObject* pObject);
    // The direction 0-15 from the projectile's position to the point (0 south, 4 west, 8 north,
    // 12 east), the vertical distances scaled by 4/3.
    SHORT GetDirection(LONG x, LONG y);
    // Plays the named sound at the projectile's position (nothing for an empty name).
    void PlaySound(const CResRef& sound, BOOL bLoop, BOOL bFireForget);
    // The point from which the object launches projectiles; *pPoint is left alone when the
    // object cannot be reached.
    static void GetLaunchPoint(LONG objectId, CPoint* pPoint, BYTE bUseAnimation);
    // The launch point's move for a creature whose animation gives no launch offset: facing
    // 0-15, a and b the right and bottom of the animation's bounding rectangle.
    static CPoint LaunchOffsetForFacing(SHORT nFacing, LONG a, LONG b);

    // The height of an object at which spells and missiles strike: 32 for an object that is not a
    // creature, else its animation's height (32 without one). Used by callers that place visual
    // effects beside a projectile.
    static LONG GetObjectHeight(CGameObject* pObject);

    WORD m_nProjectileType;
    BYTE m_listType;
    SHORT m_nSpeed;
    LONG m_sourceId;
    LONG m_targetId;
    LONG m_attachedObjectId;
    // The carried effects (CGameEffect*, owned until handed over).
    CPtrList m_effectList;
    WORD m_wParticleKind;
    CPoint m_posExact;
    CPoint m_velocity;
    CPoint m_drift;
    CPoint m_jitterMin;
    CPoint m_jitterMax;
    BOOL m_bHomingHeight;
    CPoint m_ptTarget;
    BYTE m_terrainTable[16];
    WORD m_nDriftDecay;
    BOOL m_bEmitParticles;
    DWORD m_dwRenderFlags;
    BOOL m_bArrivalFlag16;
    CSound m_sound;
    CResRef m_fireSound;
    BOOL m_bLoopFireSound;
    CResRef m_arrivalSound;
    BOOL m_bLoopArrivalSound;
    BYTE m_bUseTargetHeight;
    SHORT m_nStartHeight;
    SHORT m_nCurrentHeight;
    LONG m_nStartDistance;
    // Set to (0, 0) and 1 by the constructors; read by the built-in classes only.
    CPoint m_ptSpecial;
    BYTE m_bSpecial;
    CString m_travelEffect;
    LONG m_travelEffectId;
    // 0 for a projectile launched by a creature or object; one more than its maker's for a
    // projectile made by an explosion.
    BYTE m_nGeneration = 0;

    // Registered in the object table: removes the projectile from its area, deletes its id and,
    // when that succeeded, deletes it.
    void RemoveAndDelete();

protected:
    // The default terrain table: impassable 0, 10 and 13, cost 5 for the rest.
    void SetDefaultTerrainTable();
    // The arrival's steps before the delivery: the attached object (FALSE when it cannot be
    // reached: the projectile stays), the arrival sound, the travelling effect's removal.
    BOOL ArrivalPresentation();
};
