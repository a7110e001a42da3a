// Volleys and chains: launchers that fire other projectiles built through the factory.
//   - CProjectileVolley / CProjectileMagicMissiles: all sub-projectiles at once at one target, in
//     pairs that bend out to either side and close in again (the k-th pair starts with k times
//     the aim speed sideways and loses it in 40 steps); a single one, or the odd last one, flies
//     straight. Only the first sub-projectile keeps its fire sound. Magic missiles: 1 to 11 of
//     type 37. The volley is never registered: Launch fires them and deletes it.
//   - CProjectileChain / CProjectileChainStrike: one after another, the first at the target, each
//     further one at the object nearest to the previous target (within 448 pixels, filtered by
//     the target specifier), waiting the interval after each arrival. The chain stands unseen at
//     the first target point. Chain strikes: 1 to 11 of type 23, 90 updates apart, each
//     attributed to the first caster (chain switch 1).
//
// Sub-projectiles not yet fired belong to the launcher and are deleted with it. Distances are
// computed in 64 bits.
// Threads: the game-loop thread only.
#pragma once

#include "CAIObjectType.h"
#include "CProjectileBAM.h"
#include "afx/CPtrList.h"

class CProjectileVolley : public CProjectileBAM {
public:
    // nColourMode 1 sets colour range 0 to colour 33; 0 leaves the palette; any other is a broken
    // invariant (an assertion).
    CProjectileVolley(const CResRef& sprite, SHORT nCount, WORD nTypeIndex, INT nColourMode);
    // Deletes the sub-projectiles never fired.
    ~CProjectileVolley() override;

    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    // Fires every sub-projectile from the source at the target object and deletes the volley; when
    // the target or the source cannot be reached nothing is fired and the volley and its
    // sub-projectiles are deleted.
    void Launch(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2);

    // The prepared sub-projectiles (CProjectile*, owned until fired).
    CPtrList m_subProjectiles;
    SHORT m_nCount;
    // Sub-projectiles are of type m_nTypeIndex + 1.
    WORD m_nTypeIndex;
};

class CProjectileMagicMissiles : public CProjectileVolley {
public:
    static constexpr WORD MISSILE_TYPE_INDEX = 36;

    CProjectileMagicMissiles(SHORT nCount, INT nColourMode);
    ~CProjectileMagicMissiles() override;
};

class CProjectileChain : public CProjectileBAM {
public:
    static constexpr SHORT SEARCH_RANGE = 448;

    CProjectileChain(const CResRef& sprite, SHORT nCount, SHORT nInterval, LONG nChainSwitch, WORD nTypeIndex,
        const CAIObjectType& targetType);
    // Deletes the prepared strike.
    ~CProjectileChain() override;

    void AIUpdate() override;
    // Draws nothing.
    void Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface) override;
    void Fire(CGameArea* pArea, LONG sourceId, LONG targetId, LONG targetX, LONG targetY, LONG extra1,
        WORD extra2) override;
    // A fired strike has arrived.
    void OnAttachedArrival() override { m_bArrived = TRUE; }
    CAIObjectType GetTargetType() override { return m_targetType; }
    void SetTargetType(const CAIObjectType& type) override { m_targetType = type; }

    // Strikes still to fire.
    SHORT m_nRemaining;
    // Updates to wait after each arrival.
    SHORT m_nInterval;
    // 0: each strike starts from the previous target; otherwise from the first source.
    LONG m_nChainSwitch;
    WORD m_nTypeIndex;
    // The next strike, built in advance (owned until fired).
    CProjectile* m_pNext;
    BOOL m_bArrived;
    CAIObjectType m_targetType;
    // The height and the value given to Fire, passed to every strike.
    LONG m_nHeight;
    WORD m_nPassedValue;
    // Passed to the nearest-object search.
    LONG m_nSearchValue;
    SHORT m_nCountdown;

private:
    // Copies the carried effects into the next strike and fires it; then builds the one after.
    void FireNext(LONG targetX, LONG targetY);
    // Notifies the launcher, if any, and removes the chain; nothing when the launcher is busy.
    void End();
};

class CProjectileChainStrike : public CProjectileChain {
public:
    static constexpr WORD STRIKE_TYPE_INDEX = 22;
    static constexpr SHORT STRIKE_INTERVAL = 90;

    explicit CProjectileChainStrike(SHORT nCount);
    ~CProjectileChainStrike() override;
};
