// Movies shown through the stand-in movie screen (CMovieStandInEngine) on the test application's
// 2D display at 5-6-5, 24 and 32 bits.
//
// Headless (SDL's dummy driver): after every drawn frame the back surface equals a model of the
// screen: black, with each drawn rectangle holding the movie's frame converted to the surface
// (8-bit frames through the palette in force, 6-bit components to the surface's masks; true-colour
// 5-5-5 pixels as the decoder converts them at 16 bits, each component x 8 at 24 and 32 bits).
// Under Xvfb (SDL_VIDEODRIVER=x11, a 1024 x 768 x 24 screen; skipped elsewhere): the same movies
// in a 640 x 480 window, and after the last frame the window's pixels read back from the X server
// equal that model as the presenter widens it (5- and 6-bit components by bit replication).
#include "CSpriteFixture.h"
// Before the X headers, whose macros (Below) would meet its names.
#include "MveScenes.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CBiffWriter.h"
#include "CKeyFileWriter.h"
#include "CMovieStandInEngine.h"
#include "CTessel.h"
#include "XWindowGrab.h"
#include "MveBuilder.h"
#include "TsMve.h"
#include "TsMveTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/VirtualKeys.h"

namespace {

constexpr int SCREEN_W = 640;
constexpr int SCREEN_H = 480;

// A movie and what the player must show of it.
struct SOutputMovie {
    std::string sName;
    std::vector<BYTE> aFile;
    int nWidth = 0; // pixels
    int nHeight = 0;
    BOOL bTrueColour = FALSE;
    // Per shown frame: its pixels (8-bit: indexes; true colour: 5-5-5) and the palette in force
    // (6-bit components).
    std::vector<std::vector<WORD>> aFrames;
    std::vector<std::array<BYTE, 768>> aPalettes;
};

// The palette entry and the true-colour pixel whose conversions the tables name.
constexpr BYTE GREY_INDEX = 7;
constexpr BYTE GREY = 40;
constexpr WORD WHITE = 0x7FFF;

// Movies of 20 x 15 blocks (160 x 120) made record by record: frames of raw blocks (coding 11)
// and filled ones (coding 14) over the whole area, frames on a sub-area of odd width, frames
// that leave most blocks unchanged (coding 1), and (8-bit) a palette change between frames.
class CBlockMovie {
public:
    static constexpr int BW = 20;
    static constexpr int BH = 15;

    explicit CBlockMovie(BOOL bTrueColour)
        : m_bTrueColour(bTrueColour)
        , m_aFrame(BW * 8 * BH * 8, 0)
    {
        m_builder.Timer(8333, 8).VideoBuffers(BW, BH, 1, bTrueColour ? 1 : 0).EndChunk();
        m_palette.fill(0);
    }

    // One frame: the area (blocks) and a coding per block of it (11 raw, 14 filled, 1 unchanged),
    // with the colour function giving the pixels (8-bit: indexes; true colour: 5-5-5); with a
    // palette record first when aPalette is given.
    template <typename FN>
    void Frame(int bx, int by, int bw, int bh, const std::vector<int>& anCodings, FN colour,
        const std::vector<BYTE>* pTriples = nullptr)
    {
        std::vector<BYTE> aMap((static_cast<size_t>(bw) * bh + 1) / 2, 0);
        std::vector<BYTE> aMain;
        auto put = [&](WORD w) {
            aMain.push_back(static_cast<BYTE>(w));
            if (m_bTrueColour) {
                aMain.push_back(static_cast<BYTE>(w >> 8));
            }
        };
        for (int i = 0; i < bw * bh; i++) {
            const int nCoding = anCodings[static_cast<size_t>(i) % anCodings.size()];
            aMap[i / 2] |= static_cast<BYTE>(nCoding << (4 * (i % 2)));
            const int x0 = (bx + i % bw) * 8;
            const int y0 = (by + i / bw) * 8;
            if (nCoding == 14) {
                const WORD c = colour(x0, y0);
                put(c);
                for (int y = 0; y < 8; y++) {
                    for (int x = 0; x < 8; x++) {
                        Pixel(x0 + x, y0 + y) = c;
                    }
                }
            } else if (nCoding == 11) {
                for (int y = 0; y < 8; y++) {
                    for (int x = 0; x < 8; x++) {
                        const WORD c = colour(x0 + x, y0 + y);
                        put(c);
                        Pixel(x0 + x, y0 + y) = c;
                    }
                }
            }
        }
        std::vector<BYTE> aData;
        if (m_bTrueColour) {
            MveBuilder::Put16(aData, static_cast<DWORD>(2 + aMain.size())); // no second stream
        }
        aData.insert(aData.end(), aMain.begin(), aMain.end());
        m_builder.StartAudio();
        if (pTriples != nullptr) {
            m_builder.Palette(0, 256, *pTriples);
            std::memcpy(m_palette.data(), pTriples->data(), 768);
        }
        m_builder.Map(aMap).Video(17, 3, static_cast<WORD>(bx), static_cast<WORD>(by), static_cast<WORD>(bw),
            static_cast<WORD>(bh), 0, aData);
        if (pTriples != nullptr) {
            m_builder.ShowFrame(0, 256);
        } else {
            m_builder.ShowFrame();
        }
        m_builder.EndChunk();
        m_out.aFrames.push_back(m_aFrame);
        m_out.aPalettes.push_back(m_palette);
    }

