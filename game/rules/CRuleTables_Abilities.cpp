// CRuleTables: class ability tables, level-up ability tables and automatic spell picks.
#include "CRuleTables.h"

#include "CAIObjectType.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "CTessel.h"
#include "RuleNumbers.h"
#include "TsAssert.h"

namespace {

// The resource type of 2DA tables.
constexpr WORD RESTYPE_2DA = 1012;
// Bit 0x4000 of a kit word: no kit, or (with other bits) a KitList row.
constexpr DWORD KIT_BIT = 0x4000;
// KitList's column of the class id a kit belongs to.
constexpr int KITLIST_CLASS_COLUMN = 7;

// One single-bit kit of a class and the class ability table it chooses.
struct SKitTable {
    // Compared for equality with the whole kit word, so a word with two of these bits set matches
    // no entry.
    DWORD nKit;
    // A pointer to member, not to a table: the static lists below hold no object and are applied
    // to `this` at lookup.
    C2DArray CRuleTables::*pTable;
};

} // namespace

// A KitList row is tried first, then the single-bit kits of the class, then its plain table. The
// result points into this object's own tables, so the caller must not delete it, and it can be
// null for a KitList kit.
const C2DArray* CRuleTables::GetClassAbilityTable(BYTE nClass, DWORD nKit) const
{
    // A KitList kit: row n's column 7 must name this class.
    if ((nKit & KIT_BIT) != 0 && (nKit & ~KIT_BIT) != 0) {
        // For example, 0x4003 leaves row 3, whose table is in slot 2 of m_pKitAbilityTables
        // because slots start at row 1.
        const DWORD nRow = nKit & ~KIT_BIT;
        // Rows above 0x7FFFFFFF are no index: they read the default value.
        const int y = nRow <= 0x7FFFFFFFu ? static_cast<int>(nRow) : -1;
        const INT nKitClass = CellInt(m_tKitList.GetAtPoint(CPoint(KITLIST_CLASS_COLUMN, y)));
        if (nKitClass == nClass) {
            // Only rows 1-256 have kit tables (and only those KitList has).
            if (nRow >= 1 && nRow <= static_cast<DWORD>(KIT_TABLES)) {
                return m_pKitAbilityTables[nRow - 1];
            }
            // The kit does belong to this class but its row is outside the kit tables, so the
            // result is null rather than the plain table.
            return nullptr;
        }
        // The kit belongs to another class. KIT_BIT alone matches no entry in the lists below, so
        // this class gets its plain table.
        nKit = KIT_BIT;
    }

    // Bit order is not table order (0x80 goes with m_tCLABMA06, 0x1000 with m_tCLABMA03), so each
    // pair has to be spelled out.
    static const SKitTable MAGE[]
        = { { 0x40, &CRuleTables::m_tCLABMA02 }, { 0x80, &CRuleTables::m_tCLABMA06 },
              { 0x100, &CRuleTables::m_tCLABMA05 }, { 0x200, &CRuleTables::m_tCLABMA09 },
              { 0x400, &CRuleTables::m_tCLABMA08 }, { 0x800, &CRuleTables::m_tCLABMA07 },
              { 0x1000, &CRuleTables::m_tCLABMA03 }, { 0x2000, &CRuleTables::m_tCLABMA04 } };
    static const SKitTable FIGHTER[]
        = { { 0x1, &CRuleTables::m_tCLABFI02 }, { 0x2, &CRuleTables::m_tCLABFI03 },
              { 0x4, &CRuleTables::m_tCLABFI04 }, { 0x40000000, &CRuleTables::m_tCLABFI05 } };
    static const SKitTable CLERIC[] = { { 0x1000000, &CRuleTables::m_tCLABPR02 },
        { 0x2000000, &CRuleTables::m_tCLABPR03 }, { 0x4000000, &CRuleTables::m_tCLABPR04 } };
    static const SKitTable THIEF[] = { { 0x40000, &CRuleTables::m_tCLABTH02 },
        { 0x80000, &CRuleTables::m_tCLABTH03 }, { 0x100000, &CRuleTables::m_tCLABTH04 } };
    static const SKitTable BARD[] = { { 0x200000, &CRuleTables::m_tCLABBA02 },
        { 0x400000, &CRuleTables::m_tCLABBA03 }, { 0x800000, &CRuleTables::m_tCLABBA04 } };
    static const SKitTable PALADIN[] = { { 0x8, &CRuleTables::m_tCLABPA02 },
        { 0x10, &CRuleTables::m_tCLABPA03 }, { 0x20, &CRuleTables::m_tCLABPA04 } };
    static const SKitTable DRUID[] = { { 0x8000000, &CRuleTables::m_tCLABDR02 },
        { 0x10000000, &CRuleTables::m_tCLABDR03 }, { 0x20000000, &CRuleTables::m_tCLABDR04 } };
    static const SKitTable RANGER[] = { { 0x8000, &CRuleTables::m_tCLABRN02 },
        { 0x10000, &CRuleTables::m_tCLABRN03 }, { 0x20000, &CRuleTables::m_tCLABRN04 } };

    // With no list and a count of zero the search loop is skipped, which is how classes 19 and 20
    // ignore single-bit kits.
    const SKitTable* pKits = nullptr;
    int nKits = 0;
    C2DArray CRuleTables::*pPlain = nullptr;
    switch (nClass) {
    case 1:
        pKits = MAGE;
        // The count must equal the length of the list: a larger one reads past its end, a smaller
        // one hides its last kits.
        nKits = 8;
        pPlain = &CRuleTables::m_tCLABMA01;
        break;
    case 2:
        pKits = FIGHTER;
        nKits = 4;
        pPlain = &CRuleTables::m_tCLABFI01;
        break;
    case 3:
        pKits = CLERIC;
        nKits = 3;
        pPlain = &CRuleTables::m_tCLABPR01;
        break;
    case 4:
        pKits = THIEF;
        nKits = 3;
        pPlain = &CRuleTables::m_tCLABTH01;
        break;
    case 5:
        pKits = BARD;
        nKits = 3;
        pPlain = &CRuleTables::m_tCLABBA01;
        break;
    case 6:
        pKits = PALADIN;
        nKits = 3;
        pPlain = &CRuleTables::m_tCLABPA01;
        break;
    case 11:
        pKits = DRUID;
        nKits = 3;
        pPlain = &CRuleTables::m_tCLABDR01;
        break;
    case 12:
        pKits = RANGER;
        nKits = 3;
        pPlain = &CRuleTables::m_tCLABRN01;
        break;
    // Shares the plain table of class 1 but not its kit list.
    case 19:
        pPlain = &CRuleTables::m_tCLABMA01;
        break;
    case 20:
        pPlain = &CRuleTables::m_tCLABMO01;
        break;
    default:
        // Multi-class ids, 0 and ids above 20 have no class ability table.
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", "GetClassAbilityTable Being  called incorrectly");
    }
    // For class 2, kit 0x2 finds m_tCLABFI03, while 0 or 0x4000 finds nothing and leaves
    // m_tCLABFI01.
    for (int i = 0; i < nKits; i++) {
        if (pKits[i].nKit == nKit) {
            return &(this->*pKits[i].pTable);
        }
    }
    return &(this->*pPlain);
}

