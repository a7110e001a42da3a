// Tests of the sound kind: the RIFF chunk walk (order, pad bytes, other chunks, bounds), the
// owned wave format, the WAVC container, the samples copied or decoded by the ACM decoder (never
// past the destination, never past the stream size), and the state after the last release.
#include "CResWave.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "AcmRef.h"
#include "CAcmWriter.h"
#include "CContentFixture.h"
#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CResHelper.h"
#include "CRiffWriter.h"
#include "CWavcWriter.h"
#include "PcmPatterns.h"
#include "stream/CWriteStream.h"
#include "ForkDeathTests.h"

namespace {

constexpr WORD TYPE_WAV = 4;

std::vector<BYTE> ResWaveBytes(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

std::vector<BYTE> Samples(DWORD nSize)
{
    std::vector<BYTE> a(nSize);
    for (DWORD i = 0; i < nSize; i++) {
        a[i] = static_cast<BYTE>(0x40 + i);
    }
    return a;
}

// A RIFF file of the chunks given (id, declared size, bytes present); declared 0xFFFFFFFF means
// "the bytes' own size".
struct SChunk {
    const char* szId;
    DWORD nDeclared;
    std::vector<BYTE> aBytes;
};
constexpr DWORD OWN_SIZE = 0xFFFFFFFFu;

std::vector<BYTE> Riff(const std::vector<SChunk>& aChunks, const char* szForm = "WAVE")
{
    CRiffWriter riff;
    riff.SetForm(szForm);
    std::string sError;
    for (const SChunk& c : aChunks) {
        const BYTE* p = c.aBytes.empty() ? nullptr : c.aBytes.data();
        const DWORD n = static_cast<DWORD>(c.aBytes.size());
        if (c.nDeclared == OWN_SIZE) {
            EXPECT_TRUE(riff.AddChunk(c.szId, p, n, sError)) << sError;
        } else {
            EXPECT_TRUE(riff.AddRawChunk(c.szId, c.nDeclared, p, n, sError)) << sError;
        }
    }
    CWriteStream out;
    EXPECT_TRUE(riff.Write(out, sError)) << sError;
    return out.Buffer();
}

// An ACM stream of the samples, made by the lossless writer.
std::vector<BYTE> AcmStream(const std::vector<SHORT>& aSamples, WORD nChannels, WORD nRate, DWORD nRows = 64)
{
    CAcmWriter writer;
    writer.SetFormat(nChannels, nRate);
    writer.SetRows(nRows);
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(writer.Write(aSamples.data(), static_cast<DWORD>(aSamples.size()), out, sError)) << sError;
    return out.Buffer();
}

std::vector<BYTE> Wavc(WORD nChannels, WORD nBits, WORD nRate, DWORD nDecoded, const std::vector<BYTE>& aStream,
    const char* szVersion = "V1.0")
{
    CWavcWriter wavc;
    wavc.SetFormat(nChannels, nBits, nRate);
    wavc.SetDecodedSize(nDecoded);
    wavc.SetVersion(szVersion);
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(wavc.Write(aStream.data(), static_cast<DWORD>(aStream.size()), out, sError)) << sError;
    return out.Buffer();
}

} // namespace

class CResWaveTest : public CContentFixture {
protected:
    // The sound nName as the factory made it (held by m_holder), or null.
    CResWave* Sound(const char* szName)
    {
        m_holder.SetResRef(CResRef(szName), FALSE, FALSE);
        return m_holder.GetRes();
    }
    void TearDown() override
    {
        m_holder.SetResRef(CResRef(), FALSE, FALSE);
        CContentFixture::TearDown();
    }

