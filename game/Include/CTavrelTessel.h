// CTavrelTessel: the game's application object.
//
// One instance lives on main's stack for the whole run; every subsystem reaches it through
// g_pTessel (as the base class) and g_pTavrelTessel. It owns the talk table, the loading-progress
// screen state, the disc-swap overlay, the session message layer, the message queue, the cursor,
// the 21 screens and the game object, and answers the base library's virtual operations.
//
// Bodies by aspect:
//   game/shell/CTavrelTessel.cpp            construction, Init, destruction, the informational
//                                           slots, shut-down, activation, the normal font
//   game/shell/CTavrelTessel_Options.cpp    [Program Options] reads and writes
//   game/shell/CTavrelTessel_Threads.cpp    the three worker-thread bodies and the updates
//   game/shell/CTavrelTessel_ResTypes.cpp   the game's resource types and extensions
//   game/shell/CTavrelTessel_Layout.cpp     the screen layout for the resolution
//   game/shell/CTavrelTessel_Multiplayer.cpp  session, matchmaking and priority-packet hooks
//   game/shell/CTavrelTessel_Sound.cpp      sound, music, movie, progress and disc-prompt hooks
#pragma once

#include <atomic>
#include <vector>

#include "CTessel.h"
#include "CTlkTable.h"
#include "CVidFont.h"
#include "CLoadingStatus.h"
#include "CMessageHandler.h"
#include "CSwitchCDStatus.h"
#include "CTavrelMessage.h"
#include "TavrelLayout.h"
#include "win32/Process.h"

#include <vector>

class C2DArray;
class COmnCursor;
class CResRef;
class CStringList;
class COmnGame;
class CEngine;
class CStartupEngine;
class CTavrelProjector;
class CScreenSplash;
class CScreenCharacter;
class CScreenCreateChar;
class CScreenInventory;
class CScreenJournal;
class CScreenLoad;
class CScreenMap;
class CScreenOptions;
class CScreenPriestSpell;
class CScreenSave;
class CScreenStart;
class CScreenWizSpell;
class CScreenWorld;
class CScreenStore;
class CScreenMultiPlayer;
class CScreenConnection;
class CScreenWorldMap;
class CScreenChapter;
class CScreenMovies;

class CTavrelTessel : public CTessel {
public:
    // Reads the first group of [Program Options] and sets g_pTessel and g_pTavrelTessel.
    CTavrelTessel();
    // Waits for the worker threads, writes "Strref On" and "First Run", closes the talk tables and
    // deletes the game object, the engines and the cursor.
    ~CTavrelTessel() override;

    // Override folder, base Init (key file), cursor, the 21 engines, the game object with its
    // path-search thread, the starting engine, the engine list, the talk tables.
    void Init();
    // Waits for the three worker threads (a second call does nothing); main calls it right after
    // Run returns, so that nothing the threads use is destroyed under them.
    void JoinThreads();

    // ----- Accessors -----
    COmnGame* GetObjectGame() { return m_pObjectGame; }
    CTlkTable* GetTlkTable() { return &m_cTlkTable; }
    CTavrelMessage* GetTavrelMessage() { return &m_cTavrelMessage; }
    // The handler through which every game message is sent (AddMessage(message, FALSE)).
    CMessageHandler* GetMessageHandler() { return &m_cMessageHandler; }
    CScreenWorld* GetScreenWorld() { return m_pEngineWorld; }
    // The font debug flag (m_bDebugFontFlag) that the world screen's debug key inverts on the game
    // loop; read here as a relaxed atomic, so the main thread's text drawing may ask for it. The
    // text is drawn the same either way.
    LONG GetTextToggle() { return std::atomic_ref<LONG>(m_nTextToggle).load(std::memory_order_relaxed); }
    // The console's rendering switches (CTessel::m_nDisableBrightest, m_nLimitTransparency).
    void SetDisableBrightest(long nValue) { m_nDisableBrightest.store(static_cast<LONG>(nValue), std::memory_order_relaxed); }
    void SetLimitTransparency(long nValue) { m_nLimitTransparency.store(static_cast<LONG>(nValue), std::memory_order_relaxed); }

