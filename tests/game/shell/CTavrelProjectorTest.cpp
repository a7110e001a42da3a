// The movie screen on the game's application object: a game folder with a key file, a movie
// archive of short movies made by the movie writer (flat fills, palette and hi-colour ones), the
// replacement table MVESND, subtitle tables and a talk table; a 2D display on mode 0 (SDL's dummy
// driver) with a plain screen S active before the movies; the movie player's clock under the
// test's control, so no step waits.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "C2DAWriter.h"
#include "CBiffFile.h"
#include "CBiffWriter.h"
#include "CKeyFileWriter.h"
#include "CMovieSubtitles.h"
#include "CMveWriter.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelProjector.h"
#include "CTavrelTessel.h"
#include "CTestEngine.h"
#include "CTlkWriter.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "FontBamBuilder.h"
#include "STR_RES.h"
#include "ShellFixture.h"
#include "TavrelGL.h"
#include "TsMve.h"
#include "TsMveTestHooks.h"
#include "TsUtil.h"
#include "dx/DDrawTestHooks.h"
#include "stream/CWriteStream.h"
#include "win32/Ini.h"
#include "win32/Rect.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"
#include <algorithm>
#include <cstring>

namespace {

constexpr WORD TYPE_MVE = 2;
constexpr int MOVIE_W = 32; // pixels (4 x 3 blocks)
constexpr int MOVIE_H = 24;
constexpr int MOVIE_FRAMES = 3;
// Decoder steps after which a movie of MOVIE_FRAMES frames has surely ended.
constexpr int MAX_STEPS = 40;

// The text strrefs of the talk table.
constexpr DWORD STR_FIRST = 1;
constexpr DWORD STR_SECOND = 2;
constexpr DWORD STR_THIRD = 3;
constexpr DWORD STR_LONG = 4;

// A movie of flat frames: palette movies fill with index nColour + frame (the palette holds a
// ramp), hi-colour ones with the 5-5-5 colour nColour + frame.
std::vector<BYTE> MakeMovie(BOOL bHiColor, WORD nColour)
{
    SMveMovie movie;
    movie.nBlocksWide = MOVIE_W / 8;
    movie.nBlocksHigh = MOVIE_H / 8;
    movie.bTrueColour = bHiColor;
    if (!bHiColor) {
        SMvePaletteChange palette;
        palette.nOpcode = 12;
        palette.nFirst = 0;
        for (int i = 0; i < 256; i++) {
            palette.aRgb.push_back(static_cast<BYTE>(i % 64));
            palette.aRgb.push_back(static_cast<BYTE>((i * 2) % 64));
            palette.aRgb.push_back(static_cast<BYTE>((i * 3) % 64));
        }
        movie.aStartPalette.push_back(palette);
    }
    for (int f = 0; f < MOVIE_FRAMES; f++) {
        SMveMovieFrame frame;
        frame.aPixels.assign(static_cast<size_t>(MOVIE_W) * MOVIE_H, static_cast<WORD>(nColour + f));
        movie.aFrames.push_back(frame);
    }
    std::vector<BYTE> aFile;
    std::array<std::vector<BYTE>, 16> aReference;
    std::string sError;
    EXPECT_TRUE(CMveWriter::WriteMovie(movie, aFile, aReference, sError)) << sError;
    return aFile;
}

std::vector<BYTE> TavrelProjectorBytes(const CWriteStream& out)
{
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

void TavrelProjectorWriteBytes(const std::filesystem::path& path, const std::vector<BYTE>& aBytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(aBytes.data()), static_cast<std::streamsize>(aBytes.size()));
}

std::vector<BYTE> TavrelProjectorTable(const std::vector<std::string>& aColumns,
    const std::vector<std::pair<std::string, std::vector<std::string>>>& aRows)
{
    C2DAWriter table;
    std::string sError;
    EXPECT_TRUE(table.SetDefault("*", sError)) << sError;
    EXPECT_TRUE(table.SetColumns(aColumns, sError)) << sError;
    for (const auto& row : aRows) {
        EXPECT_TRUE(table.AddRow(row.first, row.second, sError)) << sError;
    }
    CWriteStream out;
    EXPECT_TRUE(table.Write(out, sError)) << sError;
    return TavrelProjectorBytes(out);
}

// Recorded OpenGL calls (the movie screen's OpenGL path draws only through the entry table).
std::vector<std::string> g_aGLCalls;
std::string Num(double d)
{
    char sz[32];
    snprintf(sz, sizeof(sz), "%g", d);
    return sz;
}
void RecClear(GLbitfield)
{
    g_aGLCalls.push_back("glClear");
}
void RecEnable(GLenum)
{
    g_aGLCalls.push_back("glEnable");
}
void RecBindTexture(GLenum, GLuint n)
{
    g_aGLCalls.push_back("glBindTexture " + std::to_string(n));
}
void RecTexParameterf(GLenum, GLenum, GLfloat)
{
    g_aGLCalls.push_back("glTexParameterf");
}
void RecPixelStorei(GLenum, GLint n)
{
    g_aGLCalls.push_back("glPixelStorei " + std::to_string(n));
}
void RecTexEnvf(GLenum, GLenum, GLfloat)
{
    g_aGLCalls.push_back("glTexEnvf");
}
void RecDisable(GLenum)
{
    g_aGLCalls.push_back("glDisable");
}
void RecColor4f(GLfloat, GLfloat, GLfloat, GLfloat)
{
    g_aGLCalls.push_back("glColor4f");
}
void RecTexSubImage2D(GLenum, GLint, GLint, GLint, GLsizei w, GLsizei h, GLenum, GLenum, const void*)
{
    g_aGLCalls.push_back("glTexSubImage2D " + std::to_string(w) + "x" + std::to_string(h));
}
void RecTexImage2D(GLenum, GLint, GLint, GLsizei w, GLsizei h, GLint, GLenum, GLenum, const void*)
{
    g_aGLCalls.push_back("glTexImage2D " + std::to_string(w) + "x" + std::to_string(h));
}
void RecBegin(GLenum)
{
    g_aGLCalls.push_back("glBegin");
}
void RecTexCoord2f(GLfloat s, GLfloat t)
{
    g_aGLCalls.push_back("t " + Num(s) + "," + Num(t));
}
void RecVertex3f(GLfloat x, GLfloat y, GLfloat)
{
    g_aGLCalls.push_back("v " + Num(x) + "," + Num(y));
}
void RecEnd()
{
    g_aGLCalls.push_back("glEnd");
}
GLenum RecGetError()
{
    return GL_NO_ERROR;
}

const SGLTable RECORDING_GL = { .glBegin = RecBegin,
    .glBindTexture = RecBindTexture,
    .glClear = RecClear,
    .glColor4f = RecColor4f,
    .glDisable = RecDisable,
    .glEnable = RecEnable,
    .glEnd = RecEnd,
    .glGetError = RecGetError,
    .glPixelStorei = RecPixelStorei,
    .glTexCoord2f = RecTexCoord2f,
    .glTexEnvf = RecTexEnvf,
    .glTexImage2D = RecTexImage2D,
    .glTexParameterf = RecTexParameterf,
    .glTexSubImage2D = RecTexSubImage2D,
    .glVertex3f = RecVertex3f };

} // namespace

class CTavrelProjectorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MveTestReset();
        MveTestSetClock(&m_clock);
        CTestCallLog::Clear();
        g_nRedrawCount = 2;
    }

    void TearDown() override
    {
        if (m_pApp != nullptr) {
            m_pApp->m_pActiveEngine = NULL;
        }
        m_pProjector.reset();
        m_pScreen.reset();
        delete g_pMovieSubtitles;
        g_pMovieSubtitles = NULL;
        if (m_pApp != nullptr) {
            if (m_bOwnGame) {
                delete m_pApp->m_pObjectGame;
                m_pApp->m_pObjectGame = NULL;
            }
            if (m_pMode != nullptr) {
                m_pMode->DeactivateVideoMode(NULL);
                m_pApp->cVideo.CleanUp();
            }
        }
        m_shell.Destroy();
        MveTestReset();
        ClearOpenGLEntryPoints();
    }

    std::filesystem::path Folder() const { return std::filesystem::path(m_shell.Folder().Path()); }

    // The game folder: the movie archive (every movie of m_aMovies), a second archive that is not
    // an archive at all (BROKEN), a movie whose archive the key lacks (NOARCH), MVESND, subtitle
    // tables, the talk table, the subtitle font and a sound.
    void WriteData()
    {
        std::string sError;
        CBiffWriter archive;
        CKeyFileWriter key;
        std::vector<std::pair<std::string, DWORD>> aIndexes;
        for (const auto& movie : m_aMovies) {
            DWORD nIndex = 0;
            ASSERT_TRUE(archive.AddFile(
                TYPE_MVE, movie.second.data(), static_cast<DWORD>(movie.second.size()), &nIndex, sError))
                << sError;
            aIndexes.emplace_back(movie.first, nIndex);
        }
        CWriteStream bif;
        ASSERT_TRUE(archive.Write(bif, sError)) << sError;
        const std::vector<BYTE> aBif = TavrelProjectorBytes(bif);
        TavrelProjectorWriteBytes(Folder() / "data" / "MOVIES.bif", aBif);
        DWORD nArchive = 0;
        ASSERT_TRUE(key.AddArchive("data\\MOVIES.bif", static_cast<DWORD>(aBif.size()),
            CKeyFileWriter::LOCATION_HD0, &nArchive, sError))
            << sError;
        for (const auto& entry : aIndexes) {
            DWORD nLocator = 0;
            ASSERT_TRUE(CKeyFileWriter::MakeLocator(nArchive, 0, entry.second, nLocator));
            ASSERT_TRUE(key.AddResource(entry.first, TYPE_MVE, nLocator, sError)) << sError;
        }
        // An archive the key lists whose file is not an archive.
        const std::vector<BYTE> aBroken(400, 0x5A);
        TavrelProjectorWriteBytes(Folder() / "data" / "BROKEN.bif", aBroken);
        DWORD nBroken = 0;
        ASSERT_TRUE(key.AddArchive("data\\BROKEN.bif", static_cast<DWORD>(aBroken.size()),
            CKeyFileWriter::LOCATION_HD0, &nBroken, sError))
            << sError;
        DWORD nLocator = 0;
        ASSERT_TRUE(CKeyFileWriter::MakeLocator(nBroken, 0, 0, nLocator));
        ASSERT_TRUE(key.AddResource("BROKEN", TYPE_MVE, nLocator, sError)) << sError;
        // A movie in an archive the key does not list: written in BROKEN, then its locator's
        // archive number patched to 40 (the writer refuses such an entry).
        ASSERT_TRUE(key.AddResource("NOARCH", TYPE_MVE, nLocator, sError)) << sError;
        CWriteStream out;
        ASSERT_TRUE(key.Write(out, sError)) << sError;
        std::vector<BYTE> aKey = TavrelProjectorBytes(out);
        const std::string sName("NOARCH\0\0", 8);
        auto it = std::search(aKey.begin(), aKey.end(), sName.begin(), sName.end());
        ASSERT_NE(it, aKey.end());
        const size_t nAt = static_cast<size_t>(it - aKey.begin()) + 8 + 2;
        ASSERT_LE(nAt + 4, aKey.size());
        DWORD nFar = 0;
        ASSERT_TRUE(CKeyFileWriter::MakeLocator(40, 0, 0, nFar));
        std::memcpy(&aKey[nAt], &nFar, 4);
        TavrelProjectorWriteBytes(Folder() / "Tessel.key", aKey);

        const std::filesystem::path override = Folder() / "override";
        TavrelProjectorWriteBytes(override / "MVESND.2DA",
            TavrelProjectorTable(
                { "OVERRIDE", "SOUND_OVERRIDE" }, { { "X", { "Y", "S2" } }, { "D", { "*", "*" } } }));
        TavrelProjectorWriteBytes(override / "X.2DA",
            TavrelProjectorTable({ "COUNT", "STRREF" }, { { "0", { "2", std::to_string(STR_FIRST) } } }));
        TavrelProjectorWriteBytes(override / "A.2DA",
            TavrelProjectorTable({ "COUNT", "STRREF" },
                { { "0", { "5", std::to_string(STR_FIRST) } }, { "1", { "0", std::to_string(STR_SECOND) } },
                    { "2", { "9", std::to_string(STR_THIRD) } } }));
        TavrelProjectorWriteBytes(override / "LOST.2DA",
            TavrelProjectorTable({ "COUNT", "STRREF" },
                { { "0", { "1", "7777" } }, { "1", { "3", std::to_string(STR_SECOND) } } }));
        TavrelProjectorWriteBytes(override / "S2.WAV", std::vector<BYTE>(64, 0));
        TavrelProjectorWriteBytes(override / "NORMAL.BAM", FontBamBuilder::Box().Bam());

        CTlkWriter tlk;
        DWORD nIndex = 0;
        for (const char* szText : { "zero", "First words", "Second words", "Third words",
                 "A subtitle long enough to need more than one line of the movie screen when it is laid out "
                 "in the "
                 "box font at six hundred and forty pixels, so that it wraps" }) {
            ASSERT_TRUE(tlk.AddEntry(1, szText, "", 0, 0, &nIndex, sError)) << sError;
        }
        CWriteStream talk;
        ASSERT_TRUE(tlk.Write(talk, sError)) << sError;
        TavrelProjectorWriteBytes(Folder() / "dialog.tlk", TavrelProjectorBytes(talk));
    }

    // The application on the folder: key, game object, talk table, a display at nBits on mode 0
    // with screen S active, and the movie screen.
    void Start(WORD nBits = 32)
    {
        // A window: presenting copies the back surface, so it keeps what was drawn.
        const BOOL bFullScreen = FALSE;
        m_aMovies.emplace_back("A", MakeMovie(FALSE, 10));
        m_aMovies.emplace_back("B", MakeMovie(FALSE, 20));
        m_aMovies.emplace_back("Q", MakeMovie(FALSE, 30));
        m_aMovies.emplace_back("Y", MakeMovie(FALSE, 40));
        m_aMovies.emplace_back("D", MakeMovie(FALSE, 50));
        m_aMovies.emplace_back("QVLOGO", MakeMovie(FALSE, 60));
        m_aMovies.emplace_back("INTRO", MakeMovie(TRUE, 0x1234));
        m_aMovies.emplace_back("OUTRO", MakeMovie(TRUE, 0x2345));
        m_aMovies.emplace_back("ENDCRDIT", MakeMovie(TRUE, 0x3456));
        m_aMovies.emplace_back("LOST", MakeMovie(FALSE, 70));
        WriteData();
        if (HasFatalFailure()) {
            return;
        }
        m_shell.Ini().Set("Alias", "HD0:", Folder().string() + "/");
        m_shell.Ini().Set("Program Options", "BitsPerPixel", nBits);
        // The frame positions below are those of a 640 x 480 screen.
        m_shell.Ini().Set("Program Options", "Resolution", 640);
        for (const auto& key : m_aIni) {
            m_shell.Ini().Set(key[0], key[1], key[2]);
        }
        m_pApp = &m_shell.Construct();
        m_pApp->Init();
        if (m_pApp->m_pObjectGame == NULL) {
            m_pApp->m_pObjectGame = new COmnGame();
            m_bOwnGame = TRUE;
        }
        STR_RES str;
        if (!m_pApp->GetTlkTable()->Fetch(STR_FIRST, str)) {
            ASSERT_TRUE(m_pApp->GetTlkTable()->AddTlkFile(
                CString((Folder() / "dialog.tlk").string().c_str()), 0, 0, TRUE));
        }
        PlDDrawSetRgb555(FALSE);
        m_pApp->m_bFullScreen = bFullScreen;
        ASSERT_TRUE(m_pApp->InitInstance(NULL, 1));
        m_pApp->m_bFullScreen = bFullScreen;
        m_pScreen = std::make_unique<CTestEngine>("S");
        ASSERT_TRUE(m_pScreen->SelectVideoMode(0));
        m_pApp->SelectEngine(m_pScreen.get());
        m_pMode = m_pApp->cVideo.GetVideoMode(0);
        ASSERT_NE(m_pMode, nullptr);
        ASSERT_EQ(m_pApp->GetCurrentVideoMode(), m_pMode);
        ASSERT_EQ(m_pApp->cVideo.GetBitsPerPixels(), nBits);
        HWND hWnd = m_pApp->GetWnd()->GetSafeHwnd();
        GetClientRect(hWnd, &m_pApp->m_rClient);
        POINT pt = { 0, 0 };
        ClientToScreen(hWnd, &pt);
        OffsetRect(&m_pApp->m_rClient, pt.x, pt.y);
        m_pProjector = std::make_unique<CTavrelProjector>();
        m_pScreen->ClearCalls();
    }

    CTavrelProjector& Projector() { return *m_pProjector; }
    CTavrelTessel& App() { return *m_pApp; }
    BOOL MovieScreenActive() { return m_pApp->m_pActiveEngine == m_pProjector.get(); }
    CString IniValue(const char* szSection, const char* szKey)
    {
        char sz[64] = {};
        GetPrivateProfileString(szSection, szKey, "", sz, sizeof(sz), App().GetIniFileName());
        return CString(sz);
    }
    DWORD ArchiveUsers()
    {
        CBiffFile* pBiff = App().cDimm.GetBiff(App().cDimm.GetResID(CResRef("A"), TYPE_MVE));
        return pBiff != nullptr ? pBiff->m_nUsers.load() : 0xFFFFFFFF;
    }
    // Decoder steps, as the main thread makes them while the movie screen is active, until the
    // queue has run out (or nSteps were made); answers the steps made.
    int StepToEnd(int nSteps = MAX_STEPS)
    {
        int n = 0;
        while (n < nSteps && !Projector().m_bFinished && MovieScreenActive()) {
            Projector().TimerSynchronousUpdate();
            n++;
        }
        return n;
    }
    // The locator of the movie playing.
    DWORD Locator(const char* szMovie) { return App().cDimm.GetResID(CResRef(szMovie), TYPE_MVE); }

    CMveTestClock m_clock;
    ShellFixture m_shell;
    CTavrelTessel* m_pApp = nullptr;
    BOOL m_bOwnGame = FALSE;
    CVidMode* m_pMode = nullptr;
    std::unique_ptr<CTestEngine> m_pScreen;
    std::unique_ptr<CTavrelProjector> m_pProjector;
    std::vector<std::pair<std::string, std::vector<BYTE>>> m_aMovies;
    std::vector<std::array<std::string, 3>> m_aIni;
};

