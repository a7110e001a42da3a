// Reads any bytes as a BMP image through the form library's bitmap (Qt's BMP reader under its
// allocation limit). What must hold:
//   - a refused image leaves the bitmap as it was (here: empty);
//   - an accepted one has a positive width and height and exactly width x height pixels, and
//     reading from a stream position gives the same picture as reading the bytes;
//   - stretching it into a 32 x 32 icon and drawing it into a picture stay inside both bitmaps;
//   - nothing reads outside the input or allocates by an unchecked field (AddressSanitizer,
//     libFuzzer's memory limit).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: 1-, 4-, 8- and
// 24-bit bitmaps made here.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSeeds.h"
#include "vcl/Graphics.h"

namespace {

void Put(std::vector<BYTE>& a, uint32_t n, int nBytes)
{
    for (int i = 0; i < nBytes; i++)
        a.push_back(static_cast<BYTE>(n >> (8 * i)));
}

// A bottom-up bitmap of the given depth with a grey-ramp colour table and a pattern of pixels.
std::vector<BYTE> MakeBmp(int nBits, int nWidth, int nHeight)
{
    int nColors = nBits <= 8 ? 1 << nBits : 0;
    int nStride = ((nWidth * nBits + 31) / 32) * 4;
    uint32_t nOffset = 14 + 40 + static_cast<uint32_t>(nColors * 4);
    std::vector<BYTE> a = { 'B', 'M' };
    Put(a, nOffset + static_cast<uint32_t>(nStride * nHeight), 4);
    Put(a, 0, 4);
    Put(a, nOffset, 4);
    Put(a, 40, 4);
    Put(a, static_cast<uint32_t>(nWidth), 4);
    Put(a, static_cast<uint32_t>(nHeight), 4);
    Put(a, 1, 2);
    Put(a, static_cast<uint32_t>(nBits), 2);
    Put(a, 0, 4);
    Put(a, static_cast<uint32_t>(nStride * nHeight), 4);
    Put(a, 2835, 4);
    Put(a, 2835, 4);
    Put(a, static_cast<uint32_t>(nColors), 4);
    Put(a, 0, 4);
    for (int i = 0; i < nColors; i++) {
        BYTE n = static_cast<BYTE>(i * 255 / (nColors - 1));
        a.insert(a.end(), { n, static_cast<BYTE>(255 - n), n, 0 });
    }
    for (int y = 0; y < nHeight; y++)
        for (int x = 0; x < nStride; x++)
            a.push_back(static_cast<BYTE>((x * 7 + y * 13) & 0xFF));
    return a;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pnArgs, char*** pppArgs)
{
    // The reader's warnings about damaged images would drown libFuzzer's own output.
    setenv("QT_LOGGING_RULES", "default.warning=false", 0);
    std::string sCorpus = FuzzCorpusFolder(*pnArgs, *pppArgs);
    WriteFuzzSeed(sCorpus, "bmp1", MakeBmp(1, 9, 3));
    WriteFuzzSeed(sCorpus, "bmp4", MakeBmp(4, 5, 4));
    WriteFuzzSeed(sCorpus, "bmp8", MakeBmp(8, 7, 5));
    WriteFuzzSeed(sCorpus, "bmp24", MakeBmp(24, 6, 6));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    TBitmap bitmap;
    if (!bitmap.LoadFromBuffer(pData, static_cast<int64_t>(nSize))) {
        if (!bitmap.Empty() || !bitmap.Pixels().empty())
            abort();
        return 0;
    }
    if (bitmap.Width() <= 0 || bitmap.Height() <= 0
        || bitmap.Pixels().size()
            != static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height()))
        abort();

    // The same bytes behind a prefix, read from the stream's position.
    TMemoryStream stream;
    stream.Write("xy", 2);
    stream.Write(pData, static_cast<int64_t>(nSize));
    stream.Position = 2;
    TBitmap again;
    if (!again.LoadFromStream(&stream) || again.Pixels() != bitmap.Pixels()
        || stream.Position != stream.Size())
        abort();

    TBitmap icon;
    icon.SetSize(32, 32);
    icon.Canvas()->StretchDraw(Rect(0, 0, 32, 32), &bitmap);
    if (icon.GetPixel(31, 31) != bitmap.GetPixel(31 * bitmap.Width() / 32, 31 * bitmap.Height() / 32))
        abort();
    TPicture picture;
    picture.Assign(&bitmap);
    if (picture.Width() != bitmap.Width() || picture.Height() != bitmap.Height())
        abort();
    return 0;
}
