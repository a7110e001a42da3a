#include "CDemoMovieGenerator.h"
#include "CMveModel.h"
#include "CMveWriter.h"
#include "MveScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>

namespace {

struct SRecord {
    BYTE nOpcode;
    BYTE nVersion;
    size_t nLength;
};

// The chunks' lengths and the records of a movie file, in order.
BOOL WalkFile(const std::vector<BYTE>& aFile, std::vector<size_t>& aChunks, std::vector<SRecord>& aRecords)
{
    size_t nAt = 26;
    while (nAt + 4 <= aFile.size()) {
        const size_t nLength = aFile[nAt] | (aFile[nAt + 1] << 8);
        if (nLength == 0 && nAt + 4 == aFile.size()) {
            return TRUE; // the empty header after the last chunk
        }
        aChunks.push_back(nLength);
        size_t nPos = nAt + 4;
        const size_t nEnd = nPos + nLength;
        if (nEnd > aFile.size()) {
            return FALSE;
        }
        while (nPos + 4 <= nEnd) {
            const size_t n = aFile[nPos] | (aFile[nPos + 1] << 8);
            aRecords.push_back({ aFile[nPos + 2], aFile[nPos + 3], n });
            nPos += 4 + n;
        }
        if (nPos != nEnd) {
            return FALSE;
        }
        nAt = nEnd;
    }
    return FALSE;
}

BOOL Has(const std::vector<SRecord>& a, BYTE nOpcode, int nVersion = -1)
{
    for (const SRecord& r : a) {
        if (r.nOpcode == nOpcode && (nVersion < 0 || r.nVersion == nVersion)) {
            return TRUE;
        }
    }
    return FALSE;
}

// The named movies, made once for the tests that only read them.
const SMveSceneMovie& Named(BOOL (*pMake)(SMveSceneMovie&, std::string&))
{
    static std::map<BOOL (*)(SMveSceneMovie&, std::string&), SMveSceneMovie> s_aMovies;
    auto it = s_aMovies.find(pMake);
    if (it == s_aMovies.end()) {
        std::string sError;
        SMveSceneMovie m;
        EXPECT_TRUE(pMake(m, sError)) << sError;
        it = s_aMovies.emplace(pMake, std::move(m)).first;
    }
    return it->second;
}

} // namespace

