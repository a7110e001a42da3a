// CExportCharacterHeader: the 92-byte header block of a character file (file bytes 8 to 99),
// held unchanged. It begins with the character's name as zero-terminated text.
#pragma once

#include <cstring>

#include "PlTypes.h"
#include "vcl/SysUtils.h"

struct CExportCharacterHeader {
    static constexpr DWORD SIZE = 92;

    BYTE aData[SIZE] = {};

    // The name up to its first zero byte (all 92 bytes when there is none).
    AnsiString GetName() const
    {
        const char* pName = reinterpret_cast<const char*>(aData);
        return AnsiString(pName, static_cast<int>(strnlen(pName, SIZE)));
    }
};