    CResHelper<CResWave, TYPE_WAV> m_holder;
};

// ---- RIFF --------------------------------------------------------------------------------------

TEST_F(CResWaveTest, RiffChunkWalk)
{
    const std::vector<BYTE> aFmt16 = CRiffWriter::MakeFormat(1, 2, 22050, 16, 16);
    const struct {
        const char* szName;
        std::vector<BYTE> aBytes;
        BOOL bParsed;
        DWORD nDataSize;
    } cases[] = {
        { "FMTDATA", Riff({ { "fmt ", OWN_SIZE, aFmt16 }, { "data", OWN_SIZE, Samples(8) } }), TRUE, 8 },
        { "DATAFMT", Riff({ { "data", OWN_SIZE, Samples(6) }, { "fmt ", OWN_SIZE, aFmt16 } }), TRUE, 6 },
        // 5 bytes of LIST and one pad byte: the next chunk starts at 12 + 8 + 6.
        { "LISTPAD",
            Riff({ { "LIST", OWN_SIZE, ResWaveBytes("abcde") }, { "fmt ", OWN_SIZE, aFmt16 },
                { "data", OWN_SIZE, Samples(3) } }),
            TRUE, 3 },
        { "FMT12",
            Riff({ { "fmt ", OWN_SIZE, CRiffWriter::MakeFormat(1, 1, 8000, 8, 12) },
                { "data", OWN_SIZE, Samples(4) } }),
            FALSE, 0 },
        { "NOTWAVE", Riff({ { "fmt ", OWN_SIZE, aFmt16 }, { "data", OWN_SIZE, Samples(4) } }, "AVI "), FALSE,
            0 },
        { "NODATA", Riff({ { "fmt ", OWN_SIZE, aFmt16 }, { "LIST", OWN_SIZE, ResWaveBytes("xy") } }), FALSE,
            0 },
        { "LISTLONG", Riff({ { "LIST", 0x7FFFFFF0u, ResWaveBytes("abcd") } }), FALSE, 0 },
        // A LIST claiming nearly 4 GiB must not wrap the walk back into the bytes.
        { "LISTWRAP", Riff({ { "LIST", 0xFFFFFFF6u, ResWaveBytes("abcd") } }), FALSE, 0 },
        { "DATALONG", Riff({ { "fmt ", OWN_SIZE, aFmt16 }, { "data", 1000, Samples(10) } }), TRUE, 10 },
        // A format chunk whose body is cut off by the end of the file.
        { "FMTCUT", Riff({ { "data", OWN_SIZE, Samples(2) }, { "fmt ", 16, ResWaveBytes("abcd") } }), FALSE,
            0 },
        // Fewer than 12 bytes, and a header cut inside a chunk header.
        { "SHORT", ResWaveBytes(std::string("RIFF\x04\0\0\0WAV", 11)), FALSE, 0 },
        { "CUTHDR", ResWaveBytes(std::string("RIFF\x20\0\0\0WAVEfmt ", 16)), FALSE, 0 },
        { "JUNK", ResWaveBytes("junk that is no sound at all"), FALSE, 0 },
    };
    for (const auto& c : cases) {
        AddLoose(std::string(c.szName) + ".WAV", c.aBytes);
    }
    ASSERT_TRUE(StartContent());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResWave* pWave = Sound(c.szName);
        ASSERT_NE(pWave, nullptr);
        void* pData = pWave->Demand();
        EXPECT_EQ(pData != nullptr, c.bParsed);
        EXPECT_EQ(pWave->m_bParsed, c.bParsed);
        EXPECT_EQ(pWave->GetDataSize(), c.nDataSize);
        EXPECT_EQ(pWave->GetWaveFormatEx() != nullptr, c.bParsed);
        if (c.bParsed) {
            EXPECT_FALSE(pWave->m_bCompressed);
            // The samples lie inside the bytes.
            const BYTE* pBytes = static_cast<const BYTE*>(pData);
            EXPECT_GE(pWave->m_pSamples, pBytes);
            EXPECT_LE(pWave->m_pSamples + pWave->m_nStreamSize, pBytes + pWave->m_nResSizeActual);
        }
        pWave->Release();
    }
}

