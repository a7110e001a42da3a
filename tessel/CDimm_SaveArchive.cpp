// CDimm: the saved-game archive.
//
// A saved game is a folder. Its working files (areas, stores and the other changed resources)
// are packed into one archive "TAVREL.SAV" in that folder; the game record (TAVREL.GAM*), the
// screenshots (*BMP) and the world maps (WORLDMAP.WMP*, WORLDM25.WMP*) stay beside it as files.
//
// Archive (little-endian):
//   0   8   signature "SAV V1.0" (read without regard to case)
//   8   ... entries, one per packed file, to the end of the file:
//           u32   name length, the terminating zero included (2 .. 256)
//           ...   the name (no folder), zero-terminated
//           u32   size of the file's data
//           u32   size of the compressed data
//           ...   the data as one zlib stream (compress2, level 1)
//
// Names. Saves travel between players, so an archive is checked as a whole before anything is
// written: every entry name must be a plain file name of this folder (no '/', '\\' or ':', no
// control byte, not "." or "..") and not one of the files kept beside the archive, which an
// entry would otherwise replace (the archive being read among them). Each compressed size must
// fit in the bytes left and each data size be at most 256 MiB. The writer leaves a file whose
// name the reader would refuse unpacked in the folder rather than write an archive that cannot
// be read back.
//
// Writing never loses a file: every write and the final close are checked (and the archive is
// flushed to the disk) before the first packed file is deleted; on any failure the archive is
// deleted and every file stays. Files are packed in ASCII case-insensitive name order, so one
// folder always gives the same bytes.
//
// Paths are resolved through the aliases and made absolute from the start folder, as the
// manager's other folder utilities do; the current folder is never changed. The files are read
// and written with the host's calls on the resolved folder (the archive is a private file of
// the save folder; nothing else has it open).
#include "CDimm.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "CTessel.h"
#include "TsAssert.h"
#include "TsUtil.h"
#include "win32/Files.h"
#include "win32/PathResolver.h"

