#pragma once

#include "stream/ByteOrder.h"

#include <string>
#include <vector>

// The frame count of each sequence of a written BAM (header, frame entries, sequence entries);
// empty for a buffer that is no BAM or whose sequence entries lie past its end.
inline std::vector<int> BamSequenceFrames(const std::vector<BYTE>& a)
{
    std::vector<int> aCounts;
    if (a.size() < 24 || std::string(a.begin(), a.begin() + 8) != "BAM V1  ") {
        return aCounts;
    }
    const size_t nFrames = ReadUint16LE(&a[8]);
    const size_t nSequences = a[10] == 0 ? 256 : a[10];
    const size_t nSeqOffset = size_t(ReadUint32LE(&a[12])) + 12 * nFrames;
    if (nSeqOffset > a.size() || (a.size() - nSeqOffset) / 4 < nSequences) {
        return aCounts;
    }
    for (size_t s = 0; s < nSequences; s++) {
        aCounts.push_back(ReadUint16LE(&a[nSeqOffset + 4 * s]));
    }
    return aCounts;
}
