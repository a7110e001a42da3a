// CGameAIBase: immediate spell releases at an object or a point (see the header's "spell firing"
// block). Everything runs on the game-loop thread inside the caster's pass; other objects are
// changed only through messages and the area and party helpers.
#include <cstdlib>

#include "../creature/SwingRules.h"
#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAddEffect.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CProjectile.h"
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CWildSurgeModifiers.h"
#include "TsLog.h"

namespace {

// Effect flag values the routing marks: 2 as an item record's flag 0x200 sets it, 4 exempts the
// effect from the target's spell-level protections.
constexpr DWORD FIRE_FLAG_SELF = 2;
// Set on target types 3 to 8, which bypass the projectile; types 1, 2 and 9 use FIRE_FLAG_SELF
// instead.
constexpr DWORD FIRE_FLAG_GROUP = 4;
// The text colour of the out-of-range line.
constexpr COLORREF FIRE_TEXT_COLOUR = 0xBED7D7;

void FireLogLine(const CString& sLine)
{
    LogLineEndedWhenOn(&g_logFile, sLine);
}

// Each caller passes a freshly allocated message and keeps no pointer to it, nor to an effect
// inside it, so neither may be touched after this call.
void FireQueue(CMessage* pMessage)
{
    g_pTavrelTessel->m_cMessageHandler.AddMessage(pMessage, FALSE);
}

// NULL without an application object; the routing of type 6 then treats the caster as being
// outside the party.
COmnGame* FireGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The character record or character generation screen is the active screen: effects for the
// caster itself then apply at once.
BOOL FireInSpecialScreen()
{
    // With no active engine there is no special screen, so the routing falls back to the message
    // or the projectile.
    if (g_pTavrelTessel == nullptr || g_pTavrelTessel->m_pActiveEngine == nullptr) {
        return FALSE;
    }
    const CEngine* pActive = g_pTavrelTessel->m_pActiveEngine;
    return (g_pTavrelTessel->m_pEngineCharacter != nullptr
               && pActive == static_cast<const CEngine*>(g_pTavrelTessel->m_pEngineCharacter))
        || (g_pTavrelTessel->m_pEngineCreateChar != nullptr
            && pActive == static_cast<const CEngine*>(g_pTavrelTessel->m_pEngineCreateChar));
}

// Guards the static casts to CGameSprite in this code; NULL is accepted and gives FALSE.
BOOL FireIsCreature(CGameObject* pObject)
{
    return pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE;
}

// The release's caster level: a creature's (with its random modifier), 1 for any other caster;
// the modifier's percentage; at least 1; 16 bits.
SHORT FireCasterLevel(CGameAIBase* pCaster, CSpell& spell, const CWildSurgeModifiers* pModifier)
{
    // This is the one call per release that asks for the random modifier. The result picks the
    // ability, and the releases later compare it with the plain level for feedback.
    LONG nLevel
        = FireIsCreature(pCaster) ? static_cast<CGameSprite*>(pCaster)->GetCasterLevel(&spell, TRUE) : 1;
    if (pModifier != nullptr) {
        // Integer division drops the fraction: level 7 at 50 percent gives 350 / 100 = 3, and
        // level 1 gives 0, which the floor below lifts back to 1.
        nLevel = nLevel * pModifier->m_levelPercent / 100;
    }
    if (nLevel < 1) {
        nLevel = 1;
    }
    return static_cast<SHORT>(nLevel);
}

// The ability whose minimum level the walk from the first one last passes; -1 for none.
INT FireAbilityFor(CSpell& spell, LONG nLevel)
{
    const INT nCount = spell.GetAbilityCount();
    INT n = 0;
    // The walk stops at the first ability whose minimum is too high, so later ones are not looked
    // at and the minimums need to ascend. With minimums 1, 5, 9 and level 6 it stops at n = 2 and
    // returns 1; an empty list or a first minimum above the level returns -1.
    while (n < nCount && spell.GetAbility(n).GetMinCasterLevel() <= nLevel) {
        n++;
    }
    return n - 1;
}

// TRUE when the range of the ability reaches from the caster to the point (search cells).
BOOL FireInRange(CSpellAbilityView ability, const CPoint& from, const CPoint& to)
{
    // Each coordinate is divided before the subtraction, so the distance counts cells and not
    // pixels: x = 15 and x = 16 are one cell apart. The 64-bit type keeps the squares below from
    // overflowing.
    const LONGLONG dx = to.x / 16 - from.x / 16;
    const LONGLONG dy = to.y / 12 - from.y / 12;
    const LONGLONG range = ability.GetRange();
    // Comparing squares avoids a root, and the limit itself is in range: range 5 with offsets 3
    // and 4 gives 25 >= 25.
    return range * range >= dx * dx + dy * dy;
}

// The out-of-range line of a creature caster.
void FireShowOutOfRange(CGameAIBase* pCaster, STRREF strOutOfRange)
{
    // A reference of -1 means the caller wants no line, and a caster that is no creature has no
    // name to show, so the release then fails without text.
    if (strOutOfRange == static_cast<STRREF>(-1) || !FireIsCreature(pCaster)) {
        return;
    }
    auto* pSprite = static_cast<CGameSprite*>(pCaster);
    // The caster's name reference (a named party member's slot reference included) in its entry
    // of the creature colour table.
    auto* pMessage = new CMessageDisplayTextRef(static_cast<STRREF>(pSprite->GetNameRef()), strOutOfRange,
        SwingRules::FeedbackNameColor(*pSprite), FIRE_TEXT_COLOUR, -1, pCaster->m_id, pCaster->m_id);
    pMessage->m_bPlaySound = 1;
    FireQueue(pMessage);
}

// Where one effect of an immediate release goes (see the routing of FireSpell).
struct SFireRoute {
    CGameAIBase* pCaster;
    CGameAIBase* pTarget; // NULL for a point
    // Must be created before any effect is routed and launched only after the last one, because
    // types 2 and 9, and sometimes 1, ride on it.
    CProjectile* pProjectile;
    const CWildSurgeModifiers* pModifier;
};

// Takes over the effect: it is deleted here whether or not the caster has an area, so callers must
// not use it afterwards.
void FireToArea(CGameAIBase* pCaster, CGameEffect* pEffect, BOOL bSkipParty, BOOL bCheckSpecific,
    BYTE specific, CGameObject* pExclude)
{
    if (pCaster->GetArea() != nullptr) {
        pCaster->GetArea()->ApplyEffectToObjects(pEffect, bSkipParty, bCheckSpecific, specific, pExclude);
    }
    delete pEffect;
}

// Consumes the effect on each path: it goes to the projectile, a message or the caster, or it is
// deleted. The flags are therefore set before the hand-over.
void FireRouteEffect(const SFireRoute& r, CGameEffect* pEffect)
{
    CGameAIBase* pCaster = r.pCaster;
    const BOOL bSelfOnProjectile = r.pModifier != nullptr && r.pModifier->m_selfWithProjectile;
    const BOOL bTargetIsCaster = r.pTarget == pCaster;
    switch (pEffect->m_targetType) {
    case 1:
        pEffect->m_effectFlags |= FIRE_FLAG_SELF;
        // The order of the tests matters: a modifier that puts self effects on the projectile wins
        // over the special screen, and the message is the fallback. A point release has no target
        // and so never applies the effect directly.
        if (bSelfOnProjectile) {
            r.pProjectile->AddEffect(pEffect);
        } else if (r.pTarget != nullptr && FireInSpecialScreen()) {
            pCaster->AddEffect(pEffect, 1, FALSE, TRUE);
        } else {
            FireQueue(new CMessageAddEffect(pCaster->m_id, pCaster->m_id, pEffect, 0));
        }
        break;
    case 2:
        // The self mark needs more than a release at the caster: m_bArrivalFlag16 must be clear
        // and the caster must match the projectile's target type. Without a projectile those two
        // tests are skipped.
        if (r.pTarget != nullptr && bTargetIsCaster
            && (r.pProjectile == nullptr
                || (!r.pProjectile->m_bArrivalFlag16
                    && pCaster->GetAIType().OfType(r.pProjectile->GetTargetType(), FALSE, FALSE, FALSE)))) {
            pEffect->m_effectFlags |= FIRE_FLAG_SELF;
        }
        // Decided apart from the mark above, so an effect can be applied at once in a special
        // screen without carrying the self flag.
        if (r.pTarget != nullptr && bTargetIsCaster && FireInSpecialScreen()) {
            pCaster->AddEffect(pEffect, 1, FALSE, TRUE);
        } else {
            r.pProjectile->AddEffect(pEffect);
        }
        break;
    case 3:
        pEffect->m_effectFlags |= FIRE_FLAG_GROUP;
        pCaster->ApplyEffectToParty(pEffect);
        // The party helper leaves the effect with the caller, so it has to be freed here.
        delete pEffect;
        break;
    case 4:
        pEffect->m_effectFlags |= FIRE_FLAG_GROUP;
        FireToArea(pCaster, pEffect, FALSE, FALSE, 0, nullptr);
        break;
    case 5:
        pEffect->m_effectFlags |= FIRE_FLAG_GROUP;
        // Differs from type 4 only in the skip-party argument.
        FireToArea(pCaster, pEffect, TRUE, FALSE, 0, nullptr);
        break;
    case 6: {
        pEffect->m_effectFlags |= FIRE_FLAG_GROUP;
        COmnGame* pGame = FireGame();
        // A portrait number of -1 means the caster is not in the party. Its group is then found in
        // the area by the specifics value of its own AI type.
        if (pGame != nullptr && pGame->GetCharacterPortraitNum(pCaster->m_id) != -1) {
            pCaster->ApplyEffectToParty(pEffect);
            delete pEffect;
        } else {
            FireToArea(pCaster, pEffect, FALSE, TRUE, pCaster->GetAIType().GetSpecifics(), nullptr);
        }
        break;
    }
    case 7:
        pEffect->m_effectFlags |= FIRE_FLAG_GROUP;
        // The group is the target's, matched by its specifics value; a point has no target to take
        // that value from, so the effect is dropped.
        if (r.pTarget != nullptr) {
            FireToArea(pCaster, pEffect, FALSE, TRUE, r.pTarget->GetAIType().GetSpecifics(), nullptr);
        } else {
            delete pEffect;
        }
        break;
    case 8:
        pEffect->m_effectFlags |= FIRE_FLAG_GROUP;
        // Same delivery as type 4, but with the caster left out.
        FireToArea(pCaster, pEffect, FALSE, FALSE, 0, pCaster);
        break;
    case 9:
        // Unlike type 2, the self mark is set whoever the target is and whatever the projectile's
        // target type.
        pEffect->m_effectFlags |= FIRE_FLAG_SELF;
        if (r.pTarget != nullptr && bTargetIsCaster && FireInSpecialScreen()) {
            pCaster->AddEffect(pEffect, 1, FALSE, TRUE);
        } else {
            r.pProjectile->AddEffect(pEffect);
        }
        break;
    default: {
        // Data that names no receiver: the effect is dropped, the release goes on.
        CString sLine;
        sLine.Format("CGameAIBase::FireSpell: %ld drops effect %lu of target type %lu",
            static_cast<long>(pCaster->m_id), static_cast<unsigned long>(pEffect->m_effectId),
            static_cast<unsigned long>(pEffect->m_targetType));
        FireLogLine(sLine);
        delete pEffect;
        break;
    }
    }
}

// Builds the ability's effects and routes each.
void FireEffects(const SFireRoute& r, CSpell& spell, INT nAbility, const CPoint& ptTarget)
{
    // Only the effects are suppressed: the projectile still flies, and feedback and triggers still
    // follow.
    if (r.pModifier != nullptr && !r.pModifier->m_applyEffects) {
        return;
    }
    const INT nEffects = spell.GetAbility(nAbility).GetEffectCount();
    for (INT n = 0; n < nEffects; n++) {
        CGameEffect* pEffect = spell.GetAbilityEffect(nAbility, n, r.pCaster);
        if (pEffect == nullptr) {
            // An effect the factory does not make is skipped.
            continue;
        }
        const CPoint ptSource = r.pCaster->GetPos();
        pEffect->m_sourceX = ptSource.x;
        pEffect->m_sourceY = ptSource.y;
        pEffect->m_sourceId = r.pCaster->m_id;
        pEffect->m_targetX = ptTarget.x;
        pEffect->m_targetY = ptTarget.y;
        if (r.pModifier != nullptr) {
            // Only effects with timing 0 have their duration scaled. The product is 64 bits wide
            // because it can outgrow a DWORD before the division: 100,000,000 at 150 percent
            // passes through 15,000,000,000 and ends at 150,000,000.
            if (pEffect->m_timing == 0) {
                pEffect->m_duration = static_cast<DWORD>(static_cast<unsigned long long>(pEffect->m_duration)
                    * static_cast<DWORD>(r.pModifier->m_durationPercent) / 100);
            }
            // Added whatever the timing is, unlike the duration change.
            pEffect->m_saveBonus += r.pModifier->m_saveBonusAdd;
        }
        // The effect belongs to its route from here on, so every field has to be filled in before
        // this call.
        FireRouteEffect(r, pEffect);
    }
}

// The spell-cast trigger (166 priest, 145 mage, 167 others) to every object in the caster's long
// sight and to the area's script object.
CAITrigger FireCastTrigger(CGameAIBase* pCaster, CSpell& spell)
{
    const WORD nType = spell.GetSpellType();
    const SHORT nTrigger = nType == 2 ? 166 : (nType == 1 ? 145 : 167);
    // The number identifies the spell by its resource name and level, so the spell must still be
    // demanded when the trigger is built.
    const LONG nNumber
        = CGameAIBase::GetSpellId(spell.GetResRef().GetResRefStr(), static_cast<SHORT>(spell.GetLevel()));
    return CAITrigger(nTrigger, pCaster->GetAIType(), nNumber);
}

void FireSendCastTriggers(CGameAIBase* pCaster, const CAITrigger& trigger)
{
    // Without an area there is nobody to search for and no area script, so no cast trigger is
    // sent.
    CGameArea* pArea = pCaster->GetArea();
    if (pArea == nullptr) {
        return;
    }
    CPtrList ids;
    const CPoint pos = pCaster->GetPos();
    // This search and the next write into the same list, with the same centre, range and terrain
    // table.
    pArea->GetAllInRange(pos, CAIObjectType::ANYONE, pCaster->GetVisualRangeLong(),
        pCaster->GetVisibleTerrainTable(), ids, FALSE, TRUE);
    pArea->GetAllInRangeByType(pos, CAIObjectType::ANYONE, pCaster->GetVisualRangeLong(),
        pCaster->GetVisibleTerrainTable(), ids, FALSE, TRUE, TRUE);
    POSITION p = ids.GetHeadPosition();
    while (p != nullptr) {
        // The list stores object ids packed into pointers, not object addresses, so an entry must
        // be cast back and never dereferenced.
        const LONG id = static_cast<LONG>(reinterpret_cast<intptr_t>(ids.GetNext(p)));
        FireQueue(new CMessageSetTrigger(trigger, pCaster->m_id, id));
    }
    FireQueue(new CMessageSetTrigger(trigger, pCaster->m_id, pArea->m_iAreaAI));
}

// The release's projectile: the modifier's type or the ability's, with the modifier's changes
// (speed, affect-all through the filter or, for a point release, the projectile's own AI type).
CProjectile* FireMakeProjectile(
    CGameAIBase* pCaster, CSpellAbilityView& ability, const CWildSurgeModifiers* pModifier, BOOL bPoint)
{
    // A modifier projectile of 0 means no replacement, and the ability's own type is kept.
    const WORD nType = pModifier != nullptr && pModifier->m_projectile != 0 ? pModifier->m_projectile
                                                                            : ability.GetProjectileType();
    CProjectile* pProjectile = CProjectile::CreateProjectile(nType, pCaster);
    if (pModifier == nullptr) {
        return pProjectile;
    }
    // Percentage of the created projectile's speed, rounded down: 15 at 150 percent gives 2250 /
    // 100 = 22.
    pProjectile->m_nSpeed = static_cast<WORD>(
        static_cast<DWORD>(pProjectile->m_nSpeed) * static_cast<DWORD>(pModifier->m_speedPercent) / 100);
    if (pModifier->m_anyTarget) {
        if (bPoint) {
            pProjectile->SetAIType(CAIObjectType::ANYONE, FALSE);
        } else {
            pProjectile->SetTargetType(CAIObjectType::ANYONE);
        }
    }
    return pProjectile;
}

// The ability and the range of one release; -1 when nothing may be released (the demand is then
// given back).
INT FirePrepare(CGameAIBase* pCaster, CSpell& spell, const CPoint& ptTarget, BOOL bCheckRange,
    STRREF strOutOfRange, const CWildSurgeModifiers* pModifier, SHORT& nLevel)
{
    // On success the demand stays open, and the caller has to release the spell once after its
    // last use of it.
    spell.Demand();
    nLevel = FireCasterLevel(pCaster, spell, pModifier);
    const INT nAbility = FireAbilityFor(spell, nLevel);
    if (nAbility < 0) {
        spell.Release();
        return -1;
    }
    // The range belongs to the chosen ability, so this test can only follow the level and ability
    // lookup. Only this failure shows a line; a level too low for any ability fails silently.
    if (bCheckRange && !FireInRange(spell.GetAbility(nAbility), pCaster->GetPos(), ptTarget)) {
        FireShowOutOfRange(pCaster, strOutOfRange);
        spell.Release();
        return -1;
    }
    return nAbility;
}

} // namespace

