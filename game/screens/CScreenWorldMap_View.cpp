// CScreenWorldMap: the map view: area rectangles and hit tests, the view origin and its
// scrolling, the drawing of the map, icons, captions and party marker, hover and press.
#include "CScreenWorldMap.h"

#include <algorithm>

#include "COmnCursor.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIControlBase.h"
#include "CUIPanel.h"
#include "CVidMode.h"
#include "CWorldMap.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

COmnGame* Game()
{
    return g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

// Does nothing without a game. Relaxed ordering is enough because the state is a lone value that
// publishes no other data.
void SetGameCursorState(BYTE nState)
{
    if (COmnGame* pGame = Game()) {
        pGame->m_nIconIndex.store(nState, std::memory_order_relaxed);
    }
}

// One log line per kind of missing picture (the drawing runs every frame).
void LogMissing(const char* szWhat, BOOL& bLogged)
{
    if (bLogged) {
        return;
    }
    // Set even when logging is off, so switching logging on later does not bring the line back.
    bLogged = TRUE;
    if (g_bLoggingOn) {
        g_logLine.Format("CScreenWorldMap: %s cannot be drawn\n", szWhat);
        LogWrite(&g_logFile, &g_logLine);
        LogFlush(&g_logFile);
    }
}

// These flags last as long as the program, so reopening the map does not log again. The icon flag
// is shared by a missing icon resource and a failed icon drawing; whichever comes first uses up
// the line.
BOOL g_bMosaicLogged = FALSE;
BOOL g_bIconLogged = FALSE;
BOOL g_bMarkerLogged = FALSE;

// One key and the distance in pixels by which it moves the view.
struct SScrollStep {
    BYTE nKey;
    LONG dx;
    LONG dy;
};

// Diagonal steps use 14 on both axes, because 14 times the square root of 2 is about 20; the view
// thus moves equally far in all eight directions.
constexpr SScrollStep SCROLL_STEPS[] = {
    { VK_NUMPAD8, 0, -20 },
    { VK_NUMPAD9, 14, -14 },
    { VK_NUMPAD6, 20, 0 },
    { VK_NUMPAD3, 14, 14 },
    { VK_NUMPAD2, 0, 20 },
    { VK_NUMPAD1, -14, 14 },
    { VK_NUMPAD4, -20, 0 },
    { VK_NUMPAD7, -14, -14 },
};

BOOL IsTravellable(const CWorldMapArea* pArea)
{
    return pArea != nullptr && (pArea->m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE) != 0
        && (pArea->m_dwFlags & CWORLDMAPAREA_FLAGS_REACHABLE) != 0;
}

// Turns an index such as a hit-test result into an area of map 0. The -1 for "no area" and indices
// past the end give null, which IsTravellable accepts.
CWorldMapArea* MapArea(COmnGame* pGame, LONG nArea)
{
    if (pGame == nullptr || nArea < 0) {
        return nullptr;
    }
    CWorldMap& map = pGame->GetWorldMap();
    if (map.GetNumMaps() == 0 || static_cast<DWORD>(nArea) >= map.GetNumAreas(0)) {
        return nullptr;
    }
    return map.GetArea(0, static_cast<DWORD>(nArea));
}

} // namespace

// ---- icon states ----

COLORREF CScreenWorldMap::GetHoverColor() const
{
    return RGB(255, 100, 100);
}

COLORREF CScreenWorldMap::GetPressedColor() const
{
    return RGB(255, 255, 255);
}

WORD CScreenWorldMap::GetPressedFrame() const
{
    return 3;
}

// Cycles through frames 4 to the last one, driven by the global frame counter. With 10 frames and
// a counter of 13 the result is 4 + 13 % 6 = 5.
WORD CScreenWorldMap::GetHoverFrame(WORD nSequence)
{
    // A sequence of 4 frames or fewer has no hover animation: it shows frame 0.
    const BYTE nFrames = m_vcAreaIcons.GetSequenceLength(nSequence, FALSE);
    // This test also keeps the divisor below from being zero, as it would be with exactly 4
    // frames.
    if (nFrames <= 4) {
        return 0;
    }
    const DWORD nCounter = g_pTessel != nullptr ? g_pTessel->m_nFrameCount.load() : 0;
    return static_cast<WORD>(4 + nCounter % static_cast<DWORD>(nFrames - 4));
}

