// CTessel: construction, start-up, the threads and the frame timer, shut-down and destruction,
// the engine list, and the small timing helpers of the game loop.
#include "CTessel.h"

#include <cstdlib>
#include <ctime>
#include <unistd.h>

#include "CEngine.h"
#include "CVidFont.h"
#include "CVidMosaic.h"
#include "GLDriverLoader.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "gl/GLTable.h"
#include "win32/Com.h"
#include "win32/Files.h"
#include "win32/Gdi.h"
#include "win32/Ini.h"
#include "win32/Library.h"
#include "win32/MessageBox.h"
#include "win32/Process.h"
#include "win32/SysInfo.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/User.h"
#include "win32/VirtualKeys.h"
#include "win32/Wgl.h"

// ---------------------------------------------------------------------------------------------
// Globals

CTessel* g_pTessel = NULL;

// The log service's opening by the application's own file names lives here, beside the
// application object, so that a program without one (the tools) can use the log service alone.
void LogOpen()
{
    if (g_pTessel == nullptr) {
        return;
    }
    LogOpenFiles(g_pTessel->GetLogFileName(), g_pTessel->GetErrFileName());
}

CString g_sProductName;
CString g_sProductVersion;
CString g_sPrivateBuild;
CString g_sIconName;
CString g_sScreenShotPrefix("Scrn");
CString g_sSpare;

DWORD CTessel::FRAME_RATE = 30;

