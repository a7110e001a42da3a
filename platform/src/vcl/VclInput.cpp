// User input to the controls' events: one event filter on every control's widget and on the
// widgets inside it.
//
// Mouse: an event is the control's when it lands on one of its widgets with no widget under the
// pointer inside it (Qt passes an event a widget ignores up to its parent; the parent then sees
// its child under the pointer and leaves the event alone). A disabled control takes no mouse
// input: its events go to the enabled control around it, as the original's windows do.
// Mouse tracking is on everywhere, so moves without a button held arrive too.
//
// Keys: the control whose widget has the window's focus gets OnKeyDown before the widget acts;
// a handler that sets the key to 0 swallows it.
//
// Focus: the focused control is followed through the focus events; a move of the focus between
// widgets of one control (a focus proxy) is no change.
#include <QApplication>
#include <QChildEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVariant>
#include <QWidget>

#include "VclInput.h"
#include "VclQt.h"
#include "vcl/Forms.h"
#include "win32/VirtualKeys.h"

namespace {

const char* const g_pszControlProperty = "vclControl";

TWinControl* g_pFocused = nullptr;

class VclInputFilter : public QObject {
public:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override;

private:
    bool Mouse(QWidget* pWidget, QMouseEvent* pEvent);
    bool Key(QWidget* pWidget, QKeyEvent* pEvent);
};

VclInputFilter* Filter()
{
    static VclInputFilter* s_pFilter = new VclInputFilter;
    return s_pFilter;
}

// Watches pWidget and every widget inside it.
void Watch(QWidget* pWidget)
{
    pWidget->installEventFilter(Filter());
    pWidget->setMouseTracking(true);
    for (QObject* pChild : pWidget->children())
        if (pChild->isWidgetType())
            Watch(static_cast<QWidget*>(pChild));
}

TWinControl* WinControlOf(QWidget* pWidget)
{
    return dynamic_cast<TWinControl*>(VclControlOf(pWidget));
}

bool VclInputFilter::eventFilter(QObject* pObject, QEvent* pEvent)
{
    if (!pObject->isWidgetType())
        return false;
    auto* pWidget = static_cast<QWidget*>(pObject);
    switch (pEvent->type()) {
    case QEvent::ChildAdded: {
        QObject* pChild = static_cast<QChildEvent*>(pEvent)->child();
        if (pChild && pChild->isWidgetType())
            Watch(static_cast<QWidget*>(pChild));
        return false;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
        return Mouse(pWidget, static_cast<QMouseEvent*>(pEvent));
    case QEvent::KeyPress:
        return Key(pWidget, static_cast<QKeyEvent*>(pEvent));
    case QEvent::FocusIn:
        if (TWinControl* pControl = WinControlOf(pWidget))
            VclFocusEntered(pControl);
        return false;
    case QEvent::FocusOut: {
        const Qt::FocusReason nReason = static_cast<QFocusEvent*>(pEvent)->reason();
        // A popup or another window taking the focus leaves the control focused in its window.
        if (nReason == Qt::PopupFocusReason || nReason == Qt::ActiveWindowFocusReason)
            return false;
        TWinControl* pControl = WinControlOf(pWidget);
        QWidget* pNow = QApplication::focusWidget();
        if (pControl && !(pNow && pNow != pWidget && WinControlOf(pNow) == pControl))
            VclFocusLeft(pControl);
        return false;
    }
    default:
        return false;
    }
}

bool VclInputFilter::Mouse(QWidget* pWidget, QMouseEvent* pEvent)
{
    if (pWidget->childAt(pEvent->position().toPoint()) != nullptr)
        return false; // a child's event, passed up
    // A disabled control's input goes to the enabled control around it.
    QWidget* pTaker = pWidget;
    while (pTaker && !pTaker->isEnabled() && !pTaker->isWindow())
        pTaker = pTaker->parentWidget();
    TControl* pControl = pTaker && pTaker->isEnabled() ? VclControlOf(pTaker) : nullptr;
    if (pControl == nullptr || pControl->Widget() == nullptr)
        return false;
    const QPoint client = VclInputOrigin(pControl)->mapFromGlobal(pEvent->globalPosition().toPoint());
    const TShiftState nShift = VclShiftState(pEvent->modifiers(), pEvent->buttons());
    if (pEvent->type() == QEvent::MouseMove) {
        if (pControl->OnMouseMove) {
            const TMouseMoveEvent call = pControl->OnMouseMove; // the handler may replace itself
            VclGuard([&] { call(pControl, nShift, client.x(), client.y()); });
        }
        return false;
    }
    TMouseButton nButton;
    switch (pEvent->button()) {
    case Qt::LeftButton:
        nButton = mbLeft;
        break;
    case Qt::RightButton:
        nButton = mbRight;
        break;
    case Qt::MiddleButton:
        nButton = mbMiddle;
        break;
    default:
        return false;
    }
    const TMouseEvent& handler
        = pEvent->type() == QEvent::MouseButtonRelease ? pControl->OnMouseUp : pControl->OnMouseDown;
    if (handler) {
        const TMouseEvent call = handler; // the handler may replace itself
        VclGuard([&] { call(pControl, nButton, nShift, client.x(), client.y()); });
    }
    return false;
}

bool VclInputFilter::Key(QWidget* pWidget, QKeyEvent* pEvent)
{
    TWinControl* pControl = WinControlOf(pWidget);
    if (pControl == nullptr || !pControl->OnKeyDown || !pWidget->isEnabled())
        return false;
    // Only where the key was sent: the widget with the window's focus (not a parent it passes
    // an unused key to).
    QWidget* pFocus = pWidget->window()->focusWidget();
    if (pFocus ? pFocus != pWidget : pWidget != pControl->Widget())
        return false;
    unsigned short nKey = VclVirtualKey(pEvent->key(), pEvent->modifiers());
    if (nKey == 0)
        return false;
    TShiftState nShift = VclShiftState(pEvent->modifiers(), Qt::NoButton);
    // The press of a modifier key carries its own state.
    if (nKey == VK_SHIFT)
        nShift |= ssShift;
    else if (nKey == VK_CONTROL)
        nShift |= ssCtrl;
    else if (nKey == VK_MENU)
        nShift |= ssAlt;
    const TKeyEvent call = pControl->OnKeyDown;
    VclGuard([&] { call(pControl, nKey, nShift); });
    return nKey == 0;
}

// ---- keys -------------------------------------------------------------------------------------

struct KeyPair {
    int nQt;
    unsigned short nVirtual;
};

// Keys other than letters, digits, function keys and the keypad; the first entry of a virtual
// key is the one the test hooks send. Punctuation follows the US keyboard: both characters of a
// key give its code.
const KeyPair g_aKeys[] = {
    { Qt::Key_Space, VK_SPACE },
    { Qt::Key_Return, VK_RETURN },
    { Qt::Key_Enter, VK_RETURN },
    { Qt::Key_Escape, VK_ESCAPE },
    { Qt::Key_Tab, VK_TAB },
    { Qt::Key_Backtab, VK_TAB },
    { Qt::Key_Backspace, VK_BACK },
    { Qt::Key_Shift, VK_SHIFT },
    { Qt::Key_Control, VK_CONTROL },
    { Qt::Key_Alt, VK_MENU },
    { Qt::Key_AltGr, VK_MENU },
    { Qt::Key_CapsLock, VK_CAPITAL },
    { Qt::Key_NumLock, VK_NUMLOCK },
    { Qt::Key_ScrollLock, VK_SCROLL },
    { Qt::Key_Pause, VK_PAUSE },
    { Qt::Key_Print, VK_SNAPSHOT },
    { Qt::Key_Insert, VK_INSERT },
    { Qt::Key_Delete, VK_DELETE },
    { Qt::Key_Home, VK_HOME },
    { Qt::Key_End, VK_END },
    { Qt::Key_PageUp, VK_PRIOR },
    { Qt::Key_PageDown, VK_NEXT },
    { Qt::Key_Left, VK_LEFT },
    { Qt::Key_Up, VK_UP },
    { Qt::Key_Right, VK_RIGHT },
    { Qt::Key_Down, VK_DOWN },
    { Qt::Key_Clear, VK_CLEAR },
    { Qt::Key_Help, VK_HELP },
    { Qt::Key_Menu, VK_APPS },
    { Qt::Key_Meta, VK_LWIN },
    { Qt::Key_Super_L, VK_LWIN },
    { Qt::Key_Super_R, VK_RWIN },
    { Qt::Key_Semicolon, VK_OEM_1 },
    { Qt::Key_Colon, VK_OEM_1 },
    { Qt::Key_Equal, VK_OEM_PLUS },
    { Qt::Key_Plus, VK_OEM_PLUS },
    { Qt::Key_Comma, VK_OEM_COMMA },
    { Qt::Key_Less, VK_OEM_COMMA },
    { Qt::Key_Minus, VK_OEM_MINUS },
    { Qt::Key_Underscore, VK_OEM_MINUS },
    { Qt::Key_Period, VK_OEM_PERIOD },
    { Qt::Key_Greater, VK_OEM_PERIOD },
    { Qt::Key_Slash, VK_OEM_2 },
    { Qt::Key_Question, VK_OEM_2 },
    { Qt::Key_QuoteLeft, VK_OEM_3 },
    { Qt::Key_AsciiTilde, VK_OEM_3 },
    { Qt::Key_BracketLeft, VK_OEM_4 },
    { Qt::Key_BraceLeft, VK_OEM_4 },
    { Qt::Key_Backslash, VK_OEM_5 },
    { Qt::Key_Bar, VK_OEM_5 },
    { Qt::Key_BracketRight, VK_OEM_6 },
    { Qt::Key_BraceRight, VK_OEM_6 },
    { Qt::Key_Apostrophe, VK_OEM_7 },
    { Qt::Key_QuoteDbl, VK_OEM_7 },
    // The shifted digits of the US keyboard give their digit.
    { Qt::Key_Exclam, '1' },
    { Qt::Key_At, '2' },
    { Qt::Key_NumberSign, '3' },
    { Qt::Key_Dollar, '4' },
    { Qt::Key_Percent, '5' },
    { Qt::Key_AsciiCircum, '6' },
    { Qt::Key_Ampersand, '7' },
    { Qt::Key_Asterisk, '8' },
    { Qt::Key_ParenLeft, '9' },
    { Qt::Key_ParenRight, '0' },
};

// The keypad's keys with NumLock on.
const KeyPair g_aKeypad[] = {
    { Qt::Key_Asterisk, VK_MULTIPLY },
    { Qt::Key_Plus, VK_ADD },
    { Qt::Key_Minus, VK_SUBTRACT },
    { Qt::Key_Period, VK_DECIMAL },
    { Qt::Key_Comma, VK_DECIMAL },
    { Qt::Key_Slash, VK_DIVIDE },
};

} // namespace

unsigned short VclVirtualKey(int nQtKey, Qt::KeyboardModifiers nModifiers)
{
    if (nModifiers & Qt::KeypadModifier) {
        if (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9)
            return static_cast<unsigned short>(VK_NUMPAD0 + (nQtKey - Qt::Key_0));
        for (const KeyPair& pair : g_aKeypad)
            if (pair.nQt == nQtKey)
                return pair.nVirtual;
    }
    if ((nQtKey >= Qt::Key_A && nQtKey <= Qt::Key_Z) || (nQtKey >= Qt::Key_0 && nQtKey <= Qt::Key_9))
        return static_cast<unsigned short>(nQtKey);
    if (nQtKey >= Qt::Key_F1 && nQtKey <= Qt::Key_F24)
        return static_cast<unsigned short>(VK_F1 + (nQtKey - Qt::Key_F1));
    for (const KeyPair& pair : g_aKeys)
        if (pair.nQt == nQtKey)
            return pair.nVirtual;
    return 0;
}

int VclQtKey(unsigned short nVirtualKey, Qt::KeyboardModifiers* pnExtra)
{
    *pnExtra = Qt::NoModifier;
    if ((nVirtualKey >= 'A' && nVirtualKey <= 'Z') || (nVirtualKey >= '0' && nVirtualKey <= '9'))
        return nVirtualKey;
    if (nVirtualKey >= VK_F1 && nVirtualKey <= VK_F24)
        return Qt::Key_F1 + (nVirtualKey - VK_F1);
    if (nVirtualKey >= VK_NUMPAD0 && nVirtualKey <= VK_NUMPAD9) {
        *pnExtra = Qt::KeypadModifier;
        return Qt::Key_0 + (nVirtualKey - VK_NUMPAD0);
    }
    for (const KeyPair& pair : g_aKeypad) {
        if (pair.nVirtual == nVirtualKey) {
            *pnExtra = Qt::KeypadModifier;
            return pair.nQt;
        }
    }
    switch (nVirtualKey) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return Qt::Key_Shift;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return Qt::Key_Control;
    case VK_LMENU:
    case VK_RMENU:
        return Qt::Key_Alt;
    default:
        break;
    }
    for (const KeyPair& pair : g_aKeys)
        if (pair.nVirtual == nVirtualKey)
            return pair.nQt;
    return Qt::Key_unknown;
}

