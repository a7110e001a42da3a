// The application object, its message boxes and the exception wrapper around every event
// entering a tool.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>

#include <cstdio>
#include <exception>

#include "VclQt.h"
#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win32/Files.h"

TApplication* Application = new TApplication;

bool VclGuard(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const Exception& e) {
        Application->ShowException(&e);
    } catch (const std::exception& e) {
        Exception wrapped(e.what());
        Application->ShowException(&wrapped);
    }
    return false;
}

TApplication::TApplication()
    : TComponent(nullptr)
{
}

TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (QCoreApplication::instance() != nullptr)
        return;
    // No program name: Qt shows the application's name as the title of a window whose caption is
    // empty, where the form library's boxes and forms show an empty title (a box with no caption
    // in particular).
    static int s_nArgc = 1;
    static char s_szName[] = "";
    static char* s_argv[] = { s_szName, nullptr };
    new QApplication(s_nArgc, s_argv); // lives as long as the process
    // One fixed look on every desktop: Fusion with its own palette, Liberation Sans.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(QApplication::style()->standardPalette());
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferFullHinting);
    QApplication::setFont(font);
    QApplication::setQuitOnLastWindowClosed(false);
}

void TApplication::FormCreated(TForm* pForm)
{
    if (m_pMainForm == nullptr)
        m_pMainForm = pForm;
    pForm->DoCreate();
    // A first form that went away while this one was made (a splash window that the main
    // window deletes when its start-up ends) leaves the main window's place to this one.
    if (m_pMainForm == nullptr)
        m_pMainForm = pForm;
}

void TApplication::Run()
{
    if (m_pMainForm) {
        m_pMainForm->Show();
        if (m_pMainForm->Widget() && m_pMainForm->Widget()->isVisible())
            QApplication::exec();
    }
    m_pMainForm = nullptr;
    DestroyComponents();
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

AnsiString TApplication::ExeName() const
{
    if (!VclHooks().sExeName.IsEmpty())
        return VclHooks().sExeName;
    char szPath[4096] = {};
    DWORD nLength = GetModuleFileName(nullptr, szPath, sizeof szPath);
    return AnsiString(szPath, static_cast<int>(nLength < sizeof szPath ? nLength : 0));
}

void TApplication::SetHint(const AnsiString& sHint)
{
    m_sHint = sHint;
    if (OnHint)
        OnHint(this);
}

void TApplication::ShowException(const Exception* pException)
{
    MessageBox(pException ? pException->Message : AnsiString(), m_sTitle, MB_OK | MB_ICONERROR);
}

int TApplication::MessageBox(const AnsiString& sText, const AnsiString& sCaption, unsigned nFlags)
{
    VclHookState& hooks = VclHooks();
    if (hooks.bRecordBoxes) {
        hooks.lBoxes.push_back(VclRecordedBox { sText, sCaption, nFlags });
        if (!hooks.lQueuedAnswers.empty()) {
            const int nAnswer = hooks.lQueuedAnswers.front();
            hooks.lQueuedAnswers.erase(hooks.lQueuedAnswers.begin());
            return nAnswer;
        }
        return hooks.nBoxAnswer;
    }
    if (QCoreApplication::instance() == nullptr)
        Initialize();
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        // No display to show a box on: the caption and text go to standard error, and the box
        // takes its default answer (the first button unless MB_DEFBUTTONn says otherwise).
        std::fprintf(stderr, "%s: %s\n", static_cast<const char*>(sCaption), static_cast<const char*>(sText));
        std::fflush(stderr);
        static const int aAnswers[][3] = {
            { IDOK, IDOK, IDOK }, // MB_OK
            { IDOK, IDCANCEL, IDCANCEL }, // MB_OKCANCEL
            { IDABORT, IDRETRY, IDIGNORE }, // MB_ABORTRETRYIGNORE
            { IDYES, IDNO, IDCANCEL }, // MB_YESNOCANCEL
            { IDYES, IDNO, IDNO }, // MB_YESNO
            { IDRETRY, IDCANCEL, IDCANCEL }, // MB_RETRYCANCEL
            { IDCANCEL, IDTRYAGAIN, IDCONTINUE }, // MB_CANCELTRYCONTINUE
        };
        const unsigned nButtons = nFlags & 0x0F;
        const unsigned nDefault = (nFlags & 0xF00) >> 8;
        return nButtons < 7 && nDefault < 3 ? aAnswers[nButtons][nDefault] : IDOK;
    }
    QMessageBox box;
    box.setWindowTitle(VclToQt(sCaption));
    box.setText(VclToQt(sText));
    switch (nFlags & 0xF0) {
    case MB_ICONHAND:
        box.setIcon(QMessageBox::Critical);
        break;
    case MB_ICONQUESTION:
        box.setIcon(QMessageBox::Question);
        break;
    case MB_ICONEXCLAMATION:
        box.setIcon(QMessageBox::Warning);
        break;
    case MB_ICONASTERISK:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    struct Button {
        QMessageBox::StandardButton nQt;
        int nId;
    };
    std::vector<Button> lButtons;
    switch (nFlags & 0x0F) {
    case MB_OKCANCEL:
        lButtons = { { QMessageBox::Ok, IDOK }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    case MB_YESNOCANCEL:
        lButtons
            = { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    case MB_YESNO:
        lButtons = { { QMessageBox::Yes, IDYES }, { QMessageBox::No, IDNO } };
        break;
    case MB_RETRYCANCEL:
        lButtons = { { QMessageBox::Retry, IDRETRY }, { QMessageBox::Cancel, IDCANCEL } };
        break;
    default:
        lButtons = { { QMessageBox::Ok, IDOK } };
        break;
    }
    QMessageBox::StandardButtons nButtons;
    for (const Button& button : lButtons)
        nButtons |= button.nQt;
    box.setStandardButtons(nButtons);
    box.setDefaultButton(lButtons.front().nQt);
    int nResult = box.exec();
    for (const Button& button : lButtons)
        if (nResult == button.nQt)
            return button.nId;
    return lButtons.size() > 1 && lButtons.back().nId == IDCANCEL ? IDCANCEL : lButtons.front().nId;
}

void ShowMessage(const AnsiString& sText)
{
    Application->MessageBox(sText, Application->Title(), MB_OK);
}