    SOutputMovie Finish(const char* szName)
    {
        m_out.sName = szName;
        m_out.aFile = m_builder.EndMovie().Bytes();
        m_out.nWidth = BW * 8;
        m_out.nHeight = BH * 8;
        m_out.bTrueColour = m_bTrueColour;
        return m_out;
    }

private:
    WORD& Pixel(int x, int y) { return m_aFrame[static_cast<size_t>(y) * BW * 8 + x]; }

    BOOL m_bTrueColour;
    MveBuilder m_builder;
    std::vector<WORD> m_aFrame;
    std::array<BYTE, 768> m_palette;
    SOutputMovie m_out;
};

std::vector<BYTE> TsMveOutputTriples(int nSeed)
{
    std::vector<BYTE> a(768);
    for (int i = 0; i < 256; i++) {
        a[3 * i] = static_cast<BYTE>((i * 5 + nSeed) & 63);
        a[3 * i + 1] = static_cast<BYTE>((i * 3 + nSeed * 7) & 63);
        a[3 * i + 2] = static_cast<BYTE>((i + nSeed * 13) & 63);
    }
    a[3 * GREY_INDEX] = a[3 * GREY_INDEX + 1] = a[3 * GREY_INDEX + 2] = GREY;
    return a;
}

SOutputMovie EightBitMovie()
{
    CBlockMovie m(FALSE);
    const std::vector<BYTE> aFirst = TsMveOutputTriples(1);
    const std::vector<BYTE> aSecond = TsMveOutputTriples(9);
    auto pattern = [](int nSeed) {
        return [nSeed](int x, int y) -> WORD {
            const WORD w = static_cast<WORD>((x * 7 + y * 13 + nSeed) & 0xFF);
            return ((x / 8 + y / 8) % 5 == 0) ? GREY_INDEX : w;
        };
    };
    m.Frame(0, 0, CBlockMovie::BW, CBlockMovie::BH, { 11, 11, 14 }, pattern(0), &aFirst);
    m.Frame(3, 2, 5, 4, { 11, 14 }, pattern(50)); // an odd-width sub-area
    m.Frame(0, 0, CBlockMovie::BW, CBlockMovie::BH, { 1, 1, 1, 14 }, pattern(90));
    m.Frame(0, 0, CBlockMovie::BW, CBlockMovie::BH, { 14, 1 }, pattern(130), &aSecond);
    m.Frame(7, 9, 3, 5, { 11 }, pattern(170));
    return m.Finish("8-bit");
}

SOutputMovie TrueColourMovie()
{
    CBlockMovie m(TRUE);
    auto pattern = [](int nSeed) {
        return [nSeed](int x, int y) -> WORD {
            const WORD w = static_cast<WORD>((x * 331 + y * 1031 + nSeed * 7919) & 0x7FFF);
            return ((x / 8 + y / 8) % 4 == 0) ? WHITE : w;
        };
    };
    m.Frame(0, 0, CBlockMovie::BW, CBlockMovie::BH, { 11, 14, 11 }, pattern(0));
    m.Frame(5, 3, 7, 3, { 14, 11 }, pattern(1)); // an odd-width sub-area
    m.Frame(0, 0, CBlockMovie::BW, CBlockMovie::BH, { 1, 14, 1 }, pattern(2));
    m.Frame(2, 8, 1, 6, { 11 }, pattern(3));
    return m.Finish("true colour");
}

// A named movie of the writer's scenes: M8 (8-bit, palettes through three records, entry
// (40, 40, 40), odd-width sub-areas) or M16 (true colour with white 0x7FFF).
SOutputMovie SceneMovie(const char* szName)
{
    SMveSceneMovie scene;
    std::string sError;
    const BOOL bMade = std::string(szName) == "M8" ? MveMakeM8(scene, sError) : MveMakeM16(scene, sError);
    EXPECT_TRUE(bMade) << sError;
    SOutputMovie movie;
    movie.sName = szName;
    movie.aFile = scene.aFile;
    movie.nWidth = scene.movie.nBlocksWide * 8;
    movie.nHeight = scene.movie.nBlocksHigh * 8;
    movie.bTrueColour = scene.movie.bTrueColour;
    movie.aFrames = scene.aFrames;
    movie.aPalettes = scene.aPalettes;
    if (movie.aPalettes.size() < movie.aFrames.size()) {
        movie.aPalettes.resize(movie.aFrames.size());
    }
    return movie;
}

// The surface value of a movie pixel, from the pixel-format rules alone.
DWORD Convert(const SOutputMovie& movie, size_t nFrame, WORD wPixel, EVidFormat eFormat)
{
    unsigned r, g, b; // 8-bit components at 24/32 bits
    if (!movie.bTrueColour) {
        const BYTE* p = &movie.aPalettes[nFrame][3 * (wPixel & 0xFF)];
        if (eFormat == EVidFormat::RGB565) {
            return ((p[0] << 10) & 0xF800u) | ((p[1] << 5) & 0x07E0u) | ((p[2] >> 1) & 0x001Fu);
        }
        r = (p[0] << 2) & 0xFFu;
        g = (p[1] << 2) & 0xFFu;
        b = (p[2] << 2) & 0xFFu;
    } else {
        const unsigned r5 = (wPixel >> 10) & 31u;
        const unsigned g5 = (wPixel >> 5) & 31u;
        const unsigned b5 = wPixel & 31u;
        if (eFormat == EVidFormat::RGB565) {
            return (r5 << 11) | (g5 << 6) | b5;
        }
        r = r5 * 8;
        g = g5 * 8;
        b = b5 * 8;
    }
    return (r << 16) | (g << 8) | b;
}

void Store(std::vector<BYTE>& aImage, int nBytes, int x, int y, DWORD dw)
{
    BYTE* p = &aImage[(static_cast<size_t>(y) * SCREEN_W + x) * nBytes];
    for (int i = 0; i < nBytes; i++) {
        p[i] = static_cast<BYTE>(dw >> (8 * i));
    }
}

// The screen's colour as the presenter widens a surface value: 0x00RRGGBB.
DWORD Widen(const std::vector<BYTE>& aImage, int nBytes, size_t nPixel)
{
    const BYTE* p = &aImage[nPixel * nBytes];
    if (nBytes == 2) {
        const unsigned w = p[0] | (p[1] << 8);
        const unsigned r = (w >> 11) & 31u;
        const unsigned g = (w >> 5) & 63u;
        const unsigned b = w & 31u;
        return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16);
}

class TsMveOutputTest : public CSpriteFixture {
protected:
    void SetUp() override
    {
        MveTestReset();
        MveTestSetClock(&m_clock);
        CSpriteFixture::SetUp();
    }
    void TearDown() override
    {
        CSpriteFixture::TearDown();
        MveTestReset();
    }

