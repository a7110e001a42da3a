// VEF files for the visual-effect tests and the fuzz seeds, written field by field by tkpack's
// writer (CVefWriter).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "CVefWriter.h"
#include "PlTypes.h"

namespace VEFTestRecords {

using SComponent = CVefWriter::SComponent;

// The file of the two lists and the eight settings words; empty when a name is too long.
inline std::vector<BYTE> File(const std::vector<SComponent>& aFirst,
    const std::vector<SComponent>& aSecond = {}, const std::array<DWORD, 8>& settings = {})
{
    CVefWriter::SVef v;
    v.first = aFirst;
    v.second = aSecond;
    v.settings = settings;
    std::vector<BYTE> a;
    std::string sError;
    if (!CVefWriter::Write(v, a, sError)) {
        return std::vector<BYTE>();
    }
    return a;
}

inline SComponent Component(LONG nStart, LONG nKind, const char* szName, LONG nRepeat = 0, DWORD dwFlags = 0)
{
    SComponent c;
    c.start = nStart;
    c.kind = nKind;
    c.name = szName;
    c.repeatPeriod = nRepeat;
    c.flags = dwFlags;
    return c;
}

// A little-endian word written into a file at n.
inline void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    }
}

} // namespace VEFTestRecords
