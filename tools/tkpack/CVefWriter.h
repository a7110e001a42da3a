// Writes the visual-effect resource (VEF): an 8-byte signature "VEF V1.0", the two component
// lists' descriptors, eight settings words, then the components of the first list and of the
// second (file offsets, little-endian, numbers 32-bit):
//   0x08 4 offset of the first list    0x10 4 offset of the second list
//   0x0C 4 components in the first     0x14 4 components in the second
//   0x18 32 eight settings words       0x38 the first list's components, then the second's
// A component is 224 bytes: 0x00 start, 0x04 kept word, 0x08 repeat period, 0x0C kind, 0x10 name
// (at most 8 characters, zero-filled), 0x18 flags; the rest stays zero.
#pragma once

#include "PlTypes.h"

#include <array>
#include <string>
#include <vector>

class CVefWriter {
public:
    static constexpr DWORD HEADER_SIZE = 0x38;
    static constexpr DWORD COMPONENT_SIZE = 224;

    struct SComponent {
        LONG start = 0;
        DWORD kept = 0;
        LONG repeatPeriod = 0;
        LONG kind = 1;
        std::string name;
        DWORD flags = 0;
    };

    struct SVef {
        std::vector<SComponent> first;
        std::vector<SComponent> second;
        std::array<DWORD, 8> settings {};
    };

    // The file of the effect; FALSE (sError says which component) for a name longer than 8
    // characters.
    static BOOL Write(const SVef& vef, std::vector<BYTE>& aOut, std::string& sError);
};
