// CGameSprite: actions 34 (UseItem, at an object) and 97 (UseItemPoint, at the action's point):
// a creature uses an ability of one of its items. Over the passes of one action it walks into
// reach, turns to the target, waits 20 passes (an item of type 9 none) and then releases the
// ability: its effects go out through a projectile, a charge is used and the quick slots follow.
//
// The item is named by the action's first string (the first slot whose item has that resref) or,
// when that is empty, by its first number (a slot; -1 none). A slot outside the equipment is an
// error like an empty one, and the use count is lowered only while it is above 0 (an item without
// charges would otherwise wrap to 65,535 and be saved so).
//
// Threads: the game-loop thread, with the creature held by its area (THREAD_ASYNCH) and the
// target object shared by the dispatch.
#include <array>
#include <cstdio>
#include <cstring>

#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageSetSequence.h"
#include "CMessageSetTrigger.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "SessionServices.h"
#include "TsLog.h"

namespace {

constexpr SHORT USE_PASSES = 20;
constexpr WORD ITEM_TYPE_INSTANT = 9;
constexpr BYTE TARGET_TYPE_ANYWHERE = 3;
constexpr WORD CHARGES_UNUSABLE_WHEN_EMPTY = 3;
constexpr WORD FEEDBACK_DRAINED = 65;
constexpr SHORT TRIGGER_DRAINED = 9;
constexpr BYTE QUICK_KIND_ITEM = 2;
constexpr DWORD STATE_INVISIBLE = 0x10;
constexpr WORD EFFECT_FORCE_VISIBLE = 136;
constexpr WORD EFFECT_REMOVE_SANCTUARY = 160;
constexpr WORD PROJECTILE_UNLIMITED = 1;
constexpr DWORD AUTO_PAUSE_USED = 0x40;
constexpr LONG CELL_X = 16;
constexpr LONG CELL_Y = 12;

COmnGame* UseGame() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr; }

void UseLog(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

// A copy of the ability record, taken under the item's demand.
struct SUseAbility {
    std::array<BYTE, CItemAbilityView::SIZE> aBytes {};
    CItemAbilityView View() const { return CItemAbilityView(aBytes.data()); }
};

// The item the action names: its slot (-1 none); by resref, else by the action's slot number.
SHORT UseFindSlot(CGameSprite& sprite)
{
    const CAIAction& action = sprite.m_curAction;
    if (!action.m_string1.IsEmpty()) {
        const CResRef name(action.m_string1);
        for (SHORT nSlot = 0; nSlot < CGameSpriteEquipment::NUM_SLOTS; nSlot++) {
            CItem* pItem = sprite.m_equipment.m_items[nSlot];
            if (pItem != nullptr && pItem->GetResRef() == name) {
                return nSlot;
            }
        }
        return -1;
    }
    const LONG nSlot = action.m_specificID;
    if (nSlot < 0 || nSlot >= CGameSpriteEquipment::NUM_SLOTS) {
        if (nSlot != -1) {
            CString sLine;
            sLine.Format("CGameSprite::UseItem: %ld names slot %ld, outside the equipment\n",
                static_cast<long>(sprite.m_id), static_cast<long>(nSlot));
            UseLog(sLine);
        }
        return -1;
    }
    return static_cast<SHORT>(nSlot);
}

// Step 2: the item and its ability, looked up again when the item held no longer is in its slot.
// FALSE when there is none (nothing is kept demanded).
BOOL UseSelect(CGameSprite& sprite, BOOL bFresh, SUseAbility* pAbility)
{
    CGameSpriteEquipment& equipment = sprite.m_equipment;
    if (bFresh || sprite.m_pUseItem == nullptr || sprite.m_nUseItemSlot < 0
        || sprite.m_nUseItemSlot >= CGameSpriteEquipment::NUM_SLOTS
        || equipment.m_items[sprite.m_nUseItemSlot] != sprite.m_pUseItem) {
        sprite.m_pUseItem = nullptr;
        const SHORT nSlot = UseFindSlot(sprite);
        if (nSlot < 0 || equipment.m_items[nSlot] == nullptr) {
            return FALSE;
        }
        sprite.m_pUseItem = equipment.m_items[nSlot];
        sprite.m_nUseItemSlot = nSlot;
    }
    sprite.m_nUseItemAbility = static_cast<SHORT>(sprite.m_curAction.m_specificID2);
    CItem* pItem = sprite.m_pUseItem;
    if (!pItem->Demand()) {
        sprite.m_pUseItem = nullptr;
        return FALSE;
    }
    const CItemAbilityView view = pItem->GetAbility(sprite.m_nUseItemAbility);
    if (view) {
        std::memcpy(pAbility->aBytes.data(), view.GetBytes(), CItemAbilityView::SIZE);
    }
    pItem->Release();
    if (!view) {
        sprite.m_pUseItem = nullptr;
        return FALSE;
    }
    return TRUE;
}

// Step 3: an ability that is used up answers TRUE after the feedback, the trigger and the refresh.
BOOL UseDrained(CGameSprite& sprite, const CItemAbilityView& ability)
{
    CItem* pItem = sprite.m_pUseItem;
    if (ability.GetChargeBehaviour() != CHARGES_UNUSABLE_WHEN_EMPTY
        || pItem->GetUsageCount(sprite.m_nUseItemAbility) != 0 || ability.GetMaxCharges() == 0) {
        return FALSE;
    }
    sprite.FeedBack(FEEDBACK_DRAINED, 0, 0, 0, 0, 0, CString());
    CAITrigger trigger(TRIGGER_DRAINED, 0);
    trigger.m_string1 = pItem->GetResRef().GetResRefStr();
    SessionServices::SendGameMessage(new CMessageSetTrigger(trigger, sprite.m_id, sprite.m_id));
    sprite.RefreshQuickSlots(QUICK_KIND_ITEM, sprite.m_nUseItemSlot, sprite.m_nUseItemAbility, 0, FALSE);
    sprite.UpdateButtonArray(0xFF);
    return TRUE;
}

// The squared distance in search cells.
LONGLONG UseCellDistanceSquared(const CPoint& a, const CPoint& b)
{
    const LONGLONG dx = a.x / CELL_X - b.x / CELL_X;
    const LONGLONG dy = a.y / CELL_Y - b.y / CELL_Y;
    return dx * dx + dy * dy;
}

BYTE UseSize(CGameObject* pObject)
{
    if (pObject == nullptr || pObject->GetObjectType() != CGameObject::TYPE_SPRITE) {
        return 1;
    }
    CAnimationBase* pAnimation = static_cast<CGameSprite*>(pObject)->GetAnimation();
    return pAnimation != nullptr ? pAnimation->GetSize() : 1;
}

void UseEndConcealment(CGameSprite& sprite)
{
    const CDerivedStats* pStats = sprite.GetActiveStats();
    const WORD aIds[2] = { EFFECT_FORCE_VISIBLE, EFFECT_REMOVE_SANCTUARY };
    const BOOL aWanted[2] = { (pStats->m_generalState & STATE_INVISIBLE) != 0, pStats->m_nStat63 != 0 };
    for (int i = 0; i < 2; i++) {
        if (!aWanted[i]) {
            continue;
        }
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, aIds[i]);
        record.target = 1;
        CGameEffect* pEffect = CGameEffect::CreateEffect(&record, sprite.GetPos(), sprite.m_id, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            SessionServices::SendGameMessage(new CMessageAddEffect(sprite.m_id, sprite.m_id, pEffect, 0));
        }
    }
}

