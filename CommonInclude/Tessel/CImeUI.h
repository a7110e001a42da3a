// CImeUI: the input-method window, the member m_cImeUI of the application object.
//
// TEMPORARY stand-in: issue 16 replaces it with the real window. It keeps the members
// that the application object and its window procedure use and records the forwarded messages
// in CStandInLog.
#pragma once

#include "PlTypes.h"

class CVidMosaic;

class CImeUI {
public:
    CImeUI();
    ~CImeUI();

    void OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
    void OnImeNotify(HWND hWnd, WPARAM wParam, LPARAM lParam);

    CVidMosaic* m_pImeUI; // the window's background, created by the application's Init
    DWORD m_dwImeFlags; // bit 0: composing
    BOOL m_bImeOpen;
};