TEST_F(CResWaveTest, RiffFormatIsAnOwnedCopyFilledFieldByField)
{
    // 16 bytes followed by a data chunk: cbSize is 0, not the "da" of the next chunk.
    AddLoose("FMT16.WAV",
        Riff({ { "fmt ", OWN_SIZE, CRiffWriter::MakeFormat(1, 2, 22050, 16, 16) }, { "data", OWN_SIZE, Samples(8) } }));
    // 14 bytes: no bits per sample, no extra size.
    AddLoose("FMT14.WAV",
        Riff({ { "fmt ", OWN_SIZE, CRiffWriter::MakeFormat(1, 1, 11025, 8, 14) }, { "data", OWN_SIZE, Samples(8) } }));
    // 18 bytes with an extra size of 0x1234.
    std::vector<BYTE> aFmt18 = CRiffWriter::MakeFormat(1, 1, 8000, 8, 18);
    aFmt18[16] = 0x34;
    aFmt18[17] = 0x12;
    AddLoose("FMT18.WAV", Riff({ { "data", OWN_SIZE, Samples(2) }, { "fmt ", OWN_SIZE, aFmt18 } }));
    ASSERT_TRUE(StartContent());

    const struct {
        const char* szName;
        WORD nChannels;
        DWORD nRate;
        DWORD nAvg;
        WORD nAlign;
        WORD nBits;
        WORD cbSize;
    } cases[] = {
        { "FMT16", 2, 22050, 88200, 4, 16, 0 },
        { "FMT14", 1, 11025, 11025, 1, 0, 0 },
        { "FMT18", 1, 8000, 8000, 1, 8, 0x1234 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResWave* pWave = Sound(c.szName);
        ASSERT_NE(pWave, nullptr);
        const BYTE* pData = static_cast<const BYTE*>(pWave->Demand());
        ASSERT_NE(pData, nullptr);
        const WAVEFORMATEX* pFormat = pWave->GetWaveFormatEx();
        ASSERT_NE(pFormat, nullptr);
        const BYTE* pFormatBytes = reinterpret_cast<const BYTE*>(pFormat);
        EXPECT_TRUE(pFormatBytes + sizeof(WAVEFORMATEX) <= pData || pFormatBytes >= pData + pWave->m_nResSizeActual)
            << "the format points into the bytes";
        EXPECT_EQ(pFormat->wFormatTag, 1);
        EXPECT_EQ(pFormat->nChannels, c.nChannels);
        EXPECT_EQ(pFormat->nSamplesPerSec, c.nRate);
        EXPECT_EQ(pFormat->nAvgBytesPerSec, c.nAvg);
        EXPECT_EQ(pFormat->nBlockAlign, c.nAlign);
        EXPECT_EQ(pFormat->wBitsPerSample, c.nBits);
        EXPECT_EQ(pFormat->cbSize, c.cbSize);
        pWave->Release();
    }
}

TEST_F(CResWaveTest, RiffCopyDataCopiesThePresentSamples)
{
    const std::vector<BYTE> aSamples = Samples(10);
    AddLoose("CUTDATA.WAV",
        Riff({ { "fmt ", OWN_SIZE, CRiffWriter::MakeFormat(1, 1, 8000, 8, 16) }, { "data", 1000, aSamples } }));
    ASSERT_TRUE(StartContent());
    CResWave* pWave = Sound("CUTDATA");
    ASSERT_NE(pWave, nullptr);
    EXPECT_FALSE(pWave->CopyData(std::vector<BYTE>(16).data())) << "not demanded: no samples";
    ASSERT_NE(pWave->Demand(), nullptr);
    ASSERT_EQ(pWave->GetDataSize(), 10u);
    std::vector<BYTE> aDest(11, 0xA5);
    EXPECT_TRUE(pWave->CopyData(aDest.data()));
    EXPECT_TRUE(std::equal(aSamples.begin(), aSamples.end(), aDest.begin()));
    EXPECT_EQ(aDest[10], 0xA5);
    pWave->Release();
}

// ---- WAVC ----------------------------------------------------------------------------------------

TEST_F(CResWaveTest, WavcHeader)
{
    const std::vector<BYTE> aStream = AcmStream(PcmNoise(500, 1), 2, 100);
    AddLoose("WAVC1.WAV", Wavc(2, 16, 100, 1000, aStream));
    AddLoose("WAVC2.WAV", Wavc(2, 16, 100, 1000, aStream, "V2.0"));
    std::vector<BYTE> aPastEnd = Wavc(2, 16, 100, 1000, aStream);
    aPastEnd[16] = static_cast<BYTE>(aPastEnd.size()); // stream offset = the file size
    aPastEnd[17] = static_cast<BYTE>(aPastEnd.size() >> 8);
    AddLoose("WAVCPAST.WAV", aPastEnd);
    std::vector<BYTE> aShort = Wavc(2, 16, 100, 1000, aStream);
    aShort.resize(25);
    AddLoose("WAVCSHRT.WAV", aShort);
    // The stream size claims more than the file holds: cut to the bytes present.
    std::vector<BYTE> aLong = Wavc(2, 16, 100, 1000, aStream);
    aLong[12] = 0xFF;
    aLong[13] = 0xFF;
    AddLoose("WAVCLONG.WAV", aLong);
    ASSERT_TRUE(StartContent());

    CResWave* pWave = Sound("WAVC1");
    ASSERT_NE(pWave, nullptr);
    ASSERT_NE(pWave->Demand(), nullptr);
    EXPECT_TRUE(pWave->m_bCompressed);
    const WAVEFORMATEX* pFormat = pWave->GetWaveFormatEx();
    ASSERT_NE(pFormat, nullptr);
    EXPECT_EQ(pFormat->wFormatTag, 1);
    EXPECT_EQ(pFormat->nChannels, 2);
    EXPECT_EQ(pFormat->nSamplesPerSec, 100u);
    EXPECT_EQ(pFormat->nBlockAlign, 4);
    EXPECT_EQ(pFormat->nAvgBytesPerSec, 400u);
    EXPECT_EQ(pFormat->wBitsPerSample, 16);
    EXPECT_EQ(pFormat->cbSize, 0);
    EXPECT_EQ(pWave->GetDataSize(), 1000u);
    EXPECT_EQ(pWave->m_nStreamSize, aStream.size());
    pWave->Release();

    for (const char* szName : { "WAVC2", "WAVCPAST", "WAVCSHRT" }) {
        SCOPED_TRACE(szName);
        CResWave* pBad = Sound(szName);
        ASSERT_NE(pBad, nullptr);
        EXPECT_EQ(pBad->Demand(), nullptr);
        EXPECT_EQ(pBad->GetWaveFormatEx(), nullptr);
        EXPECT_EQ(pBad->GetDataSize(), 0u);
        pBad->Release(); // a failed parse leaves nothing to free and asserts nothing
    }

    CResWave* pLong = Sound("WAVCLONG");
    ASSERT_NE(pLong, nullptr);
    ASSERT_NE(pLong->Demand(), nullptr);
    EXPECT_EQ(pLong->m_nStreamSize, aStream.size());
    pLong->Release();
}

TEST_F(CResWaveTest, WavcCopyDataDecodesExactlyTheDecodedSize)
{
    // 500 samples (1,000 bytes) of a tone with noise on top: the writer mixes its coders.
    std::vector<SHORT> aSamples = PcmTone(500, 1, 700.0, 22050, 9000);
    const std::vector<SHORT> aNoise = PcmNoise(500, 3);
    for (size_t i = 0; i < aSamples.size(); i++) {
        aSamples[i] = static_cast<SHORT>(aSamples[i] + aNoise[i] / 64);
    }
    const std::vector<BYTE> aPcm = PcmBytes(aSamples);
    const std::vector<BYTE> aStream = AcmStream(aSamples, 1, 22050, 37);
    const struct {
        const char* szName;
        DWORD nDecoded;
    } cases[] = {
        { "EVEN", 1000 },
        // Odd: the last byte comes through a scratch sample, the guard byte after stays.
        { "ODD", 999 },
        { "ONE", 1 },
        // More than the stream holds: the decoder stops at its end.
        { "MORE", 1200 },
    };
    for (const auto& c : cases) {
        AddLoose(std::string(c.szName) + ".WAV", Wavc(1, 16, 22050, c.nDecoded, aStream));
    }
    ASSERT_TRUE(StartContent());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        CResWave* pWave = Sound(c.szName);
        ASSERT_NE(pWave, nullptr);
        ASSERT_NE(pWave->Demand(), nullptr);
        ASSERT_EQ(pWave->GetDataSize(), c.nDecoded);
        std::vector<BYTE> aDest(c.nDecoded + 1, 0xA5);
        EXPECT_TRUE(pWave->CopyData(aDest.data()));
        const DWORD nDelivered = c.nDecoded < 1000 ? c.nDecoded : 1000;
        EXPECT_TRUE(std::equal(aPcm.begin(), aPcm.begin() + nDelivered, aDest.begin())) << "the samples come back";
        for (DWORD i = nDelivered; i <= c.nDecoded; i++) {
            ASSERT_EQ(aDest[i], 0xA5) << "byte " << i << " was written";
        }
        pWave->Release();
    }
}

