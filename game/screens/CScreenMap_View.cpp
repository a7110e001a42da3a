// CUIControlButtonMapAreaMap: the map view's data, coordinates, area loading, view moves, repaint
// requests, note markers, input and per-tick refresh (its drawing is in CScreenMap_Render.cpp).
#include <algorithm>

#include "CGameArea.h"
#include "CGameAreaNotes.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenMap.h"
#include "CScreenMapControls.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CUIControlEditMultiLine.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ScreenStoreSupport.h"
#include "SessionServices.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"

using ScreenStoreSupport::CObjectAccess;
using ScreenStoreSupport::PortraitId;

namespace {

// Shows the current area's map inside a panel and turns mouse work on it into moves of the world
// view, answers to a pending pick, and note edits. SetArea loads the map and fills the party
// markers, the view rectangle and the notes. After that, points from the mouse go through
// ScreenToArea, and repaint areas go back through AreaToScreen. MoveView holds back a move while a
// repaint is outstanding, and ActivateToolTip, run per tick, applies it later. The render lock
// guards markers and notes, m_critSect guards the view, and where both are held the render lock is
// taken first.
CScreenMap* MapScreen() { return g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineMap : nullptr; }

// A source id of -1 means that no pick is waiting. While one waits, a press starts no drag, a move
// drags nothing, and a click answers the pick.
BOOL PickPending()
{
    CScreenMap* pScreen = MapScreen();
    return pScreen != nullptr && pScreen->m_nPickSourceId != -1;
}

// Answers FALSE when the engine object does not exist yet, so callers treat the resource as
// missing and need no test of their own.
BOOL ResourceExists(const CResRef& name, WORD nType)
{
    return g_pTessel != nullptr && g_pTessel->cDimm.GetKeyTable()->FindKey(name, nType, TRUE) != nullptr;
}

// The area's size in pixels.
CSize AreaSize(CGameArea* pArea) { return CSize(pArea->m_cOmnara.nAreaX, pArea->m_cOmnara.nAreaY); }

} // namespace

CUIControlButtonMapAreaMap::CUIControlButtonMapAreaMap(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON | MOUSE_RBUTTON, 0)
{
    SetNeedMouseMove();
    // Mouse moves over it reach it too (the tooltip pass alone does not pass them).
    SetReceiveMouseMove();
    m_vmMap.m_cResMosaic.SetResRef(CResRef(""), FALSE, FALSE);
    m_vmMap.m_bDoubleSize = FALSE;
    // An id of -1 marks an empty slot, which InvalidateMarker skips. SetArea fills the slots
    // later.
    for (SPartyMarker& marker : m_aPartyMarkers) {
        marker = SPartyMarker { -1, -1, -1 };
    }
}

CUIControlButtonMapAreaMap::~CUIControlButtonMapAreaMap() = default;

// Screen pixels per map pixel along one axis. The conversions between map and area divide or
// multiply by it.
LONG CUIControlButtonMapAreaMap::Factor() const { return IsDoubleSize() ? 2 : 1; }

CSize CUIControlButtonMapAreaMap::MapSize()
{
    CSize size(0, 0);
    // Without a loaded mosaic the size stays (0, 0). GetMapOrigin then gives the control's centre,
    // and ScreenToArea clamps any point to area point (0, 0).
    if (m_vmMap.m_cResMosaic.GetRes() != nullptr) {
        m_vmMap.GetSize(size, FALSE);
    }
    return size;
}

CPoint CUIControlButtonMapAreaMap::GetMapOrigin()
{
    const CSize size = MapSize();
    // Centres the map in the control: a 400 pixel wide map in a 600 pixel wide control starts 100
    // pixels in. The floor of 0 pins a map larger than the control to its top left corner. The
    // result is relative to the panel, not to the screen.
    return CPoint(m_nX + std::max<LONG>(0, (m_nWidth - size.cx) >> 1), m_nY + std::max<LONG>(0, (m_nHeight - size.cy) >> 1));
}

CPoint CUIControlButtonMapAreaMap::MapToArea(const CPoint& pt) const
{
    // Three map pixels stand for 32 area units. Pixel 300 gives 300 * 32 / 3 = 3200 at normal size
    // and 1600 at double size. Multiplying before dividing keeps the precision that 32 / 3 alone
    // would lose.
    return CPoint(pt.x * 32 / 3 / Factor(), pt.y * 32 / 3 / Factor());
}

