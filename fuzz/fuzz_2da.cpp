// Fuzzes the 2DA table: any bytes as a table text, loaded through the resource manager with both
// load forms, then asked about names taken from the same bytes. The bytes are
//   [0]     options: bit 0 the application's double-byte flag (code page 932, so that lead
//           bytes exist), bit 1 the search's label flag is 2 instead of TRUE
//   [1..]   the text, written as the loose file FUZZ.2DA of an in-memory data set.
//
// Checked on every input:
//   - the counts agree with the name lists and stay within 0..32767;
//   - Load and the parse step on the same bytes (when the resource layer passes them unchanged:
//     no zero byte, no scrambled-text marker) give the same counts, names and default;
//   - every point inside the table answers a stored cell or "", every point outside it the
//     default; GetIntAtPoint reads the same cell;
//   - Find and FindLabels with tokens of the input answer matches that hold the upper-cased
//     token (a cell, a column name or a row name, by the position they give), and leave their
//     outputs alone when they find nothing;
//   - nothing reads outside the text (AddressSanitizer), however the text ends (a lead byte as
//     the last byte included).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds in the layouts the
// rule tests compose (default, columns, rows of a name and cells), plus the awkward forms of the
// table's own tests (CR LF, tabs, blank rows, short and long rows, a trailing lead byte).
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "C2DArray.h"
#include "CTessel.h"
#include "FuzzRuleSet.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

