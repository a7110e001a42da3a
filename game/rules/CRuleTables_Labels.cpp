// CRuleTables: class, kit, race and alignment labels, the per-class name references and
// proficiency columns, and the kit, alignment and item-exclusion rules built on them.
#include "CRuleTables.h"

#include "TsAssert.h"

namespace {

// The KitList columns these queries read.
constexpr INT KITLIST_LABEL = 0;
constexpr INT KITLIST_NAME = 3;
constexpr INT KITLIST_COLUMN = 5;
constexpr INT KITLIST_CLASS = 7;

// A single-bit kit of a base class: its word, label, name reference and proficiency column.
struct SKit {
    BYTE nClass;
    DWORD nKit;
    const char* szLabel;
    STRREF nStrRef;
    INT nColumn;
};

const SKit KITS[] = {
    { 1, 0x40, "ABJURER", 9564, 21 },
    { 1, 0x80, "CONJURER", 9565, 22 },
    { 1, 0x100, "DIVINER", 9566, 23 },
    { 1, 0x200, "ENCHANTER", 9567, 24 },
    { 1, 0x400, "ILLUSIONIST", 9568, 25 },
    { 1, 0x800, "INVOKER", 9569, 26 },
    { 1, 0x1000, "NECROMANCER", 9570, 27 },
    { 1, 0x2000, "TRANSMUTER", 9571, 28 },
    { 1, 0x80000000, "WILDMAGE", 54892, 52 },
    { 2, 0x1, "BERSERKER", 25201, 29 },
    { 2, 0x2, "WIZARD_SLAYER", 25203, 30 },
    { 2, 0x4, "KENSAI", 25204, 31 },
    { 2, 0x40000000, "BARBARIAN", 45869, 51 },
    { 3, 0x1000000, "VORTH", 25221, 47 },
    { 3, 0x2000000, "KORVANE", 25222, 48 },
    { 3, 0x4000000, "SOLMARTEN", 25223, 49 },
    { 4, 0x40000, "ASSASIN", 25213, 38 },
    { 4, 0x80000, "BOUNTY_HUNTER", 25215, 39 },
    { 4, 0x100000, "SWASHBUCKLER", 25216, 40 },
    { 5, 0x200000, "BLADE", 25217, 41 },
    { 5, 0x400000, "JESTER", 25219, 42 },
    { 5, 0x800000, "SKALD", 25220, 43 },
    { 6, 0x8, "CAVALIER", 25206, 32 },
    { 6, 0x10, "INQUISITOR", 25207, 33 },
    { 6, 0x20, "UNDEAD_HUNTER", 25208, 34 },
    { 11, 0x8000000, "TOTEMIC_DRUID", 25224, 44 },
    { 11, 0x10000000, "SHAPESHIFTER", 25225, 45 },
    { 11, 0x20000000, "BEAST_FRIEND", 25227, 46 },
    { 12, 0x8000, "FERALAN", 25209, 35 },
    { 12, 0x10000, "STALKER", 25211, 36 },
    { 12, 0x20000, "BEASTMASTER", 25212, 37 },
};

// The name reference and proficiency column of each class id 1-20 without a kit.
const STRREF CLASS_STRREFS[21] = { STRREF_NOSTRREF, 9563, 9556, 9559, 9561, 9562, 9558, 9574, 9573, 9572,
    9576, 9560, 9557, 9575, 9577, 9578, 9579, 9581, 9580, 45866, 45867 };
const INT CLASS_COLUMNS[21] = { 0, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 9, 10, 15, 16, 17, 18, 19, 20, 3, 50 };

// The single-bit kit of the class that equals the whole kit word, or null.
const SKit* FindKit(BYTE nClass, DWORD nKit)
{
    for (const SKit& kit : KITS) {
        if (kit.nClass == nClass && kit.nKit == nKit) {
            return &kit;
        }
    }
    return nullptr;
}

// A mage kit a race may or may not take; any word in neither list only warns.
struct SKitRule {
    BYTE nRace;
    DWORD nKit;
    BOOL bAllowed;
};

const SKitRule KIT_RULES[] = {
    // Elf.
    { 2, 0, TRUE },
    { 2, 0x100, TRUE },
    { 2, 0x200, TRUE },
    { 2, 0x4000, TRUE },
    { 2, 0x80000000, TRUE },
    { 2, 0x40, FALSE },
    { 2, 0x80, FALSE },
    { 2, 0x400, FALSE },
    { 2, 0x800, FALSE },
    { 2, 0x1000, FALSE },
    { 2, 0x2000, FALSE },
    // Half-elf.
    { 3, 0, TRUE },
    { 3, 0x80, TRUE },
    { 3, 0x100, TRUE },
    { 3, 0x200, TRUE },
    { 3, 0x2000, TRUE },
    { 3, 0x4000, TRUE },
    { 3, 0x80000000, TRUE },
    { 3, 0x40, FALSE },
    { 3, 0x400, FALSE },
    { 3, 0x800, FALSE },
    { 3, 0x1000, FALSE },
    // Gnome.
    { 6, 0, TRUE },
    { 6, 0x400, TRUE },
    { 6, 0x40, FALSE },
    { 6, 0x80, FALSE },
    { 6, 0x100, FALSE },
    { 6, 0x200, FALSE },
    { 6, 0x800, FALSE },
    { 6, 0x1000, FALSE },
    { 6, 0x2000, FALSE },
    { 6, 0x4000, FALSE },
    { 6, 0x80000000, FALSE },
};

} // namespace