CPoint CUIControlButtonMapAreaMap::ScreenToArea(LONG x, LONG y)
{
    const CPoint origin = GetMapOrigin();
    const CSize size = MapSize();
    // Expects panel coordinates; a screen point must first lose the panel's origin, as
    // IsOverMarker does. The clamp lets a drag that leaves the map go on along its edge. The upper
    // bound is the full size, so the result can lie just past the last map pixel.
    return MapToArea(CPoint(std::clamp<LONG>(x - origin.x, 0, std::max<LONG>(0, size.cx)),
        std::clamp<LONG>(y - origin.y, 0, std::max<LONG>(0, size.cy))));
}

BOOL CUIControlButtonMapAreaMap::IsExplored(const CPoint& pt) const
{
    return m_pArea != nullptr && m_pArea->m_visibility.IsPointExplored(pt);
}

// ---- the area ----

void CUIControlButtonMapAreaMap::SetArea(CGameArea* pArea)
{
    // The render lock first, as the frames take it before this control's lock.
    CScreenMap* pScreen = MapScreen();
    // Without a map screen there is no render lock to take, so the guard is built on a null
    // pointer and told not to lock.
    CSingleLock render(pScreen != nullptr ? &pScreen->m_cUIManager.m_csRender : nullptr, pScreen != nullptr);
    CSingleLock lock(&m_critSect, TRUE);
    m_pArea = pArea;
    // With no area only the mosaic and the loaded flag are reset. The markers, the view rectangle
    // and the notes keep their old values; the mouse methods and MoveView return early on the
    // flag.
    if (pArea == nullptr) {
        m_vmMap.m_cResMosaic.SetResRef(CResRef(""), FALSE, FALSE);
        m_bMapLoaded = 0;
        return;
    }
    // A night area without a map of its own shows its day map.
    CString sName = pArea->m_resRef.GetResRefStr();
    sName.MakeUpper();
    // The last character is dropped only if the area has night tiles, its name ends in the night
    // suffix, and no map exists under the full name. A night area with its own map keeps its name.
    if ((pArea->m_header.m_areaType & COmnara::AREA_NIGHTTILES) != 0 && !sName.IsEmpty()
        && sName[sName.GetLength() - 1] == NIGHT_RESREF_SUFFIX && !ResourceExists(CResRef(sName), CVidMosaic::RES_TYPE_MOS)) {
        sName = sName.Left(sName.GetLength() - 1);
    }
    const CResRef map(sName);
    if (ResourceExists(map, CVidMosaic::RES_TYPE_MOS)) {
        m_vmMap.m_cResMosaic.SetResRef(map, FALSE, FALSE);
        m_vmMap.m_bDoubleSize = IsDoubleSize();
        COmnara& viewport = pArea->m_cOmnara;
        // The night lighting is asked for only when both hold: the bit in the viewport's day and
        // night state, and the area's night tiles flag.
        m_rgbTint = viewport.GetGlobalLighting(
            (viewport.nDayNight.load() & 0x02) != 0 && (viewport.wAreaFlags & COmnara::AREA_NIGHTTILES) != 0);
        m_bMapLoaded = 1;
    } else if (!m_vmMap.m_cResMosaic.GetResRef().IsEmpty()) {
        m_vmMap.m_cResMosaic.SetResRef(CResRef(""), FALSE, FALSE);
        m_bMapLoaded = 0;
    }
    COmnGame* pGame = ScreenStoreSupport::Game();
    {
        // Goes through all the slots, not just the party's size, so that a slot left from a larger
        // party or another area is emptied too.
        for (int n = 0; n < NUM_PARTY_MARKERS; n++) {
            const BOOL bMember = pGame != nullptr && n < pGame->m_nCharacters;
            CObjectAccess access(bMember ? PortraitId(n) : CGameObjectArray::INVALID_INDEX,
                CGameObjectArray::THREAD_ASYNCH, FALSE);
            CGameObject* pObject = access.Object();
            // A member in another area gets no marker on this map. Only the id is reset in that
            // case; x and y are stale and must not be read while the id is -1.
            if (pObject != nullptr && pObject->GetArea() == pArea) {
                const CPoint pos = pObject->GetPos();
                m_aPartyMarkers[n] = SPartyMarker { pos.x, pos.y, pObject->GetId() };
            } else {
                m_aPartyMarkers[n].id = -1;
            }
        }
        m_nPartyMarkers = NUM_PARTY_MARKERS;
    }
    if (m_bMapLoaded) {
        INT x = 0;
        INT y = 0;
        COmnara& viewport = pArea->m_cOmnara;
        viewport.GetViewPosition(x, y);
        // The rectangle is in area units and as large as the world's viewport, so MoveView can
        // take its width and height from it later.
        m_rView = CRect(x, y, x + viewport.rViewPort.Width(), y + viewport.rViewPort.Height());
        const CSize area = AreaSize(pArea);
        // Keeps the right and bottom edges below the area's size, as MoveView does. In an area
        // 3200 wide, a view 800 wide at x 2400 ends at 3200 and is shifted to 2399, which is also
        // the largest x MoveView allows.
        if (m_rView.right >= area.cx) {
            m_rView.OffsetRect(-1, 0);
        }
        if (m_rView.bottom >= area.cy) {
            m_rView.OffsetRect(0, -1);
        }
        CGameAreaNotes& notes = pArea->m_notes;
        // The notes get their area's name before Initialize runs. Notes already initialized are
        // not loaded a second time.
        notes.m_areaResRef = pArea->m_resRef.GetResRefStr();
        if (!notes.m_bInitialized) {
            notes.Initialize();
        }
        // Only leaves a request; ApplyNoteRefresh carries it out below, once this control's lock
        // is released.
        m_bRefreshNotes = 1;
    } else {
        RefreshNoteMarkers(FALSE);
    }
    // ApplyNoteRefresh takes the render lock, so this control's lock goes first to keep the order
    // of the two. The render lock is still held here and is taken again by the same thread.
    lock.Unlock();
    ApplyNoteRefresh();
    InvalidateRect();
}

