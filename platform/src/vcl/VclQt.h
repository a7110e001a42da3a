// Inside the form library: the border between its byte strings and Qt, the canvas targets and
// the state of the test hooks. Only the library's sources include this header.
#pragma once

// The widget property in which a control that draws its caption itself keeps the font it last
// drew it in (VclShownCaptionWidth).
#define VCL_CAPTION_FONT_PROPERTY "vclCaptionFont"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

#include "vcl/Graphics.h"
#include "vcl/VclTestHooks.h"

// Text in the platform's code page to Qt and back (characters the code page lacks become '?').
QString VclToQt(const AnsiString& s);
AnsiString VclFromQt(const QString& s);
// Paths: the file system's bytes.
QString VclPathToQt(const AnsiString& s);
AnsiString VclPathFromQt(const QString& s);
// The caption as a label shows it: "&&" becomes "&", a single "&" disappears.
QString VclStripAccel(const QString& s);

QColor VclQColor(TColor nColor);
// The Qt font of a font description ("MS Sans Serif" becomes Liberation Sans; a negative height is
// a pixel size, a size is points).
QFont VclQFont(const TFont& font);
QImage VclToQImage(const TBitmap& bitmap);
void VclFromQImage(const QImage& image, TBitmap* pBitmap);

// Where a canvas draws.
class VclCanvasTarget {
public:
    virtual ~VclCanvasTarget();
    virtual void Text(TCanvas* pCanvas, int x, int y, const AnsiString& sText) = 0;
    virtual int TextWidth(TCanvas* pCanvas, const AnsiString& sText) = 0;
    virtual int TextHeight(TCanvas* pCanvas, const AnsiString& sText) = 0;
    virtual void Line(TCanvas* pCanvas, int x1, int y1, int x2, int y2) = 0;
    virtual void Rectangle(TCanvas* pCanvas, int x1, int y1, int x2, int y2) = 0;
    virtual void Fill(TCanvas* pCanvas, const TRect& rect, TColor nColor) = 0;
    virtual void Image(TCanvas* pCanvas, const TRect& rect, const TBitmap* pBitmap) = 0;
    virtual void SetPixel(int x, int y, TColor nColor) = 0;
    virtual TColor GetPixel(int x, int y) = 0;
    virtual int Caps(int nIndex) = 0;
};

// Test-hook state.
struct VclHookState {
    bool bRecordBoxes = false;
    int nBoxAnswer = IDOK;
    std::vector<int> lQueuedAnswers; // answered first, in order
    std::vector<VclRecordedBox> lBoxes;
    bool bDialogsCancel = false; // after VclInitTestApplication: no dialog is ever shown
    VclFileDialogHook fileDialogHook;
    VclModalHook modalHook;
    VclPrintAnswer printAnswer = VclPrintAnswer::ShowDialog;
    std::string sPdfPath;
    VclRecordingCaps recordingCaps;
    std::vector<VclPrintRecord> lPrintRecords;
    AnsiString sExeName;
};
VclHookState& VclHooks();

class QPrinter;
// The program's QPrinter.
QPrinter* VclQtPrinter();
// The printer's target after the print dialog (nullptr: the print dialog was not accepted).
VclCanvasTarget* VclMakePrinterTarget();
void VclPrinterChosen(VclPrintAnswer answer);
