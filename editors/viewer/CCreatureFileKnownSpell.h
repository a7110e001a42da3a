// CCreatureFileKnownSpell: one known spell of a creature file, 12 bytes as in the file.
//
// Layout (little-endian): 0 8 the spell's resource name; 8 u16 its level less one; 10 u16 its type (0 to 2).
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"
#include "vcl/SysUtils.h"

struct CCreatureFileKnownSpell {
    static constexpr DWORD SIZE = 12;

    BYTE aData[SIZE] = {};

    // The name up to its first zero byte, at most 8 characters.
    AnsiString GetName() const
    {
        return AnsiString(reinterpret_cast<const char*>(aData),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(aData), 8)));
    }
    WORD GetLevel() const { return ReadUint16LE(aData + 8); }
    WORD GetType() const { return ReadUint16LE(aData + 10); }
    void SetType(WORD nType) { WriteUint16LE(aData + 10, nType); }
};
