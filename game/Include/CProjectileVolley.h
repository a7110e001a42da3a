// Volleys and chains: launchers that fire other projectiles built through the factory.
//   - CProjectileVolley / CProjectileMagicMissiles: all sub-projectiles at once at one target
//     (magic missiles: 1 to 11 of type 37);
//   - CProjectileChain / CProjectileChainStrike: one after another, each at the object nearest to
//     the previous target (chain strikes: 1 to 11 of type 23, 90 updates apart), filtered by the
//     target specifier.
//
// TEMPORARY (the projectile-family issue): the sub-projectiles are not built or fired yet; a
// volley or chain flies to its target as one BAM projectile and delivers there.
#pragma once

#include "CAIObjectType.h"
#include "CProjectileBAM.h"

class CProjectileVolley : public CProjectileBAM {
public:
    // nColourMode 1 sets colour range 0 to colour 33; 0 leaves the palette.
    CProjectileVolley(const CResRef& sprite, SHORT nCount, WORD nTypeIndex, INT nColourMode);
    ~CProjectileVolley() override;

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
    CProjectileChain(const CResRef& sprite, SHORT nCount, SHORT nInterval, LONG nChainSwitch, WORD nTypeIndex,
        const CAIObjectType& targetType);
    ~CProjectileChain() override;

    CAIObjectType GetTargetType() override { return m_targetType; }
    void SetTargetType(const CAIObjectType& type) override { m_targetType = type; }

    SHORT m_nRemaining;
    SHORT m_nInterval;
    // 0: each strike starts from the previous target; otherwise from the first source.
    LONG m_nChainSwitch;
    WORD m_nTypeIndex;
    CAIObjectType m_targetType;
    LONG m_nSearchValue;
};

class CProjectileChainStrike : public CProjectileChain {
public:
    static constexpr WORD STRIKE_TYPE_INDEX = 22;
    static constexpr SHORT STRIKE_INTERVAL = 90;

    explicit CProjectileChainStrike(SHORT nCount);
    ~CProjectileChainStrike() override;
};
