// CTessel: the application object of the base library.
//
// Exactly one object exists (the game derives its own application class from it and builds it
// on the stack of its entry point); g_pTessel points at it. It owns, as embedded members, the
// sound mixer, the resource manager, the video object, the network layer, the matchmaking
// reporter, the voice-chat launcher, the directory aliases, the loading-progress record and the
// list of engines (screens). It creates the main window and runs the message pump on the main
// thread, starts the resource, network and game-loop threads and the frame timer, keeps the
// table of registered threads, and tears everything down in a fixed order.
//
// Threads:
//   - main thread: construction, Init, Run (message pump, window procedure, SynchronousUpdate),
//     window and device work, destruction;
//   - game-loop thread: AsynchronousUpdate and the engines' input, timer and update operations;
//   - resource thread, network thread: their loops (the game's thread bodies).
// The flags that pass between threads are std::atomic at their original width; everything else
// is written by one thread only or before the threads start. m_ptPointer is written under
// m_csPointer; readers on other threads use GetPointerPosition.
//
// Who implements what (one class, split by aspect):
//   tessel/CTessel.cpp              construction, start-up, threads, timer, shut-down, destruction,
//                                   engine list, frame timing helpers, ReadIniFonts, rebuild steps
//   tessel/CTessel_Update.cpp       frame updates, input polling, engine selection, full-screen
//                                   switch, activation, sound on/off
//   tessel/CTessel_WndProc.cpp      MainWndproc, QueueMouseWheel, ConfirmExit, ResetDisplay
//   tessel/CTessel_CommandLine.cpp  ParseCommandLine
//   tessel/CTessel_Arguments.cpp    BuildCommandLine, BlankPassword (the program entry's arguments)
//   tessel/CTessel_Virtuals.cpp     the base bodies of the virtual operations not listed above,
//                                   the type <-> extension tables, the base resource factory
#pragma once

#include <atomic>
#include <string>

#include "PlTypes.h"
#include "afx/CWnd.h"
#include "win32/Resources.h"
#include "afx/CCriticalSection.h"
#include "afx/CObList.h"
#include "afx/CPtrList.h"
#include "afx/CString.h"
#include "win32/Kernel.h"

#include "AliasList.h"
#include "CDimm.h"
#include "CGameSpy.h"
#include "CImeUI.h"
#include "CNetwork.h"
#include "CProgressBar.h"
#include "CSoundMixer.h"
#include "CVideo.h"
#include "CVoiceChatLauncher.h"

class CEngine;
class CRes;
class CResRef;
class CVidMode;

// Size of the thread table.
#define TESSEL_MAX_THREADS 10
// Number of font names that ReadIniFonts reads from the ini file.
#define TESSEL_NUM_FONT_NAMES 6
// Entries of each timing accumulator array.
#define TESSEL_NUM_TIMING_SLOTS 16
// Longest time the message pump waits for a message or a frame request, in milliseconds.
#define TESSEL_PUMP_WAIT_MS 5
// Time the destructor gives the service threads to end, in milliseconds, for all of them.
#define TESSEL_THREAD_JOIN_MS 5000

class CTessel {
public:
    // Updates per second ([Program Options] "Maximum Frame Rate", 10 to 90, default 30). Written
    // by StartServices before the game-loop thread starts; read by every thread.
    static DWORD FRAME_RATE;

    // ----- Construction and start-up (CTessel.cpp) -----

    CTessel();
    virtual ~CTessel();

    // The base part of start-up: font names, subtitles and aliases from the ini file, the key
    // file (a bad one is an assertion), the input-method background image. The game's Init
    // calls it first.
    void Init();
    // The program's main body after Init: logs, command line, window, video and sound, services,
    // then the message pump until WM_QUIT. Returns the exit code (0 when start-up fails).
    int Run(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow);
    // Initialises the engines, activates the starting engine, starts the resource and network
    // threads, the frame timer and the game-loop thread. Always TRUE.
    BOOL StartServices();
    // EngineInitialized for every engine in list order, then SelectEngine(m_pStartingEngine), or
    // the error-log line and ShutDown(-1) when there is no starting engine.
    void InitializeEngines();
    // Appends a non-null engine to m_lEngines; NULL is ignored.
    void AddEngine(CEngine* pEngine);
    // CSoundMixer::UpdateMusic then EngineGameInit for every engine, in list order.
    void EnginesGameInit();
    // EngineGameUninit for every engine, in list order.
    void EnginesGameUninit();

