// CTlkFile: one talk-table file registered with CTlkTable, kept open for the whole run.
//
// Header, 18 bytes (little-endian):
//     0   4  "TLK "
//     4  10  not read (version, language and entry count, for tools)
//    14   4  u32 offset of the string data from the start of the file
// The entries follow at 18 (26 bytes each, see CTlkTable). Whether an entry exists is decided by
// the file's length alone.
//
// Owned by the talk table and used under its lock.
#pragma once

#include "PlTypes.h"
#include "afx/CFile.h"

class CTlkFile : public CFile {
public:
    static constexpr DWORD HEADER_SIZE = 18;

    CTlkFile();
    ~CTlkFile() override;

    // Reads the header from the start of the open file. Fewer than 18 bytes, or another
    // signature than "TLK ", is the assertion "FALSE": the game's own talk table is broken.
    BOOL ReadHeader();
    // The string-data offset of the header as read.
    DWORD GetDataOffset() const;

    // The file is open and its header passed the check.
    BYTE m_bOpen;
    // The header as read.
    BYTE m_header[HEADER_SIZE];
};
