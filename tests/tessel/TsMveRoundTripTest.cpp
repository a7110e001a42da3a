// Movies written by our own encoder (CMveWriter, through the named scenes of MveScenes) played
// back through the player and the frame reader: the frames shown must be the frames the encoder
// was given, the sound written must be the encoder's reference PCM, and the file must be read
// strictly forward, chunk by chunk.
#include <map>
#include <memory>
#include <string>

#include "AlRender.h"
#include "FakeDirectSound.h"
#include "MveFixture.h"
#include "MveLoopback.h"
#include "MveScenes.h"

namespace {

// 16-bit RGB pixel-format blocks (DDPIXELFORMAT: size, flags RGB, bit count, masks).
const BYTE PIXEL_FORMAT_555[32] = { 32, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x00, 0x7C, 0, 0,
    0xE0, 0x03, 0, 0, 0x1F, 0, 0, 0 };
const BYTE PIXEL_FORMAT_565[32] = { 32, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x00, 0xF8, 0, 0,
    0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0 };

// The named movies, each made once for the whole program.
const SMveSceneMovie& Named(const std::string& sName)
{
    static std::map<std::string, std::unique_ptr<SMveSceneMovie>> s_movies;
    auto it = s_movies.find(sName);
    if (it != s_movies.end()) {
        return *it->second;
    }
    auto p = std::make_unique<SMveSceneMovie>();
    std::string sError;
    BOOL bMade = FALSE;
    if (sName == "M8") {
        bMade = MveMakeM8(*p, sError);
    } else if (sName == "M16") {
        bMade = MveMakeM16(*p, sError);
    } else if (sName == "MHALF") {
        bMade = MveMakeMHalf(*p, sError);
    } else if (sName == "MOLD") {
        bMade = MveMakeMOld(*p, 1, sError);
    } else if (sName == "MOLD2") {
        bMade = MveMakeMOld(*p, 2, sError);
    }
    EXPECT_TRUE(bMade) << sName << ": " << sError;
    return *s_movies.emplace(sName, std::move(p)).first->second;
}

// A frame of WORD pixels as the bytes the player shows: 8-bit indexes, or little-endian words
// (converted from 5-5-5 to 5-6-5 when asked).
std::vector<BYTE> FrameBytes(const std::vector<WORD>& aPixels, BOOL bTrueColour, BOOL b565 = FALSE)
{
    std::vector<BYTE> a;
    for (WORD v : aPixels) {
        if (!bTrueColour) {
            a.push_back(static_cast<BYTE>(v));
            continue;
        }
        if (b565) {
            v = static_cast<WORD>((v & 0x7C00) << 1 | (v & 0x03E0) << 1 | (v & 0x001F));
        }
        a.push_back(static_cast<BYTE>(v & 0xFF));
        a.push_back(static_cast<BYTE>(v >> 8));
    }
    return a;
}

// Rows 0, 2, 4 … of an 8-bit frame nWidth pixels wide.
std::vector<BYTE> EvenRows(const std::vector<BYTE>& aFrame, size_t nWidth)
{
    std::vector<BYTE> a;
    for (size_t r = 0; r * nWidth < aFrame.size(); r += 2) {
        a.insert(a.end(), aFrame.begin() + static_cast<long>(r * nWidth),
            aFrame.begin() + static_cast<long>((r + 1) * nWidth));
    }
    return a;
}

// The first index at which two byte strings differ (the shorter length when one is a prefix).
size_t FirstDifference(const std::vector<BYTE>& a, const std::vector<BYTE>& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        if (a[i] != b[i]) {
            return i;
        }
    }
    return n;
}

// The chunk bodies of a movie file, in file order.
std::vector<DWORD> ChunkBodies(const std::vector<BYTE>& aFile)
{
    std::vector<DWORD> an;
    for (size_t n = CMveWriter::HEADER_SIZE; n + 4 <= aFile.size();) {
        const DWORD nBody = static_cast<DWORD>(aFile[n] | aFile[n + 1] << 8);
        if (nBody == 0 && n + 4 == aFile.size()) {
            break;
        }
        an.push_back(nBody);
        n += 4 + nBody;
    }
    return an;
}

