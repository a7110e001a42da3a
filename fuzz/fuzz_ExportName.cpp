// The character file names the two exports derive from the player's text: the generation
// screen's and the record screen's.
//
// Input: the first byte chooses double-byte text (bit 0) and, with it, the code page of the lead
// bytes (bit 1: 936, else 932); the rest, up to its first zero byte, is the text. Neither name
// holds a forbidden character or, with double-byte text, a lead byte; each is at most 8 bytes and
// empty only for a text of blanks. The generation's name is never a reserved device name; the
// record's is one only as its first 8 bytes with the underscore appended ("con" gives "con_").
// AddressSanitizer watches the exactly sized copy of the text.
#include "CScreenCharacter.h"
#include "CScreenCreateChar.h"
#include "FuzzCheck.h"
#include "win32/Nls.h"
#include "win32/TestHooks.h"

#include <cstring>
#include <memory>

namespace {

// The promises both names keep.
void CheckName(const CString& sName, BOOL bDoubleByte, bool bBlank)
{
    const int nLength = sName.GetLength();
    Check(nLength <= 8);
    Check(strlen(static_cast<const char*>(sName)) == static_cast<size_t>(nLength));
    for (int i = 0; i < nLength; i++) {
        const BYTE c = static_cast<BYTE>(sName[i]);
        Check(strchr(".?:<>|*/\\\"", c) == nullptr || c == 0);
        Check(!(bDoubleByte && IsDBCSLeadByte(c)));
    }
    // Only blanks (or nothing) trim to an empty name.
    Check((nLength == 0) == bBlank);
}

BOOL IsDeviceName(const CString& sName)
{
    return sName.CompareNoCase("aux") == 0 || sName.CompareNoCase("con") == 0
        || sName.CompareNoCase("prn") == 0;
}

} // namespace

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
    bool bBlank = true;
    for (size_t i = 0; i < nText; i++) {
        bBlank = bBlank && strchr(" \t\r\n\v\f", pText[i]) != nullptr;
    }

    const CString sText(pText.get());
    const CString sCreated = CScreenCreateChar::MakeExportName(sText, bDoubleByte);
    CheckName(sCreated, bDoubleByte, bBlank);
    Check(!IsDeviceName(sCreated));

    const CString sRecorded = CScreenCharacter::CleanExportName(sText, bDoubleByte);
    CheckName(sRecorded, bDoubleByte, bBlank);
    Check(!IsDeviceName(sRecorded));
    // The two cleanings differ only in the reserved names: the record keeps them with an
    // underscore appended.
    if (sRecorded != sCreated) {
        Check(sCreated == "_" && sRecorded.GetLength() == 4 && sRecorded[3] == '_'
            && IsDeviceName(sRecorded.Left(3)));
    }
    return 0;
}
