// CGameEffectList: the removal and dispel operations that opcode classes, the bounce list, the
// creature and messages call. The protected walks step over posProtected (the running effect) and
// let a running pass go on after it; the remove-everything walks end a running pass.
#include "CGameEffectList.h"

#include <cstring>

#include "CGameEffect.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CResEffect.h"
#include "CTavrelTessel.h"

namespace {

// Takes effects out of the list by comparison, type, school, secondary type, source, dispel roll
// or expiry. The walks step to the next position before they call RemoveNode, which deletes the
// node at once or, for a running effect, only marks it done so that its pass removes it. Walks by
// type, school or secondary type finish with ResumeAfter, which lets a running pass go on behind
// the protected effect. The dispel, remove-everything, source and expiry walks clear m_posNext
// instead, so a running pass stops after its current effect.
constexpr WORD REMOVAL_EFFECT_DESTROY_WEAPON = 112;
constexpr WORD REMOVAL_EFFECT_APPLY_EFFECT_FILE = 177;

// Compares the whole fixed-size buffer, so names that differ in letter case, or in bytes after an
// early terminator, count as different.
BOOL SameResRefBytes(const CResRef& a, const CResRef& b)
{
    return memcmp(a.GetBuffer(), b.GetBuffer(), CResRef::SIZE) == 0;
}

// The type test of RemoveAllOfType and RemoveOneOfType (without the timing test).
BOOL MatchesType(const CGameEffect* pEffect, WORD effectId, LONG param2, const CResRef& resource)
{
    // A param2 of -1 and an empty resource each switch their test off: with both, the id alone
    // decides. A param2 of -1 therefore cannot be used to pick out effects that hold -1.
    return pEffect->m_effectId == effectId && (param2 == -1 || pEffect->m_param2 == param2)
        && (resource.IsEmpty() || SameResRefBytes(pEffect->m_resource, resource));
}

// The effect an id-177 effect applies from its EFF resource (the caller deletes it), or NULL.
CGameEffect* EffectOfFile(const CGameEffect* pEffect)
{
    CResHelper<CResEffect, CResEffect::RES_TYPE> helper;
    helper.SetResRef(pEffect->m_resource, TRUE, FALSE);
    return helper.GetEffect();
}

// The dispel roll: the effect goes when the roll beats 50 plus its caster level against the
// dispeller's (ten times its own level when it is the higher).
BOOL Dispelled(const CGameEffect* pEffect, BYTE roll, BYTE level)
{
    // Worked thresholds: a level 5 effect against level 10 gives 50 + 5 * -5 = 25, so a roll of 26
    // dispels it; a level 10 effect against level 5 gives 50 + 100 - 5 = 145. The signed cast in
    // the second branch keeps the level difference negative instead of letting it wrap.
    const DWORD nEffectLevel = static_cast<DWORD>(pEffect->m_casterLevel);
    const LONG nThreshold = nEffectLevel > level
        ? static_cast<LONG>(50 + 10 * nEffectLevel - level)
        : static_cast<LONG>(50 + 5 * (static_cast<LONG>(nEffectLevel) - level));
    // A roll of 0 fails whatever the levels, and a roll of 100 or more succeeds even against a
    // threshold such as 145.
    return roll != 0 && (static_cast<LONG>(roll) > nThreshold || roll > 99);
}

} // namespace

// Removes at most one entry, the first that Compare accepts. That entry may be pEffect itself, so
// the caller must not use pEffect after TRUE unless it knows that it was another object. TRUE also
// covers a running entry that was only marked done.
BOOL CGameEffectList::RemoveEffect(CGameEffect* pEffect, CGameSprite* pSprite, BOOL bCheckSource)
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
            RemoveNode(posCurrent, pSprite);
            return TRUE;
        }
    }
    return FALSE;
}

// Removes each matching effect except the protected one. An id-177 effect that does not match by
// itself is also judged by the effect its resource file holds.
void CGameEffectList::RemoveAllOfType(CGameSprite* pSprite, WORD effectId, POSITION posProtected, LONG param2,
    const CResRef& resource, BOOL bKeepTiming9)
{
    BOOL bPassed = FALSE;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            bPassed = TRUE;
            continue;
        }
        if (MatchesType(pEffect, effectId, param2, resource)) {
            // This test sits inside the type match, so a matching effect that is kept does not
            // fall through to the id-177 branch.
            if (!(bKeepTiming9 && pEffect->m_timing == CGameEffect::TIMING_PERMANENT_SAVED)) {
                RemoveNode(posCurrent, pSprite);
            }
        } else if (pEffect->m_effectId == REMOVAL_EFFECT_APPLY_EFFECT_FILE) {
            CGameEffect* pApplied = EffectOfFile(pEffect);
            if (pApplied != nullptr) {
                if (MatchesType(pApplied, effectId, param2, resource)) {
                    // The loaded effect gets its own OnRemove first, because RemoveNode calls it
                    // only for the id-177 effect that sits in the list.
                    pApplied->OnRemove(pSprite);
                    RemoveNode(posCurrent, pSprite);
                }
                // The loaded effect was never put in the list, so this walk owns it and deletes it
                // whether it matched or not.
                delete pApplied;
            }
        }
    }
    // Done after the removals, because the next position a running pass had stored may belong to a
    // node deleted above.
    ResumeAfter(bPassed, posProtected);
}

