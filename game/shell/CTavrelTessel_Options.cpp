// CTavrelTessel: the [Program Options] of ".\Tavrel.ini", read in two groups (the constructor,
// then LoadProgramOptions during start-up) and written back at an ordinary quit.
//
// Every read passes its default in the call. A value outside its range is replaced by the rule
// of its key and named in one line on standard error (the log is not open while the constructor
// reads); the file is not rewritten for it: the next ordinary quit writes the values in use.
#include "CTavrelTessel.h"

#include <cstdio>

#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTlkTable.h"
#include "CUIControlTextDisplay.h"
#include "CVidMode.h"
#include "TsLog.h"
#include "win32/Ini.h"
#include "win32/MessageBox.h"
#include "win32/User.h"

BYTE g_bForceLocalIP = 0;
BYTE g_bSpriteMirror = 0;

namespace {

const char* const SECTION = "Program Options";
const char* const INI_FILE = ".\\Tavrel.ini";

UINT ReadInt(const char* szKey, INT nDefault)
{
    return GetPrivateProfileInt(SECTION, szKey, nDefault, INI_FILE);
}

BOOL ReadFlag(const char* szKey, INT nDefault)
{
    return ReadInt(szKey, nDefault) != 0 ? TRUE : FALSE;
}

// The line on standard error for a value replaced by its rule: the key, the text the file holds
// and the value used instead.
void ReportReplaced(const char* szKey, LONG nUsed)
{
    char szText[64];
    GetPrivateProfileString(SECTION, szKey, "", szText, sizeof(szText), INI_FILE);
    std::fprintf(stderr, "Tavrel.ini: [%s] %s=%s is out of range; %ld is used\n", SECTION, szKey, szText,
        static_cast<long>(nUsed));
}

// A number that must satisfy bInRange; otherwise nReplacement, with its line.
template <class TInRange>
UINT ReadChecked(const char* szKey, INT nDefault, TInRange bInRange, UINT nReplacement)
{
    UINT nValue = ReadInt(szKey, nDefault);
    if (!bInRange(nValue)) {
        nValue = nReplacement;
        ReportReplaced(szKey, static_cast<LONG>(nReplacement));
    }
    return nValue;
}

// The five volumes: 0 to 100; anything larger, compared without sign, becomes 100.
LONG ReadVolume(const char* szKey, INT nDefault)
{
    return static_cast<LONG>(ReadChecked(
        szKey, nDefault, [](UINT n) { return n <= 100; }, 100));
}

void WriteString(const char* szKey, const char* szValue)
{
    WritePrivateProfileString(SECTION, szKey, szValue, INI_FILE);
}

void WriteNumber(const char* szKey, LONG nValue)
{
    CString sValue;
    sValue.Format("%d", static_cast<int>(nValue));
    WriteString(szKey, sValue);
}

void WriteFlag(const char* szKey, BOOL bValue)
{
    WriteString(szKey, bValue ? "1" : "0");
}

// One switch of the software blitter from the options screen.
void SetSoftBltSwitch(CVidSoftBlt& blitter, BYTE& bSwitch, const char* szKey, BYTE bOn, BYTE bReinitialize)
{
    bSwitch = bOn;
    blitter.m_bReinitialize = bReinitialize;
    WriteFlag(szKey, bOn);
}

} // namespace

