// CVideo: TEMPORARY stand-in of the video object (see the header); the 2D-video issue replaces it.
#include "CVideo.h"

#include "win32/User.h"

#include <new>

#include "CStandInLog.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "win32/Thread.h"

CVideo::CVideo()
    : m_nBitsPerPixel(16)
    , m_nNextBitsPerPixel(16)
    , m_b3dAccelerated(FALSE)
    , m_pVidModes { NULL, NULL, NULL, NULL }
    , m_pCurrentVidMode(NULL)
    , m_hWnd(NULL)
    , m_bInitialize2dResult(TRUE)
    , m_nCleanUpsOffMainThread(0)
    , m_nDecodedResType(0xFFFF)
    , m_nDecodedFrame(0)
    , m_doubleSizeData(NULL)
    , m_nDoubleSizeDataSize(0)
{
    CStandInLog::Add("CVideo::CVideo");
}

CVideo::~CVideo()
{
    for (int i = 0; i < CVIDEO_NUM_VIDEO_MODES; i++) {
        delete m_pVidModes[i];
        m_pVidModes[i] = NULL;
    }
    delete[] m_doubleSizeData;
    m_doubleSizeData = NULL;
    CStandInLog::Add("CVideo::~CVideo");
}

CVidMode* CVideo::GetVideoMode(int n)
{
    if (n == 0) {
        if (m_pVidModes[0] == NULL) {
            m_pVidModes[0] = new CVidMode("mode0");
        }
        return m_pVidModes[0];
    }
    if (n > 0 && n < CVIDEO_NUM_VIDEO_MODES) {
        return m_pVidModes[n];
    }
    return NULL;
}

BOOL CVideo::Initialize2d(HWND hWnd, BOOL bFullScreen)
{
    CStandInLog::Add("CVideo::Initialize2d(%d)", bFullScreen);
    if (!m_bInitialize2dResult || hWnd == NULL) {
        return FALSE;
    }
    m_hWnd = hWnd;
    // The display takes the whole screen or stays a window, as the desktop's window system
    // shows it (the exclusive display mode of the real video object does the same).
    PlSetWindowFullScreen(hWnd, bFullScreen);
    if (m_pCurrentVidMode != NULL) {
        m_pCurrentVidMode->ActivateVideoMode(NULL, hWnd, bFullScreen);
        cSoftBlt.Init();
        cSoftBlt.m_bReInitRequested = 0;
    }
    return TRUE;
}

BOOL CVideo::Initialize3d(HWND /*hWnd*/, BOOL /*bFullScreen*/, BOOL /*bRestore*/)
{
    CStandInLog::Add("CVideo::Initialize3d");
    return FALSE;
}

void CVideo::CleanUp()
{
    CStandInLog::Add("CVideo::CleanUp");
    if (g_pTessel != NULL && GetCurrentThreadId() != g_pTessel->m_nMainThreadId) {
        m_nCleanUpsOffMainThread++;
    }
    if (m_pCurrentVidMode != NULL) {
        m_pCurrentVidMode->DeactivateVideoMode(NULL);
    }
    m_pCurrentVidMode = NULL;
}

void CVideo::SwitchBitDepth()
{
    CStandInLog::Add("CVideo::SwitchBitDepth");
    m_nBitsPerPixel = m_nNextBitsPerPixel;
}

void CVideo::ReleaseModes()
{
    CStandInLog::Add("CVideo::ReleaseModes");
    for (int i = 0; i < CVIDEO_NUM_VIDEO_MODES; i++) {
        delete m_pVidModes[i];
        m_pVidModes[i] = NULL;
    }
    FreeDoubleSizeData();
}

void CVideo::AllocDoubleSizeData(DWORD nSize)
{
    if (m_doubleSizeData != NULL && m_nDoubleSizeDataSize >= nSize) {
        return;
    }
    delete[] m_doubleSizeData;
    m_nDoubleSizeDataSize = nSize;
    m_doubleSizeData = new (std::nothrow) BYTE[nSize];
    if (m_doubleSizeData == NULL) {
        m_nDoubleSizeDataSize = 0;
        TESSEL_ASSERT(m_doubleSizeData != NULL);
    }
}

void CVideo::FreeDoubleSizeData()
{
    delete[] m_doubleSizeData;
    m_doubleSizeData = NULL;
    m_nDoubleSizeDataSize = 0;
    m_decodedResRef = CResRef();
    m_nDecodedResType = 0xFFFF;
    m_nDecodedFrame = 0;
}
