// CTestTessel: the test application object (see the header).
#include "CTestTessel.h"

#include <cstdio>

#include "CGameLoopBody.h"
#include "CResourceLoopBody.h"
#include "CTestCallLog.h"
#include "CTestEngine.h"
#include "TavrelResTypes.h"
#include "CTestRes.h"
#include "CVidTextureCache.h"
#include "SoundMixerTestHooks.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "dx/DDrawTestHooks.h"
#include "dx/DSoundTestHooks.h"
#include "win32/Ini.h"
#include "win32/Kernel.h"
#include "win32/SysInfo.h"
#include "win32/TestHooks.h"
#include "win32/Thread.h"
#include "win32/Time.h"
#include "win32/User.h"

// Runs the base library's application object under a test's control. The constructor reads the ini
// file and publishes the object in g_pTessel, Init adds the recording engine, and the loop bodies
// then serve the threads. Updates pass through AsynchronousUpdate and frames through
// SynchronousUpdate; both keep atomic counters, from which the latter decides when a limited run
// is over. Many of the other overrides answer from members that a test sets, or record the call
// before the base handles it. ResetProcessState belongs before construction, since it also clears
// g_pTessel.
const char* const CTestTessel::WINDOWS_MODE_ERROR_TEXT
    = "Windows video mode not supported, use <ALT-Tab> to switch to Windows.";
const char* const CTestTessel::EXIT_MESSAGE_TEXT = "Quit?";

namespace {

const char* const SECTION = "Program Options";

// Longest sleep of the network thread between two looks for a session, and the slice it sleeps
// in, so that an exit request is seen at once.
const DWORD NETWORK_IDLE_MS = 1000;
const DWORD NETWORK_SLICE_MS = 10;

} // namespace

CTestTessel::CTestTessel(const char* szFolder)
    : m_bCreateEngine(TRUE)
    , m_bSetStartingEngine(TRUE)
    , m_pTestEngine(NULL)
    , m_bImmediateUpdate(FALSE)
    , m_nLastUpdateTick(GetTickCount())
    , m_nUpdateInterval(0)
    , m_nRunMilliseconds(0)
    , m_nRunRenders(0)
    , m_bAssertOnFirstUpdate(FALSE)
    , m_bReportRunning(FALSE)
    , m_nUpdates(0)
    , m_nRenders(0)
    , m_nShutDownCalls(0)
    , m_nBroadcastProgressBarCalls(0)
    , m_nSoundChannels(16)
    , m_nSoundEnvironment(0)
    , m_bCheckSoundEnvironment(FALSE)
    , m_nLastCheckedChannel(-1)
    , m_bQuerySoundChannelFlag(FALSE)
    , m_bHasAreaReverb(FALSE)
    , m_areaReverb { 0, 0.0f, 0.0f, 0.0f, 0.0f }
    , m_nLoadSongListCalls(0)
    , m_nFirstUpdateTick(0)
{
    // A null or empty folder means the working directory, giving "./Tessel.ini"; "data" gives
    // "data/Tessel.ini".
    std::string sFolder = (szFolder != NULL && *szFolder != '\0') ? szFolder : ".";
    m_sIniFile = sFolder + "/Tessel.ini";
    m_sKeyFile = sFolder + "/Tessel.key";
    m_sLogFile = sFolder + "/Tessel.log";
    m_sErrFile = sFolder + "/Tessel.err";

    g_pTessel = this;
    // The program's string table: the text the windowed-mode check reports.
    PlSetStringTableEntry(6, WINDOWS_MODE_ERROR_TEXT);

    const char* szIni = m_sIniFile.c_str();
    // Compared with 0 before the cast, so that any nonzero number means on; a bare cast to BYTE
    // would turn 256 into 0.
    m_bFullScreen = static_cast<BYTE>(GetPrivateProfileInt(SECTION, "Full Screen", 1, szIni) != 0);
    m_bNextFullScreen = m_bFullScreen;
    m_nWindowX = static_cast<INT>(GetPrivateProfileInt(SECTION, "Screen Position X", -1, szIni));
    m_nWindowY = static_cast<INT>(GetPrivateProfileInt(SECTION, "Screen Position Y", -1, szIni));
    m_bUseMirrorFX = static_cast<BOOL>(GetPrivateProfileInt(SECTION, "Use Mirror FX", 1, szIni));
    m_bDBCSEnabled
        = static_cast<BOOL>(GetPrivateProfileInt(SECTION, "Double Byte Character Support", 0, szIni));
    m_bIMEEnabled = m_bDBCSEnabled;
    // Room for a name of 128 characters and its terminator; GetPrivateProfileString cuts a longer
    // one to fit.
    char szFontName[129];
    GetPrivateProfileString(SECTION, "Font Name", "", szFontName, sizeof(szFontName), szIni);
    m_sFontName = szFontName;
    g_bLoggingOn = static_cast<BYTE>(GetPrivateProfileInt(SECTION, "Logging On", 0, szIni) != 0);
}

