// Files of the talk-table override pair made by code, for opening tables written elsewhere and
// damaged ones.
//
// Header file (little-endian):
//     0   4  "TLK "
//     4   4  u32 (1 in a pair made new)
//     8   4  0
//    12   4  number of entries
//    16   4  0
//    20      28-byte entries: u32 strref, u32 flags (1 text, 2 sound), 8-byte sound name,
//            u32 volume variance, u32 pitch variance, u32 offset of the text's first block
// Text file: u32 free-list head (0xFFFFFFFF none), then 524-byte blocks: u32 0, u32 previous
// block, 512 text bytes zero-filled, u32 next block (0xFFFFFFFF: the last).
#pragma once

#include "PlTypes.h"

#include <string>
#include <vector>

class COverrideHeaderFixture {
public:
    static constexpr DWORD HEADER_SIZE = 20;
    static constexpr DWORD ENTRY_SIZE = 28;
    static constexpr DWORD BLOCK_SIZE = 524;
    static constexpr DWORD BLOCK_TEXT = 512;
    static constexpr DWORD NONE = 0xFFFFFFFFu;

    struct SEntry {
        DWORD nStrRef;
        DWORD nFlags;
        std::string sSound; // up to 8 bytes
        DWORD nVolumeVariance;
        DWORD nPitchVariance;
        DWORD nTextOffset;
    };

    // A header with the given entries; the count field is aEntries.size() unless nCount is given
    // (NONE keeps the real count), the signature "TLK " unless another 4-byte one is given.
    static std::vector<BYTE> MakeHeader(const std::vector<SEntry>& aEntries, DWORD nField4 = 1,
        DWORD nCount = NONE, const char* pszSignature = "TLK ");

    // A header of n entries with strrefs 3,000,000 up, text flag and text offset 4 + 524 × i
    // (matching MakeTextFile with one block per text).
    static std::vector<BYTE> MakeHeaderOfN(DWORD n);

    // One block: previous and next links and up to 512 text bytes.
    static void AppendBlock(std::vector<BYTE>& aFile, DWORD nPrevious, const std::string& sText, DWORD nNext);

    // A text file: the free-list head, then one block per text (each under 512 bytes) at
    // 4 + 524 × i, each its own single-block chain.
    static std::vector<BYTE> MakeTextFile(const std::vector<std::string>& aTexts, DWORD nFreeHead = NONE);

    // Overwrites the u32 at nOffset (the file grows with zeros when it is shorter).
    static void Patch32(std::vector<BYTE>& aFile, DWORD nOffset, DWORD nValue);
};
