// The window layer's display modes and mode changes (win32/DisplaySettings.h).
#include "win32/DisplaySettings.h"

#include "CPlDisplayModes.h"
#include "PlDisplaySettings.h"

namespace {

// Answers mode queries from the shared CPlDisplayModes and hands mode changes to it;
// PlRegisterWindowLayerDisplayModes has to run before this enumerator serves as a source.
BOOL EnumWindowLayerModes(LPCSTR lpszDeviceName, DWORD iModeNum, DEVMODE* pDevMode)
{
    if (pDevMode == nullptr || lpszDeviceName != nullptr) {
        return FALSE;
    }
    CPlDisplayModes& modes = CPlDisplayModes::Get();
    if (iModeNum == ENUM_CURRENT_SETTINGS) {
        *pDevMode = modes.Current();
        return TRUE;
    }
    if (iModeNum == ENUM_REGISTRY_SETTINGS) {
        *pDevMode = modes.Desktop();
        return TRUE;
    }
    const std::vector<DEVMODE> lModes = modes.Modes();
    // The list is a local copy, so the check and the index below see one size; with 3 modes, index
    // 3 returns FALSE.
    if (iModeNum >= lModes.size()) {
        return FALSE;
    }
    *pDevMode = lModes[iModeNum];
    return TRUE;
}

} // namespace

void PlRegisterWindowLayerDisplayModes()
{
    PlSetDisplayModeSource(PL_DISPLAY_MODES_WINDOWS, &EnumWindowLayerModes);
}

LONG ChangeDisplaySettings(DEVMODE* pDevMode, DWORD dwFlags)
{
    return CPlDisplayModes::Get().Change(pDevMode, dwFlags);
}