namespace {

constexpr char SAV_SIGNATURE[8] = { 'S', 'A', 'V', ' ', 'V', '1', '.', '0' };
constexpr const char* SAV_ARCHIVE_NAME = "TAVREL.SAV";
constexpr ULONGLONG SAV_HEADER_SIZE = 8;
// The smallest buffer capacity: small saves allocate once.
constexpr ULONGLONG SAV_MIN_CAPACITY = 65535;
// The largest file an entry may hold, and the largest buffer the reader allocates.
constexpr ULONGLONG SAV_MAX_DATA_SIZE = 256ull * 1024 * 1024;
constexpr ULONGLONG SAV_MAX_BUFFER = 512ull * 1024 * 1024;
// Name lengths with the terminating zero.
constexpr DWORD SAV_MIN_NAME_LENGTH = 2;
constexpr DWORD SAV_MAX_NAME_LENGTH = 256;

BOOL SavIsSeparator(char ch)
{
    return ch == '\\' || ch == '/';
}

BOOL SavStartsWithNoCase(const CString& s, const char* szPrefix)
{
    const int nPrefix = static_cast<int>(strlen(szPrefix));
    return s.GetLength() >= nPrefix && s.Left(nPrefix).CompareNoCase(szPrefix) == 0;
}

// The files that stay beside the archive, compared without regard to case: the archive itself,
// the game record, screenshots and the world maps.
BOOL SavIsKeptBeside(const CString& sName)
{
    return sName.CompareNoCase(SAV_ARCHIVE_NAME) == 0 || SavStartsWithNoCase(sName, "TAVREL.GAM")
        || (sName.GetLength() >= 3 && sName.Right(3).CompareNoCase("BMP") == 0)
        || SavStartsWithNoCase(sName, "WORLDMAP.WMP") || SavStartsWithNoCase(sName, "WORLDM25.WMP");
}

// A name an entry may carry: one file of this folder, 1 to 255 bytes, no separator, no drive or
// alias colon, no control byte, not "." or "..".
BOOL SavIsPlainEntryName(const char* pName, size_t nLength)
{
    if (nLength < SAV_MIN_NAME_LENGTH - 1 || nLength > SAV_MAX_NAME_LENGTH - 1) {
        return FALSE;
    }
    for (size_t i = 0; i < nLength; i++) {
        const unsigned char ch = static_cast<unsigned char>(pName[i]);
        if (ch < 0x20 || ch == '/' || ch == '\\' || ch == ':') {
            return FALSE;
        }
    }
    return !(nLength == 1 && pName[0] == '.') && !(nLength == 2 && pName[0] == '.' && pName[1] == '.');
}

// The path with its alias resolved (the path itself when no alias applies).
CString SavResolveAlias(const CString& sPath)
{
    CString sResolved;
    if (g_pTessel == nullptr || !g_pTessel->m_cAliases.Resolve(sPath, sResolved)) {
        sResolved = sPath;
    }
    return sResolved;
}

// The engine path of a folder: alias resolved, made absolute from the start folder when it is
// relative (".\x" is "x" there), ending with a separator.
CString SavEngineFolder(const CString& sDir, const char* szStartDir)
{
    CString sPath = SavResolveAlias(sDir);
    const BOOL bAbsolute
        = !sPath.IsEmpty() && (SavIsSeparator(sPath[0]) || (sPath.GetLength() >= 2 && sPath[1] == ':'));
    if (!bAbsolute && szStartDir != nullptr && szStartDir[0] != '\0') {
        CString sStart(szStartDir);
        if (!SavIsSeparator(sStart[sStart.GetLength() - 1])) {
            sStart += '/';
        }
        const int nSkip = (sPath.GetLength() >= 2 && sPath[0] == '.' && SavIsSeparator(sPath[1])) ? 2 : 0;
        sPath = sStart + sPath.Mid(nSkip);
    }
    if (!sPath.IsEmpty() && !SavIsSeparator(sPath[sPath.GetLength() - 1])) {
        sPath += '\\';
    }
    return sPath;
}

// The host path of an existing folder (no trailing slash but for the root).
BOOL SavHostFolder(const CString& sEngineFolder, std::string& sHost)
{
    if (sEngineFolder.IsEmpty()) {
        return FALSE;
    }
    CString sPath = sEngineFolder;
    while (sPath.GetLength() > 1 && SavIsSeparator(sPath[sPath.GetLength() - 1])) {
        sPath = sPath.Left(sPath.GetLength() - 1);
    }
    DWORD dwError = 0;
    if (!CPlPathResolver::Instance().Resolve(sPath, CPlPathResolver::RESOLVE_EXISTING, sHost, &dwError)) {
        return FALSE;
    }
    struct stat st;
    if (stat(sHost.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        return FALSE;
    }
    if (sHost.size() > 1 && sHost.back() == '/') {
        sHost.pop_back();
    }
    return TRUE;
}

std::string SavJoin(const std::string& sHostFolder, const char* szName)
{
    return (sHostFolder == "/" ? std::string() : sHostFolder) + "/" + szName;
}

// The plain files of a folder (no folders), as the file layer lists them. FALSE when the folder
// gives no listing at all.
BOOL SavListFiles(const CString& sEngineFolder, std::vector<std::string>& aNames)
{
    WIN32_FIND_DATA findData;
    HANDLE hFind = FindFirstFile(sEngineFolder + "*.*", &findData);
    if (hFind == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    do {
        if ((findData.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            continue;
        }
        findData.cFileName[sizeof(findData.cFileName) - 1] = '\0';
        aNames.emplace_back(findData.cFileName);
    } while (FindNextFile(hFind, &findData));
    FindClose(hFind);
    return TRUE;
}

// ASCII case-insensitive order; names equal but for case are ordered by their bytes, so the
// order is total.
bool SavNameLess(const std::string& a, const std::string& b)
{
    const int n = PlCompareNoCase(a, b);
    return n != 0 ? n < 0 : a < b;
}

void SavPutU32(BYTE* p, DWORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
    p[2] = static_cast<BYTE>(v >> 16);
    p[3] = static_cast<BYTE>(v >> 24);
}

DWORD SavGetU32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16)
        | (static_cast<DWORD>(p[3]) << 24);
}

// A growable buffer that reports allocation failure instead of throwing.
struct CSavBuffer {
    std::unique_ptr<BYTE[]> pData;
    ULONGLONG nCapacity = 0;

    BOOL Allocate(ULONGLONG nBytes)
    {
        pData.reset();
        nCapacity = 0;
        if (nBytes > SAV_MAX_BUFFER) {
            return FALSE;
        }
        pData.reset(new (std::nothrow) BYTE[nBytes == 0 ? 1 : nBytes]);
        if (!pData) {
            return FALSE;
        }
        nCapacity = nBytes;
        return TRUE;
    }
};

// Opens a host file for reading when it is a regular file (never blocks on a pipe or device).
int SavOpenRegular(const std::string& sPath, ULONGLONG* pnSize)
{
    const int fd = open(sPath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0) {
        close(fd);
        return -1;
    }
    *pnSize = static_cast<ULONGLONG>(st.st_size);
    return fd;
}

// Reads exactly n bytes at the offset; FALSE on a short read.
BOOL SavReadAt(int fd, ULONGLONG nOffset, BYTE* pDest, DWORD n)
{
    DWORD nDone = 0;
    while (nDone < n) {
        const ssize_t r = pread(fd, pDest + nDone, n - nDone, static_cast<off_t>(nOffset + nDone));
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r <= 0) {
            return FALSE;
        }
        nDone += static_cast<DWORD>(r);
    }
    return TRUE;
}

// One entry of an archive, as checked by the first pass.
struct SavEntry {
    std::string sName;
    ULONGLONG nDataOffset;
    DWORD nDataSize;
    DWORD nCompressedSize;
};

// The first pass over an archive of nFileSize bytes: every entry header is read and checked
// (name, sizes) without inflating anything. FALSE when any entry breaks a rule.
BOOL SavCheckEntries(
    int fd, ULONGLONG nFileSize, const CString& sDerivedName, std::vector<SavEntry>& aEntries)
{
    ULONGLONG nPos = SAV_HEADER_SIZE;
    BYTE aName[SAV_MAX_NAME_LENGTH];
    BYTE aWord[8];
    while (nPos < nFileSize) {
        if (nFileSize - nPos < 4 || !SavReadAt(fd, nPos, aWord, 4)) {
            return FALSE;
        }
        nPos += 4;
        const DWORD nNameLength = SavGetU32(aWord);
        if (nNameLength < SAV_MIN_NAME_LENGTH || nNameLength > SAV_MAX_NAME_LENGTH
            || nFileSize - nPos < nNameLength || !SavReadAt(fd, nPos, aName, nNameLength)) {
            return FALSE;
        }
        nPos += nNameLength;
        // The zero byte exactly at the recorded length and nowhere before it.
        const char* szName = reinterpret_cast<const char*>(aName);
        if (aName[nNameLength - 1] != 0 || strlen(szName) != nNameLength - 1
            || !SavIsPlainEntryName(szName, nNameLength - 1)) {
            return FALSE;
        }
        const CString sName(szName);
        if (SavIsKeptBeside(sName) || sName.CompareNoCase(sDerivedName) == 0) {
            return FALSE;
        }
        if (nFileSize - nPos < 8 || !SavReadAt(fd, nPos, aWord, 8)) {
            return FALSE;
        }
        nPos += 8;
        const DWORD nDataSize = SavGetU32(aWord);
        const DWORD nCompressedSize = SavGetU32(aWord + 4);
        if (nDataSize > SAV_MAX_DATA_SIZE || nCompressedSize > nFileSize - nPos) {
            return FALSE;
        }
        aEntries.push_back(SavEntry { szName, nPos, nDataSize, nCompressedSize });
        nPos += nCompressedSize;
    }
    return TRUE;
}

// Writes a file of this folder whole: created or truncated (never through a symbolic link), every
// byte written and the file closed. On failure the file is removed.
BOOL SavWriteEntryFile(const std::string& sHostFolder, const std::string& sName, const BYTE* pData, DWORD n)
{
    // An existing file keeps its real name (whatever the case the entry gives).
    std::string sPath;
    DWORD dwError = 0;
    if (!CPlPathResolver::Instance().Resolve(SavJoin(sHostFolder, sName.c_str()).c_str(),
            CPlPathResolver::RESOLVE_FOR_WRITE, sPath, &dwError)) {
        return FALSE;
    }
    const int fd = open(sPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) {
        return FALSE;
    }
    BOOL bOk = WriteFull(fd, pData, n);
    if (close(fd) != 0) {
        bOk = FALSE;
    }
    if (!bOk) {
        unlink(sPath.c_str());
    }
    return bOk;
}

void SavReportInflateError(int nLine, int nResult, BOOL bAfterExpansion)
{
    CString sMessage;
    sMessage.Format("z_uncompress returned %d", nResult);
    WarningFailed(nLine, __FILE__, "FALSE", sMessage);
    sMessage.Format(bAfterExpansion ? "After expansion, uncompress in load game failed.  Error code %d.\n"
                                    : "Uncompress in load game failed.  Error code %d.\n",
        nResult);
    sMessage += "Please report this error and look at tavrel.log file, too!";
    WarningFailed(nLine, __FILE__, "FALSE", sMessage);
}

} // namespace