    // ----- Virtual operations (base names; the role in a comment where it differs) -----
    // CTavrelTessel.cpp
    UINT GetWindowsModeErrorId() override;
    UINT GetOpenGLDllErrorId() override;
    UINT GetExclusiveModeErrorId() override;
    UINT GetChoosePixelFormatErrorId() override;
    UINT GetSetPixelFormatErrorId() override;
    UINT GetResolutionErrorId() override;
    UINT GetBitDepthErrorId() override;
    UINT Get3dBitDepthErrorId() override;
    UINT Get3dWindowsFontErrorId() override;
    const CString& GetIconName() override;
    void GetAppName(CString& sName) override; // the screenshot prefix
    BOOL IsWindowsFont() override;
    void ShutDown(int nLine, const char* szFile, const char* szMessage) override;
    const char* GetIniFileName() override;
    const char* GetKeyFileName() override;
    const char* GetLogFileName() override;
    const char* GetErrFileName() override;
    void RegisterFonts3d() override;   // registers the "NORMAL" font
    void UnregisterFonts3d() override; // unregisters it
    void SetNumDisplayBuffers(BYTE nBuffers) override; // the redraw count
    UINT GetExitMessageStyle() override; // the quit prompt's style
    void GetExitMessageText(CString& sText) override; // the quit prompt's text
    void OnActivateApp(HWND hWnd, BOOL bActive) override;
    void OnWindowMoved() override; // redraws the active screen

    // The product name of the program's version block (the caption of every message box and the
    // name of the one-instance lock), its product version and private build.
    static const char* const PRODUCT_NAME;
    static const char* const PRODUCT_VERSION;
    static const char* const PRIVATE_BUILD;
    // Registers the program's string-table texts (the error-id slots' entries) and the values of
    // its version block, which CTessel::GetVersionInfo reads.
    static void RegisterProgramResources();
    // Starts the key-map editor ("TKSetup.exe -keymap" in the current folder) unless the record
    // already holds a process id: on success the thread handle is closed, the process handle too
    // unless bKeepProcess (the caller then closes it), and the id stays in the record; on failure
    // the record is all zero.
    static void StartKeymapEditor(PROCESS_INFORMATION& record, BOOL bKeepProcess = FALSE);
    // The 21 engines in creation order (index 0 the starting engine).
    std::vector<CEngine*> GetEngines();
    // The ini file of the options (".\Tavrel.ini"); a test application may name another.
    CString m_sIniFile;
    // RegisterFonts3d has registered the normal font and UnregisterFonts3d has not taken it back.
    BOOL m_bNormalFontRegistered;

    // CTavrelTessel_Options.cpp
    BYTE ToggleFullScreen(BOOL bSave) override;
    void SaveBitsPerPixel(WORD nBitsPerPixel) override;
    UINT LoadBitsPerPixel() override;
    void LoadProgramOptions() override;

    // CTavrelTessel_Threads.cpp
    void SynchronousUpdate() override;
    void NetworkThreadLoop() override;
    void ResourceThreadLoop() override;
    void MainThreadLoop() override;
    void AsynchronousUpdate(UINT uTimerId, UINT uMsg, DWORD dwUser, DWORD dw1, DWORD dw2) override;

    // CTavrelTessel_ResTypes.cpp
    CRes* AllocResObject(WORD nType) override;
    WORD ExtensionToResType(const CString& sExtension) override;
    void ResTypeToExtension(WORD nType, CString& sExtension) override;

