// The test pixel formats (see the header).
#include "VidPixelFormat.h"

const EVidFormat ALL_VID_FORMATS[4] = { EVidFormat::RGB565, EVidFormat::RGB555, EVidFormat::BPP24, EVidFormat::BPP32 };

// Gives the bits per pixel and then the red, green and blue masks. In 565 green has six bits
// (0x07E0) and the others five; in 555 each has five and the top bit is unused.
VidPixelFormat VidPixelFormat::Of(EVidFormat eFormat)
{
    switch (eFormat) {
    case EVidFormat::RGB565:
        return { 16, 0xF800, 0x07E0, 0x001F };
    case EVidFormat::RGB555:
        return { 16, 0x7C00, 0x03E0, 0x001F };
    case EVidFormat::BPP24:
        return { 24, 0xFF0000, 0x00FF00, 0x0000FF };
    case EVidFormat::BPP32:
        // Leaves the switch for the 32-bit return below, which also serves a value outside the
        // four named ones.
        break;
    }
    return { 32, 0xFF0000, 0x00FF00, 0x0000FF };
}

std::string VidFormatName(EVidFormat eFormat)
{
    switch (eFormat) {
    case EVidFormat::RGB565:
        return "565";
    case EVidFormat::RGB555:
        return "555";
    case EVidFormat::BPP24:
        return "24";
    case EVidFormat::BPP32:
        break;
    }
    return "32";
}
