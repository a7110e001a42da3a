// Fuzzes the program options: the bytes are the game's ".\Tavrel.ini", read by the application
// object's constructor (the first group) and by LoadProgramOptions (the second group).
//
// Checked on every input:
//   - every value lies in its range: the screen size one of the six layouts, the refresh limit at
//     least 60, tooltips 0 to 99 or "off", the volumes 0 to 100, the text-display limit 1 to
//     32767, the corrections 0 to 5 and 0 to 40, the curve radius at most 2048, flags 0 or 1;
//     drop capitals off with double-byte text or a Windows font; the display runs on OpenGL
//     exactly when "3D Acceleration" asks for it and no Windows font is set (the desktop has
//     32 bits), and then brightening is never disabled;
//   - SaveProgramOptions writes a file that a new application object reads back to the same
//     values.
// The desktop is a fixed 1024 x 768 at 32 bits; message boxes answer at once.
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CEngine.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTestIni.h"
#include "CTlkTable.h"
#include "CUIControlTextDisplay.h"
#include "CVidMode.h"
#include "FuzzCheck.h"
#include "FuzzSeeds.h"
#include "TsLog.h"
#include "win32/MessageBox.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

namespace {

int AnswerBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

bool IsFlag(LONG n)
{
    return n == 0 || n == 1;
}

// The values the two groups leave, as SaveProgramOptions writes them back.
struct SValues {
    std::string sFontName;
    LONG nDBCS, nDropCapitals, n3dRequest, n16BitTextures;
    DWORD nRefresh;
    WORD nWidth;
    INT nWindowX, nWindowY;
    DWORD nToolTips, nShadows;
    LONG nSpriteMirror, nGamma, nBrightness, nCompatible3d;
    DWORD nVolumes[5];
    LONG nSoft[5];
};

SValues ValuesOf(CTavrelTessel& app)
{
    const CGameOptions& o = app.m_pObjectGame->GetOptions();
    const CVidSoftBlt& blitter = app.cVideo.cSoftBlt;
    const CVidMode* pMode = app.cVideo.GetVideoMode(0);
    return { std::string(static_cast<LPCSTR>(app.m_sFontName)), app.m_bDBCSEnabled, app.m_bDropCapitals,
        app.m_b3dRequested, app.m_b16BitTextures, CVidMode::REFRESH_LIMIT, CVidMode::SCREENWIDTH,
        app.m_nWindowX, app.m_nWindowY, o.m_toolTips, o.m_graphicsTranslucentShadows, g_bSpriteMirror,
        pMode->m_nGammaCorrection, pMode->m_nBrightnessCorrection, app.cVideo.m_bBackwardsCompatible3d,
        { o.m_soundMovieVolume, o.m_soundMusicVolume, o.m_soundDialogVolume, o.m_soundAmbientVolume,
            o.m_soundFXVolume },
        { blitter.m_bSoftSrcKeyBltFast, blitter.m_bSoftBltFast, blitter.m_bSoftSrcKeyBlt, blitter.m_bSoftBlt,
            blitter.m_bSoftMirrorBlt } };
}

bool SameValues(const SValues& a, const SValues& b, BYTE bFullScreen)
{
    bool bSame = a.sFontName == b.sFontName && a.nDBCS == b.nDBCS && a.nDropCapitals == b.nDropCapitals
        && a.n3dRequest == b.n3dRequest && a.n16BitTextures == b.n16BitTextures && a.nRefresh == b.nRefresh
        && a.nWidth == b.nWidth && a.nToolTips == b.nToolTips && a.nShadows == b.nShadows
        && a.nSpriteMirror == b.nSpriteMirror && a.nGamma == b.nGamma && a.nBrightness == b.nBrightness
        && a.nCompatible3d == b.nCompatible3d && memcmp(a.nVolumes, b.nVolumes, sizeof(a.nVolumes)) == 0
        && memcmp(a.nSoft, b.nSoft, sizeof(a.nSoft)) == 0;
    // The window's corner is written only when the game ran in a window.
    if (!bFullScreen) {
        bSame = bSame && a.nWindowX == b.nWindowX && a.nWindowY == b.nWindowY;
    }
    return bSame;
}

void CheckRanges(CTavrelTessel& app)
{
    const CGameOptions& o = app.m_pObjectGame->GetOptions();
    const CVidMode* pMode = app.cVideo.GetVideoMode(0);
    const WORD w = CVidMode::SCREENWIDTH;
    const WORD h = CVidMode::SCREENHEIGHT;
    Check((w == 640 && h == 480) || (w == 800 && h == 600) || (w == 1024 && h == 768)
        || (w == 1280 && h == 960) || (w == 1600 && h == 1200) || (w == 2048 && h == 1536));
    Check(CVidMode::REFRESH_LIMIT >= 60);
    Check(o.m_toolTips <= 99 || o.m_toolTips == 0x7FFFFFFF);
    for (DWORD n : { o.m_soundMovieVolume, o.m_soundMusicVolume, o.m_soundDialogVolume,
             o.m_soundAmbientVolume, o.m_soundFXVolume }) {
        Check(n <= 100);
    }
    Check(CUIControlTextDisplay::STRING_BUFFER >= 1); // a SHORT: at most 32,767
    Check(pMode->m_nGammaCorrection <= 5 && pMode->m_nBrightnessCorrection <= 40);
    Check(app.m_nSRCurveRadius >= 0 && app.m_nSRCurveRadius <= 2048);
    for (LONG n : { static_cast<LONG>(app.m_bDBCSEnabled), static_cast<LONG>(app.m_bDropCapitals),
             static_cast<LONG>(app.m_b3dRequested), static_cast<LONG>(app.m_b16BitTextures),
             static_cast<LONG>(app.m_bFullScreen), static_cast<LONG>(app.m_bUseMirrorFX),
             static_cast<LONG>(g_bStrrefOn), static_cast<LONG>(g_bLoggingOn),
             static_cast<LONG>(g_bForceLocalIP), static_cast<LONG>(g_bSpriteMirror),
             static_cast<LONG>(o.m_graphicsTranslucentShadows), static_cast<LONG>(o.m_bDebugMode),
             static_cast<LONG>(app.m_bDisableMovies), static_cast<LONG>(app.m_bConfirmQuestions),
             static_cast<LONG>(app.m_bAlternateSRCurve), static_cast<LONG>(g_bDisableBrighten),
             static_cast<LONG>(g_bForce50PercentTransparent), static_cast<LONG>(g_bFirstFrameOutline),
             static_cast<LONG>(app.cVideo.m_bBackwardsCompatible3d) }) {
        Check(IsFlag(n));
    }
    Check(app.m_sFontName.GetLength() <= 128);
    Check(!app.m_bDropCapitals || (!app.m_bDBCSEnabled && app.m_sFontName.IsEmpty()));
    const BOOL b3d = app.cVideo.Is3dAccelerated();
    Check(b3d == (app.m_b3dRequested && app.m_sFontName.IsEmpty()));
    Check(!b3d || !g_bDisableBrighten);
}

// One application object over the current Tavrel.ini with a game object, both groups read, and
// the active screen the corrections are saved from.
struct SRun {
    CTavrelTessel app;
    COmnGame game;
    CEngine screen;
    SRun()
    {
        app.m_pObjectGame = &game;
        app.LoadProgramOptions();
        screen.pVidMode = app.cVideo.GetVideoMode(0);
        app.m_pActiveEngine = &screen;
    }
    ~SRun()
    {
        app.m_pActiveEngine = nullptr;
        app.m_pObjectGame = nullptr;
    }
};

bool WriteIni(const uint8_t* pData, size_t nSize)
{
    FILE* pFile = fopen("Tavrel.ini", "wb");
    if (pFile == nullptr) {
        return false;
    }
    const bool bWritten = nSize == 0 || fwrite(pData, 1, nSize, pFile) == nSize;
    return fclose(pFile) == 0 && bWritten;
}

std::string s_sFolder;

void RemoveFolder()
{
    unlink((s_sFolder + "/Tavrel.ini").c_str());
    rmdir(s_sFolder.c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string sCorpus = FuzzCorpusFolder(*pArgc, *pArgv);
    // Seeds: an empty file, values out of range, and the 3D, font and layout decisions beside
    // another section.
    CTestIni outOfRange;
    outOfRange.Set("Program Options", "Resolution", 1024)
        .Set("Program Options", "Full Screen", 0)
        .Set("Program Options", "Screen Position X", -40)
        .Set("Program Options", "Tooltips", 150)
        .Set("Program Options", "Volume Music", -5)
        .Set("Program Options", "String Buffer", 40000)
        .Set("Program Options", "Gamma Correction", 6)
        .Set("Program Options", "SR Curve Radius", 3000);
    CTestIni decisions;
    decisions.Set("Program Options", "Font Name", "Sans")
        .Set("Program Options", "3D Acceleration", 1)
        .Set("Program Options", "16Bit Textures", 1)
        .Set("Program Options", "Double Byte Character Support", 1)
        .Set("Program Options", "Display Frequency", 59)
        .Set("Program Options", "Resolution", 1152)
        .Set("Program Options", "SoftBlt", 1)
        .Set("Game Options", "Difficulty Level", 3);
    const std::string seeds[] = { "", outOfRange.Text(), decisions.Text(false) };
    int n = 0;
    for (const std::string& sSeed : seeds) {
        WriteFuzzSeed(sCorpus, "seed-" + std::to_string(n++), std::vector<BYTE>(sSeed.begin(), sSeed.end()));
    }

    // The options are read from the current folder: a scratch one, removed at the end; in memory
    // where the system has a memory-backed folder, since every key written is synced to disk.
    struct stat st;
    std::string sTemplate = (stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) ? "/dev/shm" : "/tmp");
    sTemplate += "/tavrel-options-XXXXXX";
    const char* szFolder = mkdtemp(sTemplate.data());
    Check(szFolder != nullptr && chdir(szFolder) == 0);
    s_sFolder = szFolder;
    atexit(RemoveFolder);
    PlHookSystemMetric(SM_CXFULLSCREEN, 1024);
    PlHookSystemMetric(SM_CYFULLSCREEN, 768);
    PlHookDesktopBitsPerPixel(32);
    PlSetMessageBoxHook(AnswerBox, nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    g_bSpriteMirror = 0;
    Check(WriteIni(pData, nSize));

    SValues first;
    BYTE bFullScreen;
    {
        SRun run;
        CheckRanges(run.app);
        first = ValuesOf(run.app);
        bFullScreen = run.app.m_bFullScreen;
        run.app.SaveProgramOptions();
    }
    g_bSpriteMirror = 0;
    {
        SRun again;
        CheckRanges(again.app);
        Check(SameValues(first, ValuesOf(again.app), bFullScreen));
    }
    g_bLoggingOn = 0;
    return 0;
}
