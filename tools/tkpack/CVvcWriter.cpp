// Writes the visual-effect cell resource (see the header).
#include "CVvcWriter.h"

#include <cstring>

namespace {

// Stores the low byte first, whatever the byte order of the machine: 0x12345678 becomes 78 56 34
// 12. The caller must keep n + 4 within the buffer.
void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + static_cast<size_t>(i)] = static_cast<BYTE>(v >> (8 * i));
    }
}

// Relies on the buffer being zeroed: a short name is padded by what is already there, and an empty
// one leaves its field zero. A name of 8 characters has no terminating zero.
BOOL PutName(std::vector<BYTE>& a, size_t n, const std::string& sName, const char* szWhat, std::string& sError)
{
    if (sName.size() > 8) {
        sError = std::string(szWhat) + " \"" + sName + "\" is longer than 8 characters";
        return FALSE;
    }
    memcpy(a.data() + n, sName.data(), sName.size());
    return TRUE;
}

} // namespace

BOOL CVvcWriter::Write(const SVvc& v, std::vector<BYTE>& aOut, std::string& sError)
{
    std::vector<BYTE> a(FILE_SIZE, 0);
    memcpy(a.data(), "VVC V1.0", 8);
    // The chain stops at the first name that is too long, so sError tells of that one even if
    // later names are too long as well.
    if (!PutName(a, 0x08, v.animation, "animation", sError) || !PutName(a, 0x10, v.shadow, "shadow", sError)
        || !PutName(a, 0x44, v.palette, "palette", sError) || !PutName(a, 0x78, v.startSound, "startSound", sError)
        || !PutName(a, 0x80, v.durationSound, "durationSound", sError)
        || !PutName(a, 0x88, v.overlay, "overlay", sError)
        || !PutName(a, 0x94, v.endingSound, "endingSound", sError)) {
        return FALSE;
    }
    // The numbers are stored without a range check. Signed values keep their two's complement
    // pattern, so an x offset of -5 is written as FB FF FF FF.
    Put32(a, 0x18, v.displayFlags);
    Put32(a, 0x20, v.sequenceFlags);
    Put32(a, 0x28, static_cast<DWORD>(v.xOffset));
    Put32(a, 0x2C, static_cast<DWORD>(v.yOffset));
    Put32(a, 0x30, v.offsetFlags);
    Put32(a, 0x34, static_cast<DWORD>(v.frameRate));
    Put32(a, 0x38, static_cast<DWORD>(v.orientations));
    Put32(a, 0x3C, static_cast<DWORD>(v.orientation));
    Put32(a, 0x40, v.orientationMode);
    Put32(a, 0x4C, static_cast<DWORD>(v.height));
    Put32(a, 0x50, static_cast<DWORD>(v.lightSpotWidth));
    Put32(a, 0x54, static_cast<DWORD>(v.lightSpotHeight));
    Put32(a, 0x58, static_cast<DWORD>(v.lightSpotIntensity));
    Put32(a, 0x5C, static_cast<DWORD>(v.duration));
    Put32(a, 0x68, static_cast<DWORD>(v.firstSequence));
    Put32(a, 0x6C, static_cast<DWORD>(v.secondSequence));
    Put32(a, 0x70, static_cast<DWORD>(v.currentSequence));
    Put32(a, 0x90, static_cast<DWORD>(v.endingSequence));
    // Reached only when the names fit, so a failed call leaves aOut as it was.
    aOut = a;
    return TRUE;
}
