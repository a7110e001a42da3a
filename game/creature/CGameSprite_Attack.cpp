// CGameSprite: the attack actions and the weapon swing.
//
// Attack serves actions 3, 98 and 105, AttackWithRetarget action 134: each checks its target,
// walks into reach and swings. Swing is one step of an attack round: it keeps the round's clock
// (m_nSwingCounter), asks the animation's attack tables which phase this pass is, plays the attack
// sequences, and at the strike rolls to hit and damage and hands the target its effects, triggers
// and messages. Every change to another creature goes through a game message.
#include "CGameSprite.h"

#include <algorithm>
#include <cstdlib>

#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessagePlaySoundSet.h"
#include "CMessageSetLastAttacker.h"
#include "CMessageSetSequence.h"
#include "CMessageSetTrigger.h"
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CTavrelTessel.h"
#include "CWeaponIdentification.h"
#include "SwingRules.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "win32/Random.h"

// Type 1, location 1, target 1, target count 1, range 1, dice size 2, byte 0x17 = 9, dice count
// 1, damage type 2, charges 0xFFFF, all other bytes 0.
const BYTE CGameSprite::DEFAULT_ABILITY[56] = {
    1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 0, // 0x00: type, location, target, count, range
    0, 0, 0, 0, 0, 0, 2, 9, 1, 0, 0, 0, 2, 0, 0, 0, // 0x10: dice size, 0x17, count, damage type
    0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, // 0x20: charges
    0, 0, 0, 0, 0, 0, 0, 0, // 0x30
};