    // Plays the movie on the active display through the stand-in engine, one step at a time,
    // checking the back surface after every drawn frame against the model (the movie is
    // centred). The engine is given the movie's bytes, or the name of the resource that holds
    // them. Answers the model of the screen after the last frame.
    std::vector<BYTE> PlayAndCheck(const SOutputMovie& movie, const char* szResource = nullptr)
    {
        const int nBytes = BytesPerPixel();
        std::vector<BYTE> aModel(static_cast<size_t>(SCREEN_W) * SCREEN_H * nBytes, 0);
        // A noisy surface: the stand-in clears it as the movie starts.
        FillPattern(CVIDOMN_SURFACE_BACK, PATTERN_NOISE, 5);
        std::unique_ptr<CMovieStandInEngine> pEngine = szResource != nullptr
            ? std::make_unique<CMovieStandInEngine>(CResRef(szResource), m_pEngine.get())
            : std::make_unique<CMovieStandInEngine>(movie.aFile, m_pEngine.get());
        CMovieStandInEngine& engine = *pEngine;
        engine.m_bSound = FALSE;
        EXPECT_TRUE(engine.SelectVideoMode(0));
        Tessel().SelectEngine(&engine);
        EXPECT_EQ(engine.GetPrepResult(), 0);
        const int x0 = (SCREEN_W - movie.nWidth) / 2;
        const int y0 = (SCREEN_H - movie.nHeight) / 2;
        size_t nShown = 0;
        for (int nStep = 0; nStep < 1000 && !engine.IsFinished(); nStep++) {
            engine.TimerSynchronousUpdate();
            if (engine.GetFramesDrawn() == nShown) {
                continue;
            }
            EXPECT_EQ(engine.GetFramesDrawn(), nShown + 1) << "one frame a step";
            if (nShown >= movie.aFrames.size()) {
                ADD_FAILURE() << "more frames than the movie holds";
                break;
            }
            SCOPED_TRACE("frame " + std::to_string(nShown + 1));
            const RECT r = CMovieStandInEngine::LastDrawnRect();
            if (nShown == 0) {
                EXPECT_EQ(r.left, x0);
                EXPECT_EQ(r.top, y0);
                EXPECT_EQ(r.right, x0 + movie.nWidth);
                EXPECT_EQ(r.bottom, y0 + movie.nHeight);
            }
            EXPECT_TRUE(
                r.left >= x0 && r.top >= y0 && r.right <= x0 + movie.nWidth && r.bottom <= y0 + movie.nHeight)
                << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom
                << ") outside the movie";
            if (nShown < 2) {
                std::fill(aModel.begin(), aModel.end(), 0); // the first two frames clear the surface
            }
            const std::vector<WORD>& aFrame = movie.aFrames[nShown];
            for (LONG y = std::max<LONG>(r.top, y0); y < r.bottom && y < y0 + movie.nHeight; y++) {
                for (LONG x = std::max<LONG>(r.left, x0); x < r.right && x < x0 + movie.nWidth; x++) {
                    const WORD w = aFrame[static_cast<size_t>(y - y0) * movie.nWidth + (x - x0)];
                    Store(aModel, nBytes, x, y, Convert(movie, nShown, w, Format()));
                }
            }
            const std::vector<BYTE>& aSurface = Surface(CVIDOMN_SURFACE_BACK);
            EXPECT_EQ(aSurface.size(), aModel.size());
            for (size_t i = 0; i < aModel.size() && i < aSurface.size(); i++) {
                if (aSurface[i] != aModel[i]) {
                    const size_t nPixel = i / nBytes;
                    ADD_FAILURE() << "first difference at (" << nPixel % SCREEN_W << ", " << nPixel / SCREEN_W
                                  << ") byte " << i % nBytes << ": " << int(aSurface[i])
                                  << " on the surface, " << int(aModel[i]) << " expected";
                    break;
                }
            }
            nShown++;
        }
        EXPECT_TRUE(engine.IsFinished());
        EXPECT_EQ(engine.GetResult(), MVE_ERR_EOF);
        EXPECT_EQ(nShown, movie.aFrames.size());
        // The movie over, the next asynchronous update hands over to the next engine.
        engine.TimerAsynchronousUpdate();
        EXPECT_EQ(Tessel().m_pActiveEngine, m_pEngine.get());
        return aModel;
    }

