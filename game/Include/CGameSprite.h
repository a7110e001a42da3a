// CGameSprite: a creature of the game world.
//
// TEMPORARY stand-in: issue 23 (characters and creature core) replaces it. It keeps what the rule
// queries use: the object type and id (CGameObject), the two statistics records with the flag that
// chooses the one in use, and the kit word, which tests set.
#pragma once

#include "CDerivedStats.h"
#include "CGameObject.h"
#include "PlTypes.h"

class CGameSprite : public CGameObject {
public:
    CGameSprite();
    ~CGameSprite() override;

    // The creature's 32-bit kit word (high word << 16 | low word of its record).
    DWORD GetKit() const { return m_nKit; }
    void SetKit(DWORD nKit) { m_nKit = nKit; }
    // The statistics record in use: the active record when m_bAllowEffectListCall is set, else the
    // base record.
    CDerivedStats* GetActiveStats() { return m_bAllowEffectListCall ? &m_derivedStats : &m_baseStats; }

    CDerivedStats m_baseStats;
    CDerivedStats m_derivedStats;
    BOOL m_bAllowEffectListCall;
    DWORD m_nKit;
};
