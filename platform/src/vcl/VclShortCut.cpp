// The original's shortcut codes as Qt key sequences.
#include "VclShortCut.h"

// Takes the key from the low byte of the code, translates it to Qt's key, then adds the modifiers
// whose flags are set; key 0 and keys without a translation give an empty sequence, whatever the
// modifiers.
QKeySequence VclKeySequence(TShortCut nShortCut)
{
    unsigned nKey = nShortCut & 0xFF;
    if (nKey == 0)
        return QKeySequence();
    int nQtKey = 0;
    if ((nKey >= 'A' && nKey <= 'Z') || (nKey >= '0' && nKey <= '9'))
        nQtKey = static_cast<int>(nKey); // Qt's key codes of letters and digits are their ASCII codes
    else if (nKey >= 0x70 && nKey <= 0x7B)
        nQtKey = Qt::Key_F1 + static_cast<int>(nKey - 0x70);
    else if (nKey == 0x2E)
        nQtKey = Qt::Key_Delete;
    else if (nKey == 0x2D)
        nQtKey = Qt::Key_Insert;
    else if (nKey == 0x0D)
        nQtKey = Qt::Key_Return;
    else if (nKey == 0x1B)
        nQtKey = Qt::Key_Escape;
    else
        return QKeySequence();
    Qt::KeyboardModifiers nModifiers;
    if (nShortCut & scCtrl)
        nModifiers |= Qt::ControlModifier;
    if (nShortCut & scAlt)
        nModifiers |= Qt::AltModifier;
    if (nShortCut & scShift)
        nModifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(nModifiers, static_cast<Qt::Key>(nQtKey)));
}