    // ----- Threads and timer (CTessel.cpp) -----

    // Enters the calling thread into the thread table (under a lock; an eleventh entry is the
    // assertion "m_nThreads < TESSEL_MAX_THREADS"). Every thread body calls it first.
    void RegisterThread();
    // Gives the calling thread's entry back (its handle closed, the later entries moved up), so
    // that a thread started again and again never fills the table. A thread that ends before the
    // application calls it last; nothing happens for a thread that is not in the table.
    void UnregisterThread();
    // Stores a duplicated handle of the calling thread in m_hMainThread.
    void RegisterMainThread();
    // Freezes every other thread: sets the process-wide frozen flag at which the service loops
    // park (ParkIfFrozen) and the updates return at once. Used before an assertion box.
    void SuspendThreads();
    // Parks the calling thread for good while SuspendThreads has frozen the process; returns at
    // once otherwise. The service loops call it at their heads.
    static void ParkIfFrozen();
    // TRUE once SuspendThreads has run.
    static BOOL ThreadsFrozen();
    // How many threads are parked in ParkIfFrozen now: tells a waiter that a loop has stopped.
    static int ParkedThreadCount();
    // Lifts the freeze again; for tests that freeze outside a dying process.
    static void ThawThreadsForTest();

    // ----- Shut-down and destruction steps (CTessel.cpp) -----

    // Kills the frame timer and ends the raised timer period.
    void StopTimer();
    // EngineDestroyed for every engine from the head; empties the list; deletes nothing.
    void DestroyEngines();
    // Deletes the input-method image, asks the three service threads to stop and resumes them,
    // cleans video and sound up (on the main thread) and closes the thread table's handles.
    void ShutDownThreads();
    // m_bVideoAndSoundReady = 0, CSoundMixer::CleanUp, CVideo::CleanUp. Main thread only.
    void CleanUpVideoAndSound();

    // ----- Small accessors (CTessel.cpp unless inline) -----

    CWnd* GetWnd() { return &m_cWnd; }
    BYTE FullScreen() const { return m_bFullScreen; }
    // The active engine's video mode; NULL without an active engine.
    CVidMode* GetCurrentVideoMode();
    // TRUE for the font "STATES2", which always draws from its image even when a Windows font
    // face is configured. (Defined with the resource name class.)
    BOOL OverrideWindowsFont(const CResRef& cFontResRef);
    // A copy of the Windows font face the application read (m_sFontName; empty: none).
    CString GetFontName() const { return m_sFontName; }
    // Copies both coordinates of m_ptPointer under m_csPointer, so that a reader on another
    // thread sees a position from one update.
    void GetPointerPosition(POINT& ptPointer);

    // Fills g_sPrivateBuild, g_sProductVersion and g_sProductName from the program's version
    // block; a missing value leaves its string empty.
    static void GetVersionInfo(HINSTANCE hInstance);
    // Colour depth of the desktop: planes x bits per pixel of the screen.
    static int GetDesktopBitsPerPixel();

    // Thread entries: each calls the matching thread body of g_pTessel.
    static void NetworkThreadEntry(void* pArgument);
    static void ResourceThreadEntry(void* pArgument);
    static void MainThreadEntry(void* pArgument);
    // The frame timer's callback: signals m_eventTimer of g_pTessel.
    static void TimerCallback(UINT uTimerId, UINT uMsg, DWORD_PTR dwUser, DWORD_PTR dw1, DWORD_PTR dw2);

    // ----- Frame handshake and game-loop timing (CTessel.cpp) -----

