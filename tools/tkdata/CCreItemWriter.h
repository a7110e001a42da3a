// Writes the 20-byte item record of creature files, game files and messages.
//
// Layout (little-endian):
//   0x00  8    resource name (zero-padded)
//   0x08  u16  wear
//   0x0A  u16  use count 0
//   0x0C  u16  use count 1
//   0x0E  u16  use count 2
//   0x10  u32  flags
#pragma once

#include <string>

#include "PlTypes.h"

class CWriteStream;

struct SCreItem {
    std::string sName;
    WORD nWear = 0;
    WORD aUseCount[3] = { 0, 0, 0 };
    DWORD nFlags = 0;
};

class CCreItemWriter {
public:
    static constexpr DWORD SIZE = 20;

    // Appends the record; FALSE with sError for a name longer than 8 characters.
    static BOOL Write(const SCreItem& item, CWriteStream& out, std::string& sError);
};
