// The level drain and its removal (see CGameEffectLevelDrain.h).
//
// The drain never changes the class levels of the creature record: every statistics pass rebuilds
// the live statistics from the record, and the drain lowers them again. It works on two copies of
// the live statistics: the lowered one is asked what the rule tables give for the lower levels,
// the unchanged one what they gave before.
#include "CGameEffectLevelDrain.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "CAIGroup.h"
#include "CDerivedStats.h"
#include "CGameEffectDeath.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "EffectOpcodeSupport.h"

using namespace EffectOpcodeSupport;

namespace {

constexpr WORD DRAIN_EFFECT_ID = 216;
constexpr SHORT DRAIN_ICON = 53;
// Record state flags: frozen and stone creatures do not die of lost hit points; a dead one loses
// none.
constexpr DWORD DRAIN_STATE_FROZEN = 0x40;
constexpr DWORD DRAIN_STATE_STONE = 0x80;
// Death kinds: no level left, or hit points below -9; else an ordinary death.
constexpr LONG DRAIN_DEATH_DEEP = 0x40;
constexpr LONG DRAIN_DEATH_NORMAL = CGameEffectDeath::KIND_NORMAL;
constexpr SHORT DRAIN_DEEP_HIT_POINTS = -9;

// Class ids the drain treats apart.
constexpr BYTE DRAIN_CLASS_THIEF = 4;
constexpr BYTE DRAIN_CLASS_BARD = 5;
constexpr BYTE DRAIN_CLASS_RANGER = 12;
constexpr BYTE DRAIN_CLASS_CLERIC_RANGER = 18;
constexpr BYTE DRAIN_CLASS_MONK = 20;
// Kits whose thieves lose fewer skill points per level.
constexpr DWORD DRAIN_KIT_20_POINTS = 0x80000;
constexpr DWORD DRAIN_KIT_15_POINTS = 0x40000;

const char* const SAVE_COLUMNS[5] = { "DEATH", "WANDS", "POLY", "BREATH", "SPELL" };

COmnGame* DrainGame()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// The "XPLevel" cell of the class label at a level row; a row formed from a difference of 0 or
// below (or any missing row) reads the table's default.
int64_t LevelExperience(const CRuleTables& rules, BYTE nClass, int nRow)
{
    CString sRow;
    sRow.Format("%d", nRow);
    return CRuleTables::CellInt(
        rules.m_tXPLevel.GetAt(sRow, rules.GetClassString(nClass, CDerivedStats::KIT_NONE)));
}

LONG HeldLong(int64_t nValue)
{
    return static_cast<LONG>(std::clamp<int64_t>(nValue, INT32_MIN, INT32_MAX));
}

// The active and former classes of the creature; a creature whose active class differs from its
// class id is dual-classed.
struct SClasses {
    BYTE nClass;
    BYTE nActive;
    BYTE nFormer;
    BOOL Dual() const { return nActive != nClass; }
};

SClasses SplitClass(const CGameSprite& sprite)
{
    SClasses c;
    c.nClass = sprite.m_typeAI.GetClass();
    sprite.m_typeAI.GetClasses(c.nActive, c.nFormer);
    return c;
}

BYTE LoweredLevel(LONG nLevel, LONG nDrain)
{
    return static_cast<BYTE>(std::max<int64_t>(static_cast<int64_t>(nLevel) - nDrain, 0));
}

// The three level fields lowered by n, none below 0.
void LowerLevels(CDerivedStats& stats, LONG nDrain)
{
    for (WORD* pLevel : { &stats.m_nLevel1, &stats.m_nLevel2, &stats.m_nLevel3 }) {
        *pLevel = static_cast<WORD>(std::max<int64_t>(static_cast<int64_t>(*pLevel) - nDrain, 0));
    }
}

// Kills the creature with a new death effect of the kind from the drain's source; the drain ends.
void Kill(CGameEffect& drain, CGameSprite& sprite, LONG nKind)
{
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, static_cast<WORD>(CGameEffectDeath::EFFECT_ID));
    record.param2 = nKind;
    CGameEffect* pDeath = CGameEffect::CreateEffect(&record, CPoint(drain.m_sourceX, drain.m_sourceY),
        drain.m_sourceId, CPoint(-1, -1), drain.m_sourceTarget);
    if (pDeath != nullptr) {
        sprite.AddEffect(pDeath, 1, TRUE, TRUE);
    }
    drain.m_done = TRUE;
}

