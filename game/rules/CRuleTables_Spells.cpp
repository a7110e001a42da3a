// CRuleTables: spell slots and spell resource names.
#include "CRuleTables.h"

#include <cstdint>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"

namespace {

// The game object of the application (none without one).
COmnGame* ObjectGame()
{
    // Gives NULL while no application object is set, so a caller has to test the result before
    // using it.
    return g_pTavrelTessel != NULL ? g_pTavrelTessel->GetObjectGame() : NULL;
}

} // namespace


namespace {

// Spell levels of priests and mages.
constexpr INT CGAMESPRITE_MAX_SPELL_LEVELS_PRIEST = 7;
constexpr INT CGAMESPRITE_MAX_SPELL_LEVELS_MAGE = 9;
// Spells per level that have a resource name.
constexpr INT SPELLS_PER_LEVEL = 50;
// The inquisitor's kit bit.
constexpr DWORD KIT_INQUISITOR = 0x10;

CString Decimal(INT nValue)
{
    CString s;
    // Plain decimal without padding, since the result serves as a row or column label: 7 gives
    // "7", not "07".
    s.Format("%d", nValue);
    return s;
}

// The stat id of wisdom.
constexpr SHORT STAT_WIS = 39;

// c + 1 without overflow.
INT PlusOne(INT c)
{
    // INT32_MAX is returned unchanged, because signed overflow is undefined in C++.
    return c < INT32_MAX ? c + 1 : c;
}

} // namespace

// Finds the live object through the instance id in the type and tests its kit word while holding a
// share on it. An object that cannot be shared, or is no creature, answers FALSE.
BOOL CRuleTables::IsInquisitor(const CAIObjectType& type)
{
    COmnGame* pGame = ObjectGame();
    if (pGame == nullptr) {
        AssertionFailed(__LINE__, "CRuleTables", "pGame != NULL", nullptr);
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    const LONG id = type.GetInstance();
    CGameObject* pObject = nullptr;
    BYTE nResult;
    // SHARED and DENIED are tried again; any other result ends the loop.
    do {
        nResult = objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, static_cast<INT>(INFINITE));
    } while (nResult == CGameObjectArray::SHARED || nResult == CGameObjectArray::DENIED);
    // ReleaseShare pairs only with a successful GetShare, so this path leaves without it.
    if (nResult != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    BOOL bInquisitor = FALSE;
    // Only a creature has a kit word.
    if (pObject != nullptr && pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
        bInquisitor = (static_cast<CGameSprite*>(pObject)->GetKit() & KIT_INQUISITOR) != 0;
    }
    // The kit has to be read before this point, as pObject is used only under the share.
    objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, static_cast<INT>(INFINITE));
    return bInquisitor;
}

// The result is the best single table, not a sum over classes. The wisdom bonus is not included in
// it but handed back through pWisdomBonus, which may be null.
INT CRuleTables::GetMaxPriestSpells(
    const CAIObjectType& type, CDerivedStats& stats, INT nSpellLevel, INT* pWisdomBonus) const
{
    if (nSpellLevel <= 0) {
        // Only a warning: the query goes on.
        WarningFailed(__LINE__, "CRuleTables", "nSpellLevel > 0", nullptr);
    }
    const BYTE nClass = type.GetClass();
    const CString sColumn = Decimal(nSpellLevel);
    INT nResult = 0;
    INT nBonus = 0;

    // A priest table beats the count so far when it exceeds it with its wisdom bonus included.
    auto priest = [&](const C2DArray& table) {
        const INT c = CellInt(table.GetAt(sColumn, Decimal(stats.GetPriestLevel(nClass))));
        // At most one priest table is read, and before the warrior ones, so both counts are still
        // 0 here and only a positive cell passes.
        if (static_cast<int64_t>(c) > static_cast<int64_t>(nResult) + nBonus) {
            nResult = c;
            nBonus = 0;
            if (c > 0) {
                nBonus = CellInt(m_tMxSplWIS.GetAt(sColumn, Decimal(stats.GetAtOffset(STAT_WIS))));
            }
        }
    };
    auto warrior = [&](const C2DArray& table) {
        const INT c = CellInt(table.GetAt(sColumn, Decimal(stats.GetWarriorLevel(nClass))));
        // The count has to beat the priest slots plus their bonus, and then drops that bonus. With
        // 3 slots and a bonus of 2, a 5 changes nothing, while a 6 gives 6 and bonus 0. The sum is
        // taken in 64 bits so that it cannot overflow.
        if (static_cast<int64_t>(c) > static_cast<int64_t>(nResult) + nBonus) {
            nResult = c;
            nBonus = 0;
        }
    };

    // A type that passes both tests uses the cleric table alone.
    if (type.IsClass(CAIObjectType::C_CLERIC, TRUE)) {
        priest(m_tMxSplPrs);
    } else if (type.IsClass(CAIObjectType::C_DRUID, TRUE)) {
        priest(m_tMxSplDru);
    }
    const BOOL bInquisitor = IsInquisitor(type);
    // An object that IsInquisitor could not share counts as no inquisitor and still reads this
    // table.
    if (type.IsClass(6, TRUE) && !bInquisitor) {
        warrior(m_tMxSplPal);
    }
    if (type.IsClass(CAIObjectType::C_RANGER, TRUE)) {
        warrior(m_tMxSplRan);
    }

    if (pWisdomBonus != nullptr) {
        *pWisdomBonus = nBonus;
    }
    return nResult;
}

