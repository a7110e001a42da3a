// The private-profile functions over CPlIniDocument and CPlIniFile.
#include "win32/Ini.h"

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CPlIniFile.h"
#include "PlFilesCommon.h"

namespace {

// Copies a list of strings as "a\0b\0\0" into a buffer of nSize bytes (see Ini.h).
DWORD CopyList(const std::vector<std::string>& items, LPSTR szOut, DWORD nSize)
{
    if (szOut == nullptr || nSize == 0) {
        return 0;
    }
    // One byte has no room for the two closing zeros, so the result is just an empty string.
    if (nSize == 1) {
        szOut[0] = '\0';
        return 0;
    }
    std::string sAll;
    for (const std::string& s : items) {
        sAll.append(s.c_str()); // a name never holds a zero; stop at one if the file had it
        sAll.push_back('\0');
    }
    // Each name already brings its own zero, so one more closes the list: "a" and "bc" make 5
    // bytes, need 6 and return 5.
    if (sAll.size() + 1 <= nSize) {
        memcpy(szOut, sAll.data(), sAll.size());
        szOut[sAll.size()] = '\0';
        // An empty list has no name to supply the first zero, so both are written here.
        if (sAll.empty() && nSize >= 2) {
            szOut[1] = '\0';
        }
        return static_cast<DWORD>(sAll.size());
    }
    // With nSize 5, the list above is cut to "a", a zero and "b", followed by two zeros, and 3 is
    // returned. The last name may thus be incomplete.
    memcpy(szOut, sAll.data(), nSize - 2);
    szOut[nSize - 2] = '\0';
    szOut[nSize - 1] = '\0';
    SetLastError(ERROR_MORE_DATA);
    return nSize - 2;
}

// Copies what fits and always ends it with a zero. Unlike CopyOut in FileQueries.cpp, it returns
// the number of bytes stored, not the size needed.
DWORD CopyString(const std::string& s, LPSTR szOut, DWORD nSize)
{
    if (szOut == nullptr || nSize == 0) {
        return 0;
    }
    // Stops at a zero inside the value, so the length returned matches what the caller sees as a
    // string.
    size_t nLength = strnlen(s.c_str(), s.size());
    // "hello" with nSize 4 stores "hel", returns 3 and sets ERROR_MORE_DATA.
    size_t nCopy = nLength < nSize - 1 ? nLength : nSize - 1;
    memcpy(szOut, s.data(), nCopy);
    szOut[nCopy] = '\0';
    if (nCopy < nLength) {
        SetLastError(ERROR_MORE_DATA);
    }
    return static_cast<DWORD>(nCopy);
}

} // namespace

DWORD GetPrivateProfileString(
    LPCSTR szSection, LPCSTR szKey, LPCSTR szDefault, LPSTR szReturned, DWORD nSize, LPCSTR szFileName)
{
    if (szReturned == nullptr || nSize == 0) {
        return 0;
    }
    std::shared_ptr<const CPlIniDocument> pDoc;
    BOOL bExists = FALSE;
    // An unreadable file is treated like a missing one: the caller gets the default or an empty
    // list.
    if (szFileName == nullptr || !CPlIniFile::Read(szFileName, pDoc, &bExists)) {
        bExists = FALSE;
    }
    // A null section asks for the section names and a null key for the keys of that section; the
    // default plays no part in either.
    if (szSection == nullptr || szKey == nullptr) {
        std::vector<std::string> names;
        if (bExists) {
            if (szSection == nullptr) {
                pDoc->GetSectionNames(names);
            } else {
                pDoc->GetKeyNames(szSection, names);
            }
        }
        return CopyList(names, szReturned, nSize);
    }
    std::string sValue;
    if (!bExists || !pDoc->GetValue(szSection, szKey, sValue)) {
        sValue = szDefault != nullptr ? szDefault : "";
    }
    return CopyString(sValue, szReturned, nSize);
}

// Reads leading blanks, one sign and decimal digits, and stops at the first other character: "
// -12abc" gives 4294967284, which is -12 as a signed number. The default applies only when no
// value is found; a value without digits gives 0.
UINT GetPrivateProfileInt(LPCSTR szSection, LPCSTR szKey, INT nDefault, LPCSTR szFileName)
{
    std::shared_ptr<const CPlIniDocument> pDoc;
    BOOL bExists = FALSE;
    std::string sValue;
    if (szSection == nullptr || szKey == nullptr || szFileName == nullptr
        || !CPlIniFile::Read(szFileName, pDoc, &bExists) || !bExists
        || !pDoc->GetValue(szSection, szKey, sValue)) {
        return static_cast<UINT>(nDefault);
    }
    size_t i = 0;
    while (i < sValue.size() && (sValue[i] == ' ' || sValue[i] == '\t')) {
        ++i;
    }
    BOOL bNegative = FALSE;
    if (i < sValue.size() && (sValue[i] == '-' || sValue[i] == '+')) {
        bNegative = sValue[i] == '-';
        ++i;
    }
    // Unsigned arithmetic: an out-of-range number wraps instead of overflowing.
    UINT nValue = 0;
    while (i < sValue.size() && sValue[i] >= '0' && sValue[i] <= '9') {
        nValue = nValue * 10u + static_cast<UINT>(sValue[i] - '0');
        ++i;
    }
    return bNegative ? 0u - nValue : nValue;
}

