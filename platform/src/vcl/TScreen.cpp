// The mouse pointer of the whole application.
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
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QUrl>

#include <exception>

#include "VclQt.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "win32/Files.h"

TScreen* Screen = new TScreen;

void TScreen::SetCursor(TCursor nCursor)
{
    m_nCursor = nCursor;
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return;
    if (nCursor == crDefault) {
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    QCursor cursor(nCursor == crHourGlass ? Qt::WaitCursor : Qt::ArrowCursor);
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(cursor);
    else
        QGuiApplication::setOverrideCursor(cursor);
}
