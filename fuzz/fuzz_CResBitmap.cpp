// Parses any bytes as a bitmap and asks every question of the kind. What must hold:
//   - a bitmap that parses has 4, 8 or 24 bits, a positive width and height, its pixel rows and
//     the colour entries a pixel can name inside the bytes;
//   - one that does not keeps no header pointer and answers no pixels;
//   - GetPixelIndex and GetPixelColor answer what a naive reading of the file gives (rows from
//     the top: file row h - 1 - y; 4 bits: high nibble for even x), 0 outside the picture;
//   - the doubled picture equals the naive doubling byte for byte (pad bytes 0), and a bitmap
//     without key entry is decoded again every time, also after FreeDoubleSizeData;
//   - nothing reads outside the exactly sized copy of the input (AddressSanitizer).
// The 24-bit pixel query outside the picture is a program assertion; it is only asked inside.
// The kind makes no other assertion on its bytes, so no assertion hook is installed: any abort
// is a finding.
//
// A small application object gives the kind the video object's double-size buffer.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds built by the
// data-set writer: 4-, 8- and 24-bit bitmaps.
#include "FuzzTessel.h"
#include "CBitmapWriter.h"
#include "CResBitmap.h"
#include "CTessel.h"
#include "CVideo.h"
#include "afx/CSize.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

using CPlacedBitmap = CPlaced<CResBitmap>;

