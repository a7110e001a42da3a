// CRuleTables: start areas, switch tables, character sounds, donation and bounty chances and the
// description texts of scripts, statistics, movies and spells.
#include "CRuleTables.h"

#include <cstdint>
#include <vector>

#include "CDWordList.h"
#include "RuleNumbers.h"
#include "TsAssert.h"

namespace {

// Party slots: COmnGame.h's COMNGAME_MAXCHARACTERS, which this file does not include. A name of its
// own, so that the file can share a unity batch with a file that includes COmnGame.h.
constexpr INT STARTS_PARTY_SLOTS = 6;

CString Decimal(INT nValue)
{
    CString s;
    s.Format("%d", nValue);
    return s;
}

// The index of the first row named sName (letter case ignored), or -1.
int FindRow(const C2DArray& table, const CString& sName)
{
    for (int y = 0; y < table.m_nRows; y++) {
        if (table.m_aRowNames[static_cast<size_t>(y)].CompareNoCase(sName) == 0) {
            return y;
        }
    }
    return -1;
}

// The columns of a switch table in walking order: entry c is the index of the first column named
// c (as a decimal number). The walk ends at the first label the table lacks, so the list stops
// there too; it can never be longer than the table is wide.
std::vector<int> SwitchColumns(const C2DArray& table)
{
    const int nColumns = table.m_nColumns;
    std::vector<int> aFirst(static_cast<size_t>(nColumns), -1);
    for (int x = 0; x < nColumns; x++) {
        const CString& sName = table.m_aColumnNames[static_cast<size_t>(x)];
        // Only the canonical decimal form ("0", "1", ... "12") is the label of a number.
        const int nLength = sName.GetLength();
        if (nLength == 0 || nLength > 5 || (nLength > 1 && sName[0] == '0')) {
            continue;
        }
        int c = 0;
        bool bDigits = true;
        for (int i = 0; i < nLength; i++) {
            if (sName[i] < '0' || sName[i] > '9') {
                bDigits = false;
                break;
            }
            c = c * 10 + (sName[i] - '0');
        }
        if (bDigits && c < nColumns && aFirst[static_cast<size_t>(c)] < 0) {
            aFirst[static_cast<size_t>(c)] = x;
        }
    }
    std::vector<int> aWalk;
    for (int c = 0; c < nColumns && aFirst[static_cast<size_t>(c)] >= 0; c++) {
        aWalk.push_back(aFirst[static_cast<size_t>(c)]);
    }
    return aWalk;
}

// The keys of a switch table's "SWITCH" row.
enum ESwitchKey { KEY_END, KEY_DEFAULT, KEY_RACE, KEY_CLASS, KEY_REPUTATION };

ESwitchKey SwitchKey(const CString& sKey)
{
    if (sKey == "DEFAULT") {
        return KEY_DEFAULT;
    }
    if (sKey == "RACE") {
        return KEY_RACE;
    }
    if (sKey == "CLASS") {
        return KEY_CLASS;
    }
    if (sKey == "REPUTATION") {
        return KEY_REPUTATION;
    }
    // "NONE" and every other key end the walk.
    return KEY_END;
}

} // namespace

// --- Start areas and points ---

namespace {

void ReadStartArea(const C2DArray& table, const char* szSuffix, CResRef* pArea, POINT* pPoint)
{
    const CString sValue("VALUE");
    if (pArea != nullptr) {
        *pArea = CResRef(table.GetAt(sValue, CString("START_AREA") + szSuffix));
    }
    if (pPoint != nullptr) {
        pPoint->x = CRuleTables::CellInt(table.GetAt(sValue, CString("START_XPOS") + szSuffix));
        pPoint->y = CRuleTables::CellInt(table.GetAt(sValue, CString("START_YPOS") + szSuffix));
    }
}

POINT ReadStartPoint(const C2DArray& table, const char* szSuffix, INT nSlot)
{
    if (!(0 <= nSlot && nSlot < STARTS_PARTY_SLOTS)) {
        AssertionFailed(__LINE__, "CRuleTables",
            "0 <= nCharacterSlot && nCharacterSlot < COMNGAME_MAXCHARACTERS", nullptr);
    }
    const CString sColumn = Decimal(nSlot + 1);
    POINT pt;
    pt.x = CRuleTables::CellInt(table.GetAt(sColumn, CString("START_XPOS") + szSuffix));
    pt.y = CRuleTables::CellInt(table.GetAt(sColumn, CString("START_YPOS") + szSuffix));
    return pt;
}

} // namespace

void CRuleTables::GetStartArea(CResRef* pArea, POINT* pPoint) const
{
    ReadStartArea(m_tSTARTARE, "", pArea, pPoint);
}

void CRuleTables::GetStartAreaTutorial(CResRef* pArea, POINT* pPoint) const
{
    ReadStartArea(m_tSTARTARE, "_TUTORIAL", pArea, pPoint);
}

void CRuleTables::GetStartAreaMultiplayer(CResRef* pArea, POINT* pPoint) const
{
    ReadStartArea(m_tSTARTARE, "_MP", pArea, pPoint);
}

POINT CRuleTables::GetStartPoint(INT nSlot) const
{
    return ReadStartPoint(m_tSTARTPOS, "", nSlot);
}

POINT CRuleTables::GetStartPointTutorial(INT nSlot) const
{
    return ReadStartPoint(m_tSTARTPOS, "_TUTORIAL", nSlot);
}

POINT CRuleTables::GetStartPointMultiplayer(INT nSlot) const
{
    return ReadStartPoint(m_tSTARTPOS, "_MP", nSlot);
}

// --- Switch tables ---

