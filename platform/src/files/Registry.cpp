// The registry store over the ini reader and writer.
#include "win32/Registry.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "CPlIniFile.h"
#include "PlFilesCommon.h"
#include "win32/PathResolver.h"

// An open key: the full path of its section ("HKEY_LOCAL_MACHINE\Software\...").
struct PlKey {
    // Fixed when HandOut makes the key, and without a trailing backslash. A path with no backslash
    // at all is a root, which is how KeyExists and RegSetValueEx recognise one.
    std::string m_sPath;
};

namespace {

// Passed to every Read and Update below, so the three roots share one file and are told apart by
// the start of the section name.
const char* const STORE_FILE = ".\\Registry.ini";
const char* const DEFAULT_VALUE_NAME = "@";

// The keys handed out and not yet closed, so that a stale handle is refused.
struct COpenKeys {
    // Guards m_keys, and also keeps a listed PlKey alive while PathOf copies its path.
    std::mutex m_lock;
    // Owns the listed keys: HandOut allocates them, RegCloseKey takes them out and deletes them.
    std::unordered_set<const PlKey*> m_keys;
};

COpenKeys& OpenKeys()
{
    // Allocated once and never destroyed, so keys can still be closed by static destructors while
    // the process exits.
    static COpenKeys* s_pKeys = new COpenKeys;
    return *s_pKeys;
}

const char* RootName(HKEY hKey)
{
    // Roots are compared by handle value and never dereferenced, since no PlKey stands behind
    // them. Another predefined root gives nullptr here and then fails PathOf's open-key test.
    if (hKey == HKEY_CLASSES_ROOT) {
        return "HKEY_CLASSES_ROOT";
    }
    if (hKey == HKEY_CURRENT_USER) {
        return "HKEY_CURRENT_USER";
    }
    if (hKey == HKEY_LOCAL_MACHINE) {
        return "HKEY_LOCAL_MACHINE";
    }
    return nullptr;
}

// The section path of hKey; FALSE for a handle that is neither a root nor open.
BOOL PathOf(HKEY hKey, std::string& sPath)
{
    if (const char* szRoot = RootName(hKey)) {
        sPath = szRoot;
        return TRUE;
    }
    COpenKeys& keys = OpenKeys();
    std::lock_guard<std::mutex> lock(keys.m_lock);
    // The set is searched by address alone, so hKey is dereferenced only once it is known to be
    // open.
    if (hKey == nullptr || keys.m_keys.count(hKey) == 0) {
        return FALSE;
    }
    // Copied under the lock: RegCloseKey must take the same lock to remove the key before deleting
    // it.
    sPath = hKey->m_sPath;
    return TRUE;
}

// Appends a sub-key path ("a\b", slashes allowed, doubled separators ignored) to sPath.
// FALSE for names the store cannot hold.
BOOL AppendSubKey(std::string& sPath, LPCSTR lpSubKey)
{
    // No sub-key means the key itself, so opening a root this way hands out a new handle to the
    // root's path.
    if (lpSubKey == nullptr) {
        return TRUE;
    }
    std::string sPart;
    // The loop also handles the terminator, which flushes the last part. "a//b\" added to
    // "HKEY_CURRENT_USER" gives "HKEY_CURRENT_USER\a\b": empty parts add nothing, so no doubled or
    // trailing separator gets in.
    for (const char* p = lpSubKey;; ++p) {
        if (*p == '\\' || *p == '/' || *p == '\0') {
            if (!sPart.empty()) {
                sPath += '\\';
                sPath += sPart;
                sPart.clear();
            }
            if (*p == '\0') {
                break;
            }
        } else if (*p == '\r' || *p == '\n' || *p == ']') {
            // These characters would break the "[section]" line of the ini file. Parts before the
            // bad one may already be in sPath, so callers must drop it on FALSE.
            return FALSE;
        } else {
            sPart += *p;
        }
    }
    return TRUE;
}

// TRUE when the key is in the store: its section exists, or a section below it does.
BOOL KeyExists(const CPlIniDocument& doc, const std::string& sPath)
{
    if (sPath.find('\\') == std::string::npos) {
        return TRUE; // a root
    }
    if (doc.HasSection(sPath.c_str())) {
        return TRUE;
    }
    std::vector<std::string> sections;
    doc.GetSectionNames(sections);
    // The closing backslash keeps siblings apart: "HKEY_CURRENT_USER\ab" must not count as lying
    // below "HKEY_CURRENT_USER\a".
    std::string sPrefix = sPath + "\\";
    for (const std::string& s : sections) {
        if (s.size() > sPrefix.size() && PlCompareNoCase(s.substr(0, sPrefix.size()), sPrefix) == 0) {
            return TRUE;
        }
    }
    return FALSE;
}

LONG HandOut(const std::string& sPath, PHKEY phkResult)
{
    // Each call makes a separate key, even for a path already open, so every successful open or
    // create needs its own RegCloseKey.
    PlKey* pKey = new PlKey { sPath };
    COpenKeys& keys = OpenKeys();
    std::lock_guard<std::mutex> lock(keys.m_lock);
    keys.m_keys.insert(pKey);
    *phkResult = pKey;
    return ERROR_SUCCESS;
}

std::string ValueKey(LPCSTR lpValueName)
{
    // A null and an empty name both mean the key's default value, kept under "@". A value named
    // "@" outright is therefore the same entry.
    return lpValueName == nullptr || *lpValueName == '\0' ? DEFAULT_VALUE_NAME : lpValueName;
}

} // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM, PHKEY phkResult)
{
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *phkResult = nullptr;
    std::string sPath;
    if (!PathOf(hKey, sPath)) {
        return ERROR_INVALID_HANDLE;
    }
    if (!AppendSubKey(sPath, lpSubKey)) {
        // A name the store cannot hold cannot be present, so opening reports it as not found,
        // while RegCreateKeyEx calls it an invalid parameter.
        return ERROR_FILE_NOT_FOUND;
    }
    CPlIniDocument doc;
    BOOL bExists = FALSE;
    if (!CPlIniFile::Read(STORE_FILE, doc, &bExists)) {
        return static_cast<LONG>(GetLastError());
    }
    if (!KeyExists(doc, sPath)) {
        return ERROR_FILE_NOT_FOUND;
    }
    return HandOut(sPath, phkResult);
}