// Chooses frame and colour by priority: pressed, hovered, visited, reachable, and grey for the
// rest. GetAreaRect and DrawMap both ask here, so the measured frame and the drawn one follow the
// same rule.
void CScreenWorldMap::GetAreaIconState(LONG nArea, const CWorldMapArea& area, WORD& nFrame, COLORREF& rgb)
{
    // While the map is dragged or travel is not possible, icons fall back to their plain visited
    // or reachable look.
    const BOOL bActive = IsTravelPossible() && !m_bDragging.load();
    if (bActive && nArea == m_nPressedArea.load() && m_bPressedHighlight.load()) {
        nFrame = GetPressedFrame();
        rgb = GetPressedColor();
    } else if (bActive && nArea == m_nHoverArea.load() && m_nPressedArea.load() == -1) {
        nFrame = GetHoverFrame(static_cast<WORD>(area.m_nIconSequence));
        rgb = GetHoverColor();
    } else if ((area.m_dwFlags & CWORLDMAPAREA_FLAGS_VISITED) != 0) {
        nFrame = 1;
        rgb = RGB(230, 255, 230);
    } else if ((area.m_dwFlags & CWORLDMAPAREA_FLAGS_REACHABLE) != 0) {
        nFrame = 0;
        rgb = RGB(100, 100, 255);
    } else {
        nFrame = 2;
        rgb = RGB(180, 180, 180);
    }
}

void CScreenWorldMap::SetCaptionColor(COLORREF rgb)
{
    // The font is touched just when the colour differs. The comparison relies on colour changes
    // going through this method; one made directly on the font would leave m_rgbCaption out of
    // step.
    if (rgb != m_rgbCaption) {
        m_rgbCaption = rgb;
        m_fontCaption.SetColor(rgb, 0, FALSE);
    }
}

// ---- rectangles and hit tests ----

CRect CScreenWorldMap::GetAreaRect(DWORD nMap, DWORD nArea)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The rectangle is in map coordinates: the icon's frame, widened and lengthened to hold the
    // caption. The index must be valid, as the area is used without a null test.
    CWorldMap& map = pGame->GetWorldMap();
    CWorldMapArea* pArea = map.GetArea(nMap, nArea);
    WORD nFrame = 0;
    COLORREF rgb = 0;
    GetAreaIconState(static_cast<LONG>(nArea), *pArea, nFrame, rgb);
    // Sequence and frame must be selected first, since the size and centre queries below refer to
    // the current frame.
    m_vcAreaIcons.SetSequence(static_cast<WORD>(pArea->m_nIconSequence));
    m_vcAreaIcons.SetFrame(static_cast<SHORT>(nFrame));
    CSize size(0, 0);
    CPoint ptCentre(0, 0);
    m_vcAreaIcons.GetCurrentFrameSize(size, FALSE);
    m_vcAreaIcons.GetCurrentCenterPoint(ptCentre, FALSE);
    const CPoint pt = map.GetAreaPosition(pArea);
    // The area's position marks the frame's centre point, not its corner. Position (300, 200),
    // centre (20, 15) and size 40 x 30 give left 280, top 185, right 320, bottom 215.
    CRect r(pt.x - ptCentre.x, pt.y - ptCentre.y, pt.x - ptCentre.x + size.cx, pt.y - ptCentre.y + size.cy);
    if (pArea->m_strrefCaption != static_cast<STRREF>(-1)) {
        LONG w = 0;
        // The cached width counts if it belongs to this very string number; otherwise the text is
        // fetched and measured anew.
        if (nMap == 0 && nArea < m_aAreaCaptions.size()
            && m_aAreaCaptions[nArea].strref == pArea->m_strrefCaption) {
            w = m_aAreaCaptions[nArea].nWidth;
        } else {
            w = m_fontCaption.GetStringLength(FetchString(pArea->m_strrefCaption), FALSE);
        }
        const LONG h = m_fontCaption.GetFontHeight(FALSE);
        // A caption of 60 over an icon of 40 gives d = 20, so each side grows by 11 and the width
        // becomes 62. A narrower caption still adds one pixel per side.
        const LONG d = std::max<LONG>(0, w - r.Width());
        r.left -= d / 2 + 1;
        r.right += d / 2 + 1;
        // DrawMap places the text at the bottom of the rectangle, which leaves 11 pixels between
        // icon and caption.
        r.bottom += h + 11;
    }
    return r;
}

