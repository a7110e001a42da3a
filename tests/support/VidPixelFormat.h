// VidPixelFormat: the pixel formats the video tests run at, and their description (depth and
// channel masks). It is the only thing the naive reference (VidRef) shares with the engine.
#pragma once

#include <cstdint>
#include <string>

enum class EVidFormat { RGB565, RGB555, BPP24, BPP32 };

// The four formats, in this order.
extern const EVidFormat ALL_VID_FORMATS[4];

struct VidPixelFormat {
    int nBits; // 16, 24 or 32
    uint32_t dwRMask;
    uint32_t dwGMask;
    uint32_t dwBMask;

    int BytesPerPixel() const { return nBits / 8; }
    static VidPixelFormat Of(EVidFormat eFormat);
};

// "565", "555", "24", "32" (for test names and traces).
std::string VidFormatName(EVidFormat eFormat);
