// Forms over QMainWindow, and the files dropped on them.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>

#include <algorithm>
#include <exception>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "win32/Files.h"

struct VclDropFiles {
    std::vector<AnsiString> lFiles;
};

unsigned DragQueryFile(HDROP hDrop, unsigned nIndex, char* pszFile, unsigned nSize)
{
    if (hDrop == nullptr)
        return 0;
    if (nIndex == 0xFFFFFFFFu)
        return static_cast<unsigned>(hDrop->lFiles.size());
    if (nIndex >= hDrop->lFiles.size())
        return 0;
    const AnsiString& sFile = hDrop->lFiles[nIndex];
    unsigned nLength = static_cast<unsigned>(sFile.GetLength());
    if (pszFile == nullptr || nSize == 0)
        return nLength;
    unsigned nCopy = nLength < nSize - 1 ? nLength : nSize - 1;
    memcpy(pszFile, static_cast<const char*>(sFile), nCopy);
    pszFile[nCopy] = '\0';
    return nCopy;
}

void DragFinish(HDROP)
{
    // The form that delivered the drop releases it after Dispatch.
}

void DragAcceptFiles(TForm* pForm, bool bAccept)
{
    if (pForm)
        pForm->SetAcceptFiles(bAccept);
}

// A form's window: tells the form of moves, size changes, closes and drops.
class VclMainWindow : public QMainWindow {
public:
    explicit VclMainWindow(TForm* pOwner)
        : m_pOwner(pOwner)
    {
    }

    TForm* m_pOwner;

protected:
    bool event(QEvent* pEvent) override
    {
        // Leaving a menu entry clears the status tip: the application's hint becomes empty, as
        // the original's does when the pointer leaves an item (entering one sets it through the
        // action's hovered signal).
        if (pEvent->type() == QEvent::StatusTip && m_pOwner
            && static_cast<QStatusTipEvent*>(pEvent)->tip().isEmpty() && !Application->Hint().IsEmpty()) {
            VclGuard([] { Application->SetHint(""); });
            return true;
        }
        return QMainWindow::event(pEvent);
    }
    void moveEvent(QMoveEvent* pEvent) override
    {
        QMainWindow::moveEvent(pEvent);
        Follow();
    }
    void resizeEvent(QResizeEvent* pEvent) override
    {
        QMainWindow::resizeEvent(pEvent);
        Follow();
    }
    void closeEvent(QCloseEvent* pEvent) override
    {
        if (m_pOwner == nullptr) {
            pEvent->accept();
            return;
        }
        bool bClose = true;
        VclGuard([&] { bClose = m_pOwner->CloseQuery(); });
        if (!bClose) {
            pEvent->ignore();
            return;
        }
        TCloseAction nAction = caHide;
        if (m_pOwner->OnClose)
            VclGuard([&] { m_pOwner->OnClose(m_pOwner, nAction); });
        if (nAction == caNone) {
            pEvent->ignore();
            return;
        }
        pEvent->accept();
        m_pOwner->TControl::SetVisible(false);
        // A modal form closed without a result is cancelled.
        if (m_pOwner->m_pModalLoop != nullptr && m_pOwner->m_nModalResult == mrNone)
            m_pOwner->SetModalResult(mrCancel);
        if (Application->MainForm() == m_pOwner)
            Application->Terminate();
    }
    void dragEnterEvent(QDragEnterEvent* pEvent) override
    {
        if (m_pOwner && m_pOwner->AcceptsFiles() && pEvent->mimeData()->hasUrls())
            pEvent->acceptProposedAction();
    }
    void dropEvent(QDropEvent* pEvent) override
    {
        if (m_pOwner == nullptr || !m_pOwner->AcceptsFiles())
            return;
        std::vector<AnsiString> lFiles;
        for (const QUrl& url : pEvent->mimeData()->urls())
            if (url.isLocalFile())
                lFiles.push_back(VclPathFromQt(url.toLocalFile()));
        pEvent->acceptProposedAction();
        if (!lFiles.empty())
            m_pOwner->DropFiles(lFiles);
    }

private:
    // Takes the window's frame as the form's bounds. When a window manager has just framed the
    // window (or changed its frame), the form's bounds are applied again instead, so that the
    // frame, not the window inside it, has the size the form asked for.
    void Follow()
    {
        if (m_pOwner == nullptr)
            return;
        const QRect frame = frameGeometry();
        const QSize margins = frame.size() - size();
        // No frame at all is taken as not known (a frame is not given back while the window
        // shows).
        if (margins != m_margins && margins != QSize(0, 0)) {
            m_margins = margins;
            m_pOwner->ApplyMinimumSize();
            if ((windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) == 0) {
                m_pOwner->ApplyBounds();
                return;
            }
        }
        m_pOwner->BoundsFromWidget(frame.x(), frame.y(), frame.width(), frame.height());
    }

public:
    QSize m_margins { 0, 0 }; // the frame's share of the window's outer size, as last seen
};