// Stops at the first match. If that lies ahead of the protected node, bPassed stays FALSE and
// m_posNext is left alone, which is right for a running pass: its next node lies behind the
// protected one and was not touched.
BOOL CGameEffectList::RemoveOneOfType(
    CGameSprite* pSprite, WORD effectId, POSITION posProtected, LONG param2, const CResRef& resource)
{
    BOOL bPassed = FALSE;
    BOOL bRemoved = FALSE;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr && !bRemoved) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            bPassed = TRUE;
            continue;
        }
        if (MatchesType(pEffect, effectId, param2, resource)) {
            RemoveNode(posCurrent, pSprite);
            bRemoved = TRUE;
        } else if (pEffect->m_effectId == REMOVAL_EFFECT_APPLY_EFFECT_FILE) {
            CGameEffect* pApplied = EffectOfFile(pEffect);
            if (pApplied != nullptr) {
                if (MatchesType(pApplied, effectId, param2, resource)) {
                    RemoveNode(posCurrent, pSprite);
                    bRemoved = TRUE;
                }
                delete pApplied;
            }
        }
    }
    ResumeAfter(bPassed, posProtected);
    return bRemoved;
}

namespace {

// Which field a school walk compares.
LONG SchoolOf(const CGameEffect* pEffect, BOOL bSecondary)
{
    return static_cast<LONG>(bSecondary ? pEffect->m_secondaryType : pEffect->m_school);
}

} // namespace

BOOL CGameEffectList::RemoveAllOfSchool(
    CGameSprite* pSprite, LONG school, POSITION posProtected, DWORD maxPower, BOOL* pRemoved)
{
    return RemoveAllOfKind(pSprite, school, FALSE, posProtected, maxPower, pRemoved);
}

BOOL CGameEffectList::RemoveAllOfSecondaryType(
    CGameSprite* pSprite, LONG secondaryType, POSITION posProtected, DWORD maxPower, BOOL* pRemoved)
{
    return RemoveAllOfKind(pSprite, secondaryType, TRUE, posProtected, maxPower, pRemoved);
}

// Shared by the school and secondary type calls; bSecondary picks the field. The two results
// differ: pRemoved, which must not be null, reports that something matched and went, while the
// return value is TRUE only if an id-112 effect was among them.
BOOL CGameEffectList::RemoveAllOfKind(
    CGameSprite* pSprite, LONG kind, BOOL bSecondary, POSITION posProtected, DWORD maxPower, BOOL* pRemoved)
{
    BOOL bWeapon = FALSE;
    *pRemoved = FALSE;
    BOOL bPassed = FALSE;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            bPassed = TRUE;
            continue;
        }
        if (SchoolOf(pEffect, bSecondary) == kind && pEffect->m_power <= maxPower
            && pEffect->m_timing != CGameEffect::TIMING_PERMANENT_SAVED) {
            *pRemoved = TRUE;
            // Read before RemoveNode, which may delete pEffect.
            bWeapon |= pEffect->m_effectId == REMOVAL_EFFECT_DESTROY_WEAPON;
            RemoveNode(posCurrent, pSprite);
        }
    }
    ResumeAfter(bPassed, posProtected);
    return bWeapon;
}

BOOL CGameEffectList::RemoveStrongestOfSchool(
    CGameSprite* pSprite, LONG school, POSITION posProtected, DWORD maxPower, BOOL* pRemoved)
{
    return RemoveStrongestOfKind(pSprite, school, FALSE, posProtected, maxPower, pRemoved);
}

BOOL CGameEffectList::RemoveStrongestOfSecondaryType(
    CGameSprite* pSprite, LONG secondaryType, POSITION posProtected, DWORD maxPower, BOOL* pRemoved)
{
    return RemoveStrongestOfKind(pSprite, secondaryType, TRUE, posProtected, maxPower, pRemoved);
}