LONG RegCreateKeyEx(HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD, REGSAM, LPSECURITY_ATTRIBUTES,
    PHKEY phkResult, LPDWORD lpdwDisposition)
{
    if (phkResult == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    *phkResult = nullptr;
    std::string sPath;
    if (!PathOf(hKey, sPath)) {
        return ERROR_INVALID_HANDLE;
    }
    if (!AppendSubKey(sPath, lpSubKey)) {
        return ERROR_INVALID_PARAMETER;
    }
    BOOL bCreated = FALSE;
    BOOL bOk = CPlIniFile::Update(STORE_FILE, [&](CPlIniDocument& doc) -> BOOL {
        // Tested inside the update, on the same document that would get the section. If only
        // "HKEY_CURRENT_USER\a\b" has a section, creating "a" finds it through that one, adds
        // nothing and reports an existing key.
        if (KeyExists(doc, sPath)) {
            return FALSE;
        }
        bCreated = TRUE;
        return doc.AddSection(sPath.c_str());
    });
    if (!bOk) {
        return static_cast<LONG>(GetLastError());
    }
    if (lpdwDisposition != nullptr) {
        *lpdwDisposition = bCreated ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    }
    return HandOut(sPath, phkResult);
}

LONG RegQueryValueEx(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    std::string sPath;
    if (!PathOf(hKey, sPath)) {
        return ERROR_INVALID_HANDLE;
    }
    if (lpData != nullptr && lpcbData == nullptr) {
        return ERROR_INVALID_PARAMETER;
    }
    CPlIniDocument doc;
    BOOL bExists = FALSE;
    std::string sStored;
    std::string sName = ValueKey(lpValueName);
    if (!CPlIniFile::Read(STORE_FILE, doc, &bExists)) {
        return static_cast<LONG>(GetLastError());
    }
    // A missing file, a name refused by IsWritable and an absent value all look the same to the
    // caller.
    if (!bExists || !CPlIniDocument::IsWritable(sPath.c_str(), sName.c_str(), nullptr)
        || !doc.GetValue(sPath.c_str(), sName.c_str(), sStored)) {
        return ERROR_FILE_NOT_FOUND;
    }

    DWORD dwType = REG_SZ;
    std::vector<BYTE> data;
    unsigned nDword = 0;
    int nConsumed = 0;
    // A number must be "dword:" and eight hex digits, 14 characters in all. %n proves that all
    // eight were read: "dword:12zz5678" stops after two and is returned as text instead.
    if (sStored.compare(0, 6, "dword:") == 0 && sStored.size() == 14
        && sscanf(sStored.c_str() + 6, "%8x%n", &nDword, &nConsumed) == 1 && nConsumed == 8) {
        dwType = REG_DWORD;
        // Lowest byte first, the order RegSetValueEx reads: "dword:0000002a" becomes 2A 00 00 00.
        for (int i = 0; i < 4; ++i) {
            data.push_back(static_cast<BYTE>((nDword >> (8 * i)) & 0xFF));
        }
    } else {
        std::string sText = sStored;
        // Only text marked "sz:" loses its outer quotes; unmarked text is returned as it stands.
        // The length test keeps a lone quote from serving as both the opening and the closing one.
        if (sText.compare(0, 3, "sz:") == 0) {
            sText = sText.substr(3);
            if (sText.size() >= 2 && sText.front() == '"' && sText.back() == '"') {
                sText = sText.substr(1, sText.size() - 2);
            }
        }
        data.assign(sText.begin(), sText.end());
        // The terminator counts in the size, so "abc" needs 4 bytes and an empty string 1.
        data.push_back(0);
    }
    if (lpType != nullptr) {
        *lpType = dwType;
    }
    // From here the caller's pointers choose the result: no size pointer asks for the type alone,
    // and no buffer asks for the size.
    if (lpcbData == nullptr) {
        return ERROR_SUCCESS;
    }
    DWORD nNeeded = static_cast<DWORD>(data.size());
    if (lpData == nullptr) {
        *lpcbData = nNeeded;
        return ERROR_SUCCESS;
    }
    // The buffer is left untouched and the needed size reported, so the caller can retry: "abc"
    // with room for 3 bytes gives ERROR_MORE_DATA and 4.
    if (*lpcbData < nNeeded) {
        *lpcbData = nNeeded;
        return ERROR_MORE_DATA;
    }
    memcpy(lpData, data.data(), nNeeded);
    *lpcbData = nNeeded;
    return ERROR_SUCCESS;
}

LONG RegSetValueEx(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType, const BYTE* lpData, DWORD cbData)
{
    std::string sPath;
    if (!PathOf(hKey, sPath)) {
        return ERROR_INVALID_HANDLE;
    }
    // Together with the size test for REG_DWORD below, this guarantees four readable bytes before
    // lpData is indexed.
    if (lpData == nullptr && cbData > 0) {
        return ERROR_INVALID_PARAMETER;
    }
    std::string sStored;
    if (dwType == REG_DWORD) {
        if (cbData != 4) {
            return ERROR_INVALID_PARAMETER;
        }
        DWORD nValue = static_cast<DWORD>(lpData[0]) | (static_cast<DWORD>(lpData[1]) << 8)
            | (static_cast<DWORD>(lpData[2]) << 16) | (static_cast<DWORD>(lpData[3]) << 24);
        char buffer[16];
        // Always eight digits, as RegQueryValueEx expects. The text takes 14 characters and a
        // terminator, which fits the 16 bytes.
        snprintf(buffer, sizeof(buffer), "dword:%08x", static_cast<unsigned>(nValue));
        sStored = buffer;
    } else if (dwType == REG_SZ) {
        const char* pText = reinterpret_cast<const char*>(lpData);
        // Stops at the first null or at cbData, so the text need not be terminated; anything after
        // an embedded null is not stored.
        size_t nLength = pText != nullptr ? strnlen(pText, cbData) : 0;
        sStored = "sz:\"" + std::string(pText != nullptr ? pText : "", nLength) + "\"";
    } else {
        return ERROR_INVALID_PARAMETER;
    }
    std::string sName = ValueKey(lpValueName);
    // A bare root takes no values of its own; they need a key below it.
    if (sPath.find('\\') == std::string::npos
        || !CPlIniDocument::IsWritable(sPath.c_str(), sName.c_str(), sStored.c_str())) {
        return ERROR_INVALID_PARAMETER;
    }
    BOOL bOk = CPlIniFile::Update(STORE_FILE, [&](CPlIniDocument& doc) -> BOOL {
        return doc.SetValue(sPath.c_str(), sName.c_str(), sStored.c_str());
    });
    return bOk ? static_cast<LONG>(ERROR_SUCCESS) : static_cast<LONG>(GetLastError());
}

LONG RegDeleteValue(HKEY hKey, LPCSTR lpValueName)
{
    std::string sPath;
    if (!PathOf(hKey, sPath)) {
        return ERROR_INVALID_HANDLE;
    }
    std::string sName = ValueKey(lpValueName);
    if (!CPlIniDocument::IsWritable(sPath.c_str(), sName.c_str(), nullptr)) {
        return ERROR_FILE_NOT_FOUND;
    }
    BOOL bFound = FALSE;
    BOOL bOk = CPlIniFile::Update(STORE_FILE, [&](CPlIniDocument& doc) -> BOOL {
        // bFound carries the outcome out of the callback, so that a value that was not there can
        // be told from a store that failed to update.
        bFound = doc.DeleteKey(sPath.c_str(), sName.c_str());
        return bFound;
    });
    if (!bOk) {
        return static_cast<LONG>(GetLastError());
    }
    return bFound ? static_cast<LONG>(ERROR_SUCCESS) : static_cast<LONG>(ERROR_FILE_NOT_FOUND);
}

LONG RegCloseKey(HKEY hKey)
{
    // Roots are not in the open set, so closing one succeeds and does nothing.
    if (RootName(hKey) != nullptr) {
        return ERROR_SUCCESS;
    }
    COpenKeys& keys = OpenKeys();
    {
        std::lock_guard<std::mutex> lock(keys.m_lock);
        // Only one caller can erase a given handle, so when two threads close the same one, one
        // deletes it and the other gets ERROR_INVALID_HANDLE.
        if (hKey == nullptr || keys.m_keys.erase(hKey) == 0) {
            return ERROR_INVALID_HANDLE;
        }
    }
    delete hKey;
    return ERROR_SUCCESS;
}
