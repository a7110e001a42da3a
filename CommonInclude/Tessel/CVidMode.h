// CVidMode: a display mode of the video object; the engines draw through it.
//
// TEMPORARY stand-in: the 2D-video issue replaces it with the display-mode base class and its 2D
// mode, and moves the checks made on it onto a test double. It keeps the game-screen size, the
// activation calls and the pointer flag, and records its calls in CStandInLog under its name.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CVidMode {
public:
    // Game screen size in pixels (640 x 480 until the application sets the resolution).
    static WORD SCREENWIDTH;
    static WORD SCREENHEIGHT;

    // szName names the mode in the call log ("mode0" for the video object's mode 0).
    explicit CVidMode(const char* szName = "mode");
    virtual ~CVidMode();

    // Creates the mode's surfaces on hWnd, after pPrevious (or none) released its own.
    virtual BOOL ActivateVideoMode(CVidMode* pPrevious, HWND hWnd, BOOL bFullScreen);
    // Releases the mode's surfaces before pNext (or none) takes over.
    virtual BOOL DeactivateVideoMode(CVidMode* pNext);
    // Restores the surfaces after the application regained the focus.
    virtual BOOL RestoreSurfaces();

    BOOL m_bPointerInWindow; // the pointer is on the game screen
    CString m_sName;
};