    // CTavrelTessel_Multiplayer.cpp
    void BroadcastProgressBar() override;
    void OnMultiplayerSessionOpen(CString& sText1, CString& sText2, CString& sText3) override;
    void OnMultiplayerSessionClosing() override;
    void OnMultiplayerSessionClosed() override;
    void OnMultiplayerPlayerJoin(DWORD dwPlayerId, const CString& sName) override;
    void OnMultiplayerPlayerVisible(DWORD dwPlayerId) override;
    void OnMultiplayerLeave(DWORD dwPlayerId, const CString& sName) override;
    BOOL IsPriorityMessage(const BYTE* pData, DWORD nSize) override;
    BYTE OnMatchmakingQuery(BYTE nQuery, BYTE** ppData, DWORD* pnSize) override;
    WORD GetMatchmakingPort() override;
    WORD GetNetworkPort() override;
    void GetMatchmakingGameName(CString& sName) override;
    void GetMatchmakingSecretKey(CString& sKey) override;
    // Empties the chat history, then the chat counts and displays of the world, lobby and world-map
    // screens that exist. Called when a session opens and by the start screen.
    void ClearChatMessages();
    // The selected service provider is a TCP/IP connection.
    BOOL IsTcpIpSession();
    // Allocates the buffer of a matchmaking reply (new BYTE[], freed with delete[] by the
    // reporter); NULL when it cannot. Tests replace it to make the allocation fail.
    static BYTE* (*s_pfnAllocMatchmakingReply)(DWORD nSize);