TEST_F(CResWaveTest, WavcDecoderNeverReadsPastTheStreamSize)
{
    // Blocks of 16 samples; the last block (samples 48-63) is noise, a few bits a sample, so the
    // last bytes of the stream hold its last rows.
    std::vector<SHORT> aSamples = PcmRamp(48, 0, 3);
    const std::vector<SHORT> aNoise = PcmNoise(16, 8);
    aSamples.insert(aSamples.end(), aNoise.begin(), aNoise.end());
    const std::vector<BYTE> aStream = AcmStream(aSamples, 1, 22050, 16);
    const DWORD nCut = static_cast<DWORD>(aStream.size()) - 6;
    const std::vector<BYTE> aCut(aStream.begin(), aStream.begin() + nCut);
    // The cut stream decodes its missing bytes as zeros: its last block differs from the sound.
    const std::vector<SHORT> aCutSamples = AcmRefDecode(aCut).aSamples;
    ASSERT_EQ(aCutSamples.size(), aSamples.size());
    ASSERT_NE(aCutSamples, aSamples);
    EXPECT_TRUE(std::equal(aSamples.begin(), aSamples.begin() + 48, aCutSamples.begin()));

    // The whole stream after the header, with a size field that stops at the cut.
    CWavcWriter short_size;
    short_size.SetFormat(1, 16, 22050);
    short_size.SetDecodedSize(2 * static_cast<DWORD>(aSamples.size()));
    short_size.SetStreamSize(nCut);
    CWriteStream out;
    std::string sError;
    ASSERT_TRUE(short_size.Write(aStream.data(), static_cast<DWORD>(aStream.size()), out, sError)) << sError;
    AddLoose("SHORTSZ.WAV", out.Buffer());
    AddLoose("FULL.WAV", Wavc(1, 16, 22050, 2 * static_cast<DWORD>(aSamples.size()), aStream));
    ASSERT_TRUE(StartContent());

    for (const char* szName : { "SHORTSZ", "FULL" }) {
        SCOPED_TRACE(szName);
        CResWave* pWave = Sound(szName);
        ASSERT_NE(pWave, nullptr);
        ASSERT_NE(pWave->Demand(), nullptr);
        std::vector<BYTE> aDest(pWave->GetDataSize());
        EXPECT_TRUE(pWave->CopyData(aDest.data()));
        const bool bShort = szName[0] == 'S';
        EXPECT_EQ(aDest, PcmBytes(bShort ? aCutSamples : aSamples));
        pWave->Release();
    }
}

