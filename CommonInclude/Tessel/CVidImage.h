// CVidImage: the base of the drawable images (palette and colour record).
//
// TEMPORARY: an empty base for now; the 2D-video work gives it its palette, its colour record
// and the true-colour factor operations.
#pragma once

#include "PlTypes.h"

class CVidImage {
public:
    CVidImage() = default;
    ~CVidImage() = default;

    // The realized palette shared by every image: one pixel value per entry for the current
    // depth. The display mode fills it with 0xFF bytes when it changes depth, so that every
    // palette is realized again.
    static inline DWORD m_realizedPalette[256] = {};
};
