// The display modes the tools may offer: the game's sizes that fit the monitor, or the tests'
// list.
#include <algorithm>
#include <vector>

#include "VclQt.h"
#include "vcl/DisplaySettings.h"
#include "vcl/Forms.h"

namespace {

std::vector<VclDisplayMode>& HookedModes()
{
    static std::vector<VclDisplayMode> s_lModes;
    return s_lModes;
}

// The sizes of the game's window, smallest first, and the depths it converts from.
constexpr int SIZES[][2]
    = { { 640, 480 }, { 800, 600 }, { 1024, 768 }, { 1280, 960 }, { 1600, 1200 }, { 2048, 1536 } };
constexpr int DEPTHS[] = { 16, 24, 32 };

// Rebuilt on every call, so an index holds only while the monitor and the hooked list stay the
// same. Depth varies fastest: index 4 is 800x600 at 24 bits.
std::vector<VclDisplayMode> CurrentModes()
{
    if (!HookedModes().empty())
        return HookedModes();
    TMonitor monitor = Screen->MonitorFromWindow(Application ? Application->MainForm() : nullptr);
    std::vector<VclDisplayMode> lModes;
    for (const auto& size : SIZES) {
        // Both sides must fit: a 1920x1080 monitor drops 1600x1200 for its height, leaving four
        // sizes and twelve modes.
        if (size[0] > monitor.Width || size[1] > monitor.Height)
            continue;
        for (int nDepth : DEPTHS)
            lModes.push_back(VclDisplayMode { size[0], size[1], nDepth });
    }
    return lModes;
}

} // namespace

void SetVclDisplayModes(const std::vector<VclDisplayMode>& lModes)
{
    // An empty list brings back the modes worked out from the monitor.
    HookedModes() = lModes;
}

BOOL VclEnumDisplaySettings(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode)
{
    if (pDevMode == nullptr || lpszDeviceName != nullptr)
        return FALSE;
    std::vector<VclDisplayMode> lModes = CurrentModes();
    // Callers count up from 0 until this FALSE; pDevMode is then left untouched.
    if (iModeNum >= lModes.size())
        return FALSE;
    const VclDisplayMode& mode = lModes[iModeNum];
    // Negative values become 0 first, since -1 cast to DWORD would be 4294967295.
    pDevMode->dmPelsWidth = static_cast<DWORD>(std::max(mode.nWidth, 0));
    pDevMode->dmPelsHeight = static_cast<DWORD>(std::max(mode.nHeight, 0));
    pDevMode->dmBitsPerPel = static_cast<DWORD>(std::max(mode.nBitsPerPixel, 0));
    pDevMode->dmDisplayFrequency = 0;
    // The frequency is not flagged here, so its 0 does not count as a set field.
    pDevMode->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT;
    return TRUE;
}
