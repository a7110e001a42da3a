// CMessageColorEffects (TEMPORARY (the message-families-II issue); see the header).
#include "CMessageColorEffects.h"

#include "CGameSprite.h"

CMessageColorEffects::CMessageColorEffects(CGameSprite* pSprite, LONG caller, LONG target)
    : CMessage(caller, target)
{
    // Without a creature both lists stay as constructed.
    if (pSprite != nullptr) {
        m_colorRanges.Set(pSprite->m_derivedStats.m_colorRanges);
        m_colorEffects.Set(pSprite->m_derivedStats.m_colorEffects);
    }
}

CMessageColorEffects::~CMessageColorEffects()
{
    m_colorRanges.ClearAll();
    m_colorEffects.ClearAll();
}

void CMessageColorEffects::Run(CGameObject* pTarget)
{
    if (pTarget == nullptr || pTarget->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return;
    }
    CGameSprite* pSprite = static_cast<CGameSprite*>(pTarget);
    // What the receiving machine reads from the body.
    BYTE* pRanges = nullptr;
    BYTE* pEffects = nullptr;
    // The lists are packed to bytes and read back into local ones, so anything the packed form
    // does not carry is missing here too. The message's own lists are not the ones applied.
    const LONG nRanges = m_colorRanges.Marshal(&pRanges);
    const LONG nEffects = m_colorEffects.Marshal(&pEffects);
    CColorRanges ranges;
    CColorEffects effects;
    ranges.Unmarshal(pRanges, static_cast<DWORD>(nRanges));
    effects.Unmarshal(pEffects, static_cast<DWORD>(nEffects));
    // The buffers belong to this function and can go before Apply, which works on the lists
    // already built from them.
    delete[] pRanges;
    delete[] pEffects;
    ranges.Apply(pSprite);
    effects.Apply(pSprite);
}
