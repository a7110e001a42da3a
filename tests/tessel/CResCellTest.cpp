// Tests of the sprite-cell kind (BAM, also compressed) and the sprite-header kind (BAH): the
// frame lookup, frame data and its checks, the doubled decoding into the video object's shared
// buffer (against a naive reference), the table copies kept across releases and refreshed on
// every parse, the refusal of bad layouts, and two threads demanding one cell at once.
#include "CResCell.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "CBamWriter.h"
#include "CDeathLogFolder.h"
#include "CDimm.h"
#include "CDimmFixture.h"
#include "CResBAH.h"
#include "CTessel.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/CWriteStream.h"
#include "ForkDeathTests.h"

namespace {

constexpr WORD TYPE_BAH = 1100;
constexpr BYTE INDEX = 0x0F;

// Frame 1 of DMSPR as stored: 1 2 3 4, a run of 10, 5 6, then eight 7s (8 x 3 pixels).
const std::vector<BYTE> DMSPR_RLE
    = { 0x01, 0x02, 0x03, 0x04, 0x0F, 0x09, 0x05, 0x06, 7, 7, 7, 7, 7, 7, 7, 7 };
const BYTE FRAME0_PIXELS[8] = { 10, 11, 12, 13, 20, 21, 22, 23 };
const BYTE FRAME2_PIXEL = 42;

std::vector<BYTE> Written(const CBamWriter& writer, BOOL bCompressed = FALSE)
{
    CWriteStream out;
    std::string sError;
    const BOOL bOk = bCompressed ? writer.WriteCompressed(out, sError) : writer.Write(out, sError);
    EXPECT_TRUE(bOk) << sError;
    return out.Buffer();
}

// DMSPR: 3 frames, 2 sequences, compressed index 0x0F; sequence 0 = [0, 1], sequence 1 =
// [2, 0xFFFF]; frame 0 plain 4 x 2, frame 1 encoded 8 x 3 with centre (3, -1), frame 2 plain 1 x 1.
CBamWriter DmsprWriter(BOOL bHeaderOnly = FALSE, WORD nFrame0Width = 4)
{
    CBamWriter writer;
    std::string sError;
    writer.SetHeaderOnly(bHeaderOnly);
    writer.SetCompressedIndex(INDEX);
    BYTE aPalette[1024];
    for (int i = 0; i < 1024; i++) {
        aPalette[i] = static_cast<BYTE>(i * 3);
    }
    writer.SetPalette(aPalette);
    DWORD n;
    EXPECT_TRUE(writer.AddPlainFrame(
        nFrame0Width, static_cast<WORD>(8 / nFrame0Width), 1, 2, FRAME0_PIXELS, &n, sError));
    EXPECT_TRUE(writer.AddRawFrame(
        8, 3, 3, -1, FALSE, DMSPR_RLE.data(), static_cast<DWORD>(DMSPR_RLE.size()), &n, sError));
    EXPECT_TRUE(writer.AddPlainFrame(1, 1, 0, 0, &FRAME2_PIXEL, &n, sError));
    EXPECT_TRUE(writer.AddSequence({ 0, 1 }, sError));
    EXPECT_TRUE(writer.AddSequence({ 2, CBamWriter::NO_FRAME }, sError));
    return writer;
}

// The cases of the doubled-decoding table: an encoded frame of nWidth x nHeight pixels.
struct SRleCase {
    const char* szName;
    WORD nWidth;
    WORD nHeight;
    std::vector<BYTE> aData;
};

std::vector<BYTE> Run256OverThreeRows()
{
    // 100 x 4: one pixel, a run of 256 (the rest of row 0, row 1, 57 pixels of row 2), then
    // 143 pixels of a pattern.
    std::vector<BYTE> a = { 0x01, INDEX, 0xFF };
    for (int i = 0; i < 143; i++) {
        a.push_back(static_cast<BYTE>(0x20 + i % 200));
    }
    return a;
}

const std::vector<SRleCase>& RleCases()
{
    static const std::vector<SRleCase> cases = {
        { "the DMSPR frame", 8, 3, DMSPR_RLE },
        { "a run ending exactly at a row end", 8, 2, { 1, 2, INDEX, 5, 3, 4, 5, 6, 7, 8, 9, 10 } },
        { "a run of 1 (count 0)", 4, 2, { 1, INDEX, 0, 2, 3, 4, 5, 6, 7 } },
        { "a run of 256 over three rows", 100, 4, Run256OverThreeRows() },
        { "a run longer than the frame", 4, 2, { 1, 2, INDEX, 0x20 } },
        { "only runs", 3, 3, { INDEX, 3, INDEX, 4 } },
        { "a run after a full row", 2, 3, { 1, 2, INDEX, 1, 3, 4 } },
    };
    return cases;
}

// DMRLE: one sequence whose frame f is case f of the table.
CBamWriter RleCasesWriter()
{
    CBamWriter writer;
    std::string sError;
    writer.SetCompressedIndex(INDEX);
    std::vector<WORD> aLookup;
    for (const SRleCase& c : RleCases()) {
        DWORD n;
        EXPECT_TRUE(writer.AddRawFrame(c.nWidth, c.nHeight, 0, 0, FALSE, c.aData.data(),
            static_cast<DWORD>(c.aData.size()), &n, sError));
        aLookup.push_back(static_cast<WORD>(n));
    }
    EXPECT_TRUE(writer.AddSequence(aLookup, sError));
    return writer;
}

// The naive reference: decode to w x h pixels (filled with the index first), then double every
// pixel.
std::vector<BYTE> NaiveDoubledRle(const std::vector<BYTE>& aData, WORD w, WORD h, BYTE nIndex)
{
    std::vector<BYTE> aPixels(static_cast<size_t>(w) * h, nIndex);
    size_t p = 0;
    for (size_t i = 0; i < aData.size() && p < aPixels.size(); i++) {
        if (aData[i] == nIndex) {
            if (i + 1 >= aData.size()) {
                break;
            }
            p += aData[++i] + 1u;
        } else {
            aPixels[p++] = aData[i];
        }
    }
    std::vector<BYTE> aOut(static_cast<size_t>(4) * w * h);
    for (size_t y = 0; y < 2u * h; y++) {
        for (size_t x = 0; x < 2u * w; x++) {
            aOut[y * 2 * w + x] = aPixels[(y / 2) * w + x / 2];
        }
    }
    return aOut;
}

std::vector<BYTE> Row(std::initializer_list<BYTE> a)
{
    return std::vector<BYTE>(a);
}

// Patches a u32 / u16 / byte of a written file.
void Put32(std::vector<BYTE>& a, size_t n, DWORD v)
{
    for (int i = 0; i < 4; i++) {
        a[n + i] = static_cast<BYTE>(v >> (8 * i));
    }
}
void Put16(std::vector<BYTE>& a, size_t n, WORD v)
{
    a[n] = static_cast<BYTE>(v);
    a[n + 1] = static_cast<BYTE>(v >> 8);
}

// The hostile layouts: each fails the parse.
struct SBadLayout {
    const char* szName;
    std::vector<BYTE> aBytes;
};

std::vector<SBadLayout> BadLayouts()
{
    const std::vector<BYTE> good = Written(DmsprWriter());
    CBamWriter::SLayout layout;
    std::string sError;
    EXPECT_TRUE(DmsprWriter().GetLayout(layout, sError));
    std::vector<SBadLayout> cases;
    cases.push_back({ "BADSHORT", std::vector<BYTE>(good.begin(), good.begin() + 23) });
    std::vector<BYTE> a = good;
    memcpy(a.data() + 4, "V2  ", 4);
    cases.push_back({ "BADVERS", a });
    a = good;
    Put16(a, 8, 0xFFFF); // frames run past the end
    cases.push_back({ "BADFRAME", a });
    a = good;
    Put32(a, 12, static_cast<DWORD>(good.size()) - 4); // the sequence entries would not fit
    cases.push_back({ "BADSEQ", a });
    a = good;
    Put32(a, 20, static_cast<DWORD>(good.size()) - 3); // lookup of 4 entries at the end - 3
    cases.push_back({ "BADLOOK", a });
    a = good;
    Put16(a, layout.nSequenceOffset, 0xFFF0); // a sequence of 65,520 frames: lookup past the end
    cases.push_back({ "BADLSUM", a });
    a = good;
    Put32(a, 16, static_cast<DWORD>(good.size()) - 1023); // palette one byte short
    cases.push_back({ "BADPAL", a });
    a = good;
    Put32(a, 16, 0xFFFFFF00); // palette offset that wraps in 32 bits
    cases.push_back({ "BADPALW", a });
    return cases;
}

std::string ReadText(const std::string& sPath)
{
    FILE* pFile = fopen(sPath.c_str(), "rb");
    std::string s;
    if (pFile != nullptr) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof(buf), pFile)) > 0) {
            s.append(buf, n);
        }
        fclose(pFile);
    }
    return s;
}

} // namespace

