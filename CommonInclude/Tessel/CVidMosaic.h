// CVidMosaic: a mosaic image (MOS resource).
//
// TEMPORARY stand-in: issue 16 replaces it with the real image. It holds only the name
// of its resource and a size that tests set, and records its draws; the application creates one,
// "IMEUI", for the input-method window.
#pragma once

#include <vector>

#include "PlTypes.h"
#include "afx/CSize.h"
#include "afx/CString.h"

class CVidMosaic {
public:
    explicit CVidMosaic(const char* szResRef);
    ~CVidMosaic();

    // The mosaic's size in pixels: m_size, which tests set.
    void GetSize(CSize& size, BOOL bDemanded);
    // Records the draw in m_renders and answers m_bRenderResult (TRUE).
    BOOL Render(int nSurface, int x, int y, const RECT& rSrc, const RECT& rClip, DWORD dwFlags, BOOL bDemanded);

    struct CRenderCall {
        int nSurface;
        int x;
        int y;
        RECT rSrc;
        RECT rClip;
        DWORD dwFlags;
    };

    CString m_sResRef;
    CSize m_size;
    BOOL m_bRenderResult;
    std::vector<CRenderCall> m_renders;
};
