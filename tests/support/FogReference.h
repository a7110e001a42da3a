// FogReference: a naive drawing of the fog of war into one 64 x 64 area tile, pixel by pixel, to
// compare the engine's fog drawing with. It shares nothing with the game but the pixel-format
// description (VidPixelFormat).
//
// The eight fog pieces are 32 x 32 palette-index frames (index 0 transparent). Each quarter of
// the tile gets the not-seen layer (by the high nibble of its code, skipped when it equals the
// low nibble), then, after all four quarters, the unexplored layer (by the low nibble); a piece is
// copied without its transparent pixels, mirrored as its table says, and an unexplored quarter
// with all four corners is filled with the fog colour.
#pragma once

#include <cstdint>
#include <vector>

#include "PlTypes.h"
#include "VidPixelFormat.h"

class FogReference {
public:
    // The frames' pixels (8 frames of 32 x 32 indexes, rows top first) and their palette
    // (256 entries blue, green, red, reserved).
    FogReference(const std::vector<std::vector<BYTE>>& frames, const std::vector<RGBQUAD>& palette, EVidFormat eFormat);

    // Draws into the top-left 64 x 64 pixels of a tight image nImageWidth pixels wide; dwFogValue
    // is the fog colour as the format stores it.
    void Render(std::vector<BYTE>& image, int nImageWidth, const BYTE codes[4], uint32_t dwFogValue) const;

    // The pieces drawn for one quarter's code, in order, as text ("frame 3", "frame 2 ud",
    // "fill"; mirrors "lr", "ud", "both").
    static std::vector<const char*> Pieces(BYTE code);

    // The frames of the FOGOWAR sprite the tests serve: asymmetric patterns with transparent
    // pixels, a different one per frame.
    static std::vector<std::vector<BYTE>> TestFrames();

private:
    void PutPixel(std::vector<BYTE>& image, int nImageWidth, int x, int y, uint32_t dwValue) const;
    uint32_t ValueOf(const RGBQUAD& colour) const;

    std::vector<std::vector<BYTE>> m_frames;
    std::vector<RGBQUAD> m_palette;
    VidPixelFormat m_format;
    // The palette's colours as the format stores them (ValueOf of each entry), made once.
    std::vector<uint32_t> m_values;
};
