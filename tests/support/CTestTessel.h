// CTestTessel: the application object of the tests and of the test application.
//
// It overrides what the game's application object overrides, in the simplest form that keeps the
// base library's promises: it reads its options from the ini file of its folder, creates one
// recording engine (CTestEngine) as the starting engine, writes the three thread bodies, runs the
// counting message-queue stand-in around the asynchronous update, answers error id 6 with its
// text and asks "Quit?" before it closes. Its files (ini, key, log, error log) are
// "<folder>/Tessel.ini" and so on.
//
// Tests reset CTessel::FRAME_RATE to 30 before building one and clear g_pTessel after it is gone.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "CTestMessageHandler.h"
#include "CTessel.h"

class CTestEngine;

class CTestTessel : public CTessel {
public:
    // The string-table text of error id 6.
    // Puts the process-wide state the application object reads or leaves behind back to its
    // start: the platform's test hooks, the frame rate, the stand-ins' call log, g_pTessel,
    // logging and the product name. Tests call it before they build an application.
    static void ResetProcessState();

    static const char* const WINDOWS_MODE_ERROR_TEXT;
    // The exit question.
    static const char* const EXIT_MESSAGE_TEXT;

    // Sets g_pTessel and reads [Program Options] of "<szFolder>/Tessel.ini": "Full Screen"
    // (default 1), "Screen Position X"/"Y" (default -1: centred), "Use Mirror FX" (1),
    // "Double Byte Character Support" (0, also the input-method flag), "Font Name" (empty) and
    // "Logging On" (0).
    explicit CTestTessel(const char* szFolder = ".");
    // Waits for the service threads before anything they use goes, then deletes the engine.
    ~CTestTessel() override;

    // The base Init, then the recording engine (unless m_bCreateEngine is FALSE), added to the
    // engine list and made the starting engine (unless m_bSetStartingEngine is FALSE).
    void Init();

    // Thread bodies.
    void NetworkThreadLoop() override;
    void ResourceThreadLoop() override;
    void MainThreadLoop() override;

    // The message queue's first step, the base update, its second step (each while not
    // suspended); then the run-time limit of the test application.
    void AsynchronousUpdate(UINT uTimerId, UINT uMsg, DWORD dwUser, DWORD dw1, DWORD dw2) override;
    // Counts the frame, then the base.
    void SynchronousUpdate() override;
    // Counts the call, then the base.
    void ShutDown(int nLine, const char* szFile, const char* szMessage) override;

    // TRUE when a Windows font face is named.
    BOOL IsWindowsFont() override;

    BOOL IsPriorityMessage(const BYTE* pData, DWORD nSize) override;
    UINT GetWindowsModeErrorId() override;
    void GetExitMessageText(CString& sText) override;
    const char* GetIniFileName() override;
    const char* GetKeyFileName() override;
    const char* GetLogFileName() override;
    const char* GetErrFileName() override;
    // m_bConfirmQuestions from "Over Confirm Everything" (default 1).
    void LoadProgramOptions() override;

