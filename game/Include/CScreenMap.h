// CScreenMap: The area map screen.
//
// TEMPORARY stand-in (the spell books, area map, store and load/save controls issue): selects video mode 0
// and, with logging on, writes one log line when activated; it draws a plain background and Escape goes back
// (CScreenStandIn).
#pragma once

#include "CScreenStandIn.h"
#include "CUIControlBase.h"

class CGameArea;

class CScreenMap : public CScreenStandIn {
public:
    CScreenMap();
    ~CScreenMap() override;

    void EngineActivated() override;

    // ---- visibility ----
    // TEMPORARY (the spell books, area map, store and load/save controls issue): the pending timed sight the
    // next click on the area map takes (caster -1: none).
    LONG m_nTimedSightCaster = -1;
    LONG m_nTimedSightDuration = 0;
    BYTE m_bTimedSightAnyPoint = 0;
    // ---- end visibility ----
};

// ---- visibility ----
// The area-map control (control 2 of panel 2 of the map screen). TEMPORARY (the spell books, area map, store
// and load/save controls issue): SetArea keeps the area; whether the area has a map picture is what a test
// sets.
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
