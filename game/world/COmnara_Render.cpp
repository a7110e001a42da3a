// COmnara: drawing a frame of the ground of the visible area (tiles, overlays, fog of war,
// lighting, rain tiles, the day and night WEDs, the screen shake) and the text screen.
#include "COmnara.h"

#include "CGameArea.h"
#include "COmnGame.h"
#include "COmnTileSet.h"
#include "COmnVRamPool.h"
#include "CResUI.h"
#include "CResWED.h"
#include "CTessel.h"
#include "CUIControlLabel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CVisibilityMap.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "UIControlInfo.h"
#include "Video3d.h"
#include "afx/CSingleLock.h"

namespace {

constexpr INT TILE = 64;
constexpr WORD AREA_FLAG_WEATHER = 0x04;
constexpr WORD AREA_FLAG_NIGHT_TILES = 0x40;
constexpr BYTE DAYNIGHT_NIGHT = 0x02;
constexpr DWORD COLOR_GREY = 0x80000;
constexpr DWORD COLOR_WARM = 0x2000000;
// The text screen's label: its font and its flags (wrapped, centred both ways).
const char* const TEXT_SCREEN_FONT = "VARNEL";
constexpr WORD TEXT_SCREEN_LABEL_FLAGS = 0x146;

// The tile holding coordinate v: floor(v / 64), also for the negative v of an area narrower than
// the viewport.
INT TileOf(INT v)
{
    return v >> 6;
}

// The first tile, the visible part of the first tile and the number of tiles drawn along one
// axis, for view position v and viewport extent w (one more than can be seen).
void LayoutAxis(INT v, INT w, INT& nFirst, INT& nOffset, INT& nCount)
{
    nFirst = TileOf(v);
    nOffset = v >= 0 ? TILE - (v & (TILE - 1)) : (-v) & (TILE - 1);
    nCount = nOffset == 0 ? w / TILE + 1 : (w - nOffset) / TILE + 2;
    if ((w - nOffset) % TILE != 0) {
        nCount++;
    }
}

void LogSwapRefused(const CString& sName, const char* szWhy)
{
    if (g_bLoggingOn) {
        g_logLine.Format(
            "Tavrel: day and night WED of %s not swapped: %s\n", static_cast<LPCTSTR>(sName), szWhy);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

CVidMode* ActiveMode(CVidMode* pFallback)
{
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    return pMode != nullptr ? pMode : pFallback;
}

} // namespace

COLORREF COmnara::GetGlobalLighting(BOOL bNightTiles)
{
    const COLORREF base = bNightTiles ? 0xFFFFFF : rgbDayNightTint.load();
    const COLORREF weather = rgbWeatherTint.load();
    const COLORREF flash = rgbFlash.load();
    COLORREF result = 0;
    for (INT nShift = 0; nShift <= 16; nShift += 8) {
        DWORD c = (base >> nShift) & 0xFF;
        const DWORD w = (weather >> nShift) & 0xFF;
        c = c < w ? c : w;
        c += (flash >> nShift) & 0xFF;
        c = c > 255 ? 255 : c;
        result |= c << nShift;
    }
    CVidMode* pMode = ActiveMode(pVidMode);
    return pMode != nullptr ? pMode->ApplyFadeAmount(result) : result;
}

void COmnara::InvalidateRainTiles()
{
    for (INT n = 1; n < 5; n++) {
        if (pTileSets[n] != nullptr) {
            pTileSets[n]->InvalidateVRam();
        }
    }
}

void COmnara::SwapDayNightWED()
{
    const BYTE nWanted = nDayNight.load();
    if (nDayNightSwapRefused == nWanted) {
        return;
    }
    if (pResWED == nullptr || g_pTessel == nullptr) {
        return;
    }
    const CString sName = pResWED->GetResRef().GetResRefStr();
    CString sNew;
    if ((nWanted & DAYNIGHT_NIGHT) == 0) {
        const BOOL bNightName = sName.GetLength() > 0 && sName[sName.GetLength() - 1] == 'N';
        TESSEL_ASSERT_MSG(bNightName, "sResRef[sResRef.GetLength()-1] == NIGHT_RESREF_SUFFIX");
        if (!bNightName) {
            nDayNightSwapRefused = nWanted;
            return;
        }
        sNew = sName.Left(sName.GetLength() - 1);
    } else {
        // A name of 8 characters has no room for the suffix.
        if (sName.GetLength() >= 8) {
            LogSwapRefused(sName, "the name has no room for N");
            nDayNightSwapRefused = nWanted;
            return;
        }
        sNew = sName + "N";
    }
    CDimm& dimm = g_pTessel->cDimm;
    if (dimm.GetResID(CResRef(sNew), CResWED::RES_TYPE) == 0xFFFFFFFF) {
        LogSwapRefused(sName, "no such WED");
        nDayNightSwapRefused = nWanted;
        return;
    }
    nDayNightSwapRefused = 0;
    CResWED* pOld = pResWED;
    FreeWED();
    dimm.ReleaseResObject(pOld);
    CResWED* pNew = static_cast<CResWED*>(dimm.GetResObject(CResRef(sNew), CResWED::RES_TYPE));
    if (pNew == nullptr) {
        return;
    }
    pNew->Request();
    AttachWED(pNew, wAreaFlags, nWanted);
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : nullptr;
    COmnVRamPool* pPool = pGame != nullptr ? &pGame->m_cVRamPool : nullptr;
    SetVRamPool(pPool);
    if (pArea != nullptr) {
        // The area keeps the new WED and hands it to its doors' and tiled objects' tiled parts.
        pArea->SetWED(pNew);
    }
    if (pPool != nullptr) {
        pPool->InvalidateAll();
    }
    bForceRedraw = TRUE;
    bViewReady = TRUE;
    nLoadedDayNight = nWanted;
}

INT COmnara::Render(CVidMode* pMode, INT nSurface, BYTE nScrollDirection, CVisibilityMap* pVisibilityMap)
{
    // 1. The world time of the animations and the colour mode of the world.
    COmnGame* pGame = pArea != nullptr ? pArea->GetGame() : nullptr;
    const BOOL bTimeStop = TimeStopTicks() != 0;
    const DWORD t = (pGame != nullptr && !bTimeStop) ? pGame->m_worldTime.m_gameTime.load() : 0;
    DWORD dwColorMode = 0;
    if (GreyTicks() != 0) {
        dwColorMode = COLOR_GREY;
    } else if (SepiaTicks() != 0) {
        dwColorMode = COLOR_WARM;
    }

    // 2. - 4.
    TESSEL_ASSERT(pVisibilityMap != NULL);
    if (pVisibilityMap == nullptr) {
        return FALSE;
    }
    pVidMode = pMode;
    if (pMode == nullptr) {
        return FALSE;
    }
    if (bTextScreen) {
        return RenderTextScreen(pMode, nSurface);
    }

    // 5. - 7. The colour key, then a step of the scroll.
    const DWORD dwColorKey = pMode->ConvertToSurfaceRGB(pMode->GetTransparentColor());
    POINT ptDest;
    SHORT nSpeed;
    {
        CSingleLock lock(&cViewLock, TRUE);
        ptDest = ptScrollDest;
        nSpeed = nScrollSpeed;
    }
    if (nScrollDirection == 0 && (ptDest.x != -1 || ptDest.y != -1)) {
        ScrollToward(ptDest.x, ptDest.y, nSpeed);
    } else {
        Scroll(nScrollDirection);
    }
    if (!bViewReady) {
        return FALSE;
    }

    // 8. The shake, while the clock runs.
    CPoint ptShakeSaved(0, 0);
    const BOOL bShake = ApplyScreenShake(ptShakeSaved);

    // 9. The day or night WED.
    if ((wAreaFlags & AREA_FLAG_NIGHT_TILES) != 0 && nDayNight.load() != nLoadedDayNight) {
        SwapDayNightWED();
    }

    // 10. Lighting: a change has every held tile drawn again.
    const BOOL b3d = g_pTessel != nullptr && g_pTessel->cVideo.Is3dAccelerated();
    const BOOL bNightTiles
        = (nLoadedDayNight & DAYNIGHT_NIGHT) != 0 && (wAreaFlags & AREA_FLAG_NIGHT_TILES) != 0;
    const COLORREF rgbLighting = GetGlobalLighting(bNightTiles);
    if (rgbLighting != rgbGlobalLighting) {
        if (!b3d && pVRamPool != nullptr) {
            pVRamPool->InvalidateAll();
        }
        rgbGlobalLighting = rgbLighting;
    }
    pMode->SetLightingColor(rgbGlobalLighting);

    // 11. Rain tiles.
    if ((wAreaFlags & AREA_FLAG_WEATHER) != 0) {
        const INT nOld = nRainLevel.load();
        const INT nNew = nNewRainLevel.load();
        if (nNew != nOld) {
            nRainLevel = nNew;
            if (nOld == 0 || nNew == 0) {
                InvalidateRainTiles();
            }
        }
    }
    const BYTE nOverlayMode = nRainLevel.load() != 0 ? 4 : 0;

    // 12. The layout and the working sets, when the view moved.
    INT nViewX;
    INT nViewY;
    {
        CSingleLock lock(&cViewLock, TRUE);
        nViewX = nNewX;
        nViewY = nNewY;
    }
    if (nViewX == nCurrentX && nViewY == nCurrentY && !bForceRedraw && !bViewPortChanged) {
        if (nRequestScrollDir != 0) {
            // The directional scroll ended: the requests centre on the view again.
            const INT fx = TileOf(nCurrentX);
            const INT fy = TileOf(nCurrentY);
            RequestTiles(fx - 3, fy - 3, fx + nVisibleTilesX + 2, fy + nVisibleTilesY + 2);
        }
    } else {
        if (bForceRedraw) {
            bForceRedraw = FALSE;
            CancelRequestedTiles(nRequestMask);
            ReleaseVRamTiles();
        }
        if (bViewPortChanged) {
            if (b3d) {
                SetScissorRect3d(&rViewPort);
            }
            bViewPortChanged = 0;
        }
        nCurrentX = nViewX;
        nCurrentY = nViewY;
        LayoutAxis(nViewX, rViewPort.right - rViewPort.left, nFirstTileX, nTileOffsetX, nVisibleTilesX);
        LayoutAxis(nViewY, rViewPort.bottom - rViewPort.top, nFirstTileY, nTileOffsetY, nVisibleTilesY);
        const INT fx = nFirstTileX;
        const INT fy = nFirstTileY;
        if (nScrollDirection == 0 || nScrollDirection == 9) {
            RequestTiles(fx - 3, fy - 3, fx + nVisibleTilesX + 2, fy + nVisibleTilesY + 2);
        } else {
            RequestScrolledTiles(fx, fy, fx + nVisibleTilesX - 1, fy + nVisibleTilesY - 1, nScrollDirection);
        }
        SetVRamTileRect(fx, fy, fx + nVisibleTilesX - 1, fy + nVisibleTilesY - 1);
    }

    // 13. The cells, row by row.
    const RECT rClip = rViewPort;
    const BYTE aNoFog[4] = { 0, 0, 0, 0 };
    COmnTileSet* pBase = pTileSets[0];
    const CWordSpan baseLookup = pResWED != nullptr ? pResWED->GetTileIndexLookup(0) : CWordSpan();
    const INT nShiftX = nTileOffsetX != 0 ? nTileOffsetX - TILE : 0;
    const INT nShiftY = nTileOffsetY != 0 ? nTileOffsetY - TILE : 0;
    for (INT r = 0; r < nVisibleTilesY; r++) {
        const INT ty = nFirstTileY + r;
        const INT sy = rViewPort.top + r * TILE + nShiftY;
        for (INT c = 0; c < nVisibleTilesX; c++) {
            const INT tx = nFirstTileX + c;
            const INT sx = rViewPort.left + c * TILE + nShiftX;
            const CWedTileMapEntry entry = (pResWED != nullptr && tx < nTilesX && ty < nTilesY)
                ? pResWED->GetTileMapEntry(0, tx, ty)
                : CWedTileMapEntry();
            if (!entry) {
                if (pBase != nullptr) {
                    pBase->RenderBlackTile(pMode, nSurface, &rClip, sx, sy);
                }
                continue;
            }
            DWORD dwFlags = dwColorMode;
            const BYTE bits = entry.GetOverlayBits();
            const SHORT nAlternative = entry.GetAlternativeTile();
            const int nOverlay = GetWedCellOverlay(bits);
            if (nOverlay >= 1 && nOverlay <= 4) {
                const CWedOverlay overlay = pResWED->GetOverlay(nOverlay);
                const CWedTileMapEntry first = pResWED->GetTileMapEntry(nOverlay, 0, 0);
                const CWordSpan lookup = pResWED->GetTileIndexLookup(nOverlay);
                if (overlay && first && lookup) {
                    const DWORD nCount = first.GetFrameCount() == 0 ? 1 : first.GetFrameCount();
                    WORD nTile = 0;
                    COmnTileSet* pLayer = pTileSets[nOverlay];
                    if (pLayer != nullptr && lookup.Get(first.GetFirstIndex() + (t / 2) % nCount, nTile)) {
                        pLayer->rgbTint = rgbGlobalLighting;
                        // The overlay is drawn with render flags 0: it keeps its own colours in
                        // a grey or warm world.
                        pLayer->RenderTile(
                            pMode, nSurface, nTile, -1, &rClip, sx, sy, aNoFog, 0, 0, nOverlayMode);
                    }
                    // The base tile goes over the overlay through its colour key.
                    dwFlags |= COmnTileSet::TILE_COLORKEY | COmnTileSet::TILE_DITHER;
                }
            }
            if (WedCellDrawsBase(bits) && baseLookup && pBase != nullptr) {
                INT nTile = -1;
                if (WedCellShowsAlternative(entry.GetStateFlags(), nAlternative)) {
                    nTile = nAlternative;
                } else {
                    const DWORD nCount = entry.GetFrameCount() == 0 ? 1 : entry.GetFrameCount();
                    const DWORD nSpeed = entry.GetAnimationSpeed() == 0 ? 1 : entry.GetAnimationSpeed();
                    WORD nIndex = 0;
                    if (baseLookup.Get(entry.GetFirstIndex() + (t / nSpeed) % nCount, nIndex)) {
                        nTile = nIndex;
                    }
                }
                if (nTile >= 0) {
                    BYTE key[4] = { 0, 0, 0, 0 };
                    pVisibilityMap->GetTileCodes(static_cast<SHORT>(ty * nTilesX + tx), key);
                    const BOOL bOverOverlay = nOverlay >= 1;
                    pBase->rgbTint = rgbGlobalLighting;
                    pBase->RenderTile(pMode, nSurface, nTile, bOverOverlay ? nAlternative : -1, &rClip, sx,
                        sy, key, dwFlags, bOverOverlay ? dwColorKey : 0, 0);
                }
            } else if (IsWedCellDrawnEmpty(bits) && pBase != nullptr) {
                pBase->RenderBlackTile(pMode, nSurface, &rClip, sx, sy);
            }
        }
    }

    // 14. The view goes back to where the shake took it from.
    if (bShake) {
        RestoreScreenShake(ptShakeSaved);
    }

    // 15. The OpenGL tiles are not lit themselves: the lighting colour goes over the viewport.
    if (b3d) {
        ModulateRect3d(rgbGlobalLighting, &rViewPort);
    }
    return TRUE;
}

INT COmnara::RenderTextScreen(CVidMode* pMode, INT nSurface)
{
    if (pMode == nullptr) {
        return FALSE;
    }
    const CRect rView(rViewPort.left, rViewPort.top, rViewPort.right, rViewPort.bottom);
    if (cTextScreenPicture.m_resBitmap.GetRes() == nullptr) {
        if (nSurface < 0 || static_cast<DWORD>(nSurface) >= pMode->m_nSurfaces || pMode->pSurfaces == nullptr
            || pMode->pSurfaces[nSurface] == nullptr) {
            return FALSE;
        }
        pMode->FillRect(nSurface, pMode->ApplyBrightnessContrast(0), 0, rViewPort);
    } else {
        cTextScreenPicture.Render(nSurface, rViewPort.left, rViewPort.top, rView, 0, FALSE);
    }
    RenderTextScreenLabel();
    return 2;
}

void COmnara::RenderTextScreenLabel()
{
    // The label draws into the back surface of the current mode.
    if (g_pTessel == nullptr || g_pTessel->GetCurrentVideoMode() == nullptr) {
        return;
    }
    const LONG nWidth = rViewPort.right - rViewPort.left;
    const LONG nHeight = rViewPort.bottom - rViewPort.top;
    if (nWidth <= 1 || nHeight <= 1) {
        return;
    }
    // A panel over the viewport and a label in it, made for this frame only, on a manager of
    // their own: the screen's panels and their repaint counters are left alone. The viewport is
    // in screen pixels already, so nothing is doubled.
    CUIManager manager;
    CHU_PANEL panelInfo;
    panelInfo.nId = -1;
    panelInfo.x = static_cast<WORD>(rViewPort.left);
    panelInfo.y = static_cast<WORD>(rViewPort.top);
    panelInfo.nWidth = static_cast<WORD>(nWidth);
    panelInfo.nHeight = static_cast<WORD>(nHeight);
    CUIPanel panel(&manager, &panelInfo);
    CHU_CONTROL_LABEL labelInfo;
    labelInfo.nId = 0;
    labelInfo.x = 1;
    labelInfo.y = 1;
    labelInfo.nWidth = static_cast<WORD>(nWidth - 1);
    labelInfo.nHeight = static_cast<WORD>(nHeight - 1);
    labelInfo.strText = strTextScreen;
    labelInfo.refTextFont = CResRef(TEXT_SCREEN_FONT);
    labelInfo.rgbText = 0;
    labelInfo.rgbBackground = 0;
    labelInfo.CHU_LABEL::nFlags = TEXT_SCREEN_LABEL_FLAGS;
    CUIControlLabel* pLabel = new CUIControlLabel(&panel, &labelInfo);
    panel.AddControl(pLabel);
    pLabel->m_rClip = rViewPort;
    pLabel->Render(TRUE);
}
