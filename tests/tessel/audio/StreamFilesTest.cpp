/*
 * Checks the layer that gives compressed and raw sound files one set of open, read, seek, tell and
 * length calls. Files live in memory, and a predicate passed to StreamFilesInit decides whether a
 * name is compressed and may rewrite that name. Compressed files are made with the ACM writer, and
 * the expected bytes come from a separate decoder run over the same stream. The tests then compare
 * what a handle delivers with those bytes, including after seeks, odd-sized reads and failed
 * opens.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Acm.h"
#include "CAcmWriter.h"
#include "MemFiles.h"
#include "PcmPatterns.h"
#include "SoundLib.h"
#include "StreamFiles.h"
#include "stream/CWriteStream.h"

namespace {

// Leaves the name as it is, so files open under the name they were stored with; the default
// predicate changes the extension.
BOOL AlwaysCompressed(CString&)
{
    return TRUE;
}

// An ACM stream (optionally with an SFAD preamble) of the samples.
std::vector<BYTE> AcmFile(const std::vector<SHORT>& aSamples, const std::vector<BYTE>& aPreamble = {})
{
    CAcmWriter writer;
    writer.SetFormat(2, 22050);
    if (!aPreamble.empty()) {
        writer.SetPreamble(aPreamble.data(), static_cast<DWORD>(aPreamble.size()));
    }
    CWriteStream out;
    std::string sError;
    // A failure is recorded but does not stop the helper, which must return a value.
    EXPECT_TRUE(writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) << sError;
    return out.Buffer();
}

// Read state handed to the decoder as its context. It only points to the bytes, so they must
// outlive the decoder.
struct SMemReader {
    const std::vector<BYTE>* pBytes;
    size_t nPosition;
};

DWORD MemRead(void* pContext, void* pBuffer, DWORD nBytes)
{
    SMemReader* pReader = static_cast<SMemReader*>(pContext);
    // Cut to what is left: near the end the decoder gets a short count, and then 0.
    const size_t nTake = std::min<size_t>(nBytes, pReader->pBytes->size() - pReader->nPosition);
    memcpy(pBuffer, pReader->pBytes->data() + pReader->nPosition, nTake);
    pReader->nPosition += nTake;
    return static_cast<DWORD>(nTake);
}

// What a fresh decoder delivers for the stream (no preamble), all of it.
std::vector<BYTE> FreshDecode(const std::vector<BYTE>& aStream)
{
    SMemReader reader { &aStream, 0 };
    int nChannels = 0;
    int nRate = 0;
    int nSamples = 0;
    ACMDecoder* pDecoder = ACM_Open(MemRead, &reader, &nChannels, &nRate, &nSamples);
    EXPECT_NE(pDecoder, nullptr);
    // Two bytes per sample and two to spare; the resize below cuts it to what the decoder
    // delivered.
    std::vector<BYTE> aOut(static_cast<size_t>(nSamples) * 2 + 2);
    // The expectation above does not end the function, so a null decoder is handled here and at
    // the close, and the result is then empty.
    const DWORD nGot = pDecoder != nullptr ? ACM_Read(pDecoder, aOut.data(), static_cast<DWORD>(nSamples) * 2) : 0;
    aOut.resize(nGot);
    if (pDecoder != nullptr) {
        ACM_Close(pDecoder);
    }
    return aOut;
}

class StreamFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CMemFiles::Instance().Reset();
        StreamFilesFree();
        MusicFileFuncsSet(CMemFiles::Open, CMemFiles::Read, CMemFiles::Gets, CMemFiles::Seek, CMemFiles::Close);
    }
    void TearDown() override
    {
        // The table goes first, while the file functions its entries were opened with are still
        // set.
        StreamFilesFree();
        MusicFileFuncsReset();
        SoundResetDefaultFileCallbacks();
        CMemFiles::Instance().Reset();
    }
};

} // namespace

TEST_F(StreamFilesTest, PreambleReplacesTheFirstDecodedBytes)
{
    StreamFilesInit(AlwaysCompressed);
    const std::vector<SHORT> aSamples = PcmRamp(500, -250, 1);
    const std::vector<BYTE> aPreamble = { 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6 };
    const std::vector<BYTE> aPlain = AcmFile(aSamples);
    const std::vector<BYTE> aDecoded = FreshDecode(aPlain);
    ASSERT_EQ(aDecoded.size(), 1000u);
    CMemFiles::Instance().Put("sfad.acm", AcmFile(aSamples, aPreamble));
    CMemFiles::Instance().Put("plain.acm", aPlain);

    const int nSfad = StreamFileOpen("sfad.acm", SOUND_OPEN_BINARY);
    ASSERT_GT(nSfad, 0);
    // 500 samples of 2 bytes. The preamble replaces decoded bytes and adds none, so the length
    // equals the plain stream's.
    EXPECT_EQ(StreamFileLength(nSfad), 1000);
    BYTE aFirst[10];
    // One read across the seam: 6 bytes from the preamble, then 4 from the decoder, which must
    // continue at offset 6 and not at 0.
    ASSERT_EQ(StreamFileRead(nSfad, aFirst, 10), 10);
    EXPECT_EQ(std::vector<BYTE>(aFirst, aFirst + 6), aPreamble);
    EXPECT_EQ(std::vector<BYTE>(aFirst + 6, aFirst + 10), std::vector<BYTE>(aDecoded.begin() + 6, aDecoded.begin() + 10));

    const int nPlain = StreamFileOpen("plain.acm", SOUND_OPEN_BINARY);
    ASSERT_GT(nPlain, 0);
    EXPECT_NE(nPlain, nSfad);
    // Read while the other handle is still open, which shows that a preamble belongs to its own
    // entry and does not leak into the next.
    ASSERT_EQ(StreamFileRead(nPlain, aFirst, 10), 10);
    EXPECT_EQ(std::vector<BYTE>(aFirst, aFirst + 10), std::vector<BYTE>(aDecoded.begin(), aDecoded.begin() + 10));

    // A preamble size beyond the file fails the open.
    std::vector<BYTE> aHuge = { 'S', 'F', 'A', 'D', 0x7F, 0xFF, 0xFF, 0xFF };
    // A valid stream follows the header, so the size is the only reason to refuse this file.
    aHuge.insert(aHuge.end(), aPlain.begin(), aPlain.end());
    CMemFiles::Instance().Put("huge.acm", aHuge);
    EXPECT_EQ(StreamFileOpen("huge.acm", SOUND_OPEN_BINARY), -1);
    // So does a stream the decoder refuses, and a file that is not there.
    CMemFiles::Instance().PutText("text.acm", "not a sound stream");
    EXPECT_EQ(StreamFileOpen("text.acm", SOUND_OPEN_BINARY), -1);
    EXPECT_EQ(StreamFileOpen("missing.acm", SOUND_OPEN_BINARY), -1);
    // The failed opens left no entry in use: the next open takes the third entry.
    EXPECT_EQ(StreamFileOpen("plain.acm", SOUND_OPEN_BINARY), 3);
}

TEST_F(StreamFilesTest, DefaultPredicateReadsRawFilesAndOpenModes)
{
    StreamFilesInit(nullptr);
    CString sName = "music/CALM/CALMC1.acm";
    // The default predicate does two things: it answers that the file is not compressed and
    // changes the extension in the caller's string.
    EXPECT_FALSE(StreamFileDefaultIsCompressed(sName));
    EXPECT_STREQ(sName, "music/CALM/CALMC1.raw");

    const std::vector<BYTE> aRaw = PcmBytes(PcmRamp(3000, 0, 3));
    CMemFiles::Instance().Put("music/CALM/CALMC1.raw", aRaw);
    const int nHandle = StreamFileOpen("music/CALM/CALMC1.acm", SOUND_OPEN_BINARY);
    ASSERT_GT(nHandle, 0);
    // The open log shows that the rewritten name reached the file functions, though the caller
    // asked for the .acm file.
    EXPECT_EQ(CMemFiles::Instance().m_aOpened.back(), "music/CALM/CALMC1.raw rb");
    EXPECT_EQ(StreamFileLength(nHandle), 6000);
    std::vector<BYTE> aRead(6000);
    EXPECT_EQ(StreamFileRead(nHandle, aRead.data(), 6000), 6000);
    EXPECT_EQ(aRead, aRaw);

    const struct {
        int nFlags;
        const char* szMode;
    } aModes[] = { { SOUND_OPEN_WRITE | SOUND_OPEN_BINARY, "wb" }, { SOUND_OPEN_READWRITE, "w+" },
        { SOUND_OPEN_BINARY, "rb" }, { SOUND_OPEN_TEXT, "rt" }, { 0, "r" } };
    // Without a binary or text flag the mode gets no letter for it. Read-write maps to w+, which
    // in C empties an existing file.
    for (const auto& mode : aModes) {
        EXPECT_STREQ(StreamFileMode(mode.nFlags), mode.szMode) << mode.nFlags;
    }
}

TEST_F(StreamFilesTest, SeeksGiveTheBytesOfAFreshDecode)
{
    const std::vector<SHORT> aSamples = PcmNoise(20000, 7);
    const std::vector<BYTE> aStream = AcmFile(aSamples);
    // The compressed file is measured against the decoder's own output and not against the
    // samples, so the test does not depend on the encoding being exact.
    const std::vector<BYTE> aDecoded = FreshDecode(aStream);
    const std::vector<BYTE> aRaw = PcmBytes(aSamples);
    CMemFiles::Instance().Put("c.acm", aStream);
    CMemFiles::Instance().Put("r.raw", aRaw);

    struct SFile {
        const char* szName;
        BOOL bCompressed;
        const std::vector<BYTE>* pExpected;
    };
    const SFile aFiles[] = { { "c.acm", TRUE, &aDecoded }, { "r.raw", FALSE, &aRaw } };
    for (const SFile& file : aFiles) {
        // Each round starts with an empty table and the predicate that suits its file.
        StreamFilesFree();
        StreamFilesInit(file.bCompressed ? AlwaysCompressed : nullptr);
        const int nHandle = StreamFileOpen(file.szName, SOUND_OPEN_BINARY);
        ASSERT_GT(nHandle, 0) << file.szName;
        const LONG nLength = StreamFileLength(nHandle);
        ASSERT_EQ(nLength, 40000) << file.szName;
        // Each step: a seek (offset, origin), the position it answers, then 64 bytes read there.
        const struct {
            LONG nOffset;
            int nOrigin;
            LONG nExpected;
        } aSteps[] = {
            { 10001, SEEK_SET, 10001 }, // forward, odd
            { 3000, SEEK_CUR, 13065 }, // relative (after the 64 bytes read)
            { 5, SEEK_SET, 5 }, // backward: decoded again from the start
            { -4, SEEK_END, nLength - 4 }, // from the end
        };
        // The steps build on each other, as each read moves the position: 10001 + 64 + 3000 =
        // 13065 for the relative seek.
        for (const auto& step : aSteps) {
            EXPECT_EQ(StreamFileSeek(nHandle, step.nOffset, step.nOrigin), step.nExpected) << file.szName;
            EXPECT_EQ(StreamFileTell(nHandle), step.nExpected);
            BYTE aRead[64];
            // Only the last step is cut: 4 bytes before the end, a request for 64 must answer 4.
            const size_t nWant = std::min<size_t>(64, static_cast<size_t>(nLength - step.nExpected));
            ASSERT_EQ(StreamFileRead(nHandle, aRead, 64), static_cast<int>(nWant)) << file.szName;
            EXPECT_EQ(std::vector<BYTE>(aRead, aRead + nWant),
                std::vector<BYTE>(file.pExpected->begin() + step.nExpected,
                    file.pExpected->begin() + step.nExpected + static_cast<LONG>(nWant)))
                << file.szName << " at " << step.nExpected;
        }
        // An unknown origin answers -1 and keeps the position.
        const LONG nHere = StreamFileTell(nHandle);
        // 3 is none of the three standard origins.
        EXPECT_EQ(StreamFileSeek(nHandle, 0, 3), -1);
        EXPECT_EQ(StreamFileTell(nHandle), nHere);
        EXPECT_EQ(StreamFileClose(nHandle), 0);
    }
}

TEST_F(StreamFilesTest, OddReadsNeverWritePastTheRequest)
{
    StreamFilesInit(AlwaysCompressed);
    const std::vector<SHORT> aSamples = PcmRamp(100, 1000, 257);
    const std::vector<BYTE> aStream = AcmFile(aSamples);
    const std::vector<BYTE> aDecoded = FreshDecode(aStream);
    CMemFiles::Instance().Put("odd.acm", aStream);
    const int nHandle = StreamFileOpen("odd.acm", SOUND_OPEN_BINARY);
    ASSERT_GT(nHandle, 0);
    // The fill value shows any byte written past the 3 that are asked for.
    BYTE aFirst[5] = { 0xEE, 0xEE, 0xEE, 0xEE, 0xEE };
    BYTE aSecond[5] = { 0xEE, 0xEE, 0xEE, 0xEE, 0xEE };
    // Three bytes are one and a half 16-bit samples. The second read starts in the middle of a
    // sample, so the half left over from the first must not be lost.
    EXPECT_EQ(StreamFileRead(nHandle, aFirst, 3), 3);
    EXPECT_EQ(StreamFileRead(nHandle, aSecond, 3), 3);
    EXPECT_EQ(std::vector<BYTE>(aFirst, aFirst + 3), std::vector<BYTE>(aDecoded.begin(), aDecoded.begin() + 3));
    EXPECT_EQ(std::vector<BYTE>(aSecond, aSecond + 3), std::vector<BYTE>(aDecoded.begin() + 3, aDecoded.begin() + 6));
    EXPECT_EQ(aFirst[3], 0xEE);
    EXPECT_EQ(aSecond[3], 0xEE);
    // The position counts the bytes delivered, 3 + 3, without rounding up to whole samples.
    EXPECT_EQ(StreamFileTell(nHandle), 6);
}

TEST_F(StreamFilesTest, BadHandlesReadNothing)
{
    StreamFilesInit(nullptr);
    CMemFiles::Instance().Put("a.raw", std::vector<BYTE>(100, 1));
    const int nHandle = StreamFileOpen("a.acm", SOUND_OPEN_BINARY);
    // The first handle is 1, which makes 2 the first number beyond the table in the checks below.
    ASSERT_EQ(nHandle, 1);
    BYTE aBuffer[16];
    // A read on a bad handle answers 0, the same as at the end of a file, while seek, length and
    // close answer -1.
    EXPECT_EQ(StreamFileRead(0, aBuffer, 16), 0);
    EXPECT_EQ(StreamFileRead(2, aBuffer, 16), 0); // beyond the table
    EXPECT_EQ(StreamFileRead(-7, aBuffer, 16), 0);
    EXPECT_EQ(StreamFileClose(nHandle), 0);
    EXPECT_EQ(StreamFileRead(nHandle, aBuffer, 16), 0); // free entry
    EXPECT_EQ(StreamFileSeek(nHandle, 0, SEEK_SET), -1);
    EXPECT_EQ(StreamFileLength(nHandle), -1);
    // A second close of the same handle is refused, as its entry is already free.
    EXPECT_EQ(StreamFileClose(nHandle), -1);
}