// What PlayMovie does before any movie plays: the switch, the empty name, movies the key table or
// its archives do not have.
TEST_F(CTavrelProjectorTest, PlayMovieRefusesWhatCannotPlay)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    struct SCase {
        const char* szMovie;
        BOOL bDisable;
        INT nQueueAfter;
    } aCases[] = {
        { "A", TRUE, 1 }, // "Disable Movies": the queue stays [B]
        { "", FALSE, 1 }, // the empty name: nothing at all
        { "MISSING", FALSE, 0 }, // not in the key table: the queue is emptied, nothing else
        { "NOARCH", FALSE, 0 }, // its archive is not in the key table
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szMovie);
        App().m_bDisableMovies = c.bDisable;
        Projector().QueueMovie(CResRef("B"));
        Projector().PlayMovie(CResRef(c.szMovie));
        EXPECT_EQ(Projector().GetQueueLength(), c.nQueueAfter);
        EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
        EXPECT_EQ(m_pScreen->CountCalls("EngineDeactivated"), 0);
        EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 0);
        EXPECT_TRUE(Projector().m_sndOverride.m_cResRef.GetResRef().IsEmpty());
        EXPECT_EQ(IniValue("MOVIES", c.szMovie), CString(""));
        // QueueMovie does not look at the switch.
        Projector().QueueMovie(CResRef("Q"));
        EXPECT_EQ(Projector().GetQueueLength(), c.nQueueAfter + 1);
        Projector().PlayMovie(CResRef("")); // leaves the queue
        App().m_bDisableMovies = FALSE;
        Projector().PlayMovie(CResRef("MISSING")); // empties it
        EXPECT_EQ(Projector().GetQueueLength(), 0);
    }
}

