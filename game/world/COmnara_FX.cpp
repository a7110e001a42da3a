// COmnara: drawing the area's objects through the video mode's FX work surface, with the walls of
// the WED in front of a sprite stamped out of it, and the outlines and fills drawn in area
// coordinates.
#include "COmnara.h"

#include <climits>
#include <utility>
#include <vector>

#include "CResWED.h"
#include "CTessel.h"
#include "CVidCell.h"
#include "CVidMode.h"
#include "CVidOmn.h"
#include "CVidPoly.h"
#include "TsAssert.h"

namespace {

constexpr INT FX_PIECE = 256; // the FX work surface's edge
constexpr int MAX_FILLED_REMEMBERED = 5;

} // namespace

// First step of the work surface cycle, which DrawGroundGlowSprite shows in full: FXPrep, FXLock,
// drawing and wall stamping, FXUnlock, then BltFromFX. Nothing drawn in between reaches the back
// surface before that last call. The video mode is looked up anew on each call and may be null, so
// callers must test the result before they go on.
BOOL COmnara::FXPrep(RECT* pFxRect, DWORD dwFlags, INT nSurface, const CPoint* pPos, const CPoint* pCenter)
{
    // Copying from the back needs a source surface, so -1 is reported and refused here. A call
    // without FX_COPYFROMBACK may pass -1.
    if ((dwFlags & FX_COPYFROMBACK) != 0 && nSurface == -1) {
        WarningFailed(__LINE__, __FILE__, "FALSE", "Invalide surface supplied");
        return FALSE;
    }
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr || pFxRect == nullptr) {
        return FALSE;
    }
    if ((dwFlags & FX_COPYFROMBACK) != 0) {
        // The position is in area coordinates and is turned into screen coordinates for the copy.
        // A null position or centre counts as (0, 0).
        const CPoint pos = pPos != nullptr ? *pPos : CPoint(0, 0);
        const CPoint centre = pCenter != nullptr ? *pCenter : CPoint(0, 0);
        return pMode->FXPrep(*pFxRect, dwFlags, FrameToScreen(pos.x, pos.y), centre, rViewPort);
    }
    // Without the copy there is no place on screen to read from, so pPos and pCenter are ignored
    // and the clip is empty.
    const CRect rEmpty(0, 0, 0, 0);
    return pMode->FXPrep(*pFxRect, dwFlags, CPoint(0, 0), CPoint(0, 0), rEmpty);
}

BOOL COmnara::FXLock(RECT* pFxRect, DWORD dwFlags)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr || pFxRect == nullptr) {
        return FALSE;
    }
    return pMode->FXLock(*pFxRect, dwFlags);
}

// The pointer and the pitch belong to the surface that is locked now: fetch them after FXLock
// succeeds and drop them before FXUnlock. With no video mode they are null and 0.
void* COmnara::GetFXSurfacePtr()
{
    CVidMode* pMode = ActiveVidMode();
    return pMode != nullptr ? pMode->GetLockedSurfacePtr() : nullptr;
}

LONG COmnara::GetFXSurfacePitch()
{
    CVidMode* pMode = ActiveVidMode();
    return pMode != nullptr ? pMode->GetLockedSurfacePitch() : 0;
}

