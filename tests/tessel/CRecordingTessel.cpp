// CRecordingTessel (see the header).
#include "CRecordingTessel.h"

#include "CRecordingVidMode.h"
#include "CTestCallLog.h"
#include "win32/Ini.h"
#include "win32/User.h"

// Writes the application's screen hooks into the shared call log. Most hooks do nothing beyond
// that; the full-screen switch and activation go on to the base class, and the depth save also
// updates the ini file. The constructor swaps in a recording display mode, so the mode's calls
// land in the same log and can be ordered against these.
CRecordingTessel::CRecordingTessel(const char* szFolder)
    : CTestTessel(szFolder)
    , m_bRecordSwitchOnly(FALSE)
    , m_uExitStyle(0x24)
{
    CRecordingVidMode::Install(cVideo);
}

void CRecordingTessel::SaveBitsPerPixel(WORD nBitsPerPixel)
{
    CTestCallLog::Add("app:SaveBitsPerPixel(%d)", static_cast<int>(nBitsPerPixel));
    // Saved as the game saves it, so that the display set up next takes the depth.
    CString sValue;
    sValue.Format("%d", static_cast<int>(nBitsPerPixel));
    WritePrivateProfileString("Program Options", "BitsPerPixel", sValue, GetIniFileName());
}

void CRecordingTessel::UpdateProgressBar(BYTE bActive, LONG nStatusA, LONG nActionProgress, LONG nActionTarget,
    BYTE bStatusA, LONG nStatusB, BYTE bStatusB, LONG nStatusC, BYTE bWaiting, BYTE bStatusC, LONG nWaitNumber)
{
    CTestCallLog::Add("app:UpdateProgressBar(%d, %ld, %ld, %ld, %d, %ld, %d, %ld, %d, %d, %ld)", bActive, nStatusA,
        nActionProgress, nActionTarget, bStatusA, nStatusB, bStatusB, nStatusC, bWaiting, bStatusC, nWaitNumber);
}

void CRecordingTessel::RestoreProgressBar(BOOL bRestore)
{
    CTestCallLog::Add("app:RestoreProgressBar(%d)", bRestore);
}

void CRecordingTessel::DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent)
{
    // A CString object cannot go through a variable argument list as text, so its character
    // pointer is passed.
    CTestCallLog::Add("app:DrawDiscSwapPrompt(%d, %d, %d, %s, %d)", bShow, bDraw, nDisc,
        static_cast<const char*>(sDrive), bPresent);
}

void CRecordingTessel::RestoreDiscSwapPrompt(BOOL bRestore)
{
    CTestCallLog::Add("app:RestoreDiscSwapPrompt(%d)", bRestore);
}

void CRecordingTessel::ApplyVolumeSettings()
{
    CTestCallLog::Add("app:ApplyVolumeSettings");
}

BOOL CRecordingTessel::SwitchFullScreen(BOOL bSave)
{
    CTestCallLog::Add("app:SwitchFullScreen(%d)", bSave);
    // The call is logged before this test, so it appears in the log either way. Answering TRUE
    // reports a switch without making one.
    if (m_bRecordSwitchOnly) {
        return TRUE;
    }
    return CTestTessel::SwitchFullScreen(bSave);
}

void CRecordingTessel::OnActivateApp(HWND hWnd, BOOL bActive)
{
    // Logged before the base runs, so anything the base logs comes after it.
    CTestCallLog::Add("app:OnActivateApp(%d)", bActive);
    CTestTessel::OnActivateApp(hWnd, bActive);
}

void CRecordingTessel::OnWindowMoved()
{
    CTestCallLog::Add("app:OnWindowMoved");
}

UINT CRecordingTessel::GetExitMessageStyle()
{
    return m_uExitStyle;
}

// ---------------------------------------------------------------------------------------------

namespace {

// New windows start with user data 0, so a non-zero tag tells them from marked ones.
const LONG WINDOW_TAG = 0x7E57;

} // namespace

void CRecordingTessel::TagWindow(HWND hWnd)
{
    SetWindowLong(hWnd, GWL_USERDATA, WINDOW_TAG);
}

BOOL CRecordingTessel::IsTaggedWindow(HWND hWnd)
{
    // A dead handle fails at IsWindow; a reused one passes it but lacks the tag.
    return IsWindow(hWnd) && GetWindowLong(hWnd, GWL_USERDATA) == WINDOW_TAG;
}