class TsMveRoundTripTest : public MveFixture {
protected:
    void SetUp() override
    {
        MveFixture::SetUp();
        FakeDirectSoundOptions options;
        options.bFollowClock = TRUE;
        m_pSound = std::make_unique<FakeDirectSound>(options);
        Clock().Attach(m_pSound.get());
        MVE_SetDirectSound(m_pSound->Device());
        m_nCallsSeen = 0;
        m_aWritten.clear();
        m_aPalettes.clear();
        m_aBuffers.clear();
        capture.fnAfterShow = [this](size_t) {
            std::array<BYTE, 768> a {};
            memcpy(a.data(), MveTestPalette(), a.size());
            m_aPalettes.push_back(a);
            const MveShowCall& show = capture.shows.back();
            m_aBuffers.emplace_back(show.pBuffer,
                show.pBuffer + static_cast<size_t>(show.nPitch) * static_cast<size_t>(show.nHeight));
        };
    }
    void TearDown() override
    {
        capture.fnAfterShow = nullptr;
        MveFixture::TearDown();
        m_pSound.reset();
    }
    void Restart()
    {
        TearDown();
        SetUp();
    }

    FakeDirectSound& Sound() { return *m_pSound; }
    int Buffer() const { return m_pSound->LastBufferWith(DSBCAPS_CTRLVOLUME); }

    // Takes the bytes of the sound buffer's locks since the last call into the written stream.
    // Called after every step: one step writes less than the buffer holds, so the regions still
    // hold what was written into them.
    void CollectWritten()
    {
        const std::vector<FakeDSoundCall> aCalls = m_pSound->Calls();
        const int nBuffer = Buffer();
        if (nBuffer == 0) {
            m_nCallsSeen = aCalls.size();
            return;
        }
        const std::vector<BYTE> aBuffer = m_pSound->BufferBytes(nBuffer);
        size_t nStep = 0;
        for (size_t i = m_nCallsSeen; i < aCalls.size(); i++) {
            const FakeDSoundCall& call = aCalls[i];
            if (call.sMethod != "Buffer.Lock" || call.nObject != nBuffer || call.hr != DS_OK) {
                continue;
            }
            EXPECT_EQ(call.adArgs.at(2), 0.0) << "locks name their own offset";
            const size_t nOffset = static_cast<size_t>(call.adArgs.at(0));
            const size_t nBytes = static_cast<size_t>(call.adArgs.at(1));
            for (size_t k = 0; k < nBytes; k++) {
                m_aWritten.push_back(aBuffer[(nOffset + k) % aBuffer.size()]);
            }
            nStep += nBytes;
        }
        EXPECT_LE(nStep, aBuffer.size()) << "one step overwrote its own writes";
        m_nCallsSeen = aCalls.size();
    }
    // Steps to the end (or the first non-zero answer), collecting the sound written.
    int PlayToEnd(int nMax = 10000)
    {
        int nResult = 0;
        for (int i = 0; i < nMax && nResult == 0; i++) {
            nResult = MVE_StepMovie();
            CollectWritten();
        }
        return nResult;
    }

    std::vector<BYTE> m_aWritten; // every byte the player wrote into the sound buffer, in order
    std::vector<std::array<BYTE, 768>> m_aPalettes; // the player's palette at each shown frame
    std::vector<std::vector<BYTE>> m_aBuffers; // the whole buffer handed out with each shown frame

private:
    std::unique_ptr<FakeDirectSound> m_pSound;
    size_t m_nCallsSeen = 0;
};