// Draws a cell into the work surface at a position within that surface, not in the area. Grey or
// sepia is chosen first, then the cell's tint is replaced for the length of the call, and the cell
// gets its own tint back before the return.
BOOL COmnara::FXRender(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransparency)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr || pCell == nullptr) {
        return FALSE;
    }
    if (pMode->m_nFade == 0) {
        return TRUE; // the screen is black
    }
    const BOOL bGreyWorld = GreyTicks() != 0;
    // Grey wins over sepia. A cell that keeps its colours in a grey world through FX_KEEPGREY can
    // still turn warm, since the sepia test is then reached.
    if (bGreyWorld && (dwFlags & FX_KEEPGREY) == 0) {
        dwFlags |= FX_GREY;
    } else if (SepiaTicks() != 0 && (dwFlags & FX_KEEPWARM) == 0) {
        dwFlags |= FX_WARM;
    }
    const COLORREF rgbSaved = pCell->GetTintColor();
    // With FX_LIGHTING the cell's tint is passed on untouched. Otherwise the fade is worked into
    // the tint here, so FX_TINT has to be set as well. In grey, a white tint gives (255 + 255 +
    // 255) >> 2 = 191 per channel before the fade.
    if ((dwFlags & FX_LIGHTING) == 0) {
        if ((dwFlags & FX_GREY) != 0) {
            // A quarter of the sum, not a third: the grey of the original drawing.
            const DWORD v = (GetRValue(rgbSaved) + GetGValue(rgbSaved) + GetBValue(rgbSaved)) >> 2;
            pCell->SetTintColor(pMode->ApplyFadeAmount(RGB(v, v, v)));
        } else {
            pCell->SetTintColor(pMode->ApplyFadeAmount(rgbSaved));
        }
        dwFlags |= FX_TINT;
    }
    const BOOL bResult = pMode->FXRenderCell(pCell, x, y, dwFlags, nTransparency);
    // The cell may be shared or drawn again, so a faded tint left on it would be faded once more
    // at the next draw.
    if ((dwFlags & FX_LIGHTING) == 0) {
        pCell->SetTintColor(rgbSaved);
    }
    return bResult;
}

BOOL COmnara::FXTextOut(
    CVidFont* pFont, const CString& sText, INT x, INT y, const RECT& rClip, DWORD dwFlags, BOOL bDemanded)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr || pFont == nullptr) {
        return FALSE;
    }
    return pMode->FXRenderText(pFont, sText, x, y, rClip, dwFlags, bDemanded);
}

// Unlike FXRender, this path adds no grey or sepia flag and leaves the cell's tint alone; the
// flags go to the video mode as the caller gave them.
BOOL COmnara::FXRender3d(CVidCell* pCell, INT x, INT y, DWORD dwFlags, INT nTransparency)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr || pCell == nullptr) {
        return FALSE;
    }
    if (pMode->m_nFade == 0) {
        return TRUE;
    }
    return pMode->FXRenderCellOpenGL(pCell, x, y, dwFlags, nTransparency);
}

