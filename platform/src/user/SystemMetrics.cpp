// Display queries: system metrics and parameters (User.h).
#include <atomic>

#include "CPlDisplay.h"
#include "CPlDisplayModes.h"
#include "CPlEventPump.h"
#include "CPlUserHooks.h"
#include "win32/User.h"

// Answers in three stages: a hooked value wins for any index, then come the fixed values, and only
// what is left asks the display objects. An index known to no stage gives 0.
int GetSystemMetrics(int nIndex)
{
    // Left unset on purpose: it is read only when the hook reports a value.
    int nHooked;
    if (CPlUserHooks::SystemMetric(nIndex, &nHooked)) {
        return nHooked;
    }
    switch (nIndex) {
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_SWAPBUTTON:
    case SM_DBCSENABLED:
    case SM_DEBUG:
    case SM_REMOTESESSION:
        return 0;
    case SM_MOUSEPRESENT:
    case SM_MOUSEWHEELPRESENT:
        return 1;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_CXCURSOR:
    case SM_CYCURSOR:
    case SM_CXICON:
    case SM_CYICON:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CYCAPTION:
        return 19;
    case SM_CYMENU:
        return 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 16;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    default:
        break;
    }
    // Handled before the display is asked, since these two follow the held mode while the metrics
    // below follow the display's own rectangles. The two sources need not agree.
    if (nIndex == SM_CXSCREEN || nIndex == SM_CYSCREEN) {
        // The mode ChangeDisplaySettings holds, as the screen would be after a real change.
        int nWidth = 0;
        int nHeight = 0;
        CPlDisplayModes::Get().ScreenSize(&nWidth, &nHeight);
        return nIndex == SM_CXSCREEN ? nWidth : nHeight;
    }
    // One copy serves both edges of a rectangle, so an extent is never mixed from two different
    // states.
    PlDisplayInfo info = CPlDisplay::Get().Info();
    switch (nIndex) {
    case SM_CXFULLSCREEN:
        return info.m_rcUsable.right - info.m_rcUsable.left;
    case SM_CYFULLSCREEN:
        return info.m_rcUsable.bottom - info.m_rcUsable.top;
    // The origin can be negative: a virtual rectangle from -1920 to 1920 gives -1920 here and a
    // width of 3840 below.
    case SM_XVIRTUALSCREEN:
        return info.m_rcVirtual.left;
    case SM_YVIRTUALSCREEN:
        return info.m_rcVirtual.top;
    case SM_CXVIRTUALSCREEN:
        return info.m_rcVirtual.right - info.m_rcVirtual.left;
    case SM_CYVIRTUALSCREEN:
        return info.m_rcVirtual.bottom - info.m_rcVirtual.top;
    case SM_CMONITORS:
        return info.m_nDisplays;
    case SM_SAMEDISPLAYFORMAT:
        return 1;
    default:
        return 0;
    }
}

UINT GetDoubleClickTime()
{
    // Read only when the hook reports a value; otherwise the fixed 500 milliseconds apply.
    UINT nHooked;
    if (CPlUserHooks::DoubleClickTime(&nHooked)) {
        return nHooked;
    }
    return 500;
}

namespace {

// Values that the program may set and read back, with nothing behind them.
std::atomic<BOOL> g_bLowPowerActive { FALSE };
// Atomic, so that any thread may get or set a flag without a lock; the two flags are independent
// of each other.
std::atomic<BOOL> g_bPowerOffActive { FALSE };

} // namespace

// The action decides what pvParam must point to: UINT, int, DWORD, RECT or BOOL. Queries refuse a
// null pointer, while the set actions take their value from uiParam and ignore pvParam. The last
// parameter is not used.
BOOL SystemParametersInfo(UINT uiAction, UINT uiParam, LPVOID pvParam, UINT)
{
    switch (uiAction) {
    case SPI_GETWHEELSCROLLLINES:
        if (pvParam == nullptr)
            return FALSE;
        *static_cast<UINT*>(pvParam) = 3;
        return TRUE;
    case SPI_GETKEYBOARDDELAY:
    case SPI_GETKEYBOARDSPEED: {
        if (pvParam == nullptr)
            return FALSE;
        // These defaults go to the hooks by pointer, together with the success flag, so a hook can
        // replace the value or make the call fail.
        int nValue = uiAction == SPI_GETKEYBOARDDELAY ? 1 : 31;
        BOOL bSucceeds = TRUE;
        if (uiAction == SPI_GETKEYBOARDDELAY) {
            CPlUserHooks::KeyboardDelay(&nValue, &bSucceeds);
        } else {
            CPlUserHooks::KeyboardSpeed(&nValue, &bSucceeds);
        }
        // A failure leaves the caller's variable untouched.
        if (!bSucceeds)
            return FALSE;
        // The delay is written as an int and the speed as a DWORD, so each caller gets the type
        // its action calls for.
        if (uiAction == SPI_GETKEYBOARDDELAY) {
            *static_cast<int*>(pvParam) = nValue;
        } else {
            *static_cast<DWORD*>(pvParam) = static_cast<DWORD>(nValue);
        }
        return TRUE;
    }
    case SPI_GETWORKAREA:
        if (pvParam == nullptr)
            return FALSE;
        *static_cast<RECT*>(pvParam) = CPlDisplay::Get().Info().m_rcUsable;
        return TRUE;
    // Backed by the event pump's state, unlike the two power flags below, which are merely
    // remembered.
    case SPI_GETSCREENSAVEACTIVE:
        if (pvParam == nullptr)
            return FALSE;
        *static_cast<BOOL*>(pvParam) = CPlEventPump::IsScreenSaverAllowed() ? TRUE : FALSE;
        return TRUE;
    case SPI_SETSCREENSAVEACTIVE:
        CPlEventPump::SetScreenSaverAllowed(uiParam != 0);
        return TRUE;
    case SPI_GETLOWPOWERACTIVE:
    case SPI_GETPOWEROFFACTIVE:
        if (pvParam == nullptr)
            return FALSE;
        *static_cast<BOOL*>(pvParam)
            = uiAction == SPI_GETLOWPOWERACTIVE ? g_bLowPowerActive.load() : g_bPowerOffActive.load();
        return TRUE;
    case SPI_SETLOWPOWERACTIVE:
        // Normalised, so that setting 5 reads back as TRUE (1).
        g_bLowPowerActive = uiParam != 0 ? TRUE : FALSE;
        return TRUE;
    case SPI_SETPOWEROFFACTIVE:
        g_bPowerOffActive = uiParam != 0 ? TRUE : FALSE;
        return TRUE;
    // Unsupported actions fail without touching pvParam.
    default:
        return FALSE;
    }
}
