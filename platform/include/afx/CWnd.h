// The class library's window wrapper: a window handle that the application object attaches to
// its main window and detaches when it closes.
#pragma once

#include "PlTypes.h"
#include "win32/Kernel.h"

class CWnd {
public:
    CWnd()
        : m_hWnd(NULL)
    {
    }
    BOOL Attach(HWND hWnd)
    {
        m_hWnd = hWnd;
        return hWnd != NULL;
    }
    HWND Detach()
    {
        HWND hWnd = m_hWnd;
        m_hWnd = NULL;
        return hWnd;
    }
    HWND GetSafeHwnd() const { return m_hWnd; }

    HWND m_hWnd;
};