    CTestTessel& Tessel() { return *static_cast<CTestTessel*>(g_pTessel); }

    CMveTestClock m_clock;
};

// The conversions the tables name, on their own: the palette entry (40, 40, 40) and the
// true-colour white.
TEST(TsMveOutputConversionTest, NamedColours)
{
    SOutputMovie grey;
    grey.aPalettes.resize(1);
    grey.aPalettes[0].fill(0);
    grey.aPalettes[0][3 * GREY_INDEX] = grey.aPalettes[0][3 * GREY_INDEX + 1]
        = grey.aPalettes[0][3 * GREY_INDEX + 2] = GREY;
    SOutputMovie white;
    white.bTrueColour = TRUE;
    struct {
        const SOutputMovie* pMovie;
        WORD wPixel;
        EVidFormat eFormat;
        DWORD dwSurface;
        DWORD dwScreen;
    } const aCases[] = {
        { &grey, GREY_INDEX, EVidFormat::RGB565, 0xA514, 0xA5A2A5 },
        { &grey, GREY_INDEX, EVidFormat::BPP24, 0xA0A0A0, 0xA0A0A0 },
        { &grey, GREY_INDEX, EVidFormat::BPP32, 0xA0A0A0, 0xA0A0A0 },
        { &white, WHITE, EVidFormat::RGB565, 0xFFDF, 0xFFFBFF },
        { &white, WHITE, EVidFormat::BPP24, 0xF8F8F8, 0xF8F8F8 },
        { &white, WHITE, EVidFormat::BPP32, 0xF8F8F8, 0xF8F8F8 },
    };
    for (const auto& c : aCases) {
        const DWORD dw = Convert(*c.pMovie, 0, c.wPixel, c.eFormat);
        EXPECT_EQ(dw, c.dwSurface);
        const int nBytes = c.eFormat == EVidFormat::RGB565 ? 2 : 3;
        std::vector<BYTE> aImage(static_cast<size_t>(SCREEN_W) * SCREEN_H * nBytes, 0);
        Store(aImage, nBytes, 0, 0, dw);
        EXPECT_EQ(Widen(aImage, nBytes, 0), c.dwScreen);
    }
}

// Both kinds of movie on the three surfaces: every drawn frame is its rectangle of the movie,
// converted, and every pixel the movie never drew stays black. In a window, where presenting
// copies the back surface and leaves it as it was (full screen, a flip exchanges it with the
// front buffer).
TEST_F(TsMveOutputTest, FramesReachTheSurfaceConverted)
{
    const SOutputMovie aMovies[]
        = { SceneMovie("M8"), SceneMovie("M16"), EightBitMovie(), TrueColourMovie() };
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP24, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat, FALSE);
        for (const SOutputMovie& movie : aMovies) {
            SCOPED_TRACE(movie.sName);
            PlayAndCheck(movie);
        }
        Deactivate();
    }
}