void CUIControlButtonMapAreaMap::ApplyNoteRefresh()
{
    // The exchange claims the request in one step: two callers cannot both act on it, and a
    // request made during the refresh stays set for the next call.
    if (m_bRefreshNotes.exchange(0) == 0) {
        return;
    }
    CScreenMap* pScreen = MapScreen();
    CSingleLock render(pScreen != nullptr ? &pScreen->m_cUIManager.m_csRender : nullptr, pScreen != nullptr);
    RefreshNoteMarkers(TRUE);
}

// ---- the view ----

RECT CUIControlButtonMapAreaMap::AreaToScreen(const CRect& rArea)
{
    const LONG f = Factor();
    const CPoint origin = GetMapOrigin();
    const POINT ptPanel = m_pPanel->m_ptOrigin;
    // The reverse of MapToArea, with the panel's origin added to reach screen coordinates. At
    // double size area x 320 gives 320 * 3 / 32 = 30, then 60 plus the origins. The division comes
    // before the factor, so results fall on whole map pixels; the extra 1 on the right and bottom
    // widens the repaint by a pixel.
    return RECT { rArea.left * 3 / 32 * f + origin.x + ptPanel.x, rArea.top * 3 / 32 * f + origin.y + ptPanel.y,
        rArea.right * 3 / 32 * f + 1 + origin.x + ptPanel.x, rArea.bottom * 3 / 32 * f + 1 + origin.y + ptPanel.y };
}

void CUIControlButtonMapAreaMap::InvalidateScreenRect(const RECT& rScreen)
{
    m_pPanel->InvalidateRect(&rScreen);
}

