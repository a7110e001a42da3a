// CProjectile: a projectile in flight.
//
// TEMPORARY stand-in (the effects-and-projectiles issue; the area record's projectiles: a later
// issue: the area-of-effect projectile): only what the area record needs. A projectile built from
// the area record keeps its 28-byte record and its effect data, joins the area's front list at (0,
// 0), is stored in the area and writes both back unchanged (the record's data offset and size
// rewritten by the area's writer).
#pragma once

#include <vector>

#include "CGameCarriedObject.h"

class CGameArea;

class CProjectile : public CGameCarriedObject {
public:
    static constexpr BYTE TYPE_PROJECTILE = 0x50;

    CProjectile(CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData);
    ~CProjectile() override;

    // A projectile from its area record and effect data, in pArea; null when none is made.
    static CProjectile* CreateFromAreaRecord(
        CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData, DWORD nElapsed);
    // The area writes it (TRUE unless a test says otherwise).
    BOOL IsStoredInArea() const { return m_bStoredInArea; }

    std::vector<BYTE> m_effectData;
    BOOL m_bStoredInArea;
    // The projectile's type number (the clear-the-air table lists the types it removes).
    WORD m_projectileType = 0;
};