// The effects must be on the projectile before Fire, and the projectile is not touched after it.
// The spell stays demanded until the triggers are built, since they read its type, name and level.
SHORT CGameAIBase::FireSpell(const CResRef& spellName, CGameAIBase* pTarget, BOOL bCheckRange,
    STRREF strOutOfRange, const CWildSurgeModifiers* pModifier, BOOL bFeedback, BOOL bNoCasterEffects)
{
    if (pTarget == nullptr) {
        return ACTION_FAILED;
    }
    CSpell spell;
    spell.SetResRef(spellName, TRUE);
    // Taken once, so the range test, the effects, the message and the launch all work with the
    // same point.
    const CPoint ptTarget = pTarget->GetPos();
    SHORT nLevel = 1;
    const INT nAbility = FirePrepare(this, spell, ptTarget, bCheckRange, strOutOfRange, pModifier, nLevel);
    if (nAbility < 0) {
        return ACTION_FAILED;
    }
    const BOOL bCreature = FireIsCreature(this);
    auto* pSprite = bCreature ? static_cast<CGameSprite*>(this) : nullptr;
    CSpellAbilityView ability = spell.GetAbility(nAbility);
    CProjectile* pProjectile = FireMakeProjectile(this, ability, pModifier, FALSE);
    FireEffects(SFireRoute { this, pTarget, pProjectile, pModifier }, spell, nAbility, ptTarget);
    if (bCreature && bFeedback) {
        // A target that is no creature has no name to cast for, so the feedback gets an empty one.
        const CString sName
            = FireIsCreature(pTarget) ? static_cast<CGameSprite*>(pTarget)->GetName() : CString();
        pSprite->FeedBack(5, 0, 0, 0, static_cast<LONG>(spell.GetNameStrRef()), 0, sName);
    }
    // Queued before the launch because it reads the type from the projectile; the type is sent
    // plus one.
    FireQueue(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1), pTarget->m_id,
        ptTarget, CProjectile::GetObjectHeight(this), m_id, m_id));
    // A release with a modifier gets no casting effects, level feedback or completion sound, even
    // for a creature.
    const BOOL bCasterEffects = bCreature && pModifier == nullptr && !bNoCasterEffects;
    if (bCasterEffects) {
        pSprite->ApplyCastingEffects(&spell, nAbility, ptTarget);
        // nLevel includes the random modifier and this value does not; 9 against 7 reports 2, and
        // equal levels report nothing. The modifier's percentage cannot distort the difference, as
        // pModifier is NULL here.
        const LONG nPlain = pSprite->GetCasterLevel(&spell, FALSE);
        if (nLevel != nPlain) {
            pSprite->FeedBack(79, nLevel - nPlain, 0, 0, 0, 0, CString());
        }
    }
    pProjectile->Fire(GetArea(), m_id, pTarget->m_id, ptTarget.x, ptTarget.y, 30, 0);
    if (bCasterEffects) {
        pSprite->PlaySpellCompletionSound(&spell, nAbility);
    }
    // Kept in a variable because trigger 161 below reuses its cause and spell number.
    const CAITrigger trigger = FireCastTrigger(this, spell);
    FireSendCastTriggers(this, trigger);
    // Goes to the target alone, whether or not the sight search found it, and even when the caster
    // has no area.
    FireQueue(new CMessageSetTrigger(
        CAITrigger(161, trigger.m_triggerCause, trigger.GetSpecificID()), m_id, pTarget->m_id));
    spell.Release();
    return ACTION_DONE;
}