void CUIControlButtonMapAreaMap::MoveView(const CPoint& pt)
{
    // All of it under the lock: Render reads the view points and rectangle.
    CSingleLock lock(&m_critSect, TRUE);
    if (!m_bMapLoaded || m_pArea == nullptr) {
        return;
    }
    // The wanted point is stored even when the move is put off. While repaints are outstanding the
    // view stays put, and ActivateToolTip retries during a drag, so fast mouse moves collapse into
    // the latest one.
    m_ptViewPending = pt;
    if (m_nRenderCount.load() > 0) {
        return;
    }
    // Keeps the point as asked for, before clamping. ActivateToolTip compares it with the pending
    // point; a clamped value would differ at the area's edge and make the same move repeat on
    // every tick.
    m_ptViewApplied = pt;
    const CSize area = AreaSize(m_pArea);
    const LONG viewW = m_rView.Width();
    const LONG viewH = m_rView.Height();
    LONG maxX = area.cx - viewW - 1;
    LONG maxY = area.cy - viewH - 1;
    // An area smaller than the view is centred in it. With an area 600 wide and a view 800 wide,
    // maxX is -201 and minX becomes -100, so the view runs from -100 to 700. In a larger area the
    // minimum is 0.
    const LONG minX = maxX <= 0 ? maxX / 2 : 0;
    const LONG minY = maxY <= 0 ? maxY / 2 : 0;
    // For a small area this raises the maximum to the minimum, which leaves one allowed position
    // and makes the point asked for irrelevant.
    maxX = std::max(maxX, minX);
    maxY = std::max(maxY, minY);
    const LONG x = std::max(minX, std::min<LONG>(pt.x, maxX));
    const LONG y = std::max(minY, std::min<LONG>(pt.y, maxY));
    m_pArea->m_cOmnara.SetViewPosition(x, y, TRUE);
    const CRect rOld = m_rView;
    m_rView = CRect(x, y, x + viewW, y + viewH);
    CRect rBoth;
    // Repaints the old and the new place together, so the old view frame is wiped as the new one
    // is drawn.
    rBoth.UnionRect(&rOld, &m_rView);
    InvalidateScreenRect(AreaToScreen(rBoth));
}

void CUIControlButtonMapAreaMap::InvalidateMarker(BYTE n, WORD nSize)
{
    if (n >= NUM_PARTY_MARKERS || m_vmMap.m_cResMosaic.GetRes() == nullptr || m_aPartyMarkers[n].id == -1) {
        return;
    }
    const LONG f = Factor();
    // The half size in area units is at least 96, which is 9 map pixels, so a marker without a
    // visual range still gets a usable repaint area.
    const LONG h = std::max<LONG>(nSize, 96);
    const LONG x = m_aPartyMarkers[n].x;
    const LONG y = m_aPartyMarkers[n].y;
    const CPoint origin = GetMapOrigin();
    const POINT ptPanel = m_pPanel->m_ptOrigin;
    const LONG dx = origin.x + ptPanel.x;
    const LONG dy = origin.y + ptPanel.y;
    // Adds a margin of 3 map pixels at the sides and 2 above and below. With x 3200, h 96 and
    // normal size, the left edge is 291 - 3 = 288 and the right edge 309 + 3 + 1 = 313, before the
    // origins are added.
    const RECT r { ((x - h) * 3 / 32 - 3) * f + dx, ((y - h) * 3 / 32 - 2) * f + dy,
        ((x + h) * 3 / 32 + 3) * f + 1 + dx, ((y + h) * 3 / 32 + 2) * f + 1 + dy };
    InvalidateScreenRect(r);
}

void CUIControlButtonMapAreaMap::StartMarkerRefresh()
{
    if (IsVisible()) {
        // The counter is a byte, so the redraw count is limited first; 300 would otherwise wrap to
        // 44. NeedRender answers TRUE for a visible control while the counter is not zero.
        m_nMarkerRefresh = static_cast<BYTE>(std::clamp<SHORT>(CUIManager::GetRedrawCount(), 0, 255));
    }
}

BOOL CUIControlButtonMapAreaMap::IsOverMarker(CGameObject* pObject, const POINT& ptScreen)
{
    if (!m_bMapLoaded || pObject == nullptr || pObject->GetArea() != m_pArea) {
        return FALSE;
    }
    // The object tests the hit in area coordinates, so the point loses the panel's origin and is
    // then converted.
    return pObject->IsOver(ScreenToArea(ptScreen.x - m_pPanel->m_ptOrigin.x, ptScreen.y - m_pPanel->m_ptOrigin.y));
}