namespace {

// The outcome of the target tests.
enum EAttackTarget {
    ATTACK_TARGET_VALID,
    ATTACK_TARGET_INVALID, // missing, untargetable, inactive or without an area
    ATTACK_TARGET_HIDDEN, // invisible or under sanctuary for this attacker
    ATTACK_TARGET_SELF,
    ATTACK_TARGET_DONE, // dead, or asleep under the fist rule
};

// The order of the tests decides the answer. The null test comes first because everything after it
// reads the target, and the hiding test comes before the self and death tests, so a dead creature
// that is also hidden counts as hidden. Both handlers call this on each pass, so a target that
// dies or vanishes between two passes is noticed before the next swing.
EAttackTarget AttackCheckTarget(CGameSprite& attacker, CGameSprite* pTarget)
{
    if (pTarget == nullptr || pTarget->IsFlying() || !pTarget->m_bScheduled || !pTarget->m_bEnabled
        || !pTarget->m_bActive || pTarget->m_pArea == nullptr) {
        return ATTACK_TARGET_INVALID;
    }
    CDerivedStats& targetStats = SwingRules::Stats(*pTarget);
    if (!attacker.GetCanSeeInvisible()
        && ((targetStats.m_generalState & 0x10) != 0 || targetStats.m_nStat63 != 0)) {
        return ATTACK_TARGET_HIDDEN;
    }
    if (pTarget == &attacker) {
        return ATTACK_TARGET_SELF;
    }
    if ((targetStats.m_generalState & CGameSprite::STATE_DEAD) != 0) {
        return ATTACK_TARGET_DONE;
    }
    // A sleeping target ends a fist attack as done, just as a dead one does. With any other slot
    // selected, or for an attacker of class 20, the sleeping target stays valid and the attack
    // goes on.
    if ((targetStats.m_generalState & CGameSprite::STATE_SLEEPING) != 0
        && attacker.m_equipment.m_selectedWeapon == CGameSprite::SLOT_FIST
        && attacker.m_typeAI.GetClass() != 20) {
        return ATTACK_TARGET_DONE;
    }
    return ATTACK_TARGET_VALID;
}

// One line in the program log.
void AttackLog(const CString& sLine)
{
    LogLineWhenOn(&g_logFile, sLine);
}

COmnGame* AttackGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Takes over the message: it goes to the handler, or is deleted when there is no game to handle
// it. Callers must not touch the pointer afterwards.
void AttackSend(CMessage* pMessage)
{
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

// The game's last order named this target: it is forgotten.
void AttackForgetOrder(CGameSprite* pTarget)
{
    // Reads pTarget->m_id without a null test. Attack calls this just for the hidden and done
    // outcomes, which AttackCheckTarget gives only after its own null test.
    COmnGame* pGame = AttackGame();
    if (pGame != nullptr && pGame->m_iLastOrderTarget == pTarget->m_id) {
        pGame->m_ptLastOrder = CPoint(-1, -1);
        pGame->m_iLastOrderTarget = -1;
    }
}

// Reach: the distance in search cells (squared: dx² + dy² for a ranged ability, the larger of
// |dx| and |dy| for any other) against (reach + size term)², one cell more while swinging.
BOOL AttackInReach(CGameSprite& attacker, CGameSprite& target, const CItemAbilityView& ability,
    const CItemAbilityView& launcherAbility)
{
    // Positions become cells (16 by 12) before they are subtracted, so x = 15 and x = 16 are one
    // cell apart although they differ by one unit. For dx = 3 and dy = 4 a ranged ability gets 9 +
    // 16 = 25, while any other gets 4 * 4 = 16, which makes diagonal steps cost no more than
    // straight ones.
    const LONG dx = std::labs(attacker.m_pos.x / 16 - target.m_pos.x / 16);
    const LONG dy = std::labs(attacker.m_pos.y / 12 - target.m_pos.y / 12);
    const BOOL bRanged = ability.GetType() == 2;
    const LONG nDistance = bRanged ? dx * dx + dy * dy : std::max(dx, dy) * std::max(dx, dy);
    LONG nReach = static_cast<LONG>(ability.GetRange()) + 1;
    // A missile flies as far as the better of the two ranges allows: with 1 on the ammunition and
    // 20 on the launcher the reach is 21, before the size term is added.
    if (bRanged && launcherAbility) {
        nReach = std::max(nReach, static_cast<LONG>(launcherAbility.GetRange()) + 1);
    }
    const BYTE nOwn = attacker.GetAnimation() != nullptr ? attacker.GetAnimation()->GetSize() : 0;
    const BYTE nOther = target.GetAnimation() != nullptr ? target.GetAnimation()->GetSize() : 0;
    const LONG nSize = static_cast<BYTE>(((nOwn - 1) >> 1) + ((nOther - 1) >> 1) - 1);
    // The extra cell keeps a swing going when the target shifts slightly. Without it the handler
    // would switch from Swing back to walking in the middle of the blow.
    const LONG r = nReach + nSize + (attacker.m_bSwinging ? 1 : 0);
    return r * r >= nDistance;
}

// The weapon checks shared by both handlers: 0 when the attack may go on, else the action state
// to return. bAutoPause: Attack pauses on a missing weapon or ability.
SHORT AttackCheckWeapon(CGameSprite& attacker, BOOL bAutoPause, CItemAbilityView* pAbility, CItem** ppWeapon)
{
    // On success the weapon is handed back still demanded and the caller must release it once it
    // has finished with the ability. On failure it has already been released, or there was none,
    // and *ppWeapon stays null, so a caller can simply return the state it gets.
    const BYTE nSlot = attacker.m_equipment.m_selectedWeapon;
    CItem* pWeapon = nSlot < CGameSpriteEquipment::NUM_SLOTS ? attacker.m_equipment.m_items[nSlot] : nullptr;
    *ppWeapon = nullptr;
    if (pWeapon == nullptr) {
        attacker.EquipBestMeleeWeapon();
        if (bAutoPause) {
            attacker.AutoPause(1);
        }
        return CGameAIBase::ACTION_FAILED;
    }
    pWeapon->Demand();
    const SHORT nAbility = static_cast<SHORT>(attacker.m_equipment.m_selectedWeaponAbility);
    const CItemAbilityView ability = pWeapon->GetAbility(nAbility);
    BOOL bUnusable = !ability;
    // Only Attack leaves here. AttackWithRetarget passes FALSE, so for it a missing ability falls
    // through to the trigger 9 report below.
    if (!ability && bAutoPause) {
        attacker.AutoPause(1);
        pWeapon->Release();
        return CGameAIBase::ACTION_FAILED;
    }
    // An ability of type 4 cannot attack. One with charge behaviour 3 is refused only when it has
    // a charge limit and its count stands at 0; with a maximum of 0 the count does not matter.
    if (ability
        && (ability.GetType() == 4
            || (ability.GetChargeBehaviour() == 3 && pWeapon->GetUsageCount(nAbility) == 0
                && ability.GetMaxCharges() > 0))) {
        bUnusable = TRUE;
    }
    if (bUnusable) {
        CAITrigger trigger(9, 0);
        trigger.m_string1 = pWeapon->GetResRef().GetResRefStr();
        AttackSend(new CMessageSetTrigger(trigger, attacker.m_id, attacker.m_id));
        pWeapon->Release();
        return CGameAIBase::ACTION_FAILED;
    }
    *pAbility = ability;
    *ppWeapon = pWeapon;
    return 0;
}

// The battle cry on the first pass of action 3: party members cry one time in six.
void AttackBattleCry(CGameSprite& attacker)
{
    // With rand() in 0..32767 the product shifted by 15 gives 0 to 5. It is 0 for values up to
    // 5461 (5461 * 6 = 32766), about one sixth of them, and those cry. A creature outside the
    // party skips the roll and cries each time.
    if (SwingRules::IsPartyMember(attacker) && (static_cast<long>(rand()) * 6 >> 15) != 0) {
        return;
    }
    AttackSend(new CMessagePlaySoundSet(10, 1, 0, attacker.m_id, attacker.m_id));
}

// Battle music when the attacker, or a target other than itself, is in the party.
void AttackBattleMusic(CGameSprite& attacker, CGameSprite* pTarget)
{
    if (attacker.m_pArea != nullptr
        && (SwingRules::IsPartyMember(attacker)
            || (pTarget != &attacker && SwingRules::IsPartyMember(*pTarget)))) {
        attacker.m_pArea->SetSong(3, 3, TRUE);
    }
}

// Stamps an effect with the attacker's position and id and the target's id and position.
void AttackStamp(CGameEffect* pEffect, CGameSprite& attacker, CGameSprite& target)
{
    pEffect->m_sourceX = attacker.m_pos.x;
    pEffect->m_sourceY = attacker.m_pos.y;
    pEffect->m_sourceId = attacker.m_id;
    pEffect->m_sourceTarget = target.m_id;
    pEffect->m_targetX = target.m_pos.x;
    pEffect->m_targetY = target.m_pos.y;
}

// The party's members other than pExclude get a copy of the effect each.
void AttackToParty(CGameSprite& attacker, CGameEffect* pEffect)
{
    attacker.ApplyEffectToParty(pEffect);
}

} // namespace

// Hands one effect of the weapon's ability to its receivers by its target type; the effect is
// used up (sent or deleted). Types outside 1..9 are dropped with one log line.
namespace {
void AttackDistributeEffect(CGameSprite& attacker, CGameSprite& target, CGameEffect* pEffect)
{
    const DWORD nType = pEffect->m_targetType;
    CGameArea* pArea = attacker.m_pArea;
    switch (nType) {
    case 1:
    case 9:
        // For target types 1, 2 and 9 the message takes the effect over, so these cases return
        // without deleting it. The group types below apply the effect in place and delete the
        // original at the end.
        AttackSend(new CMessageAddEffect(attacker.m_id, attacker.m_id, pEffect, 0));
        return;
    case 2:
        AttackSend(new CMessageAddEffect(attacker.m_id, target.m_id, pEffect, 0));
        return;
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
        // The flag is set before the effect is handed round, so whoever receives it sees the flag
        // already in place.
        pEffect->m_effectFlags |= 0x4;
        // Type 6 means the attacker's own side: the party when the attacker belongs to it,
        // otherwise the creatures that share the attacker's specifics value. The party branch
        // needs no area. The other group types do, and without one the effect is deleted
        // undelivered.
        if (nType == 3 || (nType == 6 && SwingRules::IsPartyMember(attacker))) {
            AttackToParty(attacker, pEffect);
        } else if (pArea != nullptr) {
            switch (nType) {
            case 4:
                pArea->ApplyEffectToObjects(pEffect, FALSE, FALSE, 0, nullptr);
                break;
            case 5:
                pArea->ApplyEffectToObjects(pEffect, TRUE, FALSE, 0, nullptr);
                break;
            case 6:
                pArea->ApplyEffectToObjects(pEffect, FALSE, TRUE, attacker.m_typeAI.GetSpecifics(), nullptr);
                break;
            case 7:
                pArea->ApplyEffectToObjects(pEffect, FALSE, TRUE, target.m_typeAI.GetSpecifics(), nullptr);
                break;
            default:
                pArea->ApplyEffectToObjects(pEffect, FALSE, FALSE, 0, &attacker);
                break;
            }
        }
        delete pEffect;
        return;
    default:
        CString sLine;
        sLine.Format(
            "Tavrel: Swing: an effect of target type %lu is dropped\n", static_cast<unsigned long>(nType));
        AttackLog(sLine);
        delete pEffect;
        return;
    }
}

} // namespace

// One pass of the attack. The target and the weapon are checked anew each time, then the creature
// either swings, when the target is both in reach and in sight, or takes a step of the walk
// towards it. Progress between passes lives in fields: m_nSwingCounter for the round and
// m_nApproachCounter for the walk.
SHORT CGameSprite::Attack(CGameSprite* pTarget)
{
    // The counter grows only on passes where the creature has no area, because && stops at the
    // first false test. Counted from 0, the 151st such pass gives up.
    if (m_pArea == nullptr && ++m_nOtherAreaPasses > 150) {
        return ACTION_FAILED;
    }
    switch (AttackCheckTarget(*this, pTarget)) {
    case ATTACK_TARGET_INVALID:
        AutoPause(0x20);
        AttackSend(new CMessageSetTrigger(CAITrigger(38, m_curAction.m_target, 0), m_id, m_id));
        return ACTION_FAILED;
    case ATTACK_TARGET_HIDDEN:
        AttackForgetOrder(pTarget);
        AutoPause(0x20);
        AttackSend(new CMessageSetTrigger(CAITrigger(38, m_curAction.m_target, 0), m_id, m_id));
        return ACTION_FAILED;
    case ATTACK_TARGET_SELF:
        return ACTION_FAILED;
    case ATTACK_TARGET_DONE:
        // A target that is dead, or asleep before a fist attack, ends the action as done rather
        // than failed, and no trigger 38 is sent. The invalid and hidden cases above do send it,
        // and the self case fails without a pause or a trigger.
        AttackForgetOrder(pTarget);
        AutoPause(0x20);
        return ACTION_DONE;
    case ATTACK_TARGET_VALID:
        break;
    }

    CItemAbilityView ability;
    CItem* pWeapon = nullptr;
    const SHORT nWeaponState = AttackCheckWeapon(*this, TRUE, &ability, &pWeapon);
    if (nWeaponState != 0) {
        return nWeaponState;
    }
    // The action id is read once here and steers the small differences between the actions: 98
    // gives no attack feedback, 3 alone brings the battle cry, and 105 ends below instead of
    // starting another round.
    const SHORT nActionId = m_curAction.m_actionID;
    if (m_actionCount == 0 && nActionId != 98) {
        FeedBack(6, 0, 0, 0, pTarget->GetNameRef(), 0, CString());
    }
    AttackBattleMusic(*this, pTarget);
    if (m_actionCount == 0 && nActionId == 3) {
        AttackBattleCry(*this);
    }

    SHORT nLauncherSlot = -1;
    CItem* pLauncher = ability.GetType() == 2 ? GetLauncher(ability.GetBytes(), &nLauncherSlot) : nullptr;
    CItemAbilityView launcherAbility;
    if (pLauncher != nullptr) {
        // The launcher is demanded for the reach test alone, and its ability is read while it is
        // held. Swing fetches and demands weapon and launcher again for itself, so both can be
        // released before it is called.
        pLauncher->Demand();
        launcherAbility = pLauncher->GetAbility(0);
    }
    const BOOL bInReach = AttackInReach(*this, *pTarget, ability, launcherAbility);
    if (pLauncher != nullptr) {
        pLauncher->Release();
    }
    pWeapon->Release();
    // Without an area the target counts as unseen, so the pass goes on to the walking branch and
    // never reaches Swing.
    const BOOL bSeen = m_pArea != nullptr
        && m_pArea->CheckLOS(pTarget->m_pos, m_pos, GetVisibleTerrainTable(), FALSE, GetVisualRange());

    if (bInReach && bSeen) {
        m_nApproachCounter = 0;
        // A path left over from the approach is dropped first; otherwise the creature would go on
        // walking while it swings.
        if (m_pPath != nullptr) {
            AttackSend(new CMessageStopMoving(m_id, m_id));
        }
        // Swing leaves -2 when a round is over and begins a new one only when it finds -1. This
        // step chains the rounds: without it the counter would stay at -2 and no new delay would
        // be rolled.
        if (m_nSwingCounter == -2) {
            m_nSwingCounter = -1;
        }
        const SHORT nResult = Swing(pTarget);
        // A counter below 1 after Swing means that the round has ended (-2) or stands at its start
        // (0). The m_actionCount test keeps the very first pass, which has just set the counter to
        // 0, from ending action 105 before a blow was struck.
        if (m_nSwingCounter < 1 && m_actionCount != 0) {
            AutoPause(0x40);
            if (nActionId == 105) {
                return ACTION_DONE;
            }
        }
        m_nLastActionId = 3;
        return nResult;
    }

    SHORT nResult = MoveToObject(pTarget);
    // Arriving ends only the walk, not the attack, so done becomes interruptable and the next pass
    // checks the reach again. A failed walk is passed on as it is.
    if (nResult == ACTION_DONE) {
        nResult = ACTION_INTERRUPTABLE;
    }
    m_nLastActionId = 22;
    // Only unseen passes are counted, so a target that stays in sight but out of reach can be
    // followed without this limit. Coming into reach and sight sets the count back to 0.
    if (!bSeen && ++m_nApproachCounter > 150) {
        return ACTION_FAILED;
    }
    return nResult;
}

// Like Attack, but it finds its own target and changes to another one when the current one is no
// longer valid. The target object is held under a share from GetTargetShare on, so every return
// after that point has to go through release first.
SHORT CGameSprite::AttackWithRetarget()
{
    if (m_pArea == nullptr && ++m_nOtherAreaPasses > 150) {
        return ACTION_FAILED;
    }
    COmnGame* pGame = AttackGame();
    if (pGame == nullptr) {
        return ACTION_FAILED;
    }
    // The action keeps the specifier as given in its second target and the decoded object in its
    // target.
    if (m_actionCount == 0) {
        // The copy must be taken before Decode, which overwrites m_target in place. The untouched
        // specifier in m_target2 is what each later search decodes again, so a new search follows
        // the present situation and not the first answer.
        m_curAction.m_target2 = m_curAction.m_target;
        m_curAction.m_target.Decode(this);
    }
    auto release = [pGame](CGameObject* pObject) {
        if (pObject != nullptr) {
            pGame->GetObjectArray().ReleaseShare(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, -1);
        }
    };
    CGameObject* pObject = GetTargetShare(m_curAction.m_target, CGameObject::TYPE_SPRITE);
    auto* pTarget = static_cast<CGameSprite*>(pObject);
    // GetTargetShare may give null, which the check reports as invalid. Every outcome but valid
    // leads to the search, so a dead, hidden or missing target is treated alike here.
    if (AttackCheckTarget(*this, pTarget) != ATTACK_TARGET_VALID) {
        release(pObject);
        CAIObjectType type = m_curAction.m_target2;
        type.Decode(this);
        if (m_pArea == nullptr) {
            return ACTION_DONE;
        }
        const LONG id = m_pArea->GetNearest(
            m_id, type, GetVisualRange(), GetVisibleTerrainTable(), FALSE, GetCanSeeInvisible(), FALSE, 0);
        // No creature in sight fits the specifier any more: the action has done its work and ends
        // as done, not as failed.
        if (id == CGameObjectArray::INVALID_INDEX) {
            return ACTION_DONE;
        }
        CGameObject* pNearest = nullptr;
        if (pGame->GetObjectArray().GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pNearest, -1)
            != CGameObjectArray::SUCCESS) {
            return ACTION_FAILED;
        }
        // Only the new target's type is stored and its share is given back at once. The attack
        // itself begins on the next pass, which fetches the object again through m_target.
        m_curAction.m_target = pNearest->GetAIType();
        release(pNearest);
        return ACTION_INTERRUPTABLE;
    }