class CResCellTest : public CDimmFixture {
protected:
    void BeforeStart() override
    {
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMSPR.BAM", Written(DmsprWriter())));
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMSPRC.BAM", Written(DmsprWriter(), TRUE)));
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMSPR.BAH", Written(DmsprWriter(TRUE))));
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMRLE.BAM", Written(RleCasesWriter())));

        // 256 sequences of one frame each: the sequence byte is 0.
        CBamWriter seq256;
        std::string sError;
        DWORD n;
        ASSERT_TRUE(seq256.AddPlainFrame(1, 1, 0, 0, &FRAME2_PIXEL, &n, sError));
        for (int i = 0; i < 256; i++) {
            ASSERT_TRUE(seq256.AddSequence({ 0 }, sError));
        }
        const std::vector<BYTE> aSeq256 = Written(seq256);
        ASSERT_EQ(aSeq256[10], 0);
        ASSERT_TRUE(WriteFile("hd0:\\override\\DMSEQ256.BAM", aSeq256));

        for (const SBadLayout& c : BadLayouts()) {
            ASSERT_TRUE(WriteFile(std::string("hd0:\\override\\") + c.szName + ".BAM", c.aBytes));
        }
        // A table offset past the bytes: the game's own files never hold one.
        std::vector<BYTE> a = Written(DmsprWriter());
        Put32(a, 12, static_cast<DWORD>(a.size()));
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADTABLE.BAM", a));
        // Frame data problems: frame 0 (plain) one row past the end; frame 1's stream cut short.
        CBamWriter::SLayout layout;
        ASSERT_TRUE(DmsprWriter().GetLayout(layout, sError));
        a = Written(DmsprWriter());
        a.resize(layout.aFrameOffsets[1] + 6); // frame 1 keeps 6 of its 16 bytes
        Put32(a, layout.nTableOffset + 8, CBamWriter::DATA_PLAIN | (static_cast<DWORD>(a.size()) - 4));
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADDATA.BAM", a));
        // A lookup value past the frame count.
        a = Written(DmsprWriter());
        Put16(a, layout.nLookupOffset + 2, 3);
        ASSERT_TRUE(WriteFile("hd0:\\override\\BADLVAL.BAM", a));
    }

