// Shared fixture of the user area's tests: one recording test window on the test's (main)
// thread, and helpers that feed the system's events (SDL_PushEvent under the dummy driver)
// and pump them.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "win32/Input.h"
#include "win32/Messages.h"
#include "win32/TestHooks.h"
#include "win32/User.h"

struct RecordedMessage {
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
};

class UserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    // TRUE when the windowing layer runs on SDL's dummy driver (no display).
    static bool IsHeadlessDriver();
    void SetUp() override;
    void TearDown() override;

    // Makes a recording window of the test class (shown and activated).
    HWND MakeWindow(
        DWORD dwStyle = WS_POPUP | WS_VISIBLE, int x = 10, int y = 20, int cx = 320, int cy = 200);

    // Reads and dispatches every queued message (translating keys); stops at WM_QUIT, which
    // it leaves in the queue.
    void PumpAll();
    // The recorded messages with this id, oldest first.
    std::vector<RecordedMessage> Recorded(UINT uMsg) const;
    const std::vector<RecordedMessage>& AllRecorded() const { return s_recorded; }
    // Every recorded id, oldest first.
    std::vector<UINT> RecordedIds() const;
    void ClearRecorded();

    void PushKey(
        SDL_Scancode nScan, SDL_Keycode nKey, bool bDown, Uint16 nMod = KMOD_NONE, bool bRepeat = false);
    void PushText(const char* pszUtf8);
    void PushMotion(int x, int y);
    void PushButton(Uint8 nButton, bool bDown, int x, int y, Uint8 nClicks = 1);
    void PushWheel(float fNotches);
    void PushWindowEvent(SDL_WindowEventID nEvent, int nData1 = 0, int nData2 = 0);

    // What the window procedure answers (std::nullopt: DefWindowProc decides).
    static std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> s_handler;

    HWND m_hWnd = NULL;

private:
    static LRESULT CALLBACK TestWndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);
    static std::vector<RecordedMessage> s_recorded;
};
