// CGameSprite: the spell casting actions (see the header's "spell casting" block).
//
// A cast runs one step per AI pass: it turns toward the target, walks into range, waits for a
// running casting cycle to end, starts the cycle (taking the spell from memory for actions 31 and
// 95), spends the casting time in the casting sequence and then the release sequence, and
// releases the spell through a projectile. m_castCounter counts the cycle; the AI pass advances
// it. Everything runs on the game-loop thread with the creature held by its area's update; other
// objects are changed through messages and the area and party helpers only.
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "CAITrigger.h"
#include "CAnimationBase.h"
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
#include "CMessageStopMoving.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CSpell.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "TsLog.h"

namespace {

// The cast actions that take no memorised copy.
constexpr SHORT CAST_OBJECT_UNMEMORISED = 191;
constexpr SHORT CAST_POINT_UNMEMORISED = 192;
// State bits read here.
constexpr DWORD CAST_STATE_INVISIBLE = 0x10;
constexpr DWORD CAST_STATE_IMPROVED_INVISIBLE = 0x400000;
constexpr DWORD CAST_STATE_SILENCED = 0x1000;
// Spell header flags.
constexpr DWORD CAST_FLAG_BREAKS_OWN_INVISIBILITY = 0x400;
constexpr DWORD CAST_FLAG_NO_SIGHT_NEEDED = 0x800;
constexpr DWORD CAST_FLAG_OUTDOORS_ONLY = 0x2000;
constexpr DWORD CAST_FLAG_SURE = 0x4000;
constexpr DWORD CAST_FLAG_NO_SURGE = 0x8000;
constexpr DWORD CAST_FLAG_NOT_IN_COMBAT = 0x10000;
// The casting cycle, one unit of casting time, and the sequences of casting and release.
constexpr LONG CAST_PASSES_PER_UNIT = 10;
constexpr BYTE CAST_SEQ_CASTING = 3;
constexpr BYTE CAST_SEQ_RELEASE = 2;
// The sorcerer class: a cast uses up the whole level.
constexpr BYTE CAST_CLASS_SORCERER = 19;
// The effect that wild-surge protection keeps its charges in.
constexpr DWORD CAST_EFFECT_SURGE_GUARD = 299;
// Effect flag values the routing marks (as in the immediate releases).
constexpr DWORD CAST_MARK_SELF = 2;
constexpr DWORD CAST_MARK_GROUP = 4;

void CastQueue(CMessage* pMessage)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

COmnGame* CastGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

void CastLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// The game's blocking mode (no spell failure and no wild surge while it is set). No part of the
// game sets it: it reads FALSE.
BOOL CastBlockingMode()
{
    return FALSE;
}

// The surge number forced by the world screen's debug key (twice the roll; 0: none).
LONG CastDebugSurgeNumber()
{
    return g_nWildSurgeOverride;
}

// The spell named by the current action: its first string, else the spell number's resref.
CResRef CastSpellName(const CAIAction& action)
{
    if (!action.m_string1.IsEmpty()) {
        return CResRef(action.m_string1);
    }
    CString sName;
    CGameAIBase::GetSpellResRef(action.m_specificID, sName);
    return CResRef(sName);
}

// A demand on a spell held for the length of one step.
class CastDemand {
public:
    explicit CastDemand(CSpell* pSpell)
        : m_pSpell(pSpell)
    {
        m_bHeld = m_pSpell != nullptr && m_pSpell->Demand();
    }
    ~CastDemand()
    {
        if (m_bHeld) {
            m_pSpell->Release();
        }
    }
    CastDemand(const CastDemand&) = delete;
    CastDemand& operator=(const CastDemand&) = delete;

private:
    CSpell* m_pSpell;
    BOOL m_bHeld = FALSE;
};

// A new spell holder on the name, or NULL when the name is empty or names no spell.
std::unique_ptr<CSpell> CastNewSpell(const CResRef& name)
{
    if (name.IsEmpty()) {
        return nullptr;
    }
    auto pSpell = std::make_unique<CSpell>();
    pSpell->SetResRef(name, TRUE);
    if (pSpell->GetRes() == nullptr) {
        return nullptr;
    }
    return pSpell;
}

// The ability whose minimum level the walk from the first one last passes; -1 for none. The
// caller holds a demand.
INT CastAbilityFor(CSpell& spell, LONG nLevel)
{
    const INT nCount = spell.GetAbilityCount();
    INT n = 0;
    while (n < nCount && spell.GetAbility(n).GetMinCasterLevel() <= nLevel) {
        n++;
    }
    return n - 1;
}

// The creature's spell level list index of the kind (0 mage, 1 priest, 2 innate).
INT CastKindOf(WORD nSpellType)
{
    return nSpellType == 1 ? 0 : (nSpellType == 2 ? 1 : 2);
}

} // namespace