    void TearDown() override
    {
        if (m_pTessel != nullptr) {
            Tessel().cVideo.FreeDoubleSizeData();
        }
        CDimmFixture::TearDown();
    }

    CResCell* Cell(const char* szName)
    {
        return dynamic_cast<CResCell*>(Dimm().GetResObject(szName, TYPE_BAM));
    }

    CVideo& Video() { return Tessel().cVideo; }

    static std::vector<BYTE> Bytes(const BYTE* p, size_t n) { return std::vector<BYTE>(p, p + n); }

    // The answers the DMSPR table asks for, from a BAM or its compressed variant.
    void CheckDmspr(const char* szName)
    {
        SCOPED_TRACE(szName);
        CResCell* pCell = Cell(szName);
        ASSERT_NE(pCell, nullptr);
        const BYTE* pData = static_cast<const BYTE*>(pCell->Demand());
        ASSERT_NE(pData, nullptr);
        EXPECT_TRUE(pCell->m_bParsed);
        EXPECT_EQ(pCell->GetFrameCount(), 3u);
        EXPECT_EQ(pCell->GetSequenceCount(), 2u);
        EXPECT_EQ(pCell->GetCompressedColor(), INDEX);
        EXPECT_EQ(pCell->m_nFrameListEntries, 4);
        ASSERT_NE(pCell->GetPalette(), nullptr);
        EXPECT_EQ(pCell->GetPalette()[1].rgbBlue, 12);

        EXPECT_EQ(pCell->GetFrame(1, 1), nullptr); // lookup 0xFFFF
        const BAMFRAMEENTRY* pFrame = pCell->GetFrame(0, 1);
        ASSERT_NE(pFrame, nullptr);
        EXPECT_EQ(pFrame, &pCell->m_pFrames[1]);
        EXPECT_EQ(pFrame->nWidth, 8);
        EXPECT_EQ(pFrame->nHeight, 3);
        EXPECT_TRUE(pCell->IsFrameCompressed(pFrame, FALSE));
        EXPECT_FALSE(pCell->IsFrameCompressed(pFrame, TRUE));
        EXPECT_FALSE(pCell->IsFrameCompressed(nullptr, FALSE));
        EXPECT_EQ(pCell->GetFrameData(pFrame, FALSE), pData + (pFrame->nOffset & 0x7FFFFFFF));
        EXPECT_EQ(Bytes(pCell->GetFrameData(pFrame, FALSE), DMSPR_RLE.size()), DMSPR_RLE);
        // The readable size comes with the pixels: up to the end of the BAM for a single-size
        // frame, width x height for a doubled one, 0 with no pixels.
        DWORD nSize = 0xEEEEEEEE;
        EXPECT_EQ(pCell->GetFrameData(pFrame, FALSE, &nSize), pData + (pFrame->nOffset & 0x7FFFFFFF));
        EXPECT_EQ(nSize, pCell->m_nResSizeActual - (pFrame->nOffset & 0x7FFFFFFF));
        EXPECT_EQ(nSize, pCell->GetFrameDataSize(pFrame, FALSE));
        nSize = 0xEEEEEEEE;
        EXPECT_EQ(pCell->GetFrameData(nullptr, FALSE, &nSize), nullptr);
        EXPECT_EQ(nSize, 0u);

        const BAMFRAMEENTRY* pFrame0 = pCell->GetFrame(0, 0);
        ASSERT_NE(pFrame0, nullptr);
        EXPECT_FALSE(pCell->IsFrameCompressed(pFrame0, FALSE));
        EXPECT_EQ(Bytes(pCell->GetFrameData(pFrame0, FALSE), 8), Bytes(FRAME0_PIXELS, 8));
        const BAMFRAMEENTRY* pFrame2 = pCell->GetFrame(1, 0);
        ASSERT_NE(pFrame2, nullptr);
        EXPECT_EQ(*pCell->GetFrameData(pFrame2, FALSE), FRAME2_PIXEL);

        const BAMFRAMEENTRY* pDouble = pCell->GetFrame(0, 1, TRUE);
        ASSERT_EQ(pDouble, &pCell->m_frameDoubled);
        EXPECT_EQ(pDouble->nWidth, 16);
        EXPECT_EQ(pDouble->nHeight, 6);
        EXPECT_EQ(pDouble->nCenterX, 6);
        EXPECT_EQ(pDouble->nCenterY, -2);
        EXPECT_EQ(pDouble->nOffset, pFrame->nOffset);

        // The doubled frame, into a buffer pre-filled with 0xEE.
        Video().FreeDoubleSizeData();
        Video().AllocDoubleSizeData(96);
        memset(Video().m_doubleSizeData, 0xEE, 96);
        nSize = 0;
        const BYTE* pOut = pCell->GetFrameData(pDouble, TRUE, &nSize);
        ASSERT_EQ(pOut, Video().m_doubleSizeData);
        EXPECT_EQ(nSize, 96u);
        EXPECT_EQ(pCell->GetFrameDataSize(pDouble, TRUE), 96u);
        const std::vector<BYTE> aRow01 = Row({ 1, 1, 2, 2, 3, 3, 4, 4, 15, 15, 15, 15, 15, 15, 15, 15 });
        const std::vector<BYTE> aRow23 = Row({ 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 5, 5, 6, 6 });
        const std::vector<BYTE> aRow45(16, 7);
        const std::vector<BYTE>* aRows[6] = { &aRow01, &aRow01, &aRow23, &aRow23, &aRow45, &aRow45 };
        for (int y = 0; y < 6; y++) {
            EXPECT_EQ(Bytes(pOut + 16 * y, 16), *aRows[y]) << "row " << y;
        }
        EXPECT_EQ(Video().m_decodedResRef, CResRef(szName));
        EXPECT_EQ(Video().m_nDecodedResType, TYPE_BAM);
        EXPECT_EQ(Video().m_nDecodedFrame, pFrame->nOffset);

        // Asked again: the buffer as it is, no decoding.
        Video().m_doubleSizeData[0] = 0xEE;
        EXPECT_EQ(pCell->GetFrameData(pCell->GetFrame(0, 1, TRUE), TRUE), Video().m_doubleSizeData);
        EXPECT_EQ(Video().m_doubleSizeData[0], 0xEE);
        // Another frame, then this one again: decoded afresh.
        const BYTE* pOut0 = pCell->GetFrameData(pCell->GetFrame(0, 0, TRUE), TRUE);
        ASSERT_NE(pOut0, nullptr);
        EXPECT_EQ(Bytes(pOut0, 8), Row({ 10, 10, 11, 11, 12, 12, 13, 13 }));
        EXPECT_EQ(Bytes(pOut0 + 8, 8), Row({ 10, 10, 11, 11, 12, 12, 13, 13 }));
        EXPECT_EQ(Bytes(pOut0 + 16, 8), Row({ 20, 20, 21, 21, 22, 22, 23, 23 }));
        pOut = pCell->GetFrameData(pCell->GetFrame(0, 1, TRUE), TRUE);
        EXPECT_EQ(pOut[0], 1);
        EXPECT_EQ(Bytes(pOut + 32, 16), aRow23);

        pCell->Release();
        EXPECT_FALSE(pCell->m_bParsed);
        EXPECT_EQ(pCell->GetFrameData(pFrame, FALSE), nullptr);
        EXPECT_EQ(pCell->GetPalette(), nullptr);
        Dimm().ReleaseResObject(pCell);
    }
};

