// CGameEffectList: a creature's effect list (TEMPORARY (the effects-and-projectiles issue);
// see the header).
#include "CGameEffectList.h"

#include "CGameEffect.h"
#include "CGameSprite.h"

CGameEffectList::CGameEffectList()
    : CPtrList(10)
    , m_nRemoveEffectCalls(0)
    , m_nRemoveAllEffectsCalls(0)
{
}

CGameEffectList::~CGameEffectList()
{
    ClearAll();
}

BOOL CGameEffectList::RemoveEffect(CGameEffect* pEffect, CGameSprite* /*pSprite*/, BOOL bCheckSource)
{
    m_nRemoveEffectCalls++;
    if (pEffect == nullptr) {
        return FALSE;
    }
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEntry = static_cast<CGameEffect*>(GetNext(pos));
        if (pEffect->Compare(*pEntry, bCheckSource)) {
            RemoveAt(posCurrent);
            delete pEntry;
            return TRUE;
        }
    }
    return FALSE;
}

void CGameEffectList::RemoveAllEffects(CGameSprite* /*pSprite*/, POSITION posProtected, BOOL /*bDispellableOnly*/,
    BOOL /*bRoll*/, BYTE /*roll*/, BYTE /*level*/)
{
    m_nRemoveAllEffectsCalls++;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEntry = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            continue;
        }
        RemoveAt(posCurrent);
        delete pEntry;
    }
}

void CGameEffectList::RemoveAllOfType(
    CGameSprite* /*pSprite*/, WORD nOpcode, POSITION posProtected, LONG nParam, const CResRef& resource)
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEntry = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected || pEntry->m_effectId != nOpcode) {
            continue;
        }
        if (nParam != -1 && pEntry->m_param1 != nParam) {
            continue;
        }
        if (!resource.IsEmpty() && !(pEntry->m_resource == resource)) {
            continue;
        }
        RemoveAt(posCurrent);
        delete pEntry;
    }
}

void CGameEffectList::ClearAll()
{
    while (!IsEmpty()) {
        delete static_cast<CGameEffect*>(RemoveHead());
    }
}

BOOL CGameEffectList::ProcessEffects(CGameSprite* pSprite)
{
    BOOL bResult = TRUE;
    m_bRepass = FALSE;
    const BOOL bInactive = pSprite != nullptr && !pSprite->m_bActive;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (bInactive && pEffect->m_effectId != 212) {
            continue;
        }
        if (!pEffect->ProcessTiming(pSprite)) {
            bResult = FALSE;
        }
        if (pEffect->m_forceRepass) {
            pEffect->m_forceRepass = FALSE;
            m_bRepass = TRUE;
        }
        if (pEffect->m_done) {
            RemoveAt(posCurrent);
            pEffect->OnRemove(pSprite);
            delete pEffect;
        }
    }
    return bResult;
}