    // A first pass that had to look for another target has already returned above, so it brings
    // neither the cry nor the feedback.
    if (m_actionCount == 0) {
        AttackBattleCry(*this);
        FeedBack(6, 0, 0, 0, pTarget->GetNameRef(), 0, CString());
    }
    CItemAbilityView ability;
    CItem* pWeapon = nullptr;
    const SHORT nWeaponState = AttackCheckWeapon(*this, FALSE, &ability, &pWeapon);
    if (nWeaponState != 0) {
        release(pObject);
        return nWeaponState;
    }
    SHORT nLauncherSlot = -1;
    CItem* pLauncher = ability.GetType() == 2 ? GetLauncher(ability.GetBytes(), &nLauncherSlot) : nullptr;
    CItemAbilityView launcherAbility;
    if (pLauncher != nullptr) {
        pLauncher->Demand();
        launcherAbility = pLauncher->GetAbility(0);
    }
    const BOOL bInReach = AttackInReach(*this, *pTarget, ability, launcherAbility);
    if (pLauncher != nullptr) {
        pLauncher->Release();
    }
    pWeapon->Release();
    const BOOL bSeen = m_pArea != nullptr
        && m_pArea->CheckLOS(pTarget->m_pos, m_pos, GetVisibleTerrainTable(), FALSE, GetVisualRange());