// Keeps texts and widths at hand so that drawing need not look them up each time. The area
// rectangles depend on these widths and have to be rebuilt afterwards, as DrawMap does.
void CScreenWorldMap::FetchAreaCaptions()
{
    COmnGame* pGame = Game();
    m_aAreaCaptions.clear();
    if (g_pTavrelTessel != nullptr) {
        // Noted before the texts are read: if the variant changes during the loop, the next
        // staleness test sees the difference.
        m_nCaptionVariant = g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant.load();
    }
    m_bCaptionStrrefOn = g_bStrrefOn.load();
    if (pGame == nullptr || pGame->GetWorldMap().GetNumMaps() == 0) {
        return;
    }
    CWorldMap& map = pGame->GetWorldMap();
    const DWORD nAreas = map.GetNumAreas(0);
    // Entries share their index with the areas, so areas without a caption get one too, with
    // string number -1.
    m_aAreaCaptions.resize(nAreas);
    for (DWORD n = 0; n < nAreas; n++) {
        SAreaCaption& caption = m_aAreaCaptions[n];
        caption.strref = map.GetArea(0, n)->m_strrefCaption;
        if (caption.strref != static_cast<STRREF>(-1)) {
            caption.sText = FetchString(caption.strref);
            caption.nWidth = m_fontCaption.GetStringLength(caption.sText, FALSE);
        }
    }
}

// Compares what the captions were built from, not the texts themselves: the talk table variant,
// the string-number switch, the area count and each area's string number.
BOOL CScreenWorldMap::AreAreaCaptionsStale()
{
    if (g_pTavrelTessel != nullptr
        && g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant.load() != m_nCaptionVariant) {
        return TRUE;
    }
    if (g_bStrrefOn.load() != m_bCaptionStrrefOn) {
        return TRUE;
    }
    COmnGame* pGame = Game();
    if (pGame == nullptr || pGame->GetWorldMap().GetNumMaps() == 0) {
        // Without a map an empty cache counts as current, which avoids fetching again on every
        // call.
        return !m_aAreaCaptions.empty();
    }
    CWorldMap& map = pGame->GetWorldMap();
    const DWORD nAreas = map.GetNumAreas(0);
    // Equal counts are required before the loop may index the cache with the map's area numbers.
    if (nAreas != m_aAreaCaptions.size()) {
        return TRUE;
    }
    for (DWORD n = 0; n < nAreas; n++) {
        if (map.GetArea(0, n)->m_strrefCaption != m_aAreaCaptions[n].strref) {
            return TRUE;
        }
    }
    return FALSE;
}

LONG CScreenWorldMap::HitTestArea(CPoint ptInControl)
{
    COmnGame* pGame = Game();
    // Adding the view origin turns control coordinates into map coordinates, the system the
    // rectangles use.
    const CPoint pt = ptInControl + GetMapView();
    LONG nResult = -1;
    for (size_t n = 0; n < m_aAreaRects.size(); n++) {
        if (!m_aAreaRects[n].PtInRect(pt)) {
            continue;
        }
        // The first hit stands until a travellable one replaces it. If areas 2, 5 and 7 overlap
        // and 5 and 7 are travellable, the result is 7, which is also drawn last. If none is
        // travellable the first hit is returned, so callers still have to test it.
        if (nResult == -1 || IsTravellable(MapArea(pGame, static_cast<LONG>(n)))) {
            nResult = static_cast<LONG>(n);
        }
    }
    return nResult;
}

void CScreenWorldMap::InvalidateArea(LONG nArea)
{
    // An index of -1 is accepted and ignored, so callers can pass an old hover or pressed area
    // unchecked.
    if (nArea < 0 || static_cast<size_t>(nArea) >= m_aAreaRects.size() || m_pMapControl == nullptr
        || m_pMainPanel == nullptr) {
        return;
    }
    const CPoint ptView = GetMapView();
    CRect r = m_aAreaRects[static_cast<size_t>(nArea)];
    // From map to control coordinates by subtracting the view, then to the screen by adding the
    // control's and the panel's positions.
    r.OffsetRect(-ptView.x, -ptView.y);
    r.OffsetRect(
        m_pMapControl->m_nX + m_pMainPanel->m_ptOrigin.x, m_pMapControl->m_nY + m_pMainPanel->m_ptOrigin.y);
    const CRect rControl(m_pMapControl->GetScreenRect());
    CRect rClip;
    // An area scrolled out of the control has no intersection and causes no repaint.
    if (rClip.IntersectRect(&r, &rControl)) {
        RECT rPaint = rClip;
        m_pMainPanel->InvalidateRect(&rPaint);
    }
}