void CTavrelTessel::ReadStartupOptions()
{
    // The face of the Windows font (empty: text is drawn from the font images), double-byte
    // text and drop capitals, which neither double-byte text nor a Windows font can show.
    char szFontName[129];
    GetPrivateProfileString(SECTION, "Font Name", "", szFontName, sizeof(szFontName), INI_FILE);
    m_sFontName = szFontName;
    m_bDBCSEnabled = ReadFlag("Double Byte Character Support", 0);
    m_bIMEEnabled = m_bDBCSEnabled;
    m_bDropCapitals = ReadFlag("Drop Capitals", 1);
    if (m_bDBCSEnabled) {
        m_bDropCapitals = FALSE;
    }

    // The 3D request; the OpenGL path does not draw Windows fonts.
    m_b3dRequested = ReadFlag("3D Acceleration", 0);
    BOOL b3d = m_b3dRequested;
    if (!m_sFontName.IsEmpty()) {
        if (b3d) {
            b3d = FALSE;
            MessageBox(m_cWnd.GetSafeHwnd(), LoadStringText(m_hInstance, Get3dWindowsFontErrorId()),
                g_sProductName, MB_OK);
        }
        m_bDropCapitals = FALSE;
    }

    // 16-bit textures on a desktop of another depth cannot run in a window.
    m_b16BitTextures = ReadFlag("16Bit Textures", 0);
    const int nDesktopBits = GetDesktopBitsPerPixel();
    if (b3d && m_b16BitTextures && nDesktopBits != 16) {
        m_bFullScreen = 1;
        m_bForceFullScreen = TRUE;
    } else {
        m_bFullScreen = ReadFlag("Full Screen", 1) ? 1 : 0;
    }
    // Below 16 bits neither 3D nor a window can show the game.
    if (nDesktopBits < 16) {
        if (b3d) {
            b3d = FALSE;
            MessageBox(m_cWnd.GetSafeHwnd(), LoadStringText(m_hInstance, Get3dBitDepthErrorId()),
                g_sProductName, MB_OK);
        }
        m_bFullScreen = 1;
        m_bForceFullScreen = TRUE;
    }
    m_bNextFullScreen = m_bFullScreen;

    CVidMode::REFRESH_LIMIT = ReadChecked(
        "Display Frequency", 60, [](UINT n) { return n >= 60; }, 60);

    // The display runs on OpenGL when it was asked for and neither a Windows font nor a desktop
    // below 16 bits ruled it out; the request itself is kept in m_b3dRequested for the ini file.
    cVideo.m_b3dAccelerated = b3d;

    for (CHU_PANEL& panel : m_aBorderPanels) {
        panel = CHU_PANEL();
    }
    m_bAllowHideInterface = TRUE;

    // The resolution: a width the desktop cannot show in a window runs full screen; it is
    // judged before the layout turns an unknown width into 640.
    const UINT nResolution = ReadInt("Resolution", 800);
    const int nFullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    const int nFullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (nFullWidth >= 0 && nResolution >= static_cast<UINT>(nFullWidth)) {
        m_bFullScreen = 1;
        m_bNextFullScreen = 1;
        m_bForceFullScreen = TRUE;
    }
    switch (nResolution) {
    case 640:
    case 800:
    case 1024:
    case 1280:
    case 1600:
    case 2048:
        CVidMode::SCREENWIDTH = static_cast<WORD>(nResolution);
        break;
    default:
        CVidMode::SCREENWIDTH = 640;
        ReportReplaced("Resolution", 640);
        break;
    }
    SetLayoutForResolution();

    // The window's top-left corner; centred on the desktop by default.
    m_nWindowX = static_cast<INT>(ReadInt("Screen Position X", (nFullWidth - CVidMode::SCREENWIDTH) / 2));
    m_nWindowY = static_cast<INT>(ReadInt("Screen Position Y", (nFullHeight - CVidMode::SCREENHEIGHT) / 2));

    // The software blitter's switches; after each the blitter reads its settings again.
    CVidSoftBlt& blitter = cVideo.cSoftBlt;
    blitter.m_bSoftBlt = ReadFlag("SoftBlt", 0);
    blitter.m_bReinitialize = 0;
    blitter.m_bSoftBltFast = ReadFlag("SoftBltFast", 0);
    blitter.m_bReinitialize = 0;
    blitter.m_bSoftMirrorBlt = ReadFlag("SoftMirrorBlt", 0);
    blitter.m_bReinitialize = 0;
    blitter.m_bSoftSrcKeyBlt = ReadFlag("SoftSrcKeyBlt", 0);
    blitter.m_bReinitialize = 0;
    blitter.m_bSoftSrcKeyBltFast = ReadFlag("SoftSrcKeyBltFast", 0);
    blitter.m_bReinitialize = 0;

    m_bUseMirrorFX = ReadFlag("Use Mirror FX", 1);
    g_bStrrefOn = ReadFlag("Strref On", 0) ? 1 : 0;
    g_bLoggingOn = ReadFlag("Logging On", 0) ? 1 : 0;
    g_bForceLocalIP = ReadFlag("Force Local IP", 0) ? 1 : 0;
}