TEST_F(CResCellTest, DmsprAnswersItsTable)
{
    CheckDmspr("DMSPR");
}

TEST_F(CResCellTest, CompressedDmsprGivesTheSameAnswers)
{
    CheckDmspr("DMSPRC");
}

TEST_F(CResCellTest, DoubledRleDecodingMatchesTheNaiveReference)
{
    CResCell* pCell = Cell("DMRLE");
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    for (size_t i = 0; i < RleCases().size(); i++) {
        const SRleCase& c = RleCases()[i];
        SCOPED_TRACE(c.szName);
        const BAMFRAMEENTRY* pFrame = pCell->GetFrame(0, static_cast<WORD>(i), TRUE);
        ASSERT_NE(pFrame, nullptr);
        // Garbage first, so that every byte the decoder leaves alone would show.
        Video().FreeDoubleSizeData();
        Video().AllocDoubleSizeData(4u * c.nWidth * c.nHeight);
        memset(Video().m_doubleSizeData, 0xEE, Video().m_nDoubleSizeDataSize);
        const BYTE* pOut = pCell->GetFrameData(pFrame, TRUE);
        ASSERT_NE(pOut, nullptr);
        EXPECT_EQ(
            Bytes(pOut, 4u * c.nWidth * c.nHeight), NaiveDoubledRle(c.aData, c.nWidth, c.nHeight, INDEX));
        // The static decoder with the stream cut short: the rest is the index.
        std::vector<BYTE> aShort(c.aData.begin(), c.aData.begin() + c.aData.size() / 2);
        std::vector<BYTE> aOut(4u * c.nWidth * c.nHeight, 0xEE);
        CResCell::DecodeDoubledRle(aShort.data(), static_cast<DWORD>(aShort.size()), INDEX,
            static_cast<WORD>(2 * c.nWidth), static_cast<WORD>(2 * c.nHeight), aOut.data());
        EXPECT_EQ(aOut, NaiveDoubledRle(aShort, c.nWidth, c.nHeight, INDEX));
    }
    pCell->Release();
    Dimm().ReleaseResObject(pCell);
}