// A hi-colour movie from screen S with a movie queued behind it: the screen takes over, plays
// both in turn, and hands back to S with everything it held given back.
TEST_F(CTavrelProjectorTest, PlaysTheQueueAndReturnsToTheScreenBefore)
{
    Start(32);
    ASSERT_FALSE(HasFatalFailure());
    const DWORD nUsersBefore = ArchiveUsers();
    Projector().QueueMovie(CResRef("B")); // dropped by PlayMovie
    Projector().PlayMovie(CResRef("INTRO"));
    Projector().QueueMovie(CResRef("Q"));
    ASSERT_TRUE(MovieScreenActive());
    EXPECT_EQ(Projector().pLastEngine, m_pScreen.get());
    EXPECT_EQ(Projector().GetQueueLength(), 1);
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 1);
    EXPECT_NE(Projector().m_pMovieFile, nullptr);
    EXPECT_EQ(Projector().m_nMovieResID, Locator("INTRO"));
    EXPECT_EQ(ArchiveUsers(), nUsersBefore + 1);
    EXPECT_FALSE(m_pMode->m_bPointerVisible);
    EXPECT_EQ(IniValue("MOVIES", "INTRO"), CString("1"));
    EXPECT_TRUE(Projector().m_bHiColor);
    // At 32 bits the player is reset to 5-5-5 hi-colour.
    EXPECT_EQ(Projector().m_pfMovie.dwFlags, static_cast<DWORD>(DDPF_RGB));
    EXPECT_EQ(Projector().m_pfMovie.dwRGBBitCount, 16u);
    EXPECT_EQ(Projector().m_pfMovie.dwRBitMask, 0x7C00u);
    EXPECT_EQ(Projector().m_pfMovie.dwGBitMask, 0x03E0u);
    EXPECT_EQ(Projector().m_pfMovie.dwBBitMask, 0x001Fu);
    EXPECT_EQ(m_pScreen->CountCalls("EngineDeactivated"), 1);

    // The movie's frames reach the back surface: the last one shown, centred, in its colour.
    Projector().TimerSynchronousUpdate();
    Projector().TimerSynchronousUpdate();
    {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        ASSERT_TRUE(m_pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        const int x = (640 - MOVIE_W) / 2 + 3;
        const int y = (480 - MOVIE_H) / 2 + 3;
        DWORD dw = 0;
        std::memcpy(&dw, static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        m_pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        int nShown = 0;
        int nDropped = 0;
        MVE_GetFrameCounts(&nShown, &nDropped);
        ASSERT_GE(nShown, 1);
        const WORD w = static_cast<WORD>(0x1234 + nShown - 1); // the last frame's 5-5-5 colour, widened
        const DWORD dwExpected
            = ((((w >> 10) & 31u) * 8) << 16) | ((((w >> 5) & 31u) * 8) << 8) | ((w & 31u) * 8);
        EXPECT_EQ(dw & 0xFFFFFF, dwExpected);
    }

    // INTRO ends: Q starts in the same screen without a switch.
    for (int n = 0; n < MAX_STEPS && Projector().m_nMovieResID == Locator("INTRO"); n++) {
        Projector().TimerSynchronousUpdate();
    }
    EXPECT_EQ(Projector().m_nMovieResID, Locator("Q"));
    EXPECT_TRUE(MovieScreenActive());
    EXPECT_EQ(Projector().pLastEngine, m_pScreen.get());
    EXPECT_EQ(m_pScreen->CountCalls("EngineActivated"), 0);
    EXPECT_FALSE(Projector().m_bHiColor);
    EXPECT_EQ(Projector().GetQueueLength(), 0);
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 1);
    EXPECT_EQ(ArchiveUsers(), nUsersBefore + 1);

    // Q ends: the next asynchronous tick selects S.
    StepToEnd();
    ASSERT_TRUE(Projector().m_bFinished);
    EXPECT_TRUE(MovieScreenActive());
    Projector().TimerAsynchronousUpdate();
    EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
    EXPECT_FALSE(Projector().m_bFinished);
    EXPECT_EQ(m_pScreen->CountCalls("EngineActivated"), 1);
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 0);
    EXPECT_TRUE(m_pMode->m_bPointerVisible);
    EXPECT_EQ(Projector().m_pMovieFile, nullptr);
    EXPECT_EQ(ArchiveUsers(), nUsersBefore);
    // A single-player game sends no signal.
    EXPECT_EQ(CTestCallLog::Count("CTavrelMessage::SendSignal S 1"), 0);
}

// At 16 bits a hi-colour movie gets the display's own masks.
TEST_F(CTavrelProjectorTest, HiColourMovieAt16BitsTakesTheDisplaysMasks)
{
    Start(16);
    ASSERT_FALSE(HasFatalFailure());
    Projector().PlayMovie(CResRef("OUTRO"));
    ASSERT_TRUE(MovieScreenActive());
    EXPECT_EQ(Projector().m_pfMovie.dwRGBBitCount, 16u);
    EXPECT_EQ(Projector().m_pfMovie.dwRBitMask, m_pMode->m_dwRBitMask);
    EXPECT_EQ(Projector().m_pfMovie.dwGBitMask, m_pMode->m_dwGBitMask);
    EXPECT_EQ(Projector().m_pfMovie.dwBBitMask, m_pMode->m_dwBBitMask);
    EXPECT_EQ(Projector().m_pfMovie.dwRBitMask, 0xF800u);
    StepToEnd();
    Projector().TimerAsynchronousUpdate();
    EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
}

// A new PlayMovie while a movie plays: the queue goes, the new movie starts at once in the same
// screen, and S still follows.
TEST_F(CTavrelProjectorTest, PlayMovieWhilePlayingStartsAtOnce)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Projector().PlayMovie(CResRef("A"));
    Projector().QueueMovie(CResRef("Q"));
    Projector().TimerSynchronousUpdate();
    Projector().PlayMovie(CResRef("B"));
    EXPECT_EQ(Projector().m_nMovieResID, Locator("B"));
    EXPECT_EQ(Projector().GetQueueLength(), 0);
    EXPECT_EQ(Projector().pLastEngine, m_pScreen.get());
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 1);
    StepToEnd();
    Projector().TimerAsynchronousUpdate();
    EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 0);
}

// An archive that the key lists and that exists but is not an archive: back to S at once, the
// queue kept, nothing held.
TEST_F(CTavrelProjectorTest, ArchiveThatDoesNotOpenReturnsAtOnce)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    const DWORD nBroken = Locator("BROKEN");
    CBiffFile* pBiff = App().cDimm.GetBiff(nBroken);
    ASSERT_NE(pBiff, nullptr);
    const DWORD nUsers = pBiff->m_nUsers.load();
    Projector().QueueMovie(CResRef("Q"));
    Projector().PlayMovie(CResRef("A")); // clears the queue first
    Projector().QueueMovie(CResRef("BROKEN"));
    Projector().QueueMovie(CResRef("Q"));
    StepToEnd(MAX_STEPS); // A ends; BROKEN is located but does not open
    EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
    EXPECT_EQ(Projector().GetQueueLength(), 1);
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 0);
    EXPECT_EQ(pBiff->m_nUsers.load(), nUsers);
    EXPECT_TRUE(m_pMode->m_bPointerVisible);
}