// ---- the view origin ----

void CScreenWorldMap::SetMapView(CPoint pt)
{
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The origin is limited so that the view stays on the image. Keys, dragging and centring all
    // pass through here and need no limits of their own.
    const CSize control = GetControlSize();
    CSize image(0, 0);
    // Without an image the size stays 0 and the view ends up at (0, 0).
    if (m_vmMap.m_cResMosaic.GetRes() != nullptr) {
        m_vmMap.GetSize(image, FALSE);
    }
    LONG x = std::min<LONG>(pt.x, image.cx - control.cx);
    LONG y = std::min<LONG>(pt.y, image.cy - control.cy);
    // The lower limit comes second because an image smaller than the control makes the upper one
    // negative: 500 - 640 = -140 becomes 0. An 800 wide image allows 0 to 160.
    x = std::max<LONG>(x, 0);
    y = std::max<LONG>(y, 0);
    // Calls that change nothing cost no repaint and leave the tooltip delay running.
    if (x != m_ptMapViewX.load() || y != m_ptMapViewY.load()) {
        m_ptMapViewX = x;
        m_ptMapViewY = y;
        if (m_pMapControl != nullptr) {
            m_pMapControl->InvalidateRect();
        }
        m_nToolTipCount = 0;
    }
}

// Gives the party's place in map coordinates. Inside an area it depends on m_aAreaRects, so the
// rectangles must be filled first; (0, 0) stands for an unknown place.
CPoint CScreenWorldMap::GetPartyPosition()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || pGame->GetWorldMap().GetNumMaps() == 0) {
        return CPoint(0, 0);
    }
    CWorldMap& map = pGame->GetWorldMap();
    if (m_nCurrentLink >= 0) {
        const LONG nSource = map.GetAreaOfLink(0, static_cast<DWORD>(m_nCurrentLink));
        CWorldMapLinks* pLink = nullptr;
        // The link index is checked before the link is fetched, and the link's target area before
        // its position is read.
        if (static_cast<DWORD>(m_nCurrentLink) < map.GetMap(0)->m_nLinks) {
            pLink = map.GetLink(0, static_cast<DWORD>(m_nCurrentLink));
        }
        if (nSource >= 0 && pLink != nullptr && pLink->m_nArea < map.GetNumAreas(0)) {
            const CPoint a = map.GetAreaPosition(map.GetArea(0, static_cast<DWORD>(nSource)));
            const CPoint b = map.GetAreaPosition(map.GetArea(0, pLink->m_nArea));
            // The middle of the link matches the half distance that travel charges for an
            // encounter. Ends at (100, 200) and (300, 260) put the marker at (200, 230).
            return CPoint((a.x + b.x) / 2, (a.y + b.y) / 2);
        }
        return CPoint(0, 0);
    }
    if (m_cCurrentArea.IsEmpty()) {
        TESSEL_ASSERT(FALSE);
        return CPoint(0, 0);
    }
    DWORD nArea = 0;
    // A current area that the map does not list is replaced by the fallback area.
    if (!map.FindArea(0, m_cCurrentArea, &nArea) && !map.FindArea(0, CResRef(FALLBACK_AREA), &nArea)) {
        return CPoint(0, 0);
    }
    if (nArea >= m_aAreaRects.size()) {
        return CPoint(0, 0);
    }
    // The rectangle includes the caption, so its middle lies lower than the middle of the icon
    // alone.
    const CRect& r = m_aAreaRects[nArea];
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void CScreenWorldMap::CenterOnParty()
{
    const CSize control = GetControlSize();
    const CPoint pt = GetPartyPosition();
    // Near the border of the image SetMapView limits the result, and the party then appears off
    // centre.
    SetMapView(CPoint(pt.x - (control.cx + 1) / 2, pt.y - (control.cy + 1) / 2));
}