CTestTessel::~CTestTessel()
{
    // The threads run this object's bodies: they end before any of its members goes.
    JoinServiceThreads();
    // Still NULL when Init never made an engine, which delete accepts.
    delete m_pTestEngine;
    m_pTestEngine = NULL;
}

void CTestTessel::Init()
{
    CTessel::Init();
    if (m_bCreateEngine) {
        m_pTestEngine = new CTestEngine("engine");
        m_pTestEngine->SelectVideoMode(0);
        AddEngine(m_pTestEngine);
        if (m_bSetStartingEngine) {
            m_pStartingEngine = m_pTestEngine;
        }
    }
}

void CTestTessel::ResourceThreadLoop()
{
    CResourceLoopBody(*this).Run();
}

// The outer loop waits for a session and the inner one works it. A negative ThreadStep result goes
// back to the outer loop, which looks again whether a session is open; 0 steps again at once; a
// positive result is the pause in milliseconds before the next step. Both loops call ParkIfFrozen
// on each pass, so a freeze is honoured with or without a session.
void CTestTessel::NetworkThreadLoop()
{
    RegisterThread();
    while (!m_bExitNetworkThread) {
        ParkIfFrozen();
        if (!cNetwork.GetSessionOpen()) {
            // At most 1000 / 10 = 100 short sleeps, with the exit flag tested before each, so an
            // exit waits for about one slice and not for the whole second.
            for (DWORD nSlept = 0; nSlept < NETWORK_IDLE_MS && !m_bExitNetworkThread;
                 nSlept += NETWORK_SLICE_MS) {
                SleepEx(NETWORK_SLICE_MS, FALSE);
            }
            continue;
        }
        while (!m_bExitNetworkThread) {
            ParkIfFrozen();
            int nSleep = cNetwork.ThreadStep();
            if (nSleep < 0) {
                break;
            }
            if (nSleep > 0) {
                Sleep(static_cast<DWORD>(nSleep));
            }
        }
    }
}

void CTestTessel::MainThreadLoop()
{
    CGameLoopBody(*this, m_bImmediateUpdate, m_nLastUpdateTick, m_nUpdateInterval).Run();
}

void CTestTessel::AsynchronousUpdate(UINT uTimerId, UINT uMsg, DWORD dwUser, DWORD dw1, DWORD dw2)
{
    // Counted as it begins: a shut-down asked for inside the update can end Run on the main
    // thread before this thread comes back, and the count must already show the update.
    if (m_nUpdates == 0) {
        // Stored before the count leaves 0, because SynchronousUpdate, on the main thread, takes a
        // nonzero count as the sign that this tick is valid.
        m_nFirstUpdateTick = GetTickCount();
    }
    DWORD nUpdate = ++m_nUpdates;
    if (nUpdate == 1 && m_bReportRunning) {
        fprintf(stderr, "tesseltestapp: running\n");
        fflush(stderr);
    }
    if (!m_bSuspended) {
        m_cMessageHandler.AsynchronousUpdate();
    }
    CTessel::AsynchronousUpdate(uTimerId, uMsg, dwUser, dw1, dw2);
    // Tested afresh: if the suspension changed during the base update, only one of the queue's two
    // steps runs for this update.
    if (!m_bSuspended) {
        m_cMessageHandler.SynchronousUpdate();
    }

    if (nUpdate == 1) {
        if (m_bAssertOnFirstUpdate) {
            // The condition is false whenever this line is reached, so the assertion fails on the
            // first update and on no later one.
            TESSEL_ASSERT_MSG(!m_bAssertOnFirstUpdate, "requested by the test application");
        }
    }
}

