// C2DArray: parsing of 2DA texts and lookups by name and by position.
#include "C2DArray.h"

#include <cstring>
#include <string>

#include "CTessel.h"
#include "RuleNumbers.h"
#include "win32/Nls.h"

namespace {

// The empty cell a short row answers for the columns it does not reach.
const CString& EmptyCell()
{
    static const CString s_sEmpty;
    return s_sEmpty;
}

BOOL IsTrimSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Byte-level scanning of the text copy, aware of double-byte characters while the application's
// flag is set: a lead byte and the byte after it form one character, never a separator.
class CScanner {
public:
    explicit CScanner(BOOL bDBCS)
        : m_bDBCS(bDBCS)
    {
    }

    BOOL IsLead(char c) const { return m_bDBCS && IsDBCSLeadByte(static_cast<BYTE>(c)); }

    // The position after the character at p (never past e).
    const char* Next(const char* p, const char* e) const
    {
        const char* q = p + (IsLead(*p) ? 2 : 1);
        return q < e ? q : e;
    }

    // The first byte c at or after p that is not part of a double-byte character; e when none.
    const char* FindChar(const char* p, const char* e, char c) const
    {
        while (p < e && *p != c) {
            p = Next(p, e);
        }
        return p;
    }

    // Trims white space on both sides of [p, e).
    void Trim(const char*& p, const char*& e) const
    {
        while (p < e && IsTrimSpace(*p)) {
            p++;
        }
        const char* pEnd = p;
        for (const char* q = p; q < e; q = Next(q, e)) {
            if (!IsTrimSpace(*q)) {
                pEnd = Next(q, e);
            }
        }
        e = pEnd;
    }

    // The next token of the trimmed range [p, e): up to the first space; p moves past the token
    // and the white space after it.
    void NextToken(const char*& p, const char* e, const char*& pToken, const char*& eToken) const
    {
        pToken = p;
        eToken = FindChar(p, e, ' ');
        p = eToken;
        while (p < e && IsTrimSpace(*p)) {
            p++;
        }
    }

    // Upper-cases the single-byte letters a-z, leaving the bytes of double-byte characters.
    void MakeUpper(CString& s) const
    {
        const int nLength = s.GetLength();
        char* p = s.GetBuffer(nLength);
        const char* e = p + nLength;
        for (char* q = p; q < e;) {
            if (IsLead(*q)) {
                q += 2;
                continue;
            }
            if (*q >= 'a' && *q <= 'z') {
                *q = static_cast<char>(*q - ('a' - 'A'));
            }
            q++;
        }
        s.ReleaseBuffer(nLength);
    }

    CString Upper(const char* p, const char* e) const
    {
        CString s(p, static_cast<int>(e - p));
        MakeUpper(s);
        return s;
    }

private:
    BOOL m_bDBCS;
};

BOOL DBCSEnabled() { return g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled; }

} // namespace

C2DArray::C2DArray()
    : m_nColumns(0)
    , m_nRows(0)
{
}

C2DArray::~C2DArray()
{
    // m_resText gives back its request and its use of the resource object.
}

void C2DArray::BuildNameIndex()
{
    // emplace keeps the first index of a name: lookups find the first column and row of a name.
    m_mapColumns.reserve(m_aColumnNames.size());
    for (size_t x = 0; x < m_aColumnNames.size(); x++) {
        m_mapColumns.emplace(static_cast<const char*>(m_aColumnNames[x]), static_cast<int>(x));
    }
    m_mapRows.reserve(m_aRowNames.size());
    for (size_t y = 0; y < m_aRowNames.size(); y++) {
        m_mapRows.emplace(static_cast<const char*>(m_aRowNames[y]), static_cast<int>(y));
    }
}

void C2DArray::Clear()
{
    m_mapColumns.clear();
    m_mapRows.clear();
    m_aColumnNames.clear();
    m_aRowNames.clear();
    m_aCells.clear();
    m_aRowStart.clear();
    m_aColumnNames.shrink_to_fit();
    m_aRowNames.shrink_to_fit();
    m_aCells.shrink_to_fit();
    m_aRowStart.shrink_to_fit();
}

