// Writes the visual-effect cell resource (VVC): 492 bytes, an 8-byte signature "VVC V1.0", then
// the fields below (file offsets, little-endian, numbers 32-bit); the rest stays zero.
//   0x08 8 animation           0x3C 4 orientation          0x68 4 first sequence
//   0x10 8 shadow animation    0x40 4 orientation mode     0x6C 4 second sequence
//   0x18 4 display flags       0x44 8 palette bitmap       0x70 4 current sequence
//   0x20 4 sequence flags      0x4C 4 height               0x78 8 starting sound
//   0x28 4 x offset            0x50 4 light spot width     0x80 8 duration sound
//   0x2C 4 y offset            0x54 4 light spot height    0x88 8 overlay animation
//   0x30 4 offset flags        0x58 4 light spot intensity 0x90 4 ending sequence
//   0x34 4 frame rate          0x5C 4 duration             0x94 8 ending sound
//   0x38 4 orientations
// Names are written as given (at most 8 characters, zero-filled).
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CVvcWriter {
public:
    static constexpr DWORD FILE_SIZE = 492;

    struct SVvc {
        std::string animation;
        std::string shadow;
        DWORD displayFlags = 0;
        DWORD sequenceFlags = 0x8;
        LONG xOffset = 0;
        LONG yOffset = 0;
        DWORD offsetFlags = 0;
        LONG frameRate = 15;
        LONG orientations = 0;
        LONG orientation = 0;
        DWORD orientationMode = 0;
        std::string palette;
        LONG height = 0;
        LONG lightSpotWidth = 0;
        LONG lightSpotHeight = 0;
        LONG lightSpotIntensity = 0;
        LONG duration = 0;
        LONG firstSequence = 1;
        LONG secondSequence = 0;
        LONG currentSequence = 0;
        std::string startSound;
        std::string durationSound;
        std::string overlay;
        LONG endingSequence = 0;
        std::string endingSound;
    };

    // The file of the cell; FALSE (sError says which name) for a name longer than 8 characters.
    static BOOL Write(const SVvc& vvc, std::vector<BYTE>& aOut, std::string& sError);
};
