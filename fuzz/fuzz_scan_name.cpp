// The directory-scan name rule and the resource name from any bytes.
//
// Input: the bytes up to the first zero byte (all of them when there is none) are a file name for
// CKeyTable::SplitScanName; the first 8 bytes (zero-filled when fewer) are a raw name field, and
// the rest of the input is a string for CResRef's constructors, comparisons and editing. Each
// result is checked against the rules of a resource name: 8 bytes, 'a' to 'z' stored upper case,
// zeros after the first zero byte; AddressSanitizer watches the exactly sized copies.
#include "FuzzCheck.h"
#include "CKeyTable.h"
#include "CResRef.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// The rules every normalised name keeps.
void CheckNormalised(const CResRef& name)
{
    const BYTE* p = name.GetBuffer();
    bool bZero = false;
    for (int i = 0; i < CResRef::SIZE; i++) {
        if (bZero) {
            Check(p[i] == 0);
        }
        Check(!(p[i] >= 'a' && p[i] <= 'z'));
        bZero = bZero || p[i] == 0;
    }
    const CString s = name.GetResRefStr();
    Check(s.GetLength() <= CResRef::SIZE);
    Check(strlen(name.GetTerminated()) == static_cast<size_t>(s.GetLength()));
    Check(name == s);
    Check(name == static_cast<LPCTSTR>(s));
    Check(name.MatchesPrefix(s));
    Check(CResRef(s) == name);
    Check(name.IsEmpty() == (s.GetLength() == 0));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    // The file name: an exactly sized, zero-terminated copy.
    const size_t nNameLength = strnlen(reinterpret_cast<const char*>(pData), nSize);
    std::unique_ptr<char[]> pFile(new char[nNameLength + 1]);
    memcpy(pFile.get(), pData, nNameLength);
    pFile[nNameLength] = '\0';
    CResRef name;
    CString sExtension;
    if (CKeyTable::SplitScanName(pFile.get(), name, sExtension)) {
        CheckNormalised(name);
        Check(name.IsValid());
        Check(sExtension.GetLength() > 0);
        Check(static_cast<size_t>(sExtension.GetLength()) < nNameLength);
        Check(strcmp(pFile.get() + nNameLength - sExtension.GetLength(), sExtension) == 0);
        Check(strchr(pFile.get(), '\\') == nullptr && strchr(pFile.get(), '/') == nullptr);
    } else {
        Check(name.IsEmpty());
    }

    // A raw 8-byte field.
    BYTE raw[CResRef::SIZE] = {};
    memcpy(raw, pData, nSize < sizeof(raw) ? nSize : sizeof(raw));
    std::unique_ptr<BYTE[]> pRaw(new BYTE[CResRef::SIZE]);
    memcpy(pRaw.get(), raw, sizeof(raw));
    CResRef field(pRaw.get());
    CheckNormalised(field);

    // The rest as a string: exactly sized, zero-terminated.
    const size_t nRest = nSize > sizeof(raw) ? nSize - sizeof(raw) : 0;
    std::unique_ptr<char[]> pText(new char[nRest + 1]);
    memcpy(pText.get(), pData + (nSize - nRest), nRest);
    pText[nRest] = '\0';
    CResRef text(pText.get());
    CheckNormalised(text);
    Check(text == pText.get());
    Check((field == pText.get()) == (field == CResRef(pText.get())));
    (void)field.MatchesPrefix(pText.get());

    CResRef appended = field;
    appended.Append(pText.get());
    CheckNormalised(appended);
    Check(appended.MatchesPrefix(field.GetResRefStr()));

    CResRef cleared = text;
    cleared.ClearNonGraphic();
    for (int i = 0; i < CResRef::SIZE; i++) {
        const BYTE c = cleared.GetBuffer()[i];
        Check(c == 0 || (c >= 0x21 && c <= 0x7E));
    }
    cleared.MakeUpper();
    CheckNormalised(cleared);
    return 0;
}
