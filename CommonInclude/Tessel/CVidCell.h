// CVidCell: the engine's animated sprite, one BAM resource seen through a current sequence and a
// current frame. Creatures, animations, projectiles, the mouse pointer, buttons, icons and the
// bitmap fonts draw through it.
//
// A cell can hold, beside the BAM, the BAH resource of the same name (a separate copy of the
// BAM's header tables): while one is attached every size, centre and sequence query reads the BAH,
// so the large BAM need not be loaded to lay things out; drawing always reads the BAM.
//
// Sequence and frame are brought into range when used (S = sequence count, F = frames of the
// resulting sequence): a sequence >= S becomes 0; a frame >= F becomes frame mod F with looping
// (0 when F <= 0), F - 1 without; a negative frame becomes 0 without looping, and with looping
// F + (frame mod F) (remainder with the dividend's sign), 0 when that equals F or F < 1.
//
// Drawing: GetFrame demands the BAM and sets m_pFrame; every drawing form gives that demand back
// and clears m_pFrame when it ends (the memory form only when its bDemanded is clear). Three forms
// exist: into locked memory (Render with a surface pointer; the caller realized the palette),
// onto a surface of the current display mode through the FX work surface (Render with a surface
// number), and into the locked FX surface (FXRender). Each chooses a pixel writer by colour depth
// and render flags:
//   16 bits  Render16, RenderShadow16, RenderBrightest16, RenderTranslucent16, RenderClipped16
//   24 bits  RenderFX24, RenderFXShadow24, RenderFXBrightest24, RenderFXTranslucent24,
//            RenderFXHalf24, RenderDirect24
//   32 bits  RenderFX32, RenderFXShadow32, RenderFXBrightest32, RenderFXTranslucent32,
//            RenderFXHalf32, RenderDirect32
// (the 24/32-bit writers are also known as Render24/32, RenderShadow24/32, RenderBrightest24/32,
// RenderTranslucent24/32, RenderHalfTranslucent32 and RenderClipped24/32).
//
// The FX writers draw the whole frame, unclipped, from pDest (the frame's top-left pixel) with
// lPitch bytes per row; they count in full 16 bits. Every decoder stops at the end of the frame's
// data as the BAM kind reports it (CResCell::GetFrameDataSize) and leaves the rest of the frame
// unwritten, so a crafted BAM never makes a writer read or write outside memory.
//
// Who implements what:
//   tessel/CVidCell.cpp             construction, resources, queries, frame rules, palette, effects
//   tessel/CVidCell_Draw.cpp        the three drawing forms, frame rectangle, background copies
//   tessel/CVidCell_Render16.cpp    the 16-bit writers
//   tessel/CVidCell_Render24.cpp    the 24-bit writers
//   tessel/CVidCell_Render32.cpp    the 32-bit writers
//   tessel/CVidCell3d.cpp           the OpenGL forms
//
// Threads: no locking. Cells are drawn on the rendering thread; the BAM's own lock serialises
// its parsing.
#pragma once

#include "CResBAH.h"
#include "CResCell.h"
#include "CResHelper.h"
#include "CResRef.h"
#include "CVidImage.h"
#include "PlTypes.h"
#include "afx/CPoint.h"
#include "afx/CSize.h"
#include "dx/DDraw.h"

class CVidPoly;

// Render flags of the sprite cell (with the image flags of CVidImage.h).
#define CVIDCELL_TRANSLUCENT_SHADOW 0x4 // shadow pixels (entry 1) drawn half over the background
#ifndef CVIDCELL_BRIGHTEST
#define CVIDCELL_BRIGHTEST 0x8 // each channel the larger of frame and background (FX form)
#endif
#define CVIDCELL_FXPREP_COPYFROMBACK 0x80 // FXPrep: start the FX rectangle as a copy of the back
#define CVIDCELL_FXPREP_CLEARFILL 0x100 // FXPrep: start the FX rectangle transparent

class CVidCell : public CVidImage {
public:
    static const WORD RES_TYPE_BAM = 1000;
    static const WORD RES_TYPE_BAH = 1100;