void CTestTessel::SynchronousUpdate()
{
    DWORD nRender = ++m_nRenders;
    CTessel::SynchronousUpdate();
    // The run ends here, on the main thread after a frame: the engines are destroyed while
    // nothing of theirs is being drawn.
    BOOL bTimeUp = m_nRunMilliseconds != 0 && m_nUpdates != 0
        && GetTickCount() - m_nFirstUpdateTick >= m_nRunMilliseconds;
    // The elapsed time is an unsigned difference, so it survives the tick counter's wrap: from
    // 0xFFFFFFF0 to 0x10 is 32 ms. With m_nRunRenders at 3, frames 1 and 2 go on and frame 3 asks
    // for the shut-down; a frame drawn after that asks again, which m_nShutDownCalls shows.
    if (bTimeUp || (m_nRunRenders != 0 && nRender >= m_nRunRenders)) {
        ShutDown(-1, NULL, NULL);
    }
}

void CTestTessel::ShutDown(int nLine, const char* szFile, const char* szMessage)
{
    m_nShutDownCalls++;
    CTessel::ShutDown(nLine, szFile, szMessage);
}

BOOL CTestTessel::IsWindowsFont()
{
    return m_sFontName.IsEmpty() ? FALSE : TRUE;
}

BOOL CTestTessel::IsPriorityMessage(const BYTE* pData, DWORD nSize)
{
    return m_cMessageHandler.IsPriorityMessage(pData, nSize);
}

UINT CTestTessel::GetWindowsModeErrorId()
{
    // The same number under which the constructor registers WINDOWS_MODE_ERROR_TEXT; the two must
    // change together.
    return 6;
}

void CTestTessel::GetExitMessageText(CString& sText)
{
    sText = EXIT_MESSAGE_TEXT;
}

const char* CTestTessel::GetIniFileName()
{
    // The pointer stays good for the object's life, as the string is not changed after
    // construction.
    return m_sIniFile.c_str();
}
const char* CTestTessel::GetKeyFileName()
{
    return m_sKeyFile.c_str();
}
const char* CTestTessel::GetLogFileName()
{
    return m_sLogFile.c_str();
}
const char* CTestTessel::GetErrFileName()
{
    return m_sErrFile.c_str();
}

void CTestTessel::LoadProgramOptions()
{
    m_bConfirmQuestions = static_cast<BYTE>(
        GetPrivateProfileInt(SECTION, "Over Confirm Everything", 1, GetIniFileName()) != 0);
}

BYTE CTestTessel::GetNumSoundChannels()
{
    return m_nSoundChannels;
}

void CTestTessel::LoadSongList()
{
    m_nLoadSongListCalls++;
    if (m_fnLoadSongList) {
        m_fnLoadSongList(*this);
    }
}

BOOL CTestTessel::CheckSoundEnvironment(int nChannel)
{
    // Kept before the refusal list is searched, so that a refused channel is seen by the test too.
    m_nLastCheckedChannel = nChannel;
    for (int nRefused : m_aRefused3DChannels) {
        if (nRefused == nChannel) {
            return FALSE;
        }
    }
    return m_bCheckSoundEnvironment;
}

int CTestTessel::GetSoundEnvironment()
{
    return m_nSoundEnvironment;
}

