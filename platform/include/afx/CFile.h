// CFile: the class library's binary file, over CreateFile and the handle calls (win32/Files.h).
//
// File names are the engine's own path strings; the file layer finds them case-insensitively.
//
// There are no exceptions here. Where the classic class would throw, these members report
// failure instead: Open returns FALSE (there is no constructor that opens a file: construct, then
// call Open), Read returns the bytes actually read (0 on a read error), Write, SetLength, Flush
// return FALSE, and Seek returns -1. After a failure GetLastError tells why.
//
// Share modes follow the classic mapping: shareCompat (0) and shareExclusive allow no other
// open of the file, shareDenyWrite allows readers, shareDenyRead allows writers, shareDenyNone
// allows both. typeBinary and typeText are accepted; every file is binary.
//
// One CFile object belongs to one thread at a time.
#pragma once

#include "PlTypes.h"
#include "afx/CObject.h"
#include "afx/CString.h"

class CFile : public CObject {
    DECLARE_DYNAMIC(CFile)

public:
    enum OpenFlags {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareCompat = 0x0000,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyRead = 0x0030,
        shareDenyNone = 0x0040,
        modeNoInherit = 0x0080,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
        typeText = 0x4000,
        typeBinary = 0x8000,
    };
    enum SeekPosition { begin = 0x0, current = 0x1, end = 0x2 };

    // The value of m_hFile while no file is open (INVALID_HANDLE_VALUE).
    static const HANDLE hFileNull;

    CFile();
    // Wraps a handle that is already open (from CreateFile); the object closes it.
    explicit CFile(HANDLE hFile);
    ~CFile() override; // closes the file when open

    // Opens lpszFileName. modeCreate creates the file, emptying an existing one unless
    // modeNoTruncate is given; without modeCreate the file must exist. The path is kept as given
    // (GetFilePath). FALSE when the file cannot be opened (or this object already has one open).
    virtual BOOL Open(LPCSTR lpszFileName, UINT nOpenFlags);

    // Reads up to nCount bytes at the file position; fewer at the end of the file.
    virtual UINT Read(void* lpBuf, UINT nCount);
    // Writes nCount bytes at the file position.
    virtual BOOL Write(const void* lpBuf, UINT nCount);
    // Moves the file position by lOff from the start, the current position or the end; returns the
    // new position, or -1 (the position unchanged) when the move fails.
    virtual LONG Seek(LONG lOff, UINT nFrom);
    void SeekToBegin() { Seek(0, begin); }
    DWORD SeekToEnd() { return static_cast<DWORD>(Seek(0, end)); }
    virtual DWORD GetLength() const;
    // Cuts or extends the file to dwNewLen bytes (the position stays where it was).
    virtual BOOL SetLength(DWORD dwNewLen);
    virtual DWORD GetPosition() const;
    virtual BOOL Flush();
    // Closes the file; the object may open another one afterwards.
    virtual void Close();
    // Closes the file, ignoring any error, and does nothing when none is open.
    virtual void Abort();

    // The path as given to Open or SetFilePath; its last component; that without its extension.
    virtual CString GetFilePath() const { return m_strFileName; }
    virtual CString GetFileName() const;
    virtual CString GetFileTitle() const;
    // Only stores the path (the file itself is not touched).
    virtual void SetFilePath(LPCSTR lpszNewName) { m_strFileName = lpszNewName; }

    // TRUE while a file is open (not a classic member; for callers that used the opening
    // constructor).
    BOOL IsOpen() const { return m_hFile != INVALID_HANDLE_VALUE; }

    // DeleteFile and MoveFile under their class-library names; TRUE on success.
    static BOOL Remove(LPCSTR lpszFileName);
    static BOOL Rename(LPCSTR lpszOldName, LPCSTR lpszNewName);

    HANDLE m_hFile;

protected:
    BOOL m_bCloseOnDelete;
    CString m_strFileName;
};
