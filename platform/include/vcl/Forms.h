// The application object, the screen, forms, the exception wrapper and dropped files.
//
// Application->Initialize makes the one QApplication of the process (in Qt's Fusion style, with
// Liberation Sans, so that pictures do not depend on the desktop); Run shows the main form (the
// first one made by CreateForm), runs the event loop until it closes and then deletes the forms.
#pragma once

#include <functional>

#include "vcl/Controls.h"
#include "win32/MessageBox.h"

class TForm;
class TMainMenu;
class VclMainWindow;
class QEventLoop;

// Runs fn; an Exception it raises (or another C++ exception) is shown in the standard error box
// (Application->ShowException) and swallowed. Answers false after an exception. Every event,
// action and slot entering a tool from Qt goes through here.
bool VclGuard(const std::function<void()>& fn);

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    AnsiString ClassName() const override { return "TApplication"; }

    // Makes the QApplication when there is none yet.
    void Initialize();
    const AnsiString& Title() const { return m_sTitle; }
    void SetTitle(const AnsiString& sTitle) { m_sTitle = sTitle; }

    // Makes a form of class T owned by the application, into rForm: the constructor runs (its
    // exceptions reach the caller), then the form's OnCreate inside VclGuard (an exception there
    // is shown and the program goes on). The first form made becomes the main form.
    template <class T> void CreateForm(T*& rForm)
    {
        rForm = new T(this);
        FormCreated(rForm);
    }
    TForm* MainForm() const { return m_pMainForm; }

    // Shows the main form and runs the event loop until the main form closes; then deletes the
    // forms the application owns.
    void Run();
    // Ends the event loop (the main form's close does this too).
    void Terminate();
    // Runs the events that are waiting, without blocking.
    void ProcessMessages();

    // The program's path (settable for tests, vcl/VclTestHooks.h).
    AnsiString ExeName() const;

    // The hint of the control or action under the pointer; setting it runs OnHint.
    const AnsiString& Hint() const { return m_sHint; }
    void SetHint(const AnsiString& sHint);
    TNotifyEvent OnHint;

    // The standard error box: error icon, the application's title, the message.
    void ShowException(const Exception* pException);
    // A message box (MB_* flags of win32/MessageBox.h); answers IDOK, IDCANCEL ... Tests record
    // boxes instead of showing them (vcl/VclTestHooks.h).
    int MessageBox(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags);

private:
    friend class TForm;
    void FormCreated(TForm* pForm);
    void ForgetMainForm() { m_pMainForm = nullptr; }

    AnsiString m_sTitle;
    AnsiString m_sHint;
    TForm* m_pMainForm = nullptr;
};

extern TApplication* Application;

// A monitor: its place and size on the desktop, in pixels.
struct TMonitor {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
};

class TForm;

// The mouse pointer of the whole application, and the monitors.
class TScreen {
public:
    TCursor Cursor() const { return m_nCursor; }
    // crDefault lets each widget show its own pointer; any other pointer shows everywhere.
    void SetCursor(TCursor nCursor);

    // The monitor that holds the form's window (the primary one when it is on none yet). Tests
    // set its size through vcl/VclTestHooks.h.
    TMonitor MonitorFromWindow(const TForm* pForm) const;

private:
    TCursor m_nCursor = crDefault;
};

extern TScreen* Screen;

// A container that scrolls its children when they do not fit in it: they are placed by pixels on
// a scrolled area as large as the box's visible part or as their right and bottom edges, and
// scroll bars show while they do not fit.
class TScrollBox : public TWinControl {
public:
    explicit TScrollBox(TComponent* pOwner);
    ~TScrollBox() override;

    AnsiString ClassName() const override { return "TScrollBox"; }

    QWidget* ClientWidget() const override;
    // The visible part of the scrolled area (inside the border and the scroll bars).
    int ClientWidth() const override;
    int ClientHeight() const override;
    void SetBorderStyle(int nStyle); // bsNone (0) or bsSingle (1, the default) of vcl/ExtCtrls.h

private:
    friend class VclScrollBoxWidget;
    QWidget* m_pClient = nullptr;
};