void CScreenWorldMap::ScrollByKey(BYTE nKey)
{
    // A drag derives the view from where it began, so its next mouse move would undo a key step.
    if (m_bDragging.load()) {
        return;
    }
    // Arrow keys are mapped to their number pad counterparts, so the step table needs one entry
    // per direction.
    switch (nKey) {
    case VK_LEFT:
        nKey = VK_NUMPAD4;
        break;
    case VK_UP:
        nKey = VK_NUMPAD8;
        break;
    case VK_RIGHT:
        nKey = VK_NUMPAD6;
        break;
    case VK_DOWN:
        nKey = VK_NUMPAD2;
        break;
    default:
        break;
    }
    if (nKey == VK_NUMPAD5) {
        CenterOnParty();
        return;
    }
    for (const SScrollStep& step : SCROLL_STEPS) {
        if (step.nKey == nKey) {
            const CPoint ptView = GetMapView();
            SetMapView(CPoint(ptView.x + step.dx, ptView.y + step.dy));
            return;
        }
    }
    // Reached with a key that is neither 5 nor in the step table; the view stays where it is.
    WarningFailed(__LINE__, "CScreenWorldMap_View.cpp", "FALSE", nullptr);
}

// The codes run clockwise from 0 at the top: 1 top right, 2 right, 3 bottom right, 4 bottom, 5
// bottom left, 6 left, 7 top left. Just the outermost pixel row or column triggers them.
BYTE CScreenWorldMap::GetEdgeScrollCode(CPoint pt, LONG w, LONG h)
{
    if (pt.x == 0) {
        // The ends of each edge count as corners. With h = 600, y up to 50 gives 7, y from 549
        // gives 5 and the stretch between gives 6.
        return pt.y <= h / 12 ? 7 : (pt.y >= 11 * h / 12 - 1 ? 5 : 6);
    }
    if (pt.x == w - 1) {
        return pt.y <= h / 12 ? 1 : (pt.y >= 11 * h / 12 - 1 ? 3 : 2);
    }
    if (pt.y == 0) {
        // Along the top and bottom the corner parts are a sixteenth of the width: with w = 800, x
        // up to 50 and x from 749.
        return pt.x <= w / 16 ? 7 : (pt.x >= 15 * w / 16 - 1 ? 1 : 0);
    }
    if (pt.y == h - 1) {
        return pt.x <= w / 16 ? 5 : (pt.x >= 15 * w / 16 - 1 ? 3 : 4);
    }
    return SCROLL_NONE;
}

void CScreenWorldMap::CheckEdgeScroll(CPoint ptScreen)
{
    // Assigned on each call, so moving off the edge stores SCROLL_NONE and clears the earlier
    // direction.
    m_nScrollDirection = GetEdgeScrollCode(ptScreen, CVidMode::SCREENWIDTH, CVidMode::SCREENHEIGHT);
}

// ---- drawing ----

