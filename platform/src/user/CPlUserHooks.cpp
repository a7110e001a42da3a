#include "CPlUserHooks.h"

#include <map>
#include <mutex>

namespace {

struct Hooks {
    std::mutex mutex;
    std::map<int, int> metrics;
    bool bDoubleClick = false;
    UINT nDoubleClick = 0;
    bool bDelay = false;
    int nDelay = 0;
    BOOL bDelaySucceeds = TRUE;
    bool bSpeed = false;
    int nSpeed = 0;
    BOOL bSpeedSucceeds = TRUE;
    bool bBits = false;
    int nBits = 0;
};

Hooks& TheHooks()
{
    static Hooks* s_pHooks = new Hooks;
    return *s_pHooks;
}

} // namespace

bool CPlUserHooks::SystemMetric(int nIndex, int* pnValue)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    auto it = h.metrics.find(nIndex);
    if (it == h.metrics.end()) {
        return false;
    }
    *pnValue = it->second;
    return true;
}

bool CPlUserHooks::DoubleClickTime(UINT* pnMilliseconds)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.bDoubleClick) {
        *pnMilliseconds = h.nDoubleClick;
    }
    return h.bDoubleClick;
}

bool CPlUserHooks::KeyboardDelay(int* pnValue, BOOL* pbSucceeds)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.bDelay) {
        *pnValue = h.nDelay;
        *pbSucceeds = h.bDelaySucceeds;
    }
    return h.bDelay;
}

bool CPlUserHooks::KeyboardSpeed(int* pnValue, BOOL* pbSucceeds)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.bSpeed) {
        *pnValue = h.nSpeed;
        *pbSucceeds = h.bSpeedSucceeds;
    }
    return h.bSpeed;
}

bool CPlUserHooks::DesktopBitsPerPixel(int* pnBits)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    if (h.bBits) {
        *pnBits = h.nBits;
    }
    return h.bBits;
}

void CPlUserHooks::SetSystemMetric(int nIndex, int nValue)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.metrics[nIndex] = nValue;
}

void CPlUserHooks::SetDoubleClickTime(UINT nMilliseconds)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.bDoubleClick = true;
    h.nDoubleClick = nMilliseconds;
}

void CPlUserHooks::SetKeyboardDelay(int nValue, BOOL bSucceeds)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.bDelay = true;
    h.nDelay = nValue;
    h.bDelaySucceeds = bSucceeds;
}

void CPlUserHooks::SetKeyboardSpeed(int nValue, BOOL bSucceeds)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.bSpeed = true;
    h.nSpeed = nValue;
    h.bSpeedSucceeds = bSucceeds;
}

void CPlUserHooks::SetDesktopBitsPerPixel(int nBits)
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.bBits = true;
    h.nBits = nBits;
}

void CPlUserHooks::Reset()
{
    Hooks& h = TheHooks();
    std::lock_guard<std::mutex> lock(h.mutex);
    h.metrics.clear();
    h.bDoubleClick = false;
    h.bDelay = false;
    h.bSpeed = false;
    h.bBits = false;
}
