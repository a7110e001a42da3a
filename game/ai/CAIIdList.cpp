// CAIIdList: loading an IDS list and looking its entries up.
//
// The text: a header line, then lines of a number (decimal, 0x hexadecimal or 0 octal, with an
// optional sign) and a word, separated by white space; a carriage return before the line feed is
// white space. A line that gives no number keeps the previous line's id and word, one that gives
// no word keeps the previous word (the first data line starts from 0 and an empty word). Numbers
// saturate at the limits of a LONG; words are cut at 255 bytes.
#include "CAIIdList.h"

#include <climits>
#include <cstring>

#include "AIStrings.h"

namespace {

BOOL IdListIsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

int IdListDigitValue(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return 99;
}

// One number in the syntax of the scanner's "%i"; FALSE when none starts at p.
BOOL IdListScanNumber(const char*& p, const char* end, LONG& nOut)
{
    const char* q = p;
    while (q < end && IdListIsSpace(*q)) {
        q++;
    }
    BOOL bNegative = FALSE;
    if (q < end && (*q == '+' || *q == '-')) {
        bNegative = *q == '-';
        q++;
    }
    if (q >= end || *q < '0' || *q > '9') {
        return FALSE;
    }
    int nBase = 10;
    if (*q == '0') {
        if (end - q > 2 && (q[1] == 'x' || q[1] == 'X') && IdListDigitValue(q[2]) < 16) {
            nBase = 16;
            q += 2;
        } else {
            nBase = 8;
        }
    }
    long long nValue = 0;
    while (q < end && IdListDigitValue(*q) < nBase) {
        if (nValue <= static_cast<long long>(INT_MAX) + 1) {
            nValue = nValue * nBase + IdListDigitValue(*q);
        }
        q++;
    }
    if (bNegative) {
        nValue = -nValue;
    }
    nOut = static_cast<LONG>(nValue > INT_MAX ? INT_MAX : (nValue < INT_MIN ? INT_MIN : nValue));
    p = q;
    return TRUE;
}

CString IdListTrimmed(const CString& sText)
{
    CString s(sText);
    s.TrimLeft();
    s.TrimRight();
    return s;
}

} // namespace

CAIIdList::CAIIdList()
    : m_idList(10)
    , m_bUseArray(FALSE)
    , m_pIdArray(nullptr)
    , m_nArray(0)
{
}

CAIIdList::CAIIdList(const CResRef& name)
    : CAIIdList()
{
    m_resText.SetResRef(name, TRUE, FALSE);
    ParseList(FALSE);
}

CAIIdList::~CAIIdList()
{
    while (!m_idList.IsEmpty()) {
        delete m_idList.RemoveHead();
    }
    delete[] m_pIdArray;
}

void CAIIdList::LoadList(const CResRef& name, BOOL bDirectArray)
{
    m_resText.SetResRef(name, TRUE, FALSE);
    ParseList(bDirectArray);
}

void CAIIdList::ParseList(BOOL bDirectArray)
{
    if (m_resText.GetResRef().IsEmpty() || m_resText.GetRes() == nullptr) {
        return;
    }
    CString sText;
    if (m_resText.Demand()) {
        sText = m_resText.GetRes()->GetText();
        m_resText.Release();
    }
    ParseText(sText, bDirectArray);
}

void CAIIdList::ParseText(const CString& sText, BOOL bDirectArray)
{
    const char* p = sText;
    const char* end = p + sText.GetLength();
    // The header line is dropped; a text without a line feed holds nothing else.
    const char* pLine = static_cast<const char*>(memchr(p, '\n', static_cast<size_t>(end - p)));
    if (pLine == nullptr) {
        pLine = end;
    } else {
        pLine++;
    }
    LONG nId = 0;
    CString sWord;
    while (pLine < end) {
        const char* pEnd = static_cast<const char*>(memchr(pLine, '\n', static_cast<size_t>(end - pLine)));
        const char* pNext = pEnd != nullptr ? pEnd + 1 : end;
        if (pEnd == nullptr) {
            pEnd = end;
        }
        const char* q = pLine;
        if (IdListScanNumber(q, pEnd, nId)) {
            while (q < pEnd && IdListIsSpace(*q)) {
                q++;
            }
            const char* pWord = q;
            while (q < pEnd && !IdListIsSpace(*q)) {
                q++;
            }
            if (q > pWord) {
                const int nWord = static_cast<int>(q - pWord);
                sWord = CString(pWord, nWord > 255 ? 255 : nWord);
            }
        }
        CAIId* pEntry = new CAIId();
        pEntry->m_id = nId;
        pEntry->m_line = IdListTrimmed(sWord);
        pEntry->m_name = IdListTrimmed(StringLeftOfChar(pEntry->m_line, '('));
        m_idList.AddTail(pEntry);
        pLine = pNext;
    }

    LONG nHighest = 0;
    BOOL bNegative = FALSE;
    POSITION pos = m_idList.GetHeadPosition();
    while (pos != nullptr) {
        const LONG nEntryId = m_idList.GetNext(pos)->m_id;
        if (nEntryId < 0) {
            bNegative = TRUE;
        } else if (nEntryId > nHighest) {
            nHighest = nEntryId;
        }
    }
    delete[] m_pIdArray;
    m_pIdArray = nullptr;
    m_nArray = 0;
    m_bUseArray = bDirectArray && !bNegative;
    // A huge id would make a huge array: then Find walks the list and answers as the array would.
    if (m_bUseArray && nHighest < MAX_ARRAY_ID) {
        m_nArray = nHighest + 1;
        m_pIdArray = new CAIId*[static_cast<size_t>(m_nArray)]();
        pos = m_idList.GetHeadPosition();
        while (pos != nullptr) {
            CAIId* pEntry = m_idList.GetNext(pos);
            m_pIdArray[pEntry->m_id] = pEntry;
        }
    }
}

CAIId* CAIIdList::Find(LONG id) const
{
    if (m_bUseArray) {
        if (m_pIdArray != nullptr) {
            return id > 0 && id < m_nArray ? m_pIdArray[id] : nullptr;
        }
        // The array was asked for but not built: the last entry of the id, as the array holds it.
        CAIId* pFound = nullptr;
        if (id > 0) {
            POSITION pos = m_idList.GetHeadPosition();
            while (pos != nullptr) {
                CAIId* pEntry = m_idList.GetNext(pos);
                if (pEntry->m_id == id) {
                    pFound = pEntry;
                }
            }
        }
        return pFound;
    }
    POSITION pos = m_idList.GetHeadPosition();
    while (pos != nullptr) {
        CAIId* pEntry = m_idList.GetNext(pos);
        if (pEntry->m_id == id) {
            return pEntry;
        }
    }
    return nullptr;
}

CAIId* CAIIdList::Find(const CString& sName, BOOL bCaseSensitive) const
{
    CString sWanted = IdListTrimmed(sName);
    if (!bCaseSensitive) {
        sWanted.MakeUpper();
    }
    POSITION pos = m_idList.GetHeadPosition();
    while (pos != nullptr) {
        CAIId* pEntry = m_idList.GetNext(pos);
        if (bCaseSensitive) {
            if (pEntry->m_name == sWanted) {
                return pEntry;
            }
        } else {
            CString sEntry = pEntry->m_name;
            sEntry.MakeUpper();
            if (sEntry == sWanted) {
                return pEntry;
            }
        }
    }
    return nullptr;
}

BOOL CAIIdList::Demand()
{
    return m_resText.Demand();
}

BOOL CAIIdList::Release()
{
    return m_resText.Release();
}
