// MosBuilder: seeded mosaics and their damaged forms, written through CMosWriter.
#include "MosBuilder.h"

#include <string>

#include "CMosWriter.h"
#include "stream/CWriteStream.h"

namespace {

// A small deterministic generator (the same bytes on every machine).
struct SRand {
    // The state wraps modulo 2^32. Next drops its low eight bits, the least random ones of such a
    // generator, so results stay below 2^24.
    uint32_t n;
    uint32_t Next()
    {
        n = n * 1664525u + 1013904223u;
        return n >> 8;
    }
};

// Overwrites two bytes in place, low byte first; both must already exist.
void Put16(std::vector<BYTE>& a, size_t n, DWORD v)
{
    a[n] = static_cast<BYTE>(v);
    a[n + 1] = static_cast<BYTE>(v >> 8);
}

void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + i] = static_cast<BYTE>(v >> (8 * i));
    }
}

} // namespace

MosBuilder::MosBuilder(WORD w, WORD h, DWORD nBlock, uint32_t nSeed, bool bGreenEntry0)
    : nWidth(w)
    , nHeight(h)
    , nBlockSize(nBlock)
{
    // One generator serves all blocks, palette before pixels, so a change in the number or order
    // of draws changes everything after it.
    SRand rand { nSeed * 2654435761u + 17 };
    // A block size of 0 gives no blocks, so the loop never reaches the divisions in BlockWidth and
    // BlockHeight.
    const DWORD nBlocks = BlockCount();
    aPalettes.resize(nBlocks);
    aPixels.resize(nBlocks);
    for (DWORD n = 0; n < nBlocks; n++) {
        std::vector<RGBQUAD>& palette = aPalettes[n];
        palette.resize(256);
        for (int i = 0; i < 256; i++) {
            const uint32_t v = rand.Next();
            RGBQUAD q = { static_cast<BYTE>(v), static_cast<BYTE>(v >> 8), static_cast<BYTE>(v >> 16), 0 };
            // Keeps pure green out of the random entries, so that only entry 0 can hold it.
            if (q.rgbRed == 0 && q.rgbGreen == 255 && q.rgbBlue == 0) {
                q.rgbRed = 1;
            }
            palette[i] = q;
        }
        // Replaced after the draws, so the flag does not shift the random values that follow.
        if (bGreenEntry0) {
            palette[0] = { 0, 255, 0, 0 };
        }
        std::vector<BYTE>& pixels = aPixels[n];
        pixels.resize(static_cast<size_t>(BlockWidth(n)) * BlockHeight(n));
        for (BYTE& b : pixels) {
            const uint32_t v = rand.Next();
            // The low three bits decide on index 0 and the bits above them give the index
            // otherwise: 0x1B has low bits 3 and becomes 3.
            b = (v & 7) == 0 ? 0 : static_cast<BYTE>(v >> 3);
        }
    }
}

MosBuilder MosBuilder::ImeUI()
{
    MosBuilder mos(200, 60, 64, 4);
    for (DWORD n = 0; n < mos.BlockCount(); n++) {
        std::vector<RGBQUAD>& palette = mos.aPalettes[n];
        palette[1] = { 48, 32, 32, 0 }; // the panel: dark blue-grey
        palette[2] = { 220, 210, 200, 0 }; // the border: light
        const DWORD nColumn = n % mos.Columns();
        const DWORD nRow = n / mos.Columns();
        for (DWORD y = 0; y < mos.BlockHeight(n); y++) {
            for (DWORD x = 0; x < mos.BlockWidth(n); x++) {
                // The border belongs to the whole mosaic, not to each block, so the test needs
                // mosaic coordinates: block 3 starts at 192 and is 8 wide, and its x = 7 is the
                // right edge, 199.
                const DWORD px = nColumn * 64 + x;
                const DWORD py = nRow * 64 + y;
                const bool bBorder = px == 0 || py == 0 || px + 1 == mos.nWidth || py + 1 == mos.nHeight;
                mos.aPixels[n][y * mos.BlockWidth(n) + x] = bBorder ? 2 : 1;
            }
        }
    }
    return mos;
}

DWORD MosBuilder::Columns() const
{
    // Rounds up so that a partial block counts: 650 wide in blocks of 64 is 713 / 64 = 11 columns.
    return nBlockSize == 0 ? 0 : (nWidth + nBlockSize - 1) / nBlockSize;
}

DWORD MosBuilder::Rows() const
{
    return nBlockSize == 0 ? 0 : (nHeight + nBlockSize - 1) / nBlockSize;
}

DWORD MosBuilder::BlockWidth(DWORD nBlock) const
{
    const DWORD nColumn = nBlock % Columns();
    const DWORD nLeft = nColumn * nBlockSize;
    return nWidth - nLeft < nBlockSize ? nWidth - nLeft : nBlockSize;
}

DWORD MosBuilder::BlockHeight(DWORD nBlock) const
{
    // nBlock must be below BlockCount(): past the last row the unsigned nHeight - nTop would wrap.
    const DWORD nRow = nBlock / Columns();
    const DWORD nTop = nRow * nBlockSize;
    return nHeight - nTop < nBlockSize ? nHeight - nTop : nBlockSize;
}

std::vector<BYTE> MosBuilder::Bytes() const
{
    CMosWriter writer(nWidth, nHeight, nBlockSize);
    std::string sError;
    for (DWORD n = 0; n < BlockCount(); n++) {
        writer.SetBlock(n, reinterpret_cast<const BYTE*>(aPalettes[n].data()), aPixels[n].data(), sError);
    }
    CWriteStream out;
    writer.Write(out, sError);
    std::vector<BYTE> aBytes = out.Buffer();
    // The overrides patch finished bytes, so the writer still lays out the blocks by the model's
    // true sizes. A count of 0 is an override as well; only a negative one leaves the field alone.
    if (nHeaderColumns >= 0) {
        Put16(aBytes, 12, static_cast<DWORD>(nHeaderColumns));
    }
    if (nHeaderRows >= 0) {
        Put16(aBytes, 14, static_cast<DWORD>(nHeaderRows));
    }
    if (bBlockSizeZero) {
        Put32(aBytes, 16, 0);
    }
    if (nBlockPastEnd >= 0 && static_cast<DWORD>(nBlockPastEnd) < BlockCount()) {
        const DWORD nPixelData = writer.GetPixelDataOffset();
        // The offset counts from the start of the pixel data and lands on the file's last byte:
        // 1000 bytes with pixel data at 900 give 99. A block of more than one pixel then runs over
        // the end.
        Put32(aBytes, writer.GetBlockOffsetsOffset() + 4 * static_cast<size_t>(nBlockPastEnd),
            static_cast<DWORD>(aBytes.size()) - nPixelData - 1);
    }
    return aBytes;
}
