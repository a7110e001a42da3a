// C2DArray: parsing of 2DA texts and lookups by name and by position.
#include "C2DArray.h"

#include <algorithm>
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

    // The same upper-casing of s into sBuffer (which keeps its room from one call to the next),
    // for a lookup that needs the upper-case name only while it searches. A name without a byte
    // a-z is its own upper case (no byte changes, whatever the double-byte characters): it is
    // searched as it stands, uncopied.
    std::string_view Upper(const CString& s, std::string& sBuffer) const
    {
        const std::string_view sName(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
        if (std::none_of(sName.begin(), sName.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
            return sName;
        }
        sBuffer.assign(static_cast<const char*>(s), static_cast<size_t>(s.GetLength()));
        char* p = sBuffer.data();
        const char* e = p + sBuffer.size();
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
        return sBuffer;
    }

private:
    BOOL m_bDBCS;
};

BOOL DBCSEnabled() { return g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled; }

std::string_view View(const CString& s) { return std::string_view(s, static_cast<size_t>(s.GetLength())); }

// An open-addressing table of the names' indices (slots hold index + 1, 0 is free): a power of
// two at least twice the number of names, each name at its hash or after it. Only the first
// index of a name is entered, so a lookup finds the first column or row of that name.
void IndexNames(const std::vector<CString>& aNames, std::vector<INT>& aSlots)
{
    size_t nSize = 4;
    while (nSize < aNames.size() * 2) {
        nSize *= 2;
    }
    aSlots.assign(nSize, 0);
    for (size_t i = 0; i < aNames.size(); i++) {
        const std::string_view sName = View(aNames[i]);
        size_t n = std::hash<std::string_view>()(sName) & (nSize - 1);
        while (aSlots[n] != 0 && View(aNames[static_cast<size_t>(aSlots[n] - 1)]) != sName) {
            n = (n + 1) & (nSize - 1);
        }
        if (aSlots[n] == 0) {
            aSlots[n] = static_cast<INT>(i + 1);
        }
    }
}

// The index of the first name equal to sName (aSlots from IndexNames); -1 when there is none.
int FindName(const std::vector<CString>& aNames, const std::vector<INT>& aSlots, std::string_view sName)
{
    if (aSlots.empty()) {
        return -1;
    }
    const size_t nMask = aSlots.size() - 1;
    for (size_t n = std::hash<std::string_view>()(sName) & nMask; aSlots[n] != 0; n = (n + 1) & nMask) {
        const size_t i = static_cast<size_t>(aSlots[n] - 1);
        if (View(aNames[i]) == sName) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

C2DArray::C2DArray()
    : m_nColumns(0)
    , m_nRows(0)
{
}

C2DArray::~C2DArray()
{
    // m_resText gives back its request and its use of the resource object.
    FreeCellStrings();
}

void C2DArray::BuildNameIndex()
{
    IndexNames(m_aColumnNames, m_aColumnIndex);
    IndexNames(m_aRowNames, m_aRowIndex);
}

void C2DArray::FreeCellStrings()
{
    if (m_apCellStrings != nullptr) {
        for (size_t i = 0; i < m_aCells.size(); i++) {
            delete m_apCellStrings[i].load(std::memory_order_relaxed);
        }
        m_apCellStrings.reset();
    }
}

void C2DArray::Clear()
{
    FreeCellStrings();
    m_aColumnIndex.clear();
    m_aRowIndex.clear();
    m_aColumnNames.clear();
    m_aRowNames.clear();
    m_aCells.clear();
    m_aRowStart.clear();
    m_sText.clear();
    m_aColumnIndex.shrink_to_fit();
    m_aRowIndex.shrink_to_fit();
    m_aColumnNames.shrink_to_fit();
    m_aRowNames.shrink_to_fit();
    m_aCells.shrink_to_fit();
    m_aRowStart.shrink_to_fit();
    m_sText.shrink_to_fit();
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
    std::string& sCopy = m_sText;
    sCopy.assign(pText, strnlen(pText, static_cast<size_t>(nLength)));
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

    // The rows. Room for them at once: at most one row per line left, and at most as many cells
    // in a row as it has columns or as half its bytes (each cell is a byte and a separator), plus
    // the whole rest of the line.
    const size_t nColumns = m_aColumnNames.size();
    const size_t nLines = std::min(static_cast<size_t>(std::count(p, pEnd, '\n')) + 1, static_cast<size_t>(MAX_COUNT));
    m_aRowNames.reserve(nLines);
    m_aRowStart.reserve(nLines + 1);
    m_aCells.reserve(std::min(nColumns * nLines, static_cast<size_t>(pEnd - p) / 2 + 2 * nLines));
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
            m_aCells.push_back({ static_cast<INT>(pRest - sCopy.data()), static_cast<INT>(eRest - pRest) });
            nColumn = 1;
            const char* pToken;
            const char* eToken;
            scan.NextToken(q, eRest, pToken, eToken);
        }
        while (q < eRest && nColumn < nColumns) {
            const char* pToken;
            const char* eToken;
            scan.NextToken(q, eRest, pToken, eToken);
            m_aCells.push_back({ static_cast<INT>(pToken - sCopy.data()), static_cast<INT>(eToken - pToken) });
            nColumn++;
        }
    }
    m_nRows = static_cast<SHORT>(m_aRowNames.size());
    m_aRowStart.push_back(static_cast<INT>(m_aCells.size()));
    m_apCellStrings = std::make_unique<std::atomic<CString*>[]>(m_aCells.size());
    BuildNameIndex();
}

const CString& C2DArray::CellString(size_t i) const
{
    std::atomic<CString*>& slot = m_apCellStrings[i];
    CString* pString = slot.load(std::memory_order_acquire);
    if (pString != nullptr) {
        return *pString;
    }
    const SCell& cell = m_aCells[i];
    auto pNew = std::make_unique<CString>(m_sText.data() + cell.nOffset, static_cast<int>(cell.nLength));
    if (slot.compare_exchange_strong(pString, pNew.get(), std::memory_order_acq_rel, std::memory_order_acquire)) {
        return *pNew.release();
    }
    return *pString; // another reader made it first
}

const CString& C2DArray::CellAt(int x, int y) const
{
    const INT nFirst = m_aRowStart[static_cast<size_t>(y)];
    const INT nPresent = m_aRowStart[static_cast<size_t>(y) + 1] - nFirst;
    if (x >= nPresent) {
        return EmptyCell();
    }
    return CellString(static_cast<size_t>(nFirst + x));
}

std::string_view C2DArray::CellText(int x, int y) const
{
    const INT nFirst = m_aRowStart[static_cast<size_t>(y)];
    const INT nPresent = m_aRowStart[static_cast<size_t>(y) + 1] - nFirst;
    if (x >= nPresent) {
        return std::string_view();
    }
    const SCell& cell = m_aCells[static_cast<size_t>(nFirst + x)];
    return std::string_view(m_sText.data() + cell.nOffset, static_cast<size_t>(cell.nLength));
}

const CString& C2DArray::GetAt(const CString& sColumn, const CString& sRow) const
{
    const CScanner scan(DBCSEnabled());
    std::string sBuffer;
    const int x = FindName(m_aColumnNames, m_aColumnIndex, scan.Upper(sColumn, sBuffer));
    if (x < 0) {
        return m_sDefault;
    }
    const int y = FindName(m_aRowNames, m_aRowIndex, scan.Upper(sRow, sBuffer));
    if (y < 0) {
        return m_sDefault;
    }
    return CellAt(x, y);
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
    // The comparisons are strcmp's: the value up to its first zero byte (cells hold none).
    const std::string_view sWanted(sUpper, strlen(sUpper));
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
            if (CellText(x, y) == sWanted) {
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
