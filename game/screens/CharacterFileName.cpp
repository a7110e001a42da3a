// The byte cleaning of character file names (CharacterFileName.h).
#include "CharacterFileName.h"

#include "win32/Nls.h"

#include <cstring>

void ReplaceForbiddenNameBytes(CString& sName, BOOL bDoubleByte)
{
    static const char FORBIDDEN[] = ".?:<>|*/\\\"";
    const INT nLength = sName.GetLength();
    for (INT i = 0; i < nLength; i++) {
        const BYTE c = static_cast<BYTE>(sName[i]);
        if (bDoubleByte && IsDBCSLeadByte(c)) {
            // A lead byte that ends the text has no byte after it.
            sName.SetAt(i, '_');
            if (i + 1 < nLength) {
                i++;
                sName.SetAt(i, '_');
            }
            continue;
        }
        if (c != 0 && strchr(FORBIDDEN, c) != nullptr) {
            sName.SetAt(i, '_');
        }
    }
}

BOOL IsReservedDeviceName(const CString& sName)
{
    return sName.CompareNoCase("aux") == 0 || sName.CompareNoCase("con") == 0
        || sName.CompareNoCase("prn") == 0;
}