// The named movies through the player: every shown rectangle is the frame the encoder was given
// (converted as the screen asks), the palette in force is the encoder's, and the sound written
// for the selected track is the encoder's reference.
TEST_F(TsMveRoundTripTest, NamedMoviesPlayBackAsWritten)
{
    enum Expect { WHOLE, EVEN_ROWS };
    struct Row {
        const char* szMovie;
        int nTrack;
        int nOptions;
        const BYTE* pFormat; // pixel-format block (true colour), or NULL
        BOOL b565;
        Expect eExpect;
    };
    const std::vector<Row> aRows = {
        { "M8", 0, 0, nullptr, FALSE, WHOLE },
        { "M8", 1, 0, nullptr, FALSE, WHOLE },
        { "M16", 0, 0, PIXEL_FORMAT_555, FALSE, WHOLE },
        { "M16", 0, 0, PIXEL_FORMAT_565, TRUE, WHOLE },
        { "MHALF", 0, 1, nullptr, FALSE, EVEN_ROWS },
        { "MOLD", 0, 0, nullptr, FALSE, WHOLE },
        { "MOLD2", 0, 0, nullptr, FALSE, WHOLE },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(std::string(row.szMovie) + " track " + std::to_string(row.nTrack)
            + (row.b565 ? " at 5-6-5" : ""));
        Restart();
        const SMveSceneMovie& scene = Named(row.szMovie);
        const SMveMovie& input = scene.movie;
        if (row.pFormat != nullptr) {
            MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, TRUE);
            MVE_Reset(row.pFormat);
        }
        MVE_SetOptions(row.nOptions);
        ASSERT_EQ(Prep(scene.aFile, -1, -1, row.nTrack), 0);
        EXPECT_EQ(PlayToEnd(), -1);
        int nShown = 0, nDropped = 0;
        MVE_GetFrameCounts(&nShown, &nDropped);
        EXPECT_EQ(nDropped, 0);

        // One shown frame per input frame, in order; the model agrees with the input.
        ASSERT_EQ(scene.aFrames.size(), input.aFrames.size());
        ASSERT_EQ(capture.shows.size(), input.aFrames.size());
        const size_t nWidth = 8u * input.nBlocksWide;
        for (size_t i = 0; i < input.aFrames.size(); i++) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            EXPECT_EQ(scene.aFrames[i], input.aFrames[i].aPixels) << "the writer's model";
            std::vector<BYTE> aExpected = FrameBytes(input.aFrames[i].aPixels, input.bTrueColour, row.b565);
            if (row.eExpect == EVEN_ROWS) {
                aExpected = EvenRows(aExpected, nWidth);
            }
            // The whole buffer holds the frame; the rectangle is the last record's area of it.
            const MveShowCall& show = capture.shows[i];
            EXPECT_EQ(show.bTrueColor, input.bTrueColour);
            ASSERT_LT(i, m_aBuffers.size());
            const size_t nDiff = FirstDifference(m_aBuffers[i], aExpected);
            EXPECT_EQ(m_aBuffers[i].size(), aExpected.size());
            EXPECT_EQ(nDiff, aExpected.size()) << "first difference at byte " << nDiff;
            std::vector<BYTE> aRect;
            for (int r = 0; r < show.sh; r++) {
                const size_t n = static_cast<size_t>(show.sy + r) * static_cast<size_t>(show.nPitch)
                    + static_cast<size_t>(show.sx);
                if (n + static_cast<size_t>(show.sw) <= aExpected.size()) {
                    aRect.insert(aRect.end(), aExpected.begin() + static_cast<long>(n),
                        aExpected.begin() + static_cast<long>(n + static_cast<size_t>(show.sw)));
                }
            }
            EXPECT_TRUE(show.aRect == aRect) << "the rectangle " << show.Args();
            if (!input.bTrueColour && row.eExpect == WHOLE) {
                ASSERT_LT(i, m_aPalettes.size());
                EXPECT_TRUE(m_aPalettes[i] == scene.aPalettes[i]) << "palette";
            }
        }
        // The sound written for the selected track.
        if (!input.aTracks.empty()) {
            const std::vector<BYTE>& aReference = scene.aReference[static_cast<size_t>(row.nTrack)];
            ASSERT_FALSE(aReference.empty());
            EXPECT_EQ(m_aWritten.size(), aReference.size());
            const size_t nDiff = FirstDifference(m_aWritten, aReference);
            EXPECT_EQ(nDiff, aReference.size()) << "sound differs at byte " << nDiff;
        }
        MVE_ReleaseMovie();
        EXPECT_TRUE(MveAllocs().live.empty());
    }
}

