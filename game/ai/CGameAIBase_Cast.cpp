// CGameAIBase: the actions that cast a spell at an object (113, 181, 240) or at a point (114, 337)
// without the rules of a spell book: nothing need be memorised and nothing is used up. A creature
// turns to its target, shows its casting animation for the ability's casting time, may surge, and
// then launches the ability's projectile with its effects; other objects cast at once. Every cast
// tells the objects around the caster. Game-loop thread, inside the caster's pass.
#include <cstdint>

#include "CAITrigger.h"
#include "CAnimationBase.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageSetSequence.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "GroupEffects.h"
#include "CProjectile.h"
#include "CSpell.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// Carries out a cast as one routine, CastSpell, which runs again from the top on each pass and
// finds its progress in the caster: m_actionCount, m_bCastStarted, the direction and the animation
// sequence. CastSpellAtObject and CastSpellAtPoint only choose the target and the bPoint flag.
// While the caster is turning under the full actions, or its casting time is running, the routine
// gives back what it made and returns ACTION_NORMAL. Once the time is up it settles the surge,
// shares the effects out between caster, projectile and group, fires the projectile and sends the
// triggers.
constexpr SHORT CAST_OBJECT_FULL = 113;
constexpr SHORT CAST_OBJECT_NO_RULES = 181;
constexpr SHORT CAST_OBJECT_QUICK = 240;
constexpr SHORT CAST_POINT_FULL = 114;
// Unlike 114, this action does not spend a pass on the turn: it sends the facing message and goes
// on at once.
constexpr SHORT CAST_POINT_NO_SURGE = 337;

constexpr DWORD CAST_STATE_DEAD = 0x800;
constexpr DWORD CAST_STATE_SILENCED = 0x10;
// Spell flags: the caster's own self-effects apply; never surges (two bits).
constexpr DWORD CAST_SPELL_FLAG_SELF = 0x400;
constexpr DWORD CAST_SPELL_FLAG_NO_SURGE = 0x4000 | 0x8000;
constexpr DWORD CAST_KIT_WILD = 0x80000000u;
// The effects the cast puts on the caster while it is silenced or its statistic 63 is set, and the
// surge guard whose charges one averted surge uses.
constexpr WORD CAST_EFFECT_SILENCED = 136;
constexpr WORD CAST_EFFECT_STAT63 = 160;
constexpr WORD CAST_EFFECT_SURGE_GUARD = 299;
// Animation sequences of the casting time: the spell being prepared, then released.
constexpr BYTE CAST_SEQ_PREPARE = 3;
constexpr BYTE CAST_SEQ_RELEASE = 2;
// Effect flag values: aimed at the caster itself; reaching a group.
constexpr DWORD CAST_FLAG_SELF = 2;
constexpr DWORD CAST_FLAG_GROUP = 4;

COmnGame* CastGame()
{
    // Null when there is no application object; the surge test then takes it that no cut scene is
    // running.
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void CastSend(CMessage* pMessage)
{
    // The caller gives the message up in both branches, so it must not touch the pointer after
    // this call.
    if (g_pTavrelTessel != nullptr) {
        g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
    } else {
        delete pMessage;
    }
}

void CastLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The surge number forced by the world screen's debug key (twice the roll; 0: none).
LONG CastDebugSurgeNumber()
{
    return g_nWildSurgeOverride;
}

// An effect of the opcode, for one round, from the caster to itself.
void CastEffectOnCaster(CGameAIBase& caster, WORD nOpcode)
{
    ITEM_EFFECT item;
    CGameEffect::ClearItemEffect(&item, nOpcode);
    item.timing = 1;
    CGameEffect* pEffect = CGameEffect::CreateEffect(&item, caster.GetPos(), caster.m_id, CPoint(-1, -1), -1);
    if (pEffect != nullptr) {
        CastSend(new CMessageAddEffect(caster.m_id, caster.m_id, pEffect, 0));
    }
}

// The ability a caster of that level uses: the one before the first whose minimum level is
// higher; -1 for none.
INT CastAbilityFor(CSpell& spell, LONG nLevel)
{
    const INT nCount = spell.GetAbilityCount();
    INT n = 0;
    // Counts the abilities from the front that the level reaches, which relies on their minimum
    // levels rising. With minimums 1, 5 and 9 and level 7 the loop stops at n = 2 and the result
    // is ability 1. A spell without abilities, or a level below the first minimum, gives -1.
    while (n < nCount && spell.GetAbility(n).GetMinCasterLevel() <= nLevel) {
        n++;
    }
    return n - 1;
}

} // namespace

