// CSoundMixer: TEMPORARY stand-in of the sound mixer (see the header); issue 14 replaces it.
#include "CSoundMixer.h"

#include "CStandInLog.h"
#include "CTessel.h"

CSoundMixer::CSoundMixer()
    : m_nCurrentSong(-1)
    , m_dwEnvironment { 0, 0, 0, 0 }
    , m_bA3DActive(0)
    , m_nUpdateMusicCalls(0)
    , m_bLogUpdateMusic(FALSE)
{
    CStandInLog::Add("CSoundMixer::CSoundMixer");
}

CSoundMixer::~CSoundMixer()
{
    CStandInLog::Add("CSoundMixer::~CSoundMixer");
}

BOOL CSoundMixer::Initialize(CWnd* /*pWnd*/, INT nBlockSize, BYTE nChannels)
{
    CStandInLog::Add("CSoundMixer::Initialize(%d, %d)", nBlockSize, nChannels);
    if (g_pTessel != NULL) {
        g_pTessel->LoadSongList();
    }
    return TRUE;
}

void CSoundMixer::CleanUp()
{
    CStandInLog::Add("CSoundMixer::CleanUp");
}

void CSoundMixer::UpdateMusic()
{
    m_nUpdateMusicCalls++;
    if (m_bLogUpdateMusic) {
        CStandInLog::Add("CSoundMixer::UpdateMusic");
    }
}

void CSoundMixer::StartSong(INT nSong, INT nMode, INT nUnused)
{
    CStandInLog::Add("CSoundMixer::StartSong(%d, %d, %d)", nSong, nMode, nUnused);
    m_nCurrentSong = nSong;
}

void CSoundMixer::StopMusic(INT nMode)
{
    CStandInLog::Add("CSoundMixer::StopMusic(%d)", nMode);
}

void CSoundMixer::SetEnvironment(DWORD dw0, DWORD dw1, DWORD dw2, DWORD dw3)
{
    CStandInLog::Add("CSoundMixer::SetEnvironment(%lu, %lu, %lu, %lu)", dw0, dw1, dw2, dw3);
    m_dwEnvironment[0] = dw0;
    m_dwEnvironment[1] = dw1;
    m_dwEnvironment[2] = dw2;
    m_dwEnvironment[3] = dw3;
}

void CSoundMixer::UpdateListener()
{
    CStandInLog::Add("CSoundMixer::UpdateListener");
}
