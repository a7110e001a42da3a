// Fuzzes the explored bitmap of the visibility map: the area size comes from the first bytes, the
// rest is the bitmap of the area record. The bytes are
//   [0..1]  area width in pixels (little-endian, taken modulo 5,121)
//   [2..3]  area height in pixels (the same)
//   [4..]   the explored bitmap as the record holds it (any length, also shorter or longer
//           than the grid needs)
//
// Checked on every input:
//   - Unmarshal explores exactly the tiles whose bit the given bytes hold, nothing beyond them;
//   - Marshal writes (W * H + 7) / 8 bytes with the same bits and the unused bits of the last
//     byte clear, and reading those into a fresh map gives the same explored tiles;
//   - the tile codes of every block are read without touching memory outside the grid
//     (AddressSanitizer).
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: the areas of the
// tests (1280 x 960, 1024 x 768) with full, short, patterned and empty bitmaps, and a tiny area.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CVisibilityMap.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"

namespace {

std::vector<BYTE> Seed(WORD nWidth, WORD nHeight, const std::vector<BYTE>& bitmap)
{
    std::vector<BYTE> bytes = { static_cast<BYTE>(nWidth), static_cast<BYTE>(nWidth >> 8), static_cast<BYTE>(nHeight),
        static_cast<BYTE>(nHeight >> 8) };
    bytes.insert(bytes.end(), bitmap.begin(), bitmap.end());
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pnArgs, char*** pppArgs)
{
    const std::string sCorpus = FuzzCorpusFolder(*pnArgs, *pppArgs);
    WriteFuzzSeed(sCorpus, "full-1280", Seed(1280, 960, std::vector<BYTE>(159, 0xFF)));
    WriteFuzzSeed(sCorpus, "short-1280", Seed(1280, 960, std::vector<BYTE>(50, 0xFF)));
    std::vector<BYTE> pattern(104);
    for (size_t i = 0; i < pattern.size(); i++) {
        pattern[i] = static_cast<BYTE>(i * 37 + 11);
    }
    WriteFuzzSeed(sCorpus, "pattern-1024", Seed(1024, 768, pattern));
    WriteFuzzSeed(sCorpus, "long-1024", Seed(1024, 768, std::vector<BYTE>(300, 0x5A)));
    WriteFuzzSeed(sCorpus, "empty", Seed(640, 480, {}));
    WriteFuzzSeed(sCorpus, "tiny", Seed(1, 1, { 0xFF }));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize < 4) {
        return 0;
    }
    const LONG nAreaX = (pData[0] | (pData[1] << 8)) % 5121;
    const LONG nAreaY = (pData[2] | (pData[3] << 8)) % 5121;
    const BYTE* pBitmap = pData + 4;
    const DWORD nBitmap = static_cast<DWORD>(nSize - 4);

    CGameArea area(0);
    area.m_cOmnara.nAreaX = nAreaX;
    area.m_cOmnara.nAreaY = nAreaY;
    CVisibilityMap& map = area.m_visibility;
    map.Init(&area);
    const DWORD nTiles = static_cast<DWORD>(map.m_nWidth) * static_cast<DWORD>(map.m_nHeight);
    Check(map.m_nWidth == nAreaX / 32 + 1 && map.m_nHeight == nAreaY / 32 + 1);

    // The bitmap in its own copy, so that a read past its end is a sanitizer report.
    std::vector<BYTE> bitmap(pBitmap, pBitmap + nBitmap);
    if (!bitmap.empty()) {
        map.Unmarshal(bitmap.data(), static_cast<DWORD>(bitmap.size()));
    }
    for (DWORD n = 0; n < nTiles; n++) {
        const bool bBit = n / 8 < bitmap.size() && (bitmap[n / 8] & (1u << (n % 8))) != 0;
        Check(((map.m_pMap[n].load() & 0x8000) != 0) == bBit);
        Check((map.m_pMap[n].load() & 0x7FFF) == 0);
    }

    BYTE* pOut = nullptr;
    DWORD nOut = 0;
    map.Marshal(&pOut, &nOut);
    Check(nOut == (nTiles + 7) / 8 && pOut != nullptr);
    for (DWORD n = 0; n < nOut * 8; n++) {
        const bool bOut = (pOut[n / 8] & (1u << (n % 8))) != 0;
        Check(bOut == (n < nTiles && (map.m_pMap[n].load() & 0x8000) != 0));
    }
    CGameArea copy(1);
    copy.m_cOmnara.nAreaX = nAreaX;
    copy.m_cOmnara.nAreaY = nAreaY;
    copy.m_visibility.Init(&copy);
    copy.m_visibility.Unmarshal(pOut, nOut);
    for (DWORD n = 0; n < nTiles; n++) {
        Check(copy.m_visibility.m_pMap[n].load() == map.m_pMap[n].load());
    }
    delete[] pOut;

    const LONG nBlocks = (map.m_nWidth / 2) * (map.m_nHeight / 2);
    for (LONG nBlock = 0; nBlock < nBlocks && nBlock < 0x8000; nBlock++) {
        BYTE codes[4] = { 0, 0, 0, 0 };
        map.GetTileCodes(static_cast<SHORT>(nBlock), codes);
    }
    map.Uninit();
    copy.m_visibility.Uninit();
    return 0;
}
