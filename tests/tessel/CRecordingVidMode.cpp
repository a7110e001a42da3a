// CRecordingVidMode (see the header).
#include "CRecordingVidMode.h"

#include <cstdio>

#include "CTestCallLog.h"
#include "CTessel.h"
#include "win32/Thread.h"

namespace {

// Puts a log entry in front of the 2D mode's own work. Activation, deactivation, restoring and
// destruction go to the shared call log, while the two drawing calls go to a list inside the mode,
// guarded by a mutex. NameOf supplies the other mode's name for the shared log. Install places
// such a mode in slot 0 of the video object.
const char* NameOf(CVidMode* pMode)
{
    if (pMode == NULL) {
        return "NULL";
    }
    CRecordingVidMode* pRecording = dynamic_cast<CRecordingVidMode*>(pMode);
    return (pRecording != NULL) ? pRecording->m_sName.c_str() : "mode";
}

} // namespace

CRecordingVidMode::CRecordingVidMode(const char* szName)
    : m_sName(szName)
{
}

CRecordingVidMode::~CRecordingVidMode()
{
    CTestCallLog::Add("%s::~CVidMode", m_sName.c_str());
}

BOOL CRecordingVidMode::ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen)
{
    CTestCallLog::Add("%s::ActivateVideoMode(%s, %s, %d)", m_sName.c_str(), NameOf(pPrevious),
        (hWnd != NULL) ? "window" : "NULL", bFullScreen);
    return CVidOmn::ActivateVideoMode(pPrevious, hWnd, bFullScreen);
}

BOOL CRecordingVidMode::DeactivateVideoMode(CVidMode* pNext)
{
    CTestCallLog::Add("%s::DeactivateVideoMode(%s)", m_sName.c_str(), NameOf(pNext));
    // Without an application object there is no main thread to compare with, so the thread check
    // is skipped.
    if (g_pTessel != NULL && GetCurrentThreadId() != g_pTessel->m_nMainThreadId) {
        CTestCallLog::Add("%s:off-main-thread", m_sName.c_str());
    }
    return CVidOmn::DeactivateVideoMode(pNext);
}

void CRecordingVidMode::RestoreSurfaces()
{
    CTestCallLog::Add("%s::RestoreSurfaces", m_sName.c_str());
    CVidOmn::RestoreSurfaces();
}

BOOL CRecordingVidMode::FillSurface(INT nSurface, COLORREF rgbColor)
{
    char szCall[64];
    snprintf(szCall, sizeof(szCall), "FillSurface(%d, 0x%06X)", nSurface, static_cast<unsigned>(rgbColor));
    {
        // The lock ends with this block, so the base class draws without holding it.
        std::lock_guard<std::mutex> lock(m_csDrawing);
        m_aDrawing.emplace_back(szCall);
    }
    return CVidOmn::FillSurface(nSurface, rgbColor);
}

BOOL CRecordingVidMode::DrawTextGDI(INT nSurface, const CString& sText, INT x, INT y, COLORREF rgbColor)
{
    char szCall[256];
    // Text that does not fit in the 256 bytes is cut off in the record; the drawing below still
    // gets all of it.
    snprintf(szCall, sizeof(szCall), "DrawTextGDI(%d, %s, %d, %d, 0x%06X)", nSurface,
        static_cast<LPCSTR>(sText), x, y, static_cast<unsigned>(rgbColor));
    {
        std::lock_guard<std::mutex> lock(m_csDrawing);
        m_aDrawing.emplace_back(szCall);
    }
    return CVidOmn::DrawTextGDI(nSurface, sText, x, y, rgbColor);
}

std::vector<std::string> CRecordingVidMode::DrawingCalls() const
{
    std::lock_guard<std::mutex> lock(m_csDrawing);
    // The copy is made under the lock, so the caller's list does not change with later drawing.
    return m_aDrawing;
}

void CRecordingVidMode::ClearDrawingCalls()
{
    std::lock_guard<std::mutex> lock(m_csDrawing);
    m_aDrawing.clear();
}

CRecordingVidMode* CRecordingVidMode::Install(CVideo& video, const char* szName)
{
    CRecordingVidMode* pMode = new CRecordingVidMode(szName);
    // If mode 0 is the current one, the pointer must be cleared before the delete, or it would
    // point to a destroyed mode.
    if (video.m_pCurrentVidMode == video.m_pVidModes[0]) {
        video.m_pCurrentVidMode = NULL;
    }
    delete video.m_pVidModes[0];
    video.m_pVidModes[0] = pMode;
    return pMode;
}