TEST_F(CResCellTest, ZeroSequenceByteMeans256Sequences)
{
    CResCell* pCell = Cell("DMSEQ256");
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_EQ(pCell->GetSequenceCount(), 256u);
    EXPECT_EQ(pCell->m_nFrameListEntries, 256);
    for (int s = 0; s < 256; s++) {
        EXPECT_EQ(pCell->m_pSequences[s].nFrames, 1);
        EXPECT_EQ(pCell->m_pSequences[s].nStart, s);
    }
    EXPECT_NE(pCell->GetFrame(255, 0), nullptr);
    EXPECT_EQ(pCell->GetFrame(255, 1), nullptr); // past the lookup table
    pCell->Release();
    Dimm().ReleaseResObject(pCell);
}

TEST_F(CResCellTest, TablesAreKeptAcrossReleasesAndRefreshedOnEveryParse)
{
    CResCell* pCell = Cell("DMSPR");
    ASSERT_NE(pCell, nullptr);
    ASSERT_TRUE(pCell->m_bCopyTables);
    ASSERT_NE(pCell->Demand(), nullptr);
    BAMFRAMEENTRY* pFrames = pCell->m_pFrames;
    WORD* pLookup = pCell->m_pFrameList;
    ASSERT_EQ(pFrames[0].nWidth, 4);
    pCell->Release();
    // Kept: the copies outlive the demand.
    EXPECT_EQ(pCell->m_pFrames, pFrames);
    EXPECT_NE(pCell->GetFrame(0, 0), nullptr);

    // New bytes under the same object, same counts: same buffers, new contents.
    ASSERT_TRUE(WriteFile("hd0:\\override\\DMSPR.BAM", Written(DmsprWriter(FALSE, 8))));
    pCell->Dump(TRUE);
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_EQ(pCell->m_pFrames, pFrames);
    EXPECT_EQ(pCell->m_pFrameList, pLookup);
    EXPECT_EQ(pFrames[0].nWidth, 8);
    EXPECT_EQ(pFrames[0].nHeight, 1);
    // A second demand while parsed does not parse again.
    pFrames[0].nWidth = 99;
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_EQ(pFrames[0].nWidth, 99);
    pCell->Release();
    pCell->Release();
    Dimm().ReleaseResObject(pCell);
}

