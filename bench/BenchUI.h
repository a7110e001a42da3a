// The interface framework's benchmark program: an application object in a folder of its own with
// the interface art as loose files, a 32-bit 2D mode on memory surfaces at 640 x 480 or 1280 x 960,
// and a screen whose manager the entries load. Each file of the program adds its entries and
// registers their ratio pairs (BenchRatios.h); BenchUI.cpp holds main.
#pragma once

#include <string>
#include <vector>

#include "PlTypes.h"

class CTavrelEngine;
class CUIManager;

namespace UiBench {

// Sets up (once per width: 640 or 1280) and makes active the display of that width; the screen's
// manager is unloaded. NULL when the display cannot be made.
CTavrelEngine* Screen(LONG nWidth);
// A loose resource file of the benchmark's folder ("override/<name>"), written before the
// manager loads it.
void Override(const std::string& sFile, const std::vector<BYTE>& aBytes);
// The back surface's bytes (locked, copied); its pitch and height.
std::vector<BYTE> BackSurface(LONG nWidth);

} // namespace UiBench