// The seven thief skills of a record, in stat order 26, 27, 28, 29, 135, 136, 137: lowers skill
// i by one.
void LowerSkill(CDerivedStats& stats, int i)
{
    switch (i) {
    case 0:
        stats.m_nLockPicking--;
        break;
    case 1:
        stats.m_nMoveSilently--;
        break;
    case 2:
        stats.m_nTraps--;
        break;
    case 3:
        stats.m_nPickPocket--;
        break;
    case 4:
        stats.m_nHideInShadows--;
        break;
    case 5:
        stats.m_nDetectIllusion--;
        break;
    default:
        stats.m_nSetTraps--;
        break;
    }
}

// Spreads the points over the skills that are above 0 in the previous statistics, one point per
// skill and pass, in stat order.
void SpreadSkillLoss(CGameSprite& sprite, LONG nPoints)
{
    const CDerivedStats& prev = sprite.m_tempStats;
    const LONG previous[7] = { prev.m_nLockPicking, prev.m_nMoveSilently, prev.m_nTraps, prev.m_nPickPocket,
        prev.m_nHideInShadows, prev.m_nDetectIllusion, prev.m_nSetTraps };
    BOOL bLowered = TRUE;
    while (nPoints > 0 && bLowered) {
        bLowered = FALSE;
        for (int i = 0; i < 7 && nPoints > 0; i++) {
            if (previous[i] > 0) {
                LowerSkill(sprite.m_bonusStats, i);
                nPoints--;
                bLowered = TRUE;
            }
        }
    }
}

// max(250 - value, 0) summed over the record's skill bytes.
LONG SkillRoom(std::initializer_list<BYTE> values)
{
    LONG nTotal = 0;
    for (BYTE nValue : values) {
        nTotal += std::max<LONG>(250 - static_cast<LONG>(nValue), 0);
    }
    return nTotal;
}

// The skill points the drained levels take from a thief or a monk; the bard's pick pockets and the
// ranger's move silently follow their tables directly (no points).
LONG SkillPoints(
    CGameSprite& sprite, const CRuleTables& rules, CDerivedStats& lowered, CDerivedStats& unchanged)
{
    const CCreatureFileHeader& record = sprite.m_baseStats;
    const BYTE nClass = sprite.m_typeAI.GetClass();
    switch (nClass) {
    case 4:
    case 9:
    case 10:
    case 13:
    case 15: {
        const LONG nLost = static_cast<LONG>(unchanged.GetClassLevel(nClass, DRAIN_CLASS_THIEF))
            - lowered.GetClassLevel(nClass, DRAIN_CLASS_THIEF);
        const DWORD nKit = sprite.GetKit();
        const LONG nPerLevel = nKit == DRAIN_KIT_20_POINTS ? 20 : nKit == DRAIN_KIT_15_POINTS ? 15 : 25;
        const LONG nTotal = SkillRoom({ record.m_pickPocket, record.m_lockPicking, record.m_findTraps,
            record.m_stealth, record.m_hideInShadows, record.m_detectIllusion, record.m_setTraps });
        return std::min(nTotal, nLost * nPerLevel);
    }
    case DRAIN_CLASS_MONK: {
        const LONG nLost = static_cast<LONG>(unchanged.GetClassLevel(nClass, DRAIN_CLASS_MONK))
            - lowered.GetClassLevel(nClass, DRAIN_CLASS_MONK);
        const LONG nTotal = SkillRoom({ record.m_findTraps, record.m_stealth, record.m_hideInShadows });
        return std::min(nTotal, nLost * 10);
    }
    case DRAIN_CLASS_BARD: {
        BYTE nValue = 0;
        rules.GetBardPickPockets(lowered.GetClassLevel(nClass, DRAIN_CLASS_BARD), &nValue);
        sprite.m_bonusStats.m_nPickPocket = static_cast<SHORT>(nValue - record.m_pickPocket);
        return 0;
    }
    case DRAIN_CLASS_RANGER:
    case DRAIN_CLASS_CLERIC_RANGER: {
        BYTE nValue = 0;
        rules.GetRangerStealth(lowered.GetClassLevel(nClass, DRAIN_CLASS_RANGER), &nValue);
        sprite.m_bonusStats.m_nMoveSilently = static_cast<SHORT>(nValue - record.m_stealth);
        return 0;
    }
    default:
        return 0;
    }
}

