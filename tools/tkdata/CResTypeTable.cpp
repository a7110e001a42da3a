/*
 * Maps file extensions to numeric type codes and back by scanning one constant table, so both
 * directions share the same pairs.
 */
#include "CResTypeTable.h"

#include <strings.h>

namespace {

struct SResType {
    const char* pszExtension;
    WORD nType;
};

// Each extension and each code occurs once, so the order of rows does not affect either lookup. No
// row uses code 0, which leaves it free to mean "not found".
const SResType s_aTypes[] = {
    { "BMP", 1 },
    { "MVE", 2 },
    { "WAV", 4 },
    { "WFX", 5 },
    { "PLT", 6 },
    { "BAM", 1000 },
    { "WED", 1001 },
    { "CHU", 1002 },
    { "TIS", 1003 },
    { "MOS", 1004 },
    { "ITM", 1005 },
    { "SPL", 1006 },
    { "BCS", 1007 },
    { "IDS", 1008 },
    { "CRE", 1009 },
    { "ARE", 1010 },
    { "DLG", 1011 },
    { "2DA", 1012 },
    { "GAM", 1013 },
    { "STO", 1014 },
    { "WMP", 1015 },
    { "EFF", 1016 },
    { "BS", 1017 },
    { "CHR", 1018 },
    { "VVC", 1019 },
    { "VEF", 1020 },
    { "PRO", 1021 },
    { "BIO", 1022 },
    { "BAH", 1100 },
};

} // namespace

WORD CResTypeTable::ExtensionToType(const char* pszExtension)
{
    if (pszExtension == nullptr) {
        return 0;
    }
    for (const SResType& t : s_aTypes) {
        if (strcasecmp(t.pszExtension, pszExtension) == 0) {
            return t.nType;
        }
    }
    return 0;
}

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* CResTypeTable::TypeToExtension(WORD nType)
{
    for (const SResType& t : s_aTypes) {
        if (t.nType == nType) {
            return t.pszExtension;
        }
    }
    return nullptr;
}
