// The inventory screen's own controls (CHU "GUIINV").
//
// CUIControlButtonInventorySlot: one item place of the main panel (weapons 1-4, quick items 5-7,
// equipment 11-17 and 21-26, backpack 30-45, ground 68-72). It draws the item icon with its count
// or the place's background, tints unidentified and unusable items, marks the places that can
// take the item on the cursor, and turns presses, drags and releases into the screen's item
// moves. The item in hand belongs to the screen, not to the control.
#pragma once

#include "CButtonData.h"
#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlEdit.h"
#include "CVidCell.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlScrollBar.h"

class CItem;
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

// ---- popup controls (CScreenInventory_PopupControls.cpp) ----
// The controls of the split popup (panel 4), the item description (panel 5), the ability choice
// (panel 6) and the message popups (panels 7 to 9). The clicks call the screen's popup
// operations; what a render reads (icons, pictures, ability records) changes under the UI
// manager's render lock, since the screen refreshes these popups from the game-loop thread while
// the main thread draws them.

// Panel 4 control 0: the icon of the stack being split.
class CUIControlButtonInventoryQuantityIcon : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonInventoryQuantityIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryQuantityIcon() override;
    BOOL Render(BOOL bForce) override;
    // Stores the icon and repaints (always).
    void SetIcon(CResRef icon);

    CResRef m_icon;
};

// The buttons whose click is one operation of the screen (the caption, when they have one, is
// set at construction from the talk table).
#define INVENTORY_POPUP_BUTTON(T)                                                                            \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);                                         \
        ~T() override;                                                                                       \
        void OnLButtonClick(int x, int y) override;                                                          \
    }
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryQuantityCancel); // panel 4 control 1 (13727)
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryQuantityDone); // panel 4 control 2 (11973)
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryDone); // panel 5 control 4, panel 6 control 7 (11973)
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryAbilities); // panel 5 control 8
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryUse); // panel 5 control 9
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryCancel); // panel 6 control 10 (13727)
INVENTORY_POPUP_BUTTON(CUIControlButtonInventoryErrorButton); // panels 7 to 9, controls 0 to 2
#undef INVENTORY_POPUP_BUTTON

// Panel 4 controls 3 (one more) and 4 (one fewer), acting on the press and while held.
class CUIControlButtonInventoryQuantityChange : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonInventoryQuantityChange(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryQuantityChange() override;
    void OnLButtonPressed() override;
};

// Panel 4 control 6: the typed amount, taken when the field loses the keyboard.
class CUIControlEditInventoryQuantity : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditInventoryQuantity(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditInventoryQuantity() override;
    void KillFocus() override;
    // The amount a typed text asks for: its leading decimal number when that lies within 1 and
    // nCount, else nCurrent (no number, 0, negative, too large or beyond the integer range).
    static INT ParseAmount(const CString& sText, INT nCount, INT nCurrent);
};

// Panel 5 control 2: the described item's icon.
class CUIControlButtonInventoryDescriptionIcon : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonInventoryDescriptionIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryDescriptionIcon() override;
    BOOL Render(BOOL bForce) override;
    // Stores the item (not owned) and repaints when it changed.
    void SetItem(CItem* pItem);

    CItem* m_pItem = nullptr;
};

// Panel 5 control 7: the described item's large picture (no mouse button).
class CUIControlButtonInventoryDescriptionPicture : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonInventoryDescriptionPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryDescriptionPicture() override;
    BOOL Render(BOOL bForce) override;
    // Stores the picture and repaints when it changed.
    void SetPicture(CResRef picture);

    CResRef m_picture;
};

// Panel 6 controls 1 to 3: one ability of the item; a click chooses it.
class CUIControlButtonInventoryAbility : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonInventoryAbility(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryAbility() override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
    // Copies the record and repaints when its icon differs from the stored one.
    void SetButtonData(const CButtonData& data);
    // 0, 1, 2 for controls 1, 2, 3; -1 for another id.
    INT GetAbilityIndex() const;

    CButtonData m_cButtonData;
};

// ---- colour choice (CScreenInventory_Colors.cpp) ----
class CVidPalette;

// The two main-panel swatches (panel 2, controls 62 and 63): the shown character's colour of
// range 2 (62) or range 1 (63); a click opens the colour grid for that range.
class CUIControlButtonInventoryColor : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonInventoryColor(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryColor() override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // The colour range a swatch edits and shows (2 for 62, 1 for 63); 0xFF for another id.
    static BYTE GetColorRange(DWORD nId);

    CVidCell* m_pDecal;
    CVidPalette* m_pPalette;
};

// The colour grid (panel 3, controls 0 to 33): one colour each; a click chooses it and confirms.
class CUIControlButtonInventoryColorChoice : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    static constexpr DWORD CRESUI_CONTROLBUTTONID_INVENTORYCOLOR_FIRSTCOLOR = 0;
    static constexpr DWORD CRESUI_CONTROLBUTTONID_INVENTORYCOLOR_LASTCOLOR = 33;
    CUIControlButtonInventoryColorChoice(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryColorChoice() override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // The colour number of this button.
    BYTE GetColor() const;
    // The colour number of grid button nId: nId + 36 up to 30, nId - 10 for 31 to 33.
    static BYTE GetColor(DWORD nId);

    CVidCell* m_pDecal;
    CVidPalette* m_pPalette;
};

// ---- paper doll (CScreenInventory_PaperDoll.cpp) ----

// Panel 2 control 50: the shown character's body with its armour, weapon, shield and helmet in
// its colours, each part drawn from its exported bitmap while the game object's paper-doll cache
// says it is current (else exported again, or drawn from the part's two picture halves); a press
// equips the item on the cursor where its type belongs.
class CUIControlButtonInventoryPaperDoll : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    // The parts in their load order: animation part code, exported bitmap, cache entry (the
    // index).
    static constexpr INT PARTS = 4;
    static constexpr BYTE PART_CODES[PARTS] = { 0x10, 0x00, 0x20, 0x30 };
    static constexpr const char* PART_BITMAPS[PARTS] = { "PpDollWe", "PpDollBo", "PpDollSh", "PpDollHe" };

    CUIControlButtonInventoryPaperDoll(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonInventoryPaperDoll() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    // Points the cell at the shown character's picture of the part ("<name>INV", with the part's
    // palette) and answers the part's picture name in sName; FALSE when the character has no such
    // part.
    BOOL LoadPart(CVidCell& cell, CString& sName, BYTE nPart);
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
