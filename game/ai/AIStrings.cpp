// Text splitters of the script and identifier-list code.
#include "AIStrings.h"

#include "CTessel.h"
#include "win32/Nls.h"

namespace {

// The index of the first separator byte that is not part of a double-byte character; -1 when none.
int FindSeparator(const CString& sText, char cSeparator)
{
    const BOOL bDBCS = g_pTessel != nullptr && g_pTessel->m_bDBCSEnabled;
    const int nLength = sText.GetLength();
    const char* psz = sText;
    for (int i = 0; i < nLength; i++) {
        if (bDBCS && IsDBCSLeadByte(static_cast<BYTE>(psz[i]))) {
            i++;
            continue;
        }
        if (psz[i] == cSeparator) {
            return i;
        }
    }
    return -1;
}

} // namespace

CString StringLeftOfChar(const CString& sText, char cSeparator)
{
    const int n = FindSeparator(sText, cSeparator);
    return n < 0 ? sText : sText.Left(n);
}

CString StringRightOfChar(const CString& sText, char cSeparator)
{
    const int n = FindSeparator(sText, cSeparator);
    return n < 0 ? CString() : sText.Mid(n + 1);
}