void C2DArray::Load(const CResRef& name) { LoadText(name, FALSE); }

void C2DArray::LoadWithRowText(const CResRef& name) { LoadText(name, TRUE); }

void C2DArray::LoadText(const CResRef& name, BOOL bRowText)
{
    Clear();
    // Another name gives back the request on the held resource and takes one on the new one; the
    // same name keeps the object and its one request.
    m_resText.SetResRef(name, TRUE, FALSE);
    if (m_resText.GetRes() == nullptr) {
        m_nColumns = 0;
        m_nRows = 0;
        return;
    }
    CString sText;
    if (m_resText.GetData() != nullptr) {
        sText = m_resText.GetRes()->GetText();
    }
    m_resText.ReleaseData();
    Parse(sText, sText.GetLength(), bRowText);
}

void C2DArray::Parse(const char* pText, int nLength, BOOL bRowText)
{
    Clear();
    const CScanner scan(DBCSEnabled());

    // The working copy: the text up to its first zero byte, tabs as spaces.
    std::string sCopy(pText, strnlen(pText, static_cast<size_t>(nLength)));
    for (char& c : sCopy) {
        if (c == '\t') {
            c = ' ';
        }
    }
    // A lead byte that is the last byte of the text ends the text: its second byte is missing.
    for (size_t i = 0; i < sCopy.size(); i++) {
        if (scan.IsLead(sCopy[i])) {
            if (i + 1 == sCopy.size()) {
                sCopy.resize(i);
                break;
            }
            i++;
        }
    }

    const char* p = sCopy.data();
    const char* const pEnd = p + sCopy.size();
    // The next line [pLine, eLine); FALSE when no line is left. The text after the last line feed
    // is a line only when it is not empty.
    auto nextLine = [&](const char*& pLine, const char*& eLine) -> BOOL {
        if (p >= pEnd) {
            return FALSE;
        }
        pLine = p;
        eLine = scan.FindChar(p, pEnd, '\n');
        p = eLine < pEnd ? eLine + 1 : pEnd;
        return TRUE;
    };

    const char* pLine;
    const char* eLine;
    // Line 1: skipped.
    if (!nextLine(pLine, eLine)) {
        m_sDefault.Empty();
        m_nColumns = 0;
        m_nRows = 0;
        return;
    }
    // Line 2: the default value.
    m_sDefault.Empty();
    if (nextLine(pLine, eLine)) {
        scan.Trim(pLine, eLine);
        m_sDefault = CString(pLine, static_cast<int>(eLine - pLine));
    }
    // Line 3: the column names.
    if (nextLine(pLine, eLine)) {
        scan.Trim(pLine, eLine);
        const char* q = pLine;
        while (q < eLine && m_aColumnNames.size() < static_cast<size_t>(MAX_COUNT)) {
            const char* pToken;
            const char* eToken;
            scan.NextToken(q, eLine, pToken, eToken);
            m_aColumnNames.push_back(scan.Upper(pToken, eToken));
        }
    }
    m_nColumns = static_cast<SHORT>(m_aColumnNames.size());

    // The rows.
    const size_t nColumns = m_aColumnNames.size();
    while (m_aRowNames.size() < static_cast<size_t>(MAX_COUNT) && nextLine(pLine, eLine)) {
        m_aRowStart.push_back(static_cast<INT>(m_aCells.size()));
        // The name: the part before the first space, not trimmed.
        const char* pSpace = scan.FindChar(pLine, eLine, ' ');
        m_aRowNames.push_back(scan.Upper(pLine, pSpace));
        if (pSpace == eLine || nColumns == 0) {
            continue;
        }
        const char* pRest = pSpace + 1;
        const char* eRest = eLine;
        scan.Trim(pRest, eRest);
        size_t nColumn = 0;
        const char* q = pRest;
        if (bRowText && pRest < eRest) {
            // Column 0 holds the whole rest; the first token is only part of it.
            m_aCells.emplace_back(pRest, static_cast<int>(eRest - pRest));
            nColumn = 1;
            const char* pToken;
            const char* eToken;
            scan.NextToken(q, eRest, pToken, eToken);
        }
        while (q < eRest && nColumn < nColumns) {
            const char* pToken;
            const char* eToken;
            scan.NextToken(q, eRest, pToken, eToken);
            m_aCells.emplace_back(pToken, static_cast<int>(eToken - pToken));
            nColumn++;
        }
    }
    m_nRows = static_cast<SHORT>(m_aRowNames.size());
    m_aRowStart.push_back(static_cast<INT>(m_aCells.size()));
    BuildNameIndex();
}