// The palette table follows the back surface's masks: (40, 40, 40) is 0xA514 at 5-6-5 and
// 0xA0A0A0 at 24 and 32 bits.
TEST_F(TsMveOutputTest, PaletteTableFollowsTheSurface)
{
    const SOutputMovie movie = EightBitMovie();
    for (auto [eFormat, dwGrey] : { std::pair { EVidFormat::RGB565, DWORD { 0xA514 } },
             std::pair { EVidFormat::BPP24, DWORD { 0xA0A0A0 } },
             std::pair { EVidFormat::BPP32, DWORD { 0xA0A0A0 } } }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat, FALSE);
        CMovieStandInEngine engine(movie.aFile, m_pEngine.get());
        engine.m_bSound = FALSE;
        ASSERT_TRUE(engine.SelectVideoMode(0));
        Tessel().SelectEngine(&engine);
        engine.TimerSynchronousUpdate();
        ASSERT_EQ(engine.GetFramesDrawn(), 1u);
        EXPECT_EQ(CMovieStandInEngine::PaletteTable()[GREY_INDEX], dwGrey);
        Tessel().SelectEngine(m_pEngine.get());
        Deactivate();
    }
}

// Escape or a click ends the movie at the next step, nothing more is drawn, and the next engine
// follows; a movie that cannot be had (no such resource) goes straight on.
TEST_F(TsMveOutputTest, EndedByTheViewerOrMissing)
{
    Activate(EVidFormat::RGB565, FALSE);
    const SOutputMovie movie = EightBitMovie();
    for (int nCase = 0; nCase < 3; nCase++) {
        SCOPED_TRACE(nCase);
        std::unique_ptr<CMovieStandInEngine> pEngine = nCase < 2
            ? std::make_unique<CMovieStandInEngine>(movie.aFile, m_pEngine.get())
            : std::make_unique<CMovieStandInEngine>(CResRef("NOMOVIE"), m_pEngine.get());
        pEngine->m_bSound = FALSE;
        ASSERT_TRUE(pEngine->SelectVideoMode(0));
        Tessel().SelectEngine(pEngine.get());
        if (nCase < 2) {
            pEngine->TimerSynchronousUpdate();
            EXPECT_EQ(pEngine->GetFramesDrawn(), 1u);
            if (nCase == 0) {
                pEngine->GetVirtualKeysFlags()[0] = VK_ESCAPE;
                pEngine->OnKeyDown(1);
            } else {
                EXPECT_TRUE(pEngine->CheckMouseLButton());
                pEngine->OnLButtonDown(10, 10);
            }
            EXPECT_FALSE(pEngine->IsFinished());
            pEngine->TimerSynchronousUpdate();
            EXPECT_EQ(pEngine->GetResult(), 1);
            pEngine->TimerSynchronousUpdate();
            EXPECT_EQ(pEngine->GetFramesDrawn(), 1u);
        } else {
            EXPECT_EQ(pEngine->GetResult(), MVE_ERR_IO);
        }
        EXPECT_TRUE(pEngine->IsFinished());
        pEngine->TimerAsynchronousUpdate();
        EXPECT_EQ(Tessel().m_pActiveEngine, m_pEngine.get());
    }
    Deactivate();
}

