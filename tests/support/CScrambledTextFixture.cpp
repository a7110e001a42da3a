/*
 * Both overloads build the bytes in the four-argument one, which reads up to 64 key bytes.
 */
#include "CScrambledTextFixture.h"

std::vector<BYTE> CScrambledTextFixture::Scramble(const std::string& sText, const BYTE* pKey64)
{
    return Scramble(sText, 0xFF, 0xFF, pKey64);
}

std::vector<BYTE> CScrambledTextFixture::Scramble(
    const std::string& sText, BYTE nMarker0, BYTE nMarker1, const BYTE* pKey64)
{
    std::vector<BYTE> a;
    a.reserve(sText.size() + 2);
    a.push_back(nMarker0);
    a.push_back(nMarker1);
    for (size_t i = 0; i < sText.size(); i++) {
        // The key index counts text bytes, not the marker: text byte 65 lands at output byte 67
        // and uses key byte 1.
        a.push_back(static_cast<BYTE>(static_cast<BYTE>(sText[i]) ^ pKey64[i % KEY_SIZE]));
    }
    return a;
}