TShiftState VclShiftState(Qt::KeyboardModifiers nModifiers, Qt::MouseButtons nButtons)
{
    TShiftState nShift = 0;
    if (nModifiers & Qt::ShiftModifier)
        nShift |= ssShift;
    if (nModifiers & Qt::ControlModifier)
        nShift |= ssCtrl;
    if (nModifiers & Qt::AltModifier)
        nShift |= ssAlt;
    if (nButtons & Qt::LeftButton)
        nShift |= ssLeft;
    if (nButtons & Qt::RightButton)
        nShift |= ssRight;
    if (nButtons & Qt::MiddleButton)
        nShift |= ssMiddle;
    return nShift;
}

Qt::KeyboardModifiers VclQtModifiers(TShiftState nShift)
{
    Qt::KeyboardModifiers nModifiers;
    if (nShift & ssShift)
        nModifiers |= Qt::ShiftModifier;
    if (nShift & ssCtrl)
        nModifiers |= Qt::ControlModifier;
    if (nShift & ssAlt)
        nModifiers |= Qt::AltModifier;
    return nModifiers;
}

// ---- controls and widgets ---------------------------------------------------------------------

void VclWatchInput(QWidget* pWidget, TControl* pControl)
{
    pWidget->setProperty(g_pszControlProperty, QVariant::fromValue(static_cast<void*>(pControl)));
    if (pControl)
        Watch(pWidget);
}