namespace {

// Set by SuspendThreads: the service loops park at their heads and the updates return at once.
std::atomic<BOOL> s_bThreadsFrozen(FALSE);
// How many threads are parked in ParkIfFrozen right now.
std::atomic<int> s_nParkedThreads(0);

const char* const SECTION_PROGRAM_OPTIONS = "Program Options";

// Keys and defaults of the six font names, in the order of m_sFontNames.
const char* const FONT_KEYS[TESSEL_NUM_FONT_NAMES]
    = { "F NORMAL", "F VARNEL", "F STONEBIG", "F STONESML", "F TOOLFONT", "F FLOATTXT" };
const char* const FONT_DEFAULTS[TESSEL_NUM_FONT_NAMES]
    = { "NORMAL", "VARNEL", "STONEBIG", "STONESML", "TOOLFONT", "FLOATTXT" };

// Names of the service threads, in the order of m_hServiceThreadJoin.
const char* const SERVICE_THREAD_NAMES[3] = { "resource", "network", "game-loop" };

// A duplicate of hThread that stays valid after the original is closed; NULL when there is none.
HANDLE DuplicateThreadHandle(HANDLE hThread)
{
    HANDLE hCopy = NULL;
    if (hThread == NULL) {
        return NULL;
    }
    if (!DuplicateHandle(
            GetCurrentProcess(), hThread, GetCurrentProcess(), &hCopy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return NULL;
    }
    return hCopy;
}

// _beginthread's result as a handle (NULL on failure).
HANDLE ThreadHandleFrom(uintptr_t nResult)
{
    if (nResult == 0 || nResult == static_cast<uintptr_t>(-1)) {
        return NULL;
    }
    return reinterpret_cast<HANDLE>(nResult);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Construction and destruction

CTessel::CTessel()
    : m_nLButtonKey(VK_LBUTTON)
    , m_nRButtonKey(VK_RBUTTON)
    , m_bLButtonDown(FALSE)
    , m_ptLButtonDown { 0, 0 }
    , m_nLButtonFrames(0)
    , m_bRButtonDown(FALSE)
    , m_ptRButtonDown { 0, 0 }
    , m_nRButtonFrames(0)
    , m_bMButtonDown(FALSE)
    , m_ptMButtonDown { 0, 0 }
    , m_nMButtonFrames(0)
    , m_nDoubleClickFrames(0)
    , m_nDoubleClickWidth(0)
    , m_nDoubleClickHeight(0)
    , m_bEngineReady(FALSE)
    , m_bServicesStarted(FALSE)
    , m_lEngines(10)
    , m_pStartingEngine(NULL)
    , m_hMainThread(NULL)
    , m_hInstance(NULL)
    , m_nTimerId(0)
    , m_nTimerResolution(0)
    , m_bSuspended(0)
    , m_bFullScreen(1)
    , m_bNextFullScreen(1)
    , m_bForceFullScreen(FALSE)
    , m_rClient { 0, 0, 0, 0 }
    , m_bRebuildingWindow(0)
    , m_bScreenEdgePointer(0)
    , m_dwPlatformId(0)
    , m_wCapsLockState(0)
    , m_nScreenWidth(0)
    , m_nScreenHeight(0)
    , m_nWindowX(0)
    , m_nWindowY(0)
    , m_bCommandHost(FALSE)
    , m_bCommandConnect(FALSE)
    , m_bCommandNewGame(FALSE)
    , m_bCommandLoadGame(FALSE)
    , m_bLobbyStarted(0)
    , m_bCommandLocation(0)
    , m_bExpansion(0)
    , m_nMaxPlayers(6)
    , m_nSavedSong(-1)
    , m_dwSavedEnvironment { 0, 0, 0, 0 }
    , m_bVideoAndSoundReady(FALSE)
    , m_bInMouseWheelQueue(FALSE)
    , m_lMouseWheel(10)
    , m_nWheelScrollLines(3)
    , m_bLegacyWheel(FALSE)
    , m_nLegacyWheelMessage(0)
    , m_bUseMirrorFX(FALSE)
    , m_nQueryCancelAutoPlay(0)
    , m_bConfirmQuestions(1)
    , m_nSRCurveRadius(768)
    , m_bAlternateSRCurve(FALSE)
    , m_b16BitTextures(FALSE)
    , m_nUpdateRateTime(0)
    , m_nUpdatesPerSecond(0)
    , m_nUpdateCount(0)
    , m_nRenderRateTime(0)
    , m_nRendersPerSecond(0)
    , m_nRenderCount(0)
    , m_nMainLoopSleep(0)
    , m_bDBCSEnabled(FALSE)
    , m_bIMEEnabled(FALSE)
    , m_hOpenGLDriver(NULL)
    , m_bOpenGLDriverLoaded(0)
    , m_eventTimer(NULL)
    , m_bExitResourceThread(FALSE)
    , m_hResourceThread(NULL)
    , m_bExitNetworkThread(FALSE)
    , m_hNetworkThread(NULL)
    , m_hMainLoopThread(NULL)
    , m_bExitMainLoopThread(FALSE)
    , m_pActiveEngine(NULL)
    , m_bPointerDrawn(FALSE)
    , m_ptPointer { 0, 0 }
    , m_nFrameCount(0)
    , m_nNumDisplayBuffers(0)
    , m_bInAsynchronousUpdate(FALSE)
    , m_bShutDown(FALSE)
    , m_bFrameDone(TRUE)
    , m_bFrameRequested(FALSE)
    , m_bRendering(FALSE)
    , m_nKeyRepeatDelay(30)
    , m_nKeyRepeatRate(4)
    , m_nThreadIds {}
    , m_hThreads {}
    , m_nThreads(0)
    , m_bThreadPrioritySet(0)
    , m_nTimingThreshold {}
    , m_nTimingBusy {}
    , m_nTimingIdle {}
    , m_nTimingLastTick {}
    , m_nTimingSpare {}
    , m_bDisplaySubtitles(FALSE)
    , m_nRebuildSong(-1)
    , m_pRebuildVidMode(NULL)
    , m_hFrameEvent(NULL)
    , m_hServiceThreadJoin { NULL, NULL, NULL }
    , m_nMainThreadId(GetCurrentThreadId())
    , m_nExitCode(0)
    , m_nTimerPeriod(0)
    , m_hDetachedWindow(NULL)
    , m_bClassRegistered(FALSE)
{
    // The constructing thread is the main thread and the first entry of the thread table.
    m_nThreads = 0;
    m_bThreadPrioritySet = 0;
    RegisterThread();

    InitializeCriticalSection(&m_csResLists);
    InitializeCriticalSection(&m_csResService);
    InitializeCriticalSection(&m_csResDemand);
    InitializeCriticalSection(&m_csResWrite);
    InitializeCriticalSection(&m_csSpare);
    InitializeCriticalSection(&m_csResArchives);

    InitVariables();

    m_hOpenGLDriver = NULL;
    m_bOpenGLDriverLoaded = 0;

    // The resource budget follows the machine's memory: all of it less 16 MiB on the NT family,
    // less 8 MiB otherwise. On a machine with no more than that, the manager keeps its own
    // budget (the unsigned difference would wrap and nothing would ever be evicted).
    OSVERSIONINFO osvi;
    osvi.dwOSVersionInfoSize = sizeof(osvi);
    osvi.dwPlatformId = 0;
    GetVersionEx(&osvi);
    m_dwPlatformId = osvi.dwPlatformId;
    DWORD nReserved = (m_dwPlatformId == 2) ? 0x1000000 : 0x800000;
    if (cDimm.m_nPhysicalMemory > nReserved) {
        cDimm.m_nResMemoryAvailable = cDimm.m_nPhysicalMemory - nReserved;
    }

    m_wCapsLockState = 0;
    for (int i = 0; i < TESSEL_NUM_TIMING_SLOTS; i++) {
        m_nTimingThreshold[i] = 1000;
        m_nTimingBusy[i] = 0;
        m_nTimingIdle[i] = 0;
        m_nTimingLastTick[i] = 0;
        m_nTimingSpare[i] = 0;
    }
    m_bCommandHost = FALSE;
    m_bCommandConnect = FALSE;
    m_bCommandNewGame = FALSE;
    m_bCommandLoadGame = FALSE;
    m_bLobbyStarted = 0;
    m_bCommandLocation = 0;
    m_bExpansion = 0;
    m_nMaxPlayers = 6;
    m_nMainLoopSleep = 0;

    // Wakes the message pump when a frame is requested.
    m_hFrameEvent = CreateEvent(NULL, FALSE, FALSE, NULL);
    // The main thread gets its message queue now, so that a shut-down posted from another thread
    // always reaches it.
    MSG msg;
    PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE);
}

void CTessel::InitVariables()
{
    m_bDBCSEnabled = FALSE;
    m_bIMEEnabled = FALSE;
    m_nSavedSong = -1;
    for (int i = 0; i < 4; i++) {
        m_dwSavedEnvironment[i] = 0;
    }
    m_bVideoAndSoundReady = FALSE;
    m_bSuspended = 0;
    m_bFullScreen = 1;
    m_bNextFullScreen = 1;
    m_bForceFullScreen = FALSE;
    m_nWindowX = 0;
    m_nWindowY = 0;
    m_bRebuildingWindow = 0;
    m_bScreenEdgePointer = 0;

    m_nScreenWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    m_nScreenHeight = GetSystemMetrics(SM_CYFULLSCREEN);

    // Buttons: the double-click time in updates (plus 1); no double click is pending.
    m_bLButtonDown = FALSE;
    m_bRButtonDown = FALSE;
    m_bMButtonDown = FALSE;
    UINT nDoubleClickTime = GetDoubleClickTime();
    if (nDoubleClickTime == 0) {
        nDoubleClickTime = 500;
    }
    m_nDoubleClickFrames = (nDoubleClickTime * 10) / (10000 / FRAME_RATE) + 1;
    m_nLButtonFrames = m_nDoubleClickFrames;
    m_nRButtonFrames = m_nDoubleClickFrames;
    m_nMButtonFrames = m_nDoubleClickFrames;
    m_nDoubleClickWidth = GetSystemMetrics(SM_CXDOUBLECLK);
    m_nDoubleClickHeight = GetSystemMetrics(SM_CYDOUBLECLK);

    // Key repeat defaults, in updates.
    int nDelay = 1;
    if (!SystemParametersInfo(SPI_GETKEYBOARDDELAY, 0, &nDelay, 0)) {
        nDelay = 1;
    }
    m_nKeyRepeatDelay = static_cast<DWORD>((nDelay + 1) * 15);
    DWORD nSpeed = 8;
    if (!SystemParametersInfo(SPI_GETKEYBOARDSPEED, 0, &nSpeed, 0)) {
        nSpeed = 8;
    }
    m_nKeyRepeatRate = FRAME_RATE / (nSpeed + 1) + 1;

    m_nLButtonKey = VK_LBUTTON;
    m_nRButtonKey = VK_RBUTTON;
    if (GetSystemMetrics(SM_SWAPBUTTON) != 0) {
        m_nLButtonKey = VK_RBUTTON;
        m_nRButtonKey = VK_LBUTTON;
    }

    // Wheel: lines per notch, and the registered messages of older wheel drivers.
    UINT nScrollLines = 3;
    if (!SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &nScrollLines, 0)) {
        nScrollLines = 3;
    }
    m_nWheelScrollLines = nScrollLines;
    HWND hLegacyWheel = FindWindow("MouseZ", "Magellan MSWHEEL");
    m_nLegacyWheelMessage = RegisterWindowMessage("MSWHEEL_ROLLMSG");
    UINT nSupportMessage = RegisterWindowMessage("MSH_WHEELSUPPORT_MSG");
    UINT nScrollLinesMessage = RegisterWindowMessage("MSH_SCROLL_LINES_MSG");
    m_bLegacyWheel
        = (nSupportMessage != 0) ? static_cast<BOOL>(SendMessage(hLegacyWheel, nSupportMessage, 0, 0)) : 0;
    if (hLegacyWheel != NULL && m_bLegacyWheel) {
        m_nWheelScrollLines = (nScrollLinesMessage != 0)
            ? static_cast<UINT>(SendMessage(hLegacyWheel, nScrollLinesMessage, 0, 0))
            : 3;
    }

    m_bInMouseWheelQueue = FALSE;
    m_bShutDown = FALSE;
    m_bFrameRequested = FALSE;
    m_bInAsynchronousUpdate = FALSE;
    m_bEngineReady = FALSE;
    m_bServicesStarted = FALSE;
    m_bExitResourceThread = FALSE;
    m_bExitNetworkThread = FALSE;
    m_bExitMainLoopThread = FALSE;
    m_ptPointer.x = 0;
    m_ptPointer.y = 0;
    m_eventTimer = NULL;
    m_hMainThread = NULL;
    m_hResourceThread = NULL;
    m_nFrameCount = 0;
    m_nTimerId = 0;
    m_nTimerResolution = 0;
    m_pActiveEngine = NULL;
    m_pStartingEngine = NULL;
    m_bFrameDone = TRUE;

    srand(static_cast<unsigned>(time(NULL)));
    rand();
}

CTessel::~CTessel()
{
    // No member may be destroyed while a service thread still runs.
    JoinServiceThreads();
    if (m_nTimerId != 0) {
        StopTimer();
    }

    if (m_bOpenGLDriverLoaded) {
        FreeOpenGLDriver();
    }

    m_lMouseWheel.RemoveAll();
    // What a run that never reached its shut-down still holds: the input-method background gives
    // its resource back while the key table that owns it exists.
    delete m_cImeUI.m_pImeUI;
    m_cImeUI.m_pImeUI = NULL;
    cDimm.ReleaseKeyTable();
    cDimm.ClearLists();

    DeleteCriticalSection(&m_csResLists);
    DeleteCriticalSection(&m_csResService);
    DeleteCriticalSection(&m_csResDemand);
    DeleteCriticalSection(&m_csResWrite);
    DeleteCriticalSection(&m_csSpare);
    DeleteCriticalSection(&m_csResArchives);
    if (m_eventTimer != NULL) {
        CloseHandle(m_eventTimer);
        m_eventTimer = NULL;
    }
    if (m_hMainThread != NULL) {
        CloseHandle(m_hMainThread);
        m_hMainThread = NULL;
    }

    m_csThreadTable.Lock();
    for (int i = 0; i < m_nThreads; i++) {
        if (m_hThreads[i] != NULL) {
            CloseHandle(m_hThreads[i]);
            m_hThreads[i] = NULL;
        }
    }
    m_csThreadTable.Unlock();
    if (m_hFrameEvent != NULL) {
        CloseHandle(m_hFrameEvent);
        m_hFrameEvent = NULL;
    }
    // The window outlives the pump (as it would until the process ends); it goes with the
    // object, and so does its class, so that a process may build another application object.
    HWND hWindow = m_cWnd.Detach();
    if (hWindow == NULL) {
        hWindow = m_hDetachedWindow;
    }
    m_hDetachedWindow = NULL;
    if (GetCurrentThreadId() == m_nMainThreadId) {
        if (hWindow != NULL && IsWindow(hWindow)) {
            m_bShutDown = TRUE;
            m_bRebuildingWindow = 1;
            DestroyWindow(hWindow);
        }
        if (m_bClassRegistered) {
            UnregisterClass("TesselClass", m_hInstance);
            m_bClassRegistered = FALSE;
        }
    }

    if (g_pTessel == this) {
        g_pTessel = NULL;
    }
    // The members follow in reverse declaration order.
}

void CTessel::JoinServiceThreads()
{
    m_bExitResourceThread = TRUE;
    m_bExitNetworkThread = TRUE;
    m_bExitMainLoopThread = TRUE;

    DWORD nStart = GetTickCount();
    for (int i = 0; i < 3; i++) {
        JoinServiceThread(i, nStart);
    }
}

void CTessel::JoinServiceThread(int i, DWORD nStart)
{
    HANDLE hThread = m_hServiceThreadJoin[i];
    if (hThread == NULL) {
        return;
    }
    for (;;) {
        // A thread that suspended itself (or is about to: a resume that arrives before its
        // self-suspend is lost) is resumed again on every round.
        ResumeThread(hThread);
        if (WaitForSingleObject(hThread, 10) == WAIT_OBJECT_0) {
            break;
        }
        if (GetTickCount() - nStart >= TESSEL_THREAD_JOIN_MS) {
            // Destroying the members under a live thread would be worse than ending now.
            if (!g_bLogFilesOpen) {
                LogOpen();
            }
            if (g_bLoggingOn) {
                g_logLine.Format(
                    "Tessel: CTessel::~CTessel: the %s thread did not end.\n", SERVICE_THREAD_NAMES[i]);
                LogWrite(&g_errFile, &g_logLine);
                LogFlush(&g_errFile);
            }
            _exit(m_nExitCode);
        }
    }
    CloseHandle(hThread);
    m_hServiceThreadJoin[i] = NULL;
}

// ---------------------------------------------------------------------------------------------
// Start-up

void CTessel::Init()
{
    ReadIniFonts();

    if (!cDimm.LoadKeyFile()) {
        AssertionFailed(__LINE__, __FILE__, "FALSE", "Error initializing key table, bad key file");
    }

    m_cImeUI.m_pImeUI = new CVidMosaic(CResRef("IMEUI"), FALSE);
    if (m_cImeUI.m_pImeUI == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_pImeUI", NULL);
    }
}

void CTessel::ReadIniFonts()
{
    const char* szIniFile = GetIniFileName();
    for (int i = 0; i < TESSEL_NUM_FONT_NAMES; i++) {
        char szName[128];
        GetPrivateProfileString(
            SECTION_PROGRAM_OPTIONS, FONT_KEYS[i], FONT_DEFAULTS[i], szName, sizeof(szName), szIniFile);
        m_sFontNames[i] = szName;
    }
    m_bDisplaySubtitles
        = static_cast<BOOL>(GetPrivateProfileInt(SECTION_PROGRAM_OPTIONS, "Display Subtitles", 0, szIniFile));

    // The aliases are built before the service threads start and only read afterwards.
    if (!m_bServicesStarted) {
        m_cAliases.ReadIniAliases(szIniFile);
    }
}

int CTessel::Run(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine, int nCmdShow)
{
    m_nQueryCancelAutoPlay = RegisterWindowMessage("QueryCancelAutoPlay");
    LogOpen();
    m_sCommandLine = (lpCmdLine != NULL) ? lpCmdLine : "";
    ParseCommandLine();

    if (!m_bFullScreen) {
        int nBitsPerPixel = GetDesktopBitsPerPixel();
        if (nBitsPerPixel != 16 && nBitsPerPixel != 24 && nBitsPerPixel != 32) {
            CString sText = LoadStringText(hInstance, GetWindowsModeErrorId());
            MessageBox(m_cWnd.GetSafeHwnd(), sText, g_sProductName, MB_OK);
            LogClose();
            return 0;
        }
    }

    if (!InitInstance(hInstance, nCmdShow)) {
        m_bShutDown = TRUE;
        // The window (when it was made) goes with the failed start; its WM_DESTROY finds the
        // application already shut down.
        HWND hWnd = m_cWnd.Detach();
        if (hWnd != NULL) {
            DestroyWindow(hWnd);
        }
        LogClose();
        return 0;
    }

    CoInitialize(NULL);
    RegisterMainThread();
    StartServices();

    RunMessagePump();

    CoUninitialize();
    LogClose();
    return m_nExitCode;
}

void CTessel::RunMessagePump()
{
    MSG msg;
    for (;;) {
        while (!PeekMessage(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            if (!m_bShutDown && m_bFrameRequested) {
                m_bFrameRequested = FALSE;
                m_bRendering = TRUE;
                SynchronousUpdate();
                m_bRendering = FALSE;
                m_bFrameDone = TRUE;
            } else {
                // Nothing to do: wait a little for a message or a frame request.
                MsgWaitForMultipleObjects(1, &m_hFrameEvent, FALSE, TESSEL_PUMP_WAIT_MS, QS_ALLINPUT);
            }
        }
        BOOL bResult = GetMessage(&msg, NULL, 0, 0);
        if (bResult == 0) {
            m_nExitCode = static_cast<int>(msg.wParam);
            break;
        }
        if (bResult == -1) {
            continue;
        }
        if (msg.hwnd == NULL && msg.message == TESSEL_WM_FINISH_SHUTDOWN) {
            FinishShutDownOnMainThread();
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

BOOL CTessel::InitInstance(HINSTANCE hInstance, int /*nCmdShow*/)
{
    WNDCLASSEX wc;
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MainWndproc;
    wc.cbClsExtra = 0;
    wc.cbWndExtra = 0;
    wc.hInstance = hInstance;
    wc.hIcon = GetIconName().IsEmpty() ? NULL : LoadIcon(hInstance, GetIconName());
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    wc.lpszMenuName = NULL;
    wc.lpszClassName = "TesselClass";
    wc.hIconSm = NULL;
    if (RegisterClassEx(&wc) == 0) {
        return FALSE;
    }
    m_bClassRegistered = TRUE;

    m_hInstance = hInstance;

    if (cVideo.Is3dAccelerated()) {
        if (!LoadOpenGLDriver()) {
            return FALSE;
        }
    }

    BOOL bResult = CreateMainWindow();
    if (bResult) {
        LoadProgramOptions();
    }
    return bResult;
}

BOOL CTessel::CreateMainWindow()
{
    int nFullWidth = GetSystemMetrics(SM_CXFULLSCREEN);
    int nFullHeight = GetSystemMetrics(SM_CYFULLSCREEN);
    if (m_nWindowX < 0 || m_nWindowX >= nFullWidth - CVidMode::SCREENWIDTH) {
        m_nWindowX = (nFullWidth - CVidMode::SCREENWIDTH) / 2;
    }
    if (m_nWindowY < 0 || m_nWindowY >= nFullHeight - CVidMode::SCREENHEIGHT) {
        m_nWindowY = (nFullHeight - CVidMode::SCREENHEIGHT) / 2;
    }

    HWND hWnd = CreateWindowEx(WS_EX_TOPMOST, "TesselClass", g_sProductName,
        WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_SYSMENU, m_nWindowX, m_nWindowY,
        GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), NULL, NULL, m_hInstance, NULL);

    // On the NT family the whole process runs on one processor (the first it may use); a
    // failure is ignored.
    if (m_dwPlatformId == 2) {
        HANDLE hProcess = OpenProcess(PROCESS_ALL_ACCESS, FALSE, GetCurrentProcessId());
        if (hProcess != NULL) {
            SetProcessAffinityMask(hProcess, 1);
            CloseHandle(hProcess);
        }
    }

    if (hWnd == NULL) {
        return FALSE;
    }
    m_cWnd.Attach(hWnd);
    if (!InitializeVideoAndSound(hWnd)) {
        return FALSE;
    }
    UpdateWindow(hWnd);
    SetCursor(NULL);
    return TRUE;
}

BOOL CTessel::InitializeVideoAndSound(HWND hWnd)
{
    BOOL bResult;
    if (!cVideo.Is3dAccelerated()) {
        bResult = cVideo.Initialize2d(hWnd, m_bFullScreen);
    } else {
        bResult = cVideo.Initialize3d(hWnd, m_bFullScreen, FALSE);
    }
    if (bResult) {
        cSoundMixer.Initialize(&m_cWnd, 8, GetNumSoundChannels());
        m_bVideoAndSoundReady = TRUE;
    }
    return bResult;
}

BOOL CTessel::StartServices()
{
    InitializeEngines();
    // Without a starting engine the application has shut down: nothing more may start (a timer
    // would go on signalling an event that the destructor closes).
    if (m_bShutDown) {
        return TRUE;
    }

    m_hResourceThread = ThreadHandleFrom(_beginthread(ResourceThreadEntry, 0, NULL));
    m_hServiceThreadJoin[0] = DuplicateThreadHandle(m_hResourceThread);
    m_bServicesStarted = TRUE;

    m_hNetworkThread = ThreadHandleFrom(_beginthread(NetworkThreadEntry, 0, NULL));
    m_hServiceThreadJoin[1] = DuplicateThreadHandle(m_hNetworkThread);

    ReadMaximumFrameRate();

    TIMECAPS tc;
    tc.wPeriodMin = 1;
    tc.wPeriodMax = 1000000;
    timeGetDevCaps(&tc, sizeof(tc));
    UINT nResolution = (tc.wPeriodMin > 5) ? tc.wPeriodMin : 5;
    m_nTimerResolution = (nResolution < tc.wPeriodMax) ? nResolution : tc.wPeriodMax;
    timeBeginPeriod(m_nTimerResolution);

    SECURITY_ATTRIBUTES sa;
    sa.nLength = sizeof(sa);
    sa.lpSecurityDescriptor = NULL;
    sa.bInheritHandle = FALSE;
    m_eventTimer = CreateEvent(&sa, TRUE, TRUE, "TavrelTimerEvent");
    if (m_eventTimer == NULL) {
        AssertionFailed(__LINE__, __FILE__, "m_eventTimer != NULL", NULL);
    }

    m_nTimerPeriod = 1000 / FRAME_RATE;
    m_nTimerId = timeSetEvent(m_nTimerPeriod, 5, TimerCallback, 0, TIME_PERIODIC);

    m_hMainLoopThread = ThreadHandleFrom(_beginthread(MainThreadEntry, 0, NULL));
    m_hServiceThreadJoin[2] = DuplicateThreadHandle(m_hMainLoopThread);
    return TRUE;
}

void CTessel::ReadMaximumFrameRate()
{
    FRAME_RATE = GetPrivateProfileInt(SECTION_PROGRAM_OPTIONS, "Maximum Frame Rate", 30, GetIniFileName());
    if (FRAME_RATE < 10 || FRAME_RATE > 90) {
        FRAME_RATE = 30;
    }
}

void CTessel::InitializeEngines()
{
    POSITION pos = m_lEngines.GetHeadPosition();
    while (pos != NULL) {
        CEngine* pEngine = static_cast<CEngine*>(m_lEngines.GetNext(pos));
        pEngine->EngineInitialized();
    }

    if (m_pStartingEngine == NULL) {
        if (g_bLoggingOn) {
            g_logLine.Format("Tessel: CTessel::InitializeEngines: No starting engine.");
        }
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
        ShutDown(-1, NULL, NULL);
    } else {
        SelectEngine(m_pStartingEngine);
    }
}

void CTessel::AddEngine(CEngine* pEngine)
{
    if (pEngine != NULL) {
        m_lEngines.AddTail(pEngine);
    }
}

void CTessel::EnginesGameInit()
{
    POSITION pos = m_lEngines.GetHeadPosition();
    while (pos != NULL) {
        CEngine* pEngine = static_cast<CEngine*>(m_lEngines.GetNext(pos));
        cSoundMixer.UpdateMusic();
        pEngine->EngineGameInit();
    }
}

void CTessel::EnginesGameUninit()
{
    POSITION pos = m_lEngines.GetHeadPosition();
    while (pos != NULL) {
        CEngine* pEngine = static_cast<CEngine*>(m_lEngines.GetNext(pos));
        pEngine->EngineGameUninit();
    }
}

// ---------------------------------------------------------------------------------------------
// Threads and timer

void CTessel::RegisterThread()
{
    m_csThreadTable.Lock();
    if (m_nThreads >= TESSEL_MAX_THREADS) {
        m_csThreadTable.Unlock();
        AssertionFailed(__LINE__, __FILE__, "m_nThreads < TESSEL_MAX_THREADS", NULL);
    }
    HANDLE hThread = NULL;
    if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hThread, 0, FALSE,
            DUPLICATE_SAME_ACCESS)) {
        m_hThreads[m_nThreads] = hThread;
        m_nThreadIds[m_nThreads] = GetCurrentThreadId();
        m_nThreads = static_cast<WORD>(m_nThreads + 1);
    }
    m_csThreadTable.Unlock();
}

void CTessel::UnregisterThread()
{
    const DWORD nSelf = GetCurrentThreadId();
    m_csThreadTable.Lock();
    for (int i = 0; i < m_nThreads; i++) {
        if (m_nThreadIds[i] != nSelf) {
            continue;
        }
        if (m_hThreads[i] != NULL) {
            CloseHandle(m_hThreads[i]);
        }
        // The later entries move up, so the table stays in registration order.
        for (int k = i + 1; k < m_nThreads; k++) {
            m_hThreads[k - 1] = m_hThreads[k];
            m_nThreadIds[k - 1] = m_nThreadIds[k];
        }
        m_nThreads = static_cast<WORD>(m_nThreads - 1);
        m_hThreads[m_nThreads] = NULL;
        m_nThreadIds[m_nThreads] = 0;
        break;
    }
    m_csThreadTable.Unlock();
}

void CTessel::RegisterMainThread()
{
    HANDLE hThread = NULL;
    if (DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &hThread, 0, FALSE,
            DUPLICATE_SAME_ACCESS)) {
        if (m_hMainThread != NULL) {
            CloseHandle(m_hMainThread);
        }
        m_hMainThread = hThread;
    }
}

void CTessel::SuspendThreads()
{
    // A thread cannot be stopped safely at an arbitrary point here: the others park at the heads
    // of their loops, and the updates return at once.
    s_bThreadsFrozen = TRUE;
}

void CTessel::ParkIfFrozen()
{
    if (!s_bThreadsFrozen) {
        return;
    }
    ++s_nParkedThreads;
    while (s_bThreadsFrozen) {
        Sleep(10);
    }
    --s_nParkedThreads;
}

int CTessel::ParkedThreadCount()
{
    return s_nParkedThreads;
}

BOOL CTessel::ThreadsFrozen()
{
    return s_bThreadsFrozen;
}

void CTessel::ThawThreadsForTest()
{
    s_bThreadsFrozen = FALSE;
}

void CTessel::NetworkThreadEntry(void* /*pArgument*/)
{
    if (g_pTessel != NULL) {
        g_pTessel->NetworkThreadLoop();
    }
}

void CTessel::ResourceThreadEntry(void* /*pArgument*/)
{
    if (g_pTessel != NULL) {
        g_pTessel->ResourceThreadLoop();
    }
}

void CTessel::MainThreadEntry(void* /*pArgument*/)
{
    if (g_pTessel != NULL) {
        g_pTessel->MainThreadLoop();
    }
}

void CTessel::TimerCallback(
    UINT /*uTimerId*/, UINT /*uMsg*/, DWORD_PTR /*dwUser*/, DWORD_PTR /*dw1*/, DWORD_PTR /*dw2*/)
{
    CTessel* pTessel = g_pTessel;
    if (pTessel != NULL && pTessel->m_eventTimer != NULL) {
        SetEvent(pTessel->m_eventTimer);
    }
}

// ---------------------------------------------------------------------------------------------
// Frame handshake and game-loop timing

void CTessel::RequestFrame()
{
    m_bFrameRequested = TRUE;
    if (m_hFrameEvent != NULL) {
        SetEvent(m_hFrameEvent);
    }
}

INT CTessel::AdaptMainLoopSleep()
{
    if (m_nRendersPerSecond < 15 && m_nUpdatesPerSecond > 24) {
        if (m_nMainLoopSleep < 30) {
            m_nMainLoopSleep += 5;
        }
        return m_nMainLoopSleep;
    }
    if (m_nMainLoopSleep != 0) {
        m_nMainLoopSleep -= 1;
        if (m_nMainLoopSleep < 0) {
            m_nMainLoopSleep = 0;
        }
        return m_nMainLoopSleep;
    }
    return 0;
}

BOOL CTessel::IsUpdateDue(DWORD nLastUpdate, DWORD nNow)
{
    return (nNow - nLastUpdate) >= 1000 / FRAME_RATE - 10;
}

// Counts one event of a rate measured over seconds: once more than a second has passed since
// nRateTime, the count so far becomes the published rate and a new second starts.
static BOOL CountRate(DWORD& nCount, std::atomic<DWORD>& nPerSecond, DWORD& nRateTime, DWORD nNow)
{
    nCount++;
    if (nNow - nRateTime > 1000) {
        nPerSecond = nCount;
        nCount = 0;
        nRateTime = nNow;
        return TRUE;
    }
    return FALSE;
}

BOOL CTessel::CountUpdate(DWORD nNow)
{
    return CountRate(m_nUpdateCount, m_nUpdatesPerSecond, m_nUpdateRateTime, nNow);
}

BOOL CTessel::CountRender(DWORD nNow)
{
    return CountRate(m_nRenderCount, m_nRendersPerSecond, m_nRenderRateTime, nNow);
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void CTessel::ShutDown(int nLine, const char* szFile, const char* szMessage)
{
    // Runs once, whichever thread comes first.
    if (m_bShutDown.exchange(TRUE)) {
        return;
    }
    m_bSuspended = 1;
    StopTimer();
    DestroyEngines();
    ShutDownThreads();

    if (nLine != -1) {
        CString sText;
        if (szMessage == NULL) {
            sText.Format("An Assertion failed in %s at line number %d", AssertFileName(szFile), nLine);
        } else {
            sText.Format("An Assertion failed in %s at line number %d \n Programmer says: %s",
                AssertFileName(szFile), nLine, szMessage);
        }
        if (sText.GetLength() > TESSEL_ASSERT_TEXT_SIZE - 1) {
            sText = sText.Left(TESSEL_ASSERT_TEXT_SIZE - 1);
        }
        const char* szCaption
            = g_sProductName.IsEmpty() ? "Assertion" : static_cast<const char*>(g_sProductName);
        MessageBox(m_cWnd.GetSafeHwnd(), sText, szCaption, MB_SYSTEMMODAL | MB_ICONHAND);
    }

    // Window and device work belongs to the main thread, and the quit must reach its pump.
    if (GetCurrentThreadId() == m_nMainThreadId) {
        ReleaseWindowAndQuit();
    } else if (nLine == -1) {
        PostThreadMessage(m_nMainThreadId, TESSEL_WM_FINISH_SHUTDOWN, 0, 0);
    }
}

void CTessel::FinishShutDownOnMainThread()
{
    if (!ThreadsFrozen()) {
        JoinServiceThread(SERVICE_THREAD_GAME_LOOP, GetTickCount());
    }
    CleanUpVideoAndSound();
    cVideo.ReleaseModes();
    ReleaseWindowAndQuit();
}

void CTessel::ReleaseWindowAndQuit()
{
    HWND hWnd = m_cWnd.GetSafeHwnd();
    RECT rWindow;
    if (hWnd != NULL && GetWindowRect(hWnd, &rWindow)) {
        m_nWindowX = rWindow.left;
        m_nWindowY = rWindow.top;
    }
    m_hDetachedWindow = m_cWnd.Detach();
    PostQuitMessage(0);
}

void CTessel::StopTimer()
{
    if (m_nTimerId != 0) {
        m_nTimerId = timeKillEvent(m_nTimerId);
    }
    timeEndPeriod(m_nTimerResolution);
}

void CTessel::DestroyEngines()
{
    while (!m_lEngines.IsEmpty()) {
        CEngine* pEngine = static_cast<CEngine*>(m_lEngines.GetHead());
        pEngine->EngineDestroyed();
        m_lEngines.RemoveHead();
    }
}

void CTessel::ShutDownThreads()
{
    delete m_cImeUI.m_pImeUI;
    m_cImeUI.m_pImeUI = NULL;

    m_bExitResourceThread = TRUE;
    ResumeUntilRunning(m_hResourceThread);
    m_bExitNetworkThread = TRUE;
    ResumeUntilRunning(m_hNetworkThread);
    m_bExitMainLoopThread = TRUE;
    ResumeUntilRunning(m_hMainLoopThread);

    // Video and sound are cleaned up on the main thread; ShutDown posts the work there when it
    // runs elsewhere. The game loop's update draws through the video modes: it has to have left
    // its loop before they go (unless the threads are frozen for an assertion, which ends the
    // process before anyone draws again).
    if (GetCurrentThreadId() == m_nMainThreadId) {
        if (!ThreadsFrozen()) {
            JoinServiceThread(SERVICE_THREAD_GAME_LOOP, GetTickCount());
        }
        CleanUpVideoAndSound();
        cVideo.ReleaseModes();
    }

    m_csThreadTable.Lock();
    for (int i = 0; i < m_nThreads; i++) {
        if (m_hThreads[i] != NULL) {
            CloseHandle(m_hThreads[i]);
            m_hThreads[i] = NULL;
        }
    }
    m_csThreadTable.Unlock();
}

void CTessel::ResumeUntilRunning(HANDLE hThread)
{
    if (hThread == NULL) {
        return;
    }
    for (;;) {
        DWORD nPrevious = ResumeThread(hThread);
        if (nPrevious == static_cast<DWORD>(-1)) {
            GetLastError();
            break;
        }
        if (nPrevious <= 1) {
            break;
        }
    }
}

void CTessel::CleanUpVideoAndSound()
{
    m_bVideoAndSoundReady = FALSE;
    cSoundMixer.CleanUp();
    cVideo.CleanUp();
}

// ---------------------------------------------------------------------------------------------
// Window rebuild steps

void CTessel::BeginWindowRebuild(BOOL bDestroyWindow)
{
    m_bRebuildingWindow = 1;
    m_bSuspended = 1;
    if (m_pActiveEngine != NULL) {
        m_pActiveEngine->EngineDeactivated();
    }
    m_nRebuildSong = cSoundMixer.m_nCurrentSong;
    cSoundMixer.StopMusic(1);
    m_pRebuildVidMode = cVideo.m_pCurrentVidMode;
    CleanUpVideoAndSound();
    if (bDestroyWindow) {
        HWND hWnd = m_cWnd.Detach();
        if (hWnd != NULL) {
            DestroyWindow(hWnd);
        }
    }
}

void CTessel::RestoreActiveScreen()
{
    if (cDimm.m_bDiscPrompt) {
        RestoreDiscSwapPrompt(TRUE);
    } else if (m_cProgressBar.m_bShowing) {
        RestoreProgressBar(TRUE);
    } else if (m_pActiveEngine != NULL) {
        m_pActiveEngine->EngineActivated();
    }
}

void CTessel::FinishWindowRebuild()
{
    ApplyVolumeSettings();
    cSoundMixer.StartSong(m_nRebuildSong, 1, 0);
    RestoreActiveScreen();
    ClearInputState();
    m_bRebuildingWindow = 0;
}

// ---------------------------------------------------------------------------------------------
// Accessors and system queries

CVidMode* CTessel::GetCurrentVideoMode()
{
    // Called on the main thread while the game-loop thread may switch engines (SelectEngine).
    CEngine* pEngine = std::atomic_ref<CEngine*>(m_pActiveEngine).load(std::memory_order_acquire);
    return (pEngine != NULL) ? pEngine->pVidMode : NULL;
}

void CTessel::GetPointerPosition(POINT& ptPointer)
{
    m_csPointer.Lock();
    ptPointer = m_ptPointer;
    m_csPointer.Unlock();
}

void CTessel::GetVersionInfo(HINSTANCE hInstance)
{
    char szModule[256];
    if (GetModuleFileName(reinterpret_cast<HMODULE>(hInstance), szModule, sizeof(szModule)) == 0) {
        return;
    }
    DWORD dwHandle = 0;
    DWORD nSize = GetFileVersionInfoSize(szModule, &dwHandle);
    if (nSize == 0) {
        return;
    }
    BYTE* pBlock = new BYTE[nSize];
    if (GetFileVersionInfo(szModule, dwHandle, nSize, pBlock)) {
        struct Entry {
            const char* szKey;
            CString* pString;
        };
        const Entry entries[] = {
            { "\\StringFileInfo\\040904B0\\PrivateBuild", &g_sPrivateBuild },
            { "\\StringFileInfo\\040904B0\\ProductVersion", &g_sProductVersion },
            { "\\StringFileInfo\\040904B0\\ProductName", &g_sProductName },
        };
        for (const Entry& entry : entries) {
            LPVOID pValue = NULL;
            UINT nLength = 0;
            if (VerQueryValue(pBlock, entry.szKey, &pValue, &nLength) && pValue != NULL) {
                *entry.pString = static_cast<const char*>(pValue);
            }
        }
    }
    delete[] pBlock;
}

int CTessel::GetDesktopBitsPerPixel()
{
    HDC hDC = GetDC(NULL);
    int nBitsPerPixel = GetDeviceCaps(hDC, PLANES) * GetDeviceCaps(hDC, BITSPIXEL);
    ReleaseDC(NULL, hDC);
    return nBitsPerPixel;
}

CString CTessel::LoadStringText(HINSTANCE hInstance, UINT nId)
{
    char szText[512];
    szText[0] = '\0';
    if (LoadString(hInstance, nId, szText, sizeof(szText)) <= 0) {
        szText[0] = '\0';
    }
    return CString(szText);
}

// ---------------------------------------------------------------------------------------------
// OpenGL driver: the system's OpenGL library bound into the entry-point table, through the driver
// loader or by name, and the window layer's context functions in its dispatch cells.

BOOL CTessel::LoadOpenGLDriver()
{
    const char* szIniFile = GetIniFileName();
    if (GetPrivateProfileInt(SECTION_PROGRAM_OPTIONS, "Use GLSetup", 1, szIniFile) != 0) {
        const int nDriver
            = static_cast<int>(GetPrivateProfileInt(SECTION_PROGRAM_OPTIONS, "GLSetup Driver", 0, szIniFile));
        if (LoadOpenGLDriverByIndex(nDriver) == GLS_OK) {
            PlInstallOpenGLDispatch();
            m_bOpenGLDriverLoaded = TRUE;
            return TRUE;
        }
    }

    // The loader is off or could not load its driver: the same library by its fixed name.
    CString sMessage = LoadStringText(m_hInstance, GetOpenGLDllErrorId());
    m_hOpenGLDriver = LoadLibrary(GLS_OPENGL_LIBRARY);
    sMessage += GLS_OPENGL_LIBRARY;
    if (m_hOpenGLDriver != NULL) {
        // Every cell is checked: the renderer calls them without testing.
        if (LoadOpenGLEntryPoints(m_hOpenGLDriver)) {
            PlInstallOpenGLDispatch();
            m_bOpenGLDriverLoaded = TRUE;
            return TRUE;
        }
        FreeLibrary(m_hOpenGLDriver);
        m_hOpenGLDriver = NULL;
    }
    MessageBox(m_cWnd.GetSafeHwnd(), sMessage, g_sProductName, MB_OK);
    return FALSE;
}

void CTessel::FreeOpenGLDriver()
{
    // The library loaded by name; the driver loader keeps its own until it is unloaded.
    if (m_hOpenGLDriver != NULL) {
        PlUninstallOpenGLDispatch();
        ClearOpenGLEntryPoints();
        FreeLibrary(m_hOpenGLDriver);
        m_hOpenGLDriver = NULL;
    }
    m_bOpenGLDriverLoaded = 0;
}