// Steps 11 to 13: the projectile with the ability's effects, fired at the object or the point.
void UseRelease(CGameSprite& sprite, CItem* pItem, SHORT nAbility, const CItemAbilityView& ability, WORD nProjectile,
    CGameObject* pTarget, const CPoint& ptTarget)
{
    CProjectile* pProjectile = CProjectile::CreateProjectile(nProjectile, &sprite);
    if (pProjectile == nullptr) {
        return;
    }
    delete sprite.m_pPendingProjectile;
    sprite.m_pPendingProjectile = pProjectile;
    const LONG targetId = pTarget != nullptr ? pTarget->m_id : CGameObjectArray::INVALID_INDEX;
    const INT nEffects = ability.GetEffectCount();
    for (INT n = 0; n < nEffects; n++) {
        CGameEffect* pEffect = pItem->GetAbilityEffect(nAbility, n, &sprite);
        if (pEffect == nullptr) {
            continue;
        }
        pEffect->m_sourceX = sprite.GetPos().x;
        pEffect->m_sourceY = sprite.GetPos().y;
        pEffect->m_sourceId = sprite.m_id;
        pEffect->m_sourceTarget = targetId;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        if (pTarget == nullptr && pEffect->m_targetType == 2) {
            pProjectile->AddEffect(pEffect);
        } else if (pTarget == nullptr && pEffect->m_targetType == 7) {
            delete pEffect;
        } else {
            sprite.RouteReleasedEffect(pTarget, pProjectile, pEffect, "UseItem");
        }
    }
    const LONG nHeight = CProjectile::GetObjectHeight(&sprite);
    SessionServices::SendGameMessage(new CMessageFireProjectile(
        static_cast<WORD>(pProjectile->m_nProjectileType + 1), targetId, ptTarget, nHeight, sprite.m_id, sprite.m_id));
    sprite.m_pPendingProjectile = nullptr;
    pProjectile->Fire(sprite.GetArea(), sprite.m_id, targetId, ptTarget.x, ptTarget.y, nHeight, 0);
}

