// CRuleTables: rule texts and text references (race, class, alignment and gender names, the
// reputation text, item ability tooltips, the sound set, loading hints) and the class titles and
// class descriptions with their fighter-type and mage-school tokens.
#include "CRuleTables.h"

#include <cstdio>

#include "CAIObjectType.h"
#include "CDerivedStats.h"
#include "CGameSprite.h"
#include "TsAssert.h"

namespace {

// The creature's own description and title references (statistic ids; -1 = none).
constexpr SHORT STAT_DESCRIPTION = 173;
constexpr SHORT STAT_TITLE = 172;

// The fighter-type token texts, for descriptions and for titles.
constexpr STRREF FIGHTERTYPE_DESCRIPTION = 10086;
constexpr STRREF FIGHTERTYPE_TITLE = 16799;

// The KitList columns of the kit's description and title references.
constexpr INT KITLIST_DESCRIPTION = 1;
constexpr INT KITLIST_TITLE = 2;

// A description and a title reference.
struct SRefPair {
    STRREF nDescription;
    STRREF nTitle;
};

// The second paladin and ranger texts: per kit row, the references with the class's flag bit
// clear and set.
struct SFlagEntry {
    BYTE nClass;
    DWORD nRow; // 0: any other row
    SRefPair clear;
    SRefPair set;
};

const SFlagEntry FLAG_TABLE[] = {
    { 6, 4, { 25182, 25154 }, { 367, 374 } },
    { 6, 5, { 25184, 25155 }, { 379, 387 } },
    { 6, 6, { 25185, 25156 }, { 392, 394 } },
    { 6, 0, { 7217, 1078 }, { 10367, 10371 } },
    { 12, 7, { 25186, 25157 }, { 443, 444 } },
    { 12, 8, { 25187, 25158 }, { 453, 457 } },
    { 12, 9, { 25188, 25159 }, { 458, 461 } },
    { 12, 0, { 7200, 1077 }, { 10365, 10369 } },
};

// The mage schools by (kit word AND SCHOOL_MASK); anything else is the generalist.
constexpr DWORD SCHOOL_MASK = 0x80007FC0;
struct SSchool {
    DWORD nKit;
    SRefPair refs;
};
const SSchool SCHOOLS[] = {
    { 0x40, { 597, 502 } },
    { 0x80, { 2179, 504 } },
    { 0x100, { 2846, 2012 } },
    { 0x200, { 2861, 2022 } },
    { 0x400, { 2862, 12785 } },
    { 0x800, { 3015, 12786 } },
    { 0x1000, { 12744, 12787 } },
    { 0x2000, { 12745, 12788 } },
    { 0x80000000, { 54893, 54894 } },
};
constexpr SRefPair SCHOOL_GENERALIST = { 18039, 9987 };

// The kits of the base classes other than the mage: the class's mask over the kit word, the
// references of each masked value, and the class's own references for any other value.
struct SClassKit {
    BYTE nClass;
    DWORD nMask;
    DWORD aKits[4];
    SRefPair aRefs[4];
    SRefPair plain;
};
const SClassKit CLASS_KITS[] = {
    { 2, 0x40000007, { 0x1, 0x2, 0x4, 0x40000000 },
        { { 25179, 25151 }, { 25180, 25152 }, { 25181, 25153 }, { 45855, 45859 } }, { 7201, 1076 } },
    { 3, 0x7000000, { 0x1000000, 0x2000000, 0x4000000, 0 },
        { { 25195, 25168 }, { 25196, 25169 }, { 25197, 25170 }, {} }, { 7204, 1079 } },
    { 4, 0x1C0000, { 0x40000, 0x80000, 0x100000, 0 },
        { { 25189, 25160 }, { 25190, 25161 }, { 25191, 25162 }, {} }, { 7202, 1082 } },
    { 5, 0xE00000, { 0x200000, 0x400000, 0x800000, 0 },
        { { 25192, 25164 }, { 25193, 25165 }, { 25194, 25166 }, {} }, { 7206, 1083 } },
    { 6, 0x38, { 0x8, 0x10, 0x20, 0 }, { { 25182, 25154 }, { 25184, 25155 }, { 25185, 25156 }, {} },
        { 7217, 1078 } },
    { 11, 0x38000000, { 0x8000000, 0x10000000, 0x20000000, 0 },
        { { 25198, 25171 }, { 25199, 25173 }, { 25200, 25174 }, {} }, { 7210, 1080 } },
    { 12, 0x38000, { 0x8000, 0x10000, 0x20000, 0 },
        { { 25186, 25157 }, { 25187, 25158 }, { 25188, 25159 }, {} }, { 7200, 1077 } },
};

// The classes without kits (ids 7-10 and 13-20).
struct SPlainClass {
    BYTE nClass;
    SRefPair refs;
};
const SPlainClass PLAIN_CLASSES[] = {
    { 7, { 7213, 1056 } },
    { 8, { 7211, 1053 } },
    { 9, { 7205, 1052 } },
    { 10, { 7215, 1074 } },
    { 13, { 7216, 1057 } },
    { 14, { 7207, 1058 } },
    { 15, { 7209, 1065 } },
    { 16, { 7212, 1066 } },
    { 17, { 7214, 1075 } },
    { 18, { 7208, 1073 } },
    { 19, { 45849, 45856 } },
    { 20, { 45851, 45858 } },
};

STRREF Pick(const SRefPair& refs, BOOL bTitle)
{
    return bTitle ? refs.nTitle : refs.nDescription;
}

// The fixed name references.
STRREF RaceTextRef(BYTE nRace)
{
    switch (nRace) {
    case 1:
        return 1096;
    case 2:
        return 1097;
    case 3:
        return 1098;
    case 4:
        return 1100;
    case 5:
        return 1101;
    case 6:
        return 1099;
    case 7:
        return 53212;
    case 153:
        return 8330;
    default:
        return STRREF_NOSTRREF;
    }
}

const STRREF CLASS_TEXT_REFS[21] = { STRREF_NOSTRREF, 10176, 10174, 10177, 10175, 10179, 10194, 10189, 10187,
    10178, 10191, 10186, 10173, 10193, 10180, 10184, 10188, 10190, 10182, 45860, 45861 };

} // namespace

