/*
 * Wraps one Win32 file handle in an object that reads, writes, seeks and closes it and remembers
 * the name it was opened with. Open or the handle constructor supplies the handle,
 * INVALID_HANDLE_VALUE marks an object without one, and Open refuses an object that already holds
 * one. The destructor closes the handle while m_bCloseOnDelete is set. Failures show in the return
 * value with the cause in GetLastError; Read and GetLength answer 0 for a failure as well as for
 * an end of file or an empty file.
 */
#include "afx/CFile.h"

#include "win32/Files.h"

IMPLEMENT_DYNAMIC(CFile, CObject)

// Member functions compare with INVALID_HANDLE_VALUE itself, never with hFileNull: global CFile
// objects are constructed before this constant may have been initialised.
const HANDLE CFile::hFileNull = INVALID_HANDLE_VALUE;

namespace {

// The part of a path after its last separator ('\', '/' or a drive's ':').
int NameStart(const CString& sPath)
{
    // For "C:\data\map.txt" the last separator is at index 7, so the name starts at 8. Without a
    // separator the whole path is the name; a path that ends in one has an empty name.
    for (int i = sPath.GetLength() - 1; i >= 0; --i) {
        char ch = sPath[i];
        if (ch == '\\' || ch == '/' || ch == ':') {
            return i + 1;
        }
    }
    return 0;
}

} // namespace

CFile::CFile()
    : m_hFile(INVALID_HANDLE_VALUE)
    , m_bCloseOnDelete(FALSE)
{
}

// Takes over hFile: the destructor will close it. No path is known, so GetFileName and
// GetFileTitle give empty strings.
CFile::CFile(HANDLE hFile)
    : m_hFile(hFile)
    , m_bCloseOnDelete(TRUE)
{
}

CFile::~CFile()
{
    if (m_hFile != INVALID_HANDLE_VALUE && m_bCloseOnDelete) {
        Close();
    }
}