// Stamps walls over a sprite already drawn in the work surface, by filling them with the
// transparent colour. It walks the wall groups under pRect, which is in area coordinates, and x, y
// is the point tested against each wall's baseline. TRUE means that at least one wall was filled,
// or that the screen is black and nothing was needed; FALSE also covers the plain case of no wall
// in front.
BOOL COmnara::FXRenderClippingPolys(
    INT x, INT y, INT nHeight, const CPoint* pCenter, const RECT* pRect, BYTE nFillMode, DWORD dwFlags)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode != nullptr && pMode->m_nFade == 0) {
        return TRUE;
    }
    // A null video mode passes the fade test above and is caught here.
    if (!bWEDAttached || pResWED == nullptr || pMode == nullptr || pRect == nullptr) {
        return FALSE;
    }
    // Wall groups don't hold polygon numbers themselves: each holds a range of entries in this
    // table, and the table gives the numbers.
    const CWordSpan lookup = pResWED->GetPolygonIndexLookup();
    if (!lookup) {
        return FALSE;
    }
    DWORD dwFill = nFillMode == 0 ? CVIDPOLY_SOLID : CVIDPOLY_STIPPLE3D;
    if ((dwFlags & 0x10) != 0) {
        dwFill |= CVIDPOLY_MIRROR;
    }
    if ((dwFlags & 0x20) != 0) {
        dwFill |= CVIDPOLY_BOTTOMUP;
    }
    DWORD nColumns = 0;
    DWORD nRows = 0;
    // A negative area size is passed as 0, because the cast to DWORD would make it a huge one.
    GetWedWallGroupGrid(static_cast<DWORD>(nAreaX > 0 ? nAreaX : 0),
        static_cast<DWORD>(nAreaY > 0 ? nAreaY : 0), nColumns, nRows);
    // The clamp below relies on this: with a count of 0 it would yield -1 as the last index.
    if (nColumns == 0 || nRows == 0) {
        return FALSE;
    }
    auto limit = [](LONG v, DWORD nCount) -> LONG {
        return v < 0 ? 0 : (v > static_cast<LONG>(nCount) - 1 ? static_cast<LONG>(nCount) - 1 : v);
    };
    // The sprite may hang over the area's edge, so both ends are clamped to existing groups. The
    // right and bottom ends are inclusive; a group that is only touched costs a look, as the box
    // test below drops its polygons.
    const LONG c0 = limit(pRect->left / static_cast<LONG>(WED_WALLGROUP_WIDTH), nColumns);
    const LONG c1 = limit(pRect->right / static_cast<LONG>(WED_WALLGROUP_WIDTH), nColumns);
    const LONG r0 = limit(pRect->top / static_cast<LONG>(WED_WALLGROUP_HEIGHT), nRows);
    const LONG r1 = limit(pRect->bottom / static_cast<LONG>(WED_WALLGROUP_HEIGHT), nRows);

    const CRect rSprite(*pRect);
    const CRect rClip(pRect->left, pRect->top + nHeight, pRect->right, pRect->bottom + nHeight);
    const CPoint centre = pCenter != nullptr ? *pCenter : CPoint(0, 0);
    const CPoint ptReference(x + centre.x, y + centre.y);
    const DWORD dwColor = pMode->ConvertToSurfaceRGB(pMode->GetTransparentColor());

    LONG aFilled[MAX_FILLED_REMEMBERED];
    int nFilled = 0;
    BOOL bAny = FALSE;
    std::vector<CVIDPOLY_VERTEX> aVertices;
    for (LONG r = r0; r <= r1; r++) {
        for (LONG c = c0; c <= c1; c++) {
            // Groups are stored row by row: with 10 columns, row 2 and column 3 give group 23.
            const CWedWallGroup group = pResWED->GetWallGroup(r * static_cast<LONG>(nColumns) + c);
            if (!group) {
                continue;
            }
            const DWORD nEnd = static_cast<DWORD>(group.GetFirstIndex()) + group.GetCount();
            for (DWORD k = group.GetFirstIndex(); k < nEnd; k++) {
                WORD nPolygon = 0;
                if (!lookup.Get(k, nPolygon)) {
                    continue;
                }
                const CWedPolygon polygon = pResWED->GetPolygon(nPolygon);
                if (!polygon) {
                    continue;
                }
                const BYTE nPolyFlags = polygon.GetFlags();
                if ((nPolyFlags & WALL_INACTIVE) != 0) {
                    continue;
                }
                CRect rBox(polygon.GetLeft(), polygon.GetTop(), polygon.GetRight(), polygon.GetBottom());
                CRect rMeet;
                // A polygon's group may reach well beyond the sprite, so its own box must overlap
                // too. A box without width or height never overlaps.
                if (!rMeet.IntersectRect(&rBox, &rSprite)) {
                    continue;
                }
                const DWORD nFirst = polygon.GetFirstVertex();
                const LONG nCount = polygon.GetVertexCount();
                // A wall with a baseline hides the sprite only when the point lies behind that
                // line, given by the polygon's first two vertices. A wall without one hides
                // whatever it overlaps. FX_NOWALLBASELINE leaves out the walls with a baseline
                // altogether.
                if ((nPolyFlags & WALL_BASELINE) != 0) {
                    if ((dwFlags & FX_NOWALLBASELINE) != 0 || nCount < 2) {
                        continue;
                    }
                    const CWedVertex a = pResWED->GetVertex(static_cast<LONG>(nFirst));
                    const CWedVertex b = pResWED->GetVertex(static_cast<LONG>(nFirst + 1));
                    if (!a || !b) {
                        continue;
                    }
                    // The ends are ordered by x so that the sign of d below has one meaning, and
                    // 64 bits keep its products from overflowing.
                    LONGLONG x1 = a.GetX(), y1 = a.GetY(), x2 = b.GetX(), y2 = b.GetY();
                    if (x2 < x1) {
                        std::swap(x1, x2);
                        std::swap(y1, y2);
                    }
                    BOOL bHides;
                    if (y1 == y2) {
                        bHides = y < y1;
                    } else if (x1 == x2) {
                        bHides = FALSE;
                    } else {
                        // d is not negative when the point is on the line or above it on screen.
                        // For a baseline from (0, 100) to (100, 200), the point (50, 120) gives
                        // 5000 - 2000 = 3000 and is hidden, while (50, 160) gives 5000 - 6000 =
                        // -1000 and stays in front. A point exactly on a level baseline is not
                        // hidden, and a vertical baseline hides nothing.
                        const LONGLONG d = (y2 - y1) * (x - x1) - (x2 - x1) * (y - y1);
                        bHides = d >= 0;
                    }
                    if (!bHides) {
                        continue;
                    }
                }
                // A wall that spans several groups is met once in each. Only the first five filled
                // polygons are remembered, so a later one can be filled again.
                BOOL bDone = FALSE;
                for (int i = 0; i < nFilled; i++) {
                    bDone = bDone || aFilled[i] == nPolygon;
                }
                if (bDone) {
                    continue;
                }
                // With WALL_BASELINE_ONLY the first two vertices serve the baseline and are no
                // part of the outline: of 6 vertices, the last 4 are filled.
                const LONG nSkip = (nPolyFlags & WALL_BASELINE_ONLY) != 0 ? 2 : 0;
                const LONG nOutline = nCount - nSkip;
                if (nOutline < 3) {
                    continue; // no area to fill
                }
                aVertices.resize(static_cast<size_t>(nOutline));
                BOOL bComplete = TRUE;
                for (LONG v = 0; v < nOutline && bComplete; v++) {
                    const CWedVertex vertex = pResWED->GetVertex(static_cast<LONG>(nFirst + nSkip + v));
                    bComplete = vertex ? TRUE : FALSE;
                    if (bComplete) {
                        aVertices[static_cast<size_t>(v)] = { vertex.GetX(), vertex.GetY() };
                    }
                }
                // One unreadable vertex drops the whole polygon, as the outline would be wrong
                // without it.
                if (!bComplete) {
                    continue;
                }
                CVidPoly poly;
                poly.SetPoly(aVertices.data(), static_cast<WORD>(nOutline));
                pMode->FXRenderPolygon(
                    &poly, rClip, dwColor, dwFill, ptReference, (nPolyFlags & WALL_SIMPLE) != 0);
                if (nFilled < MAX_FILLED_REMEMBERED) {
                    aFilled[nFilled++] = nPolygon;
                }
                bAny = TRUE;
            }
        }
    }
    return bAny;
}

