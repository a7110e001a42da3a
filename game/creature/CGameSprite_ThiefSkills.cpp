// CGameSprite: the seven thief skills of the creature record (pick pockets, open locks, find
// traps, move silently, hide in shadows, detect illusion, set traps) with their rule-table and
// effect bonuses and the class rules, an eighth value derived from two of them, and the skills'
// talk-table references.
#include "CGameSprite.h"

#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

constexpr BYTE SKILL_COUNT = 7;
constexpr BYTE SKILL_STEALTH_MEAN = 7;

// Index of each skill as the record stores it.
enum : BYTE {
    PICK_POCKETS = 0,
    OPEN_LOCKS = 1,
    FIND_TRAPS = 2,
    MOVE_SILENTLY = 3,
    HIDE_IN_SHADOWS = 4,
    DETECT_ILLUSION = 5,
    SET_TRAPS = 6,
};

BYTE* SkillByte(CCreatureFileHeader& record, BYTE nSkill)
{
    switch (nSkill) {
    case PICK_POCKETS:
        return &record.m_pickPocket;
    case OPEN_LOCKS:
        return &record.m_lockPicking;
    case FIND_TRAPS:
        return &record.m_findTraps;
    case MOVE_SILENTLY:
        return &record.m_stealth;
    case HIDE_IN_SHADOWS:
        return &record.m_hideInShadows;
    case DETECT_ILLUSION:
        return &record.m_detectIllusion;
    case SET_TRAPS:
        return &record.m_setTraps;
    default:
        return nullptr;
    }
}

// The creature counts as the class: its persistent type is or contains it, or the override names it.
BOOL IsOfClass(const CAIObjectType& type, BYTE nOverride, BYTE nClass)
{
    return nOverride == nClass || type.IsClass(nClass, TRUE);
}

} // namespace

INT CGameSprite::GetThiefSkill(BYTE nSkill, BYTE nClassOverride, BOOL bBase)
{
    if (nSkill > SKILL_STEALTH_MEAN) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    INT anSkill[SKILL_COUNT];
    for (BYTE n = 0; n < SKILL_COUNT; n++) {
        anSkill[n] = *SkillByte(m_baseStats, n);
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (!bBase && pGame != nullptr) {
        INT anBonus[SKILL_COUNT] = {};
        pGame->GetRuleTables().GetThiefSkillBonuses(m_typeAIPersistent, *GetActiveStats(), &anBonus[PICK_POCKETS],
            &anBonus[OPEN_LOCKS], &anBonus[FIND_TRAPS], &anBonus[MOVE_SILENTLY], &anBonus[HIDE_IN_SHADOWS],
            &anBonus[DETECT_ILLUSION], &anBonus[SET_TRAPS]);
        for (BYTE n = 0; n < SKILL_COUNT; n++) {
            anSkill[n] += anBonus[n];
        }
    }

    // The class rules, in this order: thieves keep every skill, rangers their stealth, bards their
    // pick pockets, monks every skill, every other class none.
    const CAIObjectType& type = m_typeAIPersistent;
    if (IsOfClass(type, nClassOverride, 4)) {
        // All seven.
    } else if (IsOfClass(type, nClassOverride, 12)) {
        for (BYTE n = 0; n < SKILL_COUNT; n++) {
            if (n != MOVE_SILENTLY && n != HIDE_IN_SHADOWS) {
                anSkill[n] = 0;
            }
        }
    } else if (IsOfClass(type, nClassOverride, 5)) {
        for (BYTE n = 0; n < SKILL_COUNT; n++) {
            if (n != PICK_POCKETS) {
                anSkill[n] = 0;
            }
        }
    } else if (IsOfClass(type, nClassOverride, 20)) {
        // All seven.
    } else {
        for (BYTE n = 0; n < SKILL_COUNT; n++) {
            anSkill[n] = 0;
        }
    }

    if (nSkill == SKILL_STEALTH_MEAN) {
        return (anSkill[MOVE_SILENTLY] + anSkill[HIDE_IN_SHADOWS]) / 2;
    }
    return anSkill[nSkill];
}

void CGameSprite::SetThiefSkill(BYTE nSkill, BYTE nValue)
{
    if (nSkill == SKILL_STEALTH_MEAN) {
        return;
    }
    BYTE* pByte = SkillByte(m_baseStats, nSkill);
    if (pByte == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    *pByte = nValue;
}

namespace {

// The name and description references of the eight skills.
constexpr STRREF SKILL_NAME_REFS[8] = { 9463, 9460, 9462, 9461, 34120, 34121, 34122, 34137 };
constexpr STRREF SKILL_HELP_REFS[8] = { 9597, 9598, 9599, 9600, 9601, 34123, 34124, 34143 };

} // namespace

STRREF GetThiefSkillNameRef(BYTE nSkill)
{
    if (nSkill > SKILL_STEALTH_MEAN) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    return SKILL_NAME_REFS[nSkill];
}

STRREF GetThiefSkillHelpRef(BYTE nSkill)
{
    if (nSkill > SKILL_STEALTH_MEAN) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    return SKILL_HELP_REFS[nSkill];
}
