// The items and the colour table of the creature fuzzers' data sets: an item file of a type with
// a number of empty abilities, and a small "RandColr" table (rows 0 to 2 of two columns).
#pragma once

#include <string>
#include <vector>

#include "CItmWriter.h"
#include "FuzzRuleSet.h"
#include "PlTypes.h"
#include "stream/CWriteStream.h"

inline std::vector<BYTE> FuzzItemFile(WORD nType, int nAbilities)
{
    SItmFile item;
    item.nItemType = nType;
    item.sAnimation = "SW";
    for (int i = 0; i < nAbilities; i++) {
        item.aAbilities.push_back(SItmAbility());
    }
    CWriteStream out;
    std::string sError;
    FuzzCheck(CItmWriter::Write(item, out, sError));
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

inline constexpr char FUZZ_RANDCOLR[] = "2DA V1.0\n77\nA B\n0 200 201\n1 5 31\n2 6 32\n";