void CRuleTables::GetRaceText(BYTE nRace, CString& sText) const
{
    FetchText(RaceTextRef(nRace), sText);
}

void CRuleTables::GetClassText(BYTE nClass, DWORD /*nKit*/, CString& sText) const
{
    FetchText(nClass <= 20 ? CLASS_TEXT_REFS[nClass] : STRREF_NOSTRREF, sText);
}

void CRuleTables::GetAlignmentText(BYTE nAlignment, CString& sText) const
{
    STRREF strref = STRREF_NOSTRREF;
    switch (nAlignment) {
    case 0x11:
        strref = 1102;
        break;
    case 0x12:
        strref = 1104;
        break;
    case 0x13:
        strref = 1103;
        break;
    case 0x21:
        strref = 1105;
        break;
    case 0x22:
        strref = 1106;
        break;
    case 0x23:
        strref = 1107;
        break;
    case 0x31:
        strref = 1108;
        break;
    case 0x32:
        strref = 1109;
        break;
    case 0x33:
        strref = 1110;
        break;
    default:
        AssertionFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }
    FetchText(strref, sText);
}

void CRuleTables::GetGenderText(BYTE nGender, CString& sText) const
{
    STRREF strref = STRREF_NOSTRREF;
    if (nGender == 1) {
        strref = 1050;
    } else if (nGender == 2) {
        strref = 1051;
    } else {
        WarningFailed(__LINE__, "CRuleTables", "FALSE", nullptr);
    }
    FetchText(strref, sText);
}

STRREF CRuleTables::GetReputationStrRef(SHORT nReputation) const
{
    return static_cast<STRREF>(CellInt(m_tRepTxt.GetAtPoint(CPoint(0, nReputation))));
}

STRREF CRuleTables::GetItemAbilityTooltip(const CResRef& item, INT nAbility) const
{
    // The column label is the decimal text of the ability's number counted from 1.
    char szColumn[24];
    std::snprintf(szColumn, sizeof(szColumn), "%lld", static_cast<long long>(nAbility) + 1);
    return static_cast<STRREF>(CellInt(m_tTOOLTIP.GetAt(CString(szColumn), item.GetResRefStr())));
}

BOOL CRuleTables::GetSoundSetEntry(CString& sEntry, BYTE nIndex) const
{
    sEntry = m_tCSOUND.GetAtPoint(CPoint(0, nIndex));
    if (!sEntry.IsEmpty() && sEntry[0] == '!') {
        sEntry = sEntry.Mid(1);
        return TRUE;
    }
    return FALSE;
}

STRREF CRuleTables::GetLoadingHint(INT n) const
{
    const C2DArray& table = IsExpansion() ? m_tLOADH25 : m_tLOADHINT;
    return static_cast<STRREF>(CellInt(table.GetAtPoint(CPoint(0, n))));
}

INT CRuleTables::GetNumLoadingHints() const
{
    const C2DArray& table = IsExpansion() ? m_tLOADH25 : m_tLOADHINT;
    return table.GetHeight() - 1;
}

