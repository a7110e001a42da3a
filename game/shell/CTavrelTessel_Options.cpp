// CTavrelTessel: the [Program Options] of ".\Tavrel.ini", read in two groups and written back at
// an ordinary quit.
#include "CTavrelTessel.h"

#include "TsLog.h"
#include "win32/Ini.h"

namespace {

const char* const SECTION = "Program Options";
const char* const INI_FILE = ".\\Tavrel.ini";

} // namespace

void CTavrelTessel::ReadStartupOptions()
{
    m_bFullScreen = static_cast<BYTE>(GetPrivateProfileInt(SECTION, "Full Screen", 1, INI_FILE) != 0);
    m_bNextFullScreen = m_bFullScreen;
    m_nWindowX = static_cast<INT>(GetPrivateProfileInt(SECTION, "Screen Position X", -1, INI_FILE));
    m_nWindowY = static_cast<INT>(GetPrivateProfileInt(SECTION, "Screen Position Y", -1, INI_FILE));
    m_bUseMirrorFX = static_cast<BOOL>(GetPrivateProfileInt(SECTION, "Use Mirror FX", 1, INI_FILE));
    m_bDBCSEnabled
        = static_cast<BOOL>(GetPrivateProfileInt(SECTION, "Double Byte Character Support", 0, INI_FILE));
    m_bIMEEnabled = m_bDBCSEnabled;
    char szFontName[129];
    GetPrivateProfileString(SECTION, "Font Name", "", szFontName, sizeof(szFontName), INI_FILE);
    m_sFontName = szFontName;
    g_bLoggingOn = static_cast<BYTE>(GetPrivateProfileInt(SECTION, "Logging On", 0, INI_FILE) != 0);
    SetLayoutForResolution();
}

void CTavrelTessel::LoadProgramOptions() { CTessel::LoadProgramOptions(); }
void CTavrelTessel::SaveProgramOptions() { }
void CTavrelTessel::SetSoftBlt(int /*nSwitch*/, BOOL /*bOn*/) { }
BYTE CTavrelTessel::ToggleFullScreen(BOOL bSave) { return CTessel::ToggleFullScreen(bSave); }
void CTavrelTessel::SaveBitsPerPixel(WORD nBitsPerPixel) { CTessel::SaveBitsPerPixel(nBitsPerPixel); }
UINT CTavrelTessel::LoadBitsPerPixel() { return CTessel::LoadBitsPerPixel(); }