    // The sound hooks answer what the test set (the defaults are the base library's answers).
    BYTE GetNumSoundChannels() override;
    // Counts the call, then runs m_fnLoadSongList when set.
    void LoadSongList() override;
    // m_bCheckSoundEnvironment for every channel but those in m_aRefused3DChannels; the channel
    // asked is kept in m_nLastCheckedChannel.
    BOOL CheckSoundEnvironment(int nChannel) override;
    int GetSoundEnvironment() override;
    // When m_bHasAreaReverb: TRUE with the m_areaReverb values; else FALSE. The area asked for is
    // kept in m_sLastReverbArea.
    BOOL GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume, FLOAT* pfDecayTime,
        FLOAT* pfDamping, FLOAT* pfReverbMix) override;
    BYTE QuerySoundChannelFlag() override;

    // The game's resource kinds: a counting CTestRes for the codes 1001 to 1022 other than 1003
    // and 1004, the base factory for every other code.
    CRes* AllocResObject(WORD nType) override;
    // The game's twenty types (WED 1001 ... BIO 1022) on top of the base library's.
    WORD ExtensionToResType(const CString& sExtension) override;
    void ResTypeToExtension(WORD nType, CString& sExtension) override;
    // The disc prompt's texts: m_sDiscLine1, m_sDiscBefore, m_sDiscAfter.
    void GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter) override;
    // Records the call (any thread), then the base.
    void DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent) override;
    // Counts the call.
    void BroadcastProgressBar() override;

    // One recorded DrawDiscSwapPrompt call.
    struct SDiscPromptCall {
        BYTE bShow;
        BYTE bDraw;
        BYTE nDisc;
        std::string sDrive;
        BYTE bPresent;
    };
    // A copy of the calls recorded so far, in call order, and their clearing.
    std::vector<SDiscPromptCall> GetDiscPromptCalls();
    void ClearDiscPromptCalls();

    // Settings made before Init.
    BOOL m_bCreateEngine;
    BOOL m_bSetStartingEngine;
    // The recording engine (owned), once Init made it.
    CTestEngine* m_pTestEngine;

    // The game's request for an immediate update: the game loop runs the next update at once.
    std::atomic<BOOL> m_bImmediateUpdate;
    // The game loop's pacing: the tick of the last paced update and the interval measured at the
    // last tested wake-up (game-loop thread).
    DWORD m_nLastUpdateTick;
    DWORD m_nUpdateInterval;

    // The test application's limits: after this many milliseconds of updates, or this many frames
    // drawn, ShutDown(-1) runs on the main thread between two frames (0: no limit). An assertion
    // on the first update, when set; "tesseltestapp: running" on standard error at the first
    // update, when set (the handler of the terminal's interrupt is in place by then).
    DWORD m_nRunMilliseconds;
    DWORD m_nRunRenders;
    BOOL m_bAssertOnFirstUpdate;
    BOOL m_bReportRunning;

    // Counters.
    std::atomic<DWORD> m_nUpdates;
    std::atomic<DWORD> m_nRenders;
    std::atomic<DWORD> m_nShutDownCalls;

    CTestMessageHandler m_cMessageHandler;

    // The disc prompt's texts (settable; empty by default).
    CString m_sDiscLine1;
    CString m_sDiscBefore;
    CString m_sDiscAfter;
    // BroadcastProgressBar calls.
    std::atomic<DWORD> m_nBroadcastProgressBarCalls;

    // The sound hooks' answers (set by tests before sound starts; read on any thread).
    BYTE m_nSoundChannels; // 16, the base library's count
    int m_nSoundEnvironment; // the 3D-sound switch: 0 (off)
    BOOL m_bCheckSoundEnvironment; // the per-channel 3D test: FALSE
    std::vector<int> m_aRefused3DChannels; // channels the per-channel test refuses whatever the answer
    std::atomic<int> m_nLastCheckedChannel; // -1 until asked
    BYTE m_bQuerySoundChannelFlag; // the voice-dimming test: FALSE
    BOOL m_bHasAreaReverb; // the area-reverb query: FALSE
    struct SAreaReverb {
        INT nEnvironment;
        FLOAT fVolume;
        FLOAT fDecayTime;
        FLOAT fDamping;
        FLOAT fReverbMix;
    } m_areaReverb;
    CString m_sLastReverbArea;
    // The music-list set-up (none by default) and its calls.
    std::function<void(CTestTessel&)> m_fnLoadSongList;
    // Run by DrawDiscSwapPrompt after the recording, on the caller's thread (none by default).
    std::function<void(BYTE bShow, BYTE bDraw)> m_fnDiscSwapPrompt;
    std::atomic<DWORD> m_nLoadSongListCalls;

private:
    std::mutex m_csDiscPromptCalls;
    std::vector<SDiscPromptCall> m_aDiscPromptCalls;

    std::string m_sIniFile;
    std::string m_sKeyFile;
    std::string m_sLogFile;
    std::string m_sErrFile;
    std::atomic<DWORD> m_nFirstUpdateTick;
};
