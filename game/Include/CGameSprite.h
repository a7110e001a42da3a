// CGameSprite: a creature of the game world.
//
// TEMPORARY stand-in: issue 23 (characters and creature core) replaces it. It keeps what the rule
// queries use: the object type and id (CGameObject), the two statistics records with the flag that
// chooses the one in use, and the kit word, which tests set; and what its sounds use: the sound
// channel of its voice, its area and its position, from values tests set.
#pragma once

#include "CDerivedStats.h"
#include "CGameObject.h"
#include "PlTypes.h"
#include "afx/CPoint.h"

class CGameArea;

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

    // The sound channel of the creature's voice: party position + 7 for a party member, 13 for a
    // creature outside the party.
    INT GetSoundChannel() const { return m_nPartyPosition >= 0 ? m_nPartyPosition + 7 : 13; }

    CDerivedStats m_baseStats;
    CDerivedStats m_derivedStats;
    BOOL m_bAllowEffectListCall;
    DWORD m_nKit;
    // The creature's place in the party, 0-5, or -1 outside it (the game object answers it in
    // the game).
    INT m_nPartyPosition;
    // The area the creature is in (null before it is placed) and its position there.
    CGameArea* m_pArea;
    CPoint m_pos;
};