void CTavrelTessel::LoadProgramOptions()
{
    // The game object holds the options record; before it exists (start-up never gets here
    // without it) the record's values are read and checked all the same.
    CGameOptions cNoGame;
    CGameOptions& options = m_pObjectGame != NULL ? m_pObjectGame->GetOptions() : cNoGame;

    g_bDisableBrighten = ReadFlag("Disable Brighten", 0);
    if (cVideo.Is3dAccelerated()) {
        g_bDisableBrighten = FALSE;
    }
    g_bForce50PercentTransparent = ReadFlag("Force 50 Percent Transparent", 0);

    options.m_toolTips = static_cast<LONG>(ReadChecked(
        "Tooltips", 60, [](UINT n) { return n <= 99 || n == 0x7FFFFFFF; }, 60));
    options.m_graphicsTranslucentShadows = ReadFlag("Translucent Shadows", 1);
    g_bTranslucentShadows = options.m_graphicsTranslucentShadows;

    CVidMode* pMode = cVideo.GetVideoMode(0);
    pMode->m_nGammaCorrection = static_cast<BYTE>(ReadChecked(
        "Gamma Correction", 0, [](UINT n) { return n <= 5; }, 0));
    pMode->m_nBrightnessCorrection = static_cast<BYTE>(ReadChecked(
        "Brightness Correction", 0, [](UINT n) { return n <= 40; }, 0));

    cVideo.m_bBackwardsCompatible3d = ReadFlag("Backwards Compatible 3d", 0);
    CUIControlTextDisplay::STRING_BUFFER = static_cast<SHORT>(ReadChecked(
        "String Buffer", 256, [](UINT n) { return n >= 1 && n <= 32767; }, 256));
    g_bSpriteMirror = ReadFlag("Sprite Mirror", g_bSpriteMirror) ? 1 : 0;

    options.m_soundMovieVolume = ReadVolume("Volume Movie", 100);
    options.m_soundMusicVolume = ReadVolume("Volume Music", 80);
    options.m_soundDialogVolume = ReadVolume("Volume Voices", 100);
    options.m_soundAmbientVolume = ReadVolume("Volume Ambients", 100);
    options.m_soundFXVolume = ReadVolume("Volume SFX", 100);
    ApplyVolumeSettings();

    g_bFirstFrameOutline = ReadFlag("First Frame Outline", 0);
    options.m_bDebugMode = ReadFlag("Debug Mode", 0);
    if (options.m_bDebugMode && m_pEngineWorld != NULL) {
        m_pEngineWorld->m_bDebugMode = TRUE;
    }
    m_bDisableMovies = ReadFlag("Disable Movies", 0);
    m_bConfirmQuestions = ReadFlag("Over Confirm Everything", 1) ? 1 : 0;
    m_bAlternateSRCurve = ReadFlag("Alternate SR Curve", 0);
    m_nSRCurveRadius = static_cast<INT>(ReadChecked(
        "SR Curve Radius", 768, [](UINT n) { return n <= 2048; }, 2048));
}

