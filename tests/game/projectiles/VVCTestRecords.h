// VVC files for the visual-effect cell tests and the fuzz seeds, written field by field: the
// 8-byte header, then the body (offsets below are file offsets).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CWorldFixture.h"
#include "PlTypes.h"

namespace VVCTestRecords {

struct SVVC {
    std::string sAnimation;
    std::string sShadow;
    DWORD dwDisplayFlags = 0;
    DWORD dwSequenceFlags = 0x8;
    LONG nXOffset = 0;
    LONG nYOffset = 0;
    DWORD dwOffsetFlags = 0;
    LONG nFrameRate = 15;
    LONG nOrientations = 0;
    LONG nOrientation = 0;
    DWORD dwOrientationMode = 0;
    std::string sPalette;
    LONG nHeight = 0;
    LONG nSpotWidth = 0;
    LONG nSpotHeight = 0;
    LONG nSpotIntensity = 0;
    LONG nDuration = 0;
    LONG nFirstSequence = 1;
    LONG nSecondSequence = 0;
    LONG nCurrentSequence = 0;
    std::string sStartSound;
    std::string sDurationSound;
    std::string sOverlay;
    LONG nEndingSequence = 0;
    std::string sEndingSound;
};

inline void PutName(std::vector<BYTE>& a, size_t n, const std::string& s)
{
    memcpy(a.data() + n, s.data(), s.size() < 8 ? s.size() : 8);
}

inline void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + i] = static_cast<BYTE>(v >> (8 * i));
    }
}

// The 492-byte file; nSize cuts or pads it.
inline std::vector<BYTE> File(const SVVC& v, size_t nSize = 492)
{
    std::vector<BYTE> a(492, 0);
    memcpy(a.data(), "VVC V1.0", 8);
    PutName(a, 0x08, v.sAnimation);
    PutName(a, 0x10, v.sShadow);
    Put32(a, 0x18, v.dwDisplayFlags);
    Put32(a, 0x20, v.dwSequenceFlags);
    Put32(a, 0x28, static_cast<DWORD>(v.nXOffset));
    Put32(a, 0x2C, static_cast<DWORD>(v.nYOffset));
    Put32(a, 0x30, v.dwOffsetFlags);
    Put32(a, 0x34, static_cast<DWORD>(v.nFrameRate));
    Put32(a, 0x38, static_cast<DWORD>(v.nOrientations));
    Put32(a, 0x3C, static_cast<DWORD>(v.nOrientation));
    Put32(a, 0x40, v.dwOrientationMode);
    PutName(a, 0x44, v.sPalette);
    Put32(a, 0x4C, static_cast<DWORD>(v.nHeight));
    Put32(a, 0x50, static_cast<DWORD>(v.nSpotWidth));
    Put32(a, 0x54, static_cast<DWORD>(v.nSpotHeight));
    Put32(a, 0x58, static_cast<DWORD>(v.nSpotIntensity));
    Put32(a, 0x5C, static_cast<DWORD>(v.nDuration));
    Put32(a, 0x68, static_cast<DWORD>(v.nFirstSequence));
    Put32(a, 0x6C, static_cast<DWORD>(v.nSecondSequence));
    Put32(a, 0x70, static_cast<DWORD>(v.nCurrentSequence));
    PutName(a, 0x78, v.sStartSound);
    PutName(a, 0x80, v.sDurationSound);
    PutName(a, 0x88, v.sOverlay);
    Put32(a, 0x90, static_cast<DWORD>(v.nEndingSequence));
    PutName(a, 0x94, v.sEndingSound);
    a.resize(nSize, 0);
    return a;
}

// The fixture's sprite frame (CWorldFixture::SpriteBam) as every one of nSequences sequences.
inline std::vector<BYTE> SpriteSequences(int nSequences)
{
    BamBuilder bam = CWorldFixture::SpriteBam();
    for (int i = 1; i < nSequences; i++) {
        bam.AddSequence({ 0 });
    }
    return bam.Bam();
}

} // namespace VVCTestRecords
