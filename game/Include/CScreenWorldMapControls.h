// The world-map screen's own controls (CHU "GUIWMAP", panels 0 and 1).
//
// CUIControlButtonWorldMapDone: control 0, leaves the screen (OnDone) under the screen's render lock.
// CUIControlButtonWorldMapScroll: controls 1, 2 and 8 to 14, move the view while held.
// CUIControlButtonWorldMapMap: control 4, the map view itself: it passes the mouse to the screen
// and draws through CScreenWorldMap::DrawMap; it draws no frame of its own.
#pragma once

#include "CUIControlButton.h"

class CScreenWorldMap;

class CUIControlButtonWorldMapDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldMapDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldMapDone() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldMapScroll : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldMapScroll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldMapScroll() override;
    void OnLButtonPressed() override;
    // The key ScrollByKey receives for a control id; 0 for an id that is no scroll button.
    static BYTE GetScrollKey(DWORD nId);
};

class CUIControlButtonWorldMapMap : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldMapMap(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldMapMap() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
};