void COmnara::FXUnlock(DWORD dwFlags, const RECT* pFxRect, const CPoint* pCenter)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr) {
        return;
    }
    pMode->FXUnlock(dwFlags, pFxRect, pCenter != nullptr ? *pCenter : CPoint(0, 0));
}

// Last step of the cycle: x, y is the area position that is turned into a screen position, and the
// result is cut to the viewport. The blit itself takes no surface argument, so nDestSurface is
// only checked.
BOOL COmnara::BltFromFX(
    INT nDestSurface, const RECT* pFxRect, INT x, INT y, INT nCenterX, INT nCenterY, DWORD dwFlags)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode != nullptr && pMode->m_nFade == 0) {
        return TRUE;
    }
    if (nDestSurface != CVIDOMN_SURFACE_BACK) {
        AssertionFailed(__LINE__, __FILE__, "nDestSurface == CVIDOMN_SURFACE_BACK", nullptr);
    }
    if (pMode == nullptr || pFxRect == nullptr) {
        return FALSE;
    }
    const CPoint pt = FrameToScreen(x, y);
    return pMode->FXBltToBack(*pFxRect, pt.x, pt.y, nCenterX, nCenterY, rViewPort, dwFlags);
}

// On success the work surface stays locked, holding the background, so the caller must still call
// FXUnlock and BltFromFX. pSize points to two radii; the 3D path reads only the first.
BOOL COmnara::FXPrepGroundGlow(RECT* pFxRect, INT nSurface, const CPoint* pPos, const CPoint* pCenter,
    const INT* pSize, COLORREF rgbGlow, COLORREF rgbLight, DWORD dwFlags)
{
    // The OpenGL path draws the glow as a sprite; on the 2D path it goes into the FX surface.
    if (g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated()) {
        return FXPrepGroundGlow3d(pFxRect, nSurface, pPos, pCenter, pSize, rgbGlow, rgbLight, dwFlags);
    }
    if (!FXPrep(pFxRect, dwFlags | FX_COPYFROMBACK, nSurface, pPos, pCenter)) {
        return FALSE;
    }
    const BOOL bLocked = FXLock(pFxRect, dwFlags | FX_COPYFROMBACK);
    CVidMode* pMode = ActiveVidMode();
    // A missing centre, size or glow colour only leaves out the glow; the surface is still
    // prepared and locked for the caller.
    if (bLocked && rgbGlow != 0 && pMode != nullptr && pCenter != nullptr && pSize != nullptr) {
        const SIZE radii = { pSize[0], pSize[1] };
        pMode->DrawLightingEffect(&pMode->m_SurfaceDesc, *pCenter, radii, rgbGlow, rgbLight);
    }
    return bLocked;
}

