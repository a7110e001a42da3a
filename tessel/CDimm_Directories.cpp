// CDimm: search directories, folder utilities, resource writes and temporary keys.
//
// Paths. Callers give engine paths ("hd0:\save\x\", ".\override\"). Every path is first resolved
// through the application's aliases and, when it is still relative, made absolute from the start
// folder (the folder the process was started in, kept by the archive cache as m_szStartDir): the
// process-wide current folder is never changed, since other threads use the file layer meanwhile.
// The directory list stores these resolved absolute paths. Two directory paths name the same
// folder when they are equal after '\' and '/' are made alike, repeated separators collapsed, a
// trailing separator dropped and ASCII letters folded.
//
// Names. A file or resource name that holds '\' or '/' (both are separators here) never becomes
// part of a path: the operation answers FALSE (or skips that file in a folder listing). Folder
// listings come from the file layer, sorted case-insensitively.
//
// Locks. The directory list is read and changed under m_csDirectories, the innermost lock:
// nothing else is taken while it is held, and readers get copies. Changes that move locators
// (a scan of an added directory, a removal, temporary keys, pointing an entry at a written file)
// are made under the demand lock, so that no demand or service step reads through a locator that
// is being changed. Appending a directory without a scan moves no locator and takes only
// m_csDirectories; the archive cache relies on that (it adds its folder while it holds its own
// lock and the archive lock, which come after the demand lock).
#include "CDimm.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <string>
#include <unistd.h>

#include "CKeyTable.h"
#include "CRes.h"
#include "CResLock.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "win32/FileWriteHooks.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"

