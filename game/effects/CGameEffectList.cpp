// CGameEffectList: the list's passes and queries (see the header for the position protocol).
#include "CGameEffectList.h"

#include <algorithm>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "EffectTiming.h"

namespace {

// The effect that always runs, even on an inactive creature.
constexpr WORD LIST_EFFECT_ACTIVATE = 212;

} // namespace

CGameEffectList::CGameEffectList()
    : CPtrList(10)
    , m_repass(FALSE)
    , m_nRemoveEffectCalls(0)
    , m_nRemoveAllEffectsCalls(0)
    , m_posNext(nullptr)
    , m_posCurrent(nullptr)
{
}

CGameEffectList::~CGameEffectList()
{
    ClearAll();
}

void CGameEffectList::ClearAll()
{
    while (!IsEmpty()) {
        delete static_cast<CGameEffect*>(RemoveHead());
    }
    m_posNext = nullptr;
    m_posCurrent = nullptr;
}

BOOL CGameEffectList::IsRunning(const CGameEffect* pEffect) const
{
    return std::find(m_aRunning.begin(), m_aRunning.end(), pEffect) != m_aRunning.end();
}

void CGameEffectList::RemoveNode(POSITION pos, CGameSprite* pSprite)
{
    CGameEffect* pEffect = static_cast<CGameEffect*>(GetAt(pos));
    if (IsRunning(pEffect)) {
        // A pass is inside this effect: that pass removes it once the effect has returned and
        // its repass flag has been read.
        pEffect->m_done = TRUE;
        return;
    }
    RemoveAt(pos);
    pEffect->OnRemove(pSprite);
    delete pEffect;
}

void CGameEffectList::ResumeAfter(BOOL bPassedProtected, POSITION posProtected)
{
    if (bPassedProtected && posProtected != nullptr) {
        POSITION pos = posProtected;
        GetNext(pos);
        m_posNext = pos;
    }
}

BOOL CGameEffectList::HasEffectType(WORD effectId)
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        if (static_cast<const CGameEffect*>(GetNext(pos))->m_effectId == effectId) {
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGameEffectList::ModifyEffects(
    WORD effectId, LONG value, BOOL bAdd, LONG param2, BOOL bMatchParam2, BOOL bOnlyTiming9)
{
    BOOL bChanged = FALSE;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (pEffect->m_effectId != effectId || (bMatchParam2 && pEffect->m_param2 != param2)
            || (bOnlyTiming9 && pEffect->m_timing != CGameEffect::TIMING_PERMANENT_SAVED)) {
            continue;
        }
        if (bAdd) {
            pEffect->m_param1 = static_cast<LONG>(static_cast<DWORD>(pEffect->m_param1) + static_cast<DWORD>(value));
        } else {
            pEffect->m_param1 = value;
        }
        bChanged = TRUE;
    }
    return bChanged;
}

BOOL CGameEffectList::Process(CGameSprite* pSprite)
{
    m_posNext = GetHeadPosition();
    m_posCurrent = m_posNext;
    BOOL bResult = TRUE;
    BOOL bRepass = FALSE;
    const BOOL bInactive = pSprite != nullptr && !pSprite->m_bActive;
    while (m_posNext != nullptr) {
        const POSITION pos = m_posNext;
        m_posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(m_posNext));
        if (!bInactive || pEffect->m_effectId == LIST_EFFECT_ACTIVATE) {
            if (bResult) {
                m_aRunning.push_back(pEffect);
                bResult = pEffect->ProcessTiming(pSprite);
                m_aRunning.pop_back();
            }
            bRepass |= pEffect->m_forceRepass;
            // A pass nested inside this effect (or a remove-everything walk) may have ended the
            // positions; the node of the effect that ran here stays valid all the same, because
            // nothing deletes a running effect.
            if (pEffect->m_done && !IsRunning(pEffect)) {
                RemoveAt(pos);
                pEffect->OnRemove(pSprite);
                delete pEffect;
            }
        }
        m_posCurrent = m_posNext;
    }
    m_posNext = nullptr;
    m_posCurrent = nullptr;
    m_repass = bRepass;
    return bResult;
}

BOOL CGameEffectList::HasDueEffect()
{
    // Nothing in the walk moves the clock: it is read once.
    const DWORD nNow = EffectTiming::Now();
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        if (EffectTiming::IsDue(*static_cast<CGameEffect*>(GetNext(pos)), nNow)) {
            return TRUE;
        }
    }
    return FALSE;
}