// Every named movie plays through the writer's model to exactly its input frames and sound, in
// chunks of at most 65,535 bytes ending with the end chunk and an empty header.
TEST(CMveWriterTest, NamedMoviesPlayBackThroughTheModel)
{
    struct Case {
        const char* pszName;
        BOOL (*pMake)(SMveSceneMovie&, std::string&);
        std::vector<std::pair<BYTE, int>> aRecords; // (opcode, version or -1) the file must hold
    };
    BOOL (*mold)(SMveSceneMovie&, std::string&) = [](SMveSceneMovie& m, std::string& s) { return MveMakeMOld(m, 1, s); };
    BOOL (*mold2)(SMveSceneMovie&, std::string&) = [](SMveSceneMovie& m, std::string& s) { return MveMakeMOld(m, 2, s); };
    const Case aCases[] = {
        { "M8", MveMakeM8, { { 2, 0 }, { 3, 1 }, { 4, 0 }, { 5, 0 }, { 7, 0 }, { 8, 0 }, { 11, 0 }, { 12, 0 }, { 13, 0 }, { 15, 0 }, { 17, 3 } } },
        { "M16", MveMakeM16, { { 3, 0 }, { 5, 2 }, { 7, 1 }, { 8, 0 }, { 9, 0 }, { 17, 3 } } },
        { "MOLD", mold, { { 5, 0 }, { 6, 0 }, { 14, 0 }, { 15, 0 }, { 16, 0 } } },
        { "MOLD2", mold2, { { 5, 1 }, { 6, 0 }, { 14, 0 }, { 15, 0 }, { 16, 0 } } },
        { "MHALF", MveMakeMHalf, { { 17, 3 } } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        const SMveSceneMovie& m = Named(c.pMake);
        std::string sError;
        SMveModelMovie played;
        ASSERT_TRUE(CMveModelReader::Play(m.aFile, played, sError)) << sError;
        ASSERT_EQ(played.aFrames.size(), m.movie.aFrames.size());
        for (size_t i = 0; i < played.aFrames.size(); i++) {
            EXPECT_TRUE(played.aFrames[i].aPixels == m.movie.aFrames[i].aPixels) << "frame " << i;
        }
        for (int t = 0; t < 16; t++) {
            EXPECT_TRUE(played.aTracks[t] == m.aReference[t]) << "track " << t;
        }
        std::vector<size_t> aChunks;
        std::vector<SRecord> aRecords;
        ASSERT_TRUE(WalkFile(m.aFile, aChunks, aRecords));
        ASSERT_GE(aRecords.size(), 2u);
        EXPECT_EQ(aRecords.back().nOpcode, 0) << "the last chunk holds only the end record";
        EXPECT_EQ(aChunks.back(), 4u);
        for (const auto& r : c.aRecords) {
            EXPECT_TRUE(Has(aRecords, r.first, r.second)) << "opcode " << int(r.first) << " v" << r.second;
        }
    }
    // M16 shows white; MOLD's opcode-6 words take raw blocks, copies within the frame and copies
    // from the previous one.
    const std::vector<WORD>& a16 = Named(MveMakeM16).movie.aFrames[0].aPixels;
    EXPECT_NE(std::find(a16.begin(), a16.end(), 0x7FFF), a16.end());
    const std::vector<BYTE>& aOld = Named(mold).aFile;
    int aKinds[3] = { 0, 0, 0 };
    for (size_t nAt = 26; nAt + 4 <= aOld.size();) {
        const size_t nLength = aOld[nAt] | (aOld[nAt + 1] << 8);
        size_t nPos = nAt + 4;
        while (nPos + 4 <= nAt + 4 + nLength) {
            const size_t n = aOld[nPos] | (aOld[nPos + 1] << 8);
            if (aOld[nPos + 2] == 6) {
                for (size_t i = 0; i < 64; i++) {
                    const WORD w = static_cast<WORD>(aOld[nPos + 18 + 2 * i] | (aOld[nPos + 19 + 2 * i] << 8));
                    aKinds[w == 0 ? 0 : w < 0x8000 ? 1 : 2]++;
                }
            }
            nPos += 4 + n;
        }
        nAt += 4 + nLength;
        if (nLength == 0) {
            break;
        }
    }
    EXPECT_GT(aKinds[0], 0);
    EXPECT_GT(aKinds[1], 0);
    EXPECT_GT(aKinds[2], 0);
}

// The named movies' sound: M8's two delta-coded tracks differ and each sounds for the whole movie;
// audio runs one record ahead of the video with a buffer of four records.
TEST(CMveWriterTest, SoundRunsOneRecordAheadWithFourRecordsOfBuffer)
{
    const SMveSceneMovie& m = Named(MveMakeM8);
    std::string sError;
    SMveModelMovie played;
    ASSERT_TRUE(CMveModelReader::Play(m.aFile, played, sError)) << sError;
    EXPECT_EQ(played.nSoundFlags, 7);
    EXPECT_EQ(played.nSoundRate, 22050);
    EXPECT_EQ(played.nSoundMinimum, 4u * 5880);
    EXPECT_EQ(played.nTimerRate * played.nSubdivision + played.nSubdivision / 2, 66668u);
    EXPECT_EQ(m.aReference[0].size(), 5880u * 25);
    EXPECT_EQ(m.aReference[1].size(), 5880u * 25);
    EXPECT_NE(m.aReference[0], m.aReference[1]);
    EXPECT_EQ(played.nStartAudio, 24u); // one per frame: the player paces frames there

    // Per frame chunk: the first holds records 0 and 1 of each track, the others one each.
    std::vector<size_t> aChunks;
    std::vector<SRecord> aRecords;
    ASSERT_TRUE(WalkFile(m.aFile, aChunks, aRecords));
    std::vector<int> aAudioPerChunk;
    int nAudio = 0;
    for (const SRecord& r : aRecords) {
        if (r.nOpcode == 8) {
            nAudio++;
            EXPECT_EQ(r.nLength, 6u + 5880 / 2 + 2) << "delta-coded: half the bytes plus the initial values";
        }
        if (r.nOpcode == 1) {
            aAudioPerChunk.push_back(nAudio);
            nAudio = 0;
        }
    }
    ASSERT_GE(aAudioPerChunk.size(), 3u);
    EXPECT_EQ(aAudioPerChunk[0], 0) << "set-up chunk";
    EXPECT_EQ(aAudioPerChunk[1], 4) << "first frame: records 0 and 1 of both tracks";
    EXPECT_EQ(aAudioPerChunk[2], 2);

    // M16: raw 8-bit with silence records, written as 0x80.
    const SMveSceneMovie& m16 = Named(MveMakeM16);
    const std::vector<BYTE>& aRef = m16.aReference[0];
    ASSERT_EQ(aRef.size(), 735u * 25);
    const std::vector<BYTE>& aPcm = m16.movie.aTracks[0].aPcm;
    for (size_t r = 0; r < 25; r++) {
        const BOOL bSilent = m16.movie.aTracks[0].aSilent[r] != 0;
        for (size_t i = r * 735; i < (r + 1) * 735; i += 97) {
            EXPECT_EQ(aRef[i], bSilent ? 0x80 : aPcm[i]) << "record " << r;
        }
    }
}

// Delta coding: a greedy choice of table entry per sample, with 16-bit wrap, and the samples the
// player decodes returned as the reference.
TEST(CMveWriterTest, DeltaCodingReturnsWhatThePlayerDecodes)
{
    struct Case {
        std::vector<SHORT> aSamples;
        DWORD nChannels;
        BOOL bExact; // every step is a table entry
    };
    const Case aCases[] = {
        { { 1000, 1005, 1006, 1001, 1000, 1001, -31946 }, 1, TRUE },
        { { 0x1234 }, 1, TRUE },
        { { 0, -1, 1, -2, -29972, 29971 }, 2, TRUE },
        { { 32000, -947 }, 1, TRUE }, // wraps
        { { 0, 44, 90, 100, -100, 20000, -20000, 30000 }, 1, FALSE },
    };
    for (const Case& c : aCases) {
        std::vector<BYTE> aPcm;
        for (SHORT v : c.aSamples) {
            aPcm.push_back(static_cast<BYTE>(v & 0xFF));
            aPcm.push_back(static_cast<BYTE>((v >> 8) & 0xFF));
        }
        std::vector<BYTE> aDecoded, aPlayer;
        std::vector<BYTE> aCoded = CMveWriter::DeltaCode(aPcm, c.nChannels, aDecoded);
        EXPECT_EQ(aCoded.size(), aPcm.size() / 2 + c.nChannels);
        ASSERT_TRUE(CMveModelReader::DecodeSound(c.nChannels == 2 ? 7 : 6, 1, aCoded.data(), aCoded.size(),
            static_cast<WORD>(aPcm.size()), aPlayer));
        EXPECT_EQ(aDecoded, aPlayer);
        if (c.bExact) {
            EXPECT_EQ(aDecoded, aPcm);
        } else {
            // The greedy choice follows the wave: never further than the table's widest gap.
            for (size_t i = 0; i < c.aSamples.size(); i++) {
                const SHORT v = static_cast<SHORT>(aDecoded[2 * i] | (aDecoded[2 * i + 1] << 8));
                EXPECT_LE(std::abs(v - c.aSamples[i]), 2800) << i;
            }
        }
    }
}

// The coding histogram of the named movies holds every coding and layout: 8-bit 7 with P0 < P1,
// P0 = P1 and P0 > P1; 8 and 10 in three layouts; 9 in four; true colour in each bit-15 layout;
// skips within and across rows; both motion tables with both directions.
TEST(CMveWriterTest, HistogramCoversEveryCodingAndLayout)
{
    const SMveSceneMovie& m8 = Named(MveMakeM8);
    const SMveSceneMovie& m16 = Named(MveMakeM16);
    for (BOOL bTrue : { FALSE, TRUE }) {
        const CMveWriter& w = bTrue ? m16.writer : m8.writer;
        std::vector<std::pair<int, int>> aWanted = MveCodingLayouts(bTrue);
        aWanted.push_back({ 0, 0 });
        aWanted.push_back({ 1, 0 });
        aWanted.push_back({ 6, 0 });
        aWanted.push_back({ 6, 1 });
        for (const auto& p : aWanted) {
            EXPECT_GT(w.GetCodingCount(bTrue, p.first, p.second), 0u)
                << (bTrue ? "true colour" : "8-bit") << " coding " << p.first << " layout " << p.second;
        }
    }
}

// A frame whose chunk would pass 65,535 bytes is refused, leaving the chunk and the model as they
// were; the frame that fits is taken.
TEST(CMveWriterTest, RefusesAFrameThatWouldOverflowItsChunk)
{
    for (BOOL bTrue : { FALSE, TRUE }) {
        CMveWriter w;
        ASSERT_TRUE(w.AddTimer(4167, 8));
        ASSERT_TRUE(w.AddVideoSetup(bTrue ? 2 : 0, 40, 30, 1, bTrue));
        ASSERT_TRUE(w.EndChunk());
        CMveRand rand(3);
        std::vector<WORD> aNoise(320u * 240);
        for (WORD& v : aNoise) {
            v = static_cast<WORD>(rand.Below(bTrue ? 0x8000 : 256));
        }
        const DWORD nBefore = w.GetOpenChunkSize();
        std::string sError;
        EXPECT_FALSE(w.AddFrame(aNoise, {}, 0, 0, 0, 0, sError));
        EXPECT_EQ(w.GetOpenChunkSize(), nBefore);
        EXPECT_EQ(w.GetModel().Current(), std::vector<WORD>(320u * 240, 0));
        EXPECT_EQ(w.GetCodingCount(bTrue, 11, 0), 0u);
        // The noise on a sub-area of 20 × 10 blocks fits (200 raw blocks).
        std::vector<WORD> aPart(320u * 240, 0);
        for (DWORD y = 0; y < 80; y++) {
            for (DWORD x = 0; x < 160; x++) {
                aPart[y * 320 + x] = aNoise[y * 320 + x];
            }
        }
        EXPECT_TRUE(w.AddFrame(aPart, {}, 0, 0, 20, 10, sError)) << sError;
        EXPECT_LE(w.GetOpenChunkSize(), CMveWriter::MAX_CHUNK);
        EXPECT_EQ(w.GetModel().Current(), aPart);
        // Pixels outside the area that differ from the buffer decoded into are refused.
        std::vector<WORD> aOutside = aPart;
        aOutside[239 * 320 + 319] = 1;
        EXPECT_FALSE(w.AddFrame(aOutside, {}, 0, 0, 20, 10, sError));
    }
}

// Planned codings are taken when they reproduce their block; a plan that cannot falls back to the
// usual choice. Each painted coding's block, through the model, in both pixel kinds.
TEST(CMveWriterTest, PlannedCodingsReproduceTheirBlocks)
{
    for (BOOL bTrue : { FALSE, TRUE }) {
        for (const auto& p : MveCodingLayouts(bTrue)) {
            if (p.first < 7 || (bTrue && p.first == 15)) {
                continue;
            }
            SCOPED_TRACE(testing::Message() << (bTrue ? "true colour" : "8-bit") << " coding " << p.first << " layout " << p.second);
            CMveRand rand(static_cast<DWORD>(p.first * 10 + p.second));
            CMveWriter w;
            ASSERT_TRUE(w.AddVideoSetup(bTrue ? 2 : 0, 3, 1, 1, bTrue));
            std::vector<WORD> aFrame(24u * 8);
            for (int b = 0; b < 3; b++) {
                WORD aBlock[64];
                MveDrawBlockFor(p.first, p.second, bTrue, rand, aBlock);
                for (int r = 0; r < 8; r++) {
                    memcpy(&aFrame[r * 24 + b * 8], aBlock + 8 * r, 8 * sizeof(WORD));
                }
            }
            SMvePlan plan;
            plan.nCoding = p.first;
            plan.nLayout = p.second;
            std::string sError;
            ASSERT_TRUE(w.AddFrame(aFrame, { plan, plan, plan }, 0, 0, 0, 0, sError)) << sError;
            EXPECT_EQ(w.GetCodingCount(bTrue, p.first, p.second), 3u);
            EXPECT_EQ(w.GetPlanMisses(), 0u);
            EXPECT_EQ(w.GetModel().Current(), aFrame);
        }
    }
    // Coding 14 asked for a block of two colours: the usual choice instead.
    CMveWriter w;
    ASSERT_TRUE(w.AddVideoSetup(0, 1, 1, 1, FALSE));
    std::vector<WORD> aFrame(64, 5);
    aFrame[0] = 6;
    SMvePlan plan;
    plan.nCoding = 14;
    std::string sError;
    ASSERT_TRUE(w.AddFrame(aFrame, { plan }, 0, 0, 0, 0, sError)) << sError;
    EXPECT_EQ(w.GetPlanMisses(), 1u);
    EXPECT_EQ(w.GetCodingCount(FALSE, 7, 0), 1u);
}

// The model decodes hand-made blocks as the format describes them (a few rows of the decoding
// tables, so that the model itself is checked and not only its agreement with the writer).
TEST(CMveWriterTest, ModelDecodesHandMadeBlocks)
{
    struct Case {
        BYTE nCoding;
        std::vector<BYTE> aData;
        std::vector<std::tuple<int, int, WORD>> aPixels; // (row, column, value)
    };
    const Case aCases[] = {
        { 7, { 0x0A, 0x14, 0x01, 0x80, 0xFF, 0x00, 0xAA, 0x55, 0x0F, 0xF0 },
            { { 0, 0, 0x14 }, { 0, 1, 0x0A }, { 1, 7, 0x14 }, { 2, 3, 0x14 }, { 3, 3, 0x0A }, { 4, 1, 0x14 }, { 4, 0, 0x0A },
                { 5, 0, 0x14 }, { 6, 3, 0x14 }, { 6, 4, 0x0A }, { 7, 4, 0x14 } } },
        { 7, { 0x14, 0x0A, 0x21, 0x84 }, { { 0, 0, 0x0A }, { 3, 3, 0x0A }, { 7, 7, 0x0A }, { 0, 2, 0x14 }, { 5, 4, 0x0A } } },
        { 8, { 1, 2, 0x0F, 0, 3, 4, 0, 0, 5, 6, 0xFF, 0xFF, 7, 8, 0, 0 },
            { { 0, 0, 2 }, { 1, 0, 1 }, { 3, 3, 1 }, { 4, 0, 3 }, { 0, 4, 6 }, { 7, 7, 7 } } },
        { 8, { 2, 1, 1, 0, 0, 0x80, 3, 4, 0xFF, 0xFF, 0xFF, 0xFF }, { { 0, 0, 1 }, { 7, 3, 1 }, { 7, 2, 2 }, { 3, 5, 4 } } },
        { 8, { 2, 1, 1, 0, 0, 0x80, 4, 3, 0, 0, 0, 0xFF }, { { 0, 0, 1 }, { 3, 7, 1 }, { 3, 6, 2 }, { 5, 0, 4 }, { 7, 0, 3 } } },
        { 9, { 1, 2, 3, 4, 0xE4, 0x1B, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }, { { 0, 0, 1 }, { 0, 3, 4 }, { 0, 4, 4 }, { 0, 7, 1 }, { 1, 0, 1 } } },
        { 9, { 1, 2, 4, 3, 0xE4, 0, 0, 0 }, { { 0, 0, 1 }, { 1, 2, 2 }, { 0, 5, 4 }, { 1, 7, 3 }, { 2, 0, 1 } } },
        { 9, { 2, 1, 3, 4, 0xE4, 0, 0, 0, 0, 0, 0, 0 }, { { 0, 1, 2 }, { 0, 2, 1 }, { 0, 5, 3 }, { 0, 7, 4 }, { 1, 7, 2 } } },
        { 9, { 2, 1, 4, 3, 0xE4, 0x1B, 0, 0, 0, 0, 0, 0 }, { { 1, 0, 2 }, { 0, 1, 1 }, { 1, 3, 3 }, { 0, 4, 3 }, { 1, 7, 2 }, { 2, 0, 2 } } },
        { 10, { 0, 1, 2, 3, 0xE4, 0xE4, 0xE4, 0xE4, 10, 0, 0, 0, 0, 0, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0, 30, 0, 0, 0, 0, 0, 0, 0 },
            { { 0, 3, 3 }, { 3, 1, 1 }, { 4, 0, 10 }, { 0, 4, 20 }, { 7, 7, 30 } } },
        { 10, { 1, 0, 2, 3, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0 },
            { { 7, 1, 0 }, { 7, 2, 2 }, { 0, 4, 5 }, { 7, 7, 5 } } },
        { 10, { 1, 0, 2, 3, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 0xE4, 6, 5, 7, 8, 0, 0, 0, 0, 0, 0, 0, 0 },
            { { 0, 4, 1 }, { 3, 7, 3 }, { 4, 0, 6 }, { 7, 7, 6 } } },
        { 13, { 1, 2, 3, 4 }, { { 0, 0, 1 }, { 0, 4, 2 }, { 4, 0, 3 }, { 7, 7, 4 } } },
        { 15, { 5, 6 }, { { 0, 0, 5 }, { 0, 1, 6 }, { 1, 1, 5 }, { 7, 0, 6 } } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << "coding " << int(c.nCoding));
        CMveFrameModel model;
        ASSERT_TRUE(model.Setup(1, 1, 1, FALSE));
        size_t nPos = 0, nMotion = 0;
        ASSERT_TRUE(model.DecodeBlock(c.nCoding, 0, 0, c.aData.data(), c.aData.size(), nPos, nullptr, 0, nMotion));
        EXPECT_EQ(nPos, c.aData.size()) << "reads its whole data";
        for (const auto& px : c.aPixels) {
            EXPECT_EQ(model.Current()[std::get<0>(px) * 8 + std::get<1>(px)], std::get<2>(px))
                << "(" << std::get<0>(px) << ", " << std::get<1>(px) << ")";
        }
    }
    // Motion table A: byte 85 is (-14, 9); table B: 0x88 is (0, 0), 0x00 is (-8, -8).
    int x, y;
    CMveFrameModel::MotionA(85, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-14, 9));
    CMveFrameModel::MotionA(7, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(8, 1));
    CMveFrameModel::MotionB(0x88, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(0, 0));
    CMveFrameModel::MotionB(0x00, x, y);
    EXPECT_EQ(std::make_pair(x, y), std::make_pair(-8, -8));
}

