// CBounceList: the effects a creature turned back, and their way home (see the header).
#include "CBounceList.h"

#include "../creature/SwingRules.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CResVVC.h"
#include "CTavrelTessel.h"
#include "CVEFVidCell.h"
#include "CVisualEffect.h"

namespace {

// Holds the effects a creature turned back until Process sends them to their senders. Add copies
// an effect, makes the creature its new source and loads it into a projectile aimed at the
// original sender. Process empties the list, lowers the protection by each active entry's amount,
// fires the projectiles and finishes with a single turning animation. An entry owns its projectile
// until Process takes it out for the flight.
const char* const TURNING_ANIMATION = "SPSTURNI";
constexpr LONG TURNING_HEIGHT = 32;

COmnGame* BounceGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Frees the entry together with its projectile. Whoever hands the projectile on must null the
// entry's pointer first; a null projectile is harmless here.
void DeleteEntry(CBounceList::SEntry* pEntry)
{
    delete pEntry->pProjectile;
    delete pEntry;
}

} // namespace

CBounceList::~CBounceList()
{
    ClearAll();
}

void CBounceList::Add(CGameEffect* pEffect, LONG nAmount, WORD nProtectionEffectId, CGameSprite* pSprite,
    BOOL bNoReturn, STRREF strFeedback, BOOL bPassive, BOOL bMarker)
{
    if (pEffect == nullptr || pSprite == nullptr) {
        return;
    }
    CGameEffect* pCopy = pEffect->Copy();
    if (pCopy == nullptr) {
        return;
    }
    // Must be read before m_sourceId is overwritten below, or the projectile would be aimed at the
    // creature that turned the effect back.
    const LONG idSender = pCopy->m_sourceId;
    pCopy->m_sourceX = pSprite->GetPos().x;
    pCopy->m_sourceY = pSprite->GetPos().y;
    pCopy->m_sourceId = pSprite->m_id;
    pCopy->m_sourceTarget = pSprite->m_id;
    // Effects of one projectile type from one sender travel back together.
    for (POSITION pos = GetHeadPosition(); pos != nullptr;) {
        SEntry* pEntry = static_cast<SEntry*>(GetNext(pos));
        CProjectile* pProjectile = pEntry->pProjectile;
        if (pProjectile != nullptr && pProjectile->m_nProjectileType == pCopy->m_projectileType
            && pProjectile->m_targetId == idSender) {
            // A merged effect makes no entry of its own, so the first one's amount, feedback and
            // flags count for the whole group: two merged effects of amount 1 lower the protection
            // by 1, not 2.
            pProjectile->AddEffect(pCopy);
            return;
        }
    }
    auto* pEntry = new SEntry();
    pEntry->nAmount = nAmount;
    pEntry->nProtectionEffectId = nProtectionEffectId;
    pEntry->bNoReturn = bNoReturn;
    pEntry->strFeedback = strFeedback;
    pEntry->bPassive = bPassive;
    pEntry->bMarker = bMarker;
    // The number passed here is one above the effect's type, so type 5 is requested as 6, while
    // the merge test above compares the type without the shift.
    pEntry->pProjectile
        = CProjectile::CreateProjectile(static_cast<WORD>(pCopy->m_projectileType + 1), pSprite);
    if (pEntry->pProjectile != nullptr) {
        pEntry->pProjectile->m_targetId = idSender;
        pEntry->pProjectile->AddEffect(pCopy);
    } else {
        // No projectile took the copy, so it is freed here. The entry is still queued, and Process
        // drops it without feedback or any change to the protection.
        delete pCopy;
    }
    AddTail(pEntry);
}

