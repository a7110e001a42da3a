// CTavrelTessel: TEMPORARY stand-in of the game's application object, replaced by issue 18 (see
// the header).
#include "CTavrelTessel.h"

#include "COmnGame.h"
#include "CResText.h"
#include "CResWFX.h"
#include "GameResFactory.h"
#include "TavrelGlobals.h"
#include "TavrelResTypes.h"
#include "TsLog.h"
#include "win32/Ini.h"
#include "win32/Thread.h"

namespace {

const char* const SECTION = "Program Options";
const char* const INI_FILE = ".\\Tavrel.ini";

} // namespace

CTavrelTessel::CTavrelTessel()
{
    g_pTessel = this;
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
}

CTavrelTessel::~CTavrelTessel() = default;

BOOL CTavrelTessel::IsWindowsFont()
{
    return m_sFontName.IsEmpty() ? FALSE : TRUE;
}

void CTavrelTessel::Init()
{
    cDimm.AddDirectory(CString(".\\override\\"), FALSE);
    CTessel::Init();
}

void CTavrelTessel::ResourceThreadLoop()
{
    RegisterThread();
    while (!m_bExitResourceThread) {
        ParkIfFrozen();
        cDimm.AsynchronousUpdate();
        // Every asynchronous update resumes the thread when requests wait.
        if (!m_bExitResourceThread) {
            SuspendThread(GetCurrentThread());
        }
    }
}

void CTavrelTessel::NetworkThreadLoop()
{
    RegisterThread();
    while (!m_bExitNetworkThread) {
        ParkIfFrozen();
        Sleep(10);
    }
}

void CTavrelTessel::MainThreadLoop()
{
    RegisterThread();
    while (!m_bExitMainLoopThread) {
        ParkIfFrozen();
        Sleep(10);
    }
}

CRes* CTavrelTessel::AllocResObject(WORD nType)
{
    if (CRes* pRes = AllocGameResObject(nType)) {
        return pRes;
    }
    switch (nType) {
    case 1007:
    case 1008:
    case 1012:
    case 1017:
        return new CResText();
    case 1019:
    case 1020:
    case 1021:
        return new CResWFX();
    default:
        return CTessel::AllocResObject(nType);
    }
}

WORD CTavrelTessel::ExtensionToResType(const CString& sExtension)
{
    const WORD nType = TavrelExtensionToResType(sExtension);
    return nType != 0 ? nType : CTessel::ExtensionToResType(sExtension);
}

void CTavrelTessel::ResTypeToExtension(WORD nType, CString& sExtension)
{
    if (!TavrelResTypeToExtension(nType, sExtension)) {
        CTessel::ResTypeToExtension(nType, sExtension);
    }
}

const char* CTavrelTessel::GetKeyFileName()
{
    return ".\\Tessel.key";
}

const char* CTavrelTessel::GetIniFileName()
{
    return INI_FILE;
}

const char* CTavrelTessel::GetLogFileName()
{
    return ".\\Tavrel.log";
}

const char* CTavrelTessel::GetErrFileName()
{
    return ".\\Tavrel.err";
}

void CTavrelTessel::GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter)
{
    sLine1 = "Please insert the disc that holds the game's data.";
    sBefore = "Disc ";
    sAfter = "is needed.";
}

BOOL CTavrelTessel::GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume,
    FLOAT* pfDecayTime, FLOAT* pfDamping, FLOAT* pfReverbMix)
{
    // The rule tables answer it; before the game object exists no area has a reverb.
    if (g_pObjectGame == nullptr) {
        return FALSE;
    }
    return g_pObjectGame->m_ruleTables.GetSoundEnvironment(
        sArea, pnEnvironment, pfDamping, pfDecayTime, pfVolume, pfReverbMix);
}
