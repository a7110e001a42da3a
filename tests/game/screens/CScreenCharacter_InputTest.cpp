// The record screen's answers to the input polling: it takes the mouse moves, both buttons, Ctrl,
// Shift and Caps Lock (each state kept as last handed over) and polls its 91 keys; it does not
// take Alt. With the screen active, the polling of a frame hands it the modifier keys held.
#include <gtest/gtest.h>

#include "CScreenCharacter.h"
#include "CTavrelTessel.h"
#include "RecordScreenFixture.h"
#include "win32/TestHooks.h"
#include "win32/VirtualKeys.h"

namespace {

TEST(CScreenCharacterInputTest, TheScreenTakesItsInputsAndKeepsTheModifierStates)
{
    CScreenCharacter screen;
    struct SCheck {
        const char* szCase;
        BOOL bAnswer;
        BOOL bExpected;
    };
    const SCheck aChecks[] = {
        { "Ctrl", screen.CheckCtrlKey(), TRUE },
        { "Shift", screen.CheckShiftKey(), TRUE },
        { "Caps Lock", screen.CheckCapsLockKey(), TRUE },
        { "mouse moves", screen.CheckMouseMove(), TRUE },
        { "left button", screen.CheckMouseLButton(), TRUE },
        { "right button", screen.CheckMouseRButton(), TRUE },
        { "Alt is not taken", screen.CheckAltKey(), FALSE },
    };
    for (const SCheck& c : aChecks) {
        SCOPED_TRACE(c.szCase);
        EXPECT_EQ(c.bAnswer != FALSE, c.bExpected != FALSE);
    }

    // Each Set is kept until the next; the Gets answer it.
    struct SModifier {
        const char* szCase;
        void (CScreenCharacter::*pSet)(BOOL);
        BOOL (CScreenCharacter::*pGet)();
    };
    const SModifier aModifiers[] = {
        { "Ctrl", &CScreenCharacter::SetCtrlKey, &CScreenCharacter::GetCtrlKey },
        { "Shift", &CScreenCharacter::SetShiftKey, &CScreenCharacter::GetShiftKey },
        { "Caps Lock", &CScreenCharacter::SetCapsLockKey, &CScreenCharacter::GetCapsLockKey },
    };
    for (const SModifier& m : aModifiers) {
        SCOPED_TRACE(m.szCase);
        for (BOOL bDown : { TRUE, FALSE, TRUE, FALSE }) {
            (screen.*m.pSet)(bDown);
            EXPECT_EQ((screen.*m.pGet)() != FALSE, bDown != FALSE);
        }
    }

    // The polled keys are the screen's own, whatever its state.
    EXPECT_EQ(screen.GetNumVirtualKeys(), 91);
    EXPECT_EQ(screen.GetVirtualKeys(), screen.m_pVirtualKeys);
    EXPECT_EQ(screen.GetVirtualKeysFlags(), screen.m_pVirtualKeysFlags);
    screen.m_bCreationMode = TRUE;
    EXPECT_EQ(screen.GetNumVirtualKeys(), 91);
}

TEST(CScreenCharacterInputTest, HoldingCtrlIsSeenInTheNextFrame)
{
    RecordScreenFixture fx;
    fx.Start();
    CScreenCharacter& screen = fx.Screen();
    for (BOOL bDown : { TRUE, FALSE }) {
        SCOPED_TRACE(bDown ? "held" : "released");
        PlInjectKey(VK_CONTROL, bDown);
        g_pTavrelTessel->AsynchronousUpdate(0, 0, 0, 0, 0);
        EXPECT_EQ(screen.GetCtrlKey() != FALSE, bDown != FALSE);
    }
    fx.Stop();
}

} // namespace
