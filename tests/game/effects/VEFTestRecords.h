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

// A little-endian word written into a file at n.
inline void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    }
}

// The file of the two lists; empty when the writer refuses a component (a name longer than 8
// characters). tkpack's writer writes only what a data set may hold, so what the game must also
// take is put in afterwards: a kind outside 0-2 (the game plays it as a sound) is written as a
// sound and set in its record, and settings words other than zero replace the writer's.
inline std::vector<BYTE> File(const std::vector<SComponent>& aFirst,
    const std::vector<SComponent>& aSecond = {}, const std::array<DWORD, 8>& settings = {})
{
    CVefWriter::SVef v;
    v.first = aFirst;
    v.second = aSecond;
    for (std::vector<SComponent>* pList : { &v.first, &v.second }) {
        for (SComponent& c : *pList) {
            if (c.kind < CVefWriter::KIND_SOUND || c.kind > CVefWriter::KIND_EFFECT) {
                c.kind = CVefWriter::KIND_SOUND;
            }
        }
    }
    std::vector<BYTE> a;
    std::string sError;
    if (!CVefWriter::Write(v, a, sError)) {
        return std::vector<BYTE>();
    }
    size_t n = 0;
    for (const std::vector<SComponent>* pList : { &aFirst, &aSecond }) {
        for (const SComponent& c : *pList) {
            Put32(a, CVefWriter::HEADER_SIZE + n * CVefWriter::COMPONENT_SIZE + 0x0C, static_cast<DWORD>(c.kind));
            n++;
        }
    }
    if (settings != std::array<DWORD, 8> {}) {
        for (size_t i = 0; i < settings.size(); i++) {
            Put32(a, 0x18 + 4 * i, settings[i]);
        }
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

} // namespace VEFTestRecords