// ---- the steps both casts share, as file-local helpers on the creature ----

namespace {

// Steps 8a (and the point cast's first visibility step): a creature that casts comes out of
// invisibility and sanctuary through effects 136 and 160 given to itself.
void CastEndConcealment(CGameSprite& caster, BOOL bInvisible, BOOL bSanctuary)
{
    const WORD aIds[2] = { 136, 160 };
    const BOOL aWanted[2] = { bInvisible, bSanctuary };
    for (INT i = 0; i < 2; i++) {
        if (!aWanted[i]) {
            continue;
        }
        ITEM_EFFECT record;
        CGameEffect::ClearItemEffect(&record, aIds[i]);
        record.timing = 1;
        CGameEffect* pEffect
            = CGameEffect::CreateEffect(&record, caster.GetPos(), caster.m_id, CPoint(-1, -1), -1);
        if (pEffect != nullptr) {
            CastQueue(new CMessageAddEffect(caster.m_id, caster.m_id, pEffect, 0));
        }
    }
}

// Step 9: takes one memorised copy of the spell; FALSE (nothing used) when there is none or the
// statistics block the spell's kind.
BOOL CastUseMemorised(CGameSprite& caster, CSpell& spell, const CResRef& name)
{
    const WORD nType = spell.GetSpellType();
    LONG nLevel = spell.GetLevel();
    if (nLevel == 0) {
        nLevel = 1;
    }
    const LONG nMax = nType == 2 ? CGameSprite::PRIEST_LEVELS : (nType == 1 ? CGameSprite::MAGE_LEVELS : 1);
    if (nLevel > nMax) {
        CString sLine;
        sLine.Format("CGameSprite::CastSpell: %ld casts %s of level %ld as level %ld",
            static_cast<long>(caster.m_id), static_cast<const char*>(name.GetResRefStr()),
            static_cast<long>(nLevel), static_cast<long>(nMax));
        CastLogLine(sLine);
        nLevel = nMax;
    }
    const INT nKind = CastKindOf(nType);
    if (caster.GetActiveStats()->m_bSpellTypeDisabled[nKind] != 0) {
        return FALSE;
    }
    CPtrList& list = nKind == 0 ? caster.m_memorizedSpellsMage[nLevel - 1]
        : nKind == 1            ? caster.m_memorizedSpellsPriest[nLevel - 1]
                                : caster.m_memorizedSpellsInnate[0];
    CCreatureFileMemorizedSpell* pFound = nullptr;
    POSITION p = list.GetHeadPosition();
    while (p != nullptr && pFound == nullptr) {
        auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(p));
        if (pEntry->m_spellId == name
            && (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
            pFound = pEntry;
        }
    }
    if (pFound == nullptr) {
        return FALSE;
    }
    const BOOL bSorcerer = caster.GetAIType().GetClass() == CAST_CLASS_SORCERER;
    if (nKind == 0 && bSorcerer) {
        caster.DepleteMemorizedSpells(static_cast<SHORT>(nLevel), CResRef(), TRUE);
    } else {
        pFound->m_flags = static_cast<WORD>(pFound->m_flags & ~CCreatureFileMemorizedSpell::FLAG_MEMORIZED);
    }
    if (!bSorcerer) {
        caster.RefreshQuickSlots(name, -1, FALSE, FALSE);
        caster.UpdateButtonArray(255);
    }
    return TRUE;
}

// Step 15: the failure tests of the release; TRUE when the spell fails (each failing test shows
// its line).
BOOL CastReleaseFails(CGameSprite& caster, CSpell& spell, const CResRef& name)
{
    CDerivedStats* pStats = caster.GetActiveStats();
    const DWORD dwFlags = spell.GetFlags();
    const WORD nType = spell.GetSpellType();
    BOOL bFailed = FALSE;
    if ((dwFlags & CAST_FLAG_SURE) == 0 && !caster.m_bScriptsSuspended && !CastBlockingMode()) {
        const LONG r = static_cast<LONG>(rand()) * 100 / 32768;
        const LONG nChance
            = nType == 1 ? pStats->m_nStat51 : (nType == 2 ? pStats->m_nStat52 : pStats->m_nStat194);
        if (r < nChance) {
            caster.FeedBack(pStats->m_nStat196 != 0 ? 75 : 63, 0, 0, 0, 0, 0, CString());
            bFailed = TRUE;
        }
    }
    CGameArea* pArea = caster.GetArea();
    if (name == "SPIN649" && pArea != nullptr) {
        if (pArea->m_resRef == "AR4500" || pArea->m_resRef == "AR6200") {
            caster.FeedBack(76, 0, 0, 0, 0, 0, CString());
            bFailed = TRUE;
        } else if (pArea->m_resRef == "AR3020") {
            caster.FeedBack(78, 0, 0, 0, 0, 0, CString());
            bFailed = TRUE;
        }
    }
    if ((dwFlags & CAST_FLAG_OUTDOORS_ONLY) != 0 && pArea != nullptr && (pArea->m_header.m_flags & 1) == 0) {
        caster.FeedBack(22, 0, 0, 0, 0, 0, CString());
        bFailed = TRUE;
    }
    if (caster.m_bHitThisPass) {
        caster.FeedBack(63, 0, 0, 0, 0, 0, CString());
        bFailed = TRUE;
    }
    return bFailed;
}

// Step 18's test: a wild surge is considered and may happen.
BOOL CastSurgeDue(CGameSprite& caster, CSpell& spell)
{
    CDerivedStats* pStats = caster.GetActiveStats();
    // The second roll of 0 to 19 of the statistics refresh.
    const BYTE nSurgeRoll = caster.m_nRoll20B;
    const BOOL bConsidered = CastDebugSurgeNumber() != 0
        || ((pStats->m_nKit & 0x80000000u) != 0 && nSurgeRoll == 0) || pStats->m_nStat153 != 0;
    return bConsidered && (spell.GetFlags() & (CAST_FLAG_SURE | CAST_FLAG_NO_SURGE)) == 0
        && !caster.m_bScriptsSuspended && !CastBlockingMode();
}

// Lowers the charges of every surge-protection effect on both lists by one.
void CastUseSurgeGuard(CGameSprite& caster)
{
    CGameEffectList* aLists[2] = { &caster.m_timedEffects, &caster.m_equipedEffects };
    for (CGameEffectList* pList : aLists) {
        POSITION p = pList->GetHeadPosition();
        while (p != nullptr) {
            auto* pEffect = static_cast<CGameEffect*>(pList->GetNext(p));
            if (pEffect->m_effectId == CAST_EFFECT_SURGE_GUARD) {
                pEffect->m_param1 -= 1;
            }
        }
    }
}


// Steps 20 and 21: the ability's effects onto the pending projectile and the launch.
void CastLaunch(
    CGameSprite& caster, CSpell& spell, INT nAbility, CGameObject* pTarget, const CPoint& ptTarget)
{
    CProjectile* pProjectile = caster.m_pPendingProjectile;
    const WORD nType = spell.GetSpellType();
    const CDerivedStats* pStats = caster.GetActiveStats();
    const INT nEffects = spell.GetAbility(nAbility).GetEffectCount();
    for (INT n = 0; n < nEffects; n++) {
        CGameEffect* pEffect = spell.GetAbilityEffect(nAbility, n, &caster);
        if (pEffect == nullptr) {
            // An effect the factory does not make is skipped.
            continue;
        }
        const CPoint ptSource = caster.GetPos();
        pEffect->m_sourceX = ptSource.x;
        pEffect->m_sourceY = ptSource.y;
        pEffect->m_sourceId = caster.m_id;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        if (pEffect->m_timing == 0 && (nType == 1 || nType == 2)) {
            const DWORD nPercent = static_cast<DWORD>(nType == 1 ? pStats->m_nStat53 : pStats->m_nStat54);
            pEffect->m_duration
                = static_cast<DWORD>(static_cast<unsigned long long>(pEffect->m_duration) * nPercent / 100);
        }
        caster.RouteReleasedEffect(pTarget, pProjectile, pEffect, "CastSpell");
    }
    const LONG targetId = pTarget != nullptr ? pTarget->m_id : CGameObjectArray::INVALID_INDEX;
    CastQueue(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1), targetId,
        ptTarget, CProjectile::GetObjectHeight(&caster), caster.m_id, caster.m_id));
    caster.m_pPendingProjectile = nullptr;
    pProjectile->Fire(caster.GetArea(), caster.m_id, targetId, ptTarget.x, ptTarget.y,
        CProjectile::GetObjectHeight(&caster), 0);
}

