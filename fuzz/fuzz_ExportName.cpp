// The character file name the generation screen's export derives from the player's text.
//
// Input: the first byte chooses double-byte text (bit 0) and, with it, the code page of the lead
// bytes (bit 1: 936, else 932); the rest, up to its first zero byte, is the text. The name never
// holds a forbidden character or, with double-byte text, a lead byte; it is at most 8 bytes, is
// not a reserved device name, and is empty only for a text of blanks. AddressSanitizer watches
// the exactly sized copy of the text.
#include "CScreenCreateChar.h"
#include "FuzzCheck.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize == 0) {
        return 0;
    }
    const BOOL bDoubleByte = (pData[0] & 1) != 0;
    PlHookCodePage((pData[0] & 2) != 0 ? 936 : 932);
    const size_t nText = strnlen(reinterpret_cast<const char*>(pData + 1), nSize - 1);
    std::unique_ptr<char[]> pText(new char[nText + 1]);
    memcpy(pText.get(), pData + 1, nText);
    pText[nText] = '\0';

    const CString sName = CScreenCreateChar::MakeExportName(CString(pText.get()), bDoubleByte);
    const int nLength = sName.GetLength();
    Check(nLength <= 8);
    Check(strlen(static_cast<const char*>(sName)) == static_cast<size_t>(nLength));
    for (int i = 0; i < nLength; i++) {
        const BYTE c = static_cast<BYTE>(sName[i]);
        Check(strchr(".?:<>|*/\\\"", c) == nullptr || c == 0);
        Check(!(bDoubleByte && IsDBCSLeadByte(c)));
    }
    Check(sName.CompareNoCase("aux") != 0 && sName.CompareNoCase("con") != 0
        && sName.CompareNoCase("prn") != 0);
    // Only blanks (or nothing) trim to an empty name.
    bool bBlank = true;
    for (size_t i = 0; i < nText; i++) {
        bBlank = bBlank && strchr(" \t\r\n\v\f", pText[i]) != nullptr;
    }
    Check((nLength == 0) == bBlank);
    return 0;
}
