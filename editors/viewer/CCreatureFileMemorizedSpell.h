// CCreatureFileMemorizedSpell: one memorised spell of a creature file, 12 bytes as in the file.
//
// Layout (little-endian): 0 8 the spell's resource name; 8 u16 flags; 10 2 bytes.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "stream/ByteOrder.h"
#include "vcl/SysUtils.h"

struct CCreatureFileMemorizedSpell {
    static constexpr DWORD SIZE = 12;

    BYTE aData[SIZE] = {};

    // The name up to its first zero byte, at most 8 characters.
    AnsiString GetName() const
    {
        return AnsiString(reinterpret_cast<const char*>(aData),
            static_cast<int>(strnlen(reinterpret_cast<const char*>(aData), 8)));
    }
};