// Step 15: the item's own sequence from "ITEMANIM".
void UseSequence(CGameSprite& sprite, CItem* pItem)
{
    COmnGame* pGame = UseGame();
    if (pGame == nullptr) {
        return;
    }
    const C2DArray& table = pGame->GetRuleTables().m_tITEMANIM;
    const CString& sValue = table.GetAt(CString("SEQUENCE"), pItem->GetResRef().GetResRefStr());
    int nSequence = 0;
    if (sValue != table.GetDefault() && std::sscanf(static_cast<const char*>(sValue), "%d", &nSequence) == 1) {
        SessionServices::SendGameMessage(new CMessageSetSequence(sprite.m_id, sprite.m_id, static_cast<BYTE>(nSequence)));
    }
}

// Step 16: one charge used; the use count never goes below 0.
void UseCharge(CGameSprite& sprite, CItem* pItem, const CItemAbilityView& ability)
{
    const SHORT nAbility = sprite.m_nUseItemAbility;
    const WORD nCount = pItem->GetUsageCount(nAbility);
    if (nCount > 0) {
        pItem->SetUsageCount(nAbility, static_cast<WORD>(nCount - 1));
    }
    const BOOL bRefresh = ability.GetMaxCharges() != 0;
    sprite.UseItemCharge(sprite.m_nUseItemSlot, nAbility);
    if (bRefresh) {
        sprite.RefreshQuickSlots(QUICK_KIND_ITEM, sprite.m_nUseItemSlot, nAbility, 0, FALSE);
        sprite.UpdateButtonArray(0xFF);
    }
}

// Step 8: TRUE while the use still waits.
BOOL UseWaiting(CGameSprite& sprite, SHORT nPasses)
{
    if (sprite.m_actionCount == 0 && sprite.m_castCounter != -1) {
        sprite.m_bCastingEffectsStarted = FALSE;
    }
    if (sprite.m_castCounter == -1) {
        sprite.m_castCounter = 0;
        sprite.m_bCastingEffectsStarted = TRUE;
    }
    return sprite.m_actionCount < nPasses || !sprite.m_bCastingEffectsStarted;
}

void UseLogFirstPass(CGameSprite& sprite, SHORT nActionId, CGameObject* pTarget)
{
    if (!g_bLoggingOn || sprite.m_actionCount != 0) {
        return;
    }
    CString sTarget("-");
    if (pTarget != nullptr) {
        sTarget = pTarget->GetAIType().GetName();
    }
    CString sLine;
    sLine.Format("TKMain: %s %d %s\n", static_cast<const char*>(sprite.GetScriptName()), static_cast<int>(nActionId),
        static_cast<const char*>(sTarget));
    UseLog(sLine);
}

} // namespace

