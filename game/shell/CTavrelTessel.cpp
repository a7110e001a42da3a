// CTavrelTessel: construction, Init, destruction and the informational slots.
#include "CTavrelTessel.h"

#include <cstring>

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
#include "CVidMode.h"
#include "TsAssert.h"
#include "win32/Resources.h"
#include "afx/CFile.h"
#include "lua/CPlLua.h"
#include "win32/Files.h"
#include "win32/Ini.h"
#include "win32/Process.h"

CTavrelTessel* g_pTavrelTessel = NULL;
BYTE g_nRedrawCount = 2;

const char* const CTavrelTessel::PRODUCT_NAME = "Tavrelgard II - Embervale - Ashcrown";
const char* const CTavrelTessel::PRODUCT_VERSION = "2.0.0.1";
const char* const CTavrelTessel::PRIVATE_BUILD = "Linux";

namespace {

const char* const INI_FILE = ".\\Tavrel.ini";
const char* const SECTION = "Program Options";
const char* const OVERRIDE_DIR = ".\\override\\";
const char* const MALE_TLK = "hd0:\\dialog.tlk";
const char* const FEMALE_TLK = "hd0:\\dialogf.tlk";

// The texts of the string-table entries that the error-id slots name.
struct SStringTableText {
    UINT nId;
    const char* szText;
};

const SStringTableText STRING_TABLE[] = {
    { 1, "ChoosePixelFormat failed." },
    { 2, "SetPixelFormat failed." },
    { 5,
        "This program needs to run in \nDirect Draw Exclusive Mode\n\nPlease restart after closing other \n"
        "Direct Draw programs." },
    { 6, "Windows video mode not supported, use <ALT-Tab> to switch to Windows." },
    { 7, "Can not open OpenGL DLL." },
    { 9, "Can not set game resolution, user must change desktop resolution through Control Panel." },
    { 10, "Can not set game bit depth, user must change desktop bit depth through Control Panel." },
    { 11, "Can not run 3d when desktop bit depth is less than 16 bit (65536 colors), running 2d instead." },
    { 12, "Window's fonts do not work with 3d, running 2d instead." },
};

BOOL FileExists(const CString& sPath)
{
    const DWORD dwAttributes = GetFileAttributes(sPath);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// Size of a talk table's header, which begins with its signature.
const UINT TLK_HEADER_SIZE = 18;

// The file begins with a whole talk-table header. The talk table stops the program on a file
// that does not, so a file that is none is refused here, as one that does not open.
BOOL IsTalkTableFile(const CString& sPath)
{
    CFile file;
    if (!file.Open(sPath, CFile::modeRead | CFile::typeBinary)) {
        return FALSE;
    }
    char header[TLK_HEADER_SIZE];
    const UINT nRead = file.Read(header, sizeof(header));
    file.Close();
    return nRead == sizeof(header) && memcmp(header, "TLK ", 4) == 0;
}

// Opens the talk table at sPath under the variant; FALSE when it is no talk table or does not
// open.
BOOL OpenTalkTable(CTlkTable& table, const CString& sPath, BYTE nVariant)
{
    return IsTalkTableFile(sPath) && table.AddTlkFile(sPath, 0, nVariant, TRUE);
}

template <class T>
void DeleteAndClear(T*& pObject)
{
    delete pObject;
    pObject = NULL;
}

} // namespace

void CTavrelTessel::RegisterProgramResources()
{
    for (const SStringTableText& entry : STRING_TABLE) {
        PlSetStringTableEntry(entry.nId, entry.szText);
    }
    PlSetVersionValue("ProductName", PRODUCT_NAME);
    PlSetVersionValue("ProductVersion", PRODUCT_VERSION);
    PlSetVersionValue("PrivateBuild", PRIVATE_BUILD);
}

CTavrelTessel::CTavrelTessel()
    : m_sIniFile(INI_FILE)
    , m_bNormalFontRegistered(FALSE)
    , m_pObjectCursor(NULL)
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
    // The error-id slots name string-table entries; their texts are the program's own.
    RegisterProgramResources();
    for (CHU_PANEL& panel : m_aBorderPanels) {
        panel = CHU_PANEL();
    }
    ReadStartupOptions();
    g_pTavrelTessel = this;
    g_pTessel = this;
    // The loading screen and the disc-swap overlay fit their positions to the screen.
    if (m_bDoubleSizeInterface) {
        m_cLoadingStatus.DoubleLayout();
    }
    m_cSwitchCDStatus.InitLayout();
}

