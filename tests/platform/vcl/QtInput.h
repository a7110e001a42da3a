// Input as Qt delivers it from a user, sent straight to a widget (for controls whose user input
// the library's own hooks do not cover).
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// Sends hand-made mouse and key events to one widget with QApplication::sendEvent, which delivers
// them at once, so the widget has handled them when a helper returns. Points are given in the
// widget's own coordinates and mapped to global ones.
inline void QtClick(QWidget* pWidget, QPoint point, Qt::MouseButton nButton = Qt::LeftButton)
{
    QPointF local(point);
    QPointF global(pWidget->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, nButton, nButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, nButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

inline void QtDrag(QWidget* pWidget, QPoint from, QPoint to)
{
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(pWidget->mapToGlobal(from)),
        Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &press);
    // No button causes a move, but the left one must be listed as held, or the widget sees mere
    // hovering.
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(pWidget->mapToGlobal(to)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(to), QPointF(pWidget->mapToGlobal(to)),
        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(pWidget, &release);
}

inline void QtKey(QWidget* pWidget, int nKey, Qt::KeyboardModifiers nModifiers = Qt::NoModifier)
{
    // The event carries a key code but no text, so a widget that reads text() finds nothing to
    // insert.
    QKeyEvent press(QEvent::KeyPress, nKey, nModifiers);
    QApplication::sendEvent(pWidget, &press);
    QKeyEvent release(QEvent::KeyRelease, nKey, nModifiers);
    QApplication::sendEvent(pWidget, &release);
}