// Map walks: skips count 2 × (n + 2) blocks across rows; an odd area ignores its last high nibble;
// a skip in a high nibble is refused.
TEST(CMveWriterTest, ModelWalksTheDecodingMap)
{
    struct Case {
        WORD w, h;
        std::vector<BYTE> aMap;
        BOOL bOk;
        std::vector<int> aPainted; // blocks of the area painted, raster order
    };
    const Case aCases[] = {
        { 6, 2, { 0xEE, 0x16, 0xEE, 0xEE }, TRUE, { 0, 1, 8, 9, 10, 11 } },
        { 3, 2, { 0xE1, 0x1E, 0xEE }, TRUE, { 1, 2, 4, 5 } },
        { 3, 1, { 0xEE, 0x6E }, TRUE, { 0, 1, 2 } },
        { 2, 1, { 0x06 }, TRUE, {} },
        { 2, 1, { 0x6E }, FALSE, { 0 } },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        CMveFrameModel model;
        ASSERT_TRUE(model.Setup(c.w, c.h, 1, FALSE));
        std::vector<BYTE> aRecord = { 0, 0, 0, 0, 0, 0, 0, 0, static_cast<BYTE>(c.w), 0, static_cast<BYTE>(c.h), 0, 0, 0 };
        for (int i = 0; i < 12; i++) {
            aRecord.push_back(static_cast<BYTE>(100 + i));
        }
        std::string sError;
        EXPECT_EQ(model.DecodeBlocks(aRecord, c.aMap, sError), c.bOk) << sError;
        if (!c.bOk) {
            continue;
        }
        int nColour = 100;
        for (int k = 0; k < c.w * c.h; k++) {
            const BOOL bPainted = std::find(c.aPainted.begin(), c.aPainted.end(), k) != c.aPainted.end();
            const WORD v = model.Current()[(k / c.w) * 8 * 8 * c.w + (k % c.w) * 8];
            EXPECT_EQ(v, bPainted ? nColour : 0) << "block " << k;
            if (bPainted) {
                nColour++;
            }
        }
    }
}

