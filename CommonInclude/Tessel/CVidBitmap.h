// CVidBitmap: the image kind for bitmap resources (type 1).
//
// TEMPORARY (replaced by issue 16): only the part that reads single pixels of a named bitmap (the
// paper-doll export's master palette) exists yet: construction by name, destruction, and
// GetPixelColor. Issue 16 adds the other constructors, SetRes, the size, depth and pixel-value
// queries, and Render.
//
// The bitmap holds its resource through m_resBitmap: the constructor takes the shared object of
// the name from the resource manager and requests it, so that it loads in the background; the
// destructor cancels the request and gives the object back. Queries demand the resource around
// the read unless the caller says it holds a demand (bDemanded).
#pragma once

#include "CResBitmap.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CVidImage.h"
#include "PlTypes.h"
#include "afx/CString.h"

// m_nBitCount values of the pixel-value queries.
#define CVIDBITMAP_8BIT 8
#define CVIDBITMAP_4BIT 4

class CVidBitmap : public CVidImage {
public:
    // Holds the bitmap resource of the name (requested), 8 bits; an empty name, or a name the
    // manager does not know, leaves the bitmap without a resource. With bDoubleSize the bitmap
    // stands for an image of twice its stored size.
    CVidBitmap(const CResRef& cResRef, BOOL bDoubleSize);
    // Cancels the request and gives the resource back (m_resBitmap).
    ~CVidBitmap();
    CVidBitmap(const CVidBitmap&) = delete;
    CVidBitmap& operator=(const CVidBitmap&) = delete;

    // The colour of pixel (x, y), y from the top (CResBitmap::GetPixelColor with m_bDoubleSize).
    // A resource must be held (assertion). FALSE when its demand fails; otherwise TRUE (for
    // depths the resource cannot answer, colour is left unchanged).
    BOOL GetPixelColor(RGBQUAD& colour, int x, int y, BOOL bDemanded);

    CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> m_resBitmap;
    WORD m_nBitCount;
    CString m_strName;
    BOOL m_bDoubleSize;
};
