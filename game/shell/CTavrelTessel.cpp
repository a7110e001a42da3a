// CTavrelTessel: construction, Init, destruction and the informational slots.
#include "CTavrelTessel.h"

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CScreenCharacter.h"
#include "CScreenConnection.h"
#include "CScreenCreateChar.h"
#include "CScreenInventory.h"
#include "CScreenJournal.h"
#include "CScreenLoad.h"
#include "CScreenMap.h"
#include "CScreenMovies.h"
#include "CScreenMultiPlayer.h"
#include "CScreenOptions.h"
#include "CScreenPriestSpell.h"
#include "CScreenSave.h"
#include "CScreenSplash.h"
#include "CScreenStart.h"
#include "CScreenStore.h"
#include "CScreenWizSpell.h"
#include "CScreenWorld.h"
#include "CScreenWorldMap.h"
#include "CStartupEngine.h"
#include "CTavrelProjector.h"
#include "TavrelGlobals.h"
#include "TsLog.h"
#include "win32/Ini.h"

CTavrelTessel* g_pTavrelTessel = NULL;

namespace {

const char* const INI_FILE = ".\\Tavrel.ini";

} // namespace

CTavrelTessel::CTavrelTessel()
    : m_pObjectCursor(NULL)
    , m_pObjectGame(NULL)
    , m_pEngineStartup(NULL)
    , m_pEngineProjector(NULL)
    , m_pEngineSplash(NULL)
    , m_pEngineCharacter(NULL)
    , m_pEngineCreateChar(NULL)
    , m_pEngineInventory(NULL)
    , m_pEngineJournal(NULL)
    , m_pEngineLoad(NULL)
    , m_pEngineMap(NULL)
    , m_pEngineOptions(NULL)
    , m_pEnginePriestSpell(NULL)
    , m_pEngineSave(NULL)
    , m_pEngineStart(NULL)
    , m_pEngineWizSpell(NULL)
    , m_pEngineWorld(NULL)
    , m_pEngineStore(NULL)
    , m_pEngineMultiPlayer(NULL)
    , m_pEngineConnection(NULL)
    , m_pEngineWorldMap(NULL)
    , m_pEngineChapter(NULL)
    , m_pEngineMovies(NULL)
    , m_nTextToggle(0)
    , m_nQuitPromptStyle(0x124)
    , m_strrefQuitPrompt(20186)
    , m_bConnectionScreenFlag(TRUE)
    , m_bAllowHideInterface(TRUE)
    , m_bDropCapitals(TRUE)
    , m_bDoubleSizeInterface(FALSE)
    , m_bDoubleSizeWorld(FALSE)
    , m_bDisableMovies(FALSE)
    , m_bKeymapRequest(FALSE)
    , m_bFrameStepRequest(FALSE)
    , m_bThreadsJoined(FALSE)
{
    ReadStartupOptions();
    g_pTavrelTessel = this;
    g_pTessel = this;
}

CTavrelTessel::~CTavrelTessel()
{
    JoinThreads();
    if (g_pTavrelTessel == this) {
        g_pTavrelTessel = NULL;
    }
}

void CTavrelTessel::Init()
{
    cDimm.AddDirectory(CString(".\\override\\"), FALSE);
    CTessel::Init();
}

void CTavrelTessel::JoinThreads()
{
    if (!m_bThreadsJoined) {
        m_bThreadsJoined = TRUE;
        JoinServiceThreads();
    }
}

void CTavrelTessel::OpenTalkTables() { }

UINT CTavrelTessel::GetWindowsModeErrorId() { return 6; }
UINT CTavrelTessel::GetOpenGLDllErrorId() { return 7; }
UINT CTavrelTessel::GetExclusiveModeErrorId() { return 5; }
UINT CTavrelTessel::GetChoosePixelFormatErrorId() { return 1; }
UINT CTavrelTessel::GetSetPixelFormatErrorId() { return 2; }
UINT CTavrelTessel::GetResolutionErrorId() { return 9; }
UINT CTavrelTessel::GetBitDepthErrorId() { return 10; }
UINT CTavrelTessel::Get3dBitDepthErrorId() { return 11; }
UINT CTavrelTessel::Get3dWindowsFontErrorId() { return 12; }

const CString& CTavrelTessel::GetIconName()
{
    static const CString ICON("IDI_CORVANE");
    return ICON;
}

void CTavrelTessel::GetAppName(CString& sName)
{
    sName = "Tavrl";
}

BOOL CTavrelTessel::IsWindowsFont()
{
    return m_sFontName.IsEmpty() ? FALSE : TRUE;
}

void CTavrelTessel::ShutDown(int nLine, const char* szFile, const char* szMessage)
{
    CTessel::ShutDown(nLine, szFile, szMessage);
}

const char* CTavrelTessel::GetIniFileName() { return INI_FILE; }
const char* CTavrelTessel::GetKeyFileName() { return ".\\Tessel.key"; }
const char* CTavrelTessel::GetLogFileName() { return ".\\Tavrel.log"; }
const char* CTavrelTessel::GetErrFileName() { return ".\\Tavrel.err"; }

void CTavrelTessel::RegisterFonts3d() { }
void CTavrelTessel::UnregisterFonts3d() { }
void CTavrelTessel::SetNumDisplayBuffers(BYTE nBuffers) { CTessel::SetNumDisplayBuffers(nBuffers); }
UINT CTavrelTessel::GetExitMessageStyle() { return static_cast<UINT>(m_nQuitPromptStyle); }
void CTavrelTessel::GetExitMessageText(CString& sText) { CTessel::GetExitMessageText(sText); }
void CTavrelTessel::OnActivateApp(HWND hWnd, BOOL bActive) { CTessel::OnActivateApp(hWnd, bActive); }
void CTavrelTessel::OnWindowMoved() { }
