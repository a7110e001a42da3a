// Runs the movie player's video decoders on any map and data, over frame buffers, maps and data
// that are heap blocks of exactly their size, so that AddressSanitizer sees any read or write
// outside them. What must hold: every decoding answers MVE_VIDEO_OK or MVE_VIDEO_INVALID; the
// previous buffer is never written; a frame forced to coding 1 leaves the current buffer as it
// was, and one forced to coding 0 that decodes copies the previous buffer's area.
//
// Input: byte 0 picks the decoder (bits 0-2 mod 5: opcode 17 at 8 bits, opcode 17 in true colour,
// opcode 17 at half height, opcode 6, opcode 16) and, in bits 3-7, a coding below 16 that every
// block of an opcode-17 map takes (the map bytes are then made, not read); byte 1 the frame size
// (1 + bits 0-2 blocks wide, 1 + bits 3-5 high), bit 6 a buffer swap before decoding, bit 7 two
// interleaved fields; byte 2 the area's x (bits 0-3) and y (bits 4-7), byte 3 its width and
// height, each taken modulo a little more than the frame so that some areas pass its edge;
// byte 4 the true-colour masks (5-6-5, 5-5-5, 4-4-4 or none); bytes 5-6 the map's length and
// bytes 7-8 the skip map's (opcode 16), both cut at the bytes left. Then the map, the skip map
// and the data, which takes the rest.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds: every coding of
// opcode 17 at both depths in each of its layouts, the half-height variant, and opcodes 6 and 16
// with raw blocks, copies, skip maps and fields.
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
// The decoders' interface is private to the engine library.
#include "../tessel/TsMveVideo.h"
#include "../tests/support/MveBlockOperands.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

enum {
    DECODER_BLOCKS8,
    DECODER_BLOCKS16,
    DECODER_HALF,
    DECODER_WORDS,
    DECODER_SKIPPED,
    DECODER_COUNT,
};

constexpr size_t HEADER_BYTES = 9;
constexpr int NO_CODING = 16;

// A heap block of exactly n bytes (none when n is 0) holding a copy of the given bytes.
std::unique_ptr<BYTE[]> Exact(const BYTE* p, size_t n)
{
    if (n == 0) {
        return nullptr;
    }
    std::unique_ptr<BYTE[]> a(new BYTE[n]);
    std::memcpy(a.get(), p, n);
    return a;
}

