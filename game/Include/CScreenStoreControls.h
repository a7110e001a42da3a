// The store screen's own controls (CHU "GUISTORE").
//
// Each control reaches the screen through the application object (g_pTavrelTessel's store
// engine); a row knows its list entry from its control id and the list's top. The handlers are in
// CScreenStoreControls.cpp, the drawing of the rows, the quantity icon and the bottom buttons in
// CScreenStore_Rows.cpp.
//
// Threads: clicks and the panel refreshers run on the game loop, Render on the main thread inside
// the UI manager's render lock; every member a render reads is written under that lock.
#pragma once

#include "CItem.h"
#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlButtonPortrait.h"
#include "CUIControlEdit.h"
#include "CUIControlScrollBar.h"

class CScreenStore;
struct CScreenStoreItem;

// The store screen of the application, or NULL (asserted "pStore != NULL").
CScreenStore* StoreScreen();

// ---- item and spell rows ----

// A row of an item list (store, group or identify list): the item it shows, drawn as its icon with
// the stack and chosen-count numbers and the tints of unidentified and unusable items.
class CUIControlButtonStoreItemRow : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreItemRow(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreItemRow() override;

    BOOL Render(BOOL bForce) override;
    void OnRButtonClick(int x, int y) override;
    // NULL empties the row; an item is copied (name, use counts, wear, flags). Repaints only when
    // something changed.
    void SetItem(CItem* pItem);
    // The list entry the row shows (its index from the top and the control id), -1 on a panel the
    // row does not belong to.
    virtual INT GetIndex() const = 0;
    // The entry at GetIndex (a default entry when there is none).
    virtual void GetEntry(CScreenStoreItem& entry) const = 0;

    CItem m_item;

protected:
    DWORD PanelId() const;
};

class CUIControlButtonStoreStoreItem : public CUIControlButtonStoreItemRow {
public:
    using CUIControlButtonStoreItemRow::CUIControlButtonStoreItemRow;
    ~CUIControlButtonStoreStoreItem() override;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
    INT GetIndex() const override;
    void GetEntry(CScreenStoreItem& entry) const override;
};

class CUIControlButtonStoreGroupItem : public CUIControlButtonStoreItemRow {
public:
    using CUIControlButtonStoreItemRow::CUIControlButtonStoreItemRow;
    ~CUIControlButtonStoreGroupItem() override;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
    // A group row on panels 2 and 6, an identify row on panel 4.
    INT GetIndex() const override;
    void GetEntry(CScreenStoreItem& entry) const override;
};

// A cure row of the temple panel: the spell's icon and the unusable tint.
class CUIControlButtonStoreSpell : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreSpell(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreSpell() override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
    void OnRButtonClick(int x, int y) override;
    // Copies the spell's name; repaints when it differs.
    void SetSpell(const CResRef& cResSpell);
    INT GetIndex() const;

    CResRef m_cResSpell;
};

// The item icon of the quantity popup (popup 16, control 0), centred in the button.
class CUIControlButtonStoreQuantityIcon : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreQuantityIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreQuantityIcon() override;
    BOOL Render(BOOL bForce) override;
    void SetIcon(const CResRef& cResIcon);
    // Where an icon of nIconWidth x nIconHeight is drawn in a button at (x, y) of the given size:
    // centred when smaller, at the corner otherwise.
    static POINT IconOrigin(LONG x, LONG y, LONG nWidth, LONG nHeight, LONG nIconWidth, LONG nIconHeight);

    CResRef m_cResIcon;
};

// The party portraits (panel 1, ids 0-5): a click chooses the trading member.
class CUIControlButtonStorePortrait : public CUIControlButtonPortraitSelect {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStorePortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStorePortrait() override;
    BOOL Render(BOOL bForce) override;
};

// The bottom buttons 1-4 of the button bars: the panel of bottom button m_id - 1, drawn with that
// button's sequence.
class CUIControlButtonStoreBottom : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreBottom(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreBottom() override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;
};

// The room pictures (panel 7, ids 0-3) and the room-type buttons (ids 4-7): the room kind 1-4.
class CUIControlButtonStoreRoomPicture : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreRoomPicture(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreRoomPicture() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonStoreRoomType : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreRoomType(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreRoomType() override;
    void OnLButtonClick(int x, int y) override;
};

// ---- buttons that call one operation ----

#define STORE_ACTION_BUTTON(T)                                                                               \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);                                         \
        ~T() override;                                                                                       \
        void OnLButtonClick(int x, int y) override;                                                          \
    }
