// Inside the form library: how user input reaches the controls' events. Every control's widget
// and the widgets inside it (a scroll area's viewport, a group box's client ...) carry one event
// filter that turns Qt's mouse, key and focus events into the control's OnMouseMove,
// OnMouseDown, OnMouseUp, OnKeyDown, OnEnter and OnExit. Only the library's sources include it.
#pragma once

#include <Qt>

#include "vcl/Controls.h"

class QWidget;

// Marks pWidget as pControl's widget and watches it and every widget inside it (now and later)
// with mouse tracking on. A null control: the widget no longer belongs to a control.
void VclWatchInput(QWidget* pWidget, TControl* pControl);
// The control that pWidget belongs to: its own widget's or the nearest one above it; null when
// none (or when the widget's control is going away).
TControl* VclControlOf(QWidget* pWidget);
// The widget that a control's client coordinates start at: where its children are placed (a
// form's client area, inside a panel's border or a group box's frame), else its widget.
QWidget* VclInputOrigin(TControl* pControl);
// The widget that receives the control's keys (the end of its focus proxies).
QWidget* VclKeyWidget(TControl* pControl);

// The control that has the focus (null when none); moving the focus runs OnExit, then OnEnter.
TWinControl* VclFocusedControl();
void VclFocusEntered(TWinControl* pControl);
void VclFocusLeft(TWinControl* pControl);
// Gives pControl the focus as a user's click or Tab would: focus events to the widgets, so that
// the window need not be active (tests, hidden windows).
void VclMoveFocusTo(TWinControl* pControl);
// The control is going away: it no longer has the focus.
void VclForgetControl(TControl* pControl);

// Qt's key and modifiers to a virtual-key code (0: no such key) and back.
unsigned short VclVirtualKey(int nQtKey, Qt::KeyboardModifiers nModifiers);
int VclQtKey(unsigned short nVirtualKey, Qt::KeyboardModifiers* pnExtra);
TShiftState VclShiftState(Qt::KeyboardModifiers nModifiers, Qt::MouseButtons nButtons);
Qt::KeyboardModifiers VclQtModifiers(TShiftState nShift);