void CRuleTables::GetLevelUpTableName(CGameSprite* pSprite, CString& sName) const
{
    // Cleared before the null test, so a null sprite gives an empty name, which
    // GetLevelUpAbilities takes as no table.
    sName.Empty();
    if (pSprite == nullptr) {
        return;
    }
    const CAIObjectType& type = pSprite->GetAIType();
    BYTE nCurrent = 0;
    BYTE nFormer = 0;
    type.GetClasses(nCurrent, nFormer);
    // Equal values mean there is no separate former class, so the full class id is used. When they
    // differ, the current class alone chooses the table.
    const BYTE nClass = nCurrent == nFormer ? type.GetClass() : nCurrent;
    GetLevelUpTableNameForLabel(GetClassString(nClass, pSprite->m_baseStats.GetKit()), sName);
}

void CRuleTables::GetLevelUpTableNameForLabel(CString sLabel, CString& sName) const
{
    // An asterisk in the ABBREV column means the label has no level-up table. Otherwise the cell
    // is the name's suffix: a cell of AB1 would give LUAB1.
    const CString& sAbbreviation = m_tLUAbbr.GetAt(CString("ABBREV"), sLabel);
    if (sAbbreviation == LABEL_ASTERISK) {
        sName.Empty();
        return;
    }
    sName.Format("%s%s", "LU", static_cast<const char*>(sAbbreviation));
}

// Builds a new list on each call and keeps no pointer to it, so the caller owns the result. A
// non-null result has at least one entry.
CLevelUpAbilityList* CRuleTables::GetLevelUpAbilities(CGameSprite* pSprite) const
{
    CLevelUpAbilityList* pList = new CLevelUpAbilityList();

    CString sName;
    GetLevelUpTableName(pSprite, sName);
    // The key table is asked first, so a name without a 2DA resource is never loaded and simply
    // adds no entries.
    if (!sName.IsEmpty() && g_pTessel != nullptr
        && g_pTessel->cDimm.GetKeyTable()->FindKey(CResRef(sName), RESTYPE_2DA, TRUE) != nullptr) {
        C2DArray table;
        table.Load(CResRef(sName));
        for (int y = 0; y < table.GetHeight(); y++) {
            CLevelUpAbilityEntry* pEntry = new CLevelUpAbilityEntry();
            pEntry->m_sLabel = table.GetAtPoint(CPoint(0, y));
            // The first asterisk label ends the list, and rows below it are not read. The entry
            // was allocated before this test and is not yet in the list, so it must be deleted
            // here.
            if (pEntry->m_sLabel == LABEL_ASTERISK) {
                delete pEntry;
                break;
            }
            pEntry->m_resRef = CResRef(table.GetAtPoint(CPoint(1, y)));
            pEntry->m_nFirst = RuleAtoi(table.GetAtPoint(CPoint(2, y)));
            pEntry->m_nSecond = RuleAtoi(table.GetAtPoint(CPoint(3, y)));
            pEntry->m_nThird = RuleAtoi(table.GetAtPoint(CPoint(4, y)));
            pEntry->m_nFourth = RuleAtoi(table.GetAtPoint(CPoint(5, y)));
            pEntry->m_sText1 = table.GetAtPoint(CPoint(6, y));
            pEntry->m_sText2 = table.GetAtPoint(CPoint(7, y));
            pEntry->m_sText3 = table.GetAtPoint(CPoint(8, y));
            pList->Add(pEntry);
        }
    }

    // Reached with an empty list when there is no name, no resource or no row before the first
    // asterisk; all three give null.
    if (pList->GetSize() == 0) {
        delete pList;
        return nullptr;
    }
    return pList;
}

// Levels map to columns 0 to 8: level 1 reads column 0 and level 9 column 8. Level 0 shares column
// 0, and levels above 9 share column 8. nIndex is used as the row unchanged.
CResRef CRuleTables::GetAutoPickSpell(BYTE nSpellLevel, BYTE nIndex) const
{
    int x = 0;
    if (nSpellLevel > 9) {
        x = 8;
    } else if (nSpellLevel > 0) {
        x = nSpellLevel - 1;
    }
    return CResRef(m_tSplAutoP.GetAtPoint(CPoint(x, nIndex)));
}
