/*
 * Walks the files that match a pattern, staying one entry ahead of the caller. FindFile fetches
 * the first match into m_pNextInfo; each FindNextFile makes that the current entry, m_pFoundInfo,
 * and reads the one after it. The getters describe the current entry, so they have nothing to
 * report until FindNextFile has been called once. m_strRoot and m_chSeparator come from the
 * pattern and serve to build full paths.
 */
#include "afx/CFileFind.h"

#include <cstring>
#include <utility>

#include "win32/Files.h"

CFileFind::CFileFind()
    : m_hContext(INVALID_HANDLE_VALUE)
    , m_pFoundInfo(nullptr)
    , m_pNextInfo(nullptr)
    , m_bHasNext(FALSE)
    , m_chSeparator('\\')
{
}

CFileFind::~CFileFind()
{
    Close();
}

void CFileFind::Close()
{
    if (m_hContext != INVALID_HANDLE_VALUE) {
        FindClose(m_hContext);
        m_hContext = INVALID_HANDLE_VALUE;
    }
    delete m_pFoundInfo;
    delete m_pNextInfo;
    m_pFoundInfo = nullptr;
    m_pNextInfo = nullptr;
    m_bHasNext = FALSE;
    m_strRoot.Empty();
}

BOOL CFileFind::FindFile(LPCSTR pstrName, DWORD)
{
    Close();
    CString sPattern = pstrName != nullptr ? pstrName : "*.*";
    m_pNextInfo = new WIN32_FIND_DATA;
    m_hContext = FindFirstFile(sPattern, m_pNextInfo);
    if (m_hContext == INVALID_HANDLE_VALUE) {
        DWORD dwError = GetLastError();
        Close();
        // Put back after Close so that the caller sees why the search failed.
        SetLastError(dwError);
        return FALSE;
    }
    m_bHasNext = TRUE;

    int nSeparator = -1;
    for (int i = sPattern.GetLength() - 1; i >= 0; --i) {
        if (sPattern[i] == '\\' || sPattern[i] == '/') {
            nSeparator = i;
            break;
        }
    }
    if (nSeparator >= 0) {
        m_chSeparator = sPattern[nSeparator];
        // A separator at index 0 is itself the root: "/a*" keeps "/", while "data/a*" gives
        // "data".
        m_strRoot = sPattern.Left(nSeparator == 0 ? 1 : nSeparator);
    } else {
        char buffer[MAX_PATH * 4];
        DWORD nLength = GetCurrentDirectory(sizeof(buffer), buffer);
        // When the buffer is too small, GetCurrentDirectory returns the size it needs, so such a
        // length falls back to ".".
        m_strRoot = nLength > 0 && nLength < sizeof(buffer) ? buffer : ".";
        m_chSeparator = '/';
    }
    return TRUE;
}

// FALSE can come with a valid entry: it says that none follows. For files a and b, the first call
// makes a current and returns TRUE, the second makes b current and returns FALSE. A loop must
// therefore use the entry before it tests the result.
BOOL CFileFind::FindNextFile()
{
    if (!m_bHasNext || m_pNextInfo == nullptr) {
        return FALSE;
    }
    if (m_pFoundInfo == nullptr) {
        m_pFoundInfo = new WIN32_FIND_DATA;
    }
    // Swapping reuses the two buffers, so a search needs no more than these.
    std::swap(m_pFoundInfo, m_pNextInfo);
    m_bHasNext = ::FindNextFile(m_hContext, m_pNextInfo);
    return m_bHasNext;
}

CString CFileFind::GetFileName() const
{
    return m_pFoundInfo != nullptr ? CString(m_pFoundInfo->cFileName) : CString();
}

CString CFileFind::GetFilePath() const
{
    if (m_pFoundInfo == nullptr) {
        return CString();
    }
    CString sPath = m_strRoot;
    int nLength = sPath.GetLength();
    // A root such as "/" already ends in a separator and gets no second one.
    if (nLength > 0 && sPath[nLength - 1] != '\\' && sPath[nLength - 1] != '/') {
        sPath += m_chSeparator;
    }
    return sPath + m_pFoundInfo->cFileName;
}

CString CFileFind::GetFileTitle() const
{
    CString sName = GetFileName();
    int nDot = sName.ReverseFind('.');
    // A dot at the start does not begin an extension here, so ".cfg" keeps its whole name.
    return nDot > 0 ? sName.Left(nDot) : sName;
}

DWORD CFileFind::GetLength() const
{
    return m_pFoundInfo != nullptr ? m_pFoundInfo->nFileSizeLow : 0;
}

BOOL CFileFind::IsDots() const
{
    return m_pFoundInfo != nullptr
        && (strcmp(m_pFoundInfo->cFileName, ".") == 0 || strcmp(m_pFoundInfo->cFileName, "..") == 0);
}

BOOL CFileFind::MatchesMask(DWORD dwMask) const
{
    // One shared bit is enough; a mask of 0 matches nothing.
    return m_pFoundInfo != nullptr && (m_pFoundInfo->dwFileAttributes & dwMask) != 0;
}
