// Tests of the decoding of the compressed resource variant: plain data left alone, a good stream
// inflated, and every refusal with its assertion text, its allocation (or none) and no read past
// the bytes (each input sits in an exactly sized heap buffer under AddressSanitizer).
#include "CResCompressed.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// 5,000 bytes of a BAM resource: its plain signature, then a pattern that does not repeat too
// regularly.
std::vector<BYTE> ResCompressedPlainBam()
{
    std::vector<BYTE> v(5000);
    memcpy(v.data(), "BAM V1  ", 8);
    for (size_t i = 8; i < v.size(); i++) {
        // i * 7 alone would repeat every 256 bytes; the i / 13 term shifts each later round. Byte
        // 8 is 56, while byte 264 is 76 instead of 56 again.
        v[i] = static_cast<BYTE>((i * 7 + i / 13) & 0xFF);
    }
    return v;
}

// Packs the bytes as one zlib stream at level 9. Empty input still gives a valid, non-empty
// stream, which the "empty resource" case relies on.
std::vector<BYTE> ResCompressedDeflate(const std::vector<BYTE>& plain)
{
    // The worst-case size, so compress2 cannot run out of room. compress2 then overwrites nLength
    // with the length really written, and the buffer is cut to it.
    uLongf nLength = compressBound(static_cast<uLong>(plain.size()));
    std::vector<BYTE> out(nLength);
    EXPECT_EQ(compress2(out.data(), &nLength, plain.data(), static_cast<uLong>(plain.size()), 9), Z_OK);
    out.resize(nLength);
    return out;
}

// Builds a 12-byte header (signature, version, inflated size) followed by the stream. nHeaderSize
// is stored as given and never compared with the stream, so a case can announce a wrong size.
std::vector<BYTE> Compressed(const char* szSignature, DWORD nHeaderSize, const std::vector<BYTE>& stream)
{
    std::vector<BYTE> v(12);
    memcpy(v.data(), szSignature, 4);
    memcpy(v.data() + 4, "V1  ", 4);
    for (int i = 0; i < 4; i++) {
        // Lowest byte first: 5000 is 0x1388 and is stored as 88 13 00 00.
        v[8 + i] = static_cast<BYTE>(nHeaderSize >> (8 * i));
    }
    v.insert(v.end(), stream.begin(), stream.end());
    return v;
}

// The text without its terminating zero, so "BAMC" gives exactly 4 bytes.
std::vector<BYTE> ResCompressedBytes(const char* sz)
{
    return std::vector<BYTE>(sz, sz + strlen(sz));
}

// One input and what InflateResData must report for it. nAllocs also counts a buffer that is freed
// again after a failed inflate, and nSizeNew is 0 for every result but a successful one.
struct Case {
    const char* szName;
    std::vector<BYTE> data;
    BOOL bCompressible;
    ResInflateResult nExpected;
    DWORD nAllocs;     // buffers the call allocates (and keeps or frees)
    DWORD nSizeNew;    // inflated length on success
};

std::vector<Case> Cases()
{
    const std::vector<BYTE> plain = ResCompressedPlainBam();
    const std::vector<BYTE> stream = ResCompressedDeflate(plain);
    std::vector<BYTE> damaged = stream;
    // XOR with a nonzero value is sure to change the byte.
    damaged[stream.size() / 2] ^= 0x5A;
    // A zlib stream needs 8 in the low four bits of its first byte; 0x33 has 3 there. These 20
    // bytes therefore never inflate, and the cases using them differ only in whether a buffer is
    // allocated first.
    const std::vector<BYTE> stream20(20, 0x33);
    std::vector<BYTE> truncated10 = Compressed("BAMC", 5000, stream);
    // Keeps the signature, the version and only two of the four size bytes. The 11-byte variant is
    // still one byte short of a full header.
    truncated10.resize(10);
    std::vector<BYTE> truncated11 = truncated10;
    truncated11.push_back(0);
    std::vector<BYTE> xyzc = Compressed("XYZC", 5000, stream);

    // Deflate expands at most about 1,032 to 1, which bounds the size a header may announce. For
    // 20 stream bytes the limit is 20,640: that size is allocated and then fails to inflate, while
    // 20,641 is refused with no allocation. With no stream the limit is 0, so size 1 is refused,
    // but size 0 passes, allocates and fails in the inflate.
    return {
        { "good BAMC", Compressed("BAMC", 5000, stream), TRUE, RESINFLATE_INFLATED, 1, 5000 },
        { "good MOSC", Compressed("MOSC", 5000, stream), TRUE, RESINFLATE_INFLATED, 1, 5000 },
        { "empty resource", Compressed("BAMC", 0, ResCompressedDeflate({})), TRUE, RESINFLATE_INFLATED, 1,
            0 },
        { "header one too large", Compressed("BAMC", 5001, stream), TRUE, RESINFLATE_ERR_INFLATE, 1, 0 },
        { "header one too small", Compressed("BAMC", 4999, stream), TRUE, RESINFLATE_ERR_INFLATE, 1, 0 },
        { "damaged stream", Compressed("BAMC", 5000, damaged), TRUE, RESINFLATE_ERR_INFLATE, 1, 0 },
        { "header without stream", Compressed("BAMC", 0, {}), TRUE, RESINFLATE_ERR_INFLATE, 1, 0 },
        { "header 0xFFFFFFFF", Compressed("BAMC", 0xFFFFFFFF, stream), TRUE, RESINFLATE_ERR_ALLOC, 0, 0 },
        { "header 10,000,000 for 20 bytes", Compressed("BAMC", 10000000, stream20), TRUE,
            RESINFLATE_ERR_ALLOC, 0, 0 },
        { "header 1,032 x 20 + 1", Compressed("BAMC", 20641, stream20), TRUE, RESINFLATE_ERR_ALLOC, 0, 0 },
        { "header 1,032 x 20", Compressed("BAMC", 20640, stream20), TRUE, RESINFLATE_ERR_INFLATE, 1, 0 },
        { "12 bytes, size 1", Compressed("BAMC", 1, {}), TRUE, RESINFLATE_ERR_ALLOC, 0, 0 },
        { "4-byte BAMC", ResCompressedBytes("BAMC"), TRUE, RESINFLATE_ERR_TRUNCATED, 0, 0 },
        { "10-byte BAMC", truncated10, TRUE, RESINFLATE_ERR_TRUNCATED, 0, 0 },
        { "11-byte BAMC", truncated11, TRUE, RESINFLATE_ERR_TRUNCATED, 0, 0 },
        { "3 bytes", ResCompressedBytes("BAC"), TRUE, RESINFLATE_PLAIN, 0, 0 },
        { "plain BAM", plain, TRUE, RESINFLATE_PLAIN, 0, 0 },
        { "XYZC, kind not compressible", xyzc, FALSE, RESINFLATE_PLAIN, 0, 0 },
        { "10-byte BAMC, kind not compressible", truncated10, FALSE, RESINFLATE_PLAIN, 0, 0 },
        { "no bytes", {}, TRUE, RESINFLATE_PLAIN, 0, 0 },
    };
}

