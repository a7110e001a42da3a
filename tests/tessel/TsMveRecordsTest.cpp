// The movie file's records: header and chunks, the record loop, palettes and gradients, and the
// calls a show-frame record makes.
#include <functional>
#include <string>

#include "MveFixture.h"

namespace {

// Takes ints so that a table row can list plain numbers; each is cut to its low eight bits, so
// callers keep them within 0 to 255.
std::vector<BYTE> Triples(std::initializer_list<int> an)
{
    std::vector<BYTE> a;
    for (int n : an) {
        a.push_back(static_cast<BYTE>(n));
    }
    return a;
}

class TsMveRecordsTest : public MveFixture { };

// Each row: a movie, settings made before preparing, what MVE_PrepMovie answers and the answers
// of the steps that follow (the last one non-zero), and the frames shown.
TEST_F(TsMveRecordsTest, FileFormatTable)
{
    struct Row {
        const char* szCase;
        std::function<std::vector<BYTE>()> fnMovie;
        std::function<void()> fnSetUp;
        int nPrep;
        std::vector<int> anSteps;
        int nFrames;
    };
    // Changes one byte of a movie that otherwise plays, so a refusal comes from that byte alone.
    // The inner lambda copies nAt and b because it runs in the row loop, long after this call has
    // returned.
    auto spoilt = [](size_t nAt, BYTE b) {
        return [=] {
            std::vector<BYTE> a = Simple(2);
            a[nAt] = b;
            return a;
        };
    };
    // Overwrites only the leading header and leaves the chunks behind it valid. Version and check
    // belong together: 0x0100 with 0x1133 and 0x0101 with 0x1132 both add up to 0x1233, so the
    // 0x0101 row is refused for its version and not for a check that disagrees with it.
    auto header = [](WORD nSize, WORD nVersion, WORD nCheck) {
        return [=] {
            std::vector<BYTE> a = Simple(2);
            const std::vector<BYTE> h = MveBuilder::Header(nSize, nVersion, nCheck);
            std::copy(h.begin(), h.end(), a.begin());
            return a;
        };
    };
    auto modeMovie = [](WORD nFlags) {
        return [=] {
            MveBuilder b = Start();
            return b.Mode(nFlags).StartAudio().ShowFrame().EndChunk().EndMovie().Bytes();
        };
    };
    const std::vector<Row> aRows = {
        { "two frames", [] { return Simple(2); }, nullptr, 0, { 0, 0, -1 }, 2 },
        { "set-up chunk with sound, then a frame",
            [] {
                MveBuilder b;
                b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION)
                    .AudioSetup(1, 7, 22050, 23520)
                    .VideoBuffers(40, 25)
                    .EndChunk();
                return b.StartAudio().ShowFrame().EndChunk().EndMovie().Bytes();
            },
            nullptr, 0, { 0, -1 }, 1 },
        { "signature byte 5", spoilt(5, 'X'), nullptr, -8, {}, 0 },
        { "0x1B for 0x1A", spoilt(18, 0x1B), nullptr, -8, {}, 0 },
        { "header size 27", header(27, 0x0100, 0x1133), nullptr, -8, {}, 0 },
        { "check 0x1134", header(26, 0x0100, 0x1134), nullptr, -8, {}, 0 },
        { "version 0x0101, check 0x1132", header(26, 0x0101, 0x1132), nullptr, -8, {}, 0 },
        { "29-byte file",
            [] {
                const std::vector<BYTE> a = Simple(1);
                // The first read asks for 30 bytes, so a file of 29 is one byte short and
                // preparing fails.
                return std::vector<BYTE>(a.begin(), a.begin() + 29);
            },
            nullptr, -2, {}, 0 },
        { "first chunk body cut short",
            [] {
                const std::vector<BYTE> a = Simple(1);
                // The first 30 bytes are there but only 5 bytes of the chunk body follow.
                // Preparing answers -2, and a step taken after that failure answers -10 instead of
                // trying to read again.
                return std::vector<BYTE>(a.begin(), a.begin() + 35);
            },
            nullptr, -2, { -10 }, 0 },
        { "without the empty chunk header after the last chunk",
            [] {
                const std::vector<BYTE> a = Simple(3);
                // The last chunk's body is read together with the four bytes after it. With those
                // gone the read fails as a whole, so the fourth step answers -2 where the end
                // record would have given -1; the three frames before it are already shown.
                return std::vector<BYTE>(a.begin(), a.end() - 4);
            },
            nullptr, 0, { 0, 0, 0, -2 }, 3 },
        { "unused opcodes between frames",
            [] {
                MveBuilder b = Start();
                // These records follow the show-frame record of the first chunk, so the second
                // step has to pass over them, by their lengths, before it reaches the next frame.
                b.StartAudio().ShowFrame().Record(18, 0).Record(200, 1, std::vector<BYTE>(3, 7));
                b.Record(255, 0, std::vector<BYTE>(1000, 9)).EndChunk();
                return b.StartAudio().ShowFrame().EndChunk().EndMovie().Bytes();
            },
            nullptr, 0, { 0, 0, -1 }, 2 },
        { "opcode 17 version 2",
            [] {
                MveBuilder b = Start();
                // The map is valid and the same opcode with version 3 is used in another row, so
                // the version is what is refused. The second step repeats -8: an error is not
                // cleared by stepping again.
                b.Map({ 0x11 }).Video(17, 2, 0, 0, 1, 1, 0, {});
                return b.ShowFrame().EndChunk().EndMovie().Bytes();
            },
            nullptr, 0, { -8, -8 }, 0 },
        { "record length past the chunk body",
            [] {
                MveBuilder b = Start();
                // The record claims 40 bytes and carries two. Opcode 200 is harmless in other
                // rows, so only the length can cause the -8.
                b.StartAudio().RawRecord(40, 200, 0, { 1, 2 });
                return b.EndChunk(FALSE).EndMovie().Bytes();
            },
            nullptr, 0, { -8 }, 0 },
        { "chunk body without an end record",
            [] {
                MveBuilder b = Start();
                // The first step ends at the show-frame record and answers 0. The second carries
                // on in the same chunk, passes opcode 200 and runs out of body, so the error comes
                // one step after the frame.
                return b.StartAudio().ShowFrame().Record(200, 0).EndChunk(FALSE).EndMovie().Bytes();
            },
            nullptr, 0, { 0, -8 }, 1 },
        { "end record", [] { return MveBuilder().EndMovie().Bytes(); }, nullptr, 0, { -1, -1 }, 0 },
        { "video record before the video buffers",
            [] {
                MveBuilder b;
                // This chunk sets the timer but no video buffers, so the video record has nothing
                // to decode into and the step answers -12.
                b.Timer(MVE_TEST_RATE, MVE_TEST_SUBDIVISION).Map({ 0x11 }).Video(17, 3, 0, 0, 1, 1, 0, {});
                return b.ShowFrame().EndChunk().EndMovie().Bytes();
            },
            nullptr, 0, { -12 }, 0 },
        { "mode flags 3 after MVE_EnableModeOpcode", modeMovie(3), [] { MVE_EnableModeOpcode(); }, 0, { -7 },
            0 },
        { "mode flags 0", modeMovie(0), [] { MVE_EnableModeOpcode(); }, 0, { 0, -1 }, 1 },
        { "mode flags 0 with option 1", modeMovie(0),
            [] {
                MVE_EnableModeOpcode();
                // The movie is the same as in the row before, so the option alone turns the answer
                // from 0 into -7.
                MVE_SetOptions(1);
            },
            0, { -7 }, 0 },
        { "mode flags 3 after MVE_SetScreenParams", modeMovie(3),
            [] {
                MVE_EnableModeOpcode();
                MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, FALSE);
            },
            0, { 0, -1 }, 1 },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        // The test framework has already run SetUp once and will run TearDown once more at the
        // end, so calling them in this order keeps the pairs matched while each row starts afresh.
        TearDown();
        SetUp();
        // A row with nullptr holds an empty std::function, and calling that would throw.
        if (row.fnSetUp) {
            row.fnSetUp();
        }
        // EXPECT and not ASSERT, because some rows expect preparing to fail and still check the
        // step after it.
        EXPECT_EQ(Prep(row.fnMovie()), row.nPrep);
        std::vector<int> anSteps;
        for (size_t i = 0; i < row.anSteps.size(); i++) {
            anSteps.push_back(MVE_StepMovie());
        }
        EXPECT_EQ(anSteps, row.anSteps);
        EXPECT_EQ(Frames(), row.nFrames);
    }
    EXPECT_STREQ(MVE_ErrorText(-8), "Invalid movie file");
    EXPECT_STREQ(MVE_ErrorText(-1), "Movie completed normally");
    EXPECT_STREQ(MVE_ErrorText(-12), "DirectDraw Surface Lost");
}

