// CScreenMap: The area map screen.
//
// TEMPORARY stand-in (a later issue: area map): selects video mode 0 and, with logging on,
// writes one log line when activated.
#pragma once

#include "CTavrelEngine.h"
#include "CUIControlBase.h"

class CGameArea;

class CScreenMap : public CTavrelEngine {
public:
    CScreenMap();
    ~CScreenMap() override;

    void EngineActivated() override;
    // The game goes on under this screen: the world screen's tick without its interface work.
    void TimerAsynchronousUpdate() override;

    // ---- visibility ----
    // TEMPORARY (a later issue: area map): the pending timed sight the next click on the area map
    // takes (caster -1: none).
    LONG m_nTimedSightCaster = -1;
    LONG m_nTimedSightDuration = 0;
    BYTE m_bTimedSightAnyPoint = 0;
    // ---- end visibility ----
};

// ---- visibility ----
// The area-map control (control 2 of panel 2 of the map screen). TEMPORARY (a later issue: area map):
// SetArea keeps the area; whether the area has a map picture is what a test sets.
class CUIControlAreaMap : public CUIControlBase {
public:
    CUIControlAreaMap(CUIPanel* pPanel, const CHU_CONTROL* pControlInfo)
        : CUIControlBase(pPanel, pControlInfo, 0)
    {
    }
    void InvalidateRect() override { }
    BOOL Render(BOOL /*bForce*/) override { return FALSE; }
    void SetArea(CGameArea* pArea) { m_pArea = pArea; }
    BOOL HasMapPicture() const { return m_bMapPicture; }

    CGameArea* m_pArea = nullptr;
    BOOL m_bMapPicture = FALSE;
};
// ---- end visibility ----