BOOL CScreenWorldMap::DrawMap(CRect rDirty)
{
    // Held until return on every path, as the rectangles and captions may be rebuilt below. FALSE
    // reports that the map could not be drawn yet; TRUE also covers a call with nothing to paint.
    CSingleLock lock(&m_critSect, TRUE);
    // This comes before the staleness test, so the first filling of the list has to happen outside
    // this method.
    if (m_aAreaRects.empty()) {
        return FALSE;
    }
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    // The captions and the rectangles they widen follow a changed map or talk table.
    if (AreAreaCaptionsStale()) {
        // The captions come first because GetAreaRect takes its widths from them.
        FetchAreaCaptions();
        CWorldMap& map = pGame->GetWorldMap();
        const DWORD nAreas = map.GetNumMaps() > 0 ? map.GetNumAreas(0) : 0;
        m_aAreaRects.clear();
        for (DWORD n = 0; n < nAreas; n++) {
            m_aAreaRects.push_back(GetAreaRect(0, n));
        }
        if (m_aAreaRects.empty()) {
            return FALSE;
        }
    }
    CVidMode* pMode = g_pTessel != nullptr ? g_pTessel->GetCurrentVideoMode() : nullptr;
    if (pMode == nullptr || m_pMapControl == nullptr || m_pMainPanel == nullptr) {
        return FALSE;
    }
    // Screen position of the control's top left corner. Map coordinates become screen coordinates
    // by adding o and subtracting ptView.
    const CPoint o(
        m_pMainPanel->m_ptOrigin.x + m_pMapControl->m_nX, m_pMainPanel->m_ptOrigin.y + m_pMapControl->m_nY);
    const CRect rControl(m_pMapControl->GetScreenRect());
    CRect rMoved = rDirty;
    // The dirty rectangle arrives relative to the control and is moved to the screen before
    // clipping.
    rMoved.OffsetRect(o.x, o.y);
    CRect rClip;
    if (!rClip.IntersectRect(&rMoved, &rControl)) {
        return TRUE;
    }
    const CPoint ptView = GetMapView();
    // 4. The map image under the clip.
    if (m_vmMap.m_cResMosaic.GetRes() == nullptr) {
        LogMissing("the map image", g_bMosaicLogged);
    } else {
        CSize image(0, 0);
        m_vmMap.GetSize(image, FALSE);
        const CSize control = GetControlSize();
        // The source part is no larger than the image, so an image smaller than the control is not
        // read past its edge.
        RECT rSrc = { ptView.x, ptView.y, ptView.x + std::min<LONG>(image.cx, control.cx),
            ptView.y + std::min<LONG>(image.cy, control.cy) };
        RECT rClipRaw = rClip;
        if (!m_vmMap.Render(0, o.x - ptView.x, o.y - ptView.y, rSrc, rClipRaw, 0, FALSE)) {
            LogMissing("the map image", g_bMosaicLogged);
        }
    }
    // 5.
    RECT rLock = rClip;
    // From here on control must reach BKUnlock at the end; a return added in between would leave
    // the buffer locked.
    if (!pMode->BKLock(rLock)) {
        return TRUE;
    }
    const RECT rLocal = { 0, 0, rClip.Width(), rClip.Height() };
    // Drawing into the locked part counts from its own corner, hence xLock and yLock are
    // subtracted from each screen position below.
    const LONG xLock = rClip.left;
    const LONG yLock = rClip.top;
    CWorldMap& map = pGame->GetWorldMap();
    // The index is used for both the map and the rectangles, so the smaller count bounds the loop.
    const DWORD nAreas = std::min<DWORD>(
        map.GetNumMaps() > 0 ? map.GetNumAreas(0) : 0, static_cast<DWORD>(m_aAreaRects.size()));
    // 6. Icons and captions of the visible areas.
    const BOOL bIcons = m_vcAreaIcons.m_cResCell.GetRes() != nullptr;
    if (!bIcons) {
        LogMissing("the area icons", g_bIconLogged);
    }
    // Without the icon resource the captions are left out as well.
    for (DWORD n = 0; n < nAreas && bIcons; n++) {
        CWorldMapArea* pArea = map.GetArea(0, n);
        if ((pArea->m_dwFlags & CWORLDMAPAREA_FLAGS_VISIBLE) == 0) {
            continue;
        }
        CRect rArea = m_aAreaRects[n];
        rArea.OffsetRect(o.x - ptView.x, o.y - ptView.y);
        CRect rMeet;
        if (!rMeet.IntersectRect(&rArea, &rClip)) {
            continue;
        }
        WORD nFrame = 0;
        COLORREF rgb = 0;
        GetAreaIconState(static_cast<LONG>(n), *pArea, nFrame, rgb);
        m_vcAreaIcons.SetSequence(static_cast<WORD>(pArea->m_nIconSequence));
        m_vcAreaIcons.SetFrame(static_cast<SHORT>(nFrame));
        // The caption takes the colour of the icon's state, so it has to be set before the text is
        // drawn.
        SetCaptionColor(rgb);
        m_vcAreaIcons.RealizePalette(0);
        const CPoint pt = map.GetAreaPosition(pArea);
        if (!pMode->BKRender(&m_vcAreaIcons, o.x + pt.x - ptView.x - xLock, o.y + pt.y - ptView.y - yLock,
                rLocal, FALSE, 0)) {
            LogMissing("an area icon", g_bIconLogged);
        }
        if (pArea->m_strrefCaption != static_cast<STRREF>(-1) && n < m_aAreaCaptions.size()) {
            const SAreaCaption& caption = m_aAreaCaptions[n];
            const CRect& r = m_aAreaRects[n];
            const LONG h = m_fontCaption.GetFontHeight(FALSE);
            // Centres the caption in its rectangle: a width of 62 and a text of 60 leave 1 pixel
            // on the left.
            const LONG x = o.x + r.left + (r.Width() - caption.nWidth) / 2 - ptView.x;
            const LONG y = o.y + r.bottom - ptView.y - h;
            // The text's position is its baseline.
            pMode->TextOut(&m_fontCaption, caption.sText, x - xLock, y + h - yLock, rLocal, 0, FALSE);
        }
    }
    // 7. The party marker.
    if (m_vcPartyMarker.m_cResCell.GetRes() == nullptr) {
        LogMissing("the party marker", g_bMarkerLogged);
    } else {
        // Drawn after the icons, so the marker lies on top of them.
        const CPoint pt = GetPartyPosition();
        if (!pMode->BKRender(&m_vcPartyMarker, o.x + pt.x - ptView.x - xLock, o.y + pt.y - ptView.y - yLock,
                rLocal, FALSE, 0)) {
            LogMissing("the party marker", g_bMarkerLogged);
        }
    }
    // 8.
    pMode->BKUnlock();
    return TRUE;
}