TForm::TForm(TComponent* pOwner)
    : TWinControl(pOwner)
{
    Application->Initialize();
    m_pWindow = new VclMainWindow(this);
    m_pClient = new QWidget;
    m_pWindow->setCentralWidget(m_pClient);
    m_pWindow->setAutoFillBackground(true);
    QFont font = QApplication::font();
    m_pWindow->setFont(font);
    SetWidget(m_pWindow);
    WatchClient(m_pClient);
    SetVisible(false);
}

TForm::~TForm()
{
    // The components go before the window that shows them.
    DestroyComponents();
    if (m_pWindow)
        m_pWindow->m_pOwner = nullptr;
    if (Application && Application->MainForm() == this)
        Application->ForgetMainForm();
}

QWidget* TForm::ClientWidget() const
{
    return m_pClient;
}

int TForm::ClientWidth() const
{
    return m_pClient ? m_pClient->width() : 0;
}

int TForm::ClientHeight() const
{
    return m_pClient ? m_pClient->height() : 0;
}

QWidget* TForm::MenuBar() const
{
    return m_pWindow ? m_pWindow->menuBar() : nullptr;
}

void TForm::SetMenu(TMainMenu* pMenu)
{
    if (m_pMenu && m_pWindow)
        m_pWindow->menuBar()->clear();
    if (m_pMenu)
        m_pMenu->m_pForm = nullptr;
    m_pMenu = pMenu;
    if (m_pMenu == nullptr || m_pWindow == nullptr)
        return;
    m_pMenu->m_pForm = this;
    TMenuItem* pRoot = m_pMenu->Items();
    for (int i = 0; i < pRoot->Count(); ++i)
        m_pWindow->menuBar()->addAction(pRoot->Items(i)->QtAction());
}

TWindowState TForm::WindowState() const
{
    if (m_pWindow == nullptr)
        return wsNormal;
    Qt::WindowStates nState = m_pWindow->windowState();
    if (nState & Qt::WindowMinimized)
        return wsMinimized;
    if (nState & Qt::WindowMaximized)
        return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState nState)
{
    if (m_pWindow == nullptr)
        return;
    Qt::WindowStates nQt = Qt::WindowNoState;
    if (nState == wsMinimized)
        nQt = Qt::WindowMinimized;
    else if (nState == wsMaximized)
        nQt = Qt::WindowMaximized;
    m_pWindow->setWindowState(nQt);
}

void TForm::SetConstraints(int nMinWidth, int nMinHeight)
{
    m_nMinFrameWidth = nMinWidth;
    m_nMinFrameHeight = nMinHeight;
    ApplyMinimumSize();
}

void TForm::FrameMargins(int* pnWidth, int* pnHeight) const
{
    *pnWidth = m_pWindow != nullptr ? m_pWindow->m_margins.width() : 0;
    *pnHeight = m_pWindow != nullptr ? m_pWindow->m_margins.height() : 0;
}