SHORT CGameAIBase::CastSpellAtObject(CGameAIBase* pTarget)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    // Only action 181 tests for a dead caster here. The type test must come first, because the
    // cast to CGameSprite holds for creatures alone.
    if (m_curAction.m_actionID == CAST_OBJECT_NO_RULES && GetObjectType() == TYPE_SPRITE
        && (static_cast<CGameSprite*>(this)->m_derivedStats.m_generalState & CAST_STATE_DEAD) != 0) {
        return ACTION_FAILED;
    }
    // The target's position is read again on each pass, so a caster still casting turns after a
    // target that moves.
    return CastSpell(pTarget, pTarget->GetPos(), FALSE);
}

SHORT CGameAIBase::CastSpellAtPoint() { return CastSpell(nullptr, m_curAction.m_dest, TRUE); }

SHORT CGameAIBase::CastSpell(CGameAIBase* pTarget, const CPoint& ptTarget, BOOL bPoint)
{
    const SHORT nAction = m_curAction.m_actionID;
    const BOOL bCreature = GetObjectType() == TYPE_SPRITE;
    auto* pSprite = bCreature ? static_cast<CGameSprite*>(this) : nullptr;
    // 2. The spell and the level.
    CString sName = m_curAction.m_string1;
    LONG nLevel = 0;
    const BOOL bNamedById = sName.IsEmpty();
    // m_specificID has two meanings. With an empty string it is the spell's number and the level
    // comes from the caster; with a resource name in the string it is the casting level, where 0
    // again asks for the caster's own.
    if (bNamedById) {
        GetSpellResRef(m_curAction.m_specificID, sName);
    } else {
        nLevel = m_curAction.m_specificID;
    }
    // 3.
    CSpell spell;
    spell.SetResRef(CResRef(sName), TRUE);
    // This return comes before Demand, so it has nothing to release; each return after Demand has
    // to call Release.
    if (spell.GetRes() == nullptr) {
        return ACTION_FAILED;
    }
    spell.Demand();
    // 4.
    if (nLevel == 0) {
        // A caster level below 1 is raised to 1, and an object that is no creature casts at level
        // 1.
        nLevel = bCreature ? pSprite->GetCasterLevel(&spell, TRUE) : 1;
        if (nLevel < 2) {
            nLevel = 1;
        }
    }
    // 5.
    if (nAction == CAST_OBJECT_FULL && !CanCastSpellAbility(&spell, pTarget)) {
        spell.Release();
        return ACTION_FAILED;
    }
    // 6. Facing.
    if (bCreature && pSprite->m_nDirection != pSprite->GetDirectionTo(ptTarget) && (bPoint || pTarget != this)) {
        CastSend(new CMessageFacePoint(m_id, m_id, ptTarget));
        if (nAction == CAST_OBJECT_FULL || nAction == CAST_POINT_FULL) {
            spell.Release();
            return ACTION_NORMAL;
        }
    }
    // 7.
    const INT nAbility = CastAbilityFor(spell, nLevel);
    if (nAbility < 0) {
        spell.Release();
        return ACTION_FAILED;
    }
    CSpellAbilityView ability = spell.GetAbility(nAbility);
    // 8.
    const WORD nProjectileType = !bPoint && ability.GetTargetType() == 3 ? 1 : ability.GetProjectileType();
    // Made anew on each pass that gets this far, even while the casting time runs. From here on
    // each way out must either fire the projectile or delete it.
    CProjectile* pProjectile = CProjectile::CreateProjectile(nProjectileType, this);
    // 9. The casting time.
    const BOOL bCasting = bCreature && (bPoint || (nAction != CAST_OBJECT_NO_RULES && nAction != CAST_OBJECT_QUICK));
    if (bCasting) {
        // A cast at oneself is exempt from the two penalties below unless the spell carries the
        // self flag.
        const BOOL bOthersOrSelfFlag
            = bPoint || pTarget != this || (spell.GetFlags() & CAST_SPELL_FLAG_SELF) != 0;
        // The flag keeps these steps to the first pass of the casting time; without it the
        // feedback and the casting effects would repeat on each pass.
        if (!pSprite->m_bCastStarted) {
            pSprite->m_bCastStarted = TRUE;
            if (bNamedById) {
                const LONG nPlain = pSprite->GetCasterLevel(&spell, FALSE);
                // Reports only the difference between the two caster levels: 9 against a plain 7
                // shows 2. A level given by the action is not reported.
                if (nLevel != nPlain) {
                    pSprite->FeedBack(79, nLevel - nPlain, 0, 0, 0, 0, CString());
                }
            }
            pSprite->ApplyCastingEffects(&spell, nAbility, ptTarget);
            CDerivedStats* pStats = pSprite->GetActiveStats();
            if ((pStats->m_generalState & CAST_STATE_SILENCED) != 0 && bOthersOrSelfFlag) {
                CastEffectOnCaster(*this, CAST_EFFECT_SILENCED);
            }
            if (pStats->m_nStat63 != 0 && bOthersOrSelfFlag) {
                CastEffectOnCaster(*this, CAST_EFFECT_STAT63);
            }
        }
        // Ten ticks for each point of casting speed. With speed 5 and a lead of 12, counts 0 to 37
        // prepare, 38 to 49 release, and the launch comes at 50. With no animation the lead is 0,
        // and release and launch fall in the same pass.
        const LONG nCastTime = static_cast<LONG>(ability.GetCastingSpeed()) * 100 / 10;
        CAnimationBase* pAnimation = pSprite->GetAnimation();
        const LONG nLead = pAnimation != nullptr ? pAnimation->GetCastReleaseTicks() : 0;
        if (m_actionCount < nCastTime - nLead) {
            if (pSprite->m_nSequence != CAST_SEQ_PREPARE) {
                CastSend(new CMessageSetSequence(m_id, m_id, CAST_SEQ_PREPARE));
            }
            delete pProjectile;
            spell.Release();
            return ACTION_NORMAL;
        }
        // The sequence test also limits the sound, which goes with the change to the release
        // sequence.
        if (pSprite->m_nSequence != CAST_SEQ_RELEASE) {
            CastSend(new CMessageSetSequence(m_id, m_id, CAST_SEQ_RELEASE));
            pSprite->PlaySpellCompletionSound(&spell, nAbility);
        }
        if (m_actionCount < nCastTime) {
            delete pProjectile;
            spell.Release();
            return ACTION_NORMAL;
        }
    }
    // 10. The surge.
    COmnGame* pGame = CastGame();
    // All of these must hold: a creature, an action other than 181 and 337, a zero m_specificID2,
    // a spell without either no-surge bit, scripts not suspended and no cut scene.
    const BOOL bMaySurge = bCreature && nAction != CAST_OBJECT_NO_RULES && nAction != CAST_POINT_NO_SURGE
        && m_curAction.m_specificID2 == 0 && (spell.GetFlags() & CAST_SPELL_FLAG_NO_SURGE) == 0
        && !m_bScriptsSuspended && (pGame == nullptr || pGame->GetGameSave().m_cutScene == 0);
    if (bMaySurge) {
        CDerivedStats* pStats = pSprite->GetActiveStats();
        // One cause is enough for a surge: a forced debug number, the wild kit together with a
        // roll of 0, or a nonzero statistic 153.
        const BOOL bNoSurge = CastDebugSurgeNumber() == 0
            && ((pStats->m_nKit & CAST_KIT_WILD) == 0 || pSprite->m_nRoll20B != 0) && pStats->m_nStat153 == 0;
        if (!bNoSurge) {
            // Without a guard the surge takes the place of the cast: the projectile is dropped,
            // the steps below are skipped and the action is done.
            if (pStats->m_nStat189 < 1) {
                pSprite->WildSurge(&spell, pTarget, ptTarget, pStats->m_nStat153);
                delete pProjectile;
                spell.Release();
                AutoPause(0x40);
                AutoPause(0x200);
                return ACTION_DONE;
            }
            // With a guard the cast goes on as normal. The guard effect may sit in the timed or
            // the equipped list, so both are told.
            pSprite->FeedBack(69, 0, 0, 0, 0, 0, CString());
            pSprite->m_timedEffects.ModifyEffects(CAST_EFFECT_SURGE_GUARD, -1, TRUE, 0, FALSE, FALSE);
            pSprite->m_equipedEffects.ModifyEffects(CAST_EFFECT_SURGE_GUARD, -1, TRUE, 0, FALSE, FALSE);
        }
    }
    // 11. The effects.
    const LONG nTargetId = pTarget != nullptr ? pTarget->m_id : CGameObjectArray::INVALID_INDEX;
    CGameArea* pArea = GetArea();
    const INT nEffects = ability.GetEffectCount();
    for (INT i = 0; i < nEffects; i++) {
        // The effect belongs to this loop until the switch hands it to a message, the projectile
        // or the group delivery, so its fields must be filled in before that.
        CGameEffect* pEffect = spell.GetAbilityEffect(nAbility, i, this);
        if (pEffect == nullptr) {
            continue;
        }
        const CPoint ptSource = GetPos();
        pEffect->m_sourceX = ptSource.x;
        pEffect->m_sourceY = ptSource.y;
        pEffect->m_sourceId = m_id;
        pEffect->m_sourceTarget = nTargetId;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        const DWORD nType = pEffect->m_targetType;
        if (nType >= 3 && nType <= 8) {
            pEffect->m_effectFlags |= CAST_FLAG_GROUP;
        }
        switch (nType) {
        case 1:
            pEffect->m_effectFlags |= CAST_FLAG_SELF;
            // Goes to the caster by message rather than on the projectile, so it does not depend
            // on the projectile arriving anywhere.
            CastSend(new CMessageAddEffect(m_id, m_id, pEffect, 0));
            break;
        // The effect rides on the projectile. It is marked as aimed at the caster only when the
        // caster targets itself as an object, m_bArrivalFlag16 is clear and the caster is of the
        // type the projectile affects.
        case 2:
            if (!bPoint && pTarget == this && !pProjectile->m_bArrivalFlag16
                && GetAIType().OfType(pProjectile->GetTargetType(), FALSE, FALSE, FALSE)) {
                pEffect->m_effectFlags |= CAST_FLAG_SELF;
            }
            pProjectile->AddEffect(pEffect);
            break;
        case 9:
            // Marked as aimed at the caster whatever the target, yet still carried by the
            // projectile.
            pEffect->m_effectFlags |= CAST_FLAG_SELF;
            pProjectile->AddEffect(pEffect);
            break;
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
        case 8:
            DeliverGroupEffect(*this, pEffect, nType, pArea, pGame, bPoint ? nullptr : pTarget);
            break;
        default: {
            // Spell data that names no receiver: the effect goes nowhere, the cast goes on.
            CString sLine;
            sLine.Format("CGameAIBase::CastSpell: %s drops effect %lu of target type %lu",
                static_cast<LPCTSTR>(sName), static_cast<unsigned long>(pEffect->m_effectId),
                static_cast<unsigned long>(nType));
            CastLogLine(sLine);
            delete pEffect;
            break;
        }
        }
    }
    // 12.
    if (bCreature) {
        // bPoint is tested first because pTarget is null for a cast at a point. A target that is
        // no creature gives an empty name.
        const CString sTargetName = !bPoint && pTarget->GetObjectType() == TYPE_SPRITE
            ? static_cast<CGameSprite*>(pTarget)->GetName()
            : CString();
        pSprite->FeedBack(5, 0, 0, 0, static_cast<LONG>(spell.GetNameStrRef()), 0, sTargetName);
    }
    // 13, 14. The launch, announced and made here.
    CastSend(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1), nTargetId, ptTarget,
        CProjectile::GetObjectHeight(this), m_id, m_id));
    if (pArea != nullptr) {
        pProjectile->Fire(pArea, m_id, nTargetId, ptTarget.x, ptTarget.y, 30, 0);
    } else {
        // An object in no area has nowhere to launch from.
        delete pProjectile;
    }
    // 15. The triggers.
    const WORD nSpellType = spell.GetSpellType();
    // Spell type 1 gives trigger 145, type 2 gives 166 and any other type 167.
    const SHORT nTrigger = nSpellType == 2 ? 166 : (nSpellType == 1 ? 145 : 167);
    const CAITrigger trigger(
        nTrigger, GetAIType(), GetSpellId(spell.GetResRef().GetResRefStr(), static_cast<SHORT>(spell.GetLevel())));
    if (pArea != nullptr) {
        CPtrList ids;
        const CPoint pos = GetPos();
        pArea->GetAllInRange(pos, CAIObjectType::ANYONE, GetVisualRangeLong(), GetVisibleTerrainTable(), ids, FALSE, TRUE);
        pArea->GetAllInRangeByType(
            pos, CAIObjectType::ANYONE, GetVisualRangeLong(), GetVisibleTerrainTable(), ids, FALSE, TRUE, TRUE);
        POSITION p = ids.GetHeadPosition();
        while (p != nullptr) {
            // The list holds object ids stored as pointer values, so there is nothing behind them
            // to delete.
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(p)));
            CastSend(new CMessageSetTrigger(trigger, m_id, id));
        }
        CastSend(new CMessageSetTrigger(trigger, m_id, pArea->m_iAreaAI));
    }
    if (!bPoint) {
        // The target is also told directly, with trigger 161 and the same spell id; a cast at a
        // point has nobody to tell.
        CastSend(new CMessageSetTrigger(CAITrigger(161, GetAIType(), trigger.GetSpecificID()), m_id, pTarget->m_id));
    }
    // 16.
    spell.Release();
    return ACTION_DONE;
}
