// Writes the visual-effect resource (VEF): a timed list of components, each started at an update
// count of the effect and possibly repeated, that plays a cell, a further visual effect or a sound.
//
// Header (file offsets, little-endian, numbers 32-bit):
//   0x00 8 signature "VEF V1.0"
//   0x08 4 offset of the first component list     0x0C 4 its number of components
//   0x10 4 offset of the second component list    0x14 4 its number of components
//   0x18 8 x 4 the settings of a new visual effect, in order: attach mode, speed, duration, curve
//          offset x, curve offset y, curve decay, an unnamed word, flags. The game does not take
//          them over; they are written as a new visual effect has them (0, -1, -1, 0, 0, 0, 0, 2).
// The first list follows the header at 0x38, the second list follows the first; an empty list
// points at the end of the file.
//
// Component record (224 bytes, offsets within the record):
//   0x00 4 start: the effect's update count at which the component runs
//   0x04 4 a word the game copies and does not interpret
//   0x08 4 repeat period: 0 runs once; else the start is raised by the period after each run
//   0x0C 4 kind: 1 a cell (VVC, else BAM), 2 a further visual effect (VEF, VVC or BAM by name),
//          0 a sound (WAV); the game takes every kind other than 1 and 2 as a sound
//   0x10 8 resource name (1 to 8 characters, zero-filled)
//   0x18 4 flags: bit 0, for a cell, plays every sequence of its BAM in turn
//   0x1C 196 copied by the game, not interpreted; zero
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CVefWriter {
public:
    static constexpr DWORD HEADER_SIZE = 0x38;
    static constexpr DWORD COMPONENT_SIZE = 224;

    static constexpr LONG KIND_SOUND = 0;
    static constexpr LONG KIND_CELL = 1;
    static constexpr LONG KIND_EFFECT = 2;

    // Component flag: a cell plays every sequence of its BAM in turn.
    static constexpr DWORD FLAG_CONTINUOUS = 0x1;

    struct SComponent {
        LONG start = 0;
        DWORD unnamed = 0;
        LONG repeatPeriod = 0;
        LONG kind = KIND_CELL;
        std::string name;
        DWORD flags = 0;
    };

    struct SVef {
        std::vector<SComponent> first;
        std::vector<SComponent> second;
    };

    // The file of the effect. FALSE, with sError naming the list, the component and the field,
    // for a start or repeat period below 0, a kind other than 0, 1 or 2, a name that is empty,
    // longer than 8 characters or holds a character outside 0x21-0x7E, a flag other than bit 0, or
    // bit 0 on a component that is no cell.
    static BOOL Write(const SVef& vef, std::vector<BYTE>& aOut, std::string& sError);

    // Reads a file back into vef, field by field. FALSE, with sError, for a file shorter than the
    // header, a wrong signature, a list whose offset and count (whole records, in 64 bits) reach
    // beyond the end of the file, or a component Write refuses.
    static BOOL Read(const BYTE* pData, size_t nSize, SVef& vef, std::string& sError);
};
