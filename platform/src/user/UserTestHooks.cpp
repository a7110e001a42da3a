// The user area's part of the test hooks (win32/TestHooks.h).
#include "win32/TestHooks.h"

#include "CPlDisplayModes.h"
#include "CPlIme.h"
#include "CPlKeyState.h"
#include "CPlPointer.h"
#include "CPlUserHooks.h"
#include "PlOpenGLWindows.h"
#include "win32/SysInfo.h"

// GetSystemMetrics asks the hooks first, so this overrides even its fixed values, such as
// SM_CXDRAG.
void PlHookSystemMetric(int nIndex, int nValue)
{
    CPlUserHooks::SetSystemMetric(nIndex, nValue);
}

void PlHookDoubleClickTime(UINT nMilliseconds)
{
    CPlUserHooks::SetDoubleClickTime(nMilliseconds);
}

// With bSucceeds FALSE, SystemParametersInfo returns FALSE and writes nothing, whatever nValue is.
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
    // Codes outside 1 to 255 are ignored. The test comes before the cast, which would turn -1 into
    // a huge unsigned code.
    if (nVirtKey <= 0 || nVirtKey > 0xFF) {
        return;
    }
    if (bDown) {
        CPlKeyState::Get().KeyDownNow(static_cast<UINT>(nVirtKey));
    } else {
        CPlKeyState::Get().KeyUpNow(static_cast<UINT>(nVirtKey));
    }
}

void PlInjectKeyToggle(int nVirtKey, BOOL bOn)
{
    if (nVirtKey <= 0 || nVirtKey > 0xFF) {
        return;
    }
    // Comparing with FALSE makes any nonzero BOOL count as on.
    CPlKeyState::Get().SetToggle(static_cast<UINT>(nVirtKey), bOn != FALSE);
}

void PlHookDisplayModes(const std::vector<DEVMODE>& lModes)
{
    CPlDisplayModes::Get().SetModes(lModes.data(), static_cast<int>(lModes.size()));
}

void PlHookScreenSize(int nWidth, int nHeight)
{
    CPlDisplayModes::Get().SetScreenSize(nWidth, nHeight);
}

void PlHookDisplayChangePlan(const std::vector<LONG>& lResults)
{
    CPlDisplayModes::Get().SetChangePlan(lResults.data(), static_cast<int>(lResults.size()));
}

std::vector<PlDisplayChange> PlGetDisplayChanges()
{
    return CPlDisplayModes::Get().Changes();
}

// Each call replaces both flags, so passing FALSE for one clears an earlier failure. A choose
// failure makes ChoosePixelFormat return 0; a set failure gives ERROR_INVALID_PIXEL_FORMAT.
void PlHookPixelFormatFailures(BOOL bChooseFails, BOOL bSetFails)
{
    PlSetPixelFormatFailures(bChooseFails != FALSE, bSetFails != FALSE);
}

// The frame failure takes effect only after the context and its frame object were really made, so
// it also exercises wglCreateContext's clean-up. The other two fail before SDL is called.
void PlHookOpenGLContextFailures(BOOL bCreateFails, BOOL bMakeCurrentFails, BOOL bFrameFails)
{
    PlSetOpenGLContextFailures(bCreateFails != FALSE, bMakeCurrentFails != FALSE, bFrameFails != FALSE);
}

// Clears the user area's hooks alone and leaves the kernel's in place; PlResetTestHooks clears
// both.
void PlResetUserTestHooks()
{
    CPlDisplayModes::Get().Reset();
    PlSetPixelFormatFailures(false, false);
    PlSetOpenGLContextFailures(false, false, false);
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
