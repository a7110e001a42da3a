// CGameSprite: the creature's attached visual effect (see CGameSprite.h, AttachVisualEffect).
#include "CGameSprite.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CMessageAttachVisualEffect.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"

namespace {

// The height at which the attached effect stands above the creature.
constexpr LONG ATTACHED_EFFECT_HEIGHT = 32;

COmnGame* AttachedEffectGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Queues the message with the creature's own id in both id arguments; without the global object
// nothing is created or sent.
void AnnounceAttached(const CResRef& res, LONG id)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(new CMessageAttachVisualEffect(res, id, id), FALSE);
    }
}

} // namespace

// Runs in two steps that share m_nVisualEffectId: the first fills it when it is INVALID_INDEX, the
// second looks the effect up through it. A first call passes through both. Without an area or a
// game nothing changes.
void CGameSprite::AttachVisualEffect(const CResRef& res)
{
    CGameArea* pArea = GetArea();
    if (pArea == nullptr || AttachedEffectGame() == nullptr) {
        return;
    }
    // Only the controlling machine announces; with no session open this is TRUE as well.
    const BOOL bHere = IsControlledHere();
    // 1. The creature's one attached effect, with the first animation.
    if (m_nVisualEffectId == CGameObjectArray::INVALID_INDEX) {
        auto* pEffect = new CVisualEffect();
        pEffect->m_dwFlags |= CVisualEffect::FLAG_PERSISTENT | CVisualEffect::FLAG_DIES_WITH_TARGET;
        pEffect->m_bFollow = CVisualEffect::ATTACH_FOLLOW;
        pEffect->m_resRef = res;
        // The cell is built before the effect is placed, so a failure here can simply delete the
        // effect: no id has been stored and a later call starts afresh.
        CVEFVidCell* pCell = pEffect->BuildCell(res);
        if (pCell == nullptr) {
            delete pEffect;
            return;
        }
        pEffect->m_targetId = m_id;
        pEffect->m_ptTarget = m_pos;
        const LONG id = CVisualEffect::Place(pEffect, pArea, m_pos, ATTACHED_EFFECT_HEIGHT);
        if (id == CGameObjectArray::INVALID_INDEX) {
            delete pCell;
            return;
        }
        pEffect->PlaceCell(pCell, pArea, m_pos, 0);
        // Stored only once placing has succeeded, since any other value makes later calls skip the
        // creation.
        m_nVisualEffectId = id;
        if (bHere) {
            AnnounceAttached(res, m_id);
        }
    }
    // 2. An animation already there restarts; a new one is built and announced once.
    if (CVisualEffect* pEffect = TakeAttachedEffect()) {
        const BOOL bHad = pEffect->AddVidCell(res);
        GiveBackAttachedEffect();
        if (!bHad && bHere) {
            AnnounceAttached(res, m_id);
        }
    }
}

// A non-null result comes with a THREAD_ASYNCH deny held on the effect, which the caller must end
// with GiveBackAttachedEffect. On nullptr nothing is held and there is nothing to give back.
CVisualEffect* CGameSprite::TakeAttachedEffect()
{
    COmnGame* pGame = AttachedEffectGame();
    if (m_nVisualEffectId == CGameObjectArray::INVALID_INDEX || pGame == nullptr) {
        return nullptr;
    }
    CGameObject* pObject = nullptr;
    if (pGame->m_cObjectArray.GetDenyWhileBusy(m_nVisualEffectId, CGameObjectArray::THREAD_ASYNCH, &pObject)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    // The table gives ids again: the entry may hold another object by now.
    auto* pEffect = dynamic_cast<CVisualEffect*>(pObject);
    if (pEffect == nullptr) {
        // The caller sees only nullptr and will not release, so the deny on the unrelated object
        // ends here.
        pGame->m_cObjectArray.ReleaseDeny(
            m_nVisualEffectId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
    return pEffect;
}

// Releases by m_nVisualEffectId, so that id must not change between taking and giving back.
void CGameSprite::GiveBackAttachedEffect()
{
    if (COmnGame* pGame = AttachedEffectGame()) {
        pGame->m_cObjectArray.ReleaseDeny(
            m_nVisualEffectId, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    }
}
