// Tests of the ACM decoder: hand-computed streams (the filter's pair rule, the row starts' +1, the
// shift by L, memory carried across blocks and levels, products cut to 16 bits), the headers and
// blocks it refuses, round trips through the lossless writer for every coder, a differential run
// against the naive reference decoder on seeded streams of every shape, and four decoders at once.
#include "Acm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AcmRef.h"
#include "AcmSynth.h"
#include "CAcmWriter.h"
#include "PcmPatterns.h"
#include "stream/CWriteStream.h"

namespace {

// A stream in memory handed out through the read function, at most nMaxChunk bytes a call.
struct SMemoryStream {
    const BYTE* pBytes;
    size_t nSize;
    size_t nPosition;
    DWORD nMaxChunk;
    std::vector<DWORD> aAsked; // the size of every request
};

DWORD ReadMemory(void* pContext, void* pBuffer, DWORD nBytes)
{
    SMemoryStream* s = static_cast<SMemoryStream*>(pContext);
    s->aAsked.push_back(nBytes);
    size_t n = s->nSize - s->nPosition;
    n = n < nBytes ? n : nBytes;
    n = n < s->nMaxChunk ? n : s->nMaxChunk;
    if (n > 0) {
        memcpy(pBuffer, s->pBytes + s->nPosition, n);
        s->nPosition += n;
    }
    return static_cast<DWORD>(n);
}

constexpr DWORD ONE_READ = 0;
constexpr DWORD RANDOM_READS = 0xFFFFFFFFu;

struct SDecoded {
    bool bOpened = false;
    int nChannels = -1;
    int nRate = -1;
    int nSamples = -1;
    std::vector<SHORT> aSamples;
    std::vector<DWORD> aAsked;
};

// Opens the stream and reads it to the end: in one call (ONE_READ), in reads of nReadSize bytes,
// or in random sizes of 1 to 5,000 bytes (RANDOM_READS, from nSeed). Every read is checked
// against the contract: an even count, at most the request rounded up to a whole sample, nothing
// written past what it answers.
SDecoded Decode(const BYTE* pBytes, size_t nSize, DWORD nReadSize = ONE_READ, DWORD nSeed = 1,
    DWORD nMaxChunk = 0xFFFFFFFFu)
{
    SDecoded d;
    SMemoryStream stream = { pBytes, nSize, 0, nMaxChunk, {} };
    ACMDecoder* pAD = ACM_Open(ReadMemory, &stream, &d.nChannels, &d.nRate, &d.nSamples);
    d.bOpened = pAD != nullptr;
    if (pAD == nullptr) {
        d.aAsked = stream.aAsked;
        return d;
    }
    std::mt19937 rng(nSeed);
    const DWORD nAll = static_cast<DWORD>(d.nSamples) * 2 + 2;
    std::vector<BYTE> aBuffer;
    for (int nCalls = 0;; nCalls++) {
        DWORD nAsk = nReadSize == ONE_READ ? nAll : nReadSize == RANDOM_READS ? 1 + rng() % 5000 : nReadSize;
        aBuffer.assign(nAsk + 3, 0xA5);
        const DWORD nGot = ACM_Read(pAD, aBuffer.data(), nAsk);
        EXPECT_EQ(nGot % 2, 0u);
        EXPECT_LE(nGot, nAsk + (nAsk & 1));
        for (DWORD i = nGot; i < aBuffer.size(); i++) {
            if (aBuffer[i] != 0xA5) {
                ADD_FAILURE() << "byte " << i << " written past the " << nGot << " answered";
                break;
            }
        }
        for (DWORD i = 0; i + 1 < nGot; i += 2) {
            d.aSamples.push_back(static_cast<SHORT>(aBuffer[i] | (aBuffer[i + 1] << 8)));
        }
        if (nGot == 0 || nCalls > 10000000) {
            break;
        }
    }
    EXPECT_EQ(ACM_Read(pAD, aBuffer.data(), 64), 0u) << "a read after the end";
    ACM_Close(pAD);
    d.aAsked = stream.aAsked;
    return d;
}

SDecoded Decode(const std::vector<BYTE>& aStream, DWORD nReadSize = ONE_READ, DWORD nSeed = 1,
    DWORD nMaxChunk = 0xFFFFFFFFu)
{
    return Decode(aStream.data(), aStream.size(), nReadSize, nSeed, nMaxChunk);
}

// A mono 22,050 Hz stream header with levels L and rows R, then the payload bytes.
std::vector<BYTE> Stream(DWORD nSamples, DWORD L, DWORD R, const std::vector<BYTE>& aPayload)
{
    CWriteStream out;
    CAcmWriter::WriteHeader(nSamples, 1, 22050, L, R, out);
    out.WriteBytes(aPayload.data(), static_cast<DWORD>(aPayload.size()));
    return out.Buffer();
}

// The hand-computed vectors (mono, 22,050 Hz, v 1 unless said).
// H1: L 1, R 1; block 1 p 2, code 3 twice (3, -2); block 2 p 3, code 4 twice (-1, 4).
const std::vector<BYTE> H1 = { 0x97, 0x28, 0x03, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22, 0x56, 0x11,
    0x00, 0x12, 0x00, 0x30, 0x3e, 0x34, 0x01, 0x00, 0xe4, 0x08, 0x03 };
// H2: L 2, R 1; p 3, code 4 four times (5, -3, 2, 7).
const std::vector<BYTE> H2 = { 0x97, 0x28, 0x03, 0x01, 0x04, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22, 0x56, 0x12,
    0x00, 0x13, 0x00, 0x40, 0x9a, 0x14, 0x51, 0xf2 };
// H3: H2's block, then (-4, 6, 1, -2).
const std::vector<BYTE> H3 = { 0x97, 0x28, 0x03, 0x01, 0x08, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22, 0x56, 0x12,
    0x00, 0x13, 0x00, 0x40, 0x9a, 0x14, 0x51, 0xf2, 0x13, 0x00, 0x40, 0x88, 0x38, 0x49, 0x62 };
// V: L 0, R 2; p 1, v 40,000, code 18 rows +1, -1.
const std::vector<BYTE> V = { 0x97, 0x28, 0x03, 0x01, 0x02, 0x00, 0x00, 0x00, 0x01, 0x00, 0x22, 0x56, 0x20,
    0x00, 0x01, 0xc4, 0x29, 0x0f };

// Block 2 of H1 starts at bit 36 after the header; its first band code at bit 36 + 20.
constexpr DWORD H1_BLOCK2_CODE_BIT = 14 * 8 + 36 + 20;

// Overwrites nBits bits of the stream at bit nBit with nValue, least significant first.
std::vector<BYTE> WithBits(std::vector<BYTE> a, DWORD nBit, DWORD nBits, DWORD nValue)
{
    for (DWORD i = 0; i < nBits; i++, nBit++) {
        const BYTE nMask = static_cast<BYTE>(1u << (nBit % 8));
        a[nBit / 8] = static_cast<BYTE>(((nValue >> i) & 1) ? a[nBit / 8] | nMask : a[nBit / 8] & ~nMask);
    }
    return a;
}

std::vector<SHORT> Scaled(const std::vector<int>& aValues, DWORD v)
{
    std::vector<SHORT> a;
    for (int k : aValues) {
        a.push_back(static_cast<SHORT>(static_cast<WORD>(static_cast<DWORD>(k) * v)));
    }
    return a;
}

std::vector<BYTE> WriteAcm(const CAcmWriter& writer, const std::vector<SHORT>& aSamples)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) << sError;
    return out.Buffer();
}

} // namespace