// Steps 13 and 14: while the casting time runs, a hit loses the spell (feedback 63) and the
// caster shows the casting sequence, then the release sequence with the completion sound a few
// passes before the end. TRUE while waiting, with the action state in *pState; FALSE once the
// spell is due for release.
BOOL CastWaitForRelease(CGameSprite& caster, CSpell& spell, INT nAbility, CSpellAbilityView& ability,
    SHORT nSequence, SHORT* pState)
{
    const LONG nTime
        = std::max<LONG>(0, static_cast<LONG>(ability.GetCastingSpeed()) - caster.GetActiveStats()->m_nStat77);
    if (nTime * CAST_PASSES_PER_UNIT <= caster.m_castCounter) {
        return FALSE;
    }
    if (caster.m_bHitThisPass) {
        caster.FeedBack(63, 0, 0, 0, 0, 0, CString());
        *pState = CGameAIBase::ACTION_DONE;
        return TRUE;
    }
    CAnimationBase* pAnimation = caster.GetAnimation();
    const LONG nRelease
        = nTime * CAST_PASSES_PER_UNIT - (pAnimation != nullptr ? pAnimation->GetCastReleaseTicks() : 4);
    if (nSequence != CAST_SEQ_CASTING && nRelease > caster.m_castCounter) {
        CastQueue(new CMessageSetSequence(caster.m_id, caster.m_id, CAST_SEQ_CASTING));
    }
    if (nRelease <= caster.m_castCounter && nSequence != CAST_SEQ_RELEASE) {
        CastQueue(new CMessageSetSequence(caster.m_id, caster.m_id, CAST_SEQ_RELEASE));
        caster.PlaySpellCompletionSound(&spell, nAbility);
    }
    *pState = CGameAIBase::ACTION_NORMAL;
    return TRUE;
}

