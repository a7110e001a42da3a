// Test hooks of the form library: what tests and fuzzers use to run a tool without a person in
// front of it. Tests run on Qt's "offscreen" platform with one QApplication per program
// (VclInitTestApplication).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Forms.h"

// Replaces the program's end (VclExitProgram): the hook receives the exit code instead, and may
// record it or throw. An empty function restores the real end.
void SetVclExitHook(std::function<void(int)> hook);

// Puts Qt on its "offscreen" platform (unless QT_QPA_PLATFORM is set) and makes the
// application's QApplication; boxes are recorded from then on and dialogs cancel until answered.
void VclInitTestApplication();

// ---- message boxes ---------------------------------------------------------------------------
struct VclRecordedBox {
    AnsiString sText;
    AnsiString sCaption;
    unsigned nFlags = 0; // MB_* flags (MB_ICONERROR ...)
};
// true: boxes are recorded and answered with nAnswer instead of being shown.
void SetVclRecordBoxes(bool bRecord, int nAnswer = IDOK);
// The answers of the next recorded boxes, in order; the boxes after them get the answer of
// SetVclRecordBoxes (which also drops answers not used yet).
void SetVclBoxAnswers(const std::vector<int>& lAnswers);
// The boxes recorded since the last call, oldest first.
std::vector<VclRecordedBox> VclTakeRecordedBoxes();

// ---- modal forms -----------------------------------------------------------------------------
// Answers TForm::ShowModal: the hook gets the form (shown; it may click its buttons or set its
// ModalResult) and returns; ShowModal then answers the form's ModalResult, or mrCancel when none
// was set. Without a hook (and after VclInitTestApplication) a modal form is cancelled unshown.
using VclModalHook = std::function<void(TForm* pForm)>;
void SetVclModalHook(VclModalHook hook);

// ---- file dialogs ----------------------------------------------------------------------------
struct VclFileDialogCall {
    bool bSave = false;
    AnsiString sInitialDir;
    AnsiString sFilter;
    AnsiString sDefaultExt;
    AnsiString sFileName;
};
// Answers file dialogs: the hook returns false to cancel, or true with the chosen path in
// *psPath. Without a hook (and after VclInitTestApplication) every file dialog cancels.
using VclFileDialogHook = std::function<bool(const VclFileDialogCall& call, AnsiString* psPath)>;
void SetVclFileDialogHook(VclFileDialogHook hook);

// ---- printing --------------------------------------------------------------------------------
enum class VclPrintAnswer {
    Cancel, // the print dialog returns false
    Pdf, // prints to the PDF file given by SetVclPrintAnswer
    Recording, // prints to the recording printer
    ShowDialog, // shows Qt's print dialog (the default outside tests)
};
struct VclRecordingCaps {
    int nWidthMM = 203;
    int nHeightMM = 271;
    int nWidthPx = 2030;
    int nHeightPx = 2710;
    int nPixelsPerByte = 10; // text width per byte of text
    int nTextHeight = 20; // the height of every text
    int nLogPixels = 254; // LOGPIXELSX and LOGPIXELSY
};
void SetVclPrintAnswer(VclPrintAnswer answer, const std::string& sPdfPath = std::string(),
    const VclRecordingCaps& caps = VclRecordingCaps());

// What the recording printer saw, in order.
struct VclPrintRecord {
    enum Kind { BeginDoc, NewPage, EndDoc, Text, Line, Rectangle, Image };
    Kind nKind = Text;
    int x1 = 0; // Text: x as given; Line: from; Rectangle/Image: the rectangle
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    std::string sText; // Text: the bytes
    unsigned nAlign = 0; // Text: TA_LEFT, TA_CENTER or TA_RIGHT
    int nFontSize = 0; // Text: points
    int nImageWidth = 0; // Image: the picture's size
    int nImageHeight = 0;
};
const std::vector<VclPrintRecord>& VclPrintRecords();
void VclClearPrintRecords();

// ---- windows ---------------------------------------------------------------------------------
// The program's path that Application->ExeName answers; empty: the real one.
void SetVclExeName(const AnsiString& sPath);
// Saves what the form shows as a PNG file; false on failure.
bool VclGrabFormToPng(TForm* pForm, const std::string& sPath);
// Saves what the control shows as a PNG file; false on failure.
bool VclGrabControlToPng(TControl* pControl, const std::string& sPath);
// Hovers over an action (as the pointer does over its menu item): the application's hint
// becomes the action's hint.
class TAction;
void VclHoverAction(TAction* pAction);
// What the status tip, tooltip and text of the action's QAction are (converted back to bytes).
AnsiString VclActionStatusTip(TAction* pAction);
// The text the control shows on screen (a label without its "&", a tab's text ...).
AnsiString VclShownText(TControl* pControl);
// The width in pixels of the control's caption as last drawn, in the font it was drawn in (the
// control's own font when it draws its caption no other way).
int VclShownCaptionWidth(TControl* pControl);
// The size of the area in which the control shows its children (a group box's inside under its
// caption, a form's client area); 0, 0 when it shows none.
void VclShownClientSize(TWinControl* pControl, int* pnWidth, int* pnHeight);
// The pointer shown over the whole application (Qt's override cursor): crDefault, crArrow,
// crHourGlass.
TCursor VclShownCursor();

// ---- monitor and display modes ---------------------------------------------------------------
// The size of the monitor that TScreen::MonitorFromWindow answers (at 0, 0); 0, 0: the real one.
void SetVclMonitorSize(int nWidth, int nHeight);
// Replaces the modes that EnumDisplaySettings lists (vcl/DisplaySettings.h), in this order; an
// empty list restores the rule of the monitor's size.
struct VclDisplayMode {
    int nWidth = 0;
    int nHeight = 0;
    int nBitsPerPixel = 0;
};
void SetVclDisplayModes(const std::vector<VclDisplayMode>& lModes);

// ---- input as a user gives it ----------------------------------------------------------------
// These go through the widgets as real input does (events reach the handlers inside VclGuard).
class TControl;
class TWinControl;
// The pointer moves to (x, y) of the control's client area with the buttons and keys of nShift.
void VclSendMouseMove(TControl* pControl, int x, int y, TShiftState nShift = 0);
// A button pressed and released at (x, y): a left click focuses a control that takes the focus
// (OnExit, OnEnter) and clicks buttons, check boxes, radio buttons and speed buttons; the right
// button gives OnMouseDown and OnMouseUp only.
void VclSendClick(TControl* pControl, TMouseButton nButton = mbLeft, int x = 2, int y = 2);
// A key pressed and released in the control (it gets the focus first), with nShift's modifiers
// held (they give no key events of their own); nKey is a virtual-key code. Nothing for a
// disabled control.
void VclSendKey(TWinControl* pControl, unsigned short nKey, TShiftState nShift = 0);
// Text typed into an edit (replacing its text), then the focus leaves it (OnExit): the edit gets
// the focus (OnEnter), its text is selected and typed over one key at a time (OnKeyDown and
// OnChange for each character; an empty text is a Delete key).
void VclTypeText(TWinControl* pEdit, const AnsiString& sText, bool bLeave = true);

// ---- the command line ------------------------------------------------------------------------
// main's arguments, kept before Qt sees them (ParamCount and ParamStr of vcl/SysUtils.h).
void VclSetArguments(int argc, const char* const* argv);