STORE_ACTION_BUTTON(CUIControlButtonStoreBuy);
STORE_ACTION_BUTTON(CUIControlButtonStoreSell);
STORE_ACTION_BUTTON(CUIControlButtonStoreCloseBag);
STORE_ACTION_BUTTON(CUIControlButtonStoreDone);
STORE_ACTION_BUTTON(CUIControlButtonStoreIdentify);
STORE_ACTION_BUTTON(CUIControlButtonStoreBuySpell);
STORE_ACTION_BUTTON(CUIControlButtonStoreSteal);
STORE_ACTION_BUTTON(CUIControlButtonStoreRentRoom);
STORE_ACTION_BUTTON(CUIControlButtonStoreBuyDrink);
STORE_ACTION_BUTTON(CUIControlButtonStoreDonate);
STORE_ACTION_BUTTON(CUIControlButtonStoreError);
STORE_ACTION_BUTTON(CUIControlButtonStoreInfoDone);
STORE_ACTION_BUTTON(CUIControlButtonStoreOpenBag);
STORE_ACTION_BUTTON(CUIControlButtonStoreQuantityCancel);
STORE_ACTION_BUTTON(CUIControlButtonStoreQuantityDone);
#undef STORE_ACTION_BUTTON

// ---- press buttons and edits ----

// The donation's steps: + 1 (id 6) while below the party gold, - 1 (id 7) while above 0.
class CUIControlButtonStoreDonationStep : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreDonationStep(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreDonationStep() override;
    void OnLButtonPressed() override;
};

// The quantity popup's steps: up (id 3) and down (id 4).
class CUIControlButtonStoreQuantityStep : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreQuantityStep(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreQuantityStep() override;
    void OnLButtonPressed() override;
};

// The donation amount: at the end of input a number from 1 to the party gold is taken.
class CUIControlEditStoreDonation : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditStoreDonation(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditStoreDonation() override;
    void KillFocus() override;
};

// The quantity: at the end of input a number from 1 to the entry's highest count is taken.
class CUIControlEditStoreQuantity : public CUIControlEdit {
public:
    using Record = CHU_CONTROL_EDIT;
    CUIControlEditStoreQuantity(CUIPanel* pPanel, const CHU_CONTROL_EDIT* pControlInfo);
    ~CUIControlEditStoreQuantity() override;
    void KillFocus() override;
};

// ---- scroll bars ----

// A list's scroll bar: arrows by one row, pages by at most the visible rows less one, the knob
// across the list; each move refreshes the main panel.
class CUIControlScrollBarStoreList : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarStoreList(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarStoreList() override;
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;
    // The knob set from the list's top and count.
    void UpdateScrollBar();

    // The top after a move of nLines rows (negative: up), for a list of nCount entries with
    // nVisible rows: between 0 and max(nCount - nVisible, 0).
    static INT TopAfterLines(INT nTop, INT nCount, INT nVisible, LONGLONG nLines);
    // The top for the knob at nPos of nRange (integer division; 0 without a range).
    static INT TopAfterKnob(INT nCount, INT nVisible, INT nPos, INT nRange);

protected:
    virtual INT GetTop(CScreenStore& store) const = 0;
    virtual INT GetCount(CScreenStore& store) const = 0;
    virtual void SetTop(CScreenStore& store, INT nTop) const = 0;
    virtual INT GetVisible() const { return 4; }

private:
    void MoveTo(INT nTop, BOOL bAlways);
};

#define STORE_LIST_SCROLLBAR(T, VISIBLE)                                                                     \
    class T : public CUIControlScrollBarStoreList {                                                          \
    public:                                                                                                  \
        using CUIControlScrollBarStoreList::CUIControlScrollBarStoreList;                                    \
        ~T() override;                                                                                       \
                                                                                                             \
    protected:                                                                                               \
        INT GetTop(CScreenStore& store) const override;                                                      \
        INT GetCount(CScreenStore& store) const override;                                                    \
        void SetTop(CScreenStore& store, INT nTop) const override;                                           \
        INT GetVisible() const override { return VISIBLE; }                                                  \
    }
STORE_LIST_SCROLLBAR(CUIControlScrollBarStoreStore, 4);
STORE_LIST_SCROLLBAR(CUIControlScrollBarStoreGroup, 4);
STORE_LIST_SCROLLBAR(CUIControlScrollBarStoreIdentify, 4);
STORE_LIST_SCROLLBAR(CUIControlScrollBarStoreSpell, 4);
STORE_LIST_SCROLLBAR(CUIControlScrollBarStoreDrink, 5);
#undef STORE_LIST_SCROLLBAR
