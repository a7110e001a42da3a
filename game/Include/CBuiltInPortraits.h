// CBuiltInPortraits: the portraits the game offers a character of each sex without a picture of
// the player's own (the generation screen's portrait panel, the record screen's portrait popup).
//
// Each entry is a base name of 3 to 7 characters; base + "S", "M" and "L" name the small, medium
// and large pictures, so that the base with its size letter fits a resource name.
#pragma once

#include "PlTypes.h"

class CBuiltInPortraits {
public:
    static constexpr INT NUM_MALE = 31;
    static constexpr INT NUM_FEMALE = 17;

    // The table of GENDER nGender (1 male, 2 female) and its length in nCount; NULL and 0 for
    // another value.
    static const char* const* GetTable(BYTE nGender, INT& nCount);
};