// A memorised cast takes its spell from memory: refused in combat for a spell that forbids it
// (feedback 72) and when none is memorised. A refusal forgets the current spell.
BOOL CastTakeFromMemory(CGameSprite& caster, const CResRef& name)
{
    CGameArea* pArea = caster.GetArea();
    if ((caster.m_pCurrentSpell->GetFlags() & CAST_FLAG_NOT_IN_COMBAT) != 0 && pArea != nullptr
        && (pArea->m_nBattleCountdown > 0 || pArea->m_nCombatCountdown > 0)) {
        caster.FeedBack(72, 0, 0, 0, 0, 0, CString());
    } else if (CastUseMemorised(caster, *caster.m_pCurrentSpell, name)) {
        return TRUE;
    }
    delete caster.m_pCurrentSpell;
    caster.m_pCurrentSpell = nullptr;
    return FALSE;
}

// Step 23: the spell-cast trigger to the objects around, the area's and the game's script
// objects, and 161 to the target (none for a point).
void CastSendTriggers(CGameSprite& caster, CSpell& spell, const CResRef& name, CGameObject* pTarget)
{
    const WORD nType = spell.GetSpellType();
    const SHORT nTrigger = nType == 2 ? 166 : (nType == 1 ? 145 : 167);
    const LONG nNumber = CGameAIBase::GetSpellId(name.GetResRefStr(), static_cast<SHORT>(spell.GetLevel()));
    const CAITrigger trigger(nTrigger, caster.GetAIType(), nNumber);
    CGameArea* pArea = caster.GetArea();
    if (pArea != nullptr) {
        CPtrList ids;
        const CPoint pos = caster.GetPos();
        pArea->GetAllInRange(pos, CAIObjectType::ANYONE, caster.GetVisualRangeLong(),
            caster.GetVisibleTerrainTable(), ids, FALSE, TRUE);
        pArea->GetAllInRangeByType(pos, CAIObjectType::ANYONE, caster.GetVisualRangeLong(),
            caster.GetVisibleTerrainTable(), ids, FALSE, TRUE, TRUE);
        POSITION p = ids.GetHeadPosition();
        while (p != nullptr) {
            const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(p)));
            CastQueue(new CMessageSetTrigger(trigger, caster.m_id, id));
        }
        CastQueue(new CMessageSetTrigger(trigger, caster.m_id, pArea->m_iAreaAI));
    }
    COmnGame* pGame = CastGame();
    if (pGame != nullptr) {
        CastQueue(new CMessageSetTrigger(trigger, caster.m_id, pGame->m_iGameAIObject));
    }
    if (pTarget != nullptr) {
        CastQueue(
            new CMessageSetTrigger(CAITrigger(161, caster.GetAIType(), nNumber), caster.m_id, pTarget->m_id));
    }
}

} // namespace

