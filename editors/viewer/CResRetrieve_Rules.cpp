// CResRetrieve: the rule-text lookups over IDS lists and 2DA tables read as lines.
//
// An IDS list: a first line, then lines "<number> <symbol>" (decimal, or hexadecimal after "0x"
// or "$"). A 2DA table: the signature line, the default value, the column names, then one line
// per row with its label first; fields are separated by white space.
#include "CResRetrieve.h"

#include <memory>
#include <vector>

namespace {

// The class description table: a class symbol and the string reference of its description,
// compared in this order, exactly and with case.
struct SClassDescription {
    const char* szName;
    int nStrRef;
};
const SClassDescription CLASS_DESCRIPTIONS[] = {
    { "RANGER", 9557 },
    { "FIGHTER", 9556 },
    { "THIEF", 9561 },
    { "MAGE", 9563 },
    { "CLERIC", 9559 },
    { "FIGHTER_THIEF", 9572 },
    { "BARD", 9562 },
    { "MAGE_CLERIC", 9577 },
    { "CLERIC_RANGER", 9580 },
    { "CLERIC_THIEF", 9578 },
    { "DRUID", 9560 },
    { "FIGHTER_CLERIC", 9573 },
    { "FIGHTER_DRUID", 9579 },
    { "FIGHTER_MAGE", 9574 },
    { "FIGHTER_MAGE_CLERIC", 9581 },
    { "FIGHTER_MAGE_THIEF", 9576 },
    { "MAGE_THIEF", 9575 },
    { "PALADIN", 9558 },
    { "SORCERER", 45866 },
    { "MONK", 45867 },
    { "BARBARIAN", 45869 },
};

// The first line of KITLIST that is searched (its second data row), and the fields read.
constexpr int KITLIST_FIRST_SEARCHED = 4;
constexpr int KITLIST_TITLE_FIELD = 4;
constexpr int KITLIST_DESCRIPTION_FIELD = 3;
// The first data row of a 2DA table.
constexpr int TABLE_FIRST_ROW = 3;

bool IsFieldSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A number of a table, with the table, its line and the text in the conversion error.
int TableNumber(const AnsiString& sText, const AnsiString& sTable, int nLine)
{
    try {
        return StrToInt(sText);
    } catch (const EConvertError&) {
        throw EConvertError(Format("%s, line %d: \"%s\" is not a number.", static_cast<LPCSTR>(sTable),
            nLine + 1, static_cast<LPCSTR>(sText)));
    }
}

} // namespace

AnsiString Get2DAColumn(const AnsiString& sLine, int nField)
{
    const AnsiString sTrimmed = Trim(sLine);
    std::vector<AnsiString> aFields;
    const int nLength = sTrimmed.GetLength();
    int i = 0;
    while (i < nLength) {
        while (i < nLength && IsFieldSpace(sTrimmed[i])) {
            i++;
        }
        const int nStart = i;
        while (i < nLength && !IsFieldSpace(sTrimmed[i])) {
            i++;
        }
        if (i > nStart) {
            aFields.push_back(sTrimmed.Mid(nStart, i - nStart));
        }
    }
    if (nField <= 1 && aFields.empty()) {
        return AnsiString(); // the first field of an empty line
    }
    const int nIndex = nField < 1 ? 0 : nField - 1;
    if (nIndex >= static_cast<int>(aFields.size())) {
        throw EStringListError(Format(
            "Field %d is past the last field of the line \"%s\".", nField, static_cast<LPCSTR>(sLine)));
    }
    return aFields[nIndex];
}

AnsiString CResRetrieve::GetIdsName(const AnsiString& sName, WORD nType, int nValue)
{
    std::unique_ptr<TStringList> pLines(GetTextResource(sName, nType));
    AnsiString sResult;
    for (int i = 1; i < pLines->Count() && sResult.IsEmpty(); i++) {
        const AnsiString& sLine = pLines->Strings(i);
        const int nBlank = sLine.Find(' ');
        // A line without a blank has an empty number part, which is not a number.
        const AnsiString sNumber = nBlank < 0 ? AnsiString() : sLine.Left(nBlank);
        const int nNumber = TableNumber(sNumber, sName + ".IDS", i);
        if ((nNumber & 0xFF) == (nValue & 0xFF)) {
            sResult = Trim(sLine.Mid(nBlank));
        }
    }
    return sResult;
}

AnsiString CResRetrieve::GetClassDescription(const AnsiString& sName)
{
    int nStrRef = -1;
    bool bFound = false;
    for (const SClassDescription& row : CLASS_DESCRIPTIONS) {
        if (sName == row.szName) {
            nStrRef = row.nStrRef;
            bFound = true;
            break;
        }
    }
    if (!bFound) {
        // A kit: the row whose title text (word 4) is the name gives its description (word 3).
        std::unique_ptr<TStringList> pKits(GetTextResource("KITLIST", TYPE_2DA));
        for (int i = KITLIST_FIRST_SEARCHED; i < pKits->Count(); i++) {
            const AnsiString& sLine = pKits->Strings(i);
            const int nTitle = TableNumber(Get2DAColumn(sLine, KITLIST_TITLE_FIELD), "KITLIST.2DA", i);
            if (GetString(nTitle) == sName) {
                nStrRef = TableNumber(Get2DAColumn(sLine, KITLIST_DESCRIPTION_FIELD), "KITLIST.2DA", i);
                break;
            }
        }
    }
    return GetTlkString(nStrRef);
}

int CResRetrieve::GetLevelExperience(const AnsiString& sSymbol, int nLevel)
{
    std::unique_ptr<TStringList> pLines(GetTextResource("XPLEVEL", TYPE_2DA));
    for (int i = TABLE_FIRST_ROW; i < pLines->Count(); i++) {
        const AnsiString& sLine = pLines->Strings(i);
        if (Get2DAColumn(sLine, 1) == sSymbol) {
            return TableNumber(Get2DAColumn(sLine, nLevel + 1), "XPLEVEL.2DA", i);
        }
    }
    return 0;
}
