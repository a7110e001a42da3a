// What the program knows of the display (internal to the user area): read from the system by
// the main thread (at start and when the system reports a display change), kept here for
// every thread. Without a display the values are those of a 1024 x 768, 32-bit, 60 Hz screen.
#pragma once

#include <mutex>

#include "PlTypes.h"

struct PlDisplayInfo {
    int m_nWidth = 1024;
    int m_nHeight = 768;
    int m_nBitsPerPixel = 32;
    int m_nRefreshRate = 60;
    RECT m_rcUsable = { 0, 0, 1024, 768 }; // the first display without panels
    RECT m_rcVirtual = { 0, 0, 1024, 768 }; // all displays
    int m_nDisplays = 1;
};

class CPlDisplay {
public:
    static CPlDisplay& Get();

    // The current values (any thread). Makes sure the windowing layer has started, so that
    // the first query sees the real display.
    PlDisplayInfo Info();
    // Main thread: reads the display again; TRUE when something changed.
    bool Refresh();

private:
    CPlDisplay() = default;

    std::mutex m_mutex;
    PlDisplayInfo m_info;
};