TEST_F(CResCellTest, WithoutCopiesTheTablesGoWithTheLastRelease)
{
    CResCell* pCell = Cell("DMSPR");
    ASSERT_NE(pCell, nullptr);
    pCell->m_bCopyTables = FALSE;
    ASSERT_NE(pCell->Demand(), nullptr);
    ASSERT_NE(pCell->GetFrame(0, 1), nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    pCell->Release();
    EXPECT_NE(pCell->GetFrame(0, 1), nullptr);
    pCell->Release();
    EXPECT_EQ(pCell->m_pFrames, nullptr);
    EXPECT_EQ(pCell->m_pSequences, nullptr);
    EXPECT_EQ(pCell->m_pFrameList, nullptr);
    EXPECT_EQ(pCell->m_pBamHeader, nullptr);
    EXPECT_EQ(pCell->GetFrame(0, 1), nullptr);
    // The table offset check is the copy mode's assertion; here it is a refused parse.
    CResCell* pBad = Cell("BADTABLE");
    ASSERT_NE(pBad, nullptr);
    pBad->m_bCopyTables = FALSE;
    EXPECT_EQ(pBad->Demand(), nullptr);
    pBad->Release();
    Dimm().ReleaseResObject(pBad);
    Dimm().ReleaseResObject(pCell);
}

TEST_F(CResCellTest, BadLayoutsFailTheParseWithOneLogLine)
{
    TempDir logs;
    g_bLoggingOn = 1;
    LogOpenFiles((logs / "log.txt").c_str(), (logs / "err.txt").c_str());
    const std::string sBefore = ReadText(logs / "err.txt");
    const std::vector<SBadLayout> cases = BadLayouts();
    for (const SBadLayout& c : cases) {
        SCOPED_TRACE(c.szName);
        for (BOOL bCopy : { TRUE, FALSE }) {
            CResCell* pCell = Cell(c.szName);
            ASSERT_NE(pCell, nullptr);
            pCell->m_bCopyTables = bCopy;
            EXPECT_EQ(pCell->Demand(), nullptr);
            EXPECT_FALSE(pCell->m_bParsed);
            EXPECT_EQ(pCell->GetFrame(0, 0), nullptr);
            pCell->Release();
            Dimm().ReleaseResObject(pCell);
        }
    }
    LogClose();
    g_bLoggingOn = 0;
    const std::string sLog = ReadText(logs / "err.txt").substr(sBefore.size());
    size_t nLines = 0;
    for (char ch : sLog) {
        nLines += ch == '\n';
    }
    EXPECT_EQ(nLines, 2 * cases.size()) << sLog;
    EXPECT_NE(sLog.find("BADPAL BAM (1000): bad data at byte "), std::string::npos) << sLog;
}

TEST_F(CResCellTest, FrameDataOutsideTheBytesIsNull)
{
    CResCell* pCell = Cell("BADDATA");
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    for (BOOL bDouble : { FALSE, TRUE }) {
        SCOPED_TRACE(bDouble);
        EXPECT_EQ(
            pCell->GetFrameData(pCell->GetFrame(0, 0, bDouble), bDouble), nullptr); // plain past the end
        EXPECT_EQ(pCell->GetFrameData(pCell->GetFrame(0, 1, bDouble), bDouble), nullptr); // stream cut short
        EXPECT_EQ(pCell->GetFrameData(nullptr, bDouble), nullptr);
    }
    EXPECT_EQ(Video().m_doubleSizeData, nullptr); // nothing decoded, nothing allocated
    pCell->Release();
    Dimm().ReleaseResObject(pCell);

    pCell = Cell("BADLVAL");
    ASSERT_NE(pCell, nullptr);
    ASSERT_NE(pCell->Demand(), nullptr);
    EXPECT_NE(pCell->GetFrame(0, 0), nullptr);
    EXPECT_EQ(pCell->GetFrame(0, 1), nullptr); // lookup value 3 of 3 frames
    EXPECT_EQ(pCell->GetFrame(2, 0), nullptr); // no sequence 2
    pCell->Release();
    Dimm().ReleaseResObject(pCell);
}

TEST_F(CResCellTest, TableOffsetPastTheBytesIsTheAssertion)
{
    const CForkDeathTests forkDeathTests;
    CDeathLogFolder logs("TAVREL_CRESCELL_DEATH_DIR");
    EXPECT_EXIT(
        {
            logs.OpenLogs();
            CResCell* pCell = Cell("BADTABLE");
            if (pCell != nullptr) {
                pCell->Demand();
            }
            fprintf(stderr, "no assertion\n");
            _exit(0);
        },
        ::testing::KilledBySignal(SIGABRT), "");
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("File: CResCell.cpp"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("Exp: pBamHeader->nTableOffset < m_nResSizeActual"), std::string::npos)
            << logs.ErrorLog();
    }
}

