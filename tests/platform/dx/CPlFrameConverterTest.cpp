// The conversion of shown surfaces to the screen's 8-bit channels.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dx/CPlFrameConverter.h"

namespace {

TEST(CPlFrameConverter, WidensChannelsByRepeatingTheirTopBitsAndDropsOrAddsTheTopByte)
{
    struct Case {
        DWORD dwBpp;
        BOOL b555;
        DWORD dwPixel;
        DWORD dwShown;
    };
    const Case cases[] = {
        { 16, FALSE, 31u << 11 | 63u << 5 | 31u, 0xFFFFFF },
        { 16, FALSE, 16u << 11 | 32u << 5 | 16u, 0x848284 }, // (132, 130, 132)
        { 16, FALSE, 0x07E0, 0x00FF00 },
        { 16, FALSE, 0, 0 },
        { 16, TRUE, 16u << 10 | 16u << 5 | 16u, 0x848484 }, // (132, 132, 132)
        { 16, TRUE, 0xFFFF, 0xFFFFFF }, // the unused top bit is not shown
        { 16, TRUE, 31u << 10, 0xFF0000 },
        { 24, FALSE, 0x123456, 0x123456 }, // bytes B, G, R
        { 32, FALSE, 0xAB123456, 0x123456 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dwPixel);
        CPlPixelFormat format;
        ASSERT_TRUE(CPlPixelFormat::ForDepth(c.dwBpp, c.b555, &format));
        // Three pixels in a row of 16 bytes, then a second row: pitch and odd widths count.
        int nBytes = static_cast<int>(c.dwBpp / 8);
        std::vector<BYTE> rows(32, 0xEE);
        for (int i = 0; i < 3; ++i) {
            std::memcpy(&rows[static_cast<size_t>(16 + i * nBytes)], &c.dwPixel, static_cast<size_t>(nBytes));
        }
        std::vector<DWORD> out(6, 0xDEADBEEF);
        CPlFrameConverter::Convert(rows.data(), 16, 3, 2, format, out.data());
        for (int i = 3; i < 6; ++i) {
            EXPECT_EQ(c.dwShown, out[static_cast<size_t>(i)]);
        }
        EXPECT_EQ(format.ToColor(c.dwPixel), RGB(c.dwShown >> 16, (c.dwShown >> 8) & 0xFF, c.dwShown & 0xFF));
    }
}

// Rows of 24- and 32-bit pixels of every width from 1 to 24 (whole groups of pixels and the
// pixels left over), starting at every byte offset within a pixel and a pitch wider than the row:
// each pixel shown is its three low bytes (B, G, R), and nothing past the row's width is written.
TEST(CPlFrameConverter, RowsOfEveryWidthAndAlignmentKeepTheThreeLowBytes)
{
    for (DWORD dwBpp : { 24u, 32u }) {
        CPlPixelFormat format;
        ASSERT_TRUE(CPlPixelFormat::ForDepth(dwBpp, FALSE, &format));
        const int nBytes = static_cast<int>(dwBpp / 8);
        for (int nWidth = 1; nWidth <= 24; ++nWidth) {
            for (int nOffset = 0; nOffset < 4; ++nOffset) {
                SCOPED_TRACE(std::to_string(dwBpp) + " bits, " + std::to_string(nWidth) + " at "
                    + std::to_string(nOffset));
                const LONG lPitch = nWidth * nBytes + 8;
                std::vector<BYTE> rows(static_cast<size_t>(lPitch) * 2 + 4);
                for (size_t i = 0; i < rows.size(); ++i) {
                    rows[i] = static_cast<BYTE>(i * 37 + 11);
                }
                std::vector<DWORD> out(static_cast<size_t>(nWidth) * 2 + 1, 0xDEADBEEF);
                CPlFrameConverter::Convert(rows.data() + nOffset, lPitch, nWidth, 2, format, out.data());
                for (int y = 0; y < 2; ++y) {
                    for (int x = 0; x < nWidth; ++x) {
                        const BYTE* p = rows.data() + nOffset + y * lPitch + x * nBytes;
                        const DWORD dwExpected = p[0] | (p[1] << 8) | (static_cast<DWORD>(p[2]) << 16);
                        EXPECT_EQ(dwExpected, out[static_cast<size_t>(y * nWidth + x)]) << x << ", " << y;
                    }
                }
                EXPECT_EQ(0xDEADBEEFu, out.back());
            }
        }
    }
}

// Every 16-bit value in both layouts, in rows of widths that leave 0 to 7 pixels after the groups
// of eight and at every byte offset, written into rows with room to spare (as a locked texture's
// are): each pixel is shown as the format's colour, and nothing between the rows is written.
TEST(CPlFrameConverter, EverySixteenBitPixelIsShownAsItsColourInRowsOfAnyPitch)
{
    for (BOOL b555 : { FALSE, TRUE }) {
        CPlPixelFormat format;
        ASSERT_TRUE(CPlPixelFormat::ForDepth(16, b555, &format));
        for (int nWidth : { 256, 257, 259, 263, 7, 1 }) {
            for (int nOffset : { 0, 1 }) {
                SCOPED_TRACE(std::string(b555 ? "5-5-5, " : "5-6-5, ") + std::to_string(nWidth) + " at "
                    + std::to_string(nOffset));
                const int nHeight = (65536 + nWidth - 1) / nWidth;
                const LONG lPitch = nWidth * 2 + 6;
                std::vector<BYTE> rows(static_cast<size_t>(lPitch) * static_cast<size_t>(nHeight) + 2);
                for (int i = 0; i < nWidth * nHeight; ++i) {
                    const DWORD v = (static_cast<DWORD>(i) * 40503u) & 0xFFFF; // every value once in 65536
                    BYTE* p = rows.data() + nOffset + (i / nWidth) * lPitch + (i % nWidth) * 2;
                    p[0] = static_cast<BYTE>(v);
                    p[1] = static_cast<BYTE>(v >> 8);
                }
                const LONG nDstWords = nWidth + 3;
                std::vector<DWORD> out(
                    static_cast<size_t>(nDstWords) * static_cast<size_t>(nHeight), 0xDEADBEEF);
                CPlFrameConverter::Convert(
                    rows.data() + nOffset, lPitch, nWidth, nHeight, format, out.data(), nDstWords * 4);
                int nWrong = 0;
                for (int y = 0; y < nHeight && nWrong < 5; ++y) {
                    for (int x = 0; x < nDstWords; ++x) {
                        const DWORD dwShown = out[static_cast<size_t>(y * nDstWords + x)];
                        if (x >= nWidth) {
                            EXPECT_EQ(0xDEADBEEFu, dwShown) << x << ", " << y;
                            continue;
                        }
                        const BYTE* p = rows.data() + nOffset + y * lPitch + x * 2;
                        const COLORREF cr = format.ToColor(p[0] | (p[1] << 8));
                        const DWORD dwExpected = static_cast<DWORD>(GetRValue(cr)) << 16
                            | static_cast<DWORD>(GetGValue(cr)) << 8 | GetBValue(cr);
                        if (dwShown != dwExpected) {
                            ADD_FAILURE() << std::hex << (p[0] | (p[1] << 8)) << " shown as " << dwShown;
                            ++nWrong;
                        }
                    }
                }
            }
        }
    }
}

} // namespace