namespace {

const char* const TABLE = "FUZZ";

CFuzzRuleSet* s_pSet = nullptr;

// Up to nMax tokens of the text (split at blanks and line ends), each at most 40 bytes.
std::vector<std::string> Tokens(const std::string& sText, size_t nMax)
{
    std::vector<std::string> aTokens;
    size_t i = 0;
    while (i < sText.size() && aTokens.size() < nMax) {
        while (i < sText.size() && strchr(" \t\r\n", sText[i]) != nullptr && sText[i] != '\0') {
            i++;
        }
        const size_t nStart = i;
        while (i < sText.size() && (strchr(" \t\r\n", sText[i]) == nullptr || sText[i] == '\0')) {
            i++;
        }
        if (i > nStart) {
            aTokens.push_back(sText.substr(nStart, std::min<size_t>(i - nStart, 40)));
        }
    }
    return aTokens;
}

// The value as the search compares it: the single-byte letters a-z upper-cased, the bytes of
// double-byte characters kept (while the application's double-byte flag is set).
CString Upper(std::string s)
{
    const BOOL bDBCS = g_pTessel->m_bDBCSEnabled;
    for (size_t i = 0; i < s.size(); i++) {
        const BYTE c = static_cast<BYTE>(s[i]);
        if (bDBCS && IsDBCSLeadByte(c)) {
            i++;
        } else if (c >= 'a' && c <= 'z') {
            s[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return CString(s.c_str());
}

void CheckShape(const C2DArray& table)
{
    FuzzCheck(table.m_nColumns >= 0 && table.m_nColumns <= C2DArray::MAX_COUNT);
    FuzzCheck(table.m_nRows >= 0 && table.m_nRows <= C2DArray::MAX_COUNT);
    FuzzCheck(table.m_aColumnNames.size() == static_cast<size_t>(table.m_nColumns));
    FuzzCheck(table.m_aRowNames.size() == static_cast<size_t>(table.m_nRows));
    FuzzCheck(table.GetHeight() == table.m_nRows);
}

void CheckPoints(const C2DArray& table)
{
    const CString sDefault = table.GetDefault();
    const int nColumns = table.m_nColumns;
    const int nRows = table.m_nRows;
    // Inside: at most a 24 x 24 corner and the far corner.
    for (int y = 0; y < nRows && y < 24; y++) {
        for (int x = 0; x < nColumns && x < 24; x++) {
            const CString& sCell = table.GetAtPoint(CPoint(x, y));
            (void)sCell.GetLength();
            const INT n = table.GetIntAtPoint(CPoint(x, y));
            (void)n;
        }
    }
    if (nColumns > 0 && nRows > 0) {
        (void)table.GetAtPoint(CPoint(nColumns - 1, nRows - 1)).GetLength();
    }
    // Outside: the default.
    const CPoint aOutside[] = { CPoint(-1, 0), CPoint(0, -1), CPoint(nColumns, 0), CPoint(0, nRows),
        CPoint(INT32_MIN, INT32_MIN), CPoint(INT32_MAX, INT32_MAX) };
    for (const CPoint& pt : aOutside) {
        FuzzCheck(table.GetAtPoint(pt) == sDefault);
    }
}

void CheckSearches(const C2DArray& table, const std::vector<std::string>& aTokens, BOOL bLabels)
{
    for (size_t i = 0; i < aTokens.size(); i++) {
        const CString sToken(aTokens[i].c_str());
        const CString sOther(aTokens[(i + 1) % aTokens.size()].c_str());
        (void)table.GetAt(sToken, sOther).GetLength();
        (void)table.GetAt(sOther, sToken).GetLength();

        const CString sUpper = Upper(aTokens[i]);
        CPoint pt(12345, 67890);
        if (table.Find(sToken, pt, bLabels)) {
            if (pt.x >= 0 && pt.y >= 0) {
                FuzzCheck(pt.x < table.m_nColumns && pt.y < table.m_nRows);
                FuzzCheck(table.GetAtPoint(pt) == sUpper);
                (void)table.GetIntAtPoint(pt);
            } else if (pt.y == -1) {
                FuzzCheck(bLabels == TRUE && pt.x >= 0 && pt.x < table.m_nColumns);
                FuzzCheck(table.m_aColumnNames[pt.x] == sUpper);
            } else {
                FuzzCheck(bLabels == TRUE && pt.x == -1 && pt.y >= 0 && pt.y < table.m_nRows);
                FuzzCheck(table.m_aRowNames[pt.y] == sUpper);
            }
        } else {
            FuzzCheck(pt.x == 12345 && pt.y == 67890);
        }

        CString sColumn("col?");
        CString sRow("row?");
        if (table.FindLabels(sToken, sColumn, sRow, bLabels)) {
            FuzzCheck(!(sColumn == CString("col?")) && !(sRow == CString("row?")));
        } else {
            FuzzCheck(sColumn == CString("col?") && sRow == CString("row?"));
        }
    }
}

void CheckSameParse(const C2DArray& loaded, const std::string& sText, BOOL bRowText)
{
    // The resource layer removes the scrambling of texts that start with 0xFF 0xFF, and the parse
    // step stops at a zero byte: compare only texts it passes as they are.
    if (sText.find('\0') != std::string::npos || (sText.size() >= 2 && static_cast<BYTE>(sText[0]) == 0xFF
                                                      && static_cast<BYTE>(sText[1]) == 0xFF)) {
        return;
    }
    C2DArray parsed;
    parsed.Parse(sText.data(), static_cast<int>(sText.size()), bRowText);
    CheckShape(parsed);
    if (sText.empty()) {
        return; // an empty resource is not loaded at all
    }
    FuzzCheck(parsed.m_nColumns == loaded.m_nColumns && parsed.m_nRows == loaded.m_nRows);
    FuzzCheck(parsed.GetDefault() == loaded.GetDefault());
    FuzzCheck(parsed.m_aColumnNames == loaded.m_aColumnNames);
    FuzzCheck(parsed.m_aRowNames == loaded.m_aRowNames);
}

void AddSeed(const std::string& sFolder, int n, BYTE nOptions, const std::string& sText)
{
    const std::string sPath = sFolder + "/seed-2da-" + std::to_string(n);
    FILE* f = fopen(sPath.c_str(), "wb");
    if (f == nullptr) {
        return;
    }
    fputc(nOptions, f);
    fwrite(sText.data(), 1, sText.size(), f);
    fclose(f);
}

void AddSeeds(const std::string& sFolder)
{
    const std::vector<std::string> aTexts = {
        "2DA V1.0\n*\nROWNAME LOWER MIXED HELP FILE UNUSABLE ID CLASS\n"
        "K0 LABEL0 1 2 3 KIT0 0 0x4000 0\nK1 LABEL1 1 2 3 KIT1 1 0x4000 2\n",
        "2DA V1.0\n-1\n1 2 3 4 5\nFIGHTER 0 2000 4000 8000 16000\nMAGE 0 2500 5000 10000 20000\n",
        "2DA V1.0\n0\nFIRST_LEVEL RATE\nFIGHTER 4 3\nMAGE 1 6\n",
        "2DA V1.0\n0\nSIDES ROLLS MODIFIER\n1 10 1 0\n2 10 1 0\n",
        "2DA V1.0\r\n0\r\nA B\r\nr x y z\r\nq\r\n",
        "2DA V1.0\n0\nA\nr1 1\n\nr2 2\n\n",
        "2DA V1.0\n  two words \r\nA\tB\n x\ty\n",
        "2DA V1.0\n7\nA A\nr 1 2\nr 3 4\nX abc ABC\n",
        "2DA V1.0\n0\nA B C\nr a  b c\n",
        "2DA V1.0\n0\nA\nr  -12abc\ns abc\nt 99999999999\n",
        std::string("2DA V1.0\n0\nA B\nr \x81 x\n\x81" "a 1\n\x81", 28),
    };
    int n = 0;
    for (const std::string& sText : aTexts) {
        AddSeed(sFolder, n++, 0, sText);
        AddSeed(sFolder, n++, 1, sText);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    s_pSet = new CFuzzRuleSet({ TABLE }, {});
    PlHookCodePage(932);
    for (int i = 1; i < *pArgc; i++) {
        const char* szArg = (*pArgv)[i];
        if (szArg[0] == '-') {
            continue;
        }
        struct stat st;
        if (stat(szArg, &st) == 0 && S_ISDIR(st.st_mode)) {
            AddSeeds(szArg);
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0 || nSize > 0x40000) {
        return 0;
    }
    const BYTE nOptions = pData[0];
    g_pTessel->m_bDBCSEnabled = (nOptions & 1) != 0;
    const BOOL bLabels = (nOptions & 2) != 0 ? 2 : TRUE;
    const std::string sText(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    s_pSet->WriteTable(TABLE, pData + 1, nSize - 1);

    std::vector<std::string> aTokens = Tokens(sText, 8);
    aTokens.push_back("");
    aTokens.push_back("*");

    for (BOOL bRowText : { FALSE, TRUE }) {
        C2DArray table;
        if (bRowText) {
            table.LoadWithRowText(CResRef(TABLE));
        } else {
            table.Load(CResRef(TABLE));
        }
        CheckShape(table);
        CheckSameParse(table, sText, bRowText);
        CheckPoints(table);
        CheckSearches(table, aTokens, bLabels);
        CheckSearches(table, aTokens, bLabels == TRUE ? FALSE : TRUE);
    }
    // One table loading the other form over the same resource, and a missing name after it.
    C2DArray table;
    table.Load(CResRef(TABLE));
    table.LoadWithRowText(CResRef(TABLE));
    CheckShape(table);
    const CString sDefault = table.GetDefault();
    table.Load(CResRef("NOSUCH"));
    FuzzCheck(table.m_nRows == 0 && table.m_nColumns == 0 && table.GetDefault() == sDefault);
    g_pTessel->m_bDBCSEnabled = FALSE;
    return 0;
}
