// CVidFont: a font that measures and draws text.
//
// TEMPORARY stand-in: issue 16 replaces it with the real font over a BAM resource and
// moves the checks made on it onto a test double. It measures every byte as m_nByteWidth pixels
// (10 unless a test says), and its image can be demanded and released, where the demand can be
// made to fail. Drawing records the arguments of the last call of each kind and counts the calls:
// Render and RenderWindowsFont draw nothing and answer TRUE (1); the OpenGL forms answer FALSE
// until the OpenGL display exists (issue 26).
#pragma once

#include <vector>

#include "CResRef.h"
#include "PlTypes.h"
#include "afx/CString.h"

// The arguments of a drawing call of the stand-in font.
struct CVidFontCall {
    CString sText;
    BYTE* pSurface; // Render, RenderFX3d
    LONG lPitch; // Render, RenderFX3d
    int nSurface; // RenderWindowsFont
    int x;
    int y;
    RECT rClip; // (0, 0, 0, 0) when none was given
    BOOL bHasClip;
    DWORD dwFlags;
    BOOL bDemanded;
};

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

    // Bitmap text into locked memory (pSurface pixel (0, 0), lPitch bytes per row); y is the
    // baseline. Records and answers TRUE.
    BOOL Render(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
        DWORD dwFlags, BOOL bDemanded);
    // Windows-font text on surface nSurface of the current display mode; y is the baseline.
    // Records and answers 1.
    int RenderWindowsFont(
        int nSurface, const CString& sText, int x, int y, RECT rClip, DWORD dwFlags, BOOL bDemanded);
    // OpenGL text: on the screen, and into the locked FX memory. Record and answer FALSE (0).
    int Render3d(const CString& sText, int x, int y, const RECT* rClip, DWORD dwFlags, BOOL bDemanded);
    BOOL RenderFX3d(const CString& sText, BYTE* pSurface, LONG lPitch, int x, int y, const RECT* rClip,
        DWORD dwFlags, BOOL bDemanded);
    // The text and background colours; the stand-in only keeps them.
    void SetColor(COLORREF rgbForeground, COLORREF rgbBackground, BOOL bBuildNow);
    // Line height and distance from a line's top to its baseline: m_nFontHeight and
    // m_nBaseHeight (10 and 8 unless a test says).
    SHORT GetFontHeight(BOOL /*bDemanded*/) { return static_cast<SHORT>(m_nFontHeight); }
    SHORT GetBaseHeight(BOOL /*bDemanded*/) { return static_cast<SHORT>(m_nBaseHeight); }
    // The BAM name the font draws from.
    CResRef GetResRef() const { return m_cResRef; }

    int m_nByteWidth;
    int m_nFontHeight;
    int m_nBaseHeight;
    COLORREF m_rgbForeground;
    COLORREF m_rgbBackground;
    std::vector<CVidFontCall> m_renders; // every Render, in order
    BOOL m_bFailDemand;
    int m_nDemands; // demands not yet released
    CResRef m_cResRef; // the font's BAM name (tests set it)
    int m_nRenderCalls;
    int m_nWindowsFontCalls;
    int m_nRender3dCalls;
    int m_nRenderFX3dCalls;
    CVidFontCall m_lastRender; // the last Render
    CVidFontCall m_lastWindowsFont; // the last RenderWindowsFont
    CVidFontCall m_last3d; // the last Render3d or RenderFX3d
};