TEST(CResCompressedTest, DecodesEachCase)
{
    const std::vector<BYTE> plain = ResCompressedPlainBam();
    for (const Case& c : Cases()) {
        SCOPED_TRACE(c.szName);
        // An exactly sized heap copy, so that any read past the bytes is caught.
        const DWORD nSize = static_cast<DWORD>(c.data.size());
        // The "no bytes" case passes a null pointer with size 0.
        std::unique_ptr<BYTE[]> pInput(nSize == 0 ? nullptr : new BYTE[nSize]);
        if (nSize > 0) {
            memcpy(pInput.get(), c.data.data(), nSize);
        }

        // Start values that no case expects, so an output the call leaves unset fails the checks
        // below.
        BYTE* pDataNew = reinterpret_cast<BYTE*>(1);
        DWORD nSizeNew = 77;
        // The counter is a running total, so only its difference across the call counts.
        const DWORD nAllocsBefore = ResInflateAllocCount();
        const ResInflateResult nResult = InflateResData(pInput.get(), nSize, c.bCompressible, &pDataNew, &nSizeNew);
        // The caller owns the inflated buffer; this frees it with delete[] even when an ASSERT
        // leaves the test early.
        std::unique_ptr<BYTE[]> pOwned(pDataNew);

        EXPECT_EQ(nResult, c.nExpected);
        EXPECT_EQ(ResInflateAllocCount() - nAllocsBefore, c.nAllocs);
        EXPECT_EQ(nSizeNew, c.nSizeNew);
        // The pointer, not the size, tells success: the empty resource has size 0 but a non-null
        // buffer.
        EXPECT_EQ(pDataNew != nullptr, c.nExpected == RESINFLATE_INFLATED);
        // The input is never changed.
        if (nSize > 0) {
            EXPECT_EQ(memcmp(pInput.get(), c.data.data(), nSize), 0);
        }
        if (nResult == RESINFLATE_INFLATED) {
            ASSERT_NE(pDataNew, nullptr);
            // Leaves out the empty resource, whose buffer is too short for these comparisons.
            if (nSizeNew == 5000) {
                EXPECT_EQ(memcmp(pDataNew, "BAM V1  ", 8), 0);
                EXPECT_EQ(memcmp(pDataNew, plain.data(), plain.size()), 0);
            }
            // The buffer holds one byte more than the resource, and that byte is 0.
            EXPECT_EQ(pDataNew[nSizeNew], 0);
            // The inflated bytes are plain now: a second pass leaves them alone.
            BYTE* pAgain = nullptr;
            DWORD nAgain = 0;
            EXPECT_EQ(InflateResData(pDataNew, nSizeNew, TRUE, &pAgain, &nAgain), RESINFLATE_PLAIN);
            EXPECT_EQ(pAgain, nullptr);
        }
    }
}

TEST(CResCompressedTest, ErrorCodesCarryTheAssertionTexts)
{
    // A truncated header and a failed inflate share one text, so only the result code tells them
    // apart. The two results that are not errors have no text, which is reported as null.
    const struct {
        ResInflateResult nResult;
        const char* szText;
    } cases[] = {
        {RESINFLATE_PLAIN, nullptr},
        {RESINFLATE_INFLATED, nullptr},
        {RESINFLATE_ERR_TRUNCATED, "err == Z_OK && nSizeNew-1 == nResSizeActual"},
        {RESINFLATE_ERR_INFLATE, "err == Z_OK && nSizeNew-1 == nResSizeActual"},
        {RESINFLATE_ERR_ALLOC, "pDataNew!=NULL && nSizeNew > 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.nResult));
        const char* szText = ResInflateAssertion(c.nResult);
        if (c.szText == nullptr) {
            EXPECT_EQ(szText, nullptr);
        } else {
            ASSERT_NE(szText, nullptr);
            EXPECT_STREQ(szText, c.szText);
        }
    }
}

} // namespace
