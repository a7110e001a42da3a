// CRecordingTessel: the test application object with its screen hooks recorded.
//
// The hooks that the frame updates and the window procedure call on the application (the disc
// prompt, the progress screen, the volume, the full-screen switch, activation, the window move,
// the depth save) write "app:<call>" into the shared CTestCallLog, so that tests can order them
// against the calls on the engine and the stand-ins. Its display mode 0 is a recording mode
// (CRecordingVidMode "mode0"); the depth save also writes the ini's "BitsPerPixel". The exit
// style is set by the test.
#pragma once

#include "CTestTessel.h"

class CRecordingTessel : public CTestTessel {
public:
    explicit CRecordingTessel(const char* szFolder);

    void SaveBitsPerPixel(WORD nBitsPerPixel) override;
    void UpdateProgressBar(BYTE bActive, LONG nStatusA, LONG nActionProgress, LONG nActionTarget, BYTE bStatusA,
        LONG nStatusB, BYTE bStatusB, LONG nStatusC, BYTE bWaiting, BYTE bStatusC, LONG nWaitNumber) override;
    void RestoreProgressBar(BOOL bRestore) override;
    void DrawDiscSwapPrompt(BYTE bShow, BYTE bDraw, BYTE nDisc, CString sDrive, BYTE bPresent) override;
    void RestoreDiscSwapPrompt(BOOL bRestore) override;
    void ApplyVolumeSettings() override;
    // Recorded; then the base, unless m_bRecordSwitchOnly.
    BOOL SwitchFullScreen(BOOL bSave) override;
    // Recorded, then the base.
    void OnActivateApp(HWND hWnd, BOOL bActive) override;
    void OnWindowMoved() override;
    UINT GetExitMessageStyle() override;

    // Window handles may be reused as soon as a window is gone, so tests tell windows apart by a
    // tag in their user data: TagWindow marks a window, IsTaggedWindow answers whether that very
    // window still exists (main thread).
    static void TagWindow(HWND hWnd);
    static BOOL IsTaggedWindow(HWND hWnd);

    BOOL m_bRecordSwitchOnly;
    UINT m_uExitStyle; // 0x24 (yes/no question) unless a test says
};