CString CDimm::GetSaveArchiveName(const CString& sSaveFolder)
{
    CString sFolder = sSaveFolder;
    if (!sFolder.IsEmpty() && SavIsSeparator(sFolder[sFolder.GetLength() - 1])) {
        sFolder = sFolder.Left(sFolder.GetLength() - 1);
    }
    const int nLast = std::max(sFolder.ReverseFind('\\'), sFolder.ReverseFind('/'));
    CString sName = sFolder.Mid(nLast + 1);
    int nDigits = 0;
    while (nDigits < sName.GetLength() && sName[nDigits] >= '0' && sName[nDigits] <= '9') {
        nDigits++;
    }
    if (nDigits > 0 && nDigits < sName.GetLength() && sName[nDigits] == '-') {
        sName = sName.Mid(nDigits + 1);
    }
    return sName + ".SAV";
}

BOOL CDimm::WriteSaveArchive(const CString& sDir, const CString& /*sUnused*/)
{
    const CString sFolder = SavEngineFolder(sDir, m_cResCache.m_szStartDir);
    std::vector<std::string> aNames;
    if (!SavListFiles(sFolder, aNames)) {
        return FALSE;
    }
    std::string sHostFolder;
    if (!SavHostFolder(sFolder, sHostFolder)) {
        return FALSE;
    }
    // The files to pack, in name order. A name no reader would accept stays unpacked.
    std::vector<std::string> aPack;
    for (const std::string& sName : aNames) {
        if (SavIsPlainEntryName(sName.c_str(), sName.size()) && !SavIsKeptBeside(CString(sName.c_str()))) {
            aPack.push_back(sName);
        }
    }
    std::sort(aPack.begin(), aPack.end(), SavNameLess);

    // The archive keeps the real name of an existing one ("tavrel.sav").
    std::string sArchive;
    DWORD dwError = 0;
    if (!CPlPathResolver::Instance().Resolve(SavJoin(sHostFolder, SAV_ARCHIVE_NAME).c_str(),
            CPlPathResolver::RESOLVE_FOR_WRITE, sArchive, &dwError)) {
        return FALSE;
    }
    const int fdArchive = open(sArchive.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fdArchive < 0) {
        return FALSE;
    }
    BOOL bOk = WriteFull(fdArchive, reinterpret_cast<const BYTE*>(SAV_SIGNATURE), sizeof(SAV_SIGNATURE));

    {
        CSavBuffer in;
        CSavBuffer out;
        for (size_t i = 0; bOk && i < aPack.size(); i++) {
            const std::string& sName = aPack[i];
            ULONGLONG nLength = 0;
            const int fd = SavOpenRegular(SavJoin(sHostFolder, sName.c_str()), &nLength);
            if (fd < 0) {
                bOk = FALSE;
                break;
            }
            // A file larger than an entry may hold cannot be saved.
            if (nLength > SAV_MAX_DATA_SIZE) {
                close(fd);
                bOk = FALSE;
                break;
            }
            if (!in.pData || nLength > in.nCapacity) {
                const ULONGLONG nCapacity = std::max(nLength, SAV_MIN_CAPACITY);
                // Room for data that do not compress (zlib's bound for the capacity).
                if (!in.Allocate(nCapacity) || !out.Allocate(compressBound(static_cast<uLong>(nCapacity)))) {
                    close(fd);
                    bOk = FALSE;
                    break;
                }
            }
            const DWORD nRead = ReadFull(fd, in.pData.get(), static_cast<DWORD>(nLength));
            close(fd);
            if (nRead != nLength) {
                bOk = FALSE;
                break;
            }
            ULONG nCompressed = static_cast<ULONG>(out.nCapacity);
            if (LockedCompress(out.pData.get(), &nCompressed, in.pData.get(), nRead, 1) != Z_OK) {
                bOk = FALSE;
                break;
            }
            // Name length, name with its zero, data size, compressed size, compressed bytes.
            const DWORD nNameLength = static_cast<DWORD>(sName.size() + 1);
            std::vector<BYTE> aHeader(4 + nNameLength + 8);
            SavPutU32(aHeader.data(), nNameLength);
            memcpy(aHeader.data() + 4, sName.c_str(), nNameLength);
            SavPutU32(aHeader.data() + 4 + nNameLength, nRead);
            SavPutU32(aHeader.data() + 8 + nNameLength, nCompressed);
            bOk = WriteFull(fdArchive, aHeader.data(), static_cast<DWORD>(aHeader.size()))
                && WriteFull(fdArchive, out.pData.get(), nCompressed);
        }
    }

    // The archive must be whole on the disk before any source goes.
    if (bOk && fsync(fdArchive) != 0) {
        bOk = FALSE;
    }
    if (close(fdArchive) != 0) {
        bOk = FALSE;
    }
    if (!bOk) {
        unlink(sArchive.c_str());
        CPlPathResolver::Instance().Forget(sHostFolder);
        return FALSE;
    }
    for (const std::string& sName : aPack) {
        DeleteFileForce(SavJoin(sHostFolder, sName.c_str()).c_str());
    }
    CPlPathResolver::Instance().Forget(sHostFolder);
    return TRUE;
}