TEST(AcmTest, HandComputedVectors)
{
    const struct {
        const char* szName;
        std::vector<BYTE> aStream;
        std::vector<SHORT> aSamples;
    } cases[] = {
        // Memory carried across blocks.
        { "H1", H1, { 2, 4, -1, -2 } },
        // The missing block decodes from zero bytes; the memory still adds.
        { "H1 cut", std::vector<BYTE>(H1.begin(), H1.begin() + 19), { 2, 4, 0, 1 } },
        { "H2", H2, { 1, 3, 2, 8 } },
        // Both levels' memory.
        { "H3", H3, { 1, 3, 2, 8, -3, 2, 7, -11 } },
        // Products cut to 16 bits.
        { "V", V, { -25536, 25536 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const SAcmRefResult ref = AcmRefDecode(c.aStream);
        EXPECT_TRUE(ref.bOpened);
        EXPECT_EQ(ref.aSamples, c.aSamples) << "the reference decoder";
        for (DWORD nReadSize : { ONE_READ, 2u, 3u }) {
            const SDecoded d = Decode(c.aStream, nReadSize);
            ASSERT_TRUE(d.bOpened);
            EXPECT_EQ(d.nChannels, 1);
            EXPECT_EQ(d.nRate, 22050);
            EXPECT_EQ(d.nSamples, static_cast<int>(c.aSamples.size()));
            EXPECT_EQ(d.aSamples, c.aSamples) << "reads of " << nReadSize;
            // The decoder asks for 512 bytes at a time.
            for (DWORD nAsked : d.aAsked) {
                EXPECT_EQ(nAsked, 512u);
            }
        }
    }
}

TEST(AcmTest, RefusedHeadersLeaveTheOutputsZero)
{
    std::vector<BYTE> aWrongSignature = H1;
    aWrongSignature[2] = 0x04;
    std::vector<BYTE> aVersion2 = H1;
    aVersion2[3] = 2;
    const struct {
        const char* szName;
        std::vector<BYTE> aStream;
    } cases[] = {
        { "signature 97 28 04", aWrongSignature },
        { "version 2", aVersion2 },
        { "no bytes at all", {} },
        // A block of no rows with samples to deliver would never end.
        { "R 0 with 4 samples", Stream(4, 0, 0, {}) },
        // 2^15 × 4095 samples a block.
        { "L 15 with R 4095", Stream(4, 15, 4095, {}) },
        { "L 11 with R 513", Stream(4, 11, 513, {}) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        const SDecoded d = Decode(c.aStream);
        EXPECT_FALSE(d.bOpened);
        EXPECT_EQ(d.nChannels, 0);
        EXPECT_EQ(d.nRate, 0);
        EXPECT_EQ(d.nSamples, 0);
        EXPECT_FALSE(AcmRefDecode(c.aStream).bOpened) << "the reference agrees";
    }
    // The largest block allowed, and a header of no rows and no samples, open.
    EXPECT_TRUE(Decode(Stream(4, 11, 512, {})).bOpened);
    const SDecoded empty = Decode(Stream(0, 15, 0, {}));
    EXPECT_TRUE(empty.bOpened);
    EXPECT_TRUE(empty.aSamples.empty());
    // Null arguments.
    EXPECT_EQ(ACM_Open(nullptr, nullptr, nullptr, nullptr, nullptr), nullptr);
    SMemoryStream stream = { H1.data(), H1.size(), 0, 0xFFFFFFFFu, {} };
    ACMDecoder* pAD = ACM_Open(ReadMemory, &stream, nullptr, nullptr, nullptr);
    ASSERT_NE(pAD, nullptr);
    EXPECT_EQ(ACM_Read(pAD, nullptr, 8), 0u);
    BYTE aOut[8];
    EXPECT_EQ(ACM_Read(nullptr, aOut, 8), 0u);
    ACM_Close(pAD);
    ACM_Close(nullptr);
}

TEST(AcmTest, FailingBlocksAndShortReads)
{
    // A reserved code at block 2's first column: block 1's samples, then nothing.
    for (DWORD nCode : { 1u, 2u, 25u, 28u, 30u, 31u }) {
        SCOPED_TRACE(nCode);
        const std::vector<BYTE> aStream = WithBits(H1, H1_BLOCK2_CODE_BIT, 5, nCode);
        EXPECT_EQ(Decode(aStream).aSamples, (std::vector<SHORT> { 2, 4 }));
        const SAcmRefResult ref = AcmRefDecode(aStream);
        EXPECT_TRUE(ref.bFailed);
        EXPECT_EQ(ref.aSamples, (std::vector<SHORT> { 2, 4 }));
    }
    // A reserved code in the first block: nothing at all, and 0 from then on.
    const SDecoded none = Decode(WithBits(H1, 14 * 8 + 20, 5, 28));
    EXPECT_TRUE(none.bOpened);
    EXPECT_TRUE(none.aSamples.empty());

    // A read of 3 bytes writes 2 samples; after the last sample, 0.
    SMemoryStream stream = { H1.data(), H1.size(), 0, 0xFFFFFFFFu, {} };
    ACMDecoder* pAD = ACM_Open(ReadMemory, &stream, nullptr, nullptr, nullptr);
    ASSERT_NE(pAD, nullptr);
    BYTE aOut[8];
    memset(aOut, 0xA5, sizeof(aOut));
    EXPECT_EQ(ACM_Read(pAD, aOut, 3), 4u);
    EXPECT_EQ(aOut[0], 2);
    EXPECT_EQ(aOut[1], 0);
    EXPECT_EQ(aOut[2], 4);
    EXPECT_EQ(aOut[3], 0);
    EXPECT_EQ(aOut[4], 0xA5);
    EXPECT_EQ(ACM_Read(pAD, aOut, 3), 4u);
    EXPECT_EQ(aOut[0], 0xFF); // -1
    EXPECT_EQ(aOut[2], 0xFE); // -2
    EXPECT_EQ(ACM_Read(pAD, aOut, 3), 0u);
    EXPECT_EQ(ACM_Read(pAD, aOut, 1), 0u);
    ACM_Close(pAD);
}

TEST(AcmTest, UndefinedDigitsWriteZerosToTheRowsTheyCover)
{
    // L 0, v 5, two blocks of R rows. Each column: an undefined code for the first group of rows,
    // then a defined one whose group covers only the last row (its whole code is still read, so
    // the second block starts right after it). The defined group's first digit is +1.
    const struct {
        DWORD nCode;
        DWORD nWidth;
        DWORD R;
        DWORD nUndefined;
        DWORD nDefined;
    } cases[] = {
        { 19, 5, 4, 31, 2 + 3 * 2 + 9 * 2 },
        { 19, 5, 4, 27, 2 },
        { 22, 7, 4, 127, 3 + 5 * 4 + 25 * 4 },
        { 22, 7, 4, 125, 3 },
        { 29, 7, 3, 121, 6 + 11 * 10 },
        { 29, 7, 3, 127, 6 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.nCode) + " with " + std::to_string(c.nUndefined));
        CAcmBitWriter bits;
        std::vector<SHORT> aExpected;
        for (int nBlock = 0; nBlock < 2; nBlock++) {
            bits.Put(3, 4);
            bits.Put(5, 16);
            bits.Put(c.nCode, 5);
            bits.Put(c.nUndefined, c.nWidth);
            bits.Put(c.nDefined, c.nWidth);
            aExpected.insert(aExpected.end(), c.R - 1, 0);
            aExpected.push_back(5);
        }
        const std::vector<BYTE> aStream = Stream(2 * c.R, 0, c.R, bits.Bytes());
        EXPECT_EQ(Decode(aStream).aSamples, aExpected);
        EXPECT_EQ(AcmRefDecode(aStream).aSamples, aExpected) << "the reference agrees";
    }
}

TEST(AcmTest, EveryCoderRoundTripsThroughTheWriter)
{
    const int aCodes[]
        = { 0, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 26, 27, 29 };
    std::mt19937 rng(14);
    for (int nCode : aCodes) {
        int nLow = 0;
        int nHigh = 0;
        CAcmWriter::CodeRange(nCode, nLow, nHigh);
        for (DWORD v : { 1u, 7u, 40000u }) {
            for (DWORD R : { 1u, 2u, 3u, 37u }) {
                SCOPED_TRACE("code " + std::to_string(nCode) + ", v " + std::to_string(v) + ", R "
                    + std::to_string(R));
                // Values of the alphabet, both ends included, zeros in runs and alone; a count
                // that is not a multiple of R.
                std::vector<int> aValues = { nLow, nHigh, 0, 0, 0, nHigh, 0, nLow };
                const DWORD nCount = 4 * R + 5 + (R == 37 ? 11 : 0);
                while (aValues.size() < nCount) {
                    aValues.push_back(
                        rng() % 3 == 0 ? 0 : nLow + static_cast<int>(rng() % (nHigh - nLow + 1)));
                }
                const std::vector<SHORT> aSamples = Scaled(aValues, v);
                CAcmWriter writer;
                writer.SetRows(R);
                writer.ForceCode(nCode);
                writer.ForceScale(static_cast<int>(v));
                const SDecoded d = Decode(WriteAcm(writer, aSamples));
                ASSERT_TRUE(d.bOpened);
                EXPECT_EQ(d.aSamples, aSamples);
            }
        }
    }
}

TEST(AcmTest, LongSignalsRoundTripInAnyReadSizes)
{
    constexpr DWORD COUNT = 100003;
    std::vector<SHORT> aFullScale(COUNT);
    for (DWORD i = 0; i < COUNT; i++) {
        aFullScale[i] = (i / 3) % 2 == 0 ? 32767 : -32768;
    }
    const struct {
        const char* szName;
        std::vector<SHORT> aSamples;
    } cases[] = {
        { "tone", PcmTone(COUNT / 2 + 1, 2, 440.0, 22050, 16384) },
        { "ramp", PcmRamp(COUNT, -32768, 5) },
        { "noise", PcmNoise(COUNT, 77) },
        { "full scale", aFullScale },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        std::vector<SHORT> aSamples = c.aSamples;
        aSamples.resize(COUNT);
        CAcmWriter writer;
        writer.SetFormat(2, 22050);
        const std::vector<BYTE> aStream = WriteAcm(writer, aSamples);
        for (DWORD nReadSize : { ONE_READ, 2u, RANDOM_READS }) {
            const SDecoded d = Decode(aStream, nReadSize, 1234);
            ASSERT_TRUE(d.bOpened);
            EXPECT_EQ(d.nChannels, 2);
            EXPECT_TRUE(d.aSamples == aSamples) << "reads of " << nReadSize;
        }
    }
}

TEST(AcmTest, SynthesisedStreamsDecodeAsTheReferenceDoes)
{
    std::set<int> codes;
    std::set<DWORD> levels;
    BOOL bLargeScale = FALSE;
    BOOL bReserved = FALSE;
    BOOL bShort = FALSE;
    for (DWORD nSeed = 0; nSeed < 300; nSeed++) {
        SAcmSynthShape shape;
        if (nSeed % 50 == 0) {
            shape.nLevels = 9; // steps of 2 rows: 2 + 1
            shape.nRows = 3;
        } else if (nSeed % 50 == 1) {
            shape.nLevels = 10; // steps of 1 row (2048 / 1024 - 2 = 0)
            shape.nRows = 2;
        }
        const SAcmSynthStream s = AcmSynth(nSeed, shape);
        SCOPED_TRACE("seed " + std::to_string(nSeed) + ": L " + std::to_string(s.nLevels) + ", R "
            + std::to_string(s.nRows));
        codes.insert(s.aCodes.begin(), s.aCodes.end());
        levels.insert(s.nLevels);
        for (DWORD v : s.aScales) {
            bLargeScale = bLargeScale || v >= 32768;
        }
        bReserved = bReserved || s.bReserved;
        bShort = bShort || s.nSamples > s.nBlocksWritten * (s.nRows << s.nLevels);

        const SAcmRefResult ref = AcmRefDecode(s.aBytes);
        ASSERT_TRUE(ref.bOpened);
        const SDecoded one = Decode(s.aBytes);
        ASSERT_TRUE(one.bOpened);
        EXPECT_EQ(one.nSamples, static_cast<int>(s.nSamples));
        ASSERT_TRUE(one.aSamples == ref.aSamples) << "one read";
        // Random read sizes, and a read function that hands out a few bytes a call.
        const SDecoded pieces = Decode(s.aBytes, RANDOM_READS, nSeed, 1 + nSeed % 7);
        ASSERT_TRUE(pieces.aSamples == ref.aSamples) << "random reads";
    }
    for (int nCode = 0; nCode < 32; nCode++) {
        EXPECT_EQ(codes.count(nCode), 1u) << "code " << nCode << " not drawn";
    }
    for (DWORD L = 0; L <= 10; L++) {
        EXPECT_EQ(levels.count(L), 1u) << "L " << L << " not drawn";
    }
    EXPECT_TRUE(bLargeScale);
    EXPECT_TRUE(bReserved);
    EXPECT_TRUE(bShort);
}

TEST(AcmTest, FourConcurrentDecodersGiveTheSerialResults)
{
    std::vector<SAcmSynthStream> aStreams;
    for (DWORD nSeed : { 1001u, 1002u, 1003u, 1004u }) {
        SAcmSynthShape shape;
        shape.nLevels = static_cast<int>(nSeed % 4) * 3;
        shape.nRows = 40;
        shape.nBlocks = 6;
        shape.bReservedCodes = FALSE;
        aStreams.push_back(AcmSynth(nSeed, shape));
    }
    std::vector<std::vector<SHORT>> aSerial;
    for (const SAcmSynthStream& s : aStreams) {
        aSerial.push_back(Decode(s.aBytes, 2000).aSamples);
        ASSERT_FALSE(aSerial.back().empty());
    }
    std::vector<std::vector<SHORT>> aThreaded(aStreams.size());
    std::vector<std::thread> aThreads;
    for (size_t i = 0; i < aStreams.size(); i++) {
        aThreads.emplace_back([&, i]() {
            // Read in small pieces so that the four decoders interleave their blocks.
            aThreaded[i] = Decode(aStreams[i].aBytes, 98, static_cast<DWORD>(i)).aSamples;
        });
    }
    for (std::thread& t : aThreads) {
        t.join();
    }
    for (size_t i = 0; i < aStreams.size(); i++) {
        EXPECT_TRUE(aThreaded[i] == aSerial[i]) << "stream " << i;
    }
}