// Works out each channel by itself. Example: light 200 under lighting 128 becomes 200 * 128 >> 8 =
// 100, and a glow of 50 then rises to 50 + (255 - 100) / 2 = 127.
COLORREF COmnara::GroundGlowColor(COLORREF rgbGlow, COLORREF rgbLight, COLORREF rgbLighting)
{
    const BOOL bWhite = (rgbLighting & 0xFFFFFF) == 0xFFFFFF;
    COLORREF result = 0;
    for (INT nShift = 0; nShift <= 16; nShift += 8) {
        DWORD l = (rgbLight >> nShift) & 0xFF;
        // Full white lighting is skipped because the shift by 8 would darken even then: 255 * 255
        // >> 8 is 254.
        if (!bWhite) {
            l = (l * ((rgbLighting >> nShift) & 0xFF)) >> 8;
        }
        // The darker the light at the spot, the stronger the glow; a faint channel is left out.
        DWORD g = ((rgbGlow >> nShift) & 0xFF) + (255 - l) / 2;
        // Without the cap, a sum above 255 would spill into the next channel when it is shifted
        // into place.
        g = g > 255 ? 255 : g;
        if (g < GROUND_GLOW_THRESHOLD) {
            g = 0;
        }
        result |= g << nShift;
    }
    return result;
}

BOOL COmnara::FXPrepGroundGlow3d(RECT* pFxRect, INT nSurface, const CPoint* pPos, const CPoint* pCenter,
    const INT* pSize, COLORREF rgbGlow, COLORREF rgbLight, DWORD dwFlags)
{
    CVidMode* pMode = ActiveVidMode();
    if ((rgbGlow & 0xFFFFFF) != 0 && pMode != nullptr && pPos != nullptr && pSize != nullptr) {
        // The glow sprite runs its own full cycle through the same work surface, so it must be
        // finished before the surface is prepared for the caller below. A colour of 0 means that
        // every channel fell under the threshold.
        const COLORREF rgb = GroundGlowColor(rgbGlow, rgbLight, pMode->GetLightingColor());
        if (rgb != 0) {
            DrawGroundGlowSprite(nSurface, *pPos, *pSize, rgb, dwFlags | GROUND_GLOW_BLEND);
        }
    }
    if (!FXPrep(pFxRect, dwFlags | FX_COPYFROMBACK, nSurface, pPos, pCenter)) {
        return FALSE;
    }
    return FXLock(pFxRect, dwFlags | FX_COPYFROMBACK);
}