    // ---- construction ----------------------------------------------------------------------------

    // The image base, two empty holders, frame 0 of sequence 0, looping, no palette set, shadow
    // drawn, single size.
    CVidCell();
    // As above, then the BAM of the name requested (with the missing-name warning) and the BAH of
    // the same name requested (without it); the BAM keeps its own copies of the header tables
    // exactly when no BAH was found. Then m_bDoubleSize = bDoubleSize.
    CVidCell(CResRef cResRef, BOOL bDoubleSize);
    // Frees the colour-effect words, then gives both resources back.
    virtual ~CVidCell();
    CVidCell(const CVidCell&) = delete;
    CVidCell& operator=(const CVidCell&) = delete;

    // Sets the BAM (requested) and its BAH by name as the naming constructor does, and resets the
    // frame state (frame 0 of sequence 0, m_pFrame null). A name the resource manager does not
    // know leaves the cell without a BAM.
    void SetResRef(const CResRef& cResRef, BOOL bDoubleSize = FALSE);

    // ---- virtual operations (slot order) ---------------------------------------------------------

    // m_nCurrentFrame + 1 (16 bits). TRUE.
    virtual BOOL FrameAdvance();
    // The memory form: draws the current frame with its centre at (x, y) into locked memory
    // (pSurface = pixel (0, 0), lPitch bytes per row) within *rClip, from frame column and row
    // *ptSource. The caller realized the palette (RealizePalette). A FALSE result is an assertion.
    virtual BOOL Render(void* pSurface, LONG lPitch, INT x, INT y, const RECT* rClip, BOOL bDemanded,
        DWORD dwFlags, const POINT* ptSource);
    // The surface form: draws the current frame with its centre at (x, y) onto surface nSurface
    // of the current display mode within rClip, composed on the FX work surface; pPolygons
    // (nPolygons, surface coordinates, may be null) cut transparent holes into the sprite.
    virtual BOOL Render(INT nSurface, INT x, INT y, const RECT& rClip, CVidPoly* pPolygons, INT nPolygons,
        DWORD dwFlags, INT nTransVal);
    // The FX form: draws the current frame with its centre at (x, y) into memory the caller
    // locked (as a rule the FX surface, CVidMode::FXLock), mixing with what is there.
    virtual BOOL FXRender(void* pSurface, LONG lPitch, INT x, INT y, DWORD dwFlags, INT nTransVal);
    // The frame's rectangle at (x, y) (with bExtend at least 16 pixels right of and below (x, y)),
    // cut to rClip; (0, 0, 0, 0) when the frame cannot be fetched. Leaves the demand and m_pFrame
    // for the draw that follows.
    virtual void GetFrameRect(INT x, INT y, const RECT& rClip, RECT* pRect, BOOL bExtend);
    // Copies the frame rectangle (as GetFrameRect) of surface nSrcSurface to (0, 0) of surface
    // nDestSurface; the rectangle in *pRect. Nothing, *pRect untouched, when the frame cannot be
    // fetched. Leaves the demand and m_pFrame for the draw that follows.
    virtual void SaveBackground(
        INT nSrcSurface, INT nDestSurface, INT x, INT y, const RECT& rClip, RECT* pRect, BOOL bExtend);
    // Demands the BAM (unless the low byte of bDemanded is set), brings sequence and frame into
    // range in the members and sets m_pFrame. FALSE without a BAM, when the demand fails or no
    // frame entry is found.
    virtual BOOL GetFrame(BOOL bDemanded);

    // Copies (0, 0, width, height of *pRect) of surface nSrcSurface to the top-left of *pRect of
    // surface nDestSurface. Reads nothing of the cell.
    void RestoreBackground(INT nSrcSurface, INT nDestSurface, RECT* pRect);

    // ---- header access and queries ---------------------------------------------------------------

    // The header and sequence table of the BAH when one is attached, else the BAM's.
    const BAMHEADER* GetResBamHeader() const;
    const BAMSEQUENCE* GetResSequences() const;
    // Demands the header source unless *pbDemanded is set (a BAH whose copied header is present
    // sets *pbDemanded instead of being demanded); FALSE when the demand fails.
    BOOL DemandHeader(BYTE* pbDemanded);
    // Releases the BAH when one is attached, else the BAM.
    void ReleaseHeader();