// The skip rules: during a game only a seen or caller-marked movie can be ended; without a game
// every movie can.
TEST_F(CTavrelProjectorTest, SkipRules)
{
    m_aIni.push_back({ "Movies25", "B", "1" });
    Start();
    ASSERT_FALSE(HasFatalFailure());
    struct SCase {
        const char* szMovie;
        BOOL bGame;
        BOOL bMarked; // m_bSkippable set by the caller
        int nInput; // 0 space, 1 Escape, 2 left click
        BOOL bEnds;
    } aCases[] = {
        { "A", TRUE, FALSE, 0, FALSE },
        { "A", TRUE, FALSE, 1, FALSE },
        { "A", TRUE, FALSE, 2, FALSE },
        { "A", TRUE, TRUE, 0, TRUE },
        { "B", TRUE, FALSE, 0, TRUE }, // [Movies25] B=1
        { "A", FALSE, FALSE, 1, TRUE },
        { "A", FALSE, FALSE, 2, TRUE },
    };
    int nCase = 0;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(nCase++);
        // A fresh record: what a previous case recorded does not count here.
        WritePrivateProfileString("MOVIES", NULL, NULL, App().GetIniFileName());
        if (c.bGame) {
            Projector().EngineGameInit();
        } else {
            Projector().EngineGameUninit();
        }
        Projector().PlayMovie(CResRef(c.szMovie));
        ASSERT_TRUE(MovieScreenActive());
        if (c.bMarked) {
            Projector().m_bSkippable = TRUE;
        }
        Projector().TimerSynchronousUpdate();
        switch (c.nInput) {
        case 0:
        case 1:
            Projector().GetVirtualKeysFlags()[0] = c.nInput == 0 ? VK_SPACE : VK_ESCAPE;
            Projector().OnKeyDown(1);
            break;
        default:
            Projector().OnLButtonDown(100, 100);
            break;
        }
        Projector().TimerSynchronousUpdate();
        EXPECT_EQ(Projector().m_bFinished.load(), c.bEnds ? TRUE : FALSE);
        if (!c.bEnds) {
            // It plays to its end whatever was pressed.
            EXPECT_GT(StepToEnd(), 1);
        }
        EXPECT_TRUE(Projector().m_bFinished);
        EXPECT_FALSE(Projector().m_bAbort);
        EXPECT_FALSE(Projector().m_bSkippable);
        Projector().TimerAsynchronousUpdate();
        EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
    }
    // The [Movies] section (written as MOVIES) makes a movie skippable as well.
    Projector().EngineGameInit();
    Projector().PlayMovie(CResRef("A")); // records A
    StepToEnd();
    Projector().TimerAsynchronousUpdate();
    Projector().PlayMovie(CResRef("A"));
    EXPECT_TRUE(Projector().m_bSkippable);
    Projector().OnKeyDown(1);
    Projector().TimerSynchronousUpdate();
    EXPECT_TRUE(Projector().m_bFinished);
    Projector().TimerAsynchronousUpdate();
}

// MVESND replaces X by Y with the sound S2; subtitles, record and skip test by X, colour mode by Y;
// QVLOGO records two names, ENDCRDIT keeps OUTRO's colour mode and records nothing.
TEST_F(CTavrelProjectorTest, ReplacementTableAndNamedMovies)
{
    m_aIni.push_back({ "Program Options", "Display Subtitles", "1" });
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Projector().PlayMovie(CResRef("X"));
    ASSERT_TRUE(MovieScreenActive());
    EXPECT_EQ(Projector().m_nMovieResID, Locator("Y"));
    EXPECT_EQ(Projector().m_sndOverride.m_cResRef.GetResRef(), CResRef("S2"));
    EXPECT_EQ(IniValue("MOVIES", "X"), CString("1"));
    EXPECT_EQ(IniValue("MOVIES", "Y"), CString(""));
    EXPECT_FALSE(Projector().m_bHiColor);
    ASSERT_NE(g_pMovieSubtitles, nullptr);
    ASSERT_NE(g_pMovieSubtitles->m_pEntries, nullptr);
    EXPECT_EQ(g_pMovieSubtitles->m_pEntries[0].sText, CString("First words"));
    StepToEnd();
    EXPECT_EQ(g_pMovieSubtitles, nullptr);
    Projector().TimerAsynchronousUpdate();

    // A row whose OVERRIDE cell is the default value plays the movie itself, without a sound.
    Projector().PlayMovie(CResRef("D"));
    EXPECT_EQ(Projector().m_nMovieResID, Locator("D"));
    EXPECT_TRUE(Projector().m_sndOverride.m_cResRef.GetResRef().IsEmpty());
    StepToEnd();
    Projector().TimerAsynchronousUpdate();

    Projector().PlayMovie(CResRef("QVLOGO"));
    EXPECT_FALSE(Projector().m_bHiColor);
    EXPECT_EQ(IniValue("MOVIES", "QVLOGO"), CString("1"));
    EXPECT_EQ(IniValue("MOVIES", "OMNELOGO"), CString("1"));
    StepToEnd();
    Projector().TimerAsynchronousUpdate();

    Projector().PlayMovie(CResRef("OUTRO"));
    Projector().QueueMovie(CResRef("ENDCRDIT"));
    for (int n = 0; n < MAX_STEPS && Projector().m_nMovieResID == Locator("OUTRO"); n++) {
        Projector().TimerSynchronousUpdate();
    }
    EXPECT_EQ(Projector().m_nMovieResID, Locator("ENDCRDIT"));
    EXPECT_TRUE(Projector().m_bHiColor);
    EXPECT_EQ(Projector().m_pfMovie.dwRGBBitCount, 16u);
    EXPECT_EQ(IniValue("MOVIES", "ENDCRDIT"), CString(""));
    StepToEnd();
    Projector().TimerAsynchronousUpdate();
    EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
}

// A client of a multiplayer game tells the host that its movies have ended; the host does not.
TEST_F(CTavrelProjectorTest, ClientSignalsTheEndOfItsMovies)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    for (BOOL bHost : { FALSE, TRUE }) {
        SCOPED_TRACE(bHost ? "host" : "client");
        App().cNetwork.m_bSessionOpen = TRUE;
        App().cNetwork.m_bSessionHosting = bHost;
        CSessionNetworkDouble net;
        net.Install();
        if (bHost) {
            net.Host(10, "Host");
        } else {
            net.Client(1, 20, "Ana", 0, 10, "Host");
        }
        // The signals sent to the host: 'S','S' with the type 'S' and the value '1'.
        auto signals = [&] {
            int n = 0;
            for (const auto& send : net.m_aSends) {
                const std::vector<BYTE> expected { 0xFF, 'S', 'S', 'S', '1' };
                n += send.message == expected && send.sName == "Host" ? 1 : 0;
            }
            return n;
        };
        Projector().PlayMovie(CResRef("A"));
        StepToEnd();
        EXPECT_EQ(signals(), 0);
        Projector().TimerAsynchronousUpdate();
        EXPECT_EQ(signals(), bHost ? 0 : 1);
        EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
    }
    App().cNetwork.m_bSessionOpen = FALSE;
    App().cNetwork.m_bSessionHosting = FALSE;
}