    if (!bInReach || !bSeen) {
        m_nApproachCounter++;
        const LONG nParameter = m_curAction.m_specificID;
        // The specifier is looked at again every nEvery passes, at least 5, so the modulo never
        // divides by 0. A parameter of 3 gives checks at 5, 10 and 15, and the attack fails at 15,
        // the first check above 4 * 3 = 12. A parameter of 20 gives checks at 20, 40, 60, 80 and
        // 100 and fails at 100, since 80 is not above 80.
        const LONG nEvery = nParameter < 6 ? 5 : nParameter;
        if (m_nApproachCounter % nEvery == 0) {
            CAIObjectType type = m_curAction.m_target2;
            type.Decode(this);
            if (type.EqualBytes(CAIObjectType::NOONE)) {
                // The product is formed in 64 bits because the parameter comes from the action and
                // four times a large LONG would overflow.
                if (m_nApproachCounter > 4 * static_cast<LONGLONG>(nParameter)) {
                    release(pObject);
                    return ACTION_FAILED;
                }
            } else {
                // The specifier still names somebody, so the patience starts again and the fresh
                // answer becomes the target. This pass still walks towards the old pTarget; the
                // new one is fetched on the next pass.
                m_nApproachCounter = 0;
                m_curAction.m_target = type;
            }
        }
        SHORT nResult = MoveToObject(pTarget);
        if (nResult == ACTION_DONE) {
            nResult = ACTION_INTERRUPTABLE;
        }
        m_nLastActionId = 22;
        release(pObject);
        return nResult;
    }