    WORD GetNumberSequences(BOOL bDemanded);
    BYTE GetSequenceLength(WORD nSequence, BOOL bDemanded);
    BOOL GetCurrentFrameSize(CSize& size, BOOL bDemanded);
    BOOL GetCurrentCenterPoint(CPoint& point, BOOL bDemanded);
    BOOL GetFrameSize(SHORT nSequence, SHORT nFrame, CSize& size, BOOL bDemanded);
    BOOL GetFrameCenterPoint(SHORT nSequence, SHORT nFrame, CPoint& point, BOOL bDemanded);
    BOOL IsEndOfSequence(BOOL bDemanded);
    BOOL IsFrameInSequence(BOOL bDemanded);

    // ---- frame and sequence ----------------------------------------------------------------------

    BOOL SetFrame(SHORT nFrame);
    BOOL SetSequence(WORD nSequence);
    void SetLoop(BOOL bLoop);

    // ---- palette and colour effects --------------------------------------------------------------

    // Shares the other palette's colours; m_bPaletteSet TRUE.
    void SetPalette(const CVidPalette& palette);
    // With pEntries, the palette points at them (m_bPaletteSet TRUE); with null, no entries and
    // the BAM's colours again at each draw (m_bPaletteSet FALSE).
    void SetPaletteData(RGBQUAD* pEntries, INT nEntries, WORD nType);
    // Installs the BAM's colours unless a palette was set, then realizes into
    // CVidImage::m_realizedPalette at the current depth.
    void RealizePalette(DWORD dwFlags);
    // Effect word of kind nKind (tint, lighten, add) for range nRange, allocated once; its period.
    void SetColorEffect(WORD nKind, WORD nRange, COLORREF rgb, BYTE nPeriod);
    void SetColorEffectAll(WORD nKind, COLORREF rgb, BYTE nPeriod);
    void DeleteRangeAffects(WORD nRange);
    void DeleteResPaletteAffect();
    void DeleteAllRangeAffects();
    void SuppressTint(BYTE nRange);
    void UnsuppressTint(BYTE nRange);