void CUIControlButtonMapAreaMap::RefreshNoteMarkers(BOOL bShow)
{
    COmnGame* pGame = ScreenStoreSupport::Game();
    // A loaded map is required as well as the game's setting. Without one GetMapOrigin gives the
    // control's centre, and markers would be moved by that wrong offset for good.
    const BOOL bShowing = bShow && pGame != nullptr && pGame->m_bShowMapNotes != 0 && m_vmMap.m_cResMosaic.GetRes() != nullptr;
    const CString sArea = m_pArea != nullptr ? m_pArea->m_resRef.GetResRefStr() : CString("");
    const CPoint origin = GetMapOrigin();
    // Every marker of the panel (ids from 11 up), whatever else the panel holds.
    for (POSITION pos = m_pPanel->m_lControls.GetHeadPosition(); pos != nullptr;) {
        auto* pMarker = dynamic_cast<CUIControlButtonMapNote*>(
            static_cast<CUIControlBase*>(m_pPanel->m_lControls.GetNext(pos)));
        if (pMarker == nullptr || pMarker->m_nID < 11) {
            continue;
        }
        BOOL bOn = FALSE;
        if (bShowing && CString(pMarker->m_cResArea.GetResRefStr()) == sArea) {
            // A marker's position is relative to the map until it is first shown. The origin is
            // added once and the flag remembers it; adding it on every refresh would make the
            // marker drift.
            if (!pMarker->m_bPlaced) {
                pMarker->m_nX += origin.x;
                pMarker->m_nY += origin.y;
                pMarker->m_bPlaced = 1;
            }
            // The marker's centre decides, so a note appears only once the ground beneath its
            // middle is explored.
            bOn = IsExplored(ScreenToArea(pMarker->m_nX + pMarker->m_nWidth / 2, pMarker->m_nY + pMarker->m_nHeight / 2));
        }
        pMarker->SetActive(bOn);
        // The qualified name calls the button's own version, even if the marker class overrides
        // it.
        pMarker->CUIControlButton::SetInactiveRender(bOn);
        pMarker->m_bShown = bOn ? 1 : 0;
        if (bOn) {
            pMarker->InvalidateRect();
        }
    }
}

BOOL CUIControlButtonMapAreaMap::NeedRender()
{
    // Either outstanding repaints or a running marker refresh is enough, but a hidden control asks
    // for no frame.
    return IsVisible() && (m_nRenderCount.load() > 0 || m_nMarkerRefresh.load() != 0);
}

void CUIControlButtonMapAreaMap::InvalidateRect()
{
    CUIControlButton::InvalidateRect();
}

// ---- input ----