void AddSeed(const std::string& sCorpus, const char* szName, const CWriteStream& out)
{
    const std::string sPath = sCorpus + "/" + szName;
    struct stat st;
    if (!out.Good() || stat(sPath.c_str(), &st) == 0) {
        return;
    }
    FILE* pFile = fopen(sPath.c_str(), "wb");
    if (pFile != nullptr) {
        fwrite(out.Data(), 1, out.Size(), pFile);
        fclose(pFile);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    std::string sError;
    std::vector<BYTE> aPalette(768);
    std::vector<BYTE> aPixels(5 * 3 * 3);
    for (size_t i = 0; i < aPalette.size(); i++) {
        aPalette[i] = static_cast<BYTE>(i * 3);
    }
    for (size_t i = 0; i < aPixels.size(); i++) {
        aPixels[i] = static_cast<BYTE>(i % 16);
    }
    CWriteStream out8;
    CBitmapWriter::Write8(5, 3, aPalette.data(), aPixels.data(), out8, sError);
    AddSeed(sCorpus, "seed-bmp8", out8);
    CWriteStream out4;
    CBitmapWriter::Write4(5, 3, aPalette.data(), aPixels.data(), out4, sError);
    AddSeed(sCorpus, "seed-bmp4", out4);
    CWriteStream out24;
    CBitmapWriter::Write24(5, 3, aPixels.data(), out24, sError);
    AddSeed(sCorpus, "seed-bmp24", out24);
}

// The stored value of (x, y) read naively from the input.
BYTE NaiveIndex(const uint8_t* pFile, DWORD nOffBits, DWORD nStride, LONG h, int nBits, LONG x, LONG y)
{
    const uint8_t* pRow = pFile + nOffBits + static_cast<size_t>(h - 1 - y) * nStride;
    if (nBits == 8) {
        return pRow[x];
    }
    return (x % 2 == 0) ? static_cast<BYTE>(pRow[x / 2] >> 4) : static_cast<BYTE>(pRow[x / 2] & 0x0F);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    new CFuzzTessel();
    for (int i = 1; i < *pArgc; i++) {
        const char* szArg = (*pArgv)[i];
        if (szArg[0] == '-') {
            continue;
        }
        struct stat st;
        if (stat(szArg, &st) == 0 && S_ISDIR(st.st_mode)) {
            AddSeeds(szArg);
        }
        break;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x10000) {
        return 0;
    }
    CVideo& video = g_pTessel->cVideo;
    CPlacedBitmap bitmap(pData, nSize);
    const BOOL bParsed = bitmap.Reparse();
    Check(bParsed == bitmap.m_bParsed);
    if (!bParsed) {
        Check(bitmap.m_pFileHeader == nullptr && bitmap.m_pInfoHeader == nullptr);
        Check(bitmap.GetBitCount() == -1 && bitmap.GetColorCount() == -1);
        Check(bitmap.GetPixelData(FALSE) == nullptr && bitmap.GetPixelData(TRUE) == nullptr);
        Check(bitmap.GetPixelIndex(0, 0, FALSE) == 0);
        RGBQUAD colour = {};
        Check(!bitmap.GetPixelColor(0, 0, colour, FALSE));
        return 0;
    }

    const int nBits = bitmap.GetBitCount();
    Check(nBits == 4 || nBits == 8 || nBits == 24);
    const LONG w = bitmap.m_pInfoHeader->biWidth;
    const LONG h = bitmap.m_pInfoHeader->biHeight;
    Check(w > 0 && h > 0);
    const DWORD nOffBits = ReadUint32LE(pData + 10);
    const DWORD nStride = 4 * static_cast<DWORD>(bitmap.m_nRowDwords);
    Check(static_cast<ULONGLONG>(nStride) * 8 >= static_cast<ULONGLONG>(w) * nBits);
    Check(nOffBits + static_cast<ULONGLONG>(nStride) * h <= nSize);
    Check(bitmap.GetPixelData(FALSE) == bitmap.m_pData + nOffBits);
    if (nBits == 24) {
        Check(bitmap.GetColorCount() == -1 && bitmap.GetPalette() == nullptr);
    } else {
        Check(54 + 4 * (1u << nBits) <= nSize);
        Check(bitmap.GetPalette() == bitmap.m_pData + 54);
    }
    CSize size;
    bitmap.GetImageSize(size, TRUE);
    Check(size.cx == (nBits == 4 ? w : 2 * w) && size.cy == (nBits == 4 ? h : 2 * h));

    // Pixel queries on a grid of up to 16 x 16 points, plus points just outside.
    const LONG nStepX = w / 16 + 1;
    const LONG nStepY = h / 16 + 1;
    for (LONG y = 0; y < h; y += nStepY) {
        for (LONG x = 0; x < w; x += nStepX) {
            RGBQUAD colour = {};
            Check(bitmap.GetPixelColor(x, y, colour, FALSE));
            if (nBits == 24) {
                Check(bitmap.GetPixelIndex(x, y, FALSE) == 0);
                const uint8_t* p = pData + nOffBits + static_cast<size_t>(h - 1 - y) * nStride
                    + 3 * static_cast<size_t>(x);
                Check(colour.rgbBlue == p[0] && colour.rgbGreen == p[1] && colour.rgbRed == p[2]);
                RGBQUAD doubled = {};
                Check(bitmap.GetPixelColor(2 * x + 1, 2 * y + 1, doubled, TRUE));
                Check(memcmp(&doubled, &colour, sizeof(colour)) == 0);
            } else {
                const BYTE nIndex = NaiveIndex(pData, nOffBits, nStride, h, nBits, x, y);
                Check(bitmap.GetPixelIndex(x, y, FALSE) == nIndex);
                const uint8_t* pEntry = pData + 54 + 4 * static_cast<size_t>(nIndex);
                Check(colour.rgbBlue == pEntry[0] && colour.rgbGreen == pEntry[1]
                    && colour.rgbRed == pEntry[2]);
                if (nBits == 8) {
                    Check(bitmap.GetPixelIndex(2 * x + 1, 2 * y, TRUE) == nIndex);
                }
            }
        }
    }
    if (nBits != 24) {
        const LONG aOutside[][2] = { { w, 0 }, { 0, h }, { -1, 0 }, { 0, -1 }, { 0x7FFFFFFF, 0x7FFFFFFF } };
        for (const auto& pt : aOutside) {
            Check(bitmap.GetPixelIndex(pt[0], pt[1], FALSE) == 0);
            RGBQUAD colour = {};
            Check(bitmap.GetPixelColor(pt[0], pt[1], colour, TRUE));
        }
    }

    // The doubled picture against the naive doubling, twice (decoded every time).
    if (nBits == 4) {
        Check(bitmap.GetPixelData(TRUE) == bitmap.GetPixelData(FALSE));
        return 0;
    }
    const DWORD nPixel = static_cast<DWORD>(nBits / 8);
    const ULONGLONG nOutRow = (2ull * w * nPixel + 3) & ~3ull;
    for (int nRound = 0; nRound < 2; nRound++) {
        BYTE* pOut = bitmap.GetPixelData(TRUE);
        Check(pOut != nullptr && pOut == video.m_doubleSizeData);
        Check(video.m_nDoubleSizeDataSize >= nOutRow * 2 * h);
        for (ULONGLONG r = 0; r < 2ull * h; r++) {
            const uint8_t* pSrc = pData + nOffBits + (r / 2) * nStride;
            const BYTE* pRow = pOut + r * nOutRow;
            for (ULONGLONG b = 0; b < nOutRow; b++) {
                const ULONGLONG nPix = b / nPixel;
                const BYTE nExpected = nPix < 2ull * w ? pSrc[(nPix / 2) * nPixel + b % nPixel] : 0;
                Check(pRow[b] == nExpected);
            }
        }
        memset(pOut, 0xEE, static_cast<size_t>(nOutRow));
        if (nRound == 1) {
            video.FreeDoubleSizeData();
        }
    }
    return 0;
}