// Follows FireSpell with a NULL target and an invalid target id. There is no trigger 161, since no
// object is being aimed at, and the cast triggers are queued before the launch instead of after
// it.
SHORT CGameAIBase::FireSpellPoint(const CResRef& spellName, const CPoint& target, BOOL bCheckRange,
    STRREF strOutOfRange, const CWildSurgeModifiers* pModifier, BOOL bFeedback, BOOL bNoCasterEffects)
{
    if (GetArea() == nullptr) {
        // The range search and the launch need the caster's area.
        return ACTION_FAILED;
    }
    CSpell spell;
    spell.SetResRef(spellName, TRUE);
    SHORT nLevel = 1;
    const INT nAbility = FirePrepare(this, spell, target, bCheckRange, strOutOfRange, pModifier, nLevel);
    if (nAbility < 0) {
        return ACTION_FAILED;
    }
    const BOOL bCreature = FireIsCreature(this);
    auto* pSprite = bCreature ? static_cast<CGameSprite*>(this) : nullptr;
    CSpellAbilityView ability = spell.GetAbility(nAbility);
    CProjectile* pProjectile = FireMakeProjectile(this, ability, pModifier, TRUE);
    // With a NULL target, type 7 effects are dropped and no effect is applied directly in a
    // special screen.
    FireEffects(SFireRoute { this, nullptr, pProjectile, pModifier }, spell, nAbility, target);
    if (bCreature && bFeedback) {
        pSprite->FeedBack(5, 0, 0, 0, static_cast<LONG>(spell.GetNameStrRef()), 0, CString());
    }
    const BOOL bCasterEffects = bCreature && pModifier == nullptr && !bNoCasterEffects;
    if (bCasterEffects) {
        pSprite->ApplyCastingEffects(&spell, nAbility, target);
        const LONG nPlain = pSprite->GetCasterLevel(&spell, FALSE);
        if (nLevel != nPlain) {
            pSprite->FeedBack(79, nLevel - nPlain, 0, 0, 0, 0, CString());
        }
    }
    FireQueue(new CMessageFireProjectile(static_cast<WORD>(pProjectile->m_nProjectileType + 1),
        CGameObjectArray::INVALID_INDEX, target, CProjectile::GetObjectHeight(this), m_id, m_id));
    if (bCasterEffects) {
        pSprite->PlaySpellCompletionSound(&spell, nAbility);
    }
    FireSendCastTriggers(this, FireCastTrigger(this, spell));
    // The id is invalid, so the coordinates alone give the destination.
    pProjectile->Fire(GetArea(), m_id, CGameObjectArray::INVALID_INDEX, target.x, target.y, 30, 0);
    // Balances the demand left open by FirePrepare; the trigger call above was the last reader of
    // the spell.
    spell.Release();
    return ACTION_DONE;
}