// ---- hover and press ----

void CScreenWorldMap::UpdateHover()
{
    COmnGame* pGame = Game();
    if (pGame == nullptr || m_pMapControl == nullptr || m_pMainPanel == nullptr) {
        return;
    }
    POINT ptMouse { -1, -1 };
    if (g_pTessel != nullptr) {
        g_pTessel->GetPointerPosition(ptMouse);
    }
    // From screen to panel coordinates, the system in which the control's position is given.
    const CPoint pt(ptMouse.x - m_pMainPanel->m_ptOrigin.x, ptMouse.y - m_pMainPanel->m_ptOrigin.y);
    const CRect rControl(m_pMapControl->m_nX, m_pMapControl->m_nY,
        m_pMapControl->m_nX + m_pMapControl->m_nWidth, m_pMapControl->m_nY + m_pMapControl->m_nHeight);
    const BOOL bInside = rControl.PtInRect(pt);
    BOOL bOverTravellable = FALSE;
    if (bInside && IsTravelPossible()) {
        const LONG a = HitTestArea(CPoint(pt.x - m_pMapControl->m_nX, pt.y - m_pMapControl->m_nY));
        const LONG nPressed = m_nPressedArea.load();
        if (nPressed != -1) {
            // The highlight goes out when the pointer slides off the pressed area and returns with
            // it, showing whether a release would start the journey. A repaint is requested just
            // on a change.
            const BOOL bHighlight = a == nPressed;
            if (bHighlight != m_bPressedHighlight.load()) {
                m_bPressedHighlight = bHighlight;
                InvalidateArea(nPressed);
            }
        }
        const LONG nOld = m_nHoverArea.load();
        // Requested even if the hover area stays the same, because its animated frame needs
        // repainting to advance.
        InvalidateArea(nOld);
        if (a == -1 || !IsTravellable(MapArea(pGame, a))) {
            m_nHoverArea = -1;
        } else {
            bOverTravellable = TRUE;
            m_nHoverArea = a;
            // An unchanged area was already invalidated above.
            if (a != nOld) {
                InvalidateArea(a);
            }
        }
    } else if (!bInside) {
        // Reads and clears in one atomic step, so the area repainted is the one that was removed.
        const LONG nOld = m_nHoverArea.exchange(-1);
        InvalidateArea(nOld);
    }
    // 4. Cursor state and tooltip.
    if (bInside && IsTravelPossible() && !m_bDragging.load()
        && (m_nPressedArea.load() != -1 || bOverTravellable)) {
        const LONG nHover = m_nHoverArea.load();
        if (nHover == -1) {
            SetGameCursorState(CURSOR_STATE_NORMAL);
        } else {
            // Counts updates, not time. With a setting of 30 the first 29 show the normal cursor
            // and the 30th brings the tooltip.
            m_nToolTipCount++;
            if (m_nToolTipCount < pGame->GetOptions().m_toolTips) {
                SetGameCursorState(CURSOR_STATE_NORMAL);
            } else if (COmnCursor* pCursor = g_pTavrelTessel->m_pObjectCursor) {
                // The route search waits until the delay has passed, so merely crossing an area
                // does not cost one.
                const DWORD t = GetTravelTime(static_cast<DWORD>(nHover));
                STRREF strref;
                CString sText;
                if (t == 0xFFFFFFFF) {
                    strref = STRREF_NO_ROUTE;
                } else {
                    strref = STRREF_TRAVEL_HOURS;
                    // The division drops the remainder: one and a half hours are shown as 1, and
                    // less than an hour as 0.
                    sText.Format("%lu", static_cast<unsigned long>(t / TICKS_PER_HOUR));
                }
                pCursor->ShowToolTipText(&strref, m_pMapControl, &sText);
            }
        }
    } else if (bInside) {
        SetGameCursorState(CURSOR_STATE_MAP);
    } else {
        // A drag that leaves the control keeps the map cursor.
        SetGameCursorState(m_bDragging.load() ? CURSOR_STATE_MAP : CURSOR_STATE_NORMAL);
    }
}