BOOL CFile::Open(LPCSTR lpszFileName, UINT nOpenFlags)
{
    if (m_hFile != INVALID_HANDLE_VALUE || lpszFileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD dwAccess = 0;
    // The low two bits hold the access mode; the value 3 names none and is refused.
    switch (nOpenFlags & 3) {
    case modeRead:
        dwAccess = GENERIC_READ;
        break;
    case modeWrite:
        dwAccess = GENERIC_WRITE;
        break;
    case modeReadWrite:
        dwAccess = GENERIC_READ | GENERIC_WRITE;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD dwShare = 0;
    // The share flags say what others are denied, while CreateFile wants what they are allowed, so
    // shareDenyWrite becomes FILE_SHARE_READ.
    switch (nOpenFlags & 0x70) {
    case shareCompat:
    case shareExclusive:
        dwShare = 0;
        break;
    case shareDenyWrite:
        dwShare = FILE_SHARE_READ;
        break;
    case shareDenyRead:
        dwShare = FILE_SHARE_WRITE;
        break;
    case shareDenyNone:
        dwShare = FILE_SHARE_READ | FILE_SHARE_WRITE;
        break;
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD dwDisposition = OPEN_EXISTING;
    // modeCreate empties an existing file unless modeNoTruncate is given too. Without modeCreate
    // the file must exist, and modeNoTruncate has no effect.
    if (nOpenFlags & modeCreate) {
        dwDisposition = (nOpenFlags & modeNoTruncate) ? OPEN_ALWAYS : CREATE_ALWAYS;
    }
    HANDLE hFile
        = CreateFile(lpszFileName, dwAccess, dwShare, nullptr, dwDisposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (hFile == INVALID_HANDLE_VALUE) {
        return FALSE;
    }
    // Members change only once the file is open, so a failed Open leaves the object as it was and
    // ready for another try.
    m_hFile = hFile;
    m_bCloseOnDelete = TRUE;
    m_strFileName = lpszFileName;
    return TRUE;
}

UINT CFile::Read(void* lpBuf, UINT nCount)
{
    if (nCount == 0) {
        return 0;
    }
    DWORD nRead = 0;
    if (!ReadFile(m_hFile, lpBuf, nCount, &nRead, nullptr)) {
        return 0;
    }
    return nRead;
}

BOOL CFile::Write(const void* lpBuf, UINT nCount)
{
    if (nCount == 0) {
        return TRUE;
    }
    DWORD nWritten = 0;
    if (!WriteFile(m_hFile, lpBuf, nCount, &nWritten, nullptr)) {
        return FALSE;
    }
    // A short write counts as a failure and is reported as a full disk.
    if (nWritten != nCount) {
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return TRUE;
}

LONG CFile::Seek(LONG lOff, UINT nFrom)
{
    DWORD dwMethod = nFrom == current ? FILE_CURRENT : nFrom == end ? FILE_END : FILE_BEGIN;
    if (nFrom > end) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    // The offset is passed as 64 bits, so its sign must fill the high half: -4 becomes -1 and
    // 0xFFFFFFFC. With a high half of 0 it would mean 4294967292 forward.
    LONG lHigh = lOff < 0 ? -1 : 0;
    DWORD dwPosition = SetFilePointer(m_hFile, lOff, &lHigh, dwMethod);
    // 0xFFFFFFFF can also be the low half of a real position, so the last error decides.
    if (dwPosition == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        return -1;
    }
    return static_cast<LONG>(dwPosition);
}

DWORD CFile::GetLength() const
{
    DWORD dwSize = GetFileSize(m_hFile, nullptr);
    return dwSize == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS ? 0 : dwSize;
}

// Sets the end of the file at dwNewLen, then puts the file position back, even where it now lies
// past the new end.
BOOL CFile::SetLength(DWORD dwNewLen)
{
    LONG lHigh = 0;
    DWORD dwPosition = SetFilePointer(m_hFile, 0, &lHigh, FILE_CURRENT);
    if (dwPosition == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        return FALSE;
    }
    // A high half of 0 keeps dwNewLen unsigned: 0x80000000 is a negative LONG, yet still means 2
    // GB.
    LONG lNewHigh = 0;
    SetFilePointer(m_hFile, static_cast<LONG>(dwNewLen), &lNewHigh, FILE_BEGIN);
    BOOL bOk = SetEndOfFile(m_hFile);
    // Saved here because the seek back may overwrite the error of SetEndOfFile.
    DWORD dwError = GetLastError();
    SetFilePointer(m_hFile, static_cast<LONG>(dwPosition), &lHigh, FILE_BEGIN);
    if (!bOk) {
        SetLastError(dwError);
    }
    return bOk;
}

DWORD CFile::GetPosition() const
{
    LONG lHigh = 0;
    DWORD dwPosition = SetFilePointer(m_hFile, 0, &lHigh, FILE_CURRENT);
    return dwPosition == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS ? 0 : dwPosition;
}

BOOL CFile::Flush()
{
    if (m_hFile == INVALID_HANDLE_VALUE) {
        return TRUE;
    }
    return FlushFileBuffers(m_hFile);
}

// Leaves the object ready for another Open; a call without a handle just clears the members.
void CFile::Close()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
    }
    m_hFile = INVALID_HANDLE_VALUE;
    m_bCloseOnDelete = FALSE;
    m_strFileName.Empty();
}

void CFile::Abort()
{
    if (m_hFile != INVALID_HANDLE_VALUE) {
        CloseHandle(m_hFile);
        m_hFile = INVALID_HANDLE_VALUE;
    }
    m_strFileName.Empty();
}

CString CFile::GetFileName() const
{
    return m_strFileName.Mid(NameStart(m_strFileName));
}

CString CFile::GetFileTitle() const
{
    CString sName = GetFileName();
    int nDot = sName.ReverseFind('.');
    // Cuts at the last dot: "a.tar.gz" gives "a.tar", and ".cfg" gives an empty title.
    return nDot >= 0 ? sName.Left(nDot) : sName;
}

BOOL CFile::Remove(LPCSTR lpszFileName)
{
    return DeleteFile(lpszFileName);
}

BOOL CFile::Rename(LPCSTR lpszOldName, LPCSTR lpszNewName)
{
    return MoveFile(lpszOldName, lpszNewName);
}
