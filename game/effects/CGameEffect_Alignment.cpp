// The alignment opcodes (see CGameEffect_Alignment.h).
//
// Threads: the game-loop thread, inside the creature's effect pass, with the creature held for
// exclusive access by its area.
#include "CGameEffect_Alignment.h"

#include "CAIObjectType.h"
#include "CGameSprite.h"

namespace {

// The three object types of the creature take the ALIGN byte: the start type on the permanent
// path (and the effect ends), the current and the live type at every pass.
void SetAlignment(CGameEffect& effect, CGameSprite& sprite, BYTE nCurrent, BYTE nLive)
{
    if (effect.m_timing == CGameEffect::TIMING_PERMANENT) {
        sprite.m_typeAIPersistent.m_align = nLive;
        effect.m_done = TRUE;
    } else {
        effect.m_done = FALSE;
    }
    CAIObjectType type = sprite.m_typeAI;
    type.m_align = nCurrent;
    sprite.SetAllAITypes(type, FALSE, FALSE);
    sprite.m_typeAIOriginal.m_align = nLive;
}

} // namespace

// ---- CGameEffectAlignmentReversal (56) ----

CGameEffectAlignmentReversal::CGameEffectAlignmentReversal(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAlignmentReversal::Copy()
{
    return CopyAs<CGameEffectAlignmentReversal>();
}

BYTE CGameEffectAlignmentReversal::Reverse(BYTE nAlign)
{
    switch (nAlign) {
    case 0x11:
        return 0x33;
    case 0x33:
        return 0x11;
    case 0x12:
        return 0x32;
    case 0x32:
        return 0x12;
    case 0x13:
        return 0x31;
    case 0x31:
        return 0x13;
    case 0x21:
        return 0x23;
    case 0x23:
        return 0x21;
    case 0x22:
        return 0x22;
    default:
        return 0;
    }
}

BOOL CGameEffectAlignmentReversal::ApplyEffect(CGameSprite* pSprite)
{
    SetAlignment(*this, *pSprite, Reverse(pSprite->m_typeAI.m_align), Reverse(pSprite->m_typeAIOriginal.m_align));
    return TRUE;
}

// ---- CGameEffectAlignmentChange (57) ----

CGameEffectAlignmentChange::CGameEffectAlignmentChange(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectAlignmentChange::Copy()
{
    return CopyAs<CGameEffectAlignmentChange>();
}

BOOL CGameEffectAlignmentChange::ApplyEffect(CGameSprite* pSprite)
{
    const BYTE nAlign = static_cast<BYTE>(m_param2 & 0xFF);
    SetAlignment(*this, *pSprite, nAlign, nAlign);
    return TRUE;
}
