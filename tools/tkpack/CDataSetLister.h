// Lists what a built data set holds, reading its files back as the game would: the key file with
// its archives and resources (name, type, locator, size), the override folder, the talk tables
// and a summary of every 2DA table. Every file is treated as outside data: all counts and offsets
// are checked before use, and a damaged file is reported, not trusted.
#pragma once

#include "PlTypes.h"

#include <string>

class CDataSetLister {
public:
    // Number of talk-table entries shown in full.
    static constexpr DWORD SHOWN_STRINGS = 8;

    // Appends the listing of the data set in sDir to sOut. FALSE with the reason in sError when
    // the key file is missing or damaged; problems with single archives are reported in the
    // listing and make the result FALSE as well, after everything else was listed.
    static BOOL List(const std::string& sDir, std::string& sOut, std::string& sError);
};