void COmnara::DrawGroundGlowSprite(INT nSurface, const CPoint& pos, INT nSize, COLORREF rgb, DWORD dwFlags)
{
    // The cell is loaded at the first glow and kept for later ones; each use sets its sequence,
    // frame and tint again.
    if (!pGroundGlow) {
        pGroundGlow = std::make_unique<CVidCell>(CResRef(GROUND_GLOW_BAM), FALSE);
    }
    CVidCell& cell = *pGroundGlow;
    cell.SetSequence(0);
    // One frame for every 5 units of size, starting at 3: sizes 3 to 7 take frame 0, 8 to 12 frame
    // 1, and 13 frame 2.
    cell.SetFrame(static_cast<SHORT>((nSize - 3) / 5));
    cell.SetTintColor(rgb);
    CSize size;
    CPoint centre;
    if (!cell.GetCurrentFrameSize(size, FALSE) || !cell.GetCurrentCenterPoint(centre, FALSE)) {
        return;
    }
    // Two rectangles of the frame's size: rFx lies at the work surface's origin, rArea where the
    // frame falls in the area once its centre point sits on pos.
    RECT rFx = { 0, 0, size.cx, size.cy };
    const RECT rArea
        = { pos.x - centre.x, pos.y - centre.y, pos.x - centre.x + size.cx, pos.y - centre.y + size.cy };
    if (!FXPrep(&rFx, dwFlags, nSurface, &pos, &centre) || !FXLock(&rFx, dwFlags)) {
        return;
    }
    FXRender(&cell, centre.x, centre.y, dwFlags, 0);
    // The walls must come after the sprite, since they erase the parts of it that they cover.
    FXRenderClippingPolys(pos.x, pos.y, 0, &centre, &rArea, 0, dwFlags);
    FXUnlock(dwFlags, nullptr, &centre);
    BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, pos.x, pos.y, centre.x, centre.y, dwFlags);
}

void COmnara::DrawEllipse(const CPoint& center, const CSize& axes, COLORREF rgbColor)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr) {
        return;
    }
    // The fade is applied before brightness and contrast, the same order as in the other outline
    // drawing here.
    const COLORREF rgb = pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(rgbColor));
    pMode->DrawEllipse(FrameToScreen(center.x, center.y), axes, rViewPort, rgb);
}

void COmnara::DrawRect(const RECT& rect, COLORREF rgbColor)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr) {
        return;
    }
    const CPoint topLeft = FrameToScreen(rect.left, rect.top);
    const CPoint bottomRight = FrameToScreen(rect.right, rect.bottom);
    const CRect r(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    // The clip ends on the viewport's last column and row: a right edge of 640 becomes 639.
    const CRect rClip(rViewPort.left, rViewPort.top, rViewPort.right - 1, rViewPort.bottom - 1);
    const COLORREF rgb = pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(rgbColor));
    pMode->DrawRect(r, CVIDOMN_SURFACE_BACK, rClip, rgb);
}

// Takes at least two points. From three points on, DrawPolygon fills the shape as well as drawing
// its outline.
BOOL COmnara::DrawLines(const CPoint* pVertices, SHORT nVertices, const RECT& rect, COLORREF rgbColor)
{
    if (pVertices == nullptr || nVertices < 2) {
        return FALSE;
    }
    return DrawPolygon(pVertices, nVertices, rect, rgbColor);
}

