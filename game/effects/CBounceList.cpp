// CBounceList: the entries of turned-back effects (TEMPORARY (the script-actions issue); see the
// header).
#include "CBounceList.h"

#include "CGameEffect.h"
#include "CGameSprite.h"

CBounceList::~CBounceList()
{
    ClearAll();
}

void CBounceList::Add(CGameEffect* pEffect, LONG nDeduct, WORD nCounterEffectId, CGameSprite* pTarget, BOOL bAbsorb,
    STRREF strText, BOOL bTextOnly, BOOL bRaise261)
{
    if (pEffect == nullptr) {
        return;
    }
    CGameEffect* pCopy = pEffect->Copy();
    const LONG nTargetId = pTarget != nullptr ? pTarget->m_id : -1;
    pCopy->m_sourceTarget = nTargetId;
    AddTail(new SEntry { pCopy, nDeduct, nCounterEffectId, nTargetId, bAbsorb, strText, bTextOnly, bRaise261 });
}

void CBounceList::ClearAll()
{
    while (!IsEmpty()) {
        SEntry* pEntry = static_cast<SEntry*>(RemoveHead());
        delete pEntry->pEffect;
        delete pEntry;
    }
}