// The file is read strictly forward: 30 bytes, then each chunk body with the next header.
TEST_F(TsMveRecordsTest, ReadsEachChunkWithTheNextHeader)
{
    MveBuilder b = Start();
    for (int i = 0; i < 3; i++) {
        b.StartAudio()
            .Record(200, 0, std::vector<BYTE>(static_cast<size_t>(i) * 10, 1))
            .ShowFrame()
            .EndChunk();
    }
    b.EndMovie();
    ASSERT_EQ(Prep(b.Bytes()), 0);
    EXPECT_EQ(StepAll(), (std::vector<int> { 0, 0, 0, -1 }));
    std::vector<DWORD> anExpected = { 30 };
    for (DWORD n : b.ChunkBodies()) {
        // The 4 is the header of the following chunk; for the last chunk it is the empty header
        // that closes the file.
        anExpected.push_back(n + 4);
    }
    EXPECT_EQ(file.anReads, anExpected);
    // Ending exactly at the file size shows that no byte was left unread.
    EXPECT_EQ(file.nPos, file.aBytes.size());
}

// Palette records change the player's palette only; each row: records, then the palette.
TEST_F(TsMveRecordsTest, PaletteTable)
{
    struct Row {
        const char* szCase;
        std::function<void(MveBuilder&)> fnRecords;
        int nStep; // the first step's answer
        std::function<void(const BYTE*)> fnCheck;
    };
    auto entry = [](const BYTE* p, int i) {
        return std::vector<int> { p[3 * i], p[3 * i + 1], p[3 * i + 2] };
    };
    const std::vector<Row> aRows = {
        { "12: first 250, count 10",
            [](MveBuilder& b) {
                std::vector<BYTE> a;
                for (int i = 0; i < 30; i++) {
                    a.push_back(static_cast<BYTE>(i + 1));
                }
                // Only entries 250 to 255 exist, so six of the ten triples are stored: entry 250
                // gets 1, 2, 3 and entry 255 gets 16, 17, 18. The other four must be dropped, not
                // wrapped round to entry 0.
                b.Palette(250, 10, a);
            },
            0,
            [&](const BYTE* p) {
                EXPECT_EQ(entry(p, 249), (std::vector<int> { 0, 0, 0 }));
                for (int i = 0; i < 6; i++) {
                    EXPECT_EQ(entry(p, 250 + i), (std::vector<int> { 3 * i + 1, 3 * i + 2, 3 * i + 3 }));
                }
            } },
        { "12: count 4 with 9 bytes", [](MveBuilder& b) { b.Palette(0, 4, std::vector<BYTE>(9, 5)); }, -8,
            nullptr },
        { "13: masks 0x05 and 0x80",
            [](MveBuilder& b) {
                std::vector<BYTE> aMask(32, 0);
                // One bit stands for one entry, lowest bit first: 0x05 in byte 0 selects entries 0
                // and 2, and 0x80 in byte 31 selects 31 * 8 + 7 = 255. Triples are used up by set
                // bits only, so entry 1 stays as it was.
                aMask[0] = 0x05;
                aMask[31] = 0x80;
                b.PaletteMasked(aMask, Triples({ 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
            },
            0,
            [&](const BYTE* p) {
                EXPECT_EQ(entry(p, 0), (std::vector<int> { 1, 2, 3 }));
                EXPECT_EQ(entry(p, 1), (std::vector<int> { 0, 0, 0 }));
                EXPECT_EQ(entry(p, 2), (std::vector<int> { 4, 5, 6 }));
                EXPECT_EQ(entry(p, 255), (std::vector<int> { 7, 8, 9 }));
            } },
        { "13: mask bits without their triples",
            [](MveBuilder& b) {
                // All 256 bits are set, which calls for 768 bytes of colour, and the record brings
                // three.
                std::vector<BYTE> aMask(32, 0xFF);
                b.PaletteMasked(aMask, Triples({ 1, 2, 3 }));
            },
            -8, nullptr },
        { "11: gradients A (base 0, 4 × 8) and B (base 32, 2 × 4)",
            [](MveBuilder& b) { b.Gradient(0, 4, 8, 32, 2, 4); }, 0,
            [&](const BYTE* p) {
                const int aRed[4] = { 0, 21, 42, 63 };
                // Blue is j * 63 / (columns - 1), then times 5 / 8, rounded down at each division.
                // With 8 columns, j = 5 gives 45 and then 28; with the 4 columns of gradient B, j
                // = 1 gives 21 and then 13.
                const int aBlueA[8] = { 0, 5, 11, 16, 22, 28, 33, 39 };
                for (int i = 0; i < 4; i++) {
                    for (int j = 0; j < 8; j++) {
                        EXPECT_EQ(entry(p, i * 8 + j), (std::vector<int> { aRed[i], 0, aBlueA[j] }));
                    }
                }
                const int aBlueB[4] = { 0, 13, 26, 39 };
                for (int i = 0; i < 2; i++) {
                    for (int j = 0; j < 4; j++) {
                        EXPECT_EQ(entry(p, 32 + i * 4 + j), (std::vector<int> { 0, i * 63, aBlueB[j] }));
                    }
                }
            } },
        { "11: one row; one entry per row; base 250 with 2 rows of 8",
            [](MveBuilder& b) { b.Gradient(0, 1, 4, 10, 3, 1).Gradient(250, 2, 8, 0, 0, 0); }, 0,
            [&](const BYTE* p) {
                EXPECT_EQ(entry(p, 0), (std::vector<int> { 0, 0, 0 }));
                EXPECT_EQ(entry(p, 3), (std::vector<int> { 0, 0, 39 }));
                EXPECT_EQ(entry(p, 10), (std::vector<int> { 0, 0, 0 }));
                EXPECT_EQ(entry(p, 12), (std::vector<int> { 0, 63, 0 }));
                EXPECT_EQ(entry(p, 250), (std::vector<int> { 0, 0, 0 }));
                // Entry 255 is column 5 of the first row, and 5 * 63 / 7 = 45 before the 5 / 8
                // scaling.
                EXPECT_EQ(entry(p, 255), (std::vector<int> { 0, 0, 45 * 5 / 8 }));
            } },
    };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        TearDown();
        SetUp();
        MveBuilder b = Start();
        row.fnRecords(b);
        // This show-frame record names no palette range, so it gives no reason for a palette call
        // of its own.
        b.ShowFrame().EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        EXPECT_EQ(MVE_StepMovie(), row.nStep);
        if (row.fnCheck) {
            row.fnCheck(MveTestPalette());
        }
        // Palette records alone call nobody.
        EXPECT_TRUE(capture.palettes.empty());
    }
}

// The calls of a show-frame record with palette fields (first 16, count 4) in an 8-bit movie.
TEST_F(TsMveRecordsTest, ShowFramePaletteOrderTable)
{
    struct Row {
        const char* szCase;
        BOOL bScreenTrueColor;
        BOOL bSkipMap;
        WORD nFirst;
        WORD nCount;
        BOOL bTrueColorMovie;
        const char* szTrace;
        BOOL bFirstBlack; // the first palette call carries black entries
    };
    // In the trace, P is a palette call with its first entry and count, and S is a shown frame.
    // With screen flag 0 the range goes black before the frame and gets its colours after it; with
    // flag 1 the colours are set once, before the frame. A range past entry 255 is cut, so 250
    // with count 10 becomes 250+6.
    const std::vector<Row> aRows = {
        { "screen flag 0", FALSE, FALSE, 16, 4, FALSE, "P16+4 S P16+4", TRUE },
        { "screen flag 1", TRUE, FALSE, 16, 4, FALSE, "P16+4 S", FALSE },
        { "skip map in this chunk", FALSE, TRUE, 16, 4, FALSE, "P16+4", FALSE },
        { "count 0", FALSE, FALSE, 16, 0, FALSE, "S", FALSE },
        { "true-colour movie", TRUE, FALSE, 16, 4, TRUE, "S", FALSE },
        { "first 250, count 10", FALSE, FALSE, 250, 10, FALSE, "P250+6 S P250+6", TRUE },
    };
    // Only 28 of the 32 bytes are listed; the language fills the rest with zeros.
    const BYTE aFormat555[32] = { 32, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0x00, 0x7C, 0, 0, 0xE0,
        0x03, 0, 0, 0x1F, 0, 0, 0 };
    for (const Row& row : aRows) {
        SCOPED_TRACE(row.szCase);
        TearDown();
        SetUp();
        MVE_SetScreenParams(640, 480, 640, 0, nullptr, 0, 0, nullptr, row.bScreenTrueColor);
        MVE_Reset(aFormat555);
        MveBuilder b = Start(40, 25, 1, static_cast<WORD>(row.bTrueColorMovie));
        std::vector<BYTE> aTriples;
        for (int i = 0; i < 30; i++) {
            // The values run from 10 to 39 and are never 0, so real colours can't be mistaken for
            // the black entries.
            aTriples.push_back(static_cast<BYTE>(10 + i));
        }
        b.Palette(row.nFirst, static_cast<WORD>(row.nCount > 10 ? 10 : row.nCount),
            std::vector<BYTE>(aTriples.begin(), aTriples.begin() + 3 * (row.nCount > 10 ? 10 : row.nCount)));
        if (row.bSkipMap) {
            b.SkipMap({ 0, 0 });
        }
        b.ShowFrame(row.nFirst, row.nCount).EndChunk().EndMovie();
        ASSERT_EQ(Prep(b.Bytes()), 0);
        EXPECT_EQ(MVE_StepMovie(), 0);
        EXPECT_EQ(capture.Trace(), row.szTrace);
        if (!capture.palettes.empty()) {
            const MvePaletteCall& first = capture.palettes.front();
            const MvePaletteCall& last = capture.palettes.back();
            // When there is just one palette call, first and last are the same call, so it must be
            // both not black and equal to the colours loaded.
            EXPECT_EQ(first.aEntries == std::vector<BYTE>(first.aEntries.size(), 0),
                static_cast<bool>(row.bFirstBlack));
            EXPECT_EQ(
                last.aEntries, std::vector<BYTE>(aTriples.begin(), aTriples.begin() + last.aEntries.size()));
        }
        int nShown = 0;
        MVE_GetFrameCounts(&nShown, nullptr);
        // The frame counts as shown even in the skip-map row, where no show call is made.
        EXPECT_EQ(nShown, 1);
    }
}

} // namespace