// The movie as a plain resource of type 2 in an archive of the key, demanded through the
// resource manager and played from memory.
class TsMveOutputResourceTest : public TsMveOutputTest {
protected:
    void BeforeStart() override
    {
        m_movie = EightBitMovie();
        CBiffWriter archive;
        CKeyFileWriter key;
        CWriteStream bif;
        CWriteStream out;
        std::string sError;
        DWORD nIndex = 0;
        DWORD nArchive = 0;
        DWORD nLocator = 0;
        ASSERT_TRUE(archive.AddFile(CMovieStandInEngine::RES_TYPE_MOVIE, m_movie.aFile.data(),
            static_cast<DWORD>(m_movie.aFile.size()), &nIndex, sError))
            << sError;
        ASSERT_TRUE(archive.Write(bif, sError)) << sError;
        const std::vector<BYTE> aBif(bif.Data(), bif.Data() + bif.Size());
        ASSERT_TRUE(WriteFile("hd0:\\data\\MOVIES.bif", aBif));
        ASSERT_TRUE(key.AddArchive("data\\MOVIES.bif", static_cast<DWORD>(aBif.size()),
            CKeyFileWriter::LOCATION_HD0, &nArchive, sError))
            << sError;
        ASSERT_TRUE(CKeyFileWriter::MakeLocator(nArchive, 0, nIndex, nLocator));
        ASSERT_TRUE(key.AddResource("TESTMOV", CMovieStandInEngine::RES_TYPE_MOVIE, nLocator, sError))
            << sError;
        ASSERT_TRUE(key.Write(out, sError)) << sError;
        ASSERT_TRUE(WriteKey(std::vector<BYTE>(out.Data(), out.Data() + out.Size())));
    }

    SOutputMovie m_movie;
};

TEST_F(TsMveOutputResourceTest, DemandedMoviePlays)
{
    Activate(EVidFormat::BPP32, FALSE);
    PlayAndCheck(m_movie, "TESTMOV");
    Deactivate();
}