    // Asks the main thread for a synchronous update: sets m_bFrameRequested and wakes the pump.
    // Every code that wants a frame drawn uses it (the pump also looks every 5 ms on its own).
    void RequestFrame();
    // The game loop's adaptive sleep, from m_nRendersPerSecond and m_nUpdatesPerSecond: when
    // renders < 15 and updates > 24, m_nMainLoopSleep grows by 5 while below 30 and that is the
    // time to sleep; otherwise it shrinks by 1 (not below 0) and the new value is slept. Returns
    // the milliseconds to sleep now (0: no sleep) and leaves them in m_nMainLoopSleep.
    INT AdaptMainLoopSleep();
    // TRUE when an update is due at nNow: at least 1000 / FRAME_RATE - 10 ms have passed since
    // nLastUpdate (unsigned difference, so the tick count may wrap).
    static BOOL IsUpdateDue(DWORD nLastUpdate, DWORD nNow);
    // Update-rate measurement of one update at nNow: counts it and, when more than 1000 ms have
    // passed since m_nUpdateRateTime, publishes the count in m_nUpdatesPerSecond and starts a new
    // second. Returns TRUE when it published.
    BOOL CountUpdate(DWORD nNow);
    // The same for one rendered frame (m_nRenderRateTime, m_nRendersPerSecond, m_nRenderCount).
    BOOL CountRender(DWORD nNow);

    // CTessel::FRAME_RATE = [Program Options] "Maximum Frame Rate" (default 30); values below 10
    // or above 90 give 30. StartServices step 4.
    void ReadMaximumFrameRate();
    // The text of string-table entry nId ("" when there is none).
    static CString LoadStringText(HINSTANCE hInstance, UINT nId);

    // ----- Start-up helpers (CTessel.cpp) -----

    // Reads the six font names and "Display Subtitles" and, while the services are not started,
    // the directory aliases from the ini file.
    void ReadIniFonts();

    // ----- OpenGL driver (CTessel.cpp) -----

    // Binds the system's OpenGL library into the entry-point table before the main window is
    // made (only with "3D Acceleration"). With [Program Options] "Use GLSetup" (default 1) the
    // driver loader loads its driver "GLSetup Driver" (default 0); when that fails, or with
    // "Use GLSetup"=0, the library is opened by its fixed name into m_hOpenGLDriver and its
    // entry points bound. Either way the window layer's context functions fill the dispatch
    // cells and m_bOpenGLDriverLoaded is set: TRUE. When the library does not open or lacks an
    // entry point: a box with GetOpenGLDllErrorId's text followed by the library's name,
    // captioned with the product name, and FALSE.
    BOOL LoadOpenGLDriver();
    // Frees m_hOpenGLDriver when it is set (its cells emptied); the driver loader's library is
    // the loader's. Clears m_bOpenGLDriverLoaded.
    void FreeOpenGLDriver();

    // ----- Frame updates and input (CTessel_Update.cpp) -----

    // Resets the button counters and the engine's key counts, discarding presses made in the
    // meantime, and clears m_bSuspended.
    void ClearInputState();
    // The interface under the pointer has changed (a popup opened or closed, a menu page laid
    // out anew): the next press of each button is a new click, never the second half of a
    // double click begun on what was shown before. Presses are not read away. Any thread: the
    // game loop carries it out at its next button poll.
    void ForgetPendingDoubleClick();
    // Restart and stop the sound device; TRUE when something changed.
    BOOL StartSound();
    BOOL StopSound();

    // ----- Window rebuild steps shared by the full-screen switch, the exit question and the
    //       display reset (CTessel.cpp) -----

    // Takes the display down for a rebuild: m_bRebuildingWindow and m_bSuspended set, the active
    // engine's EngineDeactivated, the current song kept in m_nRebuildSong and the music stopped,
    // CVideo::m_pCurrentVidMode kept in m_pRebuildVidMode, CleanUpVideoAndSound; with
    // bDestroyWindow the window is detached and destroyed as well.
    void BeginWindowRebuild(BOOL bDestroyWindow);
    // Puts back the screen that was up: the disc prompt, else the progress screen, else the
    // active engine's EngineActivated.
    void RestoreActiveScreen();
    // Ends a rebuild once the display is back: ApplyVolumeSettings, StartSong(m_nRebuildSong, 1,
    // 0), RestoreActiveScreen, ClearInputState, m_bRebuildingWindow = 0.
    void FinishWindowRebuild();

    // ----- Main window (CTessel_WndProc.cpp) -----

    // Appends a wheel event (the message's wParam) to m_lMouseWheel, unless the game loop is
    // draining the queue, in which case the event is dropped.
    void QueueMouseWheel(WPARAM wParam);
    // Asks the exit question; returns the box's answer (IDYES when no question is asked).
    int ConfirmExit();
    // Re-initialises video and sound on the existing window after a display change (windowed).
    void ResetDisplay();

    // ----- Command line (CTessel_CommandLine.cpp) -----

