// Device-context stand-ins and the display's capabilities (Gdi.h).
#include "win32/Gdi.h"

#include "CPlDisplay.h"
#include "CPlUserHooks.h"
#include "CPlWindowManager.h"
#include "PlDC.h"

namespace {

// The screen's context: drawing state only, no pixels.
constinit PlDC g_screenDC;

// Has to stay constexpr, because the constinit table below is built from it at compile time.
constexpr PlGdiObject MakeStock(int n)
{
    PlGdiObject object;
    object.m_eKind = PlGdiObject::KIND_STOCK;
    object.m_nStock = n;
    return object;
}

// Entry n carries m_nStock == n, so the order matters: code that receives a stock object tells a
// brush, pen or font by that number.
constinit PlGdiObject g_aStock[DEFAULT_GUI_FONT + 1] = {
    MakeStock(0),
    MakeStock(1),
    MakeStock(2),
    MakeStock(3),
    MakeStock(4),
    MakeStock(5),
    MakeStock(6),
    MakeStock(7),
    MakeStock(8),
    MakeStock(9),
    MakeStock(10),
    MakeStock(11),
    MakeStock(12),
    MakeStock(13),
    MakeStock(14),
    MakeStock(15),
    MakeStock(16),
    MakeStock(17),
};

} // namespace

HDC GetDC(HWND hWnd)
{
    // A window's own context (which the OpenGL functions know the window by); the screen's for
    // null or a handle that is no window.
    if (hWnd != NULL) {
        CPlWindowManager& manager = CPlWindowManager::Get();
        std::lock_guard<std::mutex> lock(manager.Mutex());
        PlWindow* pWindow = manager.FindLocked(hWnd);
        if (pWindow != nullptr && pWindow->m_pDC) {
            return pWindow->m_pDC.get();
        }
    }
    return &g_screenDC;
}

// Nothing is counted or freed here, since GetDC hands out contexts that the window or this file
// keeps.
int ReleaseDC(HWND, HDC)
{
    return 1;
}

int GetDeviceCaps(HDC hDC, int nIndex)
{
    if (hDC == NULL) {
        return 0;
    }
    PlDisplayInfo info = CPlDisplay::Get().Info();
    int nBits = info.m_nBitsPerPixel;
    // The hook gets the real depth and may replace it; the answers below that depend on depth use
    // nBits, while sizes and refresh rate stay those of the display.
    CPlUserHooks::DesktopBitsPerPixel(&nBits);
    switch (nIndex) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // 25.4 mm per inch over 96 dots is 254/960, so 1920 pixels give 508 mm; the integer
        // division rounds down.
        return info.m_nWidth * 254 / 960; // millimetres at 96 dots per inch
    case VERTSIZE:
        return info.m_nHeight * 254 / 960;
    case HORZRES:
    case DESKTOPHORZRES:
        return info.m_nWidth;
    case VERTRES:
    case DESKTOPVERTRES:
        return info.m_nHeight;
    case BITSPIXEL:
        return nBits;
    case PLANES:
        return 1;
    case NUMCOLORS:
        // 8 bits give 1 << 8 = 256 colours; deeper modes report -1.
        return nBits <= 8 ? (1 << nBits) : -1;
    case RASTERCAPS:
        return RC_BITBLT | (nBits <= 8 ? RC_PALETTE : 0);
    case LOGPIXELSX:
    case LOGPIXELSY:
        return 96;
    case SIZEPALETTE:
        return nBits <= 8 ? 256 : 0;
    case NUMRESERVED:
        return nBits <= 8 ? 20 : 0;
    case COLORRES:
        return nBits <= 8 ? 18 : 24;
    case VREFRESH:
        return info.m_nRefreshRate;
    default:
        return 0;
    }
}

HGDIOBJ GetStockObject(int nObject)
{
    // Number 9 is a gap in the stock numbering: the table has an entry there to keep index and
    // number equal, but it is not handed out.
    if (nObject < 0 || nObject > DEFAULT_GUI_FONT || nObject == 9) {
        return NULL;
    }
    return &g_aStock[nObject];
}