    // ---- 16-bit writers --------------------------------------------------------------------------
    // FX writers: pDest the frame's top-left pixel, lPitch bytes per row.
    BOOL Render16(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderShadow16(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderBrightest16(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderTranslucent16(void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal);
    // The memory form's writer: pSurface pixel (0, 0), *ptPos where the frame's top-left goes.
    BOOL RenderClipped16(void* pSurface, LONG lPitch, const POINT* ptPos, const RECT* rClip, DWORD dwFlags,
        const POINT* ptSource);

    // ---- 24-bit writers --------------------------------------------------------------------------
    BOOL RenderFX24(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderFXShadow24(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderFXTranslucent24(void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal);
    BOOL RenderFXHalf24(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderFXBrightest24(void* pDest, LONG lPitch, DWORD dwFlags);
    // pUnused is not read.
    BOOL RenderDirect24(void* pSurface, LONG lPitch, const POINT* ptPos, const RECT* rClip, void* pUnused,
        const POINT* ptSource);

    // ---- 32-bit writers --------------------------------------------------------------------------
    // nAlpha is read only by the OpenGL path's realize (callers pass 255).
    BOOL RenderFX32(void* pDest, LONG lPitch, DWORD dwFlags, BYTE nAlpha);
    BOOL RenderFXShadow32(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderFXTranslucent32(void* pDest, LONG lPitch, DWORD dwFlags, INT nTransVal);
    BOOL RenderFXHalf32(void* pDest, LONG lPitch, DWORD dwFlags);
    BOOL RenderFXBrightest32(void* pDest, LONG lPitch, DWORD dwFlags);
    // bAlphaMode: plain frames scale the top byte of what the buffer holds by the indexes.
    BOOL RenderDirect32(void* pSurface, LONG lPitch, const POINT* ptPos, const RECT* rClip, void* pUnused,
        const POINT* ptSource, BOOL bAlphaMode);

    // ---- OpenGL forms (tessel/CVidCell3d.cpp) ----------------------------------------------------
    // The frame is decoded into the OpenGL staging buffer (CVidMode::GetFXStagingBuffer), uploaded
    // into texture 2 and drawn by DrawTexturedQuad with its centre at (x, y), cut to rClip; with
    // flag 0x40 it is only decoded, at its place in the FX rectangle, for FXBltToBack. Each form
    // leaves m_pFrame cleared and gives back the demand it took (bDemanded / nOption clear).
    //
    // A frame of any size, in 256 x 256 blocks, from the palette the caller realized (also known
    // as Render3d).
    BOOL RenderBlocks3d(INT x, INT y, const RECT& rClip, BOOL bDemanded, DWORD dwFlags);
    // Realizes the cell's palette (alpha 255, or 255 - nTransVal; entry 1 transparent without
    // shadow), then RenderBlocks3d clipped to the screen (also known as RenderNoClip3d). A frame
    // that cannot be fetched is an assertion.
    BOOL RenderScreen3d(INT x, INT y, DWORD dwFlags, INT nTransVal);
    // A frame of at most 256 x 256 through the FX writer (which realizes the palette with alpha
    // 255, or 255 - nTransVal); the polygons (screen coordinates) halve the alpha of the texels
    // they cover. nOption: the demanded flag. TRUE, drawing nothing, for a frame of width or
    // height 0; FALSE with one error-log line for a larger frame; FALSE without a frame (also
    // known as RenderPolygons3d).
    BOOL Render3d(INT x, INT y, const RECT& rClip, CVidPoly* pPolygons, INT nPolygons, DWORD dwFlags,
        INT nTransVal, INT nOption);
    // Realizes the palette unless bPaletteReady, then FXRender3d clipped to the screen (also
    // known as FXRender3d). A frame that cannot be fetched is an assertion.
    BOOL FXRenderScreen3d(INT x, INT y, const RECT& rLock, DWORD dwFlags, INT nTransVal, BOOL bPaletteReady);
    // The frame's top-left 256 x 256 into the staging buffer at the pitch of the FX rectangle
    // rLock (also known as FXRenderClip3d); bPaletteReady selects the direct writer's alpha mode.
    BOOL FXRender3d(INT x, INT y, const RECT& rLock, const RECT& rClip, BOOL bDemanded, DWORD dwFlags,
        BOOL bPaletteReady);

    // ---- members, in declaration order -----------------------------------------------------------
    CResHelper<CResCell, RES_TYPE_BAM> m_cResCell;
    CResHelper<CResBAH, RES_TYPE_BAH> m_cResBAH;
    SHORT m_nCurrentFrame;
    WORD m_nCurrentSequence;
    BOOL m_bLoop;
    BOOL m_bPaletteSet; // FALSE: the BAM's own colours are installed at each draw
    const BAMFRAMEENTRY* m_pFrame; // the frame of the draw in progress, null between draws
    BYTE m_bShadowOn; // shadow pixels drawn (also known as m_bDrawShadow)
    BOOL m_bDoubleSize;

protected:
    // Sequence and frame brought into range by the rules above, for nSequences sequences and the
    // sequence table pSequences (nSequences > 0).
    void ClampFrame(WORD& nSequence, SHORT& nFrame, DWORD nSequences, const BAMSEQUENCE* pSequences) const;
    // Frees the effect words of every kind and range (pointers left as they are).
    void FreeEffectWords();
    // The surface form's helpers: the background of rDest (cut to rClip) into the FX surface at
    // its offset within rDest (mirrored as the flags say); the frame rectangle of the FX surface
    // back onto the surface at (x, y) with the colour key, cut to rClip.
    void CopyBackgroundToFX(
        LPDIRECTDRAWSURFACE pSurface, const RECT& rDest, const RECT& rClip, DWORD dwFlags);
    BOOL BltFromFX(LPDIRECTDRAWSURFACE pSurface, INT x, INT y, const RECT& rClip, DWORD dwFlags);
};