    // Reads the switches of m_sCommandLine into the m_bCommand.../m_sCommand... members and
    // leaves the unrecognised words in m_sCommandLine.
    void ParseCommandLine();
    // The program's command line from its arguments, as a shortcut would pass it: argv[1 ...]
    // joined with spaces, an argument that contains a space in double quotes.
    static std::string BuildCommandLine(int argc, char** argv);
    // Overwrites with zero bytes every argument that follows a "+password" word, so that other
    // users of the machine cannot read it from the process's arguments.
    static void BlankPassword(int argc, char** argv);

    // ----- Virtual operations, in slot order -----
    // Bodies: CTessel_Update.cpp for SynchronousUpdate, AsynchronousUpdate, SelectEngine,
    // SwitchFullScreen, OnActivateApp; CTessel.cpp for InitInstance, CreateMainWindow,
    // InitializeVideoAndSound, ShutDown; CTessel_Virtuals.cpp for every other.

    virtual void SynchronousUpdate();
    virtual BOOL InitInstance(HINSTANCE hInstance, int nCmdShow);
    virtual UINT GetWindowsModeErrorId();
    virtual UINT GetOpenGLDllErrorId();
    virtual UINT GetExclusiveModeErrorId();
    virtual UINT GetChoosePixelFormatErrorId();
    virtual UINT GetSetPixelFormatErrorId();
    virtual UINT GetResolutionErrorId();
    virtual UINT GetBitDepthErrorId();
    virtual UINT Get3dBitDepthErrorId();
    virtual UINT Get3dWindowsFontErrorId();
    virtual void NetworkThreadLoop() = 0;
    virtual void ResourceThreadLoop() = 0;
    virtual void MainThreadLoop() = 0;
    virtual CRes* AllocResObject(WORD nType);
    virtual const CString& GetIconName();
    virtual void GetAppName(CString& sName);
    virtual WORD ExtensionToResType(const CString& sExtension);
    virtual void ResTypeToExtension(WORD nType, CString& sExtension);
    virtual BOOL CreateMainWindow();
    virtual BOOL IsWindowsFont();
    virtual BOOL InitializeVideoAndSound(HWND hWnd);
    virtual void UpdateProgressBar(BYTE bActive, LONG nStatusA, LONG nActionProgress, LONG nActionTarget,
        BYTE bStatusA, LONG nStatusB, BYTE bStatusB, LONG nStatusC, BYTE bWaiting, BYTE bStatusC,
        LONG nWaitNumber);
    virtual void RestoreProgressBar(BOOL bRestore);
    virtual void BroadcastProgressBar();
    virtual void DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent);
    virtual void RestoreDiscSwapPrompt(BOOL bRestore);
    virtual void OnMultiplayerSessionOpen(CString& sText1, CString& sText2, CString& sText3);
    virtual void OnMultiplayerSessionClosing();
    virtual void OnMultiplayerSessionClosed();
    virtual void OnMultiplayerPlayerJoin(DWORD dwPlayerId, const CString& sName);
    virtual void OnMultiplayerPlayerVisible(DWORD dwPlayerId);
    virtual void OnMultiplayerLeave(DWORD dwPlayerId, const CString& sName);
    virtual BOOL IsPriorityMessage(const BYTE* pData, DWORD nSize);
    virtual BYTE OnMatchmakingQuery(BYTE nQuery, BYTE** ppData, DWORD* pnSize);
    virtual void AsynchronousUpdate(UINT uTimerId, UINT uMsg, DWORD dwUser, DWORD dw1, DWORD dw2);
    virtual BYTE ToggleFullScreen(BOOL bSave);
    virtual void SelectEngine(CEngine* pEngine);
    virtual void ShutDown(int nLine, const char* szFile, const char* szMessage);
    virtual const char* GetIniFileName();
    virtual const char* GetKeyFileName();
    virtual const char* GetLogFileName();
    virtual const char* GetErrFileName();
    virtual void SaveBitsPerPixel(WORD nBitsPerPixel);
    virtual UINT LoadBitsPerPixel();
    virtual BYTE GetNumSoundChannels();
    virtual LONG GetSoundAttenuation();
    virtual void LoadProgramOptions();
    virtual void RegisterFonts3d();
    virtual void UnregisterFonts3d();
    virtual void ApplyVolumeSettings();
    virtual WORD GetMatchmakingPort();
    virtual WORD GetNetworkPort();
    // Keeps the number of display buffers the 2D mode made (1: a single buffer, 2: a flip chain).
    virtual void SetNumDisplayBuffers(BYTE nBuffers);
    virtual UINT GetExitMessageStyle();
    virtual void GetExitMessageText(CString& sText);
    virtual BOOL SwitchFullScreen(BOOL bSave);
    virtual void OnActivateApp(HWND hWnd, BOOL bActive);
    virtual void GetMatchmakingGameName(CString& sName);
    virtual void GetMatchmakingSecretKey(CString& sKey);
    virtual void GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter);
    virtual void LoadSongList();
    virtual BOOL CheckSoundEnvironment(int nEnvironment);
    virtual int GetSoundEnvironment();
    virtual void OnWindowMoved();
    // The reverb of the area named sArea: its environment, volume, decay time, damping and the
    // reverb mix of its 3D sounds. FALSE when the area has none (the outputs are then unused).
    virtual BOOL GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume,
        FLOAT* pfDecayTime, FLOAT* pfDamping, FLOAT* pfReverbMix)
        = 0;
    virtual BYTE QuerySoundChannelFlag();

    // ----- Members, in declaration order -----

    // Mouse buttons (game-loop thread).
    DWORD m_nLButtonKey; // virtual key polled for the logical left button
    DWORD m_nRButtonKey; // and the right one (swapped when the system swaps the buttons)
    BOOL m_bLButtonDown;
    POINT m_ptLButtonDown;
    DWORD m_nLButtonFrames;
    BOOL m_bRButtonDown;
    POINT m_ptRButtonDown;
    DWORD m_nRButtonFrames;
    BOOL m_bMButtonDown;
    POINT m_ptMButtonDown;
    DWORD m_nMButtonFrames;
    DWORD m_nDoubleClickFrames; // the double-click time in updates, plus 1
    INT m_nDoubleClickWidth;
    INT m_nDoubleClickHeight;
    // Set by ForgetPendingDoubleClick (any thread), taken by the next button poll.
    std::atomic<BOOL> m_bForgetDoubleClick { FALSE };

    std::atomic<BOOL> m_bEngineReady; // an engine is active and its activation finished
    std::atomic<BOOL> m_bServicesStarted; // StartServices has started the resource thread
    CObList m_lEngines; // every engine, in the order added (not owned)
    CEngine* m_pStartingEngine; // set by the game
    CWnd m_cWnd; // the main window (main thread)
    HANDLE m_hMainThread;
    HINSTANCE m_hInstance;
    UINT m_nTimerId;
    UINT m_nTimerResolution;
    CRITICAL_SECTION m_csSpare; // created and deleted with the object, never entered
    CString m_sCommandLine;
    std::atomic<BYTE> m_bSuspended; // input and updates are suspended
    // A close that the system asked for (WM_CLOSE with wParam 1: a termination signal) while a
    // load's progress screen showed: the main thread's update sends it again once the load is
    // over, so the program still ends. A player's own close during a load is refused outright.
    std::atomic<BYTE> m_bCloseDeferred { 0 };
    BYTE m_bFullScreen; // the window is full screen now
    BYTE m_bNextFullScreen; // the requested full-screen state
    BOOL m_bForceFullScreen;
    RECT m_rClient; // client rectangle in screen coordinates
    std::atomic<BYTE> m_bRebuildingWindow;
    BYTE m_bScreenEdgePointer;
    DWORD m_dwPlatformId; // 2 = the NT family
    WORD m_wCapsLockState;
    INT m_nScreenWidth;
    INT m_nScreenHeight;
    INT m_nWindowX;
    INT m_nWindowY;

    // Command line (ParseCommandLine).
    BOOL m_bCommandHost;
    BOOL m_bCommandConnect;
    CString m_sCommandAddress;
    CString m_sCommandPort;
    CString m_sCommandName;
    CString m_sCommandPassword;
    BOOL m_bCommandNewGame;
    BOOL m_bCommandLoadGame;
    CString m_sCommandHostName;
    BYTE m_bLobbyStarted;
    BYTE m_bCommandLocation;
    CString m_sCommandLocation;
    BYTE m_bExpansion;
    INT m_nMaxPlayers;

    INT m_nSavedSong;
    DWORD m_dwSavedEnvironment[4];
    BOOL m_bVideoAndSoundReady;
    std::atomic<BOOL> m_bInMouseWheelQueue; // the wheel queue is being worked on
    CPtrList m_lMouseWheel; // queued wheel events: each the 32-bit wParam as a pointer value
    UINT m_nWheelScrollLines;
    BOOL m_bLegacyWheel;
    UINT m_nLegacyWheelMessage;
    BOOL m_bUseMirrorFX;
    UINT m_nQueryCancelAutoPlay;
    BYTE m_bConfirmQuestions;
    // The sounds' curve of audibility: the default radius in area units (768) and the alternate
    // (straight-line) curve switch (0); the game's LoadProgramOptions reads them.
    INT m_nSRCurveRadius;
    BOOL m_bAlternateSRCurve;
    // [Program Options] "16Bit Textures": the OpenGL path keeps its textures at 16 bits (0).
    BOOL m_b16BitTextures;
    DWORD m_nUpdateRateTime;
    // The two published rates are written by the thread that counts them (updates: the game
    // loop; renders: the main thread) and read by the other one (the adaptive sleep, the rates
    // drawn on the screen).
    std::atomic<DWORD> m_nUpdatesPerSecond;
    DWORD m_nUpdateCount;
    DWORD m_nRenderRateTime;
    std::atomic<DWORD> m_nRendersPerSecond;
    DWORD m_nRenderCount;
    INT m_nMainLoopSleep;
    BOOL m_bDBCSEnabled;
    BOOL m_bIMEEnabled;
    CImeUI m_cImeUI;
    HMODULE m_hOpenGLDriver; // the OpenGL library loaded by name (also known as m_hOpenGL)
    DWORD m_bOpenGLDriverLoaded;
    HANDLE m_eventTimer; // signalled by the frame timer
    CRITICAL_SECTION m_csResLists;
    CRITICAL_SECTION m_csResDemand;
    CRITICAL_SECTION m_csResService;
    CRITICAL_SECTION m_csResWrite;
    CRITICAL_SECTION m_csResArchives;
    std::atomic<BOOL> m_bExitResourceThread;
    HANDLE m_hResourceThread;
    std::atomic<BOOL> m_bExitNetworkThread;
    HANDLE m_hNetworkThread;
    // Stored by the main thread once the game-loop thread is started, which may already shut the
    // application down and read it (NULL then: that thread is running anyway).
    std::atomic<HANDLE> m_hMainLoopThread;
    std::atomic<BOOL> m_bExitMainLoopThread;
    CEngine* m_pActiveEngine;
    CSoundMixer cSoundMixer;
    CDimm cDimm;
    CVideo cVideo;
    CNetwork cNetwork;
    CGameSpy cGameSpy;
    CVoiceChatLauncher cVoiceChat;
    // The matchmaking lock: the reporter's look-up, start, heartbeats, queries and stop.
    CCriticalSection m_csMatchmaking;
    std::atomic<BOOL> m_bPointerDrawn; // the pointer is drawn where it is (game loop and main thread)
    POINT m_ptPointer; // game-screen coordinates, (-1, -1) outside; written under m_csPointer
    std::atomic<DWORD> m_nFrameCount; // asynchronous updates since start (the palettes' pulse reads it)
    BYTE m_nNumDisplayBuffers; // what the display mode last reported (SetNumDisplayBuffers)
    std::atomic<BOOL> m_bInAsynchronousUpdate;
    AliasList m_cAliases;
    std::atomic<BOOL> m_bShutDown;
    // The debugging console's two rendering switches (0 at start): while m_nLimitTransparency is
    // non-zero, translucent images draw at the half level; m_nDisableBrightest is read by the
    // static-object renderer. The console writes them on the game-loop thread, the renderers read
    // them on the main thread: relaxed atomics.
    std::atomic<LONG> m_nDisableBrightest { 0 };
    std::atomic<LONG> m_nLimitTransparency { 0 };
    std::atomic<BOOL> m_bFrameDone;
    std::atomic<BOOL> m_bFrameRequested;
    std::atomic<BOOL> m_bRendering;
    DWORD m_nKeyRepeatDelay; // default CKeyInfo repeat delay, in updates
    DWORD m_nKeyRepeatRate; // default CKeyInfo repeat period, in updates
    CCriticalSection m_csPointer;
    CProgressBar m_cProgressBar;
    DWORD m_nThreadIds[TESSEL_MAX_THREADS];
    HANDLE m_hThreads[TESSEL_MAX_THREADS];
    WORD m_nThreads;
    WORD m_bThreadPrioritySet;
    // Timing accumulators of the game's world screen; the base library does not read them.
    DWORD m_nTimingThreshold[TESSEL_NUM_TIMING_SLOTS];
    DWORD m_nTimingBusy[TESSEL_NUM_TIMING_SLOTS];
    DWORD m_nTimingIdle[TESSEL_NUM_TIMING_SLOTS];
    DWORD m_nTimingLastTick[TESSEL_NUM_TIMING_SLOTS];
    DWORD m_nTimingSpare[TESSEL_NUM_TIMING_SLOTS];
    CString m_sFontNames[TESSEL_NUM_FONT_NAMES];
    // The Windows font face ("Font Name", up to 128 characters), read by the application; empty
    // while the fonts draw from their images.
    CString m_sFontName;
    BOOL m_bDisplaySubtitles;

    // ----- Members of this implementation (after those the game knows) -----

    // Song and video mode kept by BeginWindowRebuild for FinishWindowRebuild.
    INT m_nRebuildSong;
    CVidMode* m_pRebuildVidMode;
    // Auto-reset event that RequestFrame sets to wake the message pump.
    HANDLE m_hFrameEvent;
    // Joinable references to the three service threads (resource, network, game loop), kept
    // apart from the thread table, whose handles ShutDownThreads closes. The destructor waits
    // for them before it destroys anything the threads use.
    HANDLE m_hServiceThreadJoin[3];
    // The thread that constructed the object (the main thread).
    DWORD m_nMainThreadId;
    // Guards the thread table.
    CCriticalSection m_csThreadTable;
    // Run's exit code, also used when a thread will not end at destruction.
    int m_nExitCode;
    // Period of the frame timer in milliseconds (1000 / FRAME_RATE), set by StartServices.
    UINT m_nTimerPeriod;
    // The main window once ShutDown detached it, and whether InitInstance registered the window
    // class: the destructor destroys and unregisters them.
    HWND m_hDetachedWindow;
    BOOL m_bClassRegistered;