void CTavrelTessel::SaveProgramOptions()
{
    // Full screen keeps its depth; a window its top-left corner (the client area's, the corner
    // the window is made at, so that a window manager's frame never moves it between runs).
    if (m_bFullScreen) {
        SaveBitsPerPixel(cVideo.GetBitsPerPixels());
    } else {
        RECT rWindow;
        if (GetWindowRect(m_cWnd.GetSafeHwnd(), &rWindow)) {
            m_nWindowX = rWindow.left;
            m_nWindowY = rWindow.top;
        }
        WriteNumber("Screen Position X", m_nWindowX);
        WriteNumber("Screen Position Y", m_nWindowY);
    }

    WriteString("Font Name", m_sFontName);
    WriteFlag("Double Byte Character Support", m_bDBCSEnabled);
    WriteFlag("Drop Capitals", m_bDropCapitals);
    WriteFlag("3D Acceleration", m_b3dRequested);
    WriteFlag("16Bit Textures", m_b16BitTextures);

    // The game options live in the game object; without one (never at an ordinary quit, which
    // comes after Init) the file keeps the player's values of those keys.
    const CGameOptions* pOptions = m_pObjectGame != NULL ? &m_pObjectGame->GetOptions() : NULL;
    WriteNumber("Display Frequency", static_cast<LONG>(CVidMode::REFRESH_LIMIT));
    WriteNumber("Resolution", CVidMode::SCREENWIDTH);
    WriteNumber("Maximum Frame Rate", static_cast<LONG>(CTessel::FRAME_RATE));
    WriteNumber("Path Search Nodes", g_nPathSearchNodes);
    if (pOptions != NULL) {
        WriteNumber("Tooltips", pOptions->m_toolTips);
        WriteNumber("Translucent Shadows", pOptions->m_graphicsTranslucentShadows);
    }
    WriteNumber("Sprite Mirror", g_bSpriteMirror);
    // The corrections live in the active screen's display mode; before any screen was active
    // (a start-up that failed) the file keeps the player's values.
    CVidMode* pMode = GetCurrentVideoMode();
    if (pMode != NULL) {
        WriteNumber("Gamma Correction", pMode->m_nGammaCorrection);
        WriteNumber("Brightness Correction", pMode->m_nBrightnessCorrection);
    }

    WriteFlag("Backwards Compatible 3d", cVideo.m_bBackwardsCompatible3d);

    if (pOptions != NULL) {
        WriteNumber("Volume Movie", pOptions->m_soundMovieVolume);
        WriteNumber("Volume Music", pOptions->m_soundMusicVolume);
        WriteNumber("Volume Voices", pOptions->m_soundDialogVolume);
        WriteNumber("Volume Ambients", pOptions->m_soundAmbientVolume);
        WriteNumber("Volume SFX", pOptions->m_soundFXVolume);
    }

    const CVidSoftBlt& blitter = cVideo.cSoftBlt;
    WriteFlag("SoftSrcKeyBltFast", blitter.m_bSoftSrcKeyBltFast);
    WriteFlag("SoftBltFast", blitter.m_bSoftBltFast);
    WriteFlag("SoftSrcKeyBlt", blitter.m_bSoftSrcKeyBlt);
    WriteFlag("SoftBlt", blitter.m_bSoftBlt);
    WriteFlag("SoftMirrorBlt", blitter.m_bSoftMirrorBlt);
}

BYTE CTavrelTessel::ToggleFullScreen(BOOL bSave)
{
    m_bFullScreen = m_bFullScreen ? 0 : 1;
    m_bNextFullScreen = m_bFullScreen;
    if (bSave) {
        if (m_bFullScreen) {
            // The window's corner, kept by the switch just before, for the way back.
            WriteNumber("Screen Position X", m_nWindowX);
            WriteNumber("Screen Position Y", m_nWindowY);
            WriteString("Full Screen", "1");
        } else {
            WriteString("Full Screen", "0");
        }
    }
    return m_bFullScreen;
}

void CTavrelTessel::SaveBitsPerPixel(WORD nBitsPerPixel)
{
    switch (nBitsPerPixel) {
    case 24:
        WriteString("BitsPerPixel", "24");
        break;
    case 32:
        WriteString("BitsPerPixel", "32");
        break;
    default:
        WriteString("BitsPerPixel", "16");
        break;
    }
}

UINT CTavrelTessel::LoadBitsPerPixel()
{
    return ReadInt("BitsPerPixel", 16);
}

void CTavrelTessel::SetSoftBlt(BYTE bOn, BYTE bReinitialize)
{
    SetSoftBltSwitch(cVideo.cSoftBlt, cVideo.cSoftBlt.m_bSoftBlt, "SoftBlt", bOn, bReinitialize);
}

void CTavrelTessel::SetSoftBltFast(BYTE bOn, BYTE bReinitialize)
{
    SetSoftBltSwitch(cVideo.cSoftBlt, cVideo.cSoftBlt.m_bSoftBltFast, "SoftBltFast", bOn, bReinitialize);
}

void CTavrelTessel::SetSoftMirrorBlt(BYTE bOn, BYTE bReinitialize)
{
    SetSoftBltSwitch(cVideo.cSoftBlt, cVideo.cSoftBlt.m_bSoftMirrorBlt, "SoftMirrorBlt", bOn, bReinitialize);
}

void CTavrelTessel::SetSoftSrcKeyBlt(BYTE bOn, BYTE bReinitialize)
{
    SetSoftBltSwitch(cVideo.cSoftBlt, cVideo.cSoftBlt.m_bSoftSrcKeyBlt, "SoftSrcKeyBlt", bOn, bReinitialize);
}

void CTavrelTessel::SetSoftSrcKeyBltFast(BYTE bOn, BYTE bReinitialize)
{
    SetSoftBltSwitch(
        cVideo.cSoftBlt, cVideo.cSoftBlt.m_bSoftSrcKeyBltFast, "SoftSrcKeyBltFast", bOn, bReinitialize);
}
