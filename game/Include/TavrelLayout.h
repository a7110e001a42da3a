// The screen layout for the resolution: the frame-art suffix and the border panels' ids; with the
// area viewport's rectangles (COmnara) they are set by CTavrelTessel::SetLayoutForResolution.
//
// Every interface is designed for 640 x 480. At 800 x 600 and 1024 x 768 it sits in the middle of
// the screen, framed by four border panels; at 1280 x 960, 1600 x 1200 and 2048 x 1536 it is
// drawn at double size on a logical screen of half the width and height, framed the same way
// where that logical screen is larger than 640 x 480.
#pragma once

#include "COmnara.h"
#include "CResUI.h"
#include "PlTypes.h"
#include "afx/CString.h"
#include "win32/Rect.h"

// "08", "10" or empty: the suffix of the border art (STON08L ...) and of the world screen's
// interface resource.
extern CString g_strFrameArtSuffix;

// Ids of the four border panels every screen adds to its interface (left, right, top, bottom).
constexpr LONG BORDER_PANEL_LEFT = -5;
constexpr LONG BORDER_PANEL_RIGHT = -4;
constexpr LONG BORDER_PANEL_TOP = -3;
constexpr LONG BORDER_PANEL_BOTTOM = -2;