BOOL CUIControlButtonMapAreaMap::OnLButtonDown(int x, int y)
{
    if (!m_bMapLoaded || !m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    // With the capture, moves and the release still arrive when the mouse has left the control.
    GetManager()->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
    if (!PickPending() && m_pArea != nullptr) {
        const CPoint pt = ScreenToArea(x, y);
        INT vx = 0;
        INT vy = 0;
        COmnara& viewport = m_pArea->m_cOmnara;
        viewport.GetViewPosition(vx, vy);
        const CRect rWorld(vx, vy, vx + viewport.rViewPort.Width(), vy + viewport.rViewPort.Height());
        if (rWorld.PtInRect(pt)) {
            // Remembers where inside the view it was grabbed. With the view at (1000, 600) and a
            // press at (1100, 650) the offset is (100, 50); dragging to (1500, 900) then asks for
            // a view at (1400, 850), with no jump at the start.
            m_ptDragOffset = CPoint(pt.x - rWorld.left, pt.y - rWorld.top);
            m_bDragging = 1;
        } else {
            m_bDragging = 0;
        }
    }
    GetManager()->KillToolTip();
    PlaySound("GAM_09");
    return TRUE;
}

void CUIControlButtonMapAreaMap::OnMouseMove(int x, int y)
{
    if (!m_bMapLoaded) {
        return;
    }
    if (CScreenMap* pScreen = MapScreen()) {
        // Clears the text on every move over the loaded map, whether or not a drag is going on.
        pScreen->SetMapText(static_cast<STRREF>(-1));
    }
    if (!PickPending() && m_bDragging) {
        const CPoint pt = ScreenToArea(x, y);
        MoveView(CPoint(pt.x - m_ptDragOffset.x, pt.y - m_ptDragOffset.y));
        // Tells the click handler that this press was a drag, so the release keeps the grab offset
        // instead of centring the view.
        m_bDragMoved = 1;
    }
}

void CUIControlButtonMapAreaMap::OnLButtonUp(int x, int y)
{
    // The capture also delivers releases outside the control; those end the drag but do not count
    // as a click.
    if (m_bMapLoaded && m_bActive && m_bEnabled && (m_nMouseButtons & MOUSE_LBUTTON) != 0 && x >= m_nX
        && x <= m_nX + m_nWidth && y >= m_nY && y <= m_nY + m_nHeight) {
        OnLButtonClick(x, y);
    }
    // Reset only after the click, because OnLButtonClick reads m_bDragMoved.
    m_bDragging = 0;
    m_bDragMoved = 0;
}

void CUIControlButtonMapAreaMap::OnLButtonClick(int x, int y)
{
    CScreenMap* pMap = MapScreen();
    if (!m_bMapLoaded || m_pArea == nullptr) {
        return;
    }
    if (pMap == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "pMap != NULL", nullptr);
        return;
    }
    const CPoint pt = ScreenToArea(x, y);
    if (pMap->m_nPickSourceId != -1) {
        // When the parameter is 0 the pick accepts explored ground only. An unexplored tile leaves
        // the pick waiting, so the player can click again. Tiles are 32 units wide: area x 1000 is
        // tile 31.
        if (pMap->m_nPickParameter == 0 && !m_pArea->m_visibility.IsTileExplored(pt.x / 32, pt.y / 32)) {
            return;
        }
        {
            // The inner block ends the access to the caster before the pick is cleared and the
            // world screen is selected. A source that is gone or of another class adds no
            // visibility, but the pick still ends.
            CObjectAccess caster(pMap->m_nPickSourceId, CGameObjectArray::THREAD_ASYNCH, TRUE);
            if (auto* pCaster = dynamic_cast<CGameAIBase*>(caster.Object())) {
                m_pArea->AddTimedVisibility(pCaster, pt, pMap->m_nPickDuration);
            }
        }
        pMap->m_nPickSourceId = -1;
        pMap->m_nPickDuration = 0;
        pMap->m_nPickParameter = 0;
        if (g_pTavrelTessel->GetScreenWorld() != nullptr) {
            g_pTavrelTessel->SelectEngine(g_pTavrelTessel->GetScreenWorld());
        }
    }
    if (m_bDragMoved) {
        MoveView(CPoint(pt.x - m_ptDragOffset.x, pt.y - m_ptDragOffset.y));
    } else {
        const CRect& rViewPort = m_pArea->m_cOmnara.rViewPort;
        // A plain click centres the view: at x 1500 with a viewport 800 wide, the view is asked to
        // start at 1100. MoveView does the clamping.
        MoveView(CPoint(pt.x - rViewPort.Width() / 2, pt.y - rViewPort.Height() / 2));
    }
}

void CUIControlButtonMapAreaMap::OnRButtonClick(int x, int y)
{
    CScreenMap* pMap = MapScreen();
    COmnGame* pGame = ScreenStoreSupport::Game();
    if (!m_bActive || (m_nMouseButtons & MOUSE_RBUTTON) == 0 || !m_bMapLoaded || m_pArea == nullptr || pMap == nullptr
        || pGame == nullptr) {
        return;
    }
    if (pMap->m_nPickSourceId != -1 || pGame->m_bShowMapNotes == 0) {
        return;
    }
    const CPoint pt = ScreenToArea(x, y);
    if (!m_pArea->m_visibility.IsTileExplored(pt.x / 32, pt.y / 32)) {
        return;
    }
    CGameAreaNotes& notes = m_pArea->m_notes;
    if (!notes.m_bInitialized) {
        return;
    }
    LONG cell[2];
    notes.CellOf(pt.x, pt.y, cell, TRUE);
    CUIPanel* pPopup = pMap->m_cUIManager.GetPanel(CScreenMap::PANEL_NOTE);
    // The edit control is looked up before the notes are touched, so a missing popup leaves their
    // editing state as it was.
    auto* pEdit = pPopup != nullptr
        ? dynamic_cast<CUIControlEditMultiLine*>(pPopup->GetControl(CScreenMap::CONTROL_NOTE_EDIT))
        : nullptr;
    if (pEdit == nullptr) {
        return;
    }
    // Notes are looked up by cell, not by exact point, so a click near an existing note opens that
    // note.
    const CAreaFileNote* pNote = notes.Find(cell);
    if (pNote == nullptr) {
        // A new note: no note is edited, so Delete on its popup removes nothing.
        notes.m_bNewNote = TRUE;
        notes.m_nEditNoteId = -1;
        pEdit->SetText(CString(""));
    } else {
        notes.m_nEditNoteId = static_cast<LONG>(pNote->m_markerId);
        notes.m_bNewNote = FALSE;
        pEdit->SetText(CTavrelEngine::FetchString(pNote->m_text));
    }
    // Stores the clicked point itself rather than the cell. ScreenToArea gives no negative values,
    // but the fields hold 16 bits, so the area must stay within 65535 units.
    notes.m_pendingNote.m_x = static_cast<WORD>(pt.x);
    notes.m_pendingNote.m_y = static_cast<WORD>(pt.y);
    CSingleLock lock(&pMap->m_cUIManager.m_csRender, TRUE);
    pMap->SetPickedCharacter(-1);
    pMap->SummonPopup(CScreenMap::PANEL_NOTE);
    // Typing goes to the note's text at once, without a click in the field.
    pMap->m_cUIManager.SetCapture(pEdit, CUIManager::CAPTURE_KEYBOARD);
}

