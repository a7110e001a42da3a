// The table of windows and classes, and the activation and focus state (internal to the
// user area).
//
// One lock guards all of it and every PlWindow. It is never held while a window procedure
// runs or while the system's windowing layer is called, so window procedures may call any
// function of the layer.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <deque>
#include <memory>
#include <vector>

#include "PlWindow.h"

struct PlWindowClass {
    UINT m_nStyle = 0;
    WNDPROC m_pfnWndProc = nullptr;
    HINSTANCE m_hInstance = NULL;
    HICON m_hIcon = NULL;
    HCURSOR m_hCursor = NULL;
    HBRUSH m_hbrBackground = NULL;
    std::string m_sName;
    WORD m_nAtom = 0;
};

class CPlWindowManager {
public:
    static CPlWindowManager& Get();

    std::mutex& Mutex() { return m_mutex; }

    // With the lock held: the window behind the handle, or null when it is no window.
    PlWindow* FindLocked(HWND hWnd) const;
    // With the lock held: the window whose system window has this id.
    HWND FindBySdlIdLocked(unsigned nSdlId) const;
    void AddLocked(PlWindow* pWindow);
    void RemoveLocked(PlWindow* pWindow);
    // Frees a destroyed window's object. The memory of the last RETIRED_WINDOWS windows is held
    // back, so that a new window does not get the handle of one destroyed just before: code
    // that kept the old handle must find it invalid, as it would on the original system.
    void Retire(PlWindow* pWindow);
    static const size_t RETIRED_WINDOWS = 64;
    // Every window, oldest first (a copy; the ...Locked form with the lock held).
    std::vector<HWND> Windows();
    const std::vector<PlWindow*>& WindowsLocked() const { return m_windows; }

    // Classes, by name with case ignored.
    WORD RegisterClassLocked(const PlWindowClass& cls);
    BOOL UnregisterClassLocked(const std::string& sName);
    const PlWindowClass* FindClassLocked(const std::string& sName) const;

    // Calls the window's procedure on the calling thread (which must own the window); 0 when
    // it is no window. bSent marks a call sent from another thread (for InSendMessage).
    LRESULT CallProcedure(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, BOOL bSent);
    // SendMessage: directly on the owning thread, through its queue from other threads.
    LRESULT Send(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam);
    // Runs fn on the main thread (directly when called there, or when there is none yet) and
    // returns its result; other threads wait for it as for a sent message.
    LRESULT RunOnMainThread(const std::function<LRESULT()>& fn);
    static BOOL InSentCall();

    // Activation and focus (main thread). Activate makes the window the active one: the one
    // that was active gets WM_ACTIVATE (WA_INACTIVE), every window gets WM_ACTIVATEAPP (TRUE)
    // when the program was not active, and the window gets WM_ACTIVATE (WA_ACTIVE), whose
    // default handling gives it the focus.
    void Activate(HWND hWnd);
    // The program loses the focus: WM_ACTIVATE (WA_INACTIVE) to the active window,
    // WM_ACTIVATEAPP (FALSE) to every window, WM_KILLFOCUS to the focus window.
    void DeactivateApp();
    HWND SetFocusWindow(HWND hWnd);
    HWND GetActive();
    HWND GetFocusWindow();

    // The window became visible or hidden: WM_SHOWWINDOW when that changed (main thread).
    void NoteVisible(HWND hWnd, bool bVisible);
    // The window was minimised, maximised or restored (SIZE_MINIMIZED / SIZE_MAXIMIZED /
    // SIZE_RESTORED): WM_SIZE when that changed (main thread).
    void NoteShowState(HWND hWnd, WPARAM nState);

    // Moves the recorded rectangle of a window and sends WM_MOVE / WM_SIZE for what changed
    // (main thread).
    void ApplyGeometry(HWND hWnd, const RECT& rcNew);

private:
    CPlWindowManager() = default;

    mutable std::mutex m_mutex;
    std::vector<PlWindow*> m_windows;
    std::deque<std::unique_ptr<PlWindow>> m_retired; // guarded by m_retiredMutex
    std::mutex m_retiredMutex;
    std::map<std::string, PlWindowClass> m_classes; // key: upper-case name
    WORD m_nNextAtom = 0xC000;
    HWND m_hActive = NULL;
    HWND m_hFocus = NULL;
    bool m_bAppActive = false;
};