SHORT CGameSprite::CastSpell(CGameObject* pTarget)
{
    // 1.
    const SHORT nSequence = m_nSequence;
    CDerivedStats* pStats = GetActiveStats();
    // 2.
    if (m_actionCount == 0) {
        delete m_pPendingProjectile;
        m_pPendingProjectile = nullptr;
        if (pStats->m_nStat76 != 0 && m_castCounter != -1) {
            FeedBack(41, 0, 0, 0, 0, 0, CString());
            m_castCounter = -1;
        }
    }
    // 3.
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    const BOOL bTargetCreature = pTarget->GetObjectType() == TYPE_SPRITE;
    auto* pTargetSprite = bTargetCreature ? static_cast<CGameSprite*>(pTarget) : nullptr;
    if (pTargetSprite != nullptr && !pTargetSprite->TakesPart()) {
        return ACTION_FAILED;
    }
    const CPoint ptTarget = pTarget->GetPos();
    // 4.
    if (pTargetSprite != nullptr && pTargetSprite != this && !GetCanSeeInvisible()) {
        const CDerivedStats* pTargetStats = pTargetSprite->GetActiveStats();
        if ((pTargetStats->m_generalState & (CAST_STATE_INVISIBLE | CAST_STATE_IMPROVED_INVISIBLE)) != 0
            || pTargetStats->m_nStat63 != 0) {
            FeedBack(66, 0, 0, 0, 0, 0, CString());
            COmnGame* pGame = CastGame();
            if (pGame != nullptr && pGame->m_iLastOrderTarget == pTarget->m_id) {
                pGame->m_ptLastOrder = CPoint(-1, -1);
                pGame->m_iLastOrderTarget = -1;
            }
            AutoPause(0x20);
            CastQueue(new CMessageSetTrigger(CAITrigger(38, m_curAction.m_target, 0), m_id, m_id));
            // The share of the target is the dispatch's, which gives it back after the step.
            return ACTION_FAILED;
        }
    }
    // 5.
    if (pTarget != this && m_nDirection != GetDirectionTo(ptTarget)) {
        CastQueue(new CMessageFacePoint(m_id, m_id, ptTarget));
        return ACTION_NORMAL;
    }
    // 6.
    const CResRef name = CastSpellName(m_curAction);
    if ((pStats->m_generalState & CAST_STATE_SILENCED) != 0 && !(name == "SPWI219" || name == "SPCL412")
        && !(name == "SPCL414" || name == "SPIN649")) {
        return ACTION_FAILED;
    }
    // 7. The approach.
    if (!m_bCastingEffectsStarted) {
        std::unique_ptr<CSpell> pTemporary;
        CSpell* pCheck = m_pCurrentSpell;
        if (pCheck == nullptr) {
            pTemporary = CastNewSpell(name);
            if (pTemporary == nullptr) {
                return ACTION_FAILED;
            }
            pCheck = pTemporary.get();
        }
        auto* pTargetBase = dynamic_cast<CGameAIBase*>(pTarget);
        if (pTargetBase != nullptr && !CanCastSpellAbility(pCheck, pTargetBase)) {
            return ACTION_FAILED;
        }
        BOOL bReady = FALSE;
        {
            CastDemand demand(pCheck);
            if (pCheck->GetAbility(0).GetTargetType() == 3) {
                CastQueue(new CMessageStopMoving(m_id, m_id));
                bReady = TRUE;
            } else if (IsSpellTargetInRange(pCheck, ptTarget)
                && ((pCheck->GetFlags() & CAST_FLAG_NO_SIGHT_NEEDED) != 0
                    || (GetArea() != nullptr
                        && GetArea()->CheckLOS(
                            GetPos(), ptTarget, GetTerrainTable(), FALSE, GetVisualRange())))) {
                if (m_pPath != nullptr) {
                    CastQueue(new CMessageStopMoving(m_id, m_id));
                }
                bReady = TRUE;
            }
        }
        if (!bReady) {
            const SHORT r = MoveToObject(pTarget);
            if (r != ACTION_DONE) {
                return r;
            }
        }
        if (m_castCounter == -1) {
            m_castCounter = 0;
            m_bCastStarted = TRUE;
        }
    }
    // 8 and 9. The start.
    if (m_castCounter == 0) {
        std::unique_ptr<CSpell> pSpell = CastNewSpell(name);
        delete m_pCurrentSpell;
        m_pCurrentSpell = nullptr;
        if (pSpell == nullptr) {
            return ACTION_FAILED;
        }
        m_pCurrentSpell = pSpell.release();
        m_cStatistics.AddFavouriteSpell(name);
        const DWORD dwFlags = m_pCurrentSpell->GetFlags();
        const BOOL bAffectsSelf = pTarget != this || (dwFlags & CAST_FLAG_BREAKS_OWN_INVISIBILITY) != 0;
        CastEndConcealment(*this, bAffectsSelf && (pStats->m_generalState & CAST_STATE_INVISIBLE) != 0,
            bAffectsSelf && pStats->m_nStat63 != 0);
        if (m_curAction.m_actionID != CAST_OBJECT_UNMEMORISED) {
            if (!CastTakeFromMemory(*this, name)) {
                return ACTION_FAILED;
            }
        }
    }
    // 10.
    if (m_pCurrentSpell == nullptr) {
        return m_typeAI.GetEA() <= CAIObjectType::EA_GOODCUTOFF ? ACTION_INTERRUPTABLE : ACTION_NORMAL;
    }
    CSpell& spell = *m_pCurrentSpell;
    CastDemand demand(&spell);
    // 11.
    const INT nAbility = CastAbilityFor(spell, GetCasterLevel(&spell, TRUE));
    if (nAbility < 0) {
        return ACTION_FAILED;
    }
    CSpellAbilityView ability = spell.GetAbility(nAbility);
    // 12.
    if (!m_bCastingEffectsStarted) {
        ApplyCastingEffects(&spell, nAbility, ptTarget);
        m_bCastingEffectsStarted = TRUE;
        const LONG nDifference = GetCasterLevel(&spell, TRUE) - GetCasterLevel(&spell, FALSE);
        if (nDifference != 0) {
            FeedBack(79, nDifference, 0, 0, 0, 0, CString());
        }
    }
    // 13 and 14.
    SHORT nWaiting = ACTION_NORMAL;
    if (CastWaitForRelease(*this, spell, nAbility, ability, nSequence, &nWaiting)) {
        return nWaiting;
    }
    // 15.
    if (CastReleaseFails(*this, spell, name)) {
        return ACTION_DONE;
    }
    // 16 and 17.
    const WORD nType = spell.GetSpellType();
    FeedBack(5, nType != 4 ? 1 : 0, 0, 0, static_cast<LONG>(spell.GetNameStrRef()), 0,
        pTargetSprite != nullptr ? pTargetSprite->GetName() : CString());
    if (nSequence != CAST_SEQ_RELEASE) {
        CastQueue(new CMessageSetSequence(m_id, m_id, CAST_SEQ_RELEASE));
    }
    // 18.
    if (CastSurgeDue(*this, spell)) {
        if (m_derivedStats.m_nStat189 < 1) {
            WildSurge(&spell, pTarget, ptTarget, pStats->m_nStat153);
            AutoPause(0x40);
            AutoPause(0x200);
            return ACTION_DONE;
        }
        FeedBack(69, 0, 0, 0, 0, 0, CString());
        CastUseSurgeGuard(*this);
    }
    // 19 to 21.
    m_pPendingProjectile = CProjectile::CreateProjectile(
        ability.GetRange() == 0xFFFF ? 0xFFFF : ability.GetProjectileType(), this);
    CastLaunch(*this, spell, nAbility, pTarget, ptTarget);
    // 22. The extra targets: released at once, without casting time, failure roll or surge.
    COmnGame* pGame = CastGame();
    while (!m_lExtraTargetIds.empty()) {
        const LONG id = m_lExtraTargetIds.front();
        m_lExtraTargetIds.pop_front();
        if (pGame == nullptr) {
            continue;
        }
        CGameObject* pExtra = nullptr;
        BYTE nResult;
        do {
            nResult = pGame->m_cObjectArray.GetShare(
                id, CGameObjectArray::THREAD_ASYNCH, &pExtra, static_cast<INT>(INFINITE));
        } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
        if (nResult == CGameObjectArray::SUCCESS) {
            auto* pExtraBase = dynamic_cast<CGameAIBase*>(pExtra);
            if (pExtraBase != nullptr) {
                FireSpell(name, pExtraBase, FALSE, static_cast<STRREF>(-1), nullptr, TRUE, FALSE);
            }
            pGame->m_cObjectArray.ReleaseShare(
                id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
        }
    }
    // 23 and 24.
    CastSendTriggers(*this, spell, name, pTarget);
    AutoPause(0x40);
    AutoPause(0x200);
    return ACTION_DONE;
}

SHORT CGameSprite::CastSpellPoint()
{
    // 1.
    const SHORT nSequence = m_nSequence;
    CDerivedStats* pStats = GetActiveStats();
    const CPoint ptTarget = m_curAction.m_dest;
    // 2.
    if (m_actionCount == 0) {
        delete m_pPendingProjectile;
        m_pPendingProjectile = nullptr;
        if (pStats->m_nStat76 != 0 && m_castCounter != -1) {
            FeedBack(41, 0, 0, 0, 0, 0, CString());
            m_castCounter = -1;
        }
    }
    // 5.
    if (m_nDirection != GetDirectionTo(ptTarget)) {
        CastQueue(new CMessageFacePoint(m_id, m_id, ptTarget));
        return ACTION_NORMAL;
    }
    // 6.
    if ((pStats->m_generalState & CAST_STATE_SILENCED) != 0) {
        return ACTION_FAILED;
    }
    // 7. The approach, on every pass until the release.
    const CResRef name = CastSpellName(m_curAction);
    {
        std::unique_ptr<CSpell> pTemporary;
        CSpell* pCheck = m_pCurrentSpell;
        if (pCheck == nullptr) {
            pTemporary = CastNewSpell(name);
            if (pTemporary == nullptr) {
                return ACTION_FAILED;
            }
            pCheck = pTemporary.get();
        }
        BOOL bReady = FALSE;
        {
            CastDemand demand(pCheck);
            bReady = IsSpellTargetInRange(pCheck, ptTarget)
                && ((pCheck->GetFlags() & CAST_FLAG_NO_SIGHT_NEEDED) != 0
                    || (GetArea() != nullptr
                        && GetArea()->CheckLOS(
                            GetPos(), ptTarget, GetTerrainTable(), FALSE, GetVisualRange())));
        }
        if (bReady) {
            if (m_pPath != nullptr) {
                CastQueue(new CMessageStopMoving(m_id, m_id));
            }
        } else {
            const SHORT r = WalkToPoint(ptTarget);
            if (r != ACTION_DONE) {
                return r;
            }
        }
        if (m_castCounter == -1) {
            m_castCounter = 0;
            m_bCastStarted = TRUE;
        }
    }
    // 8 and 9. The start: the concealment ends first.
    if (m_castCounter == 0) {
        CastEndConcealment(
            *this, (pStats->m_generalState & CAST_STATE_INVISIBLE) != 0, pStats->m_nStat63 != 0);
        std::unique_ptr<CSpell> pSpell = CastNewSpell(name);
        delete m_pCurrentSpell;
        m_pCurrentSpell = nullptr;
        if (pSpell == nullptr) {
            return ACTION_FAILED;
        }
        m_pCurrentSpell = pSpell.release();
        m_cStatistics.AddFavouriteSpell(name);
        if (m_curAction.m_actionID != CAST_POINT_UNMEMORISED) {
            if (!CastTakeFromMemory(*this, name)) {
                return ACTION_FAILED;
            }
        }
    }
    // 10.
    if (m_pCurrentSpell == nullptr) {
        return m_typeAI.GetEA() <= CAIObjectType::EA_GOODCUTOFF ? ACTION_INTERRUPTABLE : ACTION_NORMAL;
    }
    CSpell& spell = *m_pCurrentSpell;
    CastDemand demand(&spell);
    // 11.
    const INT nAbility = CastAbilityFor(spell, GetCasterLevel(&spell, TRUE));
    if (nAbility < 0) {
        return ACTION_FAILED;
    }
    CSpellAbilityView ability = spell.GetAbility(nAbility);
    // 12. On the pass of the start.
    if (m_castCounter == 0) {
        ApplyCastingEffects(&spell, nAbility, ptTarget);
        const LONG nDifference = GetCasterLevel(&spell, TRUE) - GetCasterLevel(&spell, FALSE);
        if (nDifference != 0) {
            FeedBack(79, nDifference, 0, 0, 0, 0, CString());
        }
    }
    // 13 and 14.
    SHORT nWaiting = ACTION_NORMAL;
    if (CastWaitForRelease(*this, spell, nAbility, ability, nSequence, &nWaiting)) {
        return nWaiting;
    }
    // 15.
    if (CastReleaseFails(*this, spell, name)) {
        return ACTION_FAILED;
    }
    // 16 and 17.
    FeedBack(
        5, spell.GetSpellType() != 4 ? 1 : 0, 0, 0, static_cast<LONG>(spell.GetNameStrRef()), 0, CString());
    if (nSequence != CAST_SEQ_RELEASE) {
        CastQueue(new CMessageSetSequence(m_id, m_id, CAST_SEQ_RELEASE));
    }
    // 18.
    if (CastSurgeDue(*this, spell)) {
        if (m_derivedStats.m_nStat189 < 1) {
            WildSurge(&spell, nullptr, ptTarget, pStats->m_nStat153);
            AutoPause(0x40);
            AutoPause(0x200);
            return ACTION_DONE;
        }
        FeedBack(69, 0, 0, 0, 0, 0, CString());
        CastUseSurgeGuard(*this);
    }
    // 19 to 21.
    m_pPendingProjectile = CProjectile::CreateProjectile(ability.GetProjectileType(), this);
    CastLaunch(*this, spell, nAbility, nullptr, ptTarget);
    // 22.
    while (!m_lExtraTargetPoints.empty()) {
        const CPoint pt = m_lExtraTargetPoints.front();
        m_lExtraTargetPoints.pop_front();
        FireSpellPoint(name, pt, FALSE, static_cast<STRREF>(-1), nullptr, TRUE, FALSE);
    }
    // 23 and 24.
    CastSendTriggers(*this, spell, name, nullptr);
    AutoPause(0x40);
    AutoPause(0x200);
    return ACTION_DONE;
}

// One effect of a released spell or item ability, routed by its target type (pTarget NULL for a
// point): szWhat names the release in the log line of an effect that names no receiver.
void CGameSprite::RouteReleasedEffect(
    CGameObject* pTarget, CProjectile* pProjectile, CGameEffect* pEffect, const char* szWhat)
{
    switch (pEffect->m_targetType) {
    case 1:
        pEffect->m_effectFlags |= CAST_MARK_SELF;
        CastQueue(new CMessageAddEffect(m_id, m_id, pEffect, 0));
        break;
    case 2:
        if (pTarget == this && !pProjectile->m_bArrivalFlag16
            && GetAIType().OfType(pProjectile->GetTargetType(), FALSE, FALSE, FALSE)) {
            pEffect->m_effectFlags |= CAST_MARK_SELF;
        }
        pProjectile->AddEffect(pEffect);
        break;
    case 3:
        pEffect->m_effectFlags |= CAST_MARK_GROUP;
        ApplyEffectToParty(pEffect);
        delete pEffect;
        break;
    case 4:
    case 5:
    case 8:
        pEffect->m_effectFlags |= CAST_MARK_GROUP;
        if (GetArea() != nullptr) {
            GetArea()->ApplyEffectToObjects(pEffect, pEffect->m_targetType == 5, FALSE, 0,
                pEffect->m_targetType == 8 ? this : nullptr);
        }
        delete pEffect;
        break;
    case 6: {
        pEffect->m_effectFlags |= CAST_MARK_GROUP;
        COmnGame* pGame = CastGame();
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(m_id) != -1) {
            ApplyEffectToParty(pEffect);
        } else if (GetArea() != nullptr) {
            GetArea()->ApplyEffectToObjects(
                pEffect, FALSE, TRUE, GetAIType().GetSpecifics(), nullptr);
        }
        delete pEffect;
        break;
    }
    case 7:
        pEffect->m_effectFlags |= CAST_MARK_GROUP;
        if (pTarget != nullptr && GetArea() != nullptr) {
            GetArea()->ApplyEffectToObjects(
                pEffect, FALSE, TRUE, pTarget->GetAIType().GetSpecifics(), nullptr);
        }
        delete pEffect;
        break;
    case 9:
        pEffect->m_effectFlags |= CAST_MARK_SELF;
        pProjectile->AddEffect(pEffect);
        break;
    default: {
        // Data that names no receiver: the effect is dropped, the release goes on.
        CString sLine;
        sLine.Format("CGameSprite::%s: %ld drops effect %lu: not a valid target (%lu)", szWhat,
            static_cast<long>(m_id), static_cast<unsigned long>(pEffect->m_effectId),
            static_cast<unsigned long>(pEffect->m_targetType));
        CastLogLine(sLine);
        delete pEffect;
        break;
    }
    }
}
