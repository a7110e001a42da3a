// TEMPORARY (replaced by a later issue): platform services not offered by the platform layer yet
// (see the header).
#include "TsPlatformPending.h"

#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

// Built on first call, so the table and its lock are usable even from another file's static
// initialisers.
std::mutex& StringTableMutex()
{
    static std::mutex s_mutex;
    return s_mutex;
}

std::map<UINT, std::string>& StringTable()
{
    static std::map<UINT, std::string> s_table;
    return s_table;
}

} // namespace

int LoadString(HINSTANCE /*hInstance*/, UINT nId, LPSTR szBuffer, int nBufferMax)
{
    if (szBuffer == NULL || nBufferMax <= 0) {
        return 0;
    }
    // Held until the copy is done, since a concurrent TsSetStringTableEntry could erase or
    // reassign the string that the iterator refers to.
    std::lock_guard<std::mutex> lock(StringTableMutex());
    auto it = StringTable().find(nId);
    if (it == StringTable().end()) {
        szBuffer[0] = '\0';
        return 0;
    }
    size_t nCopy = it->second.size();
    // One byte is kept for the terminator: "Hello" with nBufferMax 4 is stored as "Hel" and
    // returns 3.
    if (nCopy > static_cast<size_t>(nBufferMax - 1)) {
        nCopy = static_cast<size_t>(nBufferMax - 1);
    }
    memcpy(szBuffer, it->second.data(), nCopy);
    szBuffer[nCopy] = '\0';
    return static_cast<int>(nCopy);
}

// Stores its own copy of szText, replacing any earlier entry for nId; NULL removes the entry,
// after which LoadString returns 0 and an empty string.
void TsSetStringTableEntry(UINT nId, const char* szText)
{
    std::lock_guard<std::mutex> lock(StringTableMutex());
    if (szText == NULL) {
        StringTable().erase(nId);
    } else {
        StringTable()[nId] = szText;
    }
}

DWORD GetFileVersionInfoSize(LPCSTR /*szFileName*/, LPDWORD pdwHandle)
{
    if (pdwHandle != NULL) {
        *pdwHandle = 0;
    }
    return 0;
}

BOOL GetFileVersionInfo(LPCSTR /*szFileName*/, DWORD /*dwHandle*/, DWORD /*dwLength*/, LPVOID /*pData*/)
{
    return FALSE;
}

// Clears both outputs before failing, so a caller that ignores the result finds a null pointer and
// zero length.
BOOL VerQueryValue(LPCVOID /*pBlock*/, LPCSTR /*szSubBlock*/, LPVOID* ppBuffer, UINT* puLength)
{
    if (ppBuffer != NULL) {
        *ppBuffer = NULL;
    }
    if (puLength != NULL) {
        *puLength = 0;
    }
    return FALSE;
}