// Fifty small movies of random valid coded data (not through the writer's choices): the model's
// reading of the file agrees with the blocks decoded one by one when they were drawn.
TEST(CMveWriterTest, SeededMoviesReadBackAsDrawn)
{
    std::map<int, int> aSizes;
    for (DWORD nSeed = 1; nSeed <= 50; nSeed++) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed);
        SMveSceneMovie m;
        std::string sError;
        ASSERT_TRUE(MveMakeSeededMovie(nSeed, m, sError)) << sError;
        SMveModelMovie played;
        ASSERT_TRUE(CMveModelReader::Play(m.aFile, played, sError)) << sError;
        ASSERT_EQ(played.aFrames.size(), m.aFrames.size());
        for (size_t i = 0; i < m.aFrames.size(); i++) {
            EXPECT_TRUE(played.aFrames[i].aPixels == m.aFrames[i]) << "frame " << i;
        }
        aSizes[played.nBlocksWide]++;
    }
    EXPECT_EQ(aSizes.size(), 6u) << "widths 1 to 6 all drawn";
}

// The demo movie: 320 × 240, 8-bit, 150 frames at 30 a second with a delta-coded tune, the same
// bytes on every run, and the model shows exactly the frames it was drawn from.
TEST(CMveWriterTest, DemoMovieIsDeterministicAndPlaysBack)
{
    std::vector<BYTE> a, b;
    std::string sError;
    ASSERT_TRUE(CDemoMovieGenerator::Make(a, sError)) << sError;
    ASSERT_TRUE(CDemoMovieGenerator::Make(b, sError)) << sError;
    EXPECT_TRUE(a == b);
    SMveModelMovie played;
    ASSERT_TRUE(CMveModelReader::Play(a, played, sError)) << sError;
    EXPECT_EQ(played.nBlocksWide, 40);
    EXPECT_EQ(played.nBlocksHigh, 30);
    EXPECT_FALSE(played.bTrueColour);
    EXPECT_EQ(played.nTimerRate * played.nSubdivision + played.nSubdivision / 2, 33340u);
    EXPECT_EQ(played.nSoundFlags, 7);
    EXPECT_EQ(played.nSoundRate, 22050);
    std::vector<std::vector<WORD>> aFrames;
    CDemoMovieGenerator::MakeFrames(aFrames);
    ASSERT_EQ(played.aFrames.size(), 150u);
    for (size_t i = 0; i < aFrames.size(); i++) {
        EXPECT_TRUE(played.aFrames[i].aPixels == aFrames[i]) << "frame " << i;
    }
    // 5 s of sound and one record more; a tune, not silence.
    ASSERT_EQ(played.aTracks[0].size(), 151u * 735 * 4);
    int nPeak = 0;
    for (size_t i = 0; i + 1 < played.aTracks[0].size(); i += 2) {
        nPeak = std::max(nPeak, std::abs(static_cast<SHORT>(played.aTracks[0][i] | (played.aTracks[0][i + 1] << 8))));
    }
    EXPECT_GT(nPeak, 4000);
    // Faded in from black: the first frame's sky is dark, the middle one's lit.
    EXPECT_LT(played.aFrames[0].aPalette[3 * 20] + played.aFrames[0].aPalette[3 * 20 + 2], 10);
    EXPECT_GT(played.aFrames[75].aPalette[3 * 20] + played.aFrames[75].aPalette[3 * 20 + 2], 40);
}