BOOL CRuleTables::GetKitListRow(BYTE nClass, DWORD nKit, DWORD& nRow) const
{
    if ((nKit & KIT_NONE) == 0) {
        return FALSE;
    }
    DWORD nKitRow = nKit & ~KIT_NONE;
    if (nKitRow == 0) {
        return FALSE;
    }
    if (CellInt(GetKitListCell(KITLIST_CLASS, nKitRow)) != nClass) {
        return FALSE;
    }
    nRow = nKitRow;
    return TRUE;
}

const CString& CRuleTables::GetKitListCell(INT nColumn, DWORD nRow) const
{
    // Row numbers come from 32-bit kit words: only those that are valid signed indices address a
    // row; the rest read the default value, as rows past the table do.
    INT nIndex = nRow > 0x7FFFFFFFu ? -1 : static_cast<INT>(nRow);
    return m_tKitList.GetAtPoint(CPoint(nColumn, nIndex));
}

DWORD CRuleTables::GetEffectiveKit(BYTE nClass, DWORD nKit) const
{
    DWORD nRow = 0;
    if ((nKit & KIT_NONE) != 0 && !GetKitListRow(nClass, nKit, nRow)) {
        return KIT_NONE;
    }
    return nKit;
}

CString CRuleTables::GetRaceString(BYTE nRace) const
{
    switch (nRace) {
    case 1:
        return CString("HUMAN");
    case 2:
    case 153:
        return CString("ELF");
    case 3:
        return CString("HALF_ELF");
    case 4:
        return CString("DWARF");
    case 5:
        return CString("HALFLING");
    case 6:
        return CString("GNOME");
    case 7:
        return CString("HALFORC");
    default:
        return CString();
    }
}

CString CRuleTables::GetAlignmentString(BYTE nAlignment) const
{
    switch (nAlignment) {
    case 0x11:
        return CString("L_G");
    case 0x12:
        return CString("L_N");
    case 0x13:
        return CString("L_E");
    case 0x21:
        return CString("N_G");
    case 0x22:
        return CString("N_N");
    case 0x23:
        return CString("N_E");
    case 0x31:
        return CString("C_G");
    case 0x32:
        return CString("C_N");
    case 0x33:
        return CString("C_E");
    default:
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }
}

