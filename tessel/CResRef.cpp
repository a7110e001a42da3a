// CResRef: the 8-byte resource name.
#include "CResRef.h"

#include "CTessel.h"

#include <cstring>

namespace {

// Only the ASCII letters a to z are folded, so 'q' (0x71) becomes 'Q' (0x51), while bytes from
// 0x80 up pass through unchanged whatever the locale.
inline BYTE FoldByte(BYTE c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<BYTE>(c - 0x20) : c;
}

} // namespace

CResRef::CResRef()
{
    memset(m_resRef, 0, sizeof(m_resRef));
}

CResRef::CResRef(const CString& sName)
{
    SetFromText(static_cast<LPCTSTR>(sName));
}

CResRef::CResRef(const char* szName)
{
    SetFromText(szName);
}

// Raw names carry no length, so pRaw must point to at least sizeof(m_resRef) readable bytes; null
// gives the empty name.
CResRef::CResRef(const BYTE* pRaw)
{
    if (pRaw == nullptr) {
        memset(m_resRef, 0, sizeof(m_resRef));
        return;
    }
    memcpy(m_resRef, pRaw, sizeof(m_resRef));
    MakeUpper();
}

// Zeroing first pads short names, which the memcmp between two names relies on. Characters past
// SIZE are dropped without notice.
void CResRef::SetFromText(const char* szName)
{
    memset(m_resRef, 0, sizeof(m_resRef));
    if (szName == nullptr) {
        return;
    }
    for (int i = 0; i < SIZE && szName[i] != '\0'; i++) {
        m_resRef[i] = FoldByte(static_cast<BYTE>(szName[i]));
    }
}

CResRef CResRef::operator=(const CString& sName)
{
    SetFromText(static_cast<LPCTSTR>(sName));
    return *this;
}

CResRef CResRef::operator=(const char* szName)
{
    SetFromText(szName);
    return *this;
}

CResRef CResRef::operator=(const BYTE* pRaw)
{
    *this = CResRef(pRaw);
    return *this;
}

CResRef CResRef::operator=(const CResRef& other)
{
    memcpy(m_resRef, other.m_resRef, sizeof(m_resRef));
    return *this;
}

// Ignores case, takes null as the empty name and looks at no more than SIZE characters, so
// "abcdefghi" equals a stored "ABCDEFGH".
BOOL CResRef::operator==(const char* szName) const
{
    if (szName == nullptr) {
        return m_resRef[0] == 0;
    }
    for (int i = 0; i < SIZE; i++) {
        BYTE a = FoldByte(m_resRef[i]);
        BYTE b = FoldByte(static_cast<BYTE>(szName[i]));
        if (a != b) {
            return FALSE;
        }
        if (a == 0) {
            // The string's terminator met a fill byte.
            return TRUE;
        }
    }
    return TRUE;
}

BOOL CResRef::operator==(const CString& sName) const
{
    return *this == static_cast<LPCTSTR>(sName);
}

// A plain byte compare is enough because text and raw input are both folded to upper case and
// zero-padded when they are stored.
BOOL CResRef::operator==(const CResRef& other) const
{
    return memcmp(m_resRef, other.m_resRef, sizeof(m_resRef)) == 0;
}

BOOL CResRef::MatchesPrefix(const char* szPrefix) const
{
    if (szPrefix == nullptr) {
        return TRUE;
    }
    size_t n = strnlen(szPrefix, SIZE);
    for (size_t i = 0; i < n; i++) {
        if (FoldByte(m_resRef[i]) != FoldByte(static_cast<BYTE>(szPrefix[i]))) {
            return FALSE;
        }
    }
    return TRUE;
}

CString CResRef::GetResRefStr() const
{
    const char* pch = reinterpret_cast<const char*>(m_resRef);
    // A name that fills all SIZE bytes has no terminator, so the length has to be bounded here.
    return CString(pch, static_cast<int>(strnlen(pch, SIZE)));
}

void CResRef::CopyToString(CString& sOut) const
{
    sOut = GetResRefStr();
}

CResRef::Terminated CResRef::GetTerminated() const
{
    Terminated t;
    memcpy(t.m_szText, m_resRef, SIZE);
    t.m_szText[SIZE] = '\0';
    return t;
}

void CResRef::CopyToBytes(BYTE* pDst) const
{
    memcpy(pDst, m_resRef, sizeof(m_resRef));
}

// Bytes after the first zero are cleared as well as folded before it: 'a', 'b', 0, 'x' becomes
// 'A', 'B', 0, 0. Otherwise two equal names could differ in their leftover bytes.
void CResRef::MakeUpper()
{
    int i = 0;
    for (; i < SIZE && m_resRef[i] != 0; i++) {
        m_resRef[i] = FoldByte(m_resRef[i]);
    }
    for (; i < SIZE; i++) {
        m_resRef[i] = 0;
    }
}

CResRef CResRef::Append(const char* szSuffix)
{
    // Only the first 8 characters of the joined text survive, so the suffix is read no further.
    char szText[SIZE + 1];
    const char* pch = reinterpret_cast<const char*>(m_resRef);
    size_t n = strnlen(pch, SIZE);
    memcpy(szText, pch, n);
    if (szSuffix != nullptr) {
        for (size_t i = 0; n < SIZE && szSuffix[i] != '\0'; i++) {
            szText[n++] = szSuffix[i];
        }
    }
    szText[n] = '\0';
    // The joined text sits in a local buffer because SetFromText zeroes m_resRef before it reads
    // its argument. "SPELLS" plus "abc" ends as "SPELLSAB".
    SetFromText(szText);
    return *this;
}

void CResRef::ClearNonGraphic()
{
    for (BYTE& c : m_resRef) {
        if (c < 0x21 || c > 0x7E) {
            c = 0;
        }
    }
}

// The font "STATES2" always draws from its image, whatever Windows font face the application uses.
BOOL CTessel::OverrideWindowsFont(const CResRef& cFontResRef)
{
    return cFontResRef == CResRef("STATES2");
}