// The encoder used every block coding in each of its layouts in M8 and M16 (so the player's
// round trip above covers them all).
TEST_F(TsMveRoundTripTest, NamedMoviesUseEveryCodingAndLayout)
{
    for (const char* szMovie : { "M8", "M16" }) {
        SCOPED_TRACE(szMovie);
        const SMveSceneMovie& scene = Named(szMovie);
        const BOOL bTrue = scene.movie.bTrueColour;
        for (const std::pair<int, int>& coding : MveCodingLayouts(bTrue)) {
            EXPECT_GT(scene.writer.GetCodingCount(bTrue, coding.first, coding.second), 0u)
                << "coding " << coding.first << " layout " << coding.second;
        }
    }
}

// M8 through the frame reader: each frame as the encoder was given it, with the palette that
// records 12 and 13 set (the reader hands opcode 11 to its callback), then the end.
TEST_F(TsMveRoundTripTest, FrameReaderReadsM8AsWritten)
{
    const SMveSceneMovie& scene = Named("M8");
    MveMemFile reader(scene.aFile);
    MVE_FRAME_READER* pReader = MVE_FrameOpen(&MveMemRead, &reader, nullptr);
    ASSERT_NE(pReader, nullptr);
    std::array<BYTE, 768> aPalette {};
    auto apply = [&](const SMvePaletteChange& change) {
        if (change.nOpcode == 12) {
            for (size_t k = 0; k < change.aRgb.size() && change.nFirst * 3u + k < 768u; k++) {
                aPalette[change.nFirst * 3u + k] = change.aRgb[k];
            }
        } else if (change.nOpcode == 13) {
            size_t nNext = 0;
            for (size_t e = 0; e < 256; e++) {
                if ((change.aMask[e / 8] >> (e % 8) & 1) != 0) {
                    for (size_t c = 0; c < 3; c++) {
                        aPalette[e * 3 + c] = change.aRgb.at(nNext * 3 + c);
                    }
                    nNext++;
                }
            }
        }
    };
    for (const SMvePaletteChange& change : scene.movie.aStartPalette) {
        apply(change);
    }
    for (size_t i = 0; i < scene.movie.aFrames.size(); i++) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        for (const SMvePaletteChange& change : scene.movie.aFrames[i].aPalette) {
            apply(change);
        }
        BYTE* pBuffer = nullptr;
        int w = 0, h = 0;
        ASSERT_EQ(MVE_FrameRead(pReader, &pBuffer, &w, &h), 0);
        ASSERT_EQ(w, 160);
        ASSERT_EQ(h, 120);
        const std::vector<BYTE> aShown(pBuffer, pBuffer + 160 * 120);
        EXPECT_TRUE(aShown == FrameBytes(scene.movie.aFrames[i].aPixels, FALSE));
        BYTE* pPalette = nullptr;
        MVE_FrameGetPalette(pReader, &pPalette, &w, &h);
        ASSERT_NE(pPalette, nullptr);
        EXPECT_TRUE(std::equal(aPalette.begin(), aPalette.end(), pPalette));
    }
    BYTE* pBuffer = nullptr;
    int w = 0, h = 0;
    EXPECT_EQ(MVE_FrameRead(pReader, &pBuffer, &w, &h), -1);
    MVE_FrameClose(pReader);
    EXPECT_TRUE(MveAllocs().live.empty());
}