BOOL WritePrivateProfileString(LPCSTR szSection, LPCSTR szKey, LPCSTR szValue, LPCSTR szFileName)
{
    if (szSection == nullptr && szKey == nullptr && szValue == nullptr) {
        return TRUE; // every write reaches the file at once, so there is nothing to flush
    }
    // A null key deletes the whole section and makes the value irrelevant, so the value is not
    // checked then.
    if (szFileName == nullptr
        || !CPlIniDocument::IsWritable(szSection, szKey, szKey != nullptr ? szValue : nullptr)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return CPlIniFile::Update(szFileName, [&](CPlIniDocument& doc) -> BOOL {
        if (szKey == nullptr) {
            return doc.DeleteSection(szSection);
        }
        if (szValue == nullptr) {
            return doc.DeleteKey(szSection, szKey);
        }
        return doc.SetValue(szSection, szKey, szValue);
    });
}

// Applies many writes in a single update of the file. Each entry follows the rules of
// WritePrivateProfileString: a null key deletes the section, a null value deletes the key, and an
// entry with all three null is skipped.
BOOL WritePrivateProfileStrings(const PL_INI_WRITE* pWrites, DWORD nWrites, LPCSTR szFileName, int* pnErrno)
{
    int nErrno = 0;
    // Points at a local when the caller wants no errno, so the code below can store through it
    // unconditionally.
    if (pnErrno == nullptr) {
        pnErrno = &nErrno;
    }
    *pnErrno = 0;
    if (szFileName == nullptr || (pWrites == nullptr && nWrites > 0)) {
        *pnErrno = EINVAL;
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // All entries are checked before the update starts, so one bad entry leaves the file as it
    // was.
    for (DWORD i = 0; i < nWrites; ++i) {
        const PL_INI_WRITE& w = pWrites[i];
        if (w.szSection == nullptr && w.szKey == nullptr && w.szValue == nullptr) {
            continue;
        }
        if (!CPlIniDocument::IsWritable(w.szSection, w.szKey, w.szKey != nullptr ? w.szValue : nullptr)) {
            *pnErrno = EINVAL;
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    return CPlIniFile::Update(
        szFileName,
        [&](CPlIniDocument& doc) -> BOOL {
            BOOL bChanged = FALSE;
            // Entries take effect in order, so a section can be deleted and then filled again
            // within one batch.
            for (DWORD i = 0; i < nWrites; ++i) {
                const PL_INI_WRITE& w = pWrites[i];
                if (w.szSection == nullptr && w.szKey == nullptr && w.szValue == nullptr) {
                    continue;
                }
                if (w.szKey == nullptr) {
                    // The |= operator runs the call on its right each time; a short-circuiting ||
                    // would skip the remaining edits after the first change.
                    bChanged |= doc.DeleteSection(w.szSection);
                } else if (w.szValue == nullptr) {
                    bChanged |= doc.DeleteKey(w.szSection, w.szKey);
                } else {
                    bChanged |= doc.SetValue(w.szSection, w.szKey, w.szValue);
                }
            }
            return bChanged;
        },
        pnErrno);
}

// A null name, an unreadable file or a missing file leaves the list empty, so the caller gets 0
// and an empty list.
DWORD GetPrivateProfileSection(LPCSTR szSection, LPSTR szReturned, DWORD nSize, LPCSTR szFileName)
{
    std::shared_ptr<const CPlIniDocument> pDoc;
    BOOL bExists = FALSE;
    std::vector<std::string> entries;
    if (szSection != nullptr && szFileName != nullptr && CPlIniFile::Read(szFileName, pDoc, &bExists)
        && bExists) {
        pDoc->GetSectionEntries(szSection, entries);
    }
    return CopyList(entries, szReturned, nSize);
}

DWORD GetPrivateProfileSectionNames(LPSTR szReturned, DWORD nSize, LPCSTR szFileName)
{
    std::shared_ptr<const CPlIniDocument> pDoc;
    BOOL bExists = FALSE;
    std::vector<std::string> names;
    // Read can succeed for a file that does not exist, so bExists is tested as well before the
    // document is used.
    if (szFileName != nullptr && CPlIniFile::Read(szFileName, pDoc, &bExists) && bExists) {
        pDoc->GetSectionNames(names);
    }
    return CopyList(names, szReturned, nSize);
}
