// The test hooks that act as a user: mouse and key events sent to the widgets through Qt, so that
// they take the same way as a person's input (the input filter, the widgets' own handling).
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QWidget>

#include "VclInput.h"
#include "VclQt.h"
#include "vcl/VclTestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

Qt::MouseButton QtButton(TMouseButton nButton)
{
    switch (nButton) {
    case mbRight:
        return Qt::RightButton;
    case mbMiddle:
        return Qt::MiddleButton;
    default:
        return Qt::LeftButton;
    }
}

Qt::MouseButtons QtButtons(TShiftState nShift)
{
    Qt::MouseButtons nButtons;
    if (nShift & ssLeft)
        nButtons |= Qt::LeftButton;
    if (nShift & ssRight)
        nButtons |= Qt::RightButton;
    if (nShift & ssMiddle)
        nButtons |= Qt::MiddleButton;
    return nButtons;
}

// The deepest widget at (x, y) of the control's client area, where Qt's window sends the events
// of a pointer there.
QWidget* TargetAt(TControl* pControl, const QPoint& point)
{
    QWidget* pOrigin = pControl ? VclInputOrigin(pControl) : nullptr;
    if (pOrigin == nullptr)
        return nullptr;
    QWidget* pTarget = pOrigin->childAt(point);
    return pTarget ? pTarget : pOrigin;
}

void SendMouse(TControl* pControl, QEvent::Type nType, int x, int y, Qt::MouseButton nButton,
    Qt::MouseButtons nButtons, Qt::KeyboardModifiers nModifiers)
{
    const QPoint point(x, y);
    QWidget* pTarget = TargetAt(pControl, point);
    if (pTarget == nullptr)
        return;
    QWidget* pOrigin = VclInputOrigin(pControl);
    const QPoint local = pTarget->mapFrom(pOrigin, point);
    const QPoint global = pOrigin->mapToGlobal(point);
    QMouseEvent event(nType, QPointF(local), QPointF(global), nButton, nButtons, nModifiers);
    QApplication::sendEvent(pTarget, &event);
}

// The text a key types on a US keyboard (none with Ctrl or Alt held).
QString KeyText(unsigned short nKey, TShiftState nShift)
{
    if (nShift & (ssCtrl | ssAlt))
        return QString();
    const bool bShift = (nShift & ssShift) != 0;
    if (nKey >= 'A' && nKey <= 'Z')
        return QString(QChar(bShift ? nKey : nKey - 'A' + 'a'));
    if (nKey >= '0' && nKey <= '9' && !bShift)
        return QString(QChar(nKey));
    if (nKey >= VK_NUMPAD0 && nKey <= VK_NUMPAD9)
        return QString(QChar('0' + (nKey - VK_NUMPAD0)));
    switch (nKey) {
    case VK_SPACE:
        return QStringLiteral(" ");
    case VK_RETURN:
        return QStringLiteral("\r");
    case VK_TAB:
        return QStringLiteral("\t");
    case VK_BACK:
        return QStringLiteral("\b");
    case VK_ESCAPE:
        return QStringLiteral("\x1b");
    default:
        return QString();
    }
}

void SendKey(QWidget* pTarget, int nQtKey, Qt::KeyboardModifiers nModifiers, const QString& sText)
{
    QKeyEvent press(QEvent::KeyPress, nQtKey, nModifiers, sText);
    QApplication::sendEvent(pTarget, &press);
    QKeyEvent release(QEvent::KeyRelease, nQtKey, nModifiers, sText);
    QApplication::sendEvent(pTarget, &release);
}

} // namespace

void VclSendMouseMove(TControl* pControl, int x, int y, TShiftState nShift)
{
    SendMouse(pControl, QEvent::MouseMove, x, y, Qt::NoButton, QtButtons(nShift), VclQtModifiers(nShift));
}

void VclSendClick(TControl* pControl, TMouseButton nButton, int x, int y)
{
    const Qt::MouseButton nQtButton = QtButton(nButton);
    // A left click focuses a control that takes the focus by clicks, also in a window that is not
    // active.
    if (QWidget* pTarget = nButton == mbLeft ? TargetAt(pControl, QPoint(x, y)) : nullptr) {
        auto* pWin = dynamic_cast<TWinControl*>(VclControlOf(pTarget));
        if (pWin && pTarget->isEnabled() && (pTarget->focusPolicy() & Qt::ClickFocus))
            pWin->SetFocus();
    }
    SendMouse(pControl, QEvent::MouseButtonPress, x, y, nQtButton, nQtButton, Qt::NoModifier);
    SendMouse(pControl, QEvent::MouseButtonRelease, x, y, nQtButton, Qt::NoButton, Qt::NoModifier);
}

void VclSendKey(TWinControl* pControl, unsigned short nKey, TShiftState nShift)
{
    if (pControl == nullptr || pControl->Widget() == nullptr || !pControl->Widget()->isEnabled())
        return;
    pControl->SetFocus();
    QWidget* pTarget = VclKeyWidget(pControl);
    Qt::KeyboardModifiers nExtra;
    const int nQtKey = VclQtKey(nKey, &nExtra);
    SendKey(pTarget, nQtKey, VclQtModifiers(nShift) | nExtra, KeyText(nKey, nShift));
}

void VclTypeText(TWinControl* pEdit, const AnsiString& sText, bool bLeave)
{
    if (pEdit == nullptr || pEdit->Widget() == nullptr || !pEdit->Widget()->isEnabled())
        return;
    pEdit->SetFocus();
    QWidget* pTarget = VclKeyWidget(pEdit);
    // The old text selected, as a user does before typing over it.
    if (auto* pLine = qobject_cast<QLineEdit*>(pTarget))
        pLine->selectAll();
    else if (auto* pPlain = qobject_cast<QPlainTextEdit*>(pTarget))
        pPlain->selectAll();
    const QString sTyped = VclToQt(sText);
    if (sTyped.isEmpty())
        SendKey(pTarget, Qt::Key_Delete, Qt::NoModifier, QString());
    for (const QChar ch : sTyped) {
        const char16_t nCode = ch.toUpper().unicode();
        const bool bShift = ch.isUpper();
        int nQtKey = nCode < 0x100 ? static_cast<int>(nCode) : static_cast<int>(Qt::Key_unknown);
        if (ch == QLatin1Char('\n'))
            nQtKey = Qt::Key_Return;
        SendKey(pTarget, nQtKey, bShift ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
    }
    if (bLeave) {
        if (pTarget->hasFocus()) {
            pTarget->clearFocus();
        } else {
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(pTarget, &out);
        }
        VclFocusLeft(pEdit);
    }
}