// MHALF keeps to even vertical motion and copies inside the frame, so the half-height decoding
// shows rows 0, 2, 4 … of every input frame; M8 (odd motion) does not.
TEST(CMveWriterTest, EvenMotionMovieDecodesAtHalfHeight)
{
    const SMveSceneMovie& half = Named(MveMakeMHalf);
    const SMveSceneMovie& m8 = Named(MveMakeM8);
    std::string sError;
    for (const SMveSceneMovie* p : { &half, &m8 }) {
        SMveModelMovie played;
        ASSERT_TRUE(CMveModelReader::Play(p->aFile, played, sError, TRUE)) << sError;
        ASSERT_EQ(played.aFrames.size(), p->movie.aFrames.size());
        const DWORD W = 8u * played.nBlocksWide, H = 8u * played.nBlocksHigh;
        size_t nEqual = 0;
        for (size_t i = 0; i < played.aFrames.size(); i++) {
            std::vector<WORD> aRows;
            for (DWORD y = 0; y < H; y += 2) {
                const auto it = p->movie.aFrames[i].aPixels.begin() + static_cast<long>(y * W);
                aRows.insert(aRows.end(), it, it + W);
            }
            nEqual += played.aFrames[i].aPixels == aRows ? 1 : 0;
        }
        if (p == &half) {
            EXPECT_EQ(nEqual, played.aFrames.size());
        } else {
            EXPECT_LT(nEqual, played.aFrames.size());
        }
    }
    // Half height halves motion towards zero: (-8, -3) at block (1, 1) reads rows 3-6.
    CMveFrameModel model;
    ASSERT_TRUE(model.Setup(2, 2, 1, FALSE, TRUE));
    for (size_t i = 0; i < model.Previous().size(); i++) {
        model.Previous()[i] = static_cast<WORD>(i % 251);
    }
    const BYTE aData[] = { 0xF8, 0xFD };
    size_t nPos = 0, nMotion = 0;
    ASSERT_TRUE(model.DecodeBlock(5, 1, 1, aData, 2, nPos, nullptr, 0, nMotion));
    for (DWORD r = 0; r < 4; r++) {
        EXPECT_EQ(model.Current()[(4 + r) * 16 + 8], model.Previous()[(3 + r) * 16 + 0]) << r;
    }
}

// The 64 × 64 variants of the named movies (the fuzz targets' seeds) play back as well.
TEST(CMveWriterTest, SmallVariantsPlayBackThroughTheModel)
{
    for (const char* psz : { "M8", "M16", "MHALF", "MOLD", "MOLD2" }) {
        SCOPED_TRACE(psz);
        SMveSceneMovie m;
        std::string sError;
        ASSERT_TRUE(MveMakeSmall(psz, m, sError)) << sError;
        SMveModelMovie played;
        ASSERT_TRUE(CMveModelReader::Play(m.aFile, played, sError)) << sError;
        EXPECT_EQ(8u * played.nBlocksWide, 64u);
        EXPECT_EQ(8u * played.nBlocksHigh * played.nCount, 64u);
        ASSERT_EQ(played.aFrames.size(), m.movie.aFrames.size());
        for (size_t i = 0; i < played.aFrames.size(); i++) {
            EXPECT_TRUE(played.aFrames[i].aPixels == m.movie.aFrames[i].aPixels) << "frame " << i;
        }
        for (int t = 0; t < 16; t++) {
            EXPECT_TRUE(played.aTracks[t] == m.aReference[t]) << "track " << t;
        }
    }
}