// Draws the blended fill first and the outline over it. Vertices and rect are in area coordinates;
// rect limits only the outline, while the fill is limited by the view. One or two vertices get no
// fill.
BOOL COmnara::DrawPolygon(const CPoint* pVertices, SHORT nVertices, const RECT& rect, COLORREF rgbColor)
{
    CVidMode* pMode = ActiveVidMode();
    if (pMode == nullptr || pVertices == nullptr || nVertices < 1) {
        return FALSE;
    }
    const CPoint topLeft = FrameToScreen(rect.left, rect.top);
    const CPoint bottomRight = FrameToScreen(rect.right, rect.bottom);
    CRect rClip(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    const CRect rView(rViewPort.left, rViewPort.top, rViewPort.right - 1, rViewPort.bottom - 1);
    rClip.IntersectRect(&rClip, &rView);

    // The fill: 16-bit vertices, their box cut to the part of the area in view, filled piece by
    // piece of the FX surface's size over a copy of the back surface.
    if (nVertices >= 3) {
        std::vector<CVIDPOLY_VERTEX> aVertices(static_cast<size_t>(nVertices));
        LONG left = 0xFFFF, top = 0xFFFF, right = 0, bottom = 0;
        for (SHORT i = 0; i < nVertices; i++) {
            // Clamping comes before the cast to WORD, which would otherwise wrap -1 round to 65535
            // and throw the vertex across the area.
            const LONG vx = pVertices[i].x < 0 ? 0 : (pVertices[i].x > 0xFFFF ? 0xFFFF : pVertices[i].x);
            const LONG vy = pVertices[i].y < 0 ? 0 : (pVertices[i].y > 0xFFFF ? 0xFFFF : pVertices[i].y);
            aVertices[static_cast<size_t>(i)] = { static_cast<WORD>(vx), static_cast<WORD>(vy) };
            left = vx < left ? vx : left;
            top = vy < top ? vy : top;
            right = vx > right ? vx : right;
            bottom = vy > bottom ? vy : bottom;
        }
        // The box excludes its right and bottom edges, so 1 is added to take in the outermost
        // vertices.
        CRect rBox(left, top, right + 1, bottom + 1);
        const CRect rInView(
            nCurrentX, nCurrentY, nCurrentX + rViewPort.Width(), nCurrentY + rViewPort.Height());
        if (rBox.IntersectRect(&rBox, &rInView)) {
            CVidPoly poly;
            poly.SetPoly(aVertices.data(), static_cast<WORD>(nVertices));
            const DWORD dwColor = pMode->ConvertToSurfaceRGB(rgbColor);
            for (LONG py = rBox.top; py < rBox.bottom; py += FX_PIECE) {
                for (LONG px = rBox.left; px < rBox.right; px += FX_PIECE) {
                    // The last piece in a row or column takes what is left: a box 600 wide is
                    // filled in pieces of 256, 256 and 88.
                    const LONG w = rBox.right - px < FX_PIECE ? rBox.right - px : FX_PIECE;
                    const LONG h = rBox.bottom - py < FX_PIECE ? rBox.bottom - py : FX_PIECE;
                    CRect rFx(0, 0, w, h);
                    const CPoint pos(px, py);
                    // A piece that can't be prepared or locked is left out and the others are
                    // still filled.
                    if (!FXPrep(&rFx, FX_COPYFROMBACK, 2, &pos, nullptr) || !FXLock(&rFx, FX_COPYFROMBACK)) {
                        continue;
                    }
                    const CRect rPiece(px, py, px + w, py + h);
                    // The whole polygon is passed for each piece; rPiece cuts it, and pos names
                    // the area point at the piece's corner.
                    pMode->FXRenderPolygon(&poly, rPiece, dwColor, CVIDPOLY_BLEND, pos, FALSE);
                    FXUnlock(FX_COPYFROMBACK, nullptr, nullptr);
                    BltFromFX(CVIDOMN_SURFACE_BACK, &rFx, px, py, 0, 0, FX_COPYFROMBACK);
                }
            }
        }
    }

    // The outline uses the vertices as given, without the 16-bit clamp of the fill.
    std::vector<POINT> aPoints(static_cast<size_t>(nVertices));
    for (SHORT i = 0; i < nVertices; i++) {
        aPoints[static_cast<size_t>(i)] = pVertices[i];
    }
    // The difference between area and screen coordinates: with the view at 500 and the viewport's
    // left edge at 20 it is 480, so area x 530 lies at screen x 50.
    const CPoint ptOffset(nCurrentX - rViewPort.left, nCurrentY - rViewPort.top);
    const COLORREF rgb = pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(rgbColor));
    return pMode->DrawPolygon(aPoints.data(), nVertices, rClip, rgb, ptOffset);
}

// Paints the whole viewport in one colour. nLevel acts only as a switch: 0xFF paints nothing, and
// any other value gives the same full fill.
void COmnara::FillViewPort(CVidMode* pMode, INT nSurface, COLORREF rgbColor, BYTE nLevel)
{
    if (nLevel == 0xFF || pMode == nullptr) {
        return;
    }
    pMode->FillRect(nSurface, pMode->ApplyBrightnessContrast(pMode->ApplyFadeAmount(rgbColor)), 0, rViewPort);
}
