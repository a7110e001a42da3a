// CTavrelTessel: the screen layout for the resolution.
#include "CTavrelTessel.h"

#include "CVidMode.h"

CString g_strFrameArtSuffix;

namespace {

// The area view between the two 64-pixel side bars, above a bottom panel nPanel pixels high
// (both sizes scaled by nScale).
void SetPanelViewport(RECT& rViewport, LONG nWidth, LONG nHeight, LONG nScale, LONG nPanel)
{
    SetRect(&rViewport, 64 * nScale, 0, nWidth - 64 * nScale, nHeight - nPanel * nScale);
}

// One border panel: a plain mosaic panel without controls.
void SetBorderPanel(
    CHU_PANEL& panel, LONG nId, LONG x, LONG y, LONG nWidth, LONG nHeight, const CString& sMosaic)
{
    panel = CHU_PANEL();
    panel.nId = nId;
    panel.x = static_cast<WORD>(x);
    panel.y = static_cast<WORD>(y);
    panel.nWidth = static_cast<WORD>(nWidth);
    panel.nHeight = static_cast<WORD>(nHeight);
    panel.nBackgroundKind = 1;
    panel.refMosaic = sMosaic;
}

} // namespace

void CTavrelTessel::SetLayoutForResolution()
{
    m_bDoubleSizeInterface = FALSE;
    m_bDoubleSizeWorld = FALSE;

    WORD nWidth = CVidMode::SCREENWIDTH;
    WORD nHeight;
    BOOL bDoubleSize = FALSE;
    switch (nWidth) {
    case 800:
        nHeight = 600;
        g_strFrameArtSuffix = "08";
        break;
    case 1024:
        nHeight = 768;
        g_strFrameArtSuffix = "10";
        break;
    case 1280:
        nHeight = 960;
        bDoubleSize = TRUE;
        g_strFrameArtSuffix = "";
        break;
    case 1600:
        nHeight = 1200;
        bDoubleSize = TRUE;
        g_strFrameArtSuffix = "08";
        break;
    case 2048:
        nHeight = 1536;
        bDoubleSize = TRUE;
        g_strFrameArtSuffix = "10";
        break;
    default:
        nWidth = 640;
        nHeight = 480;
        g_strFrameArtSuffix = "";
        break;
    }
    CVidMode::SCREENWIDTH = nWidth;
    CVidMode::SCREENHEIGHT = nHeight;
    m_bDoubleSizeInterface = bDoubleSize;
    m_bDoubleSizeWorld = bDoubleSize;

    const LONG W = nWidth;
    const LONG H = nHeight;
    const LONG s = bDoubleSize ? 2 : 1;
    SetRect(&COmnara::VIEWPORT_RECT_FULL, 0, 0, W, H);
    SetPanelViewport(COmnara::VIEWPORT_RECT_1, W, H, s, 90);
    SetPanelViewport(COmnara::VIEWPORT_RECT_2, W, H, s, 282);
    SetPanelViewport(COmnara::VIEWPORT_RECT_3, W, H, s, 154);
    SetPanelViewport(COmnara::VIEWPORT_RECT_4, W, H, s, 139);
    SetPanelViewport(COmnara::VIEWPORT_RECT_5, W, H, s, 110);
    SetPanelViewport(COmnara::VIEWPORT_RECT_6, W, H, s, 246);
    const LONG nLeft512 = (W - 512) / 2;
    const LONG nTop512 = (H - 84 - 384) / 2;
    SetRect(&COmnara::VIEWPORT_RECT_7, nLeft512, nTop512, nLeft512 + 512, nTop512 + 384);

    // 64 x 64 tiles covering the screen with one tile of margin each way, plus half again.
    CVidMode::NUM_VRAM_TILES = static_cast<WORD>(((W + 63) / 64 + 1) * ((H + 63) / 64 + 1) * 3 / 2);

    // The border panels frame the 640 x 480 interface on the logical screen; at a logical
    // 640 x 480 they have no size and no art.
    const LONG nLogicalWidth = W / s;
    const LONG nLogicalHeight = H / s;
    const LONG nSide = (nLogicalWidth - 640) / 2;
    const LONG nBand = (nLogicalHeight - 480) / 2;
    const BOOL bArt = !g_strFrameArtSuffix.IsEmpty();
    const CString sStem = CString("STON") + g_strFrameArtSuffix;
    SetBorderPanel(
        m_aBorderPanels[0], BORDER_PANEL_LEFT, 0, 0, nSide, nLogicalHeight, bArt ? sStem + "L" : CString());
    SetBorderPanel(m_aBorderPanels[1], BORDER_PANEL_RIGHT, 640 + nSide, 0, nSide, nLogicalHeight,
        bArt ? sStem + "R" : CString());
    SetBorderPanel(
        m_aBorderPanels[2], BORDER_PANEL_TOP, nSide, 0, 640, nBand, bArt ? sStem + "T" : CString());
    SetBorderPanel(m_aBorderPanels[3], BORDER_PANEL_BOTTOM, nSide, 480 + nBand, 640, nBand,
        bArt ? sStem + "B" : CString());
}