CDWordList* CRuleTables::ResolveSwitchTable(
    const CResRef& table, BYTE nRace, BYTE nClass, WORD nReputation, CResRef* pPicture) const
{
    CResRef picture;
    CDWordList* pList = new CDWordList(10);
    C2DArray t;
    t.Load(table);
    if (t.m_resText.GetRes() != nullptr) {
        const int nSwitchRow = FindRow(t, CString("SWITCH"));
        const int nPowerRow = FindRow(t, GetPowerString(static_cast<SHORT>(nReputation)));
        // The value rows of the four keys, looked up once.
        const int aValueRows[] = { -1, FindRow(t, CString("DEFAULT")), FindRow(t, GetRaceString(nRace)),
            FindRow(t, GetClassString(nClass, KIT_NONE)),
            FindRow(t, GetReputationString(static_cast<SHORT>(nReputation))) };
        picture = "NONE";
        for (int x : SwitchColumns(t)) {
            const ESwitchKey eKey = SwitchKey(t.GetAtPoint(CPoint(x, nSwitchRow)));
            if (eKey == KEY_END) {
                break;
            }
            pList->AddTail(static_cast<DWORD>(CellInt(t.GetAtPoint(CPoint(x, aValueRows[eKey])))));
            // The picture comes from the first column whose power cell is not "NONE".
            if (picture == "NONE") {
                picture = CResRef(t.GetAtPoint(CPoint(x, nPowerRow)));
            }
        }
        if (picture == "NONE") {
            picture = CResRef();
        }
    }
    if (pPicture != nullptr) {
        *pPicture = picture;
    }
    return pList;
}

void CRuleTables::ResolveSwitchBitmaps(
    const CResRef& table, BYTE nRace, BYTE nClass, WORD nReputation, CResRef* pPicture, CPtrList* pList) const
{
    // Only the "BMP" row is read; the race, class and reputation only matter through the keys.
    (void)nRace;
    (void)nClass;
    (void)nReputation;
    CResRef picture;
    C2DArray t;
    t.Load(table);
    if (t.m_resText.GetRes() != nullptr) {
        picture = "NONE";
        const CString sDefault = t.GetDefault();
        if (sDefault.GetLength() > 0 && sDefault[0] == '*') {
            const int nSwitchRow = FindRow(t, CString("SWITCH"));
            const int nBitmapRow = FindRow(t, CString("BMP"));
            for (int x : SwitchColumns(t)) {
                if (SwitchKey(t.GetAtPoint(CPoint(x, nSwitchRow))) == KEY_END) {
                    break;
                }
                const CString& sBitmap = t.GetAtPoint(CPoint(x, nBitmapRow));
                if (sBitmap != sDefault && pList != nullptr) {
                    pList->AddTail(new CResRef(sBitmap));
                }
            }
            picture = CResRef();
        }
    }
    if (pPicture != nullptr) {
        *pPicture = picture;
    }
}

// --- Sounds, chances, descriptions ---

INT CRuleTables::GetCharSoundValue(BYTE nCustomSet, INT nSoundIndex, BYTE nGender) const
{
    CString sColumn;
    if (nCustomSet != 0) {
        sColumn.Format("CUSTOM%d", nCustomSet);
    } else {
        sColumn = nGender == 2 ? "FEMALE" : "MALE";
    }
    return CellInt(m_tCHARSND.GetAt(sColumn, Decimal(nSoundIndex)));
}

BYTE CRuleTables::GetDonationRumourChance(DWORD nAmount) const
{
    // The product in 64 bits, the cell taken without sign: a negative cell counts as huge.
    const uint64_t nFactor = static_cast<DWORD>(CellInt(m_tDONARUMR.GetAtPoint(CPoint(0, 0))));
    const uint64_t nChance = nFactor * nAmount;
    return nChance >= 100 ? 100 : static_cast<BYTE>(nChance);
}

INT CRuleTables::GetBountyChance(WORD nValue) const
{
    return CellInt(m_tBntyChnc.GetAt(VALUE, Decimal(nValue)));
}

void CRuleTables::GetScriptDescription(CString sScriptName, CString* pTitle, CString* pDescription) const
{
    const CString sTitle("TITLE");
    const CString sDescription("DESCRIPTION");
    CString sRow = sScriptName;
    if (CellInt(m_tScrpDesc.GetAt(sTitle, sRow)) == -1
        || CellInt(m_tScrpDesc.GetAt(sDescription, sRow)) == -1) {
        sRow = "CUSTOM";
    }
    SetToken("script", sScriptName);
    // A cell without a number is no reference (an empty text).
    if (pTitle != nullptr) {
        FetchText(static_cast<STRREF>(CellInt(m_tScrpDesc.GetAt(sTitle, sRow), -1)), *pTitle);
    }
    if (pDescription != nullptr) {
        FetchText(static_cast<STRREF>(CellInt(m_tScrpDesc.GetAt(sDescription, sRow), -1)), *pDescription);
    }
}

void CRuleTables::GetStatDescription(INT nStatistic, CString* pText) const
{
    if (pText != nullptr) {
        FetchText(
            static_cast<STRREF>(CellInt(m_tStatDesc.GetAt(CString("DESCRIPTION"), Decimal(nStatistic)), -1)),
            *pText);
    }
}

void CRuleTables::GetMovieDescription(CString sLabel, CString* pText) const
{
    if (pText != nullptr) {
        FetchText(
            static_cast<STRREF>(CellInt(m_tMoviDesc.GetAt(CString("DESCRIPTION"), sLabel), -1)), *pText);
    }
}

void CRuleTables::GetSpellDescription(CString sLabel, CString* pText) const
{
    if (pText != nullptr) {
        FetchText(
            static_cast<STRREF>(CellInt(m_tSpelDesc.GetAt(CString("DESCRIPTION"), sLabel), -1)), *pText);
    }
}
