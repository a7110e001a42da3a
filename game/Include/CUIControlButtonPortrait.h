// The party portrait buttons (panel 1, controls 0 to 5; the control id is the portrait number).
//
// CUIControlButtonPortrait shows the party member's tooltip. CUIControlButtonPortraitSelect (the
// non-world screens) draws the portrait over the plain button; its clicks are the screens'.
// CUIControlButtonWorldPortrait (the world screen) also reorders the party: a press on one
// portrait released over another swaps the two members.
#pragma once

#include "CUIControlButton.h"

class CUIControlButtonPortrait : public CUIControlButton {
public:
    CUIControlButtonPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons);
    ~CUIControlButtonPortrait() override;

    // The member's tooltip, when the portrait number is below the party count and names one.
    void DisplayToolTip() override;

protected:
    // Draws the plain button, then the game object's portrait with these flags.
    BOOL RenderPortrait(BOOL bForce, BOOL bDragging, BOOL bWorldScreen);
};

class CUIControlButtonPortraitSelect : public CUIControlButtonPortrait {
public:
    CUIControlButtonPortraitSelect(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonPortraitSelect() override;

    BOOL Render(BOOL bForce) override;
    // Selects the member on the active screen (its SelectCharacter with the portrait number).
    void OnLButtonClick(int x, int y) override;
    // On the area map, the map's double click for its selected member; elsewhere nothing.
    void OnLButtonDoubleClick(int x, int y) override;
    // Returns to the world screen, centred on the member.
    void OnRButtonClick(int x, int y) override;
};

class CUIControlButtonWorldPortrait : public CUIControlButtonPortrait {
public:
    CUIControlButtonWorldPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldPortrait() override;

    void OnMouseMove(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
    void OnRButtonClick(int x, int y) override;

    // The left button went down here and the pointer left the portrait.
    std::atomic<BOOL> m_bDragging;
};