CString CRuleTables::GetClassString(BYTE nClass, DWORD nKit) const
{
    DWORD nRow = 0;
    if (GetKitListRow(nClass, nKit, nRow)) {
        return GetKitListCell(KITLIST_LABEL, nRow);
    }
    if (nClass < 1 || nClass > 20) {
        return CString();
    }
    const SKit* pKit = FindKit(nClass, GetEffectiveKit(nClass, nKit));
    return CString(pKit != nullptr ? pKit->szLabel : GetClassLabel(nClass));
}

STRREF CRuleTables::GetClassStrRef(BYTE nClass, DWORD nKit) const
{
    DWORD nRow = 0;
    if (GetKitListRow(nClass, nKit, nRow)) {
        return static_cast<STRREF>(CellInt(GetKitListCell(KITLIST_NAME, nRow)));
    }
    if (nClass < 1 || nClass > 20) {
        return STRREF_NOSTRREF;
    }
    const SKit* pKit = FindKit(nClass, GetEffectiveKit(nClass, nKit));
    return pKit != nullptr ? pKit->nStrRef : CLASS_STRREFS[nClass];
}

INT CRuleTables::GetClassColumn(BYTE nClass, DWORD nKit) const
{
    DWORD nRow = 0;
    if (GetKitListRow(nClass, nKit, nRow)) {
        return CellInt(GetKitListCell(KITLIST_COLUMN, nRow));
    }
    if (nClass < 1 || nClass > 20) {
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }
    const SKit* pKit = FindKit(nClass, GetEffectiveKit(nClass, nKit));
    return pKit != nullptr ? pKit->nColumn : CLASS_COLUMNS[nClass];
}

CString CRuleTables::GetReputationString(SHORT nReputation) const
{
    return CString(static_cast<WORD>(nReputation) < 10 ? "BAD_REPUTATION" : "GOOD_REPUTATION");
}

CString CRuleTables::GetPowerString(SHORT nReputation) const
{
    return CString(static_cast<WORD>(nReputation) < 10 ? "BAD_POWER" : "GOOD_POWER");
}

BOOL CRuleTables::IsKitAllowed(DWORD nKit, BYTE nRace) const
{
    switch (nRace) {
    case 1:
        return TRUE;
    case 4:
    case 5:
    case 7:
    case 153:
        return FALSE;
    default:
        break;
    }
    for (const SKitRule& rule : KIT_RULES) {
        if (rule.nRace == nRace && rule.nKit == nKit) {
            return rule.bAllowed;
        }
    }
    WarningFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    return FALSE;
}

BOOL CRuleTables::IsAlignmentAllowed(BYTE nClass, BYTE nAlignment, DWORD nKit) const
{
    return CellInt(m_tAlignmnt.GetAt(GetAlignmentString(nAlignment), GetClassString(nClass, nKit)));
}

BOOL CRuleTables::IsUsableByAlignment(DWORD nExclusion, BYTE nAlignment) const
{
    // Each exclusion bit and the alignments it covers: the ethical axis in the low nibble
    // (good, neutral, evil), the moral axis in the high nibble (lawful, neutral, chaotic).
    struct SExclusion {
        DWORD nBit;
        BYTE nAxisValue;
        BOOL bHighNibble;
    };
    static const SExclusion EXCLUSIONS[] = {
        { 0x4, 0x1, FALSE },
        { 0x8, 0x2, FALSE },
        { 0x2, 0x3, FALSE },
        { 0x10, 0x1, TRUE },
        { 0x20, 0x2, TRUE },
        { 0x1, 0x3, TRUE },
    };
    BYTE nLow = nAlignment & 0x0F;
    BYTE nHigh = nAlignment >> 4;
    for (const SExclusion& exclusion : EXCLUSIONS) {
        if ((nExclusion & exclusion.nBit) == 0) {
            continue;
        }
        // Only the nine real alignment codes are covered by a bit.
        if (nLow < 1 || nLow > 3 || nHigh < 1 || nHigh > 3) {
            continue;
        }
        if ((exclusion.bHighNibble ? nHigh : nLow) == exclusion.nAxisValue) {
            return FALSE;
        }
    }
    return TRUE;
}