// The demo data set, built by tkpack into the current folder (the ctest tessel_movie.demoset runs
// this program there; skipped elsewhere): its archives and key take the place of the fixture's.
class TsMveOutputDemoSetTest : public TsMveOutputTest {
protected:
    static std::vector<BYTE> Read(const std::filesystem::path& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    void BeforeStart() override
    {
        if (!std::filesystem::exists("Tessel.key") || !std::filesystem::is_directory("data")) {
            return;
        }
        for (const char* szDrive : { "data", "cd1/data" }) {
            if (!std::filesystem::is_directory(szDrive)) {
                continue;
            }
            for (const auto& entry : std::filesystem::directory_iterator(szDrive)) {
                const std::string sTarget = std::string(szDrive[0] == 'c' ? "cd1:\\data\\" : "hd0:\\data\\")
                    + entry.path().filename().string();
                ASSERT_TRUE(WriteFile(sTarget, Read(entry.path()))) << sTarget;
            }
        }
        ASSERT_TRUE(WriteKey(Read("Tessel.key")));
        m_bDemoSet = TRUE;
    }

    BOOL m_bDemoSet = FALSE;
};

// The demo movie plays to its end: 150 frames drawn, none dropped with the test clock, and the
// palette table holds the movie's palette as the surface stores it.
TEST_F(TsMveOutputDemoSetTest, DemoMoviePlaysToItsEnd)
{
    if (!m_bDemoSet) {
        GTEST_SKIP() << "runs in the folder of a built demo data set";
    }
    if (Dimm().GetResID(CResRef("DEMOMOV"), CMovieStandInEngine::RES_TYPE_MOVIE) == 0xFFFFFFFF) {
        GTEST_SKIP() << "the demo data set has no demo movie";
    }
    Activate(EVidFormat::BPP32, FALSE);
    CMovieStandInEngine engine(CResRef("DEMOMOV"), m_pEngine.get());
    engine.m_bSound = FALSE;
    ASSERT_TRUE(engine.SelectVideoMode(0));
    Tessel().SelectEngine(&engine);
    ASSERT_EQ(engine.GetPrepResult(), 0);
    for (int nStep = 0; nStep < 1000 && !engine.IsFinished(); nStep++) {
        engine.TimerSynchronousUpdate();
    }
    EXPECT_EQ(engine.GetResult(), MVE_ERR_EOF);
    EXPECT_EQ(engine.GetFramesDrawn(), 150u);
    int nShown = 0;
    int nDropped = 0;
    MVE_GetFrameCounts(&nShown, &nDropped);
    EXPECT_EQ(nShown, 150);
    EXPECT_EQ(nDropped, 0);
    const BYTE* pPalette = MveTestPalette();
    for (int i = 0; i < 256; i++) {
        const DWORD dw = (static_cast<DWORD>(pPalette[3 * i] << 2) << 16)
            | (static_cast<DWORD>(pPalette[3 * i + 1] << 2) << 8)
            | static_cast<DWORD>(pPalette[3 * i + 2] << 2);
        EXPECT_EQ(CMovieStandInEngine::PaletteTable()[i], dw) << "entry " << i;
    }
    Tessel().SelectEngine(m_pEngine.get());
    Deactivate();
}

// Under Xvfb: in a 640 x 480 window at 5-6-5 and 32 bits, after the last frame the window holds
// the model of the screen as the presenter widens it.
class TsMveOutputXvfbTest : public TsMveOutputTest {
protected:
    void SetUp() override
    {
        if (!OnX11()) {
            GTEST_SKIP() << "needs an X display (SDL_VIDEODRIVER=x11)";
        }
        TsMveOutputTest::SetUp();
    }
};

TEST_F(TsMveOutputXvfbTest, WindowShowsTheLastFrame)
{
    const SOutputMovie aMovies[] = { SceneMovie("M8"), SceneMovie("M16") };
    for (EVidFormat eFormat : { EVidFormat::RGB565, EVidFormat::BPP32 }) {
        SCOPED_TRACE(VidFormatName(eFormat));
        Activate(eFormat, FALSE);
        for (const SOutputMovie& movie : aMovies) {
            SCOPED_TRACE(movie.sName);
            const std::vector<BYTE> aModel = PlayAndCheck(movie);
            const std::vector<DWORD> aGrabbed = GrabWindow(SCREEN_W, SCREEN_H);
            ASSERT_EQ(aGrabbed.size(), static_cast<size_t>(SCREEN_W) * SCREEN_H)
                << "the window could not be read from the X server";
            for (size_t i = 0; i < aGrabbed.size(); i++) {
                const DWORD dw = Widen(aModel, BytesPerPixel(), i);
                if (aGrabbed[i] != dw) {
                    FAIL() << "first difference at (" << i % SCREEN_W << ", " << i / SCREEN_W << "): 0x"
                           << std::hex << aGrabbed[i] << " on the screen, 0x" << dw << " expected";
                }
            }
        }
        Deactivate();
    }
}

} // namespace