WORD Read16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pInput, size_t nInput)
{
    if (nInput < HEADER_BYTES) {
        return 0;
    }
    const int nDecoder = (pInput[0] & 7) % DECODER_COUNT;
    const int nForced = pInput[0] >> 3;
    const int nWide = 1 + (pInput[1] & 7);
    const int nHigh = 1 + ((pInput[1] >> 3) & 7);
    const bool bSwap = (pInput[1] & 0x40) != 0;
    const bool bOld = nDecoder == DECODER_WORDS || nDecoder == DECODER_SKIPPED;
    const int nFields = bOld && (pInput[1] & 0x80) ? 2 : 1;
    MVE_VIDEO_AREA area;
    area.x = (pInput[2] & 15) % (nWide + 1);
    area.y = (pInput[2] >> 4) % (nHigh + 1);
    area.w = (pInput[3] & 15) % (nWide + 2);
    area.h = (pInput[3] >> 4) % (nHigh + 2);

    MVE_VIDEO_FRAME frame;
    frame.nBlocksWide = nWide;
    frame.nBlocksHigh = nHigh;
    frame.nFields = nFields;
    frame.bTrueColor = nDecoder == DECODER_BLOCKS16;
    frame.bHalfHeight = nDecoder == DECODER_HALF;
    frame.nPitch = 8 * nWide * (frame.bTrueColor ? 2 : 1);
    frame.nRows = 8 * nHigh * nFields / (frame.bHalfHeight ? 2 : 1);
    frame.nBufferBytes = static_cast<size_t>(frame.nPitch) * frame.nRows;
    static const DWORD s_aMasks[4][3]
        = { { 0xF800, 0x07E0, 0x001F }, { 0x7C00, 0x03E0, 0x001F }, { 0x0F00, 0x00F0, 0x000F }, { 0, 0, 0 } };
    const DWORD* pMasks = s_aMasks[pInput[4] & 3];
    MveSetColorMasks(&frame, pMasks[0], pMasks[1], pMasks[2]);

    // Two buffers with distinct contents; a swap exchanges them as the player does.
    std::unique_ptr<BYTE[]> aBuffers[2] = { std::unique_ptr<BYTE[]>(new BYTE[frame.nBufferBytes]),
        std::unique_ptr<BYTE[]>(new BYTE[frame.nBufferBytes]) };
    for (size_t i = 0; i < frame.nBufferBytes; i++) {
        aBuffers[0][i] = static_cast<BYTE>(i * 7 + 1);
        aBuffers[1][i] = static_cast<BYTE>(i * 13 + 5);
    }
    frame.pCurrent = aBuffers[bSwap ? 1 : 0].get();
    frame.pPrevious = aBuffers[bSwap ? 0 : 1].get();
    MvePrepareVideo(&frame);
    const std::vector<BYTE> aCurrentBefore(frame.pCurrent, frame.pCurrent + frame.nBufferBytes);
    const std::vector<BYTE> aPreviousBefore(frame.pPrevious, frame.pPrevious + frame.nBufferBytes);

    const BYTE* p = pInput + HEADER_BYTES;
    size_t nLeft = nInput - HEADER_BYTES;
    const size_t nMap = std::min<size_t>(Read16(pInput + 5), nLeft);
    std::unique_ptr<BYTE[]> aMap = Exact(p, nMap);
    p += nMap;
    nLeft -= nMap;
    size_t nSkip = 0;
    std::unique_ptr<BYTE[]> aSkip;
    if (nDecoder == DECODER_SKIPPED) {
        nSkip = std::min<size_t>(Read16(pInput + 7), nLeft);
        aSkip = Exact(p, nSkip);
        p += nSkip;
        nLeft -= nSkip;
    }
    std::unique_ptr<BYTE[]> aData = Exact(p, nLeft);
    const size_t nData = nLeft;

    const bool bForced = !bOld && nForced < NO_CODING;
    size_t nMapUsed = nMap;
    if (bForced) {
        nMapUsed = (static_cast<size_t>(area.w) * area.h + 1) / 2;
        aMap.reset(nMapUsed != 0 ? new BYTE[nMapUsed] : nullptr);
        if (nMapUsed != 0) {
            std::memset(aMap.get(), nForced | (nForced << 4), nMapUsed);
        }
    }

    int nResult;
    switch (nDecoder) {
    case DECODER_WORDS:
        nResult = MveDecodeWords(frame, area, aData.get(), nData, 0);
        break;
    case DECODER_SKIPPED:
        nResult = MveDecodeSkipped(frame, area, aSkip.get(), nSkip, aMap.get(), nMap, aData.get(), nData, 0);
        break;
    default:
        nResult = MveDecodeBlocks(frame, area, aMap.get(), nMapUsed, aData.get(), nData, 0);
        break;
    }
    Check(nResult == MVE_VIDEO_OK || nResult == MVE_VIDEO_INVALID);
    Check(std::memcmp(frame.pPrevious, aPreviousBefore.data(), frame.nBufferBytes) == 0);
    if (bForced && nForced == 1) {
        Check(std::memcmp(frame.pCurrent, aCurrentBefore.data(), frame.nBufferBytes) == 0);
    }
    if (bForced && nForced == 0 && nResult == MVE_VIDEO_OK) {
        const int nBlockRows = frame.bHalfHeight ? 4 : 8;
        const int nRowBytes = 8 * (frame.bTrueColor ? 2 : 1);
        for (int y = area.y * nBlockRows; y < (area.y + area.h) * nBlockRows; y++) {
            const size_t nAt
                = static_cast<size_t>(y) * frame.nPitch + static_cast<size_t>(area.x) * nRowBytes;
            Check(std::memcmp(
                      frame.pCurrent + nAt, frame.pPrevious + nAt, static_cast<size_t>(area.w) * nRowBytes)
                == 0);
        }
    }
    return 0;
}