CTavrelTessel::~CTavrelTessel()
{
    // Nothing below may go while a worker thread still runs.
    JoinThreads();

    WritePrivateProfileString(SECTION, "Strref On", g_bStrrefOn ? "1" : "0", m_sIniFile);
    WritePrivateProfileString(SECTION, "First Run", "0", m_sIniFile);

    m_cTlkTable.CloseTlkFile(0, g_nTlkVariantMale);
    m_cTlkTable.CloseTlkFile(0, g_nTlkVariantFemale);

    // The engine list and the active engine point at the screens deleted below.
    m_lEngines.RemoveAll();
    m_pActiveEngine = NULL;
    m_pStartingEngine = NULL;

    DeleteAndClear(m_pObjectGame);
    DeleteAndClear(m_pEngineChapter);
    DeleteAndClear(m_pEngineWorld);
    DeleteAndClear(m_pEngineStore);
    DeleteAndClear(m_pEngineWorldMap);
    DeleteAndClear(m_pEngineConnection);
    DeleteAndClear(m_pEngineMultiPlayer);
    DeleteAndClear(m_pEngineWizSpell);
    DeleteAndClear(m_pEngineStart);
    DeleteAndClear(m_pEngineSave);
    DeleteAndClear(m_pEnginePriestSpell);
    DeleteAndClear(m_pEngineOptions);
    DeleteAndClear(m_pEngineMap);
    DeleteAndClear(m_pEngineLoad);
    DeleteAndClear(m_pEngineJournal);
    DeleteAndClear(m_pEngineInventory);
    DeleteAndClear(m_pEngineCreateChar);
    DeleteAndClear(m_pEngineCharacter);
    DeleteAndClear(m_pEngineSplash);
    DeleteAndClear(m_pEngineProjector);
    DeleteAndClear(m_pEngineStartup);
    DeleteAndClear(m_pEngineMovies);
    DeleteAndClear(m_pObjectCursor);

    if (g_pTavrelTessel == this) {
        g_pTavrelTessel = NULL;
    }
}

void CTavrelTessel::Init()
{
    cDimm.AddDirectory(CString(OVERRIDE_DIR), FALSE);
    CTessel::Init();

    m_pObjectCursor = new COmnCursor();

    m_pEngineStartup = new CStartupEngine();
    m_pEngineProjector = new CTavrelProjector();
    m_pEngineSplash = new CScreenSplash();
    m_pEngineCharacter = new CScreenCharacter();
    // The record screen selects no display mode when built (see its header); the application's
    // one selects it here, on the one thread that builds the screens, so that the screen draws.
    m_pEngineCharacter->SelectVideoMode(0);
    m_pEngineCreateChar = new CScreenCreateChar();
    m_pEngineInventory = new CScreenInventory();
    m_pEngineJournal = new CScreenJournal();
    m_pEngineLoad = new CScreenLoad();
    m_pEngineMap = new CScreenMap();
    m_pEngineOptions = new CScreenOptions();
    m_pEnginePriestSpell = new CScreenPriestSpell();
    m_pEngineSave = new CScreenSave();
    m_pEngineStart = new CScreenStart();
    m_pEngineWizSpell = new CScreenWizSpell();
    m_pEngineWorld = new CScreenWorld();
    m_pEngineStore = new CScreenStore();
    m_pEngineMultiPlayer = new CScreenMultiPlayer();
    m_pEngineConnection = new CScreenConnection();
    m_pEngineWorldMap = new CScreenWorldMap();
    m_pEngineChapter = new CScreenChapter();
    m_pEngineMovies = new CScreenMovies();

    // The game object's constructor loads the rule tables.
    m_pObjectGame = new COmnGame();
    m_pObjectGame->StartSearchThread();

    m_pStartingEngine = m_pEngineStartup;
    for (CEngine* pEngine : GetEngines()) {
        AddEngine(pEngine);
    }

    OpenTalkTables();

    if (cDimm.GetLowMemoryLevel() == 1) {
        g_bSpriteMirror = 1;
    }
}

std::vector<CEngine*> CTavrelTessel::GetEngines()
{
    return { m_pEngineStartup, m_pEngineProjector, m_pEngineSplash, m_pEngineCharacter, m_pEngineCreateChar,
        m_pEngineInventory, m_pEngineJournal, m_pEngineLoad, m_pEngineMap, m_pEngineOptions, m_pEnginePriestSpell,
        m_pEngineSave, m_pEngineStart, m_pEngineWizSpell, m_pEngineWorld, m_pEngineStore, m_pEngineMultiPlayer,
        m_pEngineConnection, m_pEngineWorldMap, m_pEngineChapter, m_pEngineMovies };
}

void CTavrelTessel::JoinThreads()
{
    if (!m_bThreadsJoined) {
        m_bThreadsJoined = TRUE;
        JoinServiceThreads();
    }
}

