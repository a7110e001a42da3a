// CGameEffectForceVisible: effect 136 (see the header).
#include "CGameEffectForceVisible.h"

#include "CGameSprite.h"
#include "EffectStates.h"

namespace {

constexpr DWORD FORCE_VISIBLE_STATE_INVISIBLE = 0x10;
constexpr WORD FORCE_VISIBLE_EFFECT_INVISIBLE = 20;
constexpr LONG FORCE_VISIBLE_PLAIN = 0;

} // namespace

CGameEffectForceVisible::CGameEffectForceVisible(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectForceVisible::Copy()
{
    return CopyAs<CGameEffectForceVisible>();
}

// Plain invisibility ends in both words and its effects leave both lists, whatever protects the
// creature; improved invisibility (0x400000) stays until its own effect ends.
BOOL CGameEffectForceVisible::ApplyEffect(CGameSprite* pSprite)
{
    EffectStates::ClearState(*pSprite, FORCE_VISIBLE_STATE_INVISIBLE);
    EffectStates::RemoveAllOfType(*pSprite, FORCE_VISIBLE_EFFECT_INVISIBLE, FORCE_VISIBLE_PLAIN);
    m_done = TRUE;
    return TRUE;
}
