// PutPpmPixel: one pixel of a 16-bit (5-6-5) or 24/32-bit (blue, green, red first) surface written
// as the three bytes of a binary PPM, as the display presents it: 5- and 6-bit channels widened
// to 8 bits by repeating their top bits.
#pragma once

#include <cstdint>
#include <cstdio>

inline int WidenChannel(uint32_t v, int nBits)
{
    return static_cast<int>(nBits == 5 ? (v << 3) | (v >> 2) : nBits == 6 ? (v << 2) | (v >> 4) : v);
}

inline void PutPpmPixel(FILE* pFile, const uint8_t* p, int nBpp)
{
    int red, green, blue;
    if (nBpp == 2) {
        const uint32_t v = static_cast<uint32_t>(p[0] | (p[1] << 8));
        red = WidenChannel(v >> 11, 5);
        green = WidenChannel((v >> 5) & 0x3F, 6);
        blue = WidenChannel(v & 0x1F, 5);
    } else {
        blue = p[0];
        green = p[1];
        red = p[2];
    }
    fputc(red, pFile);
    fputc(green, pFile);
    fputc(blue, pFile);
}
