// CVidFont: a font that measures and draws text.
//
// TEMPORARY stand-in: the 2D-video issue replaces it with the real font over a BAM resource and
// moves the checks made on it onto a test double. It measures every byte as m_nByteWidth pixels
// (10 unless a test says), and its image can be demanded and released, where the demand can be
// made to fail.
#pragma once

#include "PlTypes.h"
#include "afx/CString.h"

class CVidFont {
public:
    CVidFont();
    ~CVidFont();

    // Width of sText in pixels: m_nByteWidth per byte. bDemanded: the caller holds the image.
    int GetStringLength(const CString& sText, BOOL bDemanded);
    // Demands the font's image (the BAM); FALSE when the demand fails (m_bFailDemand).
    BOOL DemandResCell();
    // Releases what DemandResCell took.
    void ReleaseResCell();
    // Frees every font texture of the OpenGL path; nothing in 2D.
    static void ReleaseAllFontTextures();

    int m_nByteWidth;
    BOOL m_bFailDemand;
    int m_nDemands; // demands not yet released
};