// Fifty movies of random valid coded data, made without the encoder's choices: the player shows
// what the writer's naive model decodes.
TEST_F(TsMveRoundTripTest, SeededMoviesDecodeAsTheModel)
{
    for (DWORD nSeed = 1; nSeed <= 50; nSeed++) {
        SCOPED_TRACE("seed " + std::to_string(nSeed));
        Restart();
        SMveSceneMovie scene;
        std::string sError;
        ASSERT_TRUE(MveMakeSeededMovie(nSeed, scene, sError)) << sError;
        MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, TRUE);
        MVE_Reset(PIXEL_FORMAT_555);
        ASSERT_EQ(Prep(scene.aFile), 0);
        EXPECT_EQ(PlayToEnd(), -1);
        ASSERT_EQ(capture.shows.size(), scene.aFrames.size());
        for (size_t i = 0; i < scene.aFrames.size(); i++) {
            const std::vector<BYTE> aExpected = FrameBytes(scene.aFrames[i], scene.movie.bTrueColour);
            ASSERT_LT(i, m_aBuffers.size());
            const size_t nDiff = FirstDifference(m_aBuffers[i], aExpected);
            EXPECT_EQ(nDiff, aExpected.size())
                << "frame " << i + 1 << " (" << scene.movie.nBlocksWide << " × " << scene.movie.nBlocksHigh
                << (scene.movie.bTrueColour ? ", true colour" : "") << ") differs at byte " << nDiff;
        }
        MVE_ReleaseMovie();
    }
}

// M8 as a file: read strictly forward, the header with the first chunk header, then each chunk
// body with the next chunk's header; without the empty header after the last chunk, every frame
// is still shown and the step that loads the last chunk fails to read.
TEST_F(TsMveRoundTripTest, M8IsReadChunkByChunk)
{
    const SMveSceneMovie& scene = Named("M8");
    const std::vector<DWORD> anBodies = ChunkBodies(scene.aFile);
    ASSERT_GT(anBodies.size(), 2u);
    struct Row {
        const char* szCase;
        size_t nCut; // bytes taken off the end
        int nEnd;
    };
    for (const Row& row : { Row { "as written", 0, -1 }, Row { "without its last 4 bytes", 4, -2 } }) {
        SCOPED_TRACE(row.szCase);
        Restart();
        std::vector<BYTE> aFile = scene.aFile;
        aFile.resize(aFile.size() - row.nCut);
        ASSERT_EQ(Prep(aFile), 0);
        EXPECT_EQ(PlayToEnd(), row.nEnd);
        EXPECT_EQ(capture.shows.size(), scene.movie.aFrames.size());
        std::vector<DWORD> anExpected = { 30 };
        for (DWORD nBody : anBodies) {
            anExpected.push_back(nBody + 4);
        }
        EXPECT_EQ(file.anReads, anExpected);
        if (row.nCut == 0) {
            EXPECT_EQ(file.nPos, aFile.size());
        }
    }
}

// M8's sound against the clock: Play once at the first start-audio from position 0, no Stop
// before the end, and what the play cursor passes over is always a prefix of the bytes written
// (nothing sounds that was not written for that place, and nothing is overwritten before it sounded).
TEST_F(TsMveRoundTripTest, M8SoundKeepsAheadOfTheCursor)
{
    const SMveSceneMovie& scene = Named("M8");
    std::vector<BYTE> aSounded;
    DWORD nLastCursor = 0;
    BOOL bPlaying = FALSE;
    Clock().OnMove([&](ULONGLONG) {
        const int nBuffer = Buffer();
        if (nBuffer == 0) {
            return;
        }
        const FakeDSoundBufferInfo info = Sound().Buffer(nBuffer);
        if (!info.bPlaying) {
            return;
        }
        if (!bPlaying) {
            bPlaying = TRUE;
            nLastCursor = 0;
        }
        const std::vector<BYTE> aBuffer = Sound().BufferBytes(nBuffer);
        for (DWORD n = nLastCursor; n != info.dwPlayCursor; n = (n + 1) % info.dwBytes) {
            aSounded.push_back(aBuffer[n]);
        }
        nLastCursor = info.dwPlayCursor;
    });
    size_t nPlayStep = 0;
    ASSERT_EQ(Prep(scene.aFile), 0);
    int nResult = 0;
    for (size_t nStep = 1; nResult == 0; nStep++) {
        nResult = MVE_StepMovie();
        CollectWritten();
        if (nPlayStep == 0 && Sound().Count("Buffer.Play") > 0) {
            nPlayStep = nStep;
        }
        if (nResult == 0) {
            EXPECT_EQ(Sound().Count("Buffer.Stop"), 0u) << "step " << nStep;
        }
    }
    EXPECT_EQ(nResult, -1);
    EXPECT_EQ(nPlayStep, 1u) << "the first frame's chunk holds the first start-audio record";
    EXPECT_EQ(Sound().Count("Buffer.Play"), 1u);
    FakeDSoundCall call;
    ASSERT_TRUE(Sound().Last("Buffer.SetCurrentPosition", &call));
    EXPECT_EQ(call.adArgs.at(0), 0);
    EXPECT_GT(aSounded.size(), 20u * 5880u);
    ASSERT_LE(aSounded.size(), m_aWritten.size());
    EXPECT_EQ(FirstDifference(aSounded, m_aWritten), aSounded.size());
    EXPECT_EQ(m_aWritten, scene.aReference[0]);
    Clock().OnMove(nullptr);
}

