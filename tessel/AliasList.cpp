// The application's directory aliases.
#include "AliasList.h"

#include <strings.h>

#include <cstring>

#include "AliasEntry.h"
#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/Ini.h"

AliasList::AliasList()
    : CObList(10)
{
}

AliasList::~AliasList()
{
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        delete static_cast<AliasEntry*>(GetNext(pos));
    }
    RemoveAll();
}

BOOL AliasList::AddIfValid(AliasEntry* pEntry)
{
    if (pEntry == nullptr) {
        return FALSE;
    }
    if (pEntry->m_bValid) {
        AddTail(pEntry);
    }
    return pEntry->m_bValid;
}

// The current folder followed by sRelative without its leading ".\" (or "."), the way a
// dot-relative path is made absolute. FALSE when the current folder cannot be read.
static BOOL MakeAbsolute(const CString& sRelative, CString& sOut)
{
    char szCurrent[MAX_PATH];
    const DWORD nCurrent = GetCurrentDirectory(MAX_PATH, szCurrent);
    if (nCurrent == 0 || nCurrent >= MAX_PATH) {
        return FALSE;
    }
    CString sCurrent(szCurrent);
    const int nLength = sCurrent.GetLength();
    const BOOL bEndsWithSeparator
        = nLength > 0 && (sCurrent[nLength - 1] == '/' || sCurrent[nLength - 1] == '\\');
    sOut = sCurrent + sRelative.Mid(bEndsWithSeparator ? 2 : 1);
    return TRUE;
}

static BOOL IsDotRelative(const CString& sPath)
{
    return sPath.GetLength() > 0 && sPath[0] == '.' && !(sPath.GetLength() > 1 && sPath[1] == '.');
}

// TRUE when sPath names an existing file or folder, or is a folder prefix under which
// sPath + "*.*" finds anything. Both searches look in the same folder: when the first finds no
// such folder, the second cannot find anything either.
static BOOL FindsAnything(const CString& sPath)
{
    WIN32_FIND_DATA findData;
    HANDLE hFind = FindFirstFile(sPath, &findData);
    if (hFind == INVALID_HANDLE_VALUE && GetLastError() != ERROR_PATH_NOT_FOUND) {
        hFind = FindFirstFile(sPath + "*.*", &findData);
    }
    if (hFind == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    FindClose(hFind);
    return TRUE;
}

BOOL AliasList::Resolve(const CString& sPath, CString& sOut) const
{
    // The first entry whose name begins the path, in any letter case ("HD0:\TEMP\" is
    // "hd0:\TEMP\"), and that has a directory. Only the start of a path can hold an alias:
    // "data\hd0:\x" names no alias.
    AliasEntry* pFound = nullptr;
    POSITION pos = GetHeadPosition();
    while (pos != nullptr) {
        AliasEntry* pEntry = static_cast<AliasEntry*>(GetNext(pos));
        const int nNameLength = pEntry->m_sName.GetLength();
        if (nNameLength > 0 && sPath.GetLength() >= nNameLength
            && strncasecmp(sPath, pEntry->m_sName, static_cast<size_t>(nNameLength)) == 0
            && !pEntry->m_lPaths.IsEmpty()) {
            pFound = pEntry;
            break;
        }
    }

    if (pFound != nullptr) {
        const CString sRest = sPath.Mid(pFound->m_sName.GetLength());
        POSITION posDir = pFound->m_lPaths.GetHeadPosition();
        while (posDir != nullptr) {
            CString sDir = pFound->m_lPaths.GetNext(posDir);
            if (IsDotRelative(sDir)) {
                CString sAbsolute;
                if (MakeAbsolute(sDir, sAbsolute)) {
                    sDir = sAbsolute;
                }
            }
            sOut = sDir + sRest;
            // The last directory is taken whether or not anything exists there.
            if (posDir == nullptr || FindsAnything(sOut)) {
                return TRUE;
            }
        }
        return TRUE;
    }

    if (IsDotRelative(sPath)) {
        CString sAbsolute;
        if (MakeAbsolute(sPath, sAbsolute)) {
            sOut = sAbsolute;
            return TRUE;
        }
    }
    return FALSE;
}

void AliasList::ReadIniAliases(const char* szIniFile)
{
    char szValue[256];
    GetPrivateProfileString("Alias", "HD0:", "", szValue, sizeof(szValue), szIniFile);
    if (szValue[0] == '\0') {
        // No installation folder given: only dot-relative paths resolve.
        AliasEntry* pEntry = new AliasEntry(CString("path:=.\\"));
        if (!AddIfValid(pEntry)) {
            delete pEntry;
        }
        return;
    }

    CString sDefinition = CString("HD0:=") + szValue;
    sDefinition.MakeLower();
    AliasEntry* pEntry = new AliasEntry(sDefinition);
    if (!AddIfValid(pEntry)) {
        delete pEntry;
    }

    // Disc aliases "CD1:", "CD2:" ... up to the first one missing (there is no cd0: here).
    for (int nDisc = 1;; ++nDisc) {
        CString sKey;
        sKey.Format("CD%d:", nDisc);
        GetPrivateProfileString("Alias", sKey, "", szValue, sizeof(szValue), szIniFile);
        if (szValue[0] == '\0') {
            break;
        }
        sDefinition = sKey + "=" + szValue;
        sDefinition.MakeLower();
        pEntry = new AliasEntry(sDefinition);
        if (!AddIfValid(pEntry)) {
            delete pEntry;
        }
    }
}
