// CGameCarriedProjectile: an armed projectile of the area record, carried byte for byte: its
// 28-byte record and its effect data are kept as read and handed back to the area's writer
// unchanged (the record's data offset and size rewritten by the writer). It joins the area's
// front list at (0, 0) and does nothing else.
//
// TEMPORARY stand-in (the area-of-effect issue: the armed area projectile read from and written
// to its area).
#pragma once

#include <vector>

#include "CGameCarriedObject.h"

class CGameArea;

class CGameCarriedProjectile : public CGameCarriedObject {
public:
    static constexpr BYTE TYPE_PROJECTILE = 0x50;

    CGameCarriedProjectile(CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData);
    ~CGameCarriedProjectile() override;

    // The carried projectile of an area record and its effect data, in pArea.
    static CGameCarriedProjectile* CreateFromAreaRecord(
        CGameArea* pArea, const BYTE* pRecord, const BYTE* pEffectData, DWORD nEffectData, DWORD nElapsed);

    std::vector<BYTE> m_effectData;
    // The projectile type number (the clear-the-air table lists the types it removes).
    WORD m_projectileType = 0;
};
