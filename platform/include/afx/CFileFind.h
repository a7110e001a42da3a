// CFileFind: the class library's folder search, over FindFirstFile / FindNextFile (win32/Files.h).
//
// Classic use:
//     CFileFind find;
//     BOOL bMore = find.FindFile(".\\save\\*.*");
//     while (bMore) {
//         bMore = find.FindNextFile(); // FALSE when this entry is the last one
//         ... find.GetFileName() ...   // the entry is valid either way
//     }
// FindFile only starts the search; each FindNextFile moves to the next entry. Entries come in
// case-insensitive sorted order, "." and ".." first (IsDots). Before the first FindNextFile the
// getters answer empty strings and zeros.
//
// GetRoot is the folder part of the pattern as given (".\save"), or the current folder's host path
// when the pattern has none; GetFilePath is the root, a separator and the entry's name, so the
// engine's own path strings stay in the engine's form.
//
// One CFileFind object belongs to one thread at a time.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/CString.h"

struct WIN32_FIND_DATA;

class CFileFind : public CObject {
public:
    CFileFind();
    ~CFileFind() override;

    // Starts a search for pstrName (NULL: "*.*" in the current folder). TRUE when something
    // matches. Ends a search that was running.
    BOOL FindFile(LPCSTR pstrName = nullptr, DWORD dwUnused = 0);
    // Moves to the next entry. Returns FALSE when that entry is the last one (it is still
    // valid) or when there is none (nothing was found or the search has ended).
    BOOL FindNextFile();
    void Close();

    CString GetFileName() const;
    CString GetFilePath() const;
    CString GetFileTitle() const; // the name without its extension
    CString GetRoot() const { return m_strRoot; }
    DWORD GetLength() const; // the low 32 bits of the size
    BOOL IsDirectory() const { return MatchesMask(0x10u); }
    BOOL IsReadOnly() const { return MatchesMask(0x01u); }
    BOOL IsDots() const; // "." or ".."
    // TRUE when the entry has any of the FILE_ATTRIBUTE_* bits in dwMask.
    BOOL MatchesMask(DWORD dwMask) const;

private:
    HANDLE m_hContext;
    WIN32_FIND_DATA* m_pFoundInfo; // the entry FindNextFile moved to
    WIN32_FIND_DATA* m_pNextInfo; // the entry after it, when there is one
    BOOL m_bHasNext;
    CString m_strRoot;
    char m_chSeparator; // the separator GetFilePath puts after the root
};
