// PaperDollArt: what the tests of the screens' colour popups and paper dolls draw with, made by
// code: an animation of our own that names its body and keeps the colour ranges it is given, a
// paletted picture and a sprite of plain frames; and what they check of the doll: its exported
// bitmap in the game's temporary folder and its pixels.
#pragma once

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CVidPalette.h"
#include "DollPartsAnimation.h"
#include "UiTestBed.h"

// An animation whose body (part 0, m_asNames[0]) is "DMBD1" with a range palette (none without
// m_abRange[0]), and which keeps the colour ranges it is given in its palettes.
class DollAnimation : public DollPartsAnimation {
public:
    DollAnimation()
        : m_palette(*m_apPalettes[0])
    {
        m_asNames[0] = "DMBD1";
    }
    void SetColorRange(BYTE range, BYTE colour) override
    {
        if (range < CVidPalette::NUM_RANGES) {
            SetColor(range, colour);
        }
    }

    CVidPalette& m_palette; // the body's
};

// A paletted picture of nWidth x nHeight pixels, all of one intensity in range 0.
inline std::vector<BYTE> Plt(DWORD nWidth, DWORD nHeight)
{
    return DollPartsAnimation::PartPlt(nWidth, nHeight);
}

// A sprite of nFrames frames of nWidth x nHeight in sequence 0, every pixel index nIndex, centre
// at the top-left corner.
inline std::vector<BYTE> SpriteFile(int nFrames, WORD nWidth, WORD nHeight, BYTE nIndex)
{
    BamBuilder bam;
    std::vector<WORD> aFrames;
    for (int n = 0; n < nFrames; n++) {
        aFrames.push_back(bam.AddFrame(DollPartsAnimation::Frame(nWidth, nHeight, nIndex)));
    }
    bam.AddSequence(aFrames);
    return bam.Bam();
}

// Is the doll's bitmap "PpDollBo" in the folder (the file's case follows the resource name: any
// case)?
inline BOOL WasPaperDollExported(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::string s = entry.path().filename().string();
        for (char& ch : s) {
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        }
        if (s == "PPDOLLBO.BMP") {
            return TRUE;
        }
    }
    return FALSE;
}

// Empties the folder, so that the next export shows.
inline void ForgetPaperDollExport(const std::filesystem::path& folder)
{
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

// Does a pixel of the doll's 128 x 160 rectangle from the corner show neither the clear colour nor
// rgbBackground (the panel's own background; the clear colour when it has none)?
inline BOOL DollPixelDrawn(UiTestBed& bed, const RECT& rDoll, DWORD rgbBackground)
{
    for (LONG y = rDoll.top; y < rDoll.top + 160; y += 4) {
        for (LONG x = rDoll.left; x < rDoll.left + 128; x += 4) {
            const DWORD rgb = bed.Pixel(x, y) & 0xFFFFFF;
            if (rgb != (UiTestBed::SENTINEL & 0xFFFFFF) && rgb != (rgbBackground & 0xFFFFFF)) {
                return TRUE;
            }
        }
    }
    return FALSE;
}
