// The resource type codes: the 16-bit number that, with an 8-character name, identifies a
// resource in the key file, and the file extension that names the same kind on disk (override
// folder, source files).
#pragma once

#include "PlTypes.h"

class CResTypeTable {
public:
    static constexpr WORD TYPE_BMP = 1;
    static constexpr WORD TYPE_MVE = 2;
    static constexpr WORD TYPE_WAV = 4;
    static constexpr WORD TYPE_WFX = 5;
    static constexpr WORD TYPE_PLT = 6;
    static constexpr WORD TYPE_BAM = 1000;
    static constexpr WORD TYPE_BAH = 1100;
    static constexpr WORD TYPE_TIS = 1003;
    static constexpr WORD TYPE_MOS = 1004;
    static constexpr WORD TYPE_CHU = 1002;
    static constexpr WORD TYPE_2DA = 1012;

    // The type code of an extension (without the dot, any letter case); 0 when it names no kind.
    static WORD ExtensionToType(const char* pszExtension);

    // The upper-case extension of a type code; null for a code that is not a kind.
    static const char* TypeToExtension(WORD nType);
};