// Records the start of a possible drag and, if a travellable area is hit, the press. Which of the
// two it becomes is decided in OnMapMouseMove and OnMapMouseUp.
void CScreenWorldMap::OnMapMouseDown(CPoint ptPanel)
{
    m_ptMouseDown = ptPanel;
    // Dragging computes from this origin and not from the last position, so limits applied on the
    // way add up to no offset.
    m_ptViewAtMouseDown = GetMapView();
    m_bMouseDown = TRUE;
    m_bDragging = FALSE;
    m_bPressedHighlight = FALSE;
    COmnGame* pGame = Game();
    TESSEL_ASSERT(pGame != NULL);
    if (!IsTravelPossible() || m_pMapControl == nullptr) {
        return;
    }
    const CRect rControl(m_pMapControl->m_nX, m_pMapControl->m_nY,
        m_pMapControl->m_nX + m_pMapControl->m_nWidth, m_pMapControl->m_nY + m_pMapControl->m_nHeight);
    LONG a = -1;
    if (rControl.PtInRect(ptPanel)) {
        a = HitTestArea(CPoint(ptPanel.x - m_pMapControl->m_nX, ptPanel.y - m_pMapControl->m_nY));
    }
    // A press on another kind of area counts as a press on bare map, which leaves dragging open.
    if (a != -1 && IsTravellable(MapArea(pGame, a))) {
        m_nPressedArea = a;
        m_bPressedHighlight = TRUE;
        InvalidateArea(a);
    } else {
        m_nPressedArea = -1;
    }
}

// The journey starts when the button is released over the area it was pressed on; releasing
// elsewhere cancels it.
void CScreenWorldMap::OnMapMouseUp(CPoint ptPanel)
{
    const LONG nPressed = m_nPressedArea.load();
    if (IsTravelPossible() && nPressed != -1 && m_pMapControl != nullptr) {
        const CRect rControl(m_pMapControl->m_nX, m_pMapControl->m_nY,
            m_pMapControl->m_nX + m_pMapControl->m_nWidth, m_pMapControl->m_nY + m_pMapControl->m_nHeight);
        LONG a = -1;
        if (rControl.PtInRect(ptPanel)) {
            a = HitTestArea(CPoint(ptPanel.x - m_pMapControl->m_nX, ptPanel.y - m_pMapControl->m_nY));
        }
        if (a == nPressed) {
            // The pressed area is cleared after this call, so it is still set while TravelTo runs.
            TravelTo(static_cast<DWORD>(nPressed));
        }
        InvalidateArea(nPressed);
        m_nPressedArea = -1;
        m_bPressedHighlight = FALSE;
    }
    // Done for every release, pressed area or not; otherwise the next mouse move would go on
    // dragging.
    m_bMouseDown = FALSE;
    m_bDragging = FALSE;
}

void CScreenWorldMap::OnMapMouseMove(CPoint ptPanel)
{
    if (!m_bMouseDown) {
        return;
    }
    // A pressed area rules out dragging, so a shaky click does not move the map.
    if (IsTravelPossible() && m_nPressedArea.load() != -1) {
        return;
    }
    const LONG dx = ptPanel.x - m_ptMouseDown.x;
    const LONG dy = ptPanel.y - m_ptMouseDown.y;
    // Small movements are ignored: dx = 5 does nothing, dx = 6 starts the drag. Once started it
    // lasts until release, even if the pointer comes back.
    if (dx < -5 || dx > 5 || dy < -4 || dy > 4) {
        m_bDragging = TRUE;
    }
    if (m_bDragging.load()) {
        // Subtracting makes the map follow the pointer: moving 20 pixels right lowers the view's x
        // by 20, and SetMapView applies the limits.
        SetMapView(CPoint(m_ptViewAtMouseDown.x - dx, m_ptViewAtMouseDown.y - dy));
    }
}