void TForm::ApplyMinimumSize()
{
    if (m_pWindow == nullptr || (m_nMinFrameWidth <= 0 && m_nMinFrameHeight <= 0))
        return;
    const QSize frame = m_pWindow->m_margins;
    m_pWindow->setMinimumSize(
        std::max(0, m_nMinFrameWidth - frame.width()), std::max(0, m_nMinFrameHeight - frame.height()));
}

void TForm::SetVisible(bool bVisible)
{
    TControl::SetVisible(bVisible);
    if (m_pWindow)
        m_pWindow->setVisible(bVisible);
}

void TForm::Close()
{
    if (m_pWindow)
        m_pWindow->close();
}

bool TForm::CloseQuery()
{
    bool bCanClose = true;
    if (OnCloseQuery)
        OnCloseQuery(this, bCanClose);
    return bCanClose;
}

int TForm::ShowModal()
{
    m_nModalResult = mrNone;
    if (Position == poDesktopCenter) {
        if (QScreen* pScreen = QGuiApplication::primaryScreen()) {
            const QRect rDesktop = pScreen->availableGeometry();
            SetBounds(rDesktop.x() + (rDesktop.width() - Width()) / 2,
                rDesktop.y() + (rDesktop.height() - Height()) / 2, Width(), Height());
        }
    }
    VclHookState& hooks = VclHooks();
    if (hooks.modalHook || hooks.bDialogsCancel) {
        // Tests: the hook acts on the shown form; without one the form is cancelled unshown.
        if (hooks.modalHook) {
            SetVisible(true);
            const VclModalHook modalHook = hooks.modalHook; // the hook may replace itself
            modalHook(this);
            SetVisible(false);
        }
        if (m_nModalResult == mrNone)
            m_nModalResult = mrCancel;
        return m_nModalResult;
    }
    QEventLoop loop;
    m_pModalLoop = &loop;
    if (m_pWindow)
        m_pWindow->setWindowModality(Qt::ApplicationModal);
    SetVisible(true);
    if (m_nModalResult == mrNone)
        loop.exec();
    m_pModalLoop = nullptr;
    SetVisible(false);
    if (m_pWindow)
        m_pWindow->setWindowModality(Qt::NonModal);
    return m_nModalResult;
}

void TForm::SetModalResult(int nResult)
{
    m_nModalResult = nResult;
    if (m_pModalLoop != nullptr && nResult != mrNone)
        m_pModalLoop->quit();
}

void TForm::Dispatch(TMessage&) { }

void TForm::DoCreate()
{
    if (OnCreate)
        VclGuard([&] { OnCreate(this); });
}

void TForm::DropFiles(const std::vector<AnsiString>& lFiles)
{
    if (!m_bAcceptFiles)
        return;
    VclDropFiles drop { lFiles };
    TMessage message;
    message.Msg = WM_DROPFILES;
    message.WParam = reinterpret_cast<WPARAM>(&drop);
    VclGuard([&] { Dispatch(message); });
}

void TForm::SetAcceptFiles(bool bAccept)
{
    m_bAcceptFiles = bAccept;
    if (m_pWindow)
        m_pWindow->setAcceptDrops(bAccept);
}

void TForm::CaptionChanged()
{
    if (m_pWindow)
        m_pWindow->setWindowTitle(VclToQt(Caption()));
}

void TForm::Resized()
{
    // The client widget's own size change realigns the children.
}

void TForm::SetBorderStyle(int nStyle)
{
    if (m_pWindow == nullptr)
        return;
    bool bFrameless = nStyle == 0;
    if (m_pWindow->windowFlags().testFlag(Qt::FramelessWindowHint) == bFrameless)
        return;
    // A change of the window's flags hides it: a shown window is shown again.
    bool bShown = m_pWindow->isVisible();
    m_pWindow->setWindowFlag(Qt::FramelessWindowHint, bFrameless);
    if (bShown)
        m_pWindow->show();
}