TEST_F(CResCellTest, BahAnswersTheSameLookups)
{
    CResBAH* pBah = dynamic_cast<CResBAH*>(Dimm().GetResObject("DMSPR", TYPE_BAH));
    ASSERT_NE(pBah, nullptr);
    ASSERT_NE(pBah->Demand(), nullptr);
    EXPECT_EQ(pBah->GetBamHeader()->nFrames, 3);
    EXPECT_EQ(pBah->m_nFrameListEntries, 4);
    EXPECT_EQ(pBah->GetFrame(1, 1), nullptr);
    const BAMFRAMEENTRY* pFrame = pBah->GetFrame(0, 1);
    ASSERT_NE(pFrame, nullptr);
    EXPECT_EQ(pFrame->nWidth, 8);
    EXPECT_EQ(pFrame->nCenterY, -1);
    const BAMFRAMEENTRY* pDouble = pBah->GetFrame(0, 1, TRUE);
    ASSERT_EQ(pDouble, &pBah->m_frameDoubled);
    EXPECT_EQ(pDouble->nWidth, 16);
    EXPECT_EQ(pDouble->nCenterX, 6);
    BAMFRAMEENTRY* pFrames = pBah->m_pFrames;
    pBah->Release();
    EXPECT_FALSE(pBah->m_bParsed);
    EXPECT_EQ(pBah->m_pBamHeader, nullptr);
    EXPECT_EQ(pBah->m_pFrames, pFrames); // always copied
    EXPECT_NE(pBah->GetFrame(0, 1), nullptr);
    Dimm().ReleaseResObject(pBah);

    // A BAM is not a BAH, and the BAH kind is not a cell.
    CResBAH* pWrong = dynamic_cast<CResBAH*>(Tessel().CTessel::AllocResObject(TYPE_BAH));
    ASSERT_NE(pWrong, nullptr);
    EXPECT_FALSE(pWrong->m_bCompressible);
    delete pWrong;
}

