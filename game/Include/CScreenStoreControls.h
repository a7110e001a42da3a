// The store screen's own controls (CHU "GUISTORE").
//
// TEMPORARY (the remaining-screen-controls issue: store panels, store controls and row drawing):
// these stand-ins carry the stand-in names of the control factory. The row buttons show an
// entry's item icon with its counts and toggle their entry on a click; the action buttons call
// the store screen's operation for that button. The screen's other controls stay inert stand-ins
// (UIControlStandIns.h).
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"

class CScreenStore;

// A store or group row (panels 2, 4 and 6): the entry's icon, its stack and chosen counts.
class CUIControlButtonStoreRow : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreRow(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonStoreRow() override;

    BOOL Render(BOOL bForce) override;
    // The row's icon and counts; repaints when something changed.
    void SetRow(const CResRef& cResIcon, WORD nStack, WORD nCount);

    CResRef m_cResIcon;
    WORD m_nStack = 0;
    WORD m_nCount = 0;

protected:
    static CScreenStore* Store();
    DWORD PanelId() const;
};

class CUIControlButtonStoreStoreItem : public CUIControlButtonStoreRow {
public:
    using CUIControlButtonStoreRow::CUIControlButtonStoreRow;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
    // The store entry the row shows.
    INT GetIndex() const;
};

class CUIControlButtonStoreGroupItem : public CUIControlButtonStoreRow {
public:
    using CUIControlButtonStoreRow::CUIControlButtonStoreRow;
    void OnLButtonClick(int x, int y) override;
    void OnLButtonDoubleClick(int x, int y) override;
    // The group (panel 2, 6) or identify (panel 4) entry the row shows.
    INT GetIndex() const;
};

class CUIControlButtonStoreSpell : public CUIControlButtonStoreRow {
public:
    using CUIControlButtonStoreRow::CUIControlButtonStoreRow;
    void OnLButtonClick(int x, int y) override;
    INT GetIndex() const;
};

// The bottom buttons 1-4 of the button bars: show the panel of bottom button m_id - 1.
class CUIControlButtonStoreFunction : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreFunction(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonClick(int x, int y) override;
};

// The buttons that call one operation of the screen with a click.
#define STORE_ACTION_BUTTON(T)                                                                               \
    class T : public CUIControlButton {                                                                      \
    public:                                                                                                  \
        using Record = CHU_CONTROL_BUTTON;                                                                   \
        T(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);                                         \
        void OnLButtonClick(int x, int y) override;                                                          \
    }
STORE_ACTION_BUTTON(CUIControlButtonStoreBuySell2); // Buy
STORE_ACTION_BUTTON(CUIControlButtonStoreBuySell3); // Sell
STORE_ACTION_BUTTON(CUIControlButtonStorePanel6Control1); // Steal
STORE_ACTION_BUTTON(CUIControlButtonStoreIdentify);
STORE_ACTION_BUTTON(CUIControlButtonStoreTempleSpell); // Buy Spell
STORE_ACTION_BUTTON(CUIControlButtonStoreRentRoom);
STORE_ACTION_BUTTON(CUIControlButtonStoreDonate);
STORE_ACTION_BUTTON(CUIControlButtonStoreDone);
STORE_ACTION_BUTTON(CUIControlButtonStoreDrink);
STORE_ACTION_BUTTON(CUIControlButtonStorePopup); // the error popups' buttons
STORE_ACTION_BUTTON(CUIControlButtonStoreItemDone); // Done of the description popups
STORE_ACTION_BUTTON(CUIControlButtonStoreQuantityDone);
STORE_ACTION_BUTTON(CUIControlButtonStoreQuantityCancel);
#undef STORE_ACTION_BUTTON

// The quantity popup's steps: up (id 3) and down (id 4).
class CUIControlButtonStoreQuantityStep : public CUIControlButtonPress {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonStoreQuantityStep(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    void OnLButtonPressed() override;
};
