// The screen layout for the resolution: the frame-art suffix and the viewport rectangles the
// screens use, set by CTavrelTessel::SetLayoutForResolution.
#pragma once

#include "CResUI.h"
#include "PlTypes.h"
#include "afx/CString.h"

// "08", "10" or empty: the suffix of the border art (STON08L ...).
extern CString g_strFrameArtSuffix;