BOOL CDimm::ReadSaveArchive(const CString& sDir, const CString& sSaveFolder)
{
    const CString sDerivedName = GetSaveArchiveName(sSaveFolder);
    const CString sFolder = SavEngineFolder(sDir, m_cResCache.m_szStartDir);
    std::vector<std::string> aNames;
    if (!SavListFiles(sFolder, aNames)) {
        return FALSE;
    }
    std::string sHostFolder;
    if (!SavHostFolder(sFolder, sHostFolder)) {
        return FALSE;
    }

    // Stale working files go; the archive and the files kept beside it stay.
    for (const std::string& sName : aNames) {
        const CString sEngineName(sName.c_str());
        if (sName.find('\\') != std::string::npos || SavIsKeptBeside(sEngineName)
            || sEngineName.CompareNoCase(sDerivedName) == 0) {
            continue;
        }
        DeleteFileForce(SavJoin(sHostFolder, sName.c_str()).c_str());
    }
    CPlPathResolver::Instance().Forget(sHostFolder);

    // The archive under the save-derived name first, then TAVREL.SAV.
    int fdArchive = -1;
    ULONGLONG nFileSize = 0;
    for (const CString& sName : { sDerivedName, CString(SAV_ARCHIVE_NAME) }) {
        if (sName.Find('/') >= 0 || sName.Find('\\') >= 0) {
            continue;
        }
        std::string sPath;
        DWORD dwError = 0;
        if (CPlPathResolver::Instance().Resolve(
                SavJoin(sHostFolder, sName).c_str(), CPlPathResolver::RESOLVE_EXISTING, sPath, &dwError)) {
            fdArchive = SavOpenRegular(sPath, &nFileSize);
            if (fdArchive >= 0) {
                break;
            }
        }
    }
    if (fdArchive < 0) {
        // A new game's own folder has no archive.
        return sDerivedName.Compare("default.SAV") == 0;
    }

    char aSignature[sizeof(SAV_SIGNATURE) + 1] = {};
    if (nFileSize < SAV_HEADER_SIZE
        || !SavReadAt(fdArchive, 0, reinterpret_cast<BYTE*>(aSignature), sizeof(SAV_SIGNATURE))
        || CString(aSignature).CompareNoCase(CString(SAV_SIGNATURE, sizeof(SAV_SIGNATURE))) != 0) {
        close(fdArchive);
        return FALSE;
    }

    std::vector<SavEntry> aEntries;
    BOOL bOk = SavCheckEntries(fdArchive, nFileSize, sDerivedName, aEntries);
    {
        CSavBuffer in;
        CSavBuffer out;
        for (size_t i = 0; bOk && i < aEntries.size(); i++) {
            const SavEntry& entry = aEntries[i];
            if (!out.pData || entry.nDataSize > out.nCapacity) {
                if (!out.Allocate(std::max<ULONGLONG>(entry.nDataSize, SAV_MIN_CAPACITY))) {
                    bOk = FALSE;
                    break;
                }
            }
            // The input buffer always holds the whole entry: data that did not compress take
            // more room than their own size.
            if (!in.pData || entry.nCompressedSize > in.nCapacity) {
                if (!in.Allocate(std::max<ULONGLONG>(entry.nCompressedSize, out.nCapacity))) {
                    bOk = FALSE;
                    break;
                }
            }
            if (!SavReadAt(fdArchive, entry.nDataOffset, in.pData.get(), entry.nCompressedSize)) {
                bOk = FALSE;
                break;
            }
            ULONG nInflated = entry.nDataSize;
            int nResult
                = LockedUncompress(out.pData.get(), &nInflated, in.pData.get(), entry.nCompressedSize);
            if (nResult == Z_BUF_ERROR) {
                // The recorded size was too small: once more with twice the capacity.
                if (!out.Allocate(std::min(out.nCapacity * 2, SAV_MAX_BUFFER))) {
                    bOk = FALSE;
                    break;
                }
                nInflated = static_cast<ULONG>(out.nCapacity);
                nResult
                    = LockedUncompress(out.pData.get(), &nInflated, in.pData.get(), entry.nCompressedSize);
                if (nResult != Z_OK) {
                    SavReportInflateError(__LINE__, nResult, TRUE);
                    bOk = FALSE;
                    break;
                }
            } else if (nResult != Z_OK) {
                SavReportInflateError(__LINE__, nResult, FALSE);
                bOk = FALSE;
                break;
            }
            // The file is created only once its bytes are known, and removed again when they
            // cannot all be written.
            if (!SavWriteEntryFile(sHostFolder, entry.sName, out.pData.get(), nInflated)) {
                bOk = FALSE;
                break;
            }
        }
    }
    close(fdArchive);

    for (const CString& sName : { sDerivedName, CString(SAV_ARCHIVE_NAME) }) {
        if (sName.Find('/') >= 0 || sName.Find('\\') >= 0) {
            continue;
        }
        std::string sPath;
        DWORD dwError = 0;
        if (CPlPathResolver::Instance().Resolve(
                SavJoin(sHostFolder, sName).c_str(), CPlPathResolver::RESOLVE_EXISTING, sPath, &dwError)) {
            DeleteFileForce(sPath.c_str());
        }
    }
    CPlPathResolver::Instance().Forget(sHostFolder);
    return bOk;
}