void CBounceList::Process(CGameSprite* pSprite)
{
    if (pSprite == nullptr) {
        return;
    }
    COmnGame* pGame = BounceGame();
    if (pGame == nullptr) {
        ClearAll();
        return;
    }
    BOOL bReturned = FALSE;
    CPoint ptSender;
    while (!IsEmpty()) {
        // The entry leaves the list before it is handled, so anything appended to the list
        // meanwhile is simply picked up by this same loop.
        SEntry* pEntry = static_cast<SEntry*>(RemoveHead());
        if (pEntry->pProjectile == nullptr) {
            DeleteEntry(pEntry);
            continue;
        }
        const LONG idSender = pEntry->pProjectile->m_targetId;
        CGameObject* pSender = nullptr;
        BYTE rc;
        do {
            // SHARED and DENIED are retried; any other failure counts as the sender being gone.
            rc = pGame->GetObjectArray().GetShare(
                idSender, CGameObjectArray::THREAD_ASYNCH, &pSender, INFINITE);
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc != CGameObjectArray::SUCCESS) {
            // The sender is gone: the effects go nowhere and the protection stays as it is.
            DeleteEntry(pEntry);
            continue;
        }
        // Comes before the passive test, so passive entries show their text too; -1 means no text.
        if (pEntry->strFeedback != static_cast<STRREF>(-1)) {
            pSprite->DisplayTextRef(pSprite->GetNameRef(), pEntry->strFeedback,
                SwingRules::FeedbackNameColor(*pSprite), FEEDBACK_TEXT_COLOUR);
        }
        // A passive entry stops at its feedback: the protection is not lowered, no marker is
        // added, and its projectile is deleted unfired with the entry.
        if (!pEntry->bPassive) {
            if (pEntry->nAmount > 0) {
                // An amount of 3 goes in as -3, to the timed and the equipped effects alike, since
                // the protection may come from either list.
                pSprite->m_timedEffects.ModifyEffects(
                    pEntry->nProtectionEffectId, -pEntry->nAmount, TRUE, 0, FALSE, FALSE);
                pSprite->m_equipedEffects.ModifyEffects(
                    pEntry->nProtectionEffectId, -pEntry->nAmount, TRUE, 0, FALSE, FALSE);
                pSprite->m_bRefreshStats = TRUE;
            }
            if (!pEntry->bNoReturn) {
                bReturned = TRUE;
                ptSender = pSender->GetPos();
                CProjectile* pProjectile = pEntry->pProjectile;
                // Taken out of the entry so that DeleteEntry below does not destroy a projectile
                // in flight.
                pEntry->pProjectile = nullptr;
                const LONG nHeight = pProjectile->GetTargetHeight(pSprite);
                // Built before Fire because it reads the projectile's type, and the projectile
                // must not be touched once it owns itself.
                g_pTavrelTessel->m_cMessageHandler.AddMessage(
                    new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1),
                        idSender, ptSender, nHeight, pSprite->m_id, pSprite->m_id),
                    FALSE);
                if (pSprite->GetArea() != nullptr) {
                    // From here on the projectile owns itself.
                    pProjectile->Fire(
                        pSprite->GetArea(), pSprite->m_id, idSender, ptSender.x, ptSender.y, nHeight, 0);
                } else {
                    // There is no area to fly through, and the entry no longer holds the
                    // projectile, so it is freed here.
                    delete pProjectile;
                }
            }
            // Independent of bNoReturn: an entry that sends nothing back can still leave the
            // marker effect.
            if (pEntry->bMarker) {
                ITEM_EFFECT item;
                CGameEffect::ClearItemEffect(&item, MARKER_EFFECT_ID);
                CGameEffect* pMarker = CGameEffect::CreateEffect(
                    &item, pSprite->GetPos(), pSprite->m_id, CPoint(-1, -1), pSprite->m_id);
                if (pMarker != nullptr) {
                    pMarker->m_param1 = pEntry->nAmount;
                    pMarker->m_sourceId = pSprite->m_id;
                    pMarker->m_sourceTarget = pSprite->m_id;
                    pSprite->AddEffect(pMarker, 1, TRUE, TRUE);
                }
            }
        }
        DeleteEntry(pEntry);
        // Pairs with the GetShare above. It uses the local idSender because the projectile that
        // carried the id may already be gone.
        pGame->GetObjectArray().ReleaseShare(idSender, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    if (bReturned) {
        PlayTurningAnimation(pSprite, ptSender);
    }
}

void CBounceList::PlayTurningAnimation(CGameSprite* pSprite, const CPoint& ptSender)
{
    // The turning animation stands at the creature, facing the last sender; it ends with its cell.
    CGameArea* pArea = pSprite->GetArea();
    const CResRef name(TURNING_ANIMATION);
    if (pArea == nullptr) {
        return;
    }
    auto* pEffect = new CVisualEffect();
    pEffect->m_resRef = name;
    pEffect->m_targetId = pSprite->m_id;
    pEffect->m_ptTarget = pSprite->GetPos();
    CResHelper<CResVVC, CResVVC::RES_TYPE> vvc(name);
    CVEFVidCell* pCell = vvc.CreateVidCell();
    const CPoint pos = pSprite->GetPos();
    if (CVisualEffect::Place(pEffect, pArea, pos, TURNING_HEIGHT) == CGameObjectArray::INVALID_INDEX) {
        // The cell has not been handed to the effect yet, so it is freed here.
        delete pCell;
        return;
    }
    if (pCell != nullptr) {
        pCell->SetOrientation(ComputeDirection(pos, ptSender));
        pEffect->PlaceCell(pCell, pArea, pos, 0);
    }
}

// Discards what is queued without firing it or lowering any protection; the destructor and a
// Process without a game rely on this.
void CBounceList::ClearAll()
{
    while (!IsEmpty()) {
        DeleteEntry(static_cast<SEntry*>(RemoveHead()));
    }
}