namespace {

BOOL IsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

BOOL HoldsSeparator(const CString& s)
{
    return s.Find('\\') >= 0 || s.Find('/') >= 0;
}

BOOL EndsWithSeparator(const CString& s)
{
    return !s.IsEmpty() && IsSeparator(s[s.GetLength() - 1]);
}

// s with a backslash added when it does not end with a separator (an empty s stays empty).
CString WithSeparator(const CString& s)
{
    return (s.IsEmpty() || EndsWithSeparator(s)) ? s : s + '\\';
}

// The path with its alias resolved (or the path itself when no alias applies).
CString ResolveAlias(const CString& sPath)
{
    CString sResolved;
    if (g_pTessel == nullptr || !g_pTessel->m_cAliases.Resolve(sPath, sResolved)) {
        sResolved = sPath;
    }
    return sResolved;
}

// A resolved path made absolute from the start folder when it is relative. A leading separator
// or a drive letter makes it absolute already.
CString MakeAbsolute(const CString& sResolved, const char* szStartDir)
{
    const BOOL bAbsolute = !sResolved.IsEmpty()
        && (IsSeparator(sResolved[0]) || (sResolved.GetLength() >= 2 && sResolved[1] == ':'));
    if (bAbsolute || szStartDir == nullptr || szStartDir[0] == '\0') {
        return sResolved;
    }
    CString sOut(szStartDir);
    if (!EndsWithSeparator(sOut)) {
        sOut += '/';
    }
    // A dot-relative path that no alias took: ".\x" is "x" under the start folder.
    int nSkip = 0;
    if (sResolved.GetLength() >= 2 && sResolved[0] == '.' && IsSeparator(sResolved[1])) {
        nSkip = 2;
    }
    return sOut + sResolved.Mid(nSkip);
}

// The form in which directory paths compare: '\' as '/', runs of separators as one, no trailing
// separator (except for the root itself), ASCII letters in lower case.
std::string ComparisonForm(const CString& sPath)
{
    std::string s;
    s.reserve(static_cast<size_t>(sPath.GetLength()));
    for (int i = 0; i < sPath.GetLength(); i++) {
        char ch = sPath[i];
        if (IsSeparator(ch)) {
            if (!s.empty() && s.back() == '/') {
                continue;
            }
            ch = '/';
        }
        s += PlFoldCase(ch);
    }
    if (s.size() > 1 && s.back() == '/') {
        s.pop_back();
    }
    return s;
}

// A file name that names one file of a folder: not empty, no separator, not "." or "..".
BOOL IsPlainFileName(const CString& sName)
{
    return !sName.IsEmpty() && !HoldsSeparator(sName) && sName.Compare(".") != 0 && sName.Compare("..") != 0;
}

// The resource's file name NAME.EXT (the name and the extension of the type of its key entry,
// or its own for an object without one); FALSE when the name is empty or the result would not
// be a plain file name.
BOOL GetResFileName(CRes* pRes, CString& sFileName)
{
    if (pRes == nullptr || g_pTessel == nullptr) {
        return FALSE;
    }
    const CResRef name = pRes->GetSourceResRef();
    if (name.IsEmpty()) {
        return FALSE;
    }
    CString sExtension;
    g_pTessel->ResTypeToExtension(pRes->GetSourceType(), sExtension);
    sFileName = name.GetResRefStr() + "." + sExtension;
    return IsPlainFileName(sFileName) && !HoldsSeparator(sExtension);
}

// Creates every missing folder of the absolute engine path sFolder (components found without
// regard to case by the file layer). FALSE when one cannot be made or is not a folder.
BOOL CreateFolders(const CString& sFolder)
{
    const int nLength = sFolder.GetLength();
    for (int p = 1; p <= nLength; p++) {
        if (p < nLength && !(IsSeparator(sFolder[p]) && !IsSeparator(sFolder[p - 1]))) {
            continue;
        }
        if (p == nLength && EndsWithSeparator(sFolder)) {
            break; // the folder itself ended at the last separator
        }
        const CString sPrefix = sFolder.Left(p);
        if (sPrefix.GetLength() == 2 && sPrefix[1] == ':') {
            continue; // a drive letter alone
        }
        DWORD dwAttributes = GetFileAttributes(sPrefix);
        if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
            // Another thread may make the same folder at the same moment: look again on failure.
            if (!CreateDirectory(sPrefix, nullptr)) {
                dwAttributes = GetFileAttributes(sPrefix);
                if (dwAttributes == INVALID_FILE_ATTRIBUTES
                    || (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                    return FALSE;
                }
            }
        } else if ((dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            return FALSE;
        }
    }
    return TRUE;
}

// Writes the bytes to a new temporary file in the folder of sHostTarget and renames it over the
// target once every byte is written, flushed and the file closed. On failure the temporary file
// is removed and the target is as it was.
BOOL ReplaceFile(const std::string& sHostTarget, const BYTE* pData, DWORD nSize)
{
    static std::atomic<unsigned> s_nTemporary(0);
    const size_t nSlash = sHostTarget.rfind('/');
    if (nSlash == std::string::npos) {
        return FALSE;
    }
    const std::string sFolder = sHostTarget.substr(0, nSlash);
    // A dot-started name whose extension is no resource type: a scan running meanwhile skips it.
    const std::string sTemporary = sFolder + "/.tswrite-" + std::to_string(getpid()) + "-"
        + std::to_string(s_nTemporary.fetch_add(1)) + ".tmp";
    // The platform's crash points before each step: a test that ends the process at one of them
    // finds the target as it was or whole.
    PlCrashPoint();
    const int fd = open(sTemporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        return FALSE;
    }
    BOOL bOk = WriteFull(fd, static_cast<const BYTE*>(pData), nSize);
    PlCrashPoint();
    bOk = bOk && fsync(fd) == 0;
    if (close(fd) != 0) {
        bOk = FALSE;
    }
    PlCrashPoint();
    if (bOk && rename(sTemporary.c_str(), sHostTarget.c_str()) != 0) {
        bOk = FALSE;
    }
    PlCrashPoint();
    if (!bOk) {
        unlink(sTemporary.c_str());
    }
    CPlPathResolver::Instance().Forget(sFolder.empty() ? std::string("/") : sFolder);
    return bOk;
}

} // namespace

// ---- the directory list -----------------------------------------------------------------------

// Appends the resolved path unless its folder is listed or the list is full; *pnIndex receives
// its index. Only m_csDirectories is taken.
static BOOL AppendDirectory(CDimm& dimm, const CString& sResolved, int* pnIndex)
{
    const std::string sKey = ComparisonForm(sResolved);
    std::lock_guard<std::mutex> hold(dimm.m_csDirectories);
    if (dimm.m_lstDirectories.GetCount() >= CDimm::MAX_DIRECTORIES) {
        return FALSE;
    }
    POSITION pos = dimm.m_lstDirectories.GetHeadPosition();
    while (pos != nullptr) {
        if (ComparisonForm(dimm.m_lstDirectories.GetNext(pos)) == sKey) {
            return FALSE;
        }
    }
    dimm.m_lstDirectories.AddTail(sResolved);
    *pnIndex = dimm.m_lstDirectories.GetCount() - 1;
    return TRUE;
}

BOOL CDimm::AddDirectory(const CString& sDirectory, BOOL bScan)
{
    const CString sResolved = MakeAbsolute(ResolveAlias(sDirectory), m_cResCache.m_szStartDir);
    // A scan changes locators: it and the append it belongs to happen under the demand lock.
    std::optional<CResLock> demandLock;
    if (bScan) {
        demandLock.emplace(CResLock::DEMAND);
    }
    int nIndex = 0;
    if (!AppendDirectory(*this, sResolved, &nIndex)) {
        return FALSE;
    }
    if (bScan && m_cKeyTable.IsLoaded()) {
        m_cKeyTable.ScanDirectory(nIndex, sResolved);
    }
    return TRUE;
}

BOOL CDimm::AddDirectory(const CString& sDirectory)
{
    // The archive cache's folder holds archive copies, not loose resources, and the cache calls
    // this while holding its lock and the archive lock, which come after the demand lock: the
    // folder is appended without a scan. Its files enter the key table at the next rebuild.
    return AddDirectory(sDirectory, FALSE);
}

BOOL CDimm::IsDirectoryListed(const CString& sDirectory)
{
    return GetDirectoryIndex(sDirectory) != DIMM_NOT_IN_DIRECTORY_LIST;
}

BOOL CDimm::RemoveDirectory(const CString& sDirectory, BOOL bRebuild)
{
    const std::string sKey = ComparisonForm(MakeAbsolute(ResolveAlias(sDirectory), m_cResCache.m_szStartDir));
    // The directories after the removed one move down an index: no read may run meanwhile.
    CResLock demandLock(CResLock::DEMAND);
    {
        std::lock_guard<std::mutex> hold(m_csDirectories);
        POSITION pos = m_lstDirectories.GetHeadPosition();
        for (;;) {
            if (pos == nullptr) {
                return FALSE;
            }
            const POSITION posThis = pos;
            if (ComparisonForm(m_lstDirectories.GetNext(pos)) == sKey) {
                m_lstDirectories.RemoveAt(posThis);
                break;
            }
        }
    }
    if (bRebuild && m_cKeyTable.IsLoaded()) {
        // The manager's rebuild: the key file's entries again, then the directories as listed
        // now (the demand lock is taken again there; it is recursive).
        ReadKeyFile();
    }
    return TRUE;
}

int CDimm::GetDirectoryIndex(const CString& sDirectory)
{
    const std::string sKey = ComparisonForm(MakeAbsolute(ResolveAlias(sDirectory), m_cResCache.m_szStartDir));
    std::lock_guard<std::mutex> hold(m_csDirectories);
    int nIndex = 0;
    POSITION pos = m_lstDirectories.GetHeadPosition();
    while (pos != nullptr) {
        if (ComparisonForm(m_lstDirectories.GetNext(pos)) == sKey) {
            return nIndex;
        }
        nIndex++;
    }
    return DIMM_NOT_IN_DIRECTORY_LIST;
}

BOOL CDimm::GetDirectory(int nIndex, CString& sOut)
{
    CString sEntry;
    {
        std::lock_guard<std::mutex> hold(m_csDirectories);
        if (nIndex < 0 || nIndex >= m_lstDirectories.GetCount()) {
            return FALSE;
        }
        sEntry = m_lstDirectories.GetAt(m_lstDirectories.FindIndex(nIndex));
    }
    sOut = ResolveAlias(sEntry);
    return TRUE;
}

void CDimm::GetDirectories(CStringList& lstOut)
{
    CStringList lstCopy;
    {
        std::lock_guard<std::mutex> hold(m_csDirectories);
        POSITION pos = m_lstDirectories.GetHeadPosition();
        while (pos != nullptr) {
            lstCopy.AddTail(m_lstDirectories.GetNext(pos));
        }
    }
    lstOut.RemoveAll();
    POSITION pos = lstCopy.GetHeadPosition();
    while (pos != nullptr) {
        lstOut.AddTail(ResolveAlias(lstCopy.GetNext(pos)));
    }
}

int CDimm::GetDirectoryCount()
{
    std::lock_guard<std::mutex> hold(m_csDirectories);
    return m_lstDirectories.GetCount();
}

BOOL CDimm::FindInDirectories(const CString& sName, CString& sDirectoryOut)
{
    // A relative name with folders ("data\\X.bif") is looked for under each directory; a name
    // that would leave it is not.
    if (!IsConfinedName(sName)) {
        return FALSE;
    }
    CStringList lstDirectories;
    GetDirectories(lstDirectories);
    POSITION pos = lstDirectories.GetHeadPosition();
    while (pos != nullptr) {
        const CString& sDirectory = lstDirectories.GetNext(pos);
        if (GetFileAttributes(WithSeparator(sDirectory) + sName) != INVALID_FILE_ATTRIBUTES) {
            sDirectoryOut = sDirectory;
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CDimm::GetLooseFilePath(CRes* pRes, CString& sPath)
{
    if (pRes == nullptr) {
        return FALSE;
    }
    const DWORD nID = pRes->GetID();
    if (!IsLooseFile(nID)) {
        return FALSE;
    }
    CString sDirectory;
    CString sFileName;
    if (!GetDirectory(static_cast<int>(0xFFFu ^ (nID >> 20)), sDirectory)
        || !GetResFileName(pRes, sFileName)) {
        return FALSE;
    }
    const CString sEngine = WithSeparator(sDirectory) + sFileName;
    // The host path: the real names of the folders and of the file when it exists (the name as
    // written when it does not); the path as written when the folder does not exist.
    std::string sHost;
    DWORD dwError = 0;
    if (!CPlPathResolver::Instance().Resolve(sEngine, CPlPathResolver::RESOLVE_FOR_WRITE, sHost, &dwError)
        && !CPlPathResolver::Instance().Translate(sEngine, sHost, &dwError)) {
        return FALSE;
    }
    sPath = sHost.c_str();
    return TRUE;
}

// ---- folder utilities -------------------------------------------------------------------------

BOOL CDimm::CreateDirectoryPath(const CString& sPath, CString& sResolved)
{
    const CString sAliasResolved = ResolveAlias(sPath);
    if (sAliasResolved.Find('\\') < 0 && sAliasResolved.Find('/') < 0) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
    }
    const CString sAbsolute = MakeAbsolute(sAliasResolved, m_cResCache.m_szStartDir);
    const int nLast = std::max(sAbsolute.ReverseFind('\\'), sAbsolute.ReverseFind('/'));
    if (nLast > 0 && !CreateFolders(sAbsolute.Left(nLast))) {
        return FALSE;
    }
    sResolved = sAbsolute;
    return TRUE;
}

BOOL CDimm::CopyDirectoryFiles(const CString& sFrom, const CString& sTo)
{
    const CString sFromDir = WithSeparator(MakeAbsolute(ResolveAlias(sFrom), m_cResCache.m_szStartDir));
    const CString sToDir = WithSeparator(MakeAbsolute(ResolveAlias(sTo), m_cResCache.m_szStartDir));
    if (sFromDir.IsEmpty() || sToDir.IsEmpty() || ComparisonForm(sFromDir) == ComparisonForm(sToDir)) {
        return FALSE; // a folder copied onto itself would be truncated
    }
    CString sCreated;
    if (!CreateDirectoryPath(sToDir + "foo.bar", sCreated)) {
        return FALSE;
    }
    WIN32_FIND_DATA findData;
    // A missing source matches nothing: FALSE. An existing folder always matches (its "." and
    // ".." entries), so a folder without files copies nothing and answers TRUE, like a save
    // folder that holds no files beside its record.
    HANDLE hFind = FindFirstFile(sFromDir + "*.*", &findData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    BOOL bOk = TRUE;
    do {
        if ((findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        findData.cFileName[sizeof(findData.cFileName) - 1] = '\0';
        const CString sName(findData.cFileName);
        if (!IsPlainFileName(sName)) {
            continue; // a name the file layer cannot address in one piece
        }
        if (!CopyFile(sFromDir + sName, sToDir + sName, FALSE)) {
            bOk = FALSE;
        }
    } while (FindNextFile(hFind, &findData));
    FindClose(hFind);
    return bOk;
}

BOOL CDimm::DeleteDirectoryFiles(const CString& sDirectory)
{
    return DeleteDirectoryFilesMatching(sDirectory, "*.*");
}

BOOL CDimm::DeleteDirectoryFilesMatching(const CString& sDirectory, const CString& sPattern)
{
    // The pattern selects names inside the folder; it never reaches another folder.
    if (!IsPlainFileName(sPattern)) {
        return FALSE;
    }
    const CString sDir = WithSeparator(MakeAbsolute(ResolveAlias(sDirectory), m_cResCache.m_szStartDir));
    if (sDir.IsEmpty()) {
        return FALSE;
    }
    WIN32_FIND_DATA findData;
    HANDLE hFind = FindFirstFile(sDir + sPattern, &findData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return TRUE; // nothing matched
    }
    BOOL bOk = TRUE;
    do {
        if ((findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        findData.cFileName[sizeof(findData.cFileName) - 1] = '\0';
        const CString sName(findData.cFileName);
        if (!IsPlainFileName(sName)) {
            continue;
        }
        if (!DeleteFileForce(sDir + sName)) {
            bOk = FALSE;
        }
    } while (FindNextFile(hFind, &findData));
    FindClose(hFind);
    return bOk;
}

// ---- writes -------------------------------------------------------------------------------------

BOOL CDimm::WriteFile(const CString& sDirectory, const CString& sFileName, const void* pData, DWORD nSize)
{
    if (!IsPlainFileName(sFileName) || (pData == nullptr && nSize > 0)) {
        return FALSE;
    }
    CString sResolved;
    if (!CreateDirectoryPath(WithSeparator(sDirectory) + sFileName, sResolved)) {
        return FALSE;
    }
    CResLock writeLock(CResLock::WRITE);
    // An existing file keeps its real name (whatever the case it was asked for in).
    std::string sHost;
    DWORD dwError = 0;
    BOOL bExists = FALSE;
    if (!CPlPathResolver::Instance().Resolve(
            sResolved, CPlPathResolver::RESOLVE_FOR_WRITE, sHost, &dwError, &bExists)) {
        return FALSE;
    }
    if (bExists && (GetFileAttributes(sHost.c_str()) & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return FALSE;
    }
    return ReplaceFile(sHost, static_cast<const BYTE*>(pData), nSize);
}

// The locator of a resource written into directory nIndex: the low 20 bits kept, the directory
// in bits 20 to 31.
static DWORD DirectoryLocator(DWORD nID, int nIndex)
{
    return (nID & 0x000FFFFFu) | KEYTABLE_LOOSE_FILE_ID(nIndex);
}

// Points the resource's entry at its copy in sDirectory, under the demand lock. The directory's
// index is taken again under the lock: a removal meanwhile leaves the entry alone.
static void PointAtDirectory(CDimm& dimm, const CString& sDirectory, CRes* pRes)
{
    CResLock demandLock(CResLock::DEMAND);
    const int nIndex = dimm.GetDirectoryIndex(sDirectory);
    if (nIndex != DIMM_NOT_IN_DIRECTORY_LIST) {
        dimm.m_cKeyTable.SetResID(pRes, DirectoryLocator(pRes->GetID(), nIndex));
    }
}

BOOL CDimm::WriteResToDirectory(const CString& sDirectory, CRes* pRes)
{
    if (pRes == nullptr) {
        return FALSE;
    }
    // A failed demand still counts: it is given back like any other.
    const void* pData = pRes->Demand();
    BOOL bOk = FALSE;
    CString sFileName;
    if (pData != nullptr && (IsDirectoryListed(sDirectory) || AddDirectory(sDirectory, FALSE))
        && GetResFileName(pRes, sFileName)) {
        bOk = WriteFile(sDirectory, sFileName, pData, pRes->m_nResSizeActual);
        if (bOk) {
            // The entry changes now; the object, demanded here, takes the new locator at its
            // last release.
            PointAtDirectory(*this, sDirectory, pRes);
        }
    }
    pRes->Release();
    return bOk;
}

BOOL CDimm::WriteDataToDirectory(const CString& sDirectory, CRes* pRes, const void* pData, DWORD nSize)
{
    CString sFileName;
    if (pRes == nullptr || !(IsDirectoryListed(sDirectory) || AddDirectory(sDirectory, FALSE))
        || !GetResFileName(pRes, sFileName)) {
        return FALSE;
    }
    if (!WriteFile(sDirectory, sFileName, pData, nSize)) {
        return FALSE;
    }
    PointAtDirectory(*this, sDirectory, pRes);
    return TRUE;
}

// ---- temporary keys -------------------------------------------------------------------------------

BOOL CDimm::AddTemporaryKey(CString sDirectory, CResRef name, WORD nType)
{
    CResLock demandLock(CResLock::DEMAND);
    if (m_bTemporaryKeyAdd != FALSE) {
        demandLock.Unlock(); // the assertion shuts the application down: hold nothing
        TESSEL_ASSERT(m_bTemporaryKeyAdd == FALSE);
    }
    if (GetDirectoryIndex(sDirectory) == DIMM_NOT_IN_DIRECTORY_LIST) {
        AddDirectory(sDirectory, FALSE);
        m_bTemporaryDirAdded = TRUE;
    } else {
        m_bTemporaryDirAdded = FALSE;
    }
    const int dirValue = GetDirectoryIndex(sDirectory);
    if (dirValue == DIMM_NOT_IN_DIRECTORY_LIST) {
        demandLock.Unlock();
        TESSEL_ASSERT(dirValue != DIMM_NOT_IN_DIRECTORY_LIST);
    }
    m_cKeyTable.AddKey(name, nType, KEYTABLE_LOOSE_FILE_ID(dirValue));
    m_bTemporaryKeyAdd = TRUE;
    return TRUE;
}

BOOL CDimm::RemoveTemporaryKey(CString sDirectory, CResRef name, WORD nType)
{
    CResLock demandLock(CResLock::DEMAND);
    if (m_bTemporaryKeyAdd != TRUE) {
        demandLock.Unlock();
        TESSEL_ASSERT(m_bTemporaryKeyAdd == TRUE);
    }
    m_cKeyTable.RemoveKey(name, nType);
    if (m_bTemporaryDirAdded) {
        m_bTemporaryDirAdded = FALSE;
        RemoveDirectory(sDirectory, FALSE);
    }
    m_bTemporaryKeyAdd = FALSE;
    return TRUE;
}
