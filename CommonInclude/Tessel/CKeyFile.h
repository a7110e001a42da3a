// CKeyFile: the reader of the key file, the index of every packed resource.
//
// It checks a key file's bytes before anything is built from them and then hands out the archive
// block and the resource entries; the key table (CKeyTable) builds itself from them. Layout
// (little-endian):
//
//   header, 24 bytes
//     0   4  signature "KEY "
//     4   4  version "V1  "
//     8   4  number of archive entries (u32)
//    12   4  number of resource entries (u32)
//    16   4  offset of the archive entries (u32)
//    20   4  offset of the resource entries (u32)
//   archive block: from the archive-entry offset up to the resource-entry offset
//     archive entries, 12 bytes each, at its start
//       0   4  length of the archive file in bytes (u32)
//       4   4  offset of the archive's name in the key file (u32)
//       8   2  length of the name (u16; not used: the name is read up to its terminator)
//      10   2  location flags (u16): 0x001 hd0, 0x002 << n disc n, 0x200 search directories
//     the names, zero-terminated, anywhere else in the block
//   resource entries, 14 bytes each, at their offset
//     0   8  name (raw; normalised on reading: upper case up to the first zero byte, zeros after)
//     8   2  type code (u16)
//    10   4  locator (u32)
//
// A file is refused (FALSE, with one line in the error log naming the key file and the byte
// offset of what is wrong) when: it is shorter than its header; the signature or the version
// differ; both counts are 0; the resource-entry offset is below the archive-entry offset; the
// archive block or the resource entries do not fit the bytes present (computed in 64 bits); an
// archive's name offset falls outside the block; or a name has no zero byte inside the block.
// Nothing is allocated before these checks. The last refusal's offset and reason are kept
// (GetRefusal), so that a tool can say why a key was refused without reading the error log.
//
// The object views bytes it does not own (View) or reads a file's bytes into a buffer of its own
// (Load). One object is used by one thread at a time.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"
#include "stream/CReadStream.h"

class CResRef;

class CKeyFile {
public:
    static constexpr DWORD HEADER_SIZE = 24;
    static constexpr DWORD BIFF_ENTRY_SIZE = 12;
    static constexpr DWORD RES_ENTRY_SIZE = 14;

    CKeyFile();
    ~CKeyFile();
    CKeyFile(const CKeyFile&) = delete;
    CKeyFile& operator=(const CKeyFile&) = delete;

    // Reads the whole file szKeyFile (an engine path) and checks it. FALSE, with one log line,
    // when it cannot be opened or read, or is refused.
    BOOL Load(const char* szKeyFile);
    // Checks nSize bytes at pData, which the caller keeps alive while this object is used.
    // szKeyFile names the file in the log line.
    BOOL View(const BYTE* pData, DWORD nSize, const char* szKeyFile);

    // After a successful Load or View:
    DWORD GetBiffCount() const { return m_nBiffs; }
    DWORD GetResCount() const { return m_nResources; }
    // Size of the archive block (resource-entry offset - archive-entry offset).
    DWORD GetBiffBlockSize() const { return m_nResOffset - m_nBiffOffset; }
    // Copies the archive block into pBlock (GetBiffBlockSize bytes) with every name offset made
    // relative to the block, so that block + offset is the name, zero-terminated inside the block.
    void CopyBiffBlock(BYTE* pBlock) const;
    // Resource entry nIndex (below GetResCount): the name normalised, its type and locator.
    void GetResEntry(DWORD nIndex, CResRef& name, WORD& nType, DWORD& nID) const;

    // Writes the refusal line for this file: "<file>: bad key file at byte <offset>: <reason>".
    void LogRefusal(DWORD nOffset, const char* szReason) const;

    // After a Load or View that answered FALSE: TRUE, with the byte offset of what is wrong and
    // the reason (the text of the refusal line). FALSE (nOffset 0, sReason empty) when the last
    // Load or View succeeded or none has been made.
    BOOL GetRefusal(DWORD& nOffset, CString& sReason) const;

private:
    BOOL Check();
    // Keeps the refusal for GetRefusal and writes its line.
    void Refuse(DWORD nOffset, const char* szReason);

    CString m_sKeyFile;
    BYTE* m_pOwned; // the file's bytes after Load
    CReadStream m_stream; // the whole file
    DWORD m_nBiffs;
    DWORD m_nResources;
    DWORD m_nBiffOffset;
    DWORD m_nResOffset;
    BOOL m_bRefused;
    DWORD m_nRefusalOffset;
    CString m_sRefusal;
};
