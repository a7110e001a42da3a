// Scrambled text resources made by hand for the text kind's tests: the 2-byte marker followed by
// the text, byte i exclusive-or key byte i mod 64. The marker and key are passed in (the program's
// own table lives with the text kind), so the fixture does not share code with the scrambler it
// checks.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CScrambledTextFixture {
public:
    static constexpr DWORD KEY_SIZE = 64;

    // Marker 0xFF 0xFF then the scrambled bytes of sText.
    static std::vector<BYTE> Scramble(const std::string& sText, const BYTE* pKey64);

    // The same with another marker.
    static std::vector<BYTE> Scramble(
        const std::string& sText, BYTE nMarker0, BYTE nMarker1, const BYTE* pKey64);
};