// Takes the highest count among the matching classes, starting from 0, so a negative cell never
// gets through.
INT CRuleTables::GetMaxMageSpells(
    const CAIObjectType& type, CDerivedStats& stats, DWORD nKit, INT nSpellLevel) const
{
    if (nSpellLevel <= 0) {
        AssertionFailed(__LINE__, "CRuleTables", "nSpellLevel > 0", nullptr);
    }
    const BYTE nClass = type.GetClass();
    const CString sColumn = Decimal(nSpellLevel);
    INT nResult = 0;

    if (type.IsClass(19, TRUE)) {
        INT c = CellInt(m_tMxSplSRC.GetAt(sColumn, Decimal(stats.GetMageLevel(nClass))));
        // The extra spell needs a slot to build on: 3 becomes 4, but 0 stays 0, so a kit never
        // opens a spell level early.
        if (nKit != KIT_NONE && c > 0) {
            c = PlusOne(c);
        }
        if (c > nResult) {
            nResult = c;
        }
    }
    if (type.IsClass(CAIObjectType::C_MAGE, TRUE)) {
        INT c = CellInt(m_tMxSplWiz.GetAt(sColumn, Decimal(stats.GetMageLevel(nClass))));
        // A school kit adds a spell, except to a creature that dual-classed to mage.
        BYTE nCurrent = 0;
        BYTE nFormer = 0;
        type.GetClasses(nCurrent, nFormer);
        const BOOL bDual = nCurrent != nFormer;
        // Equal classes mean no dual class, so the kit counts. With two different classes it
        // counts only if the former one is mage.
        if (nKit != KIT_NONE && c > 0 && (!bDual || nFormer == CAIObjectType::C_MAGE)) {
            c = PlusOne(c);
        }
        if (c > nResult) {
            nResult = c;
        }
    }
    if (type.IsClass(5, TRUE)) {
        // The kit has no effect on this table.
        const INT c = CellInt(m_tMxSplBrd.GetAt(sColumn, Decimal(stats.GetRogueLevel(nClass))));
        if (c > nResult) {
            nResult = c;
        }
    }
    return nResult;
}

INT CRuleTables::GetNumPriestSpells(INT nSpellLevel) const
{
    if (!(nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_PRIEST)) {
        AssertionFailed(__LINE__, "CRuleTables",
            "nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_PRIEST", nullptr);
    }
    // The spell level is the column here and the caster kind the row.
    return CellInt(m_tSPELLS.GetAt(Decimal(nSpellLevel), CString("PRIEST")));
}

INT CRuleTables::GetNumMageSpells(INT nSpellLevel) const
{
    if (!(nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_MAGE)) {
        AssertionFailed(__LINE__, "CRuleTables",
            "nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_MAGE", nullptr);
    }
    return CellInt(m_tSPELLS.GetAt(Decimal(nSpellLevel), CString("MAGE")));
}

void CRuleTables::GetPriestSpellResRef(CResRef* pName, INT nSpellLevel, INT nIndex) const
{
    // Checked before pName, so a bad level is reported even when there is nothing to fill.
    if (!(nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_PRIEST)) {
        AssertionFailed(__LINE__, "CRuleTables",
            "nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_PRIEST", nullptr);
    }
    if (pName == nullptr) {
        return;
    }
    CString sName;
    if (nIndex >= 0 && nIndex < SPELLS_PER_LEVEL) {
        // The index counts from 0 but the name from 01: level 3, index 4 gives "SPPR305". An index
        // outside 0 to 49 leaves the name empty, and that still overwrites the caller's value.
        sName.Format("SPPR%d%02d", nSpellLevel, nIndex + 1);
    }
    *pName = sName;
}

void CRuleTables::GetMageSpellResRef(CResRef* pName, INT nSpellLevel, INT nIndex) const
{
    if (!(nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_MAGE)) {
        AssertionFailed(__LINE__, "CRuleTables",
            "nSpellLevel > 0 && nSpellLevel <= CGAMESPRITE_MAX_SPELL_LEVELS_MAGE", nullptr);
    }
    if (pName == nullptr) {
        return;
    }
    CString sName;
    if (nIndex >= 0 && nIndex < SPELLS_PER_LEVEL) {
        // Same scheme with the mage prefix: level 9, index 49 gives "SPWI950", the last name of
        // that level.
        sName.Format("SPWI%d%02d", nSpellLevel, nIndex + 1);
    }
    *pName = sName;
}