// Messages delivered to TForm::Dispatch.
struct TMessage {
    unsigned Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

constexpr unsigned WM_DROPFILES = 0x0233;

// The files of one drop (the WParam of WM_DROPFILES): the local files among the dropped items,
// in the order given.
struct VclDropFiles;
using HDROP = VclDropFiles*;

// With nIndex 0xFFFFFFFF: the number of files. Otherwise copies the name of file nIndex (at most
// nSize - 1 bytes and a zero) and answers its length; 0 when nIndex is outside the drop. A null
// buffer answers the length alone.
unsigned DragQueryFile(HDROP hDrop, unsigned nIndex, char* pszFile, unsigned nSize);
// Releases the drop (the form releases it after Dispatch anyway).
void DragFinish(HDROP hDrop);
// The form accepts files dropped on it (WM_DROPFILES to Dispatch) or stops accepting them.
void DragAcceptFiles(TForm* pForm, bool bAccept);

enum TWindowState { wsNormal = 0, wsMinimized = 1, wsMaximized = 2 };
// Where a form is shown: where its bounds say, or centred on the desktop.
enum TPosition { poDesigned, poDesktopCenter };
enum TCloseAction { caNone, caHide, caFree, caMinimize };

// A top-level window over a QMainWindow: an optional main menu on top, the client area below it.
// Left, Top, Width and Height are the window's own bounds; the client area is what is left under
// the menu.
class TForm : public TWinControl {
public:
    explicit TForm(TComponent* pOwner);
    ~TForm() override;

    AnsiString ClassName() const override { return "TForm"; }

    QWidget* ClientWidget() const override;
    int ClientWidth() const override;
    int ClientHeight() const override;

    TMainMenu* Menu() const { return m_pMenu; }
    void SetMenu(TMainMenu* pMenu);
    // The window's menu bar (a QMenuBar).
    QWidget* MenuBar() const;

    TWindowState WindowState() const;
    void SetWindowState(TWindowState nState);
    // The smallest size the user can give the window, frame included (as its bounds are).
    void SetConstraints(int nMinWidth, int nMinHeight);
    // The window manager's frame around the window (title bar and borders), which the form's
    // bounds hold besides the window: 0, 0 until a window manager has framed it.
    void FrameMargins(int* pnWidth, int* pnHeight) const;
    // bsNone (0): a window without frame or title bar; any other value: the normal frame.
    void SetBorderStyle(int nStyle);
    void SetVisible(bool bVisible) override;

    // Asks the form to close: OnCloseQuery decides, then the window closes (the main form's
    // close ends Run).
    void Close();

    // Messages; WM_DROPFILES comes here when files are dropped on an accepting form.
    virtual void Dispatch(TMessage& message);

    TNotifyEvent OnCreate;
    std::function<void(TObject* Sender, bool& CanClose)> OnCloseQuery;
    std::function<void(TObject* Sender, TCloseAction& Action)> OnClose;

    // Called by TApplication::CreateForm after construction: runs OnCreate inside VclGuard.
    void DoCreate();
    // The files dropped on the form (local paths, file-system bytes): WM_DROPFILES to Dispatch,
    // inside VclGuard.
    void DropFiles(const std::vector<AnsiString>& lFiles);
    bool AcceptsFiles() const { return m_bAcceptFiles; }
    void SetAcceptFiles(bool bAccept);
    // Runs the close query; answers whether the window may close.
    bool CloseQuery();

    TPosition Position = poDesigned;
    // Shows the form modally (the other windows take no input) until its ModalResult is set (a
    // button with a modal result, or SetModalResult) or it is closed (mrCancel); then hides it
    // and answers the result. Tests answer modal forms through vcl/VclTestHooks.h.
    int ShowModal();
    int ModalResult() const { return m_nModalResult; }
    void SetModalResult(int nResult);

protected:
    void CaptionChanged() override;
    void Resized() override;

private:
    friend class VclMainWindow;

    // Gives the window the smallest size that keeps its frame at the constraints' size.
    void ApplyMinimumSize();

    VclMainWindow* m_pWindow = nullptr;
    QWidget* m_pClient = nullptr;
    int m_nMinFrameWidth = 0; // SetConstraints: the smallest frame the user can size to
    int m_nMinFrameHeight = 0;
    TMainMenu* m_pMenu = nullptr;
    bool m_bAcceptFiles = false;
    int m_nModalResult = 0;
    QEventLoop* m_pModalLoop = nullptr;
};