// ---- the per-tick refresh ----

void CUIControlButtonMapAreaMap::ActivateToolTip(BOOL bOver)
{
    CUIControlButton::ActivateToolTip(bOver);
    ApplyNoteRefresh();
    if (m_bDragging) {
        CPoint pending;
        {
            // Both points are read under one lock so that they belong together. LONG_MIN stands
            // for nothing to do; the lock is released before MoveView, which takes it itself.
            CSingleLock lock(&m_critSect, TRUE);
            pending = m_ptViewPending;
            if (pending == m_ptViewApplied) {
                pending = CPoint(LONG_MIN, LONG_MIN);
            }
        }
        if (pending.x != LONG_MIN) {
            MoveView(pending);
        }
    }
    COmnGame* pGame = ScreenStoreSupport::Game();
    CScreenMap* pScreen = MapScreen();
    if (pGame == nullptr || pScreen == nullptr || m_pArea == nullptr) {
        return;
    }
    // Outside a session a pausing map has no moving members to follow, and an open popup also
    // stops the marker work. The steps above still run in both cases.
    if ((pGame->m_cOptions.m_bPausingMap != 0 && !SessionServices::InSession()) || pScreen->GetTopPopup() != nullptr) {
        return;
    }
    // Handles one member per tick in turn, which spreads the repaints over several ticks.
    const BYTE n = static_cast<BYTE>(m_nRefreshTick++ % NUM_PARTY_MARKERS);
    if ((m_nMovedMembers.load() & (1u << n)) == 0) {
        return;
    }
    // The first call marks the old place before the position is overwritten; the one after the
    // update marks the new place. Without this one the old marker would stay on the map.
    InvalidateMarker(n, 0);
    WORD nSize = 0;
    {
        const BOOL bMember = n < pGame->m_nCharacters;
        CObjectAccess access(
            bMember ? PortraitId(n) : CGameObjectArray::INVALID_INDEX, CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameObject* pObject = access.Object();
        // Markers are written under the render lock, as in SetArea, so a frame does not see half a
        // change.
        CSingleLock lock(&pScreen->m_cUIManager.m_csRender, TRUE);
        if (pObject != nullptr && pObject->GetArea() == m_pArea) {
            const CPoint pos = pObject->GetPos();
            m_aPartyMarkers[n] = SPartyMarker { pos.x, pos.y, pObject->GetId() };
            if (CGameSprite* pSprite = access.Sprite()) {
                // A negative range counts as 0, and InvalidateMarker raises it to its minimum of
                // 96.
                nSize = static_cast<WORD>(std::max<SHORT>(0, pSprite->GetVisualRange()));
            }
        }
    }
    InvalidateMarker(n, nSize);
    // Clears only this member's bit in one atomic step, so bits set meanwhile for other members
    // are kept.
    m_nMovedMembers.fetch_and(static_cast<BYTE>(~(1u << n)));
}
