// CGameSprite: a creature (TEMPORARY stand-in, replaced by issue 23; see the header).
#include "CGameSprite.h"

#include <cstring>

#include "CAnimationBase.h"
#include "CItem.h"
#include "CSearchRequest.h"
#include "win32/Kernel.h"
#include "win32/Random.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "CUIControlBase.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace

CGameSprite::CGameSprite()
    : m_bAllowEffectListCall(TRUE)
    , m_nKit(0x4000)
    , m_nPartyPosition(-1)
    , m_bInObjectArray(FALSE)
{
    Init();
}

CGameSprite::CGameSprite(const BYTE* pCreatureData, DWORD nSize)
    : CGameSprite()
{
    if (pCreatureData != nullptr && nSize > 0) {
        m_aCreatureData.assign(pCreatureData, pCreatureData + nSize);
    }
    if (ObjectGame() != nullptr) {
        m_bInObjectArray = ObjectGame()->m_cObjectArray.Add(&m_id, this, INFINITE) == CGameObjectArray::SUCCESS;
    }
    if (IsCreatureFile(pCreatureData, nSize)) {
        ReadCreatureFile();
    }
}

void CGameSprite::Init()
{
    m_objectType = TYPE_SPRITE;
    m_animationId = 0;
    memset(m_aColors, 0, sizeof(m_aColors));
    m_pAnimation = nullptr;
    m_nSelectedWeaponAbility = 0;
    m_nSelectedWeapon = SLOT_WEAPON0;
    m_bEquipping = FALSE;
    m_bEquipAgain = FALSE;
    m_bRefreshStats = FALSE;
    for (CItem*& pSlot : m_aSlots) {
        pSlot = nullptr;
    }
    m_nCasterLevel = 1;
    m_savedCharacter.m_strStrongestKillName = 0xFFFFFFFFu; // no kill yet
    m_nUpdateEffectsAndStatsCalls = 0;
    m_nGetItemAbilityListCalls = 0;
}

CGameSprite::~CGameSprite()
{
    DropSearchRequest();
    if (m_bInObjectArray && ObjectGame() != nullptr) {
        LeaveObjectArray(ObjectGame()->m_cObjectArray);
    }
    for (CItem*& pSlot : m_aSlots) {
        delete pSlot;
        pSlot = nullptr;
    }
    delete m_pAnimation;
}

void CGameSprite::LeaveObjectArray(CGameObjectArray& objects)
{
    // Only while the entry still holds this creature: the table itself deletes the objects of
    // its entries (Clean, Replace, its destructor) after taking them out.
    CGameObject* pHeld = nullptr;
    if (objects.GetShare(m_id, CGameObjectArray::THREAD_ASYNCH, &pHeld, INFINITE) != CGameObjectArray::SUCCESS
        || pHeld != this) {
        return;
    }
    BYTE result;
    do {
        result = objects.Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
    } while (result == CGameObjectArray::SHARED);
}

void CGameSprite::SetAnimation(CAnimationBase* pAnimation)
{
    if (pAnimation != m_pAnimation) {
        delete m_pAnimation;
        m_pAnimation = pAnimation;
    }
}

CItem* CGameSprite::GetSlotItem(INT nSlot) const
{
    return nSlot >= 0 && nSlot < SLOT_COUNT ? m_aSlots[nSlot] : nullptr;
}

CItem* CGameSprite::SetSlotItem(INT nSlot, CItem* pItem)
{
    if (nSlot < 0 || nSlot >= SLOT_COUNT) {
        return pItem;
    }
    CItem* pOld = m_aSlots[nSlot];
    m_aSlots[nSlot] = pItem;
    return pOld;
}

INT CGameSprite::GetCasterLevel(CSpell* pSpell, BOOL /*bIncludeWildMage*/)
{
    return pSpell != nullptr ? m_nCasterLevel : 1;
}

CPtrList* CGameSprite::GetItemAbilityList(INT nSlot, BOOL /*b1*/, BOOL /*b2*/)
{
    m_nGetItemAbilityListCalls++;
    CPtrList* pList = new CPtrList();
    CButtonData* pButton = new CButtonData();
    pButton->m_nSlot = static_cast<SHORT>(nSlot);
    pButton->m_nAbility = 0;
    if (CItem* pItem = GetSlotItem(nSlot)) {
        pButton->m_resRef = pItem->GetResRef();
    }
    pList->AddTail(pButton);
    return pList;
}