void CRuleTables::GetClassDescription(
    BYTE nClass, DWORD nKit, DWORD nFlags, CString* pText, CGameSprite* pCreature) const
{
    GetClassDescriptionOrTitle(nClass, nKit, nFlags, pText, pCreature, FALSE);
}

void CRuleTables::GetClassTitle(
    BYTE nClass, DWORD nKit, DWORD nFlags, CString* pText, CGameSprite* pCreature) const
{
    GetClassDescriptionOrTitle(nClass, nKit, nFlags, pText, pCreature, TRUE);
}

void CRuleTables::GetClassDescriptionOrTitle(
    BYTE nClass, DWORD nKit, DWORD nFlags, CString* pText, CGameSprite* pCreature, BOOL bTitle) const
{
    CString sDiscard;
    CString& sText = pText != nullptr ? *pText : sDiscard;

    // 1. The creature's own reference wins, except for the former class of a dual-classed one.
    if (pCreature != nullptr) {
        BYTE nCurrent = 0;
        BYTE nFormer = 0;
        pCreature->GetAIType().GetClasses(nCurrent, nFormer);
        if (nCurrent == nFormer || nClass != nFormer) {
            LONG nOwn = pCreature->GetActiveStats()->GetAtOffset(bTitle ? STAT_TITLE : STAT_DESCRIPTION);
            if (nOwn != -1) {
                FetchText(static_cast<STRREF>(nOwn), sText);
                return;
            }
        }
    }

    // 2. The fighter-type token.
    CString sToken;
    FetchText(bTitle ? FIGHTERTYPE_TITLE : FIGHTERTYPE_DESCRIPTION, sToken);
    SetToken("FIGHTERTYPE", sToken);

    // 3. The second paladin and ranger texts, by KitList row number. A class without an entry
    // (and the cleric/ranger's title) goes on as if the flags were clear.
    if ((nFlags & 0x600) != 0) {
        DWORD nRow = nKit & ~KIT_NONE;
        if (nClass == 18 && !bTitle) {
            FetchText(7208, sText);
            return;
        }
        DWORD nBit = nClass == 6 ? 0x200 : 0x400;
        const SFlagEntry* pFound = nullptr;
        for (const SFlagEntry& entry : FLAG_TABLE) {
            if (entry.nClass == nClass && (entry.nRow == nRow || entry.nRow == 0)) {
                pFound = &entry;
                break;
            }
        }
        if (pFound != nullptr) {
            FetchText(Pick((nFlags & nBit) != 0 ? pFound->set : pFound->clear, bTitle), sText);
            return;
        }
    }

    // 4. A KitList kit of this class has its own references; one of another class is no kit.
    DWORD nKitRow = 0;
    if (GetKitListRow(nClass, nKit, nKitRow)) {
        INT nColumn = bTitle ? KITLIST_TITLE : KITLIST_DESCRIPTION;
        FetchText(static_cast<STRREF>(CellInt(GetKitListCell(nColumn, nKitRow))), sText);
        return;
    }
    nKit = GetEffectiveKit(nClass, nKit);

    // 5. The mage school and its token.
    STRREF nSchool = Pick(SCHOOL_GENERALIST, bTitle);
    for (const SSchool& school : SCHOOLS) {
        if ((nKit & SCHOOL_MASK) == school.nKit) {
            nSchool = Pick(school.refs, bTitle);
            break;
        }
    }
    CString sSchool;
    FetchText(nSchool, sSchool);
    SetToken("MAGESCHOOL", sSchool);

    // 6. The class's reference, the kit word masked to the class's own kit bits.
    STRREF nClassRef = STRREF_NOSTRREF;
    BOOL bFound = FALSE;
    if (nClass == 1) {
        nClassRef = nSchool;
        bFound = TRUE;
    }
    for (const SClassKit& entry : CLASS_KITS) {
        if (bFound || entry.nClass != nClass) {
            continue;
        }
        nClassRef = Pick(entry.plain, bTitle);
        DWORD nMasked = nKit & entry.nMask;
        for (int i = 0; i < 4; i++) {
            if (entry.aKits[i] != 0 && entry.aKits[i] == nMasked) {
                nClassRef = Pick(entry.aRefs[i], bTitle);
            }
        }
        bFound = TRUE;
    }
    for (const SPlainClass& entry : PLAIN_CLASSES) {
        if (!bFound && entry.nClass == nClass) {
            nClassRef = Pick(entry.refs, bTitle);
            bFound = TRUE;
        }
    }
    if (!bFound) {
        WarningFailed(__LINE__, "CRuleTables", "FALSE", bTitle ? nullptr : "Illegal class");
    }

    // 7. The text.
    FetchText(nClassRef, sText);
}