TControl* VclControlOf(QWidget* pWidget)
{
    for (QWidget* p = pWidget; p != nullptr; p = p->parentWidget()) {
        const QVariant value = p->property(g_pszControlProperty);
        if (value.isValid())
            return static_cast<TControl*>(value.value<void*>());
    }
    return nullptr;
}

QWidget* VclInputOrigin(TControl* pControl)
{
    // The children's coordinates: inside a panel's border, a group box's frame, under a form's
    // menu.
    if (auto* pWin = dynamic_cast<TWinControl*>(pControl))
        if (QWidget* pClient = pWin->ClientWidget())
            return pClient;
    return pControl->Widget();
}

QWidget* VclKeyWidget(TControl* pControl)
{
    QWidget* pWidget = pControl->Widget();
    while (pWidget && pWidget->focusProxy())
        pWidget = pWidget->focusProxy();
    return pWidget;
}

// ---- focus ------------------------------------------------------------------------------------

TWinControl* VclFocusedControl()
{
    return g_pFocused;
}

void VclFocusLeft(TWinControl* pControl)
{
    if (pControl == nullptr || g_pFocused != pControl)
        return;
    g_pFocused = nullptr;
    if (pControl->OnExit) {
        const TNotifyEvent call = pControl->OnExit;
        VclGuard([&] { call(pControl); });
    }
}

void VclFocusEntered(TWinControl* pControl)
{
    if (pControl == nullptr || g_pFocused == pControl)
        return;
    // A control that lost the focus without a word (its window went away) leaves first.
    if (g_pFocused)
        VclFocusLeft(g_pFocused);
    g_pFocused = pControl;
    if (pControl->OnEnter) {
        const TNotifyEvent call = pControl->OnEnter;
        VclGuard([&] { call(pControl); });
    }
}

void VclMoveFocusTo(TWinControl* pControl)
{
    if (pControl == nullptr || g_pFocused == pControl)
        return;
    if (TWinControl* pOld = g_pFocused) {
        if (QWidget* pOldWidget = VclKeyWidget(pOld)) {
            QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
            QApplication::sendEvent(pOldWidget, &out);
        }
        VclFocusLeft(pOld);
    }
    if (QWidget* pWidget = VclKeyWidget(pControl)) {
        QFocusEvent in(QEvent::FocusIn, Qt::OtherFocusReason);
        QApplication::sendEvent(pWidget, &in);
    }
    VclFocusEntered(pControl);
}

void VclForgetControl(TControl* pControl)
{
    if (g_pFocused == pControl)
        g_pFocused = nullptr;
}
