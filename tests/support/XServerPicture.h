// Pictures of windows as an X server holds them, for the tools' on-screen tests (they run under
// xvfb-run with Qt's "xcb" platform): finding a window by its title, reading its pixels back, and
// writing pictures as PNG files.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Xlib names a type Screen, as the form library names its screen object: Xlib's is renamed here.
#define Screen XlibScreen
#include <X11/Xlib.h>
#undef Screen

// A picture, 0x00RRGGBB per pixel, row by row.
struct SXPicture {
    int nWidth = 0;
    int nHeight = 0;
    std::vector<uint32_t> aPixels;
    uint32_t At(int x, int y) const { return aPixels[static_cast<size_t>(y) * nWidth + x]; }
};

// The window's title (_NET_WM_NAME, else WM_NAME, 8-bit text only); "" when it has none.
std::string XWindowTitle(Display* pDisplay, Window window);
// True when the window is mapped and all its parents are.
bool XWindowViewable(Display* pDisplay, Window window);
// The window whose title is sName, searched from the given one down (depth first); 0 when none.
Window XFindWindowBelow(Display* pDisplay, Window window, const std::string& sName);
// The viewable top-level windows titled sName.
std::vector<Window> XFindTopWindows(Display* pDisplay, const std::string& sName);
// The window's pixels; empty when it is not viewable or cannot be read.
SXPicture XGrabWindow(Display* pDisplay, Window window);
// Lets a window draw what it now shows and reads it back: fnRunEvents runs the program's events
// and the X server is synchronised, until two readings in a row of the window fnFind answers
// (0: none yet) are the same, at most 100 rounds, without waiting on the clock.
SXPicture XSettleWindow(
    Display* pDisplay, const std::function<void()>& fnRunEvents, const std::function<Window()>& fnFind);
// A PNG file of the picture (8-bit RGB, one zlib stream); false when it cannot be written.
bool WritePicturePng(const SXPicture& pic, const std::string& sPath);
