// The program's string table and version block, kept in memory and filled at start.
#include "win32/Resources.h"

#include <cstring>
#include <strings.h>
#include <map>
#include <mutex>
#include <string>

namespace {

// Guards the version values as well as the string table. Being a function-local static, it is
// built on first use, so a setter may run during static initialisation.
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
    std::lock_guard<std::mutex> lock(StringTableMutex());
    auto it = StringTable().find(nId);
    if (it == StringTable().end()) {
        szBuffer[0] = '\0';
        return 0;
    }
    // One byte is kept for the terminator: with nBufferMax 4, "Hello" is stored as "Hel" and 3 is
    // returned.
    size_t nCopy = it->second.size();
    if (nCopy > static_cast<size_t>(nBufferMax - 1)) {
        nCopy = static_cast<size_t>(nBufferMax - 1);
    }
    memcpy(szBuffer, it->second.data(), nCopy);
    szBuffer[nCopy] = '\0';
    return static_cast<int>(nCopy);
}

void PlSetStringTableEntry(UINT nId, const char* szText)
{
    std::lock_guard<std::mutex> lock(StringTableMutex());
    // Null removes the entry. An empty text keeps one, but LoadString returns 0 and an empty
    // string for both.
    if (szText == NULL) {
        StringTable().erase(nId);
    } else {
        StringTable()[nId] = szText;
    }
}

namespace {

// Callers hold StringTableMutex. The map is ordered by name, so the same values give the same
// block each time.
std::map<std::string, std::string>& VersionValues()
{
    static std::map<std::string, std::string> s_values;
    return s_values;
}

// The block: the values as "name\0value\0" pairs, ended by one more zero byte.
std::string ComposeVersionBlock()
{
    // A single value "A" = "1" gives five bytes: A, 0, 1, 0, 0.
    std::string sBlock;
    for (const auto& [sName, sValue] : VersionValues()) {
        sBlock.append(sName).push_back('\0');
        sBlock.append(sValue).push_back('\0');
    }
    sBlock.push_back('\0');
    return sBlock;
}

const char VERSION_STRING_PREFIX[] = "\\StringFileInfo\\040904B0\\";

} // namespace

void PlSetVersionValue(const char* szName, const char* szValue)
{
    // An empty name would put a zero byte where VerQueryValue expects a name, ending its walk
    // before the values behind it.
    if (szName == NULL || *szName == '\0') {
        return;
    }
    std::lock_guard<std::mutex> lock(StringTableMutex());
    if (szValue == NULL) {
        VersionValues().erase(szName);
    } else {
        VersionValues()[szName] = szValue;
    }
}

DWORD GetFileVersionInfoSize(LPCSTR /*szFileName*/, LPDWORD pdwHandle)
{
    if (pdwHandle != NULL) {
        *pdwHandle = 0;
    }
    std::lock_guard<std::mutex> lock(StringTableMutex());
    // The empty case is tested apart because even a block without values is one byte long.
    return VersionValues().empty() ? 0 : static_cast<DWORD>(ComposeVersionBlock().size());
}

BOOL GetFileVersionInfo(LPCSTR /*szFileName*/, DWORD /*dwHandle*/, DWORD dwLength, LPVOID pData)
{
    if (pData == NULL) {
        return FALSE;
    }
    std::lock_guard<std::mutex> lock(StringTableMutex());
    if (VersionValues().empty()) {
        return FALSE;
    }
    // Composed afresh, not kept from the size query: if values grew between the two calls,
    // dwLength is too small and the call fails without writing.
    const std::string sBlock = ComposeVersionBlock();
    if (dwLength < sBlock.size()) {
        return FALSE;
    }
    memcpy(pData, sBlock.data(), sBlock.size());
    return TRUE;
}

// Works on the caller's block alone and so takes no lock. The result points into that block and
// lives only as long as it does. Both outputs are cleared first, so a failed lookup leaves null
// and 0.
BOOL VerQueryValue(LPCVOID pBlock, LPCSTR szSubBlock, LPVOID* ppBuffer, UINT* puLength)
{
    if (ppBuffer != NULL) {
        *ppBuffer = NULL;
    }
    if (puLength != NULL) {
        *puLength = 0;
    }
    const size_t nPrefix = sizeof(VERSION_STRING_PREFIX) - 1;
    // The prefix matches in any letter case, but the value name after it must match exactly.
    if (pBlock == NULL || szSubBlock == NULL || strncasecmp(szSubBlock, VERSION_STRING_PREFIX, nPrefix) != 0) {
        return FALSE;
    }
    const char* szWanted = szSubBlock + nPrefix;
    const char* p = static_cast<const char*>(pBlock);
    // Only name positions are tested for the end mark, so an empty value does not stop the walk.
    while (*p != '\0') {
        const char* szName = p;
        const char* szValue = szName + strlen(szName) + 1;
        if (strcmp(szName, szWanted) == 0) {
            if (ppBuffer != NULL) {
                *ppBuffer = const_cast<char*>(szValue);
            }
            if (puLength != NULL) {
                *puLength = static_cast<UINT>(strlen(szValue) + 1);
            }
            return TRUE;
        }
        p = szValue + strlen(szValue) + 1;
    }
    return FALSE;
}