// Subtitles: the track shows row texts when their step comes, an entry of step 0 ends it, each
// change clears the screen on the next g_nRedrawCount frames; "Display Subtitles" 0 makes no
// track; a missing string reference leaves its entry empty.
TEST_F(CTavrelProjectorTest, SubtitleTrack)
{
    m_aIni.push_back({ "Program Options", "Display Subtitles", "1" });
    Start();
    ASSERT_FALSE(HasFatalFailure());
    SUBTITLE_ENTRY* pEntries = CTavrelProjector::LoadSubtitles(CResRef("A"));
    ASSERT_NE(pEntries, nullptr);
    EXPECT_EQ(pEntries[0].nCount, 5);
    EXPECT_EQ(pEntries[3].nCount, 0);
    EXPECT_EQ(pEntries[3].sText, CString(""));
    CMovieSubtitles track(pEntries);
    for (int nStep = 1; nStep <= 40; nStep++) {
        Projector().m_nClearCount = 0;
        track.Advance();
        EXPECT_EQ(track.GetCurrentText(), nStep < 5 ? CString("") : CString("First words")) << nStep;
        EXPECT_EQ(Projector().m_nClearCount.load(), nStep == 5 ? g_nRedrawCount : 0) << nStep;
    }
    track.Reset();
    EXPECT_EQ(track.GetCurrentText(), CString(""));
    EXPECT_EQ(track.GetCounter(), 0);

    EXPECT_EQ(CTavrelProjector::LoadSubtitles(CResRef("NOTABLE")), nullptr);
    SUBTITLE_ENTRY* pLost = CTavrelProjector::LoadSubtitles(CResRef("LOST"));
    ASSERT_NE(pLost, nullptr);
    EXPECT_EQ(pLost[0].sText, CString(""));
    EXPECT_EQ(pLost[1].sText, CString("Second words"));
    delete[] pLost;

    // Through the screen: the movie's own table, advanced once per step.
    Projector().PlayMovie(CResRef("LOST"));
    ASSERT_NE(g_pMovieSubtitles, nullptr);
    for (int n = 0; n < 3; n++) {
        Projector().TimerSynchronousUpdate();
    }
    EXPECT_EQ(g_pMovieSubtitles->GetCurrentText(), CString("Second words"));
    StepToEnd();
    EXPECT_EQ(g_pMovieSubtitles, nullptr);
    Projector().TimerAsynchronousUpdate();

    App().m_bDisplaySubtitles = FALSE;
    Projector().PlayMovie(CResRef("A"));
    EXPECT_EQ(g_pMovieSubtitles, nullptr);
    StepToEnd();
    Projector().TimerAsynchronousUpdate();
}

// Render places the first line at bottom - 50 when the picture ends lower, at most 8 lines of
// 640 pixels in the NORMAL font: the same pixels as the lines drawn by hand at those places.
TEST_F(CTavrelProjectorTest, SubtitleRenderPosition)
{
    m_aIni.push_back({ "Program Options", "Display Subtitles", "1" });
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Projector().PlayMovie(CResRef("A"));
    ASSERT_TRUE(MovieScreenActive());
    CMovieSubtitles track(NULL);
    STR_RES str;
    ASSERT_TRUE(App().GetTlkTable()->Fetch(STR_LONG, str));
    track.m_sCurrentText = str.szText;

    auto readBack = [&]() {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        std::vector<BYTE> a;
        EXPECT_TRUE(m_pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        for (DWORD y = 0; y < desc.dwHeight; y++) {
            const BYTE* p = static_cast<const BYTE*>(desc.lpSurface) + y * desc.lPitch;
            a.insert(a.end(), p, p + desc.dwWidth * 4);
        }
        m_pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return a;
    };
    m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
    track.Render(20, 470, 640, 480);
    const std::vector<BYTE> aDrawn = readBack();

    // The reference: the wrapped lines drawn from y 430, one font height apart.
    m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
    CVidFont& font = Projector().m_fontSubtitles;
    CString asLines[8];
    const BYTE nLines = DBCSWordWrap(font, track.m_sCurrentText, 640, 8, asLines);
    EXPECT_GE(nLines, 2);
    const RECT rScreen = { 0, 0, 640, 480 };
    const LONG nHeight = font.GetFontHeight(FALSE);
    ASSERT_TRUE(m_pMode->BKLock(rScreen));
    for (BYTE i = 0; i < nLines; i++) {
        m_pMode->TextOut(&font, asLines[i], 20, 430 + i * nHeight, rScreen, 0, FALSE);
    }
    m_pMode->BKUnlock();
    const std::vector<BYTE> aReference = readBack();
    EXPECT_TRUE(aDrawn == aReference);
    EXPECT_FALSE(std::all_of(aDrawn.begin(), aDrawn.end(), [](BYTE b) { return b == 0; }));

    // Higher up it stays where it was asked.
    m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
    track.Render(20, 100, 640, 480);
    const std::vector<BYTE> aHigh = readBack();
    m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(0, 0, 0));
    ASSERT_TRUE(m_pMode->BKLock(rScreen));
    for (BYTE i = 0; i < nLines; i++) {
        m_pMode->TextOut(&font, asLines[i], 20, 100 + i * nHeight, rScreen, 0, FALSE);
    }
    m_pMode->BKUnlock();
    EXPECT_TRUE(aHigh == readBack());
    StepToEnd();
    Projector().TimerAsynchronousUpdate();
}

// ----- the frame and palette functions, called directly ---------------------------------------------

// Palette entries at each display format, hi-colour pixels, rectangles past the surface.
TEST(CTavrelProjectorFrameTest, PaletteEntriesByFormat)
{
    const BYTE aRgb[3] = { 63, 32, 1 };
    struct SCase {
        DWORD r, g, b;
        DWORD dwExpected;
    } aCases[] = {
        { 0xF800, 0x07E0, 0x001F, 0xFC00 },
        { 0x7C00, 0x03E0, 0x001F, 0x7E00 },
        { 0xFF0000, 0x00FF00, 0x0000FF, 0x00FC8004 },
    };
    for (const SCase& c : aCases) {
        DWORD* pdwMask = CTavrelProjector::PaletteMasks();
        INT* pnShift = CTavrelProjector::PaletteShifts();
        const DWORD adw[3] = { c.r, c.g, c.b };
        for (int i = 0; i < 3; i++) {
            pdwMask[i] = adw[i];
            pnShift[i] = CTavrelProjector::HighestSetBit(adw[i]) - 5;
        }
        std::vector<BYTE> aPalette(768, 0);
        std::copy(aRgb, aRgb + 3, aPalette.begin() + 3 * 9);
        CTavrelProjector::MovieSetPalette(aPalette.data(), 9, 1);
        EXPECT_EQ(CTavrelProjector::PaletteTable()[9], c.dwExpected);
    }
    // At 24 bits the 32-bit value is stored as three bytes, low first.
    std::vector<BYTE> aFrame(4, 9);
    std::vector<BYTE> aSurface(3 * 4 * 2, 0xEE);
    CTavrelProjector::CopyFrame(aFrame.data(), 2, 2, 0, 0, 2, 2, 0, 0, FALSE, aSurface.data(), 12, 4, 2, 3);
    EXPECT_EQ(aSurface[0], 0x04);
    EXPECT_EQ(aSurface[1], 0x80);
    EXPECT_EQ(aSurface[2], 0xFC);
    EXPECT_EQ(aSurface[6], 0xEE); // past the frame's width

    // The OpenGL table.
    CTavrelProjector::MovieSetGLMasks();
    std::vector<BYTE> aPalette(768, 0);
    std::copy(aRgb, aRgb + 3, aPalette.begin());
    CTavrelProjector::MovieSetPaletteGL(aPalette.data(), 0, 1);
    EXPECT_EQ(CTavrelProjector::PaletteTableGL()[0], 0x000480FCu);
    // Entries outside 0..255 are never written.
    CTavrelProjector::MovieSetPalette(aPalette.data(), 250, 100);
    CTavrelProjector::MovieSetPalette(aPalette.data(), -5, 6);
}

