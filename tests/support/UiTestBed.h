// UiTestBed: a screen with its interface on a 32-bit memory back surface (640 x 480 unless told
// otherwise), for the
// tests of the interface framework and its controls.
//
// On top of ShellFixture (a temporary game folder as the current directory): resources written
// as loose files of the folder's override directory before Start (CHU, MOS, BAM, fonts), a talk
// table whose entries the test names, and Start(), which builds the application object, reads
// the key, opens the talk table, opens the main window with mode 0 at 32 bits, gives the
// application a game object and a cursor of the test bed's own and makes the recording screen
// active. The screen's manager loads a CHU with Load.
//
//     UiTestBed bed;
//     bed.Override("TEST.CHU", chu.Build());
//     bed.Start();
//     bed.Load("TEST");
//     bed.Press(110, 110);
//     bed.Frame();
//     EXPECT_EQ(bed.CompareFrame([&] { ... draw the expected picture ... }, "press"), "");
//
// The recording screen answers Shift, Ctrl, Alt (QueryReserved) and Caps Lock from settable
// flags and records, in order, AdjustPanelRect, EnableEditKeys, DisableEditKeys and
// OnRestButtonClick calls, and the interface sounds and party-screen switches of the screen
// helpers. Recording is thread-safe: the render thread reports AdjustPanelRect too.
//
// Actions: Move sets the application's pointer position and sends the move; Press, Release and
// DblClk move the pointer there first; Key offers a virtual key; Tick runs the manager's tooltip
// step; Frame draws the manager (no flip).
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "CTavrelEngine.h"
#include "PlTypes.h"
#include "ShellFixture.h"

class COmnCursor;
class COmnGame;
class CVidMode;

class UiRecordingScreen : public CTavrelEngine {
public:
    UiRecordingScreen();
    ~UiRecordingScreen() override;

    BOOL GetShiftKey() override { return m_bShift; }
    BOOL GetCtrlKey() override { return m_bCtrl; }
    BOOL QueryReserved() override { return m_bAlt; }
    BOOL GetCapsLockKey() override { return m_bCapsLock; }
    void AdjustPanelRect(LONG nPanelId, RECT* pRect) override;
    void EnableEditKeys(SHORT nMode) override;
    void DisableEditKeys() override;
    void OnRestButtonClick() override;

    // One recorded call ("AdjustPanelRect 3 10 10 70 60", "EnableEditKeys 2", "DisableEditKeys",
    // "OnRestButtonClick", "PlayGUISound GAM_09", "SwitchToScreen 3").
    void Record(const std::string& sCall);
    std::vector<std::string> Calls() const;
    // The calls that begin with szPrefix.
    std::vector<std::string> CallsStartingWith(const char* szPrefix) const;
    void ClearCalls();
    // AdjustPanelRect is recorded only while this is set (it is called for every panel on every
    // frame).
    std::atomic<BOOL> m_bRecordAdjust { FALSE };

    std::atomic<BOOL> m_bShift { FALSE };
    std::atomic<BOOL> m_bCtrl { FALSE };
    std::atomic<BOOL> m_bAlt { FALSE };
    std::atomic<BOOL> m_bCapsLock { FALSE };

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_aCalls;
};

class UiTestBed : public ShellFixture {
public:
    // The fill the tests use for "nothing drawn".
    static constexpr DWORD SENTINEL = 0x00FF00FF;

    UiTestBed();
    ~UiTestBed() override;

    // Before Start: a loose resource file "override/<sFile>" and a talk-table text.
    void Override(const std::string& sFile, const std::vector<BYTE>& aBytes);
    void Text(DWORD nStrref, const std::string& sText) { m_aTexts[nStrref] = sText; }

    // Builds and starts the application with its window and 32-bit mode 0 at the resolution (the
    // ini's "Resolution": 640, 800, 1024; 1280 and up give the double-size interface) and makes
    // the screen active (see the file comment).
    void Start(LONG nResolution = 640);
    // The back surface's size.
    LONG Width() const { return m_nWidth; }
    LONG Height() const { return m_nHeight; }
    // The screen's manager loads the CHU (Init with the screen).
    void Load(const char* szChu, BOOL bDoubleSize = FALSE);

    UiRecordingScreen& Screen() { return *m_pScreen; }
    CUIManager& Manager() { return m_pScreen->m_cUIManager; }
    COmnGame& Game() { return *m_pGame; }
    COmnCursor& Cursor() { return *m_pCursor; }
    CVidMode* Mode();
    // The tooltip delay option in ticks (0x7FFFFFFF: off).
    void SetToolTipDelay(LONG nTicks);

    // ---- actions, screen coordinates ----
    void Move(int x, int y);
    void Press(int x, int y, BOOL bRight = FALSE);
    void Release(int x, int y, BOOL bRight = FALSE);
    void DblClk(int x, int y);
    BOOL Key(WORD nVirtualKey);
    void Tick(int nTicks = 1);
    void Frame();

    // ---- the back surface (32-bit X8R8G8B8, tight rows) ----
    void Fill(DWORD nValue);
    std::vector<BYTE> ReadBack();
    DWORD Pixel(LONG x, LONG y);
    // Compares the whole back surface as it is now with the picture compose() draws on a back
    // surface filled with SENTINEL (drawing with the engine's cells, mosaics and TextOut at the
    // expected places). Empty when equal; otherwise a message naming the first differing pixel
    // (images written to $TMPDIR as <szName>-expected/-actual/-diff.bmp). The back surface holds
    // the reference afterwards.
    std::string CompareFrame(const std::function<void()>& compose, const char* szName);
    // Fill(SENTINEL), Frame(), then CompareFrame.
    std::string FrameEquals(const std::function<void()>& compose, const char* szName);

private:
    static void RecordGUISound(const CResRef& sound);
    static void RecordSwitchToScreen(BYTE nScreen);

    std::map<DWORD, std::string> m_aTexts;
    std::unique_ptr<UiRecordingScreen> m_pScreen;
    std::unique_ptr<COmnGame> m_pGame;
    std::unique_ptr<COmnCursor> m_pCursor;
    BOOL m_bStarted = FALSE;
    LONG m_nWidth = 640;
    LONG m_nHeight = 480;
};