namespace {

// One seed: header, map, skip map and data.
std::vector<BYTE> Seed(int nDecoder, int nForced, int nWide, int nHigh, bool bFields, MVE_VIDEO_AREA area,
    const std::vector<BYTE>& map, const std::vector<BYTE>& skip, const std::vector<BYTE>& data)
{
    std::vector<BYTE> a;
    a.push_back(static_cast<BYTE>(nDecoder | (nForced << 3)));
    a.push_back(static_cast<BYTE>((nWide - 1) | ((nHigh - 1) << 3) | (bFields ? 0x80 : 0)));
    a.push_back(static_cast<BYTE>(area.x | (area.y << 4)));
    a.push_back(static_cast<BYTE>(area.w | (area.h << 4)));
    a.push_back(0);
    a.push_back(static_cast<BYTE>(map.size()));
    a.push_back(static_cast<BYTE>(map.size() >> 8));
    a.push_back(static_cast<BYTE>(skip.size()));
    a.push_back(static_cast<BYTE>(skip.size() >> 8));
    a.insert(a.end(), map.begin(), map.end());
    a.insert(a.end(), skip.begin(), skip.end());
    a.insert(a.end(), data.begin(), data.end());
    return a;
}


int Layouts(int nCoding)
{
    switch (nCoding) {
    case 7:
        return 2;
    case 8:
    case 10:
        return 3;
    case 9:
        return 4;
    default:
        return 1;
    }
}

void WriteSeeds(const std::string& sCorpus)
{
    std::mt19937 random(17);
    const MVE_VIDEO_AREA whole = { 0, 0, 4, 4 };
    for (int nDecoder : { DECODER_BLOCKS8, DECODER_BLOCKS16, DECODER_HALF }) {
        const bool bTrueColour = nDecoder == DECODER_BLOCKS16;
        for (int nCoding = 0; nCoding < 16; nCoding++) {
            for (int nLayout = 0; nLayout < Layouts(nCoding); nLayout++) {
                std::vector<BYTE> data, motion;
                for (int i = 0; i < 16; i++) {
                    MveBlockOperands(nCoding, nLayout, bTrueColour, MveMotion::INSIDE, random, data, motion);
                }
                if (bTrueColour) {
                    const size_t nSecond = data.size() + 2;
                    data.insert(
                        data.begin(), { static_cast<BYTE>(nSecond), static_cast<BYTE>(nSecond >> 8) });
                    data.insert(data.end(), motion.begin(), motion.end());
                }
                const std::string sName = std::string(nDecoder == DECODER_BLOCKS8 ? "blocks8"
                                                  : bTrueColour                   ? "blocks16"
                                                                                  : "half")
                    + "-coding" + std::to_string(nCoding) + "-layout" + std::to_string(nLayout);
                // Forced: every block takes the coding; and the same data behind a made map that
                // mixes it with skips and unchanged blocks.
                WriteFuzzSeed(sCorpus, sName, Seed(nDecoder, nCoding, 4, 4, false, whole, {}, {}, data));
                const BYTE bCoded = static_cast<BYTE>(nCoding == 6 ? 0x06 : nCoding | (nCoding << 4));
                WriteFuzzSeed(sCorpus, sName + "-map",
                    Seed(nDecoder, NO_CODING, 4, 4, false, { 1, 1, 3, 3 },
                        { bCoded, 0x16, bCoded, 0x1E, bCoded }, {}, data));
            }
        }
    }
    // The older codings: raw blocks, copies from both frames, one or two fields, skip maps.
    std::vector<BYTE> words = { 0x00, 0x00, 0xFF, 0x3F, 0x00, 0xC0, 0x80, 0xBF };
    std::vector<BYTE> raw(128);
    for (size_t i = 0; i < raw.size(); i++) {
        raw[i] = static_cast<BYTE>(random());
    }
    std::vector<BYTE> wordData = words;
    wordData.insert(wordData.end(), raw.begin(), raw.end());
    WriteFuzzSeed(
        sCorpus, "words", Seed(DECODER_WORDS, NO_CODING, 2, 2, false, { 0, 0, 2, 2 }, {}, {}, wordData));
    WriteFuzzSeed(sCorpus, "words-fields",
        Seed(DECODER_WORDS, NO_CODING, 2, 2, true, { 0, 0, 2, 1 }, {}, {}, wordData));
    const std::vector<BYTE> skip = { 0x00, 0xA0, 0x01, 0x00, 0x00, 0x00, 0x00, 0xFC };
    WriteFuzzSeed(
        sCorpus, "skipped", Seed(DECODER_SKIPPED, NO_CODING, 4, 4, false, { 0, 0, 4, 4 }, words, skip, raw));
    WriteFuzzSeed(sCorpus, "skipped-fields",
        Seed(DECODER_SKIPPED, NO_CODING, 2, 2, true, { 0, 0, 2, 2 }, words, skip, raw));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgs, char*** pppArgs)
{
    WriteSeeds(FuzzCorpusFolder(*pArgs, *pppArgs));
    return 0;
}
