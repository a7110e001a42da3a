// The world-map screen's controls: Done, the scroll buttons and the map view.
#include "CScreenWorldMapControls.h"

#include "CScreenWorldMap.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "TsAssert.h"
#include "afx/CSingleLock.h"
#include "win32/VirtualKeys.h"

namespace {

// Connects the world-map screen's controls to the CScreenWorldMap held by the global application
// object, which each handler looks up afresh through WorldMap(). Done and the scroll buttons turn
// a press into a single call on that screen. The map view forwards press, move and release as
// points, taking the mouse capture on the press and giving it up on the release, and it draws by
// handing the screen a dirty rectangle in its own coordinates.
CScreenWorldMap* WorldMap()
{
    CScreenWorldMap* pWorldMap = g_pTavrelTessel != nullptr ? g_pTavrelTessel->m_pEngineWorldMap : nullptr;
    TESSEL_ASSERT(pWorldMap != NULL);
    return pWorldMap;
}

constexpr STRREF DONE_TOOLTIP = 16310;

} // namespace

// ---- Done ----

CUIControlButtonWorldMapDone::CUIControlButtonWorldMapDone(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
    SetToolTipStrRef(DONE_TOOLTIP);
}

CUIControlButtonWorldMapDone::~CUIControlButtonWorldMapDone() = default;

void CUIControlButtonWorldMapDone::OnLButtonClick(int /*x*/, int /*y*/)
{
    CScreenWorldMap* pWorldMap = WorldMap();
    // The render lock is taken on construction and held until the function returns, so OnDone runs
    // entirely under it.
    CSingleLock lock(&pWorldMap->m_cUIManager.m_csRender, TRUE);
    pWorldMap->OnDone();
}

// ---- scroll buttons ----

CUIControlButtonWorldMapScroll::CUIControlButtonWorldMapScroll(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButtonPress(pPanel, pControlInfo)
{
}

CUIControlButtonWorldMapScroll::~CUIControlButtonWorldMapScroll() = default;

// Translates a control id into the numeric-keypad key lying in the same direction, so id 8 gives
// VK_NUMPAD7, up and left. Zero means the id has no key, and OnLButtonPressed then scrolls
// nothing.
BYTE CUIControlButtonWorldMapScroll::GetScrollKey(DWORD nId)
{
    switch (nId) {
    case 1:
        return VK_NUMPAD8;
    case 2:
        return VK_NUMPAD2;
    case 8:
        return VK_NUMPAD7;
    case 9:
        return VK_NUMPAD9;
    case 10:
        return VK_NUMPAD4;
    case 11:
        return VK_NUMPAD5;
    case 12:
        return VK_NUMPAD6;
    case 13:
        return VK_NUMPAD1;
    case 14:
        return VK_NUMPAD3;
    default:
        return 0;
    }
}

void CUIControlButtonWorldMapScroll::OnLButtonPressed()
{
    CScreenWorldMap* pWorldMap = WorldMap();
    const BYTE nKey = GetScrollKey(m_nID);
    if (nKey == 0) {
        TESSEL_ASSERT(FALSE);
        return;
    }
    pWorldMap->ScrollByKey(nKey);
}

// ---- the map view ----

CUIControlButtonWorldMapMap::CUIControlButtonWorldMapMap(
    CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo)
    : CUIControlButton(pPanel, pControlInfo, MOUSE_LBUTTON, 0)
{
}

CUIControlButtonWorldMapMap::~CUIControlButtonWorldMapMap() = default;

BOOL CUIControlButtonWorldMapMap::OnLButtonDown(int x, int y)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return FALSE;
    }
    CScreenWorldMap* pWorldMap = WorldMap();
    if (CUIManager* pManager = GetManager()) {
        // Capture is set before the screen hears of the press; OnLButtonUp clears it again.
        pManager->SetCapture(this, CUIManager::CAPTURE_LBUTTON);
        pManager->m_nToolTipCounter = 0;
    }
    pWorldMap->OnMapMouseDown(CPoint(x, y));
    return TRUE;
}

void CUIControlButtonWorldMapMap::OnLButtonUp(int x, int y)
{
    if (!m_bActive || (m_nMouseButtons & MOUSE_LBUTTON) == 0) {
        return;
    }
    CScreenWorldMap* pWorldMap = WorldMap();
    if (CUIManager* pManager = GetManager()) {
        // The holder is whichever control has the capture, not necessarily this one, and it loses
        // focus before the capture is cleared.
        if (CUIControlBase* pFocus = pManager->GetCapture()) {
            pFocus->KillFocus();
            pManager->ClearCapture();
        }
    }
    pWorldMap->OnMapMouseUp(CPoint(x, y));
}

void CUIControlButtonWorldMapMap::OnMouseMove(int x, int y)
{
    // Moves are forwarded whether or not a button is held, without the active check that press and
    // release make.
    WorldMap()->OnMapMouseMove(CPoint(x, y));
}

// Deliberately empty, since the press and release handlers already pass the mouse to the screen.
void CUIControlButtonWorldMapMap::OnLButtonClick(int /*x*/, int /*y*/) { }

BOOL CUIControlButtonWorldMapMap::Render(BOOL bForce)
{
    if (!BeginRender(bForce)) {
        return FALSE;
    }
    const POINT ptOrigin = m_pPanel != nullptr ? m_pPanel->m_ptOrigin : POINT { 0, 0 };
    CRect rDirty(m_rClip);
    // Subtracts the control's position and the panel's origin: with m_nX 20 and origin x 100, a
    // clip edge at 150 becomes 30.
    rDirty.OffsetRect(-m_nX - ptOrigin.x, -m_nY - ptOrigin.y);
    return WorldMap()->DrawMap(rDirty);
}