// The frame reader opened, read to its end and closed between two steps of M8 leaves the movie
// being played as it was: the same frames, palettes and sound as without it.
TEST_F(TsMveRoundTripTest, FrameReaderBetweenStepsLeavesThePlayerAlone)
{
    const SMveSceneMovie& scene = Named("M8");
    struct Run {
        std::vector<std::vector<BYTE>> aFrames;
        std::vector<std::array<BYTE, 768>> aPalettes;
        std::vector<BYTE> aSound;
    };
    auto run = [&](BOOL bReader) {
        Restart();
        Run r;
        EXPECT_EQ(Prep(scene.aFile), 0);
        for (int nStep = 1; nStep < 100; nStep++) {
            const int nResult = MVE_StepMovie();
            CollectWritten();
            if (nResult != 0) {
                EXPECT_EQ(nResult, -1);
                break;
            }
            if (bReader && nStep == 5) {
                MveMemFile other(scene.aFile);
                MVE_FRAME_READER* pReader = MVE_FrameOpen(&MveMemRead, &other, nullptr);
                EXPECT_NE(pReader, nullptr);
                BYTE* pBuffer = nullptr;
                int w = 0, h = 0;
                int nFrames = 0;
                while (pReader != nullptr && MVE_FrameRead(pReader, &pBuffer, &w, &h) == 0) {
                    nFrames++;
                }
                EXPECT_EQ(nFrames, static_cast<int>(scene.movie.aFrames.size()));
                MVE_FrameClose(pReader);
            }
        }
        for (const MveShowCall& show : capture.shows) {
            r.aFrames.push_back(show.aRect);
        }
        r.aPalettes = m_aPalettes;
        r.aSound = m_aWritten;
        return r;
    };
    const Run plain = run(FALSE);
    const Run withReader = run(TRUE);
    ASSERT_EQ(withReader.aFrames.size(), scene.movie.aFrames.size());
    EXPECT_TRUE(withReader.aFrames == plain.aFrames);
    EXPECT_TRUE(withReader.aPalettes == plain.aPalettes);
    EXPECT_TRUE(withReader.aSound == plain.aSound);
    EXPECT_EQ(withReader.aSound, scene.aReference[0]);
}

} // namespace

namespace {

// M8 through the platform's DirectSound on the loopback device, rendered as the test clock moves:
// from 64 frames after Play on, the rendered samples of track 0 are the encoder's reference PCM,
// with no gap or repeat.
TEST(TsMveRoundTripSoundTest, M8LoopbackRendersTheReferencePcm)
{
    const SMveSceneMovie& scene = Named("M8");
    ASSERT_FALSE(scene.aReference[0].empty());
    MveExpectLoopbackPlays(scene.aFile, scene.movie.aFrames.size(), scene.aReference[0], scene.movie.nRecordBytes);
}

} // namespace