protected:
    // Construction step 4: input, window, frame and thread members.
    void InitVariables();
    // ShutDown's window steps (ShutDownThreads steps 3-4, the window position, the detach and
    // the quit); run on the main thread, or posted to it when ShutDown runs elsewhere.
    void FinishShutDownOnMainThread();
    // ShutDown's last steps on the main thread: the window position kept, the window detached,
    // WM_QUIT posted.
    void ReleaseWindowAndQuit();
    // The message pump of Run.
    void RunMessagePump();
    // Waits for the service threads to end (destructor, before any member is destroyed).
    void JoinServiceThreads();
    // Waits for service thread i (the order of m_hServiceThreadJoin) to end, its exit request
    // already set; gives up the process as JoinServiceThreads does once TESSEL_THREAD_JOIN_MS
    // have passed since nStart.
    enum { SERVICE_THREAD_GAME_LOOP = 2 };
    void JoinServiceThread(int i, DWORD nStart);
    // ResumeThread until the thread reports a previous suspend count of 1 or less, or fails.
    static void ResumeUntilRunning(HANDLE hThread);

private:
    CTessel(const CTessel&) = delete;
    CTessel& operator=(const CTessel&) = delete;
};

// The application object; set by the game's constructor, cleared by the base destructor.
extern CTessel* g_pTessel;

// Strings of the program's version block and the base answers of the name hooks.
extern CString g_sProductName; // caption of the main window and of every message box
extern CString g_sProductVersion;
extern CString g_sPrivateBuild;
extern CString g_sIconName; // empty; the base answer of GetIconName
extern CString g_sScreenShotPrefix; // "Scrn"; the base answer of GetAppName
extern CString g_sSpare; // empty; read by the screenshot code

// The main window's procedure (CTessel_WndProc.cpp).
LRESULT MainWndproc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

// Thread message that ShutDown posts to the main thread when it runs on another thread: the
// pump then runs the window steps of the shut-down and ends.
#define TESSEL_WM_FINISH_SHUTDOWN 0x7F01