    if (m_pPath != nullptr) {
        AttackSend(new CMessageStopMoving(m_id, m_id));
    }
    if (m_nSwingCounter == -2) {
        m_nSwingCounter = -1;
    }
    const SHORT nResult = Swing(pTarget);
    m_nLastActionId = 3;
    m_nApproachCounter = 0;
    if (m_nSwingCounter == 0 && m_actionCount != 0) {
        AutoPause(0x40);
        if (m_curAction.m_actionID == 105) {
            release(pObject);
            return ACTION_DONE;
        }
    }
    release(pObject);
    return nResult;
}

// Expects a target that the caller has checked, and does the work of one phase per call.
// m_nSwingCounter carries the round: -1 asks for a new one, 0 and up is a round under way, -2 is
// one that has ended. Phases 10 to 14 decide whether a blow is struck and with which hand, and
// phase 9, on another pass, carries it out from m_bSwingNow and m_bOffHandSwing.
SHORT CGameSprite::Swing(CGameSprite* pTarget)
{
    const CAITrigger attacked(2, m_typeAI, 0);
    const CAITrigger hit(32, m_typeAI, 0);
    CDerivedStats& stats = SwingRules::Stats(*this);

    // The slot and ability: the off-hand weapon for an off-hand attack.
    INT nSlot = m_equipment.m_selectedWeapon;
    SHORT nAbility = static_cast<SHORT>(m_equipment.m_selectedWeaponAbility);
    CItem* pShield = m_equipment.m_items[SLOT_SHIELD];
    // The flag was set by the decision phase of an earlier pass. An empty slot, or an item of type
    // 12 in it, cannot be swung, and then the selected weapon strikes in its place.
    if (m_bOffHandSwing && pShield != nullptr && pShield->GetItemType() != 12) {
        nSlot = SLOT_SHIELD;
        nAbility = 0;
    }

    // Sends the message only for a change, so phases that ask for the same sequence on pass after
    // pass do not start it over again.
    auto setSequence = [this](SHORT nSequence) {
        if (m_nSequence != nSequence) {
            AttackSend(new CMessageSetSequence(m_id, m_id, static_cast<BYTE>(nSequence)));
        }
    };

    // A creature that hides underground attacks only once it has come out.
    if (GetAnimationId() == 0x3000 && GetAnimation() != nullptr) {
        // Both returns of this block come before any item is demanded, so there is nothing to
        // release. While the emerging sequence plays, the round does not move on.
        if (!GetAnimation()->CanMove()) {
            setSequence(SEQ_EMERGE);
            return ACTION_INTERRUPTABLE;
        }
        if (m_nSequence == SEQ_EMERGE) {
            return ACTION_INTERRUPTABLE;
        }
    }

    CItem* pWeapon = nSlot >= 0 && nSlot < SLOT_COUNT ? m_equipment.m_items[nSlot] : nullptr;
    if (pWeapon == nullptr) {
        EquipBestMeleeWeapon();
        nSlot = SLOT_FIST;
        nAbility = 0;
        pWeapon = m_equipment.m_items[SLOT_FIST];
        if (pWeapon == nullptr) {
            // No fist item either: the built-in ability strikes without an item.
            CString sLine;
            sLine.Format("Tavrel: Swing: creature %ld has no fist item; the default ability is used\n",
                static_cast<long>(m_id));
            AttackLog(sLine);
        }
    }
    // From here on pWeapon may be null, which stands for the built-in ability, so each use of it
    // below is tested. Both returns that follow must release what is demanded here.
    if (pWeapon != nullptr) {
        pWeapon->Demand();
    }
    const CItemAbilityView ability = SwingRules::AbilityOrDefault(pWeapon, nAbility);
    const BYTE nType = ability.GetType();
    if (nType == 4) {
        if (pWeapon != nullptr) {
            pWeapon->Release();
        }
        return ACTION_FAILED;
    }
    const BOOL bRanged = nType == 2;
    SHORT nLauncherSlot = -1;
    CItem* pLauncher = bRanged ? GetLauncher(ability.GetBytes(), &nLauncherSlot) : nullptr;
    if (pLauncher != nullptr) {
        pLauncher->Demand();
    }

    if (GetDirectionTo(pTarget->m_pos) != m_nDirection) {
        AttackSend(new CMessageFacePoint(m_id, m_id, pTarget->m_pos));
    }

    if (m_nSwingCounter == -1) {
        m_nSwingCounter = 0;
        // The delay is the speed factor less m_nStat78, not below 0, plus a roll less 3, held in
        // 0..10. A factor of 5 with m_nStat78 = 2 and a roll of 4 gives 3 + 4 - 3 = 4; a factor of
        // 9 with m_nStat78 = 0 and a roll of 6 gives 12, cut to 10.
        const int nSpeed = std::max(static_cast<int>(ability.GetSpeedFactor()) - stats.m_nStat78, 0);
        m_nSwingDelay = static_cast<SHORT>(std::clamp(nSpeed + RandomWithBias(6, -stats.m_nLuck) - 3, 0, 10));
        // The decisions of the last round are cleared, so phase 9 cannot strike before a decision
        // phase of this round has allowed it.
        m_bSwingNow = FALSE;
        m_bOffHandSwing = FALSE;
        // The creature owns m_pPendingProjectile until Shoot fires it, so a missile still waiting
        // from before is deleted rather than overwritten.
        if (bRanged) {
            // A round of shots starts with a missile of the ability's projectile type loaded.
            delete m_pPendingProjectile;
            m_pPendingProjectile = CProjectile::CreateProjectile(ability.GetProjectileType(), this);
        }
    }

    // The phase of this pass.
    const LONG nAttacks = stats.m_nNumberOfAttacks;
    BYTE nPhase = 0;
    if (nAttacks >= 1 && GetAnimation() != nullptr) {
        // Values 1 to 5 pick the table of the same number, and 6 to 10 pick tables 1 to 5 again: 7
        // uses table 2, which has room for one sure attack and one that is left to chance. With no
        // attacks or no animation the phase stays 0 and the creature just stands ready.
        const BYTE nTable = static_cast<BYTE>(nAttacks <= 5 ? nAttacks : nAttacks - 5);
        nPhase = GetAnimation()->GetRandomBaseValue(
            nTable, static_cast<BYTE>(m_nSwingDelay), static_cast<BYTE>(std::max<SHORT>(m_nSwingCounter, 0)));
    }

    // Phases 0, 6 and 15 change this to interruptable. In the other phases the swing is under way
    // and the result stays normal, unless the strike uses up the weapon.
    SHORT nResult = ACTION_NORMAL;
    if (nPhase == 0 || nPhase == 15) {
        m_bSwinging = FALSE;
        // A shot or blow still being shown is left to play out; the ready sequence replaces only
        // other ones.
        if (m_nSequence != SEQ_READY && m_nSequence != SEQ_SHOOT && m_nSequence != SEQ_ATTACK) {
            setSequence(SEQ_READY);
        }
        if (nPhase == 15) {
            if (bRanged) {
                delete m_pPendingProjectile;
                // The pointer is cleared together with the delete, because the start of the next
                // ranged round deletes it again.
                m_pPendingProjectile = nullptr;
            }
            m_nSwingCounter = -2;
        }
        nResult = ACTION_INTERRUPTABLE;
    } else if (nPhase == 6) {
        if (!bRanged) {
            setSequence(SEQ_ATTACK);
            PlaySwingSound(pWeapon, pLauncher);
            AttackSend(new CMessageSetLastAttacker(m_typeAI, m_id, pTarget->m_id));
        }
        nResult = ACTION_INTERRUPTABLE;
    } else if (nPhase == 7) {
        m_bSwinging = TRUE;
        if (bRanged) {
            if (m_bSwingNow) {
                setSequence(SEQ_SHOOT);
            }
        } else {
            setSequence(SEQ_ATTACK);
        }
    } else if (nPhase == 8) {
        m_bSwinging = FALSE;
    } else if (nPhase == 9) {
        // The strike phase. Rolls, shots and charges depend on m_bSwingNow, while the
        // last-attacker message, the attacked trigger and the dialog check are sent even when this
        // attack was decided against.
        m_bSwinging = TRUE;
        AttackSend(new CMessageSetLastAttacker(m_typeAI, m_id, pTarget->m_id));
        // These are the two conditions that hide a target in AttackCheckTarget, here tested on the
        // attacker. For each that holds it sends itself the matching effect: 136 for the state
        // bit, 160 for m_nStat63.
        if ((stats.m_generalState & 0x10) != 0 || stats.m_nStat63 != 0) {
            const WORD aIds[2] = { 136, 160 };
            const BOOL aWanted[2] = { (stats.m_generalState & 0x10) != 0, stats.m_nStat63 != 0 };
            for (int i = 0; i < 2; i++) {
                if (!aWanted[i]) {
                    continue;
                }
                ITEM_EFFECT record;
                CGameEffect::ClearItemEffect(&record, aIds[i]);
                CGameEffect* pEffect = CGameEffect::CreateEffect(&record, m_pos, m_id, m_pos, -1);
                if (pEffect != nullptr) {
                    AttackSend(new CMessageAddEffect(m_id, m_id, pEffect, 0));
                }
            }
        }
        if (bRanged) {
            if (m_bSwingNow) {
                setSequence(SEQ_SHOOT);
            }
            // Shoot works on the pending missile and does not create one for the shot at hand.
            // None is waiting if the round began with a melee ability, since only a ranged start
            // loads one.
            if (m_pPendingProjectile == nullptr) {
                m_pPendingProjectile = CProjectile::CreateProjectile(ability.GetProjectileType(), this);
            }
            if (m_bSwingNow) {
                Shoot(pTarget, pWeapon, pLauncher, nAbility, ability.GetProjectileType());
            }
        } else {
            setSequence(SEQ_ATTACK);
        }
        // Ranged attacks are left out because Shoot makes its own roll and puts the damage on the
        // missile. Rolling here as well would hit twice.
        if (m_bSwingNow && !bRanged) {
            BOOL bCritical = FALSE;
            if (RollToHit(pTarget, pWeapon, nAbility, &bCritical, m_bOffHandSwing)) {
                if (!bRanged) {
                    AttackSend(new CMessageSetTrigger(hit, m_id, pTarget->m_id));
                }
                BOOL bImmune = FALSE;
                if (pWeapon != nullptr) {
                    CWeaponIdentification identification;
                    pWeapon->GetWeaponIdentification(&identification);
                    // The immunity is looked up only for a real item, so the built-in ability is
                    // never stopped by it. An immune target has already been sent the hit trigger,
                    // but gets no damage, no on-hit effects and no ability effects.
                    bImmune = SwingRules::Stats(*pTarget).m_weaponImmunities.OnList(identification);
                }
                if (bImmune) {
                    FeedBack(37, 0, 0, 0, -1, 0, CString());
                } else {
                    CGameEffect* pDamage
                        = RollDamage(pWeapon, pLauncher, nAbility, bCritical, &pTarget->m_typeAI,
                            pTarget->m_nDirection, GetDirectionTo(pTarget->m_pos), pTarget, m_bOffHandSwing);
                    if (pDamage != nullptr) {
                        AttackSend(new CMessageAddEffect(m_id, pTarget->m_id, pDamage, 0));
                    }
                    if (!bRanged) {
                        for (POSITION pos = stats.m_resourceEffects1.GetHeadPosition(); pos != nullptr;) {
                            auto* pOnHit = static_cast<CGameEffect*>(stats.m_resourceEffects1.GetNext(pos));
                            // The list belongs to the attacker's stats and serves every later hit,
                            // so a copy is stamped and sent while the original stays in place.
                            CGameEffect* pCopy = pOnHit->Copy();
                            AttackStamp(pCopy, *this, *pTarget);
                            AttackSend(new CMessageAddEffect(m_id, pTarget->m_id, pCopy, 0));
                        }
                    }
                    // The weapon ability's own effects (a missile's travel with it).
                    const WORD nEffects = pWeapon != nullptr && !bRanged ? ability.GetEffectCount() : 0;
                    for (WORD m = 0; m < nEffects; m++) {
                        CGameEffect* pEffect = pWeapon->GetAbilityEffect(nAbility, m, this);
                        if (pEffect == nullptr) {
                            continue;
                        }
                        AttackStamp(pEffect, *this, *pTarget);
                        // The effect is used up by this call, sent or deleted, so it must be
                        // stamped before and not touched after.
                        AttackDistributeEffect(*this, *pTarget, pEffect);
                    }
                }
            }
        }
        // A charge is spent for the swing, whether it hit or missed. The count is lowered only
        // above 0, since 0 - 1 in a WORD would become 65535. When UseItemCharge reports TRUE, the
        // creature pauses and the action fails, but the triggers below are still sent.
        if (m_bSwingNow) {
            if (pWeapon != nullptr && ability.GetMaxCharges() > 0) {
                const WORD nUses = pWeapon->GetUsageCount(nAbility);
                if (nUses > 0) {
                    pWeapon->SetUsageCount(nAbility, static_cast<WORD>(nUses - 1));
                }
                UpdateButtonArray(255);
                if (UseItemCharge(static_cast<SHORT>(nSlot), nAbility)) {
                    AutoPause(1);
                    nResult = ACTION_FAILED;
                }
            }
        }
        AttackSend(new CMessageSetTrigger(attacked, m_id, pTarget->m_id));
        if (m_typeAI.GetEA() < 31 && (InDialog() || pTarget->InDialog())) {
            AttackSend(new CMessageDialogInterrupt(0, m_id, pTarget->m_id));
        }
    } else if (nPhase >= 10) {
        // The attack decision of attack n of the round.
        const LONG n = nPhase - 9;
        BOOL bStrike = FALSE;
        BOOL bOffHand = FALSE;
        // Up to 5 the number is a plain count, and with two or more the last attack is the
        // off-hand one. For 3, phases 10 and 11 (n = 1 and 2) strike with the main weapon and
        // phase 12 (n = 3) with the off hand.
        if (nAttacks >= 1 && nAttacks <= 5) {
            bStrike = n <= nAttacks;
            bOffHand = bStrike && n == nAttacks && nAttacks != 1;
        } else if (nAttacks >= 6) {
            // From 6 on the number stands for w sure attacks and one with an even chance: 6 is a
            // half, 7 is one and a half, 8 is two and a half. For 8, n = 1 is the main weapon, n =
            // 2 the off hand and n = 3 is left to chance. 7 is excepted because its single sure
            // attack belongs to the main weapon.
            const LONG w = nAttacks - 6;
            if (n <= w) {
                bStrike = TRUE;
                bOffHand = n == w && nAttacks != 7;
            } else if (n == w + 1) {
                bStrike = (static_cast<long>(rand()) * 2 >> 15) == 0;
            }
        }
        m_bSwinging = bStrike;
        m_bSwingNow = static_cast<BYTE>(bStrike);
        m_bOffHandSwing = bOffHand;
        if (bRanged) {
            if (bStrike) {
                setSequence(SEQ_SHOOT);
            }
        } else if (m_nSequence != SEQ_ATTACK) {
            // The sound goes with the start of the sequence, so a blow already being shown does
            // not sound again. A melee blow is shown here even when bStrike is FALSE; then phase 9
            // makes no roll.
            PlaySwingSound(pWeapon, pLauncher);
            setSequence(SEQ_ATTACK);
        }
    }

    if (pLauncher != nullptr) {
        pLauncher->Release();
    }
    if (pWeapon != nullptr) {
        pWeapon->Release();
    }
    return nResult;
}

