// CColorRange: an entry of CColorRanges: a colour range address (location in the high nibble,
// range 0-6 in the low nibble) and the colour (gradient index) given to it.
//
// TEMPORARY stand-in (a later issue: colour lists owns this record).
#pragma once

#include "PlTypes.h"

class CColorRange {
public:
    CColorRange(BYTE nRange, BYTE nColor)
        : m_range(nRange)
        , m_color(nColor)
    {
    }

    BYTE m_range;
    BYTE m_color;
};
