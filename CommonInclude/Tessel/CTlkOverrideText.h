// CTlkOverrideText: the text file of the talk-table override pair.
//
// Text file (little-endian):
//     0   4  u32 offset of the first free block (0xFFFFFFFF: none; a file of fewer than 4 bytes
//            has no free block)
// then 524-byte blocks at the offsets that the entries and the links give:
//     0   4  u32 0, never read
//     4   4  u32 offset of the previous block of the same text (0xFFFFFFFF for the first);
//            written, never read
//     8 512  text bytes, zero-filled after the text's end
//   520   4  u32 offset of the next block (0xFFFFFFFF for the last)
// A text of L bytes takes L / 512 + 1 blocks. Freed blocks are chained through their next links
// and used again before the file grows. Every store and removal writes at once.
//
// Links come from files of saves and hosts: every walk stops after as many blocks as the file can
// hold, at a block already visited and at a block that cannot be read whole. A free link that
// does not name a whole block inside the file, or names offset 0, ends the free list.
//
// Used only under the lock of its CTlkTableOverride.
#pragma once

#include "PlTypes.h"
#include "afx/CFile.h"
#include "afx/CString.h"

class CTlkOverrideText : public CFile {
public:
    static constexpr DWORD BLOCK_SIZE = 524;
    static constexpr DWORD BLOCK_TEXT = 512;
    static constexpr DWORD NO_BLOCK = 0xFFFFFFFFu;

    CTlkOverrideText();
    ~CTlkOverrideText() override;

    // Stores the text in free blocks first, then at the end of the file, and returns the offset
    // of its first block; 0 when a read or write fails. A file of fewer than 4 bytes first gets
    // the empty free-list head, so no block starts at 0.
    DWORD AddString(const CString& sText);
    // Frees the chain of blocks that starts at nOffset: their text areas are cleared and the
    // chain is put at the head of the free list.
    void RemoveString(DWORD nOffset);
    // The text of the chain that starts at nOffset, without trailing spaces, tabs and newlines.
    // What was gathered before a bad link is kept.
    void GetString(DWORD nOffset, CString& sText);

    DWORD m_nFreeHead;
    BYTE m_bOpen;

private:
    // The free-list head from offset 0 into m_nFreeHead (NO_BLOCK when the file is shorter than
    // 4 bytes); FALSE when the file cannot be read.
    BOOL ReadHead();
    BOOL WriteHead();
    // One whole block at nOffset; FALSE when it cannot be read or written whole.
    BOOL ReadBlock(DWORD nOffset, BYTE* pBlock);
    BOOL WriteBlock(DWORD nOffset, const BYTE* pBlock);
    // Moves to nOffset; FALSE when the offset is out of the file layer's range or the move fails.
    BOOL SeekTo(DWORD nOffset);

    CTlkOverrideText(const CTlkOverrideText&) = delete;
    CTlkOverrideText& operator=(const CTlkOverrideText&) = delete;
};
