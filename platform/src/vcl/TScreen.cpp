// The mouse pointer of the whole application, and the monitors.
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFont>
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
#include "win32/Files.h"

// Keeps the application's pointer shape and reports the monitor a form is on. SetCursor stores the
// shape and mirrors it in Qt's override cursor. MonitorFromWindow answers from the size left by
// SetVclMonitorSize, or else from a QScreen. Both look for a running QGuiApplication before they
// use the screen or pointer, because this object is built during static initialisation, before one
// exists.
TScreen* Screen = new TScreen;

void TScreen::SetCursor(TCursor nCursor)
{
    m_nCursor = nCursor;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (nCursor == crDefault) {
        // Override cursors form a stack, so a single restore could uncover an older one; emptying
        // it gives the widgets their own cursors back.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    QCursor cursor(nCursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor);
    // Replaces the top entry instead of pushing another, so repeated calls do not deepen the
    // stack.
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}

namespace {

// The monitor size set by tests (0, 0: the real monitor's).
QSize& HookedMonitorSize()
{
    static QSize s_size(0, 0);
    return s_size;
}

} // namespace

void SetVclMonitorSize(int nWidth, int nHeight)
{
    // Negative values become 0, and a 0 in either dimension turns the hook off: (800, 0) brings
    // back the real monitor.
    HookedMonitorSize() = QSize(std::max(nWidth, 0), std::max(nHeight, 0));
}

TMonitor TScreen::MonitorFromWindow(const TForm* pForm) const
{
    TMonitor monitor;
    const QSize& hooked = HookedMonitorSize();
    if (hooked.width() > 0 && hooked.height() > 0) {
        monitor.Width = hooked.width();
        monitor.Height = hooked.height();
        return monitor;
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return monitor;
    // The screen that holds the form's window; the primary one before the form has a window.
    QScreen* pScreen = nullptr;
    if (pForm && pForm->Widget())
        pScreen = pForm->Widget()->screen();
    if (pScreen == nullptr)
        pScreen = QGuiApplication::primaryScreen();
    if (pScreen == nullptr)
        return monitor;
    QRect geometry = pScreen->geometry();
    monitor.Left = geometry.left();
    monitor.Top = geometry.top();
    monitor.Width = geometry.width();
    monitor.Height = geometry.height();
    return monitor;
}