// Finds the strongest effect within maxPower, then removes what shares its source. With maxPower 6
// and powers 3 from A, 5 from A, 5 from B and 7 from C, A is chosen: both of its effects go, while
// B and C stay.
BOOL CGameEffectList::RemoveStrongestOfKind(
    CGameSprite* pSprite, LONG kind, BOOL bSecondary, POSITION posProtected, DWORD maxPower, BOOL* pRemoved)
{
    *pRemoved = FALSE;
    // First walk: the source of the first effect of the greatest power in 1 ... maxPower.
    DWORD nBest = 0;
    DWORD nSourceType = 0;
    CResRef sourceResource;
    BOOL bPassed = FALSE;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        const CGameEffect* pEffect = static_cast<const CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            bPassed = TRUE;
            continue;
        }
        // The strict comparison with nBest lets the first of equally strong effects win. As nBest
        // starts at 0, an effect of power 0 cannot choose the source, though the second walk can
        // still remove it.
        if (SchoolOf(pEffect, bSecondary) == kind && pEffect->m_power <= maxPower && pEffect->m_power > nBest) {
            nBest = pEffect->m_power;
            nSourceType = pEffect->m_sourceType;
            // Kept as a copy, because the second walk may delete the effect it came from while
            // later entries are still compared with it.
            sourceResource = pEffect->m_sourceResource;
        }
    }
    ResumeAfter(bPassed, posProtected);
    // No candidate was found, so there is no source to compare with; pRemoved stays FALSE.
    if (nBest == 0) {
        return FALSE;
    }
    // Second walk: every effect of that source and school within the power.
    BOOL bWeapon = FALSE;
    bPassed = FALSE;
    pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            bPassed = TRUE;
            continue;
        }
        if (SchoolOf(pEffect, bSecondary) == kind && pEffect->m_power <= maxPower
            && pEffect->m_sourceType == nSourceType && SameResRefBytes(pEffect->m_sourceResource, sourceResource)) {
            *pRemoved = TRUE;
            bWeapon |= pEffect->m_effectId == REMOVAL_EFFECT_DESTROY_WEAPON;
            RemoveNode(posCurrent, pSprite);
        }
    }
    ResumeAfter(bPassed, posProtected);
    return bWeapon;
}

// Without bRoll each effect counts as dispelled, and roll and level are ignored. With
// bDispellableOnly an effect must also have bit 0x1 set in its flags.
void CGameEffectList::DispelEffects(
    CGameSprite* pSprite, POSITION posProtected, BOOL bDispellableOnly, BOOL bRoll, BYTE roll, BYTE level)
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected) {
            continue;
        }
        const BOOL bDispelled = !bRoll || Dispelled(pEffect, roll, level);
        if (bDispelled && (!bDispellableOnly || (pEffect->m_effectFlags & 0x1) != 0)) {
            RemoveNode(posCurrent, pSprite);
        }
    }
    // The stored next node may have been deleted, so it is dropped; effects not yet reached wait
    // for a later pass.
    m_posNext = nullptr;
}

// Like DispelEffects, but effects with the permanent saved timing stay, and the roll follows a
// simpler rule.
void CGameEffectList::RemoveAllEffects(
    CGameSprite* pSprite, POSITION posProtected, BOOL bDispellableOnly, BOOL bRoll, BYTE roll, BYTE level)
{
    m_nRemoveAllEffectsCalls++;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent == posProtected || pEffect->m_timing == CGameEffect::TIMING_PERMANENT_SAVED) {
            continue;
        }
        BOOL bGoes = TRUE;
        if (bRoll) {
            // One formula serves both level orders, with no special case for rolls of 0 or 100: a
            // level 12 effect against level 10 goes on 61 or more, and a level 20 effect against
            // level 4 needs more than 130.
            const LONG nThreshold = 50 + 5 * (static_cast<LONG>(pEffect->m_casterLevel) - level);
            bGoes = static_cast<LONG>(roll) > nThreshold;
        }
        if (bGoes && (!bDispellableOnly || (pEffect->m_effectFlags & 0x1) != 0)) {
            RemoveNode(posCurrent, pSprite);
        }
    }
    m_posNext = nullptr;
}

// A null posProtected spares nothing, since posCurrent is never null inside the loop.
void CGameEffectList::RemoveAllOfSource(CGameSprite* pSprite, POSITION posProtected, const CResRef& source)
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posCurrent = pos;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(pos));
        if (posCurrent != posProtected && SameResRefBytes(pEffect->m_sourceResource, source)) {
            RemoveNode(posCurrent, pSprite);
        }
    }
    m_posNext = nullptr;
}

// Removes timed effects that end within the next nTicks: at time 1000 with nTicks 50, a duration
// of 1050 goes and 1051 stays. Other timings are not touched, whatever their duration field holds.
void CGameEffectList::RemoveExpiredEffects(CGameSprite* pSprite, DWORD nTicks)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    // The clock is read once, so the whole walk uses the same time. Without a game it counts as 0,
    // and only durations up to nTicks are removed.
    const DWORD nNow = pGame != nullptr ? pGame->GetWorldTimer().m_gameTime.load() : 0;
    // The walk runs on the member positions, so an OnRemove that starts a walk clearing m_posNext
    // also ends this one.
    m_posNext = GetHeadPosition();
    while (m_posNext != nullptr) {
        m_posCurrent = m_posNext;
        CGameEffect* pEffect = static_cast<CGameEffect*>(GetNext(m_posNext));
        if ((pEffect->m_timing == CGameEffect::TIMING_WAIT_DURATION
                || pEffect->m_timing == CGameEffect::TIMING_ABSOLUTE)
            && pEffect->m_duration <= nNow + nTicks) {
            RemoveNode(m_posCurrent, pSprite);
        }
    }
    m_posNext = nullptr;
    m_posCurrent = nullptr;
}
