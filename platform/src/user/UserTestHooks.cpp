// The user area's part of the test hooks (win32/TestHooks.h).
#include "win32/TestHooks.h"

#include "CPlKeyState.h"
#include "CPlPointer.h"
#include "CPlUserHooks.h"
#include "CPlIme.h"
#include "win32/SysInfo.h"

void PlHookSystemMetric(int nIndex, int nValue)
{
    CPlUserHooks::SetSystemMetric(nIndex, nValue);
}

void PlHookDoubleClickTime(UINT nMilliseconds)
{
    CPlUserHooks::SetDoubleClickTime(nMilliseconds);
}

void PlHookKeyboardDelay(int nValue, BOOL bSucceeds)
{
    CPlUserHooks::SetKeyboardDelay(nValue, bSucceeds);
}

void PlHookKeyboardSpeed(int nValue, BOOL bSucceeds)
{
    CPlUserHooks::SetKeyboardSpeed(nValue, bSucceeds);
}

void PlHookDesktopBitsPerPixel(int nBits)
{
    CPlUserHooks::SetDesktopBitsPerPixel(nBits);
}

void PlHookCursorPos(LONG x, LONG y)
{
    CPlPointer::Get().SetHook(true, { x, y });
}

void PlInjectKey(int nVirtKey, BOOL bDown)
{
    if (nVirtKey <= 0 || nVirtKey > 0xFF) {
        return;
    }
    if (bDown) {
        CPlKeyState::Get().KeyDown(static_cast<UINT>(nVirtKey));
    } else {
        CPlKeyState::Get().KeyUp(static_cast<UINT>(nVirtKey));
    }
}

void PlInjectKeyToggle(int nVirtKey, BOOL bOn)
{
    if (nVirtKey <= 0 || nVirtKey > 0xFF) {
        return;
    }
    CPlKeyState::Get().SetToggle(static_cast<UINT>(nVirtKey), bOn != FALSE);
}

void PlResetUserTestHooks()
{
    CPlUserHooks::Reset();
    CPlKeyState::Get().Reset();
    CPlPointer::Get().Reset();
    PlResetImeTestHooks();
    PlResetClipboardTestHooks();
}

void PlResetTestHooks()
{
    PlResetKernelTestHooks();
    PlResetUserTestHooks();
}
