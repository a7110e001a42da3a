// CGameEffectCharm: effects 5 and 241, the charm. The creature's allegiance (the EA byte of its
// object types) changes while the effect lasts, or for good; the EA chosen at the first
// application is kept in m_diceCount (and the flag that charmer and creature were both party
// members in m_diceSides), so that it survives saving and loading without the charmer. m_param1
// is the GENERAL the creature must have (0 any); m_param2 the kind 0-5, plus 1000 for a charm
// without its text.
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access; the charmer is only read, under shared access.
#pragma once

#include "CGameEffect.h"

class CGameEffectCharm : public CGameEffect {
public:
    CGameEffectCharm() = default;
    CGameEffectCharm(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY);
    CGameEffect* Copy() override;
    BOOL ApplyEffect(CGameSprite* pSprite) override;
    void OnAddSpecific(CGameSprite* pSprite) override;
    void DisplayFeedback(CGameSprite* pSprite) override;

private:
    // The creature passes the GENERAL test of m_param1.
    BOOL Affects(CGameSprite& sprite) const;
};
