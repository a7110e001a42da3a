// Font sprites (BAM) rendered from a system typeface through the platform's font service.
//
// A fonts recipe is a JSON object {"fonts": {"NAME": {"face": "DejaVu Sans", "pixelSize": 13,
// "weight": 400}, ...}}: the family name, the em in pixels (6 to 128) and the weight (100 to
// 900, 400 unless given) of each font, by the name of the BAM it makes.
//
// The BAM has 256 sequences of one frame each; sequence n - 1 holds character code n of code
// page 1252 (code 0 is sequence 255):
//   - sequences 0 and 1 (codes 1 and 2) are 0-wide frames of the face's ascent and line height,
//     which the engine reads as the font's base and line heights;
//   - every other code is a frame as wide as its advance and a line high, centre (0, ascent);
//     its pixels are the glyph's anti-aliased coverage (0 transparent, 255 full ink) with ink
//     outside the frame cut; the other control codes (below 0x20 and 0x7F) are 0 wide;
//   - bytes the code page leaves undefined draw the face's missing-glyph box.
// Frames are run-length coded with index 0; the palette is a grey ramp (entry i = i, i, i) with
// entry 0 pure green. The same recipe and the same system packages give the same bytes.
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class CFontGenerator {
public:
    struct SSpec {
        std::string sFace;
        DWORD nPixelSize = 13;
        DWORD nWeight = 400;
    };
    struct SFrame {
        WORD nWidth = 0;
        WORD nHeight = 0;
        SHORT nCentreX = 0;
        SHORT nCentreY = 0;
        std::vector<BYTE> aPixels; // nWidth x nHeight indexes, top row first
    };

    // The spec of the font sName in a fonts recipe.
    static BOOL ReadSpec(
        const std::vector<BYTE>& aRecipe, const std::string& sName, SSpec& spec, std::string& sError);
    // The 256 frames, sequence by sequence; FALSE when the face cannot be had.
    static BOOL MakeFrames(const SSpec& spec, std::vector<SFrame>& aFrames, std::string& sError);
    // The BAM file.
    static BOOL Make(const SSpec& spec, std::vector<BYTE>& aOut, std::string& sError);
};