// The slot counts of the live statistics follow the lowered levels; a level without slots keeps
// none.
void FollowSlots(CCreatureFileMemorizedSpellLevel& level, INT nNew)
{
    const INT nOld = level.m_nMemorizable;
    if (nOld == 0) {
        return;
    }
    level.m_nMemorizable = static_cast<WORD>(nNew);
    level.m_nMemorizableAfterEffects = static_cast<WORD>(level.m_nMemorizableAfterEffects + (nNew - nOld));
}

} // namespace

// ---- CGameEffectLevelDrain (216) ----

CGameEffectLevelDrain::CGameEffectLevelDrain(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectLevelDrain::Copy()
{
    return CopyAs<CGameEffectLevelDrain>();
}

// Fixes, once, the hit points the drained levels gave and the experience of the lowered levels.
// A dual-classed creature's experience is written at once.
void CGameEffectLevelDrain::OnAddSpecific(CGameSprite* pSprite)
{
    COmnGame* pGame = DrainGame();
    const LONG nDrain = m_param1;
    if (pGame == nullptr || nDrain < 1) {
        return;
    }
    const CRuleTables& rules = pGame->GetRuleTables();
    CDerivedStats lowered(pSprite->m_derivedStats);
    CDerivedStats unchanged(pSprite->m_derivedStats);
    const SClasses classes = SplitClass(*pSprite);

    int64_t nExperience = 0;
    if (classes.Dual()) {
        const LONG nLevel = lowered.GetClassLevel(classes.nClass, classes.nActive);
        lowered.SetClassLevel(classes.nClass, classes.nActive, LoweredLevel(nLevel, nDrain));
        nExperience = LevelExperience(rules, classes.nActive, HeldLong(static_cast<int64_t>(nLevel) - nDrain))
            + pSprite->m_tempStats.GetClassXP(
                classes.nClass, classes.nActive, classes.nFormer, classes.nFormer);
        pSprite->m_derivedStats.m_nXP = static_cast<DWORD>(HeldLong(nExperience));
    } else {
        LowerLevels(lowered, nDrain);
        // A single class counts its own level, a multi-class the sum over its classes (the sum
        // does not depend on their order); other class ids keep no experience.
        BYTE aComponents[3];
        const int nComponents = classes.nClass >= 1 && classes.nClass <= 20
            ? CRuleTables::GetClassComponents(classes.nClass, aComponents)
            : 0;
        for (int i = 0; i < nComponents; i++) {
            const LONG nLevel = pSprite->m_tempStats.GetClassLevel(classes.nClass, aComponents[i]);
            nExperience
                += LevelExperience(rules, aComponents[i], HeldLong(static_cast<int64_t>(nLevel) - nDrain));
        }
    }
    m_param3
        = rules.GetHitPointsGained(pSprite->m_typeAI, lowered, unchanged, pSprite->m_baseStats.m_CONBase);
    m_param4 = HeldLong(nExperience);
}

// Lowers the live statistics to the drained levels at every pass; waits while the creature levels
// up, loads, or has no resource name. A drain of fewer than 1 level would raise every level: it
// is logged once and ends.
BOOL CGameEffectLevelDrain::ApplyEffect(CGameSprite* pSprite)
{
    const LONG nDrain = m_param1;
    if (nDrain < 1) {
        LogUnhandled(*this, "level count", nDrain);
        m_done = TRUE;
        return TRUE;
    }
    COmnGame* pGame = DrainGame();
    if (pGame == nullptr || pSprite->m_bLevelingUp || pSprite->m_bLoadingCreatureData
        || pSprite->m_resRef.IsEmpty()) {
        return TRUE;
    }
    const CRuleTables& rules = pGame->GetRuleTables();
    CDerivedStats& live = pSprite->m_derivedStats;
    CDerivedStats& bonus = pSprite->m_bonusStats;
    CCreatureFileHeader& record = pSprite->m_baseStats;
    CDerivedStats lowered(live);
    CDerivedStats unchanged(live);
    bonus.m_nStat200 = HeldLong(static_cast<int64_t>(bonus.m_nStat200) + nDrain);

    // 1. The levels.
    const SClasses classes = SplitClass(*pSprite);
    if (classes.Dual()) {
        const LONG nLevel = lowered.GetClassLevel(classes.nClass, classes.nActive);
        const BYTE nLowered = LoweredLevel(nLevel, nDrain);
        lowered.SetClassLevel(classes.nClass, classes.nActive, nLowered);
        live.SetClassLevel(classes.nClass, classes.nActive, nLowered);
        if (static_cast<int64_t>(nLevel) - nDrain <= 0) {
            Kill(*this, *pSprite, DRAIN_DEATH_DEEP);
            return TRUE;
        }
    } else {
        LowerLevels(lowered, nDrain);
        LowerLevels(live, nDrain);
        if (live.GetAverageLevel(classes.nClass) == 0) {
            Kill(*this, *pSprite, DRAIN_DEATH_DEEP);
            return TRUE;
        }
    }
    live.m_nXP = static_cast<DWORD>(m_param4);

    // 2. Saving throws.
    const BYTE nConstitution = record.m_CONBase;
    SHORT* const saves[5] = { &bonus.m_nSaveVSDeath, &bonus.m_nSaveVSWands, &bonus.m_nSaveVSPoly,
        &bonus.m_nSaveVSBreath, &bonus.m_nSaveVSSpell };
    const BYTE recordSaves[5] = { record.m_saveVsDeath, record.m_saveVsWands, record.m_saveVsPoly,
        record.m_saveVsBreath, record.m_saveVsSpell };
    for (int k = 0; k < 5; k++) {
        *saves[k] = static_cast<SHORT>(
            rules.GetSavingThrow(pSprite->m_typeAI, lowered, nConstitution, CString(SAVE_COLUMNS[k]))
            - recordSaves[k]);
    }

    // 3. Hit points: the maximum at every pass, the current ones once.
    live.m_nMaxHitPoints = static_cast<SHORT>(
        std::clamp<int64_t>(static_cast<int64_t>(live.m_nMaxHitPoints) - m_param3, 1, SHRT_MAX));
    if (m_firstCall && (record.m_generalState & CDerivedStats::STATE_DEAD) == 0) {
        record.m_hitPoints = static_cast<SHORT>(
            std::clamp<int64_t>(static_cast<int64_t>(record.m_hitPoints) - m_param3, SHRT_MIN, SHRT_MAX));
    }
    if (record.m_hitPoints < 1 && (record.m_generalState & (DRAIN_STATE_STONE | DRAIN_STATE_FROZEN)) == 0) {
        Kill(*this, *pSprite,
            record.m_hitPoints < DRAIN_DEEP_HIT_POINTS ? DRAIN_DEATH_DEEP : DRAIN_DEATH_NORMAL);
        return TRUE;
    }

    // 4. THAC0, spell slots and lore.
    bonus.m_nTHAC0 = static_cast<SHORT>(rules.GetTHAC0(pSprite->m_typeAI, lowered) - record.m_thac0);
    for (INT nLevel = 1; nLevel <= CDerivedStats::PRIEST_LEVELS; nLevel++) {
        INT nWisdomBonus = 0;
        FollowSlots(live.m_memorizationPriest[nLevel - 1],
            rules.GetMaxPriestSpells(pSprite->m_typeAI, lowered, nLevel, &nWisdomBonus));
    }
    const DWORD nKit = pSprite->GetKit();
    for (INT nLevel = 1; nLevel <= CDerivedStats::ARCANE_LEVELS; nLevel++) {
        FollowSlots(live.m_memorizationMage[nLevel - 1],
            rules.GetMaxMageSpells(pSprite->m_typeAI, lowered, nKit, nLevel));
    }
    bonus.m_nLore = static_cast<SHORT>(rules.GetLore(pSprite->m_typeAI, lowered) - record.m_lore);

    // 5. Thief and monk skills.
    SpreadSkillLoss(*pSprite, SkillPoints(*pSprite, rules, lowered, unchanged));

    AddPortraitIcon(*pSprite, DRAIN_ICON);
    if (m_firstCall) {
        CAIGroup& group = pGame->m_group;
        if (group.GetCount() == 1 && group.GetGroupLeader() == pSprite->m_id) {
            pGame->UpdateActionBar();
        }
    }
    m_firstCall = FALSE;
    m_done = FALSE;
    return TRUE;
}

// ---- CGameEffectRemoveLevelDrain (224) ----

CGameEffectRemoveLevelDrain::CGameEffectRemoveLevelDrain(
    const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX, LONG targetY)
    : CGameEffect(pEffect, source, sourceId, targetX, targetY, FALSE, -1)
{
}

CGameEffect* CGameEffectRemoveLevelDrain::Copy()
{
    return CopyAs<CGameEffectRemoveLevelDrain>();
}

BOOL CGameEffectRemoveLevelDrain::ApplyEffect(CGameSprite* pSprite)
{
    RemoveFromBothLists(*pSprite, DRAIN_EFFECT_ID, -1, CResRef());
    m_forceRepass = TRUE;
    m_done = TRUE;
    return TRUE;
}