// Two threads demanding the same cell in copy mode at once: the parse and the forgetting at the
// last release run under the object's lock. Run under ThreadSanitizer.
TEST_F(CResCellTest, ConcurrentDemandsInCopyMode)
{
    CResCell* pCell = Cell("DMSPR");
    ASSERT_NE(pCell, nullptr);
    ASSERT_TRUE(pCell->m_bCopyTables);
    std::atomic<int> nFailures { 0 };
    auto body = [&]() {
        for (int i = 0; i < 2000; i++) {
            const BYTE* pData = static_cast<const BYTE*>(pCell->Demand());
            const BAMFRAMEENTRY* pFrame = pCell->GetFrame(0, 1);
            if (pData == nullptr || pFrame == nullptr || pFrame->nWidth != 8
                || pCell->GetFrameData(pFrame, FALSE) != pData + (pFrame->nOffset & 0x7FFFFFFF)
                || pCell->GetPalette() == nullptr) {
                nFailures++;
            }
            pCell->Release();
        }
    };
    std::thread a(body);
    std::thread b(body);
    a.join();
    b.join();
    EXPECT_EQ(nFailures.load(), 0);
    EXPECT_EQ(pCell->GetDemands(), 0);
    EXPECT_FALSE(pCell->m_bParsed);
    Dimm().ReleaseResObject(pCell);
}