SHORT CGameSprite::UseItem(CGameObject* pTarget)
{
    UseLogFirstPass(*this, 34, pTarget);
    // 1.
    m_nUseItemAbility = 0;
    if (pTarget == nullptr
        || (pTarget->GetObjectType() == TYPE_SPRITE && !static_cast<CGameSprite*>(pTarget)->TakesPart())) {
        return ACTION_FAILED;
    }
    // 2.
    SUseAbility ability;
    if (!UseSelect(*this, m_actionCount == 0, &ability)) {
        return ACTION_FAILED;
    }
    CItemAbilityView view = ability.View();
    // 3.
    if (UseDrained(*this, view)) {
        return ACTION_FAILED;
    }
    // 4.
    const CPoint ptTarget = pTarget->GetPos();
    const BOOL bUnlimited = view.GetTargetType() == TARGET_TYPE_ANYWHERE;
    if (!bUnlimited) {
        const LONGLONG reach = static_cast<LONGLONG>(view.GetRange()) + 1;
        const BYTE nOwn = UseSize(this);
        const BOOL bCreature = pTarget->GetObjectType() == TYPE_SPRITE;
        // Two creatures of size 1 would make the term -1; as a byte it would put every target
        // in reach, so it stops at 0.
        const int nSum = bCreature ? ((nOwn - 1) >> 1) + ((UseSize(pTarget) - 1) >> 1) - 1 : (nOwn - 1) >> 1;
        const LONGLONG nTerm = nSum > 0 ? nSum : 0;
        const LONGLONG d2 = UseCellDistanceSquared(GetPos(), ptTarget);
        const LONGLONG near = reach + nTerm;
        BOOL bOut = (d2 > near * near && !m_bSwinging) || d2 > (near + 1) * (near + 1);
        if (!bOut && bCreature
            && (GetArea() == nullptr
                || !GetArea()->CheckLOS(ptTarget, GetPos(), GetTerrainTable(), FALSE, GetVisualRange()))) {
            bOut = TRUE;
        }
        if (bOut) {
            const SHORT r = MoveToObject(pTarget);
            return r == ACTION_DONE ? ACTION_INTERRUPTABLE : r;
        }
    }
    // 5.
    if (m_pPath != nullptr) {
        SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
    }
    // 6, 7.
    if (!m_bSwinging && m_nDirection != GetDirectionTo(ptTarget)) {
        SessionServices::SendGameMessage(new CMessageFacePoint(m_id, m_id, ptTarget));
        return ACTION_NORMAL;
    }
    SessionServices::SendGameMessage(new CMessageFacePoint(m_id, m_id, ptTarget));
    m_bSwinging = TRUE;
    // 8.
    if (UseWaiting(*this, m_pUseItem->GetItemType() == ITEM_TYPE_INSTANT ? 0 : USE_PASSES)) {
        return ACTION_INTERRUPTABLE;
    }
    // 9.
    if (pTarget != this) {
        UseEndConcealment(*this);
    }
    // 10.
    if (!UseSelect(*this, TRUE, &ability)) {
        return ACTION_FAILED;
    }
    view = ability.View();
    CItem* pItem = m_pUseItem;
    // 11 to 13.
    UseRelease(*this, pItem, m_nUseItemAbility, view, bUnlimited ? PROJECTILE_UNLIMITED : view.GetProjectileType(),
        pTarget, ptTarget);
    // 14. The further targets of the player's order: the item's ability fired at each.
    COmnGame* pGame = UseGame();
    while (!m_lExtraTargetIds.empty()) {
        const LONG id = m_lExtraTargetIds.front();
        m_lExtraTargetIds.pop_front();
        if (pGame == nullptr) {
            continue;
        }
        CGameObject* pExtra = nullptr;
        BYTE rc;
        do {
            rc = pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pExtra, static_cast<INT>(INFINITE));
        } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
        if (rc == CGameObjectArray::SUCCESS) {
            // Only scripted objects (type bit 0) can be fired at.
            if ((pExtra->GetObjectType() & 1) != 0) {
                FireItem(pItem, m_nUseItemAbility, static_cast<CGameAIBase*>(pExtra));
            }
            pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
    // 15 to 17.
    UseSequence(*this, pItem);
    UseCharge(*this, pItem, view);
    AutoPause(AUTO_PAUSE_USED);
    return ACTION_DONE;
}

SHORT CGameSprite::UseItemPoint()
{
    UseLogFirstPass(*this, 97, nullptr);
    m_nUseItemAbility = 0;
    SUseAbility ability;
    if (!UseSelect(*this, m_actionCount == 0, &ability)) {
        return ACTION_FAILED;
    }
    const CItemAbilityView view = ability.View();
    if (UseDrained(*this, view)) {
        return ACTION_FAILED;
    }
    // 4.
    const CPoint ptTarget = m_curAction.m_dest;
    const LONGLONG reach = static_cast<LONGLONG>(view.GetRange()) + 1;
    const LONGLONG near = reach + static_cast<BYTE>((UseSize(this) - 1) >> 1);
    const LONGLONG d2 = UseCellDistanceSquared(GetPos(), ptTarget);
    const BOOL bIn = (d2 <= near * near || m_bSwinging) && d2 <= (near + 1) * (near + 1) && GetArea() != nullptr
        && GetArea()->CheckLOS(ptTarget, GetPos(), GetTerrainTable(), FALSE, GetVisualRange());
    if (!bIn) {
        const SHORT r = WalkToPoint(ptTarget);
        return r == ACTION_DONE ? ACTION_INTERRUPTABLE : r;
    }
    // 5 to 7.
    if (m_pPath != nullptr) {
        SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
    }
    m_bSwinging = TRUE;
    if (m_nDirection != GetDirectionTo(ptTarget)) {
        SessionServices::SendGameMessage(new CMessageFacePoint(m_id, m_id, ptTarget));
        return ACTION_NORMAL;
    }
    if (m_pPath != nullptr) {
        SessionServices::SendGameMessage(new CMessageStopMoving(m_id, m_id));
    }
    // 8.
    if (UseWaiting(*this, USE_PASSES)) {
        return ACTION_INTERRUPTABLE;
    }
    // 9.
    UseEndConcealment(*this);
    // 11 to 13.
    CItem* pItem = m_pUseItem;
    UseRelease(*this, pItem, m_nUseItemAbility, view, view.GetProjectileType(), nullptr, ptTarget);
    // 14.
    while (!m_lExtraTargetPoints.empty()) {
        const CPoint pt = m_lExtraTargetPoints.front();
        m_lExtraTargetPoints.pop_front();
        FireItemPoint(pItem, m_nUseItemAbility, pt);
    }
    // 15 to 17.
    UseSequence(*this, pItem);
    UseCharge(*this, pItem, view);
    AutoPause(AUTO_PAUSE_USED);
    return ACTION_DONE;
}