void CTavrelTessel::OpenTalkTables()
{
    CString sMale;
    if (!m_cAliases.Resolve(CString(MALE_TLK), sMale)) {
        // Without the male table nothing is opened: every fetch gives an empty text.
        return;
    }
    CString sFemale;
    if (m_cAliases.Resolve(CString(FEMALE_TLK), sFemale) && FileExists(sFemale)
        && OpenTalkTable(m_cTlkTable, sFemale, g_nTlkVariantFemale)) {
        const BOOL bOpened = OpenTalkTable(m_cTlkTable, sMale, g_nTlkVariantMale);
        if (!bOpened) {
            AssertionFailed(__LINE__, __FILE__, "bOpened", "Could not open male tlk file");
        }
        return;
    }
    // Female lookups read the male table.
    g_nTlkVariantFemale = g_nTlkVariantMale;
    const BOOL bOpened = OpenTalkTable(m_cTlkTable, sMale, g_nTlkVariantMale);
    if (!bOpened) {
        AssertionFailed(__LINE__, __FILE__, "bOpened", "No tlk file");
    }
}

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
    // A console line still running on the game-loop thread ends at its next instruction count
    // check, before anything below waits for that thread.
    CPlLua::RequestInterrupt();
    // An ordinary quit keeps the options in use; an assertion never touches the ini file, nor does
    // a quit that comes after the program has already shut down (the base runs only once).
    if (nLine == -1 && !m_bShutDown) {
        SaveProgramOptions();
    }
    CTessel::ShutDown(nLine, szFile, szMessage);
}

const char* CTavrelTessel::GetIniFileName() { return m_sIniFile; }
const char* CTavrelTessel::GetKeyFileName() { return ".\\Tessel.key"; }
const char* CTavrelTessel::GetLogFileName() { return ".\\Tavrel.log"; }
const char* CTavrelTessel::GetErrFileName() { return ".\\Tavrel.err"; }

void CTavrelTessel::RegisterFonts3d()
{
    m_cNormalFont.SetResRef(CResRef("NORMAL"), FALSE, FALSE);
    m_cNormalFont.SetColor(0xFFFFFF, 0, TRUE);
    m_cNormalFont.RegisterFont();
    m_bNormalFontRegistered = TRUE;
}

void CTavrelTessel::UnregisterFonts3d()
{
    m_cNormalFont.UnregisterFont();
    m_bNormalFontRegistered = FALSE;
    CVidFont::ReleaseAllFontTextures();
}

void CTavrelTessel::SetNumDisplayBuffers(BYTE nBuffers)
{
    g_nRedrawCount = nBuffers;
    CTessel::SetNumDisplayBuffers(nBuffers);
}

UINT CTavrelTessel::GetExitMessageStyle()
{
    return static_cast<UINT>(m_nQuitPromptStyle);
}

void CTavrelTessel::GetExitMessageText(CString& sText)
{
    STR_RES str;
    m_cTlkTable.Fetch(m_strrefQuitPrompt, str);
    sText = str.szText;
}

void CTavrelTessel::OnActivateApp(HWND hWnd, BOOL bActive)
{
    CTessel::OnActivateApp(hWnd, bActive);
    if (bActive || !m_bKeymapRequest) {
        return;
    }
    if (m_pEngineOptions == NULL) {
        AssertionFailed(__LINE__, __FILE__, "pEngine != NULL", NULL);
        return;
    }
    StartKeymapEditor(m_pEngineOptions->m_piKeymapTool, TRUE);
    m_bKeymapRequest = FALSE;
}

void CTavrelTessel::StartKeymapEditor(PROCESS_INFORMATION& record, BOOL bKeepProcess)
{
    if (record.dwProcessId != 0) {
        // An editor started earlier is still recorded.
        return;
    }
    record = PROCESS_INFORMATION {};
    STARTUPINFO startup = {};
    startup.cb = sizeof(startup);
    char szCommandLine[] = "TKSetup.exe -keymap";
    if (CreateProcess("TKSetup.exe", szCommandLine, NULL, NULL, FALSE, NORMAL_PRIORITY_CLASS, NULL, NULL,
            &startup, &record)) {
        if (!bKeepProcess) {
            CloseHandle(record.hProcess);
            record.hProcess = NULL;
        }
        CloseHandle(record.hThread);
        record.hThread = NULL;
    } else {
        record.dwProcessId = 0;
    }
}

void CTavrelTessel::OnWindowMoved()
{
    if (m_pActiveEngine != NULL) {
        m_pActiveEngine->InvalidateScreen();
    }
}
