// CIcon: draws an item or spell icon with up to two counts on top of it, wherever the interface
// shows items (inventory, stores, spell books, the character record, the world screen's buttons).
//
// The icon is frame 0 of sequence 1 of its sprite, 32 x 32 pixels (64 x 64 at double size). The
// counts are drawn with the digits of the sprite "NUMBER" (sequence 0, frame n = digit n): the
// first count from its last digit leftwards, starting 25 pixels right and below the icon's corner,
// the second from its first digit rightwards, starting 2 pixels from the corner; digits are
// 5 pixels apart. Every distance doubles at double size. Positions are the points handed to the
// sprite cell, which puts a frame's centre point there (as every cell draw does).
//
// Drawing goes onto the back surface of the current display mode. Called on the rendering
// thread; no state of its own.
#pragma once

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CRect.h"
#include "afx/CSize.h"

class CIcon {
public:
    // Icon edge in pixels (single size).
    static const INT ICON_SIZE = 32;
    // Where the first and the second count start, from the icon's corner (single size).
    static const INT COUNT1_X = 25;
    static const INT COUNT1_Y = 25;
    static const INT COUNT2_X = 2;
    static const INT COUNT2_Y = 2;
    // Distance between two digits (single size).
    static const INT DIGIT_STEP = 5;
    // Tint colour of the two greyed forms.
    static const COLORREF GREY_TINT = RGB(180, 180, 180);
    // Flag bits of RenderIcon.
    static const DWORD FLAG_TINTED = 0x1; // drawn with the grey tint
    static const DWORD FLAG_TINTED_WARM = 0x2; // the grey tint over the warm monochrome form

    // Draws the icon cResIcon in the area of size sizeArea whose top-left is ptPos, clipped to
    // rClip: centred in the area when the area is wider or higher than the icon. Then the first
    // count (when not 0, or when bForceCount1 is set) and the second count (likewise). Nothing
    // for an empty name. A sprite that cannot be drawn (missing from the data) is left out and
    // logged once: a missing icon draws nothing, counts included.
    static void RenderIcon(const CPoint& ptPos, const CSize& sizeArea, const CRect& rClip,
        const CResRef& cResIcon, BOOL bDoubleSize, DWORD dwFlags, WORD nCount1, BOOL bForceCount1,
        WORD nCount2, BOOL bForceCount2);
};
