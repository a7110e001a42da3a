// The printer: a QPainter on a QPrinter, or the recording printer of the tests.
//
// The origin is the top left of the printable area. The device capabilities are read when the
// job starts: HORZSIZE and VERTSIZE the printable width and height in millimetres, HORZRES and
// VERTRES (and PageWidth, PageHeight) the same in device pixels.
#pragma once

#include "vcl/Graphics.h"
#include "win32/Gdi.h"

// Text alignments (SetTextAlign); the text's top is always at y.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;

class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Starts the job on the printer the print dialog chose. The canvas keeps its font (Arial 12
    // points, black, until changed) and gets a white brush, a black one-pixel pen and left
    // alignment.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    bool Printing() const { return m_bPrinting; }

    TCanvas* Canvas();
    int PageWidth();
    int PageHeight();
    // The canvas as device context, for GetDeviceCaps and SetTextAlign.
    TCanvas* Handle() { return Canvas(); }
    AnsiString Title;

private:
    std::unique_ptr<TCanvas> m_pCanvas;
    bool m_bPrinting = false;
};

// The one printer of the program.
TPrinter* Printer();

// HORZSIZE, VERTSIZE (millimetres), HORZRES, VERTRES (pixels), LOGPIXELSX, LOGPIXELSY of the
// canvas's device; 0 for anything else.
int GetDeviceCaps(TCanvas* hDC, int nIndex);
// Sets the text alignment (TA_LEFT, TA_CENTER, TA_RIGHT, with TA_TOP); answers the previous one.
unsigned SetTextAlign(TCanvas* hDC, unsigned nAlign);