const CString& C2DArray::CellAt(int x, int y) const
{
    const INT nFirst = m_aRowStart[static_cast<size_t>(y)];
    const INT nPresent = m_aRowStart[static_cast<size_t>(y) + 1] - nFirst;
    if (x >= nPresent) {
        return EmptyCell();
    }
    return m_aCells[static_cast<size_t>(nFirst + x)];
}

const CString& C2DArray::GetAt(const CString& sColumn, const CString& sRow) const
{
    const CScanner scan(DBCSEnabled());
    CString sColumnUpper(sColumn);
    CString sRowUpper(sRow);
    scan.MakeUpper(sColumnUpper);
    scan.MakeUpper(sRowUpper);
    const auto itColumn = m_mapColumns.find(std::string_view(sColumnUpper, sColumnUpper.GetLength()));
    if (itColumn == m_mapColumns.end()) {
        return m_sDefault;
    }
    const auto itRow = m_mapRows.find(std::string_view(sRowUpper, sRowUpper.GetLength()));
    if (itRow == m_mapRows.end()) {
        return m_sDefault;
    }
    return CellAt(itColumn->second, itRow->second);
}

const CString& C2DArray::GetAtPoint(const CPoint& pt) const
{
    if (pt.x < 0 || pt.y < 0 || pt.x >= m_nColumns || pt.y >= m_nRows) {
        return m_sDefault;
    }
    return CellAt(pt.x, pt.y);
}

INT C2DArray::GetIntAtPoint(const CPoint& pt) const { return RuleAtoi(GetAtPoint(pt)); }

int C2DArray::Search(const CString& sValue, BOOL bLabels, int& xFound, int& yFound) const
{
    const CScanner scan(DBCSEnabled());
    CString sUpper(sValue);
    scan.MakeUpper(sUpper);
    const BOOL bNames = (bLabels == 1);
    for (int x = 0; x < m_nColumns; x++) {
        if (bNames && strcmp(m_aColumnNames[static_cast<size_t>(x)], sUpper) == 0) {
            xFound = x;
            yFound = -1;
            return 2;
        }
        for (int y = 0; y < m_nRows; y++) {
            if (bNames && x == 0 && strcmp(m_aRowNames[static_cast<size_t>(y)], sUpper) == 0) {
                xFound = -1;
                yFound = y;
                return 3;
            }
            if (strcmp(CellAt(x, y), sUpper) == 0) {
                xFound = x;
                yFound = y;
                return 1;
            }
        }
    }
    return 0;
}

BOOL C2DArray::Find(const CString& sValue, CPoint& pt, BOOL bLabels) const
{
    int x = 0;
    int y = 0;
    if (Search(sValue, bLabels, x, y) == 0) {
        return FALSE;
    }
    pt.x = x;
    pt.y = y;
    return TRUE;
}

BOOL C2DArray::FindLabels(const CString& sValue, CString& sColumn, CString& sRow, BOOL bLabels) const
{
    int x = 0;
    int y = 0;
    switch (Search(sValue, bLabels, x, y)) {
    case 1:
        sColumn = m_aColumnNames[static_cast<size_t>(x)];
        sRow = m_aRowNames[static_cast<size_t>(y)];
        return TRUE;
    case 2:
        sColumn = m_aColumnNames[static_cast<size_t>(x)];
        sRow.Empty();
        return TRUE;
    case 3:
        sColumn.Empty();
        sRow = m_aRowNames[static_cast<size_t>(y)];
        return TRUE;
    default:
        return FALSE;
    }
}