// Hit and damage are settled now, at the moment of firing, and travel with the missile as effects.
// Needs a pending missile, which Swing provides just before the call; pWeapon may be null for the
// built-in ability.
void CGameSprite::Shoot(
    CGameSprite* pTarget, CItem* pWeapon, CItem* pLauncher, SHORT nAbility, WORD nProjectileType)
{
    CProjectile* pProjectile = m_pPendingProjectile;
    BOOL bCritical = FALSE;
    if (RollToHit(pTarget, pWeapon, nAbility, &bCritical, m_bOffHandSwing)) {
        BOOL bImmune = FALSE;
        if (pWeapon != nullptr) {
            CWeaponIdentification identification;
            pWeapon->GetWeaponIdentification(&identification);
            bImmune = SwingRules::Stats(*pTarget).m_weaponImmunities.OnList(identification);
        }
        if (bImmune) {
            FeedBack(37, 0, 0, 0, -1, 0, CString());
            // Against an immune target the missile is emptied but still flies, so the shot looks
            // like any other.
            pProjectile->ClearEffects();
        } else {
            CGameEffect* pDamage = RollDamage(pWeapon, pLauncher, nAbility, bCritical, &pTarget->m_typeAI,
                pTarget->m_nDirection, GetDirectionTo(pTarget->m_pos), pTarget, m_bOffHandSwing);
            if (pDamage != nullptr) {
                pProjectile->AddEffect(pDamage);
            }
            // Unlike the melee branch of Swing, which hands the ability's effects out at once, a
            // shot loads them on the missile.
            AddWeaponEffectsToProjectile(pProjectile, pWeapon, nAbility, pTarget->m_pos, pTarget->m_id);
        }
    } else {
        // A miss still flies, carrying nothing.
        pProjectile->ClearEffects();
    }
    PlaySwingSound(pWeapon, pLauncher);
    const LONG nHeight = CProjectile::GetObjectHeight(this);
    // The message reads the missile's type, so it has to be built before Fire gives the missile
    // away.
    AttackSend(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1), pTarget->m_id,
        pTarget->m_pos, nHeight, m_id, m_id));
    // From Fire on the missile owns itself; the next shot gets a fresh one.
    m_pPendingProjectile = nullptr;
    pProjectile->Fire(m_pArea, m_id, pTarget->m_id, pTarget->m_pos.x, pTarget->m_pos.y, nHeight, 0);
    // Loads the missile for the next shot of the round. If no further shot follows, phase 15 of
    // Swing deletes it.
    m_pPendingProjectile = CProjectile::CreateProjectile(nProjectileType, this);
}