TEST_F(CResWaveTest, LastReleaseClearsTheParseAndFreesTheFormat)
{
    AddLoose("RIFF1.WAV",
        Riff({ { "fmt ", OWN_SIZE, CRiffWriter::MakeFormat(1, 1, 8000, 8, 16) }, { "data", OWN_SIZE, Samples(8) } }));
    AddLoose("WAVC1.WAV", Wavc(1, 16, 100, 20, AcmStream(PcmRamp(10), 1, 100)));
    ASSERT_TRUE(StartContent());
    for (const char* szName : { "RIFF1", "WAVC1" }) {
        SCOPED_TRACE(szName);
        CResWave* pWave = Sound(szName);
        ASSERT_NE(pWave, nullptr);
        ASSERT_NE(pWave->Demand(), nullptr);
        // A second demand keeps the parse (and the format object) of the first.
        WAVEFORMATEX* pFormat = pWave->GetWaveFormatEx();
        ASSERT_NE(pWave->Demand(), nullptr);
        EXPECT_EQ(pWave->GetWaveFormatEx(), pFormat);
        pWave->Release();
        EXPECT_EQ(pWave->GetWaveFormatEx(), pFormat) << "one demand is still held";
        pWave->Release();
        EXPECT_FALSE(pWave->m_bParsed);
        EXPECT_EQ(pWave->GetWaveFormatEx(), nullptr);
        EXPECT_EQ(pWave->m_pWaveFormatEx, nullptr);
        EXPECT_EQ(pWave->GetDataSize(), 0u);
        EXPECT_EQ(pWave->m_nStreamSize, 0u);
        EXPECT_EQ(pWave->m_pSamples, nullptr);
        EXPECT_FALSE(pWave->CopyData(std::vector<BYTE>(32).data()));
        // Demanded again (bytes still cached): parsed afresh.
        ASSERT_NE(pWave->Demand(), nullptr);
        EXPECT_NE(pWave->GetWaveFormatEx(), nullptr);
        EXPECT_EQ(pWave->GetDataSize(), 8u + 12u * (szName[0] == 'W'));
        pWave->Release();
    }
}

TEST_F(CResWaveTest, DecoderThatCannotOpenIsAnAssertion)
{
    const CForkDeathTests forkDeathTests;
    // A WAVC whose stream is no ACM stream.
    AddLoose("NOACM.WAV", Wavc(1, 16, 100, 20, ResWaveBytes("not an ACM stream header")));
    ASSERT_TRUE(StartContent());
    CDeathLogFolder logs("TAVREL_CRESWAVE_DEATH_DIR");
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            CResWave* pWave = Sound("NOACM");
            if (pWave != nullptr && pWave->Demand() != nullptr) {
                std::vector<BYTE> aDest(20);
                pWave->CopyData(aDest.data());
            }
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("pAD != NULL"), std::string::npos) << logs.ErrorLog();
    }
}