    // CTavrelTessel_Sound.cpp
    void UpdateProgressBar(BYTE bActive, LONG nStatusA, LONG nActionProgress, LONG nActionTarget,
        BYTE bStatusA, LONG nStatusB, BYTE bStatusB, LONG nStatusC, BYTE bWaiting, BYTE bStatusC,
        LONG nWaitNumber) override;
    void RestoreProgressBar(BOOL bRestore) override;
    void DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent) override;
    void RestoreDiscSwapPrompt(BOOL bRestore) override;
    BYTE GetNumSoundChannels() override;
    LONG GetSoundAttenuation() override; // the movie volume
    void ApplyVolumeSettings() override;
    void GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter) override;
    void LoadSongList() override; // music and channels
    BOOL CheckSoundEnvironment(int nEnvironment) override;
    int GetSoundEnvironment() override;
    BOOL GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume, FLOAT* pfDecayTime,
        FLOAT* pfDamping, FLOAT* pfReverbMix) override;
    BYTE QuerySoundChannelFlag() override;
    // The movie sound's attenuation in hundredths of a decibel for a movie volume of 0 to 100:
    // -(v - 100)^2.
    static LONG MovieAttenuation(LONG nMovieVolume);
    // The song names of a SongList table: column 1 of each row, in order, at most 100 (a longer
    // table gives one log line); a row holding the table's default has no name (aNamed FALSE).
    // Returns the number of songs.
    static INT ReadSongList(const C2DArray& tSongList, std::vector<CString>& aNames, std::vector<BOOL>& aNamed);
    // Movies seen: [MOVIES] movie=1, written for every movie the movie screen queues; the list of
    // keys with a value above 0 that name a movie (a type-2 resource of the key table, or a row of
    // MVESND with an OVERRIDE), in file order. The caller deletes the list.
    void SetMovieSeen(const CResRef& cMovie);
    CStringList* GetSeenMovies();
    BOOL IsMovieName(const CString& sName);

    // ----- Members, in the order the application adds them -----
    COmnCursor* m_pObjectCursor;
    COmnGame* m_pObjectGame;
    // Set while the world screen is active in a game (its activation sets it, its deactivation
    // clears it, on the game loop); read by the main thread.
    std::atomic<BYTE> m_bInGame { 0 };
    CStartupEngine* m_pEngineStartup;
    CTavrelProjector* m_pEngineProjector;
    CScreenSplash* m_pEngineSplash;
    CScreenCharacter* m_pEngineCharacter;
    CScreenCreateChar* m_pEngineCreateChar;
    CScreenInventory* m_pEngineInventory;
    CScreenJournal* m_pEngineJournal;
    CScreenLoad* m_pEngineLoad;
    CScreenMap* m_pEngineMap;
    CScreenOptions* m_pEngineOptions;
    CScreenPriestSpell* m_pEnginePriestSpell;
    CScreenSave* m_pEngineSave;
    CScreenStart* m_pEngineStart;
    CScreenWizSpell* m_pEngineWizSpell;
    CScreenWorld* m_pEngineWorld;
    CScreenStore* m_pEngineStore;
    CScreenMultiPlayer* m_pEngineMultiPlayer;
    CScreenConnection* m_pEngineConnection;
    CScreenWorldMap* m_pEngineWorldMap;
    CScreenChapter* m_pEngineChapter;
    CScreenMovies* m_pEngineMovies;
    CTlkTable m_cTlkTable;
    CLoadingStatus m_cLoadingStatus;
    CSwitchCDStatus m_cSwitchCDStatus;
    CTavrelMessage m_cTavrelMessage;
    CMessageHandler m_cMessageHandler;
    LONG m_nTextToggle;
    LONG m_nQuitPromptStyle;
    STRREF m_strrefQuitPrompt;
    BYTE m_bConnectionScreenFlag;
    CHU_PANEL m_aBorderPanels[4];
    BOOL m_bAllowHideInterface;
    BOOL m_bDropCapitals;
    BOOL m_bDoubleSizeInterface;
    BOOL m_bDoubleSizeWorld;
    BOOL m_bDisableMovies;
    BOOL m_bKeymapRequest;
    CVidFont m_cNormalFont;
    std::atomic<BOOL> m_bFrameStepRequest;

    // ----- Options (CTavrelTessel_Options.cpp) -----
    // The first group of [Program Options], read by the constructor, with the decisions that
    // depend on them: font face, double-byte text, drop capitals, the 3D request, full screen,
    // refresh limit, resolution and layout, window position, the software blitter's switches,
    // mirror effects, string numbers, logging and the local address. A value the game cannot
    // use is replaced by its rule and named in one line on standard error.
    void ReadStartupOptions();
    // Writes [Program Options] back at an ordinary quit, after a save and from the options
    // screen. Without an active screen the two display corrections are left as they are.
    void SaveProgramOptions();
    // The software blitter's five switches as the options screen sets them: the switch, the
    // blitter's rebuild request, and the key of the same name written as "1" or "0".
    void SetSoftBlt(BYTE bOn, BYTE bReinitialize);
    void SetSoftBltFast(BYTE bOn, BYTE bReinitialize);
    void SetSoftMirrorBlt(BYTE bOn, BYTE bReinitialize);
    void SetSoftSrcKeyBlt(BYTE bOn, BYTE bReinitialize);
    void SetSoftSrcKeyBltFast(BYTE bOn, BYTE bReinitialize);
    // "3D Acceleration" as the ini file gave it: written back unchanged, so that a request this
    // run could not honour survives for the next.
    BOOL m_b3dRequested = FALSE;

    // ----- Layout (CTavrelTessel_Layout.cpp) -----
    // Screen height, double-size flags, frame-art suffix, border panels and viewport rectangles
    // for the screen width in CVidMode::SCREENWIDTH.
    void SetLayoutForResolution();

private:
    // Opens the male and female talk tables (Init).
    void OpenTalkTables();
    BOOL m_bThreadsJoined;
};

extern CTavrelTessel* g_pTavrelTessel;
// How many consecutive frames draw a change on the screen (one per buffer of the page flip);
// initially 2, set only through SetNumDisplayBuffers.
extern BYTE g_nRedrawCount;

// [Program Options] "Force Local IP": the network layer builds its address from the local one.
extern BYTE g_bForceLocalIP;
// [Program Options] "Sprite Mirror": creature animations draw their west-facing frames by
// mirroring the east-facing ones (1 by default when memory is low).
extern BYTE g_bSpriteMirror;
