// CImeUI: the input-method window, the member m_cImeUI of the application object.
//
// Lets players type through the system's input method (Japanese, Chinese) into the game's text
// fields: it switches the input method on and off as a field takes and gives up the keyboard,
// keeps copies of the composition text, the result text and the current candidate page (all in
// the active code page), and draws its own small window beside the field: a background mosaic,
// a first line with the input method's mode and the text being composed, and up to two lines of
// numbered candidates. The window procedure hands it WM_IME_COMPOSITION and WM_IME_NOTIFY while
// the application's m_bIMEEnabled is set; the edit control opens and closes the input method,
// asks where the window goes and has it drawn.
//
// Threads: the window procedure writes the texts on the main thread, while edit controls open and
// close the input method and read the texts on the game-loop thread; every access to the three
// texts holds m_critSectIme.
#pragma once

#include "PlTypes.h"
#include "afx/CCriticalSection.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CSize.h"
#include "afx/CString.h"
#include "win32/Imm.h"

class CVidMosaic;
class CVidFont;

class CImeUI {
public:
    // Text margins inside the window, in pixels.
    static const int MARGIN_X = 3;
    static const int MARGIN_Y = 3;

    CImeUI();
    ~CImeUI();

    // The input method on, for a text field that takes the keyboard: native conversion (full-width
    // katakana in Japanese), an input-method keyboard layout in Chinese and Japanese.
    void OpenIme(HWND hWnd);
    // The input method off again, and the layout that was active before it back.
    void CloseIme(HWND hWnd);
    // WM_IME_COMPOSITION: takes the result (GCS_RESULTSTR) or the composition (GCS_COMPSTR).
    void OnImeComposition(HWND hWnd, WPARAM wParam, LPARAM lParam);
    // WM_IME_NOTIFY: candidate lists opened, changed or closed, the input method closed. TRUE when
    // handled.
    BOOL OnImeNotify(HWND hWnd, WPARAM wParam, LPARAM lParam);
    // Where the window goes for a text field at ptAnchor (size sizeAnchor) in an area of size
    // sizeArea whose origin is ptOrigin; empty without a background.
    CRect CalculateWindowRect(const CPoint& ptOrigin, const CSize& sizeArea, const CPoint& ptAnchor,
        const CSize& sizeAnchor, short nLineHeight);
    // Draws the window: the background at rWindow's top-left, clipped to rText, then the mode and
    // composition line and the candidate lines inside rText, on the back surface of the current
    // mode. Also tells the system where the window is, so that its own candidate list opens
    // beside it.
    void Render(const CRect& rWindow, CRect rText, CVidFont* pFont, BOOL bFontDemanded);
    // The input method's mode as the first line shows it (empty when it cannot be told).
    CString GetImeModeName(HWND hWnd);
    CString GetCompositionText();
    CString GetCandidateText();
    CString GetResultText();
    // The result text, which is emptied: what the input method committed is inserted once.
    CString TakeResultString();

    // One page of a candidate list (the IMM32 block of nSize bytes) as one line of numbered
    // candidates, "1:a  2:b  ". Offsets and strings are checked against the block.
    static CString FormatCandidateList(const BYTE* pList, DWORD nSize);

    CVidMosaic* m_pImeUI; // the window's background, created by the application's Init
    DWORD m_dwImeFlags; // bit 0: composing; bit 1: a candidate list is held
    HKL m_hSavedLayout; // the layout active before OpenIme first switched layouts
    CCriticalSection m_critSectIme; // guards the three texts
    BOOL m_bImeOpen;
    CString m_strResult;
    CString m_strComposition;
    CString m_strCandidates;

private:
    // Reads candidate list (the lowest set bit of lParam) into m_strCandidates.
    void GetCandidateList(HWND hWnd, LPARAM lParam);
    void EmptyTexts();
};
