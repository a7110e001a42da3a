// CCreatureFileItem: one carried item of a creature file, 20 bytes as in the file.
//
// Layout (little-endian): 0 8 the item's resource name; 8 u16 wear and three u16 use counts; 16 u32 flags
// (bit 0: identified).
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"
#include "vcl/SysUtils.h"

struct CCreatureFileItem {
    static constexpr DWORD SIZE = 20;

    BYTE aData[SIZE] = {};

    // The name up to its first zero byte, at most 8 characters.
    AnsiString GetName() const
    {
        return AnsiString(reinterpret_cast<const char*>(aData),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(aData), 8)));
    }
    DWORD GetFlags() const { return ReadUint32LE(aData + 16); }
    bool IsIdentified() const { return (GetFlags() & 1) != 0; }
};