// A naive per-pixel reference of the copy step.
std::vector<BYTE> ReferenceCopy(const std::vector<BYTE>& aFrame, int nPitch, int nRows, int nSrcX, int nSrcY,
    int nWidth, int nHeight, int nDstX, int nDstY, BOOL bHi, std::vector<BYTE> aSurface, int nSurfW,
    int nSurfH, int nBytes)
{
    const int k = bHi ? 2 : 1;
    for (int y = 0; y < nHeight; y++) {
        for (int x = 0; x < nWidth / k; x++) {
            const int fx = nSrcX / k + x;
            const int fy = nSrcY + y;
            const int sx = nDstX / k + fx;
            const int sy = nDstY + fy;
            if (fx < 0 || fy < 0 || fx >= nPitch / k || fy >= nRows || sx < 0 || sy < 0 || sx >= nSurfW
                || sy >= nSurfH) {
                continue;
            }
            DWORD dw;
            if (!bHi) {
                dw = CTavrelProjector::PaletteTable()[aFrame[fy * nPitch + fx]];
            } else {
                const WORD w = static_cast<WORD>(
                    aFrame[fy * nPitch + 2 * fx] | (aFrame[fy * nPitch + 2 * fx + 1] << 8));
                dw = nBytes == 2
                    ? w
                    : ((((w >> 10) & 31u) * 8) << 16) | ((((w >> 5) & 31u) * 8) << 8) | ((w & 31u) * 8);
            }
            for (int b = 0; b < nBytes; b++) {
                aSurface[(sy * nSurfW + sx) * nBytes + b] = static_cast<BYTE>(dw >> (8 * b));
            }
        }
    }
    return aSurface;
}