BOOL CTestTessel::GetSoundEnvironmentParams(CString sArea, INT* pnEnvironment, FLOAT* pfVolume, FLOAT* pfDecayTime,
    FLOAT* pfDamping, FLOAT* pfReverbMix)
{
    // Kept even when the answer is FALSE; in that case the output parameters are left untouched.
    m_sLastReverbArea = sArea;
    if (!m_bHasAreaReverb) {
        return FALSE;
    }
    *pnEnvironment = m_areaReverb.nEnvironment;
    *pfVolume = m_areaReverb.fVolume;
    *pfDecayTime = m_areaReverb.fDecayTime;
    *pfDamping = m_areaReverb.fDamping;
    *pfReverbMix = m_areaReverb.fReverbMix;
    return TRUE;
}

BYTE CTestTessel::QuerySoundChannelFlag()
{
    return m_bQuerySoundChannelFlag;
}

CRes* CTestTessel::AllocResObject(WORD nType)
{
    if (nType >= 1001 && nType <= 1022 && nType != 1003 && nType != 1004) {
        return new CTestRes();
    }
    return CTessel::AllocResObject(nType);
}

WORD CTestTessel::ExtensionToResType(const CString& sExtension)
{
    const WORD nType = TavrelExtensionToResType(sExtension);
    // 0 means that the game's table does not know the extension. Only then is the base asked, so
    // the game's type wins where both have one.
    if (nType != 0) {
        return nType;
    }
    return CTessel::ExtensionToResType(sExtension);
}

void CTestTessel::ResTypeToExtension(WORD nType, CString& sExtension)
{
    if (TavrelResTypeToExtension(nType, sExtension)) {
        return;
    }
    CTessel::ResTypeToExtension(nType, sExtension);
}

void CTestTessel::GetDiscPromptTexts(CString& sLine1, CString& sBefore, CString& sAfter)
{
    sLine1 = m_sDiscLine1;
    sBefore = m_sDiscBefore;
    sAfter = m_sDiscAfter;
}

void CTestTessel::DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent)
{
    {
        // The inner block releases the lock before the hook and the base run. A hook may therefore
        // call GetDiscPromptCalls, which takes the same non-recursive mutex, without blocking
        // itself.
        std::lock_guard<std::mutex> lock(m_csDiscPromptCalls);
        SDiscPromptCall call;
        call.bShow = bShow;
        call.bDraw = bDraw;
        call.nDisc = nDisc;
        call.sDrive = static_cast<const char*>(sDrive);
        call.bPresent = bPresent;
        m_aDiscPromptCalls.push_back(call);
    }
    if (m_fnDiscSwapPrompt) {
        m_fnDiscSwapPrompt(bShow, bDraw);
    }
    CTessel::DrawDiscSwapPrompt(bShow, bDraw, nDisc, sDrive, bPresent);
}

void CTestTessel::BroadcastProgressBar()
{
    m_nBroadcastProgressBarCalls++;
}

std::vector<CTestTessel::SDiscPromptCall> CTestTessel::GetDiscPromptCalls()
{
    std::lock_guard<std::mutex> lock(m_csDiscPromptCalls);
    // The copy is made while the lock is still held, so the caller can walk it while other threads
    // go on recording.
    return m_aDiscPromptCalls;
}

void CTestTessel::ClearDiscPromptCalls()
{
    std::lock_guard<std::mutex> lock(m_csDiscPromptCalls);
    m_aDiscPromptCalls.clear();
}

// These settings live outside any application object, so a clock frozen or a frame rate changed by
// one test would otherwise carry over into the next. Do not call it while an application is in
// use, for g_pTessel is null afterwards.
void CTestTessel::ResetProcessState()
{
    PlResetTestHooks();
    PlResetDDrawTestHooks();
    PlResetDSoundTestHooks();
    // Textures an earlier test's OpenGL table was given are not this test's.
    CVidTextureCache::Get().Forget();
    SoundMixerTestSetRecorder(nullptr);
    PlSetTickCountOffset(0);
    PlFreezeTickCount(FALSE);
    CTessel::FRAME_RATE = 30;
    CTestCallLog::Clear();
    g_pTessel = nullptr;
    g_bLoggingOn = 0;
    g_sProductName.Empty();
}