void CGameSprite::FillItemButtonData(INT nSlot, INT nAbility, CButtonData* pButton)
{
    m_aFillItemCalls.push_back(SFillItemCall { nSlot, nAbility });
    if (pButton == nullptr) {
        return;
    }
    *pButton = CButtonData();
    pButton->m_nSlot = static_cast<SHORT>(nSlot);
    pButton->m_nAbility = static_cast<SHORT>(nAbility);
    if (CItem* pItem = GetSlotItem(nSlot)) {
        pButton->m_resRef = pItem->GetResRef();
    }
}

void CGameSprite::FillSpellButtonData(const CResRef& spell, CButtonData* pButton)
{
    m_aFillSpellCalls.push_back(spell);
    if (pButton != nullptr) {
        *pButton = CButtonData();
        pButton->m_resRef = spell;
    }
}

void CGameSprite::SelectWeaponAbility(INT nSlot, INT nAbility, BOOL b1, BOOL b2)
{
    m_aSelectWeaponCalls.push_back(SSelectWeaponCall { nSlot, nAbility, b1, b2 });
    m_nSelectedWeapon = nSlot;
    m_nSelectedWeaponAbility = static_cast<BYTE>(nAbility);
}

void CGameSprite::UpdateEffectsAndStats()
{
    m_nUpdateEffectsAndStatsCalls++;
}

void CGameSprite::AddEffect(CGameEffect* pEffect, BYTE list, BOOL bFlag, BOOL bImmediate)
{
    RecordAddEffect(pEffect, list, bFlag, bImmediate);
    if (pEffect == nullptr) {
        return;
    }
    if (list == 1) {
        m_timedEffectList.AddTail(pEffect);
    } else if (list == 2) {
        m_equipedEffectList.AddTail(pEffect);
    } else {
        delete pEffect;
    }
}

void CGameSprite::GetTooltip(CUIControlBase* pControl)
{
    CStandInLog::Add("CGameSprite::GetTooltip %ld %ld", static_cast<long>(m_id),
        pControl != NULL ? static_cast<long>(pControl->m_nID) : -1L);
}

void CGameSprite::RenderMarkers(CGameArea* /*pArea*/, CVidMode* /*pVidMode*/, INT /*nSurface*/)
{
    CStandInLog::Add("CGameSprite::RenderMarkers %ld", static_cast<long>(m_id));
}

// ---- path search ----

void CGameSprite::SubmitSearchRequest(CSearchRequest* pRequest, BOOL bRetry, BYTE nPriority)
{
    COmnGame* pGame = ObjectGame();
    if (pRequest == nullptr || pGame == nullptr) {
        return;
    }
    if (m_currentSearchRequest != nullptr && m_currentSearchRequest != pRequest) {
        DropSearchRequest();
    }
    m_currentSearchRequest = pRequest;
    pGame->m_searchLock.Lock();
    pRequest->m_serviceState = CSearchRequest::STATE_WAITING;
    pRequest->m_bRetry = bRetry;
    pRequest->m_nDelay = bRetry ? static_cast<BYTE>(rand() * 15 / 32768) : 0;
    pRequest->m_nPriority = nPriority;
    pRequest->m_bRemoveSelf = TRUE;
    if (pRequest->m_nDelay == 0) {
        if (nPriority == CSearchRequest::PRIORITY_FRONT) {
            pGame->m_lstSearchRequestsFront.AddTail(pRequest);
            pGame->m_bSearchIdle = FALSE;
        } else {
            pGame->m_lstSearchRequests.AddTail(pRequest);
        }
        if (pGame->m_hSearchThreadSemaphore != nullptr) {
            ReleaseSemaphore(pGame->m_hSearchThreadSemaphore, 1, NULL);
        }
    }
    pGame->m_searchLock.Unlock();
}

void CGameSprite::DropSearchRequest()
{
    CSearchRequest* pRequest = m_currentSearchRequest;
    if (pRequest == nullptr) {
        return;
    }
    m_currentSearchRequest = nullptr;
    COmnGame* pGame = ObjectGame();
    if (pGame != nullptr) {
        pGame->m_searchLock.Lock();
    }
    const BYTE nState = pRequest->m_serviceState;
    if (nState == CSearchRequest::STATE_STALE) {
        if (pGame != nullptr) {
            pGame->m_searchLock.Unlock();
        }
        AssertionFailed(__LINE__, __FILE__, "m_currentSearchRequest->m_serviceState != CSearchRequest::STATE_STALE", NULL);
    }
    const BOOL bQueued = (nState == CSearchRequest::STATE_WAITING && pRequest->m_nDelay == 0)
        || nState == CSearchRequest::STATE_SEARCHING;
    if (bQueued && pGame != nullptr) {
        pRequest->m_serviceState = CSearchRequest::STATE_STALE;
    } else {
        delete pRequest;
    }
    if (pGame != nullptr) {
        pGame->m_searchLock.Unlock();
    }
}
