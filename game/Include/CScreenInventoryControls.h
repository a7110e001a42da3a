// The inventory screen's own controls (CHU "GUIINV").
//
// CUIControlButtonInventorySlot: one item place of the main panel (weapons 1-4, quick items 5-7,
// equipment 11-17 and 21-26, backpack 30-45, ground 68-72). It draws the item icon with its count
// or the place's background, tints unidentified and unusable items, marks the places that can
// take the item on the cursor, and turns presses, drags and releases into the screen's item
// moves. The item in hand belongs to the screen, not to the control.
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlScrollBar.h"
#include "CVidCell.h"

class CScreenInventory;

class CUIControlButtonInventorySlot : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;

    // Highlight frames of the button's own cell.
    static constexpr WORD FRAME_PLAIN = 0;
    static constexpr WORD FRAME_FITS = 2;
    static constexpr WORD FRAME_WIELDED = 3;
    static constexpr WORD FRAME_FITS_OVER = 4;

    CUIControlButtonInventorySlot(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventorySlot() override;

    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    void ActivateToolTip(BOOL bOver) override;
    BOOL Render(BOOL bForce) override;
    void OnRButtonClick(int x, int y) override;

    void SetSlotFrame(WORD nFrame);
    // The four highlight rules; (x, y) relative to the panel.
    void UpdateFrameEquipment(int x, int y);
    void UpdateFrameBackpack(int x, int y);
    void UpdateFrameGround(int x, int y);
    void UpdateFrameWeapon(int x, int y);

    // The background drawn for an empty place and the tooltip of an empty place, by control id
    // (empty name and -1 for an id that is no slot).
    static CResRef GetEmptyBackground(DWORD nId);
    static STRREF GetEmptyToolTip(DWORD nId);

    BOOL m_bDragging = FALSE;
    BOOL m_bDragLeftSlot = FALSE;

private:
    CScreenInventory* Inventory() const;
    // The mouse position over this control (edges inclusive), panel-relative.
    BOOL IsOverSlot(int x, int y) const { return IsOnControl(x, y); }
    // The overlay cells "STORTIN2" (unidentified) and "STORTINT" (unusable).
    CVidCell m_vcUnidentified;
    CVidCell m_vcUnusable;
};

// ---- inventory main-panel controls (CScreenInventory_Controls.cpp) ----

// One of the six party portraits of the right panel (control id = portrait number). With an
// item on the cursor a click gives it to that member; otherwise it selects the member as the
// shared portrait does. Its right click, picture and tooltip are the shared portrait's.
class CUIControlButtonInventoryPortrait : public CUIControlButtonPortraitSelect {
public:
    using Record = CHU_CONTROL_BUTTON;

    CUIControlButtonInventoryPortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryPortrait() override;

    void OnLButtonClick(int x, int y) override;
    // After a click that gave the item away, the double click is one more click (it selects the
    // member); otherwise the shared portrait's double click.
    void OnLButtonDoubleClick(int x, int y) override;

    // The last click gave the cursor item to this portrait.
    BOOL m_bItemDropped = FALSE;
};

// The scroll bar of the ground pile (main panel, control 66). Its position is the screen's
// m_nGroundTop, the pile index shown in ground place 68; the list shows five places and may
// scroll until only empty places show, so that items can be dropped after the last one.
// Without a ground pile every handler does nothing. Runs on the game loop.
class CUIControlScrollBarInventoryGround : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    static constexpr INT VISIBLE_PLACES = 5;
    // A trough click pages by at most this many places.
    static constexpr DWORD PAGE_PLACES = 4;

    CUIControlScrollBarInventoryGround(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarInventoryGround() override;

    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;

    // Repaints the five ground places of the panel.
    void RepaintGroundSlots();
    // Places the knob for the shown pile: five lines more than the pile's places, five visible.
    void UpdateGroundScrollBar();

private:
    // The pile's number of item places, -1 without a ground pile.
    INT GetGroundCount();
    // Stores the new top and redraws.
    void SetGroundTop(INT nTop);
};
