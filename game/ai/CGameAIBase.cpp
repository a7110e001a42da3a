// CGameAIBase: the scripted-object base (TEMPORARY (the scripts-and-dialogs issue);
// see the header).
#include "CGameAIBase.h"

#include "CAIScript.h"
#include "CItem.h"
#include "TsAssert.h"

CGameAIBase::CGameAIBase() { }

CGameAIBase::~CGameAIBase()
{
    ClearActions(FALSE);
    for (CAIScript*& pScript : m_apScripts) {
        delete pScript;
        pScript = nullptr;
    }
    for (CItem* pItem : m_aInventory) {
        delete pItem;
    }
}

void CGameAIBase::RecordAddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    SAddEffectCall call {};
    if (pEffect != nullptr) {
        call.block = *pEffect;
        call.sourceId = pEffect->m_sourceId;
        call.sourceTarget = pEffect->m_sourceTarget;
    }
    call.list = list;
    call.bFlag = bFlag;
    call.bImmediate = bImmediate;
    m_aAddEffectCalls.push_back(call);
    if (m_fnOnAddEffect && pEffect != nullptr) {
        m_fnOnAddEffect(*this, *pEffect);
    }
}

void CGameAIBase::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    RecordAddEffect(pEffect, list, bFlag, bImmediate);
    delete pEffect;
}

void CGameAIBase::AddItemToInventory(CItem* pItem, INT nCount, BOOL /*b1*/, BOOL /*b2*/, BOOL /*b3*/)
{
    SAddItemCall call {};
    call.pItem = pItem;
    call.nCount = nCount;
    if (pItem != nullptr) {
        call.resRef = pItem->GetResRef();
        m_aInventory.push_back(pItem);
    }
    m_aAddItemCalls.push_back(call);
}

void CGameAIBase::SetScript(SHORT level, CAIScript* pScript)
{
    TESSEL_ASSERT(level >= 0 && level < SCRIPT_LEVELS);
    if (m_apScripts[level] != pScript) {
        delete m_apScripts[level];
        m_apScripts[level] = pScript;
    }
}

void CGameAIBase::ClearActions(BOOL /*bSkipFlag*/)
{
    while (!m_queuedActions.IsEmpty()) {
        delete static_cast<CAIAction*>(m_queuedActions.RemoveHead());
    }
}

void CGameAIBase::InsertAction(const CAIAction& action) { m_queuedActions.AddHead(new CAIAction(action)); }

void CGameAIBase::ClearAllActions(BOOL bSkipFlag)
{
    ClearActions(bSkipFlag);
    m_curAction = CAIAction();
}

void CGameAIBase::AddAction(const CAIAction& action) { m_queuedActions.AddTail(new CAIAction(action)); }

const CAIAction* CGameAIBase::GetQueuedAction(INT n) const
{
    POSITION pos = m_queuedActions.FindIndex(n);
    return pos != NULL ? static_cast<const CAIAction*>(m_queuedActions.GetAt(pos)) : NULL;
}