TEST(CTavrelProjectorFrameTest, CopyMatchesThePerPixelReference)
{
    DWORD* pdwMask = CTavrelProjector::PaletteMasks();
    pdwMask[0] = 0xFF0000;
    pdwMask[1] = 0x00FF00;
    pdwMask[2] = 0x0000FF;
    for (int i = 0; i < 256; i++) {
        CTavrelProjector::PaletteTable()[i] = 0x00010203u * static_cast<DWORD>(i) + 0x40000000u;
    }
    constexpr int SW = 640;
    constexpr int SH = 48;
    struct SCase {
        const char* szName;
        BOOL bHi;
        int nBytes;
        int nPitch, nRows, nSrcX, nSrcY, nWidth, nHeight, nDstX, nDstY;
    } aCases[] = {
        { "palette at 32", FALSE, 4, 64, 16, 8, 4, 32, 8, 100, 10 },
        { "palette at 16", FALSE, 2, 64, 16, 0, 0, 64, 16, 0, 0 },
        { "palette at 24", FALSE, 3, 64, 16, 0, 0, 64, 16, 7, 3 },
        { "hi-colour 10 bytes in, 20 wide", TRUE, 4, 64, 16, 0, 0, 20, 4, 10, 0 },
        { "hi-colour at 16 unchanged", TRUE, 2, 64, 16, 0, 0, 64, 16, 40, 2 },
        { "past the right edge", FALSE, 4, 100, 16, 0, 0, 100, 16, 600, 0 },
        { "past the bottom", FALSE, 4, 64, 60, 0, 0, 64, 60, 0, 10 },
        { "rectangle past the buffer", FALSE, 4, 64, 16, 32, 8, 64, 16, 0, 0 },
        { "negative source", TRUE, 4, 64, 16, -8, -4, 32, 8, 0, 0 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        std::vector<BYTE> aFrame(static_cast<size_t>(c.nPitch) * c.nRows);
        for (size_t i = 0; i < aFrame.size(); i++) {
            aFrame[i] = static_cast<BYTE>(i * 7 + (i >> 5));
        }
        std::vector<BYTE> aSurface(static_cast<size_t>(SW) * SH * c.nBytes, 0xA5);
        const std::vector<BYTE> aExpected = ReferenceCopy(aFrame, c.nPitch, c.nRows, c.nSrcX, c.nSrcY,
            c.nWidth, c.nHeight, c.nDstX, c.nDstY, c.bHi, aSurface, SW, SH, c.nBytes);
        CTavrelProjector::CopyFrame(aFrame.data(), c.nPitch, c.nRows, c.nSrcX, c.nSrcY, c.nWidth, c.nHeight,
            c.nDstX, c.nDstY, c.bHi, aSurface.data(), SW * c.nBytes, SW, SH, c.nBytes);
        EXPECT_TRUE(aSurface == aExpected);
    }
    // Named values: 0x7FFF, 0x7C00, 0x4210 at 32 bits; 10 pixels from x 5 for 20 bytes at 10.
    const WORD aw[3] = { 0x7FFF, 0x7C00, 0x4210 };
    std::vector<BYTE> aFrame(6);
    std::memcpy(aFrame.data(), aw, 6);
    std::vector<BYTE> aSurface(16 * 4, 0);
    CTavrelProjector::CopyFrame(aFrame.data(), 6, 1, 0, 0, 6, 1, 0, 0, TRUE, aSurface.data(), 64, 16, 1, 4);
    const DWORD adwExpected[3] = { 0xF8F8F8, 0xF80000, 0x808080 };
    for (int i = 0; i < 3; i++) {
        DWORD dw;
        std::memcpy(&dw, &aSurface[4 * i], 4);
        EXPECT_EQ(dw, adwExpected[i]);
    }
    std::vector<BYTE> aWide(40, 0x11);
    std::vector<BYTE> aRow(32 * 4, 0);
    const RECT r = CTavrelProjector::CopyFrame(
        aWide.data(), 40, 1, 0, 0, 20, 1, 10, 0, TRUE, aRow.data(), 128, 32, 1, 4);
    EXPECT_EQ(r.left, 5);
    EXPECT_EQ(r.right, 15);
    const RECT rEdge = CTavrelProjector::CopyFrame(
        aWide.data(), 40, 1, 0, 0, 40, 1, 0, 0, FALSE, aRow.data(), 128, 32, 1, 4);
    EXPECT_EQ(rEdge.right, 32);
}

// The OpenGL path through a recording entry table: tiles of at most 256 x 256, their texture
// coordinates and vertices, the full-size upload of the compatible mode, the bound texture.
TEST_F(CTavrelProjectorTest, OpenGLTiles)
{
    Start();
    ASSERT_FALSE(HasFatalFailure());
    g_glTable = RECORDING_GL;
    CTavrelProjector::MovieSetGLMasks();
    std::vector<BYTE> aFrame(300 * 200, 3);
    Projector().m_nClearCount = 1;
    g_aGLCalls.clear();
    CTavrelProjector::MovieShowFrameGL(aFrame.data(), 300, 200, 0, 0, 300, 200, 10, 20, FALSE);
    EXPECT_EQ(App().cVideo.m_nBoundTexture, 2u);
    EXPECT_EQ(Projector().m_nClearCount.load(), 0);
    const std::vector<std::string> aExpected = { "glClear", "glEnable", "glBindTexture 2", "glTexParameterf",
        "glTexParameterf", "glPixelStorei 1", "glTexEnvf", "glDisable", "glColor4f",
        "glTexSubImage2D 256x200", "glBegin", "t 0,0", "v 10.2,20.2", "t 0,0.78125", "v 10.2,220.2", "t 1,0",
        "v 266.2,20.2", "t 1,0.78125", "v 266.2,220.2", "glEnd", "glTexSubImage2D 44x200", "glBegin", "t 0,0",
        "v 266.2,20.2", "t 0,0.78125", "v 266.2,220.2", "t 0.171875,0", "v 310.2,20.2", "t 0.171875,0.78125",
        "v 310.2,220.2", "glEnd" };
    EXPECT_EQ(g_aGLCalls, aExpected);

    // 520 x 300: six tiles, rows from the top.
    g_aGLCalls.clear();
    std::vector<BYTE> aBig(520 * 300, 1);
    CTavrelProjector::MovieShowFrameGL(aBig.data(), 520, 300, 0, 0, 520, 300, 0, 0, FALSE);
    std::vector<std::string> aUploads;
    for (const std::string& s : g_aGLCalls) {
        if (s.rfind("glTex", 0) == 0 && s.find("Image") != std::string::npos) {
            aUploads.push_back(s);
        }
    }
    EXPECT_EQ(aUploads,
        (std::vector<std::string> { "glTexSubImage2D 256x256", "glTexSubImage2D 256x256",
            "glTexSubImage2D 8x256", "glTexSubImage2D 256x44", "glTexSubImage2D 256x44",
            "glTexSubImage2D 8x44" }));

    // "Backwards Compatible 3d": palette frames upload whole 256 x 256 images, rows padded.
    App().cVideo.m_bBackwardsCompatible3d = TRUE;
    g_aGLCalls.clear();
    CTavrelProjector::MovieShowFrameGL(aFrame.data(), 300, 200, 0, 0, 300, 200, 10, 20, FALSE);
    EXPECT_EQ(std::count(g_aGLCalls.begin(), g_aGLCalls.end(), "glTexImage2D 256x256"), 2);
    // The staged rows of the second tile: 44 pixels, then zeros to 256.
    const DWORD* pStage = reinterpret_cast<const DWORD*>(CTavrelProjector::StagingBuffer());
    EXPECT_EQ(pStage[43], CTavrelProjector::PaletteTableGL()[3]);
    EXPECT_EQ(pStage[44], 0u);
    // Hi-colour frames upload only their tiles.
    g_aGLCalls.clear();
    CTavrelProjector::MovieShowFrameGL(aFrame.data(), 300, 100, 0, 0, 300, 100, 0, 0, TRUE);
    EXPECT_EQ(std::count(g_aGLCalls.begin(), g_aGLCalls.end(), "glTexSubImage2D 150x100"), 1);
    App().cVideo.m_bBackwardsCompatible3d = FALSE;
}

// The 2D show-frame on the display: the first g_nRedrawCount frames clear the surface first, a lost
// surface is restored once, a second loss drops the frame.
TEST_F(CTavrelProjectorTest, ShowFrameClearsAndSurvivesALostSurface)
{
    Start(32);
    ASSERT_FALSE(HasFatalFailure());
    CTavrelProjector::MovieReadSurfaceMasks();
    for (int i = 0; i < 256; i++) {
        CTavrelProjector::PaletteTable()[i] = 0x00102030u;
    }
    auto pixel = [&](int x, int y) {
        DDSURFACEDESC desc;
        std::memset(&desc, 0, sizeof(desc));
        desc.dwSize = sizeof(desc);
        DWORD dw = 0;
        EXPECT_TRUE(m_pMode->LockSurface(CVIDOMN_SURFACE_BACK, &desc, NULL));
        std::memcpy(&dw, static_cast<BYTE*>(desc.lpSurface) + y * desc.lPitch + x * 4, 4);
        m_pMode->UnLockSurface(CVIDOMN_SURFACE_BACK, desc.lpSurface);
        return dw & 0xFFFFFF;
    };
    std::vector<BYTE> aFrame(16 * 16, 5);
    Projector().m_nClearCount = 2;
    for (int nFrame = 0; nFrame < 3; nFrame++) {
        SCOPED_TRACE(nFrame);
        m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(255, 255, 255));
        CTavrelProjector::MovieShowFrame32(aFrame.data(), 16, 16, 0, 0, 16, 16, 100, 100, FALSE);
        EXPECT_EQ(pixel(105, 105), 0x102030u);
        EXPECT_EQ(pixel(5, 5), nFrame < 2 ? 0u : 0xFFFFFFu);
    }
    // Lost once: restored and drawn. Lost twice: the frame is dropped.
    for (UINT nLost : { 1u, 2u }) {
        SCOPED_TRACE(nLost);
        m_pMode->FillSurface(CVIDOMN_SURFACE_BACK, RGB(255, 255, 255));
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DDERR_SURFACELOST, nLost);
        CTavrelProjector::MovieShowFrame32(aFrame.data(), 16, 16, 0, 0, 16, 16, 100, 100, FALSE);
        PlDDrawInjectResult(PLDDRAW_CALL_LOCK, DD_OK, 0);
        EXPECT_EQ(pixel(105, 105), nLost == 1 ? 0x102030u : 0xFFFFFFu);
    }
}

// PlayMovie and QueueMovie on a game-loop thread against decoder steps on this (the main) thread:
// the queue, the subtitle track and the player change only under the movie lock. Both sides make a
// fixed number of calls; the movie clock never waits.
TEST_F(CTavrelProjectorTest, ConcurrentPlayAndQueueAgainstDecoderSteps)
{
    m_aIni.push_back({ "Program Options", "Display Subtitles", "1" });
    Start();
    ASSERT_FALSE(HasFatalFailure());
    Projector().PlayMovie(CResRef("A"));
    ASSERT_TRUE(MovieScreenActive());
    std::thread gameLoop([this] {
        for (int i = 0; i < 60; i++) {
            Projector().PlayMovie(CResRef(i % 2 == 0 ? "B" : "A"));
            Projector().QueueMovie(CResRef("Q"));
            Projector().QueueMovie(CResRef("LOST"));
            (void)Projector().GetQueueLength();
        }
    });
    for (int i = 0; i < 600; i++) {
        Projector().TimerSynchronousUpdate();
    }
    gameLoop.join();
    // Whatever the interleaving: the screen is still the active one, holds the service thread
    // once and has its archive open; the queue holds at most the two movies of the last call.
    EXPECT_TRUE(MovieScreenActive());
    EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 1);
    EXPECT_NE(Projector().m_pMovieFile, nullptr);
    EXPECT_LE(Projector().GetQueueLength(), 2);
    StepToEnd(400);
    if (Projector().m_bFinished) {
        Projector().TimerAsynchronousUpdate();
        EXPECT_EQ(App().m_pActiveEngine, m_pScreen.get());
        EXPECT_EQ(App().cDimm.m_nServiceHolds.load(), 0);
    }
}
