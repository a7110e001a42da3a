// InventoryPopupPanels: the inventory screen's panels 0 to 6 made by hand for the tests of its
// popup controls: the side bar and portraits, the main panel with one item place (the given
// control), its labels and the two colour swatches, the colour grid, the split popup, the item
// description and the ability choice, each with the controls the screen refreshes.
#pragma once

#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CUIControlButton.h"
#include "CUIControlLabel.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"

// Build keeps the screen and the id for the item place, then MakePanels adds each panel to the
// screen's own UI manager and the controls to their panels. The pointers kept here let a test
// reach single controls without a lookup; they are null until Build has run. Nothing in the struct
// deletes a control or panel, so the pointers must not be used once the manager has let its panels
// go. Build removes nothing first, so a second call on the same screen would add the same panel
// ids again.
struct InventoryPopupPanels {
    CScreenInventory* m_pInventory = nullptr;
    DWORD m_nStackControl = 30;
    CUIControlButtonInventoryQuantityIcon* m_pQuantityIcon = nullptr;
    CUIControlButtonInventoryQuantityChange* m_pMore = nullptr;
    CUIControlEditInventoryQuantity* m_pEdit = nullptr;
    CUIControlButtonInventoryDescriptionIcon* m_pDescriptionIcon = nullptr;
    CUIControlButtonInventoryDescriptionPicture* m_pPicture = nullptr;
    CUIControlTextDisplay* m_pText = nullptr;
    CUIControlButtonInventoryAbility* m_pAbilities[3] = {};
    CUIControlButtonInventoryColor* m_pSwatches[2] = {};
    CUIControlButtonInventoryColorChoice* m_pGrid[34] = {};

    // The screen is kept by pointer and must outlive the use of this struct. The given id always
    // replaces the default of 30; it must differ from 62 and 63, which the swatches take on the
    // same panel.
    void Build(CScreenInventory& screen, DWORD nStackControl)
    {
        m_pInventory = &screen;
        m_nStackControl = nStackControl;
        MakePanels();
    }

    // Needs m_pInventory, so it can run only after Build has set it.
    CUIPanel* AddPanel(DWORD nId)
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        CHU_PANEL info;
        info.nId = nId;
        info.nWidth = 640;
        info.nHeight = 480;
        CUIPanel* pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(pPanel);
        return pPanel;
    }
    // T needs a constructor taking the panel and a button record. The id sets the place: 40 wide
    // every 50, so id 3 covers x 150 to 189 and no two ids overlap. From id 13 (x 650) on, a
    // button starts beyond the panel's width of 640.
    template <class T> static T* AddButton(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = static_cast<WORD>(50 * nId);
        record.nWidth = 40;
        record.nHeight = 40;
        T* pButton = new T(pPanel, &record);
        pPanel->AddControl(pButton);
        return pButton;
    }
    // Labels on one panel all share the same place, so they can be told apart by id but not by
    // position.
    static void AddLabel(CUIPanel* pPanel, DWORD nId)
    {
        CHU_CONTROL_LABEL label {};
        label.nId = nId;
        label.y = 300;
        label.nWidth = 300;
        label.nHeight = 8;
        label.strText = 0xFFFFFFFF;
        pPanel->AddControl(new CUIControlLabel(pPanel, &label));
    }

    void MakePanels()
    {
        CUIManager& manager = m_pInventory->m_cUIManager;
        // No layout resource is read here, so the loaded flag is set by hand.
        manager.m_bLoaded = TRUE;
        // The side bar (screen buttons 0 to 8) and the six portraits.
        for (DWORD nPanel : { 0u, 1u }) {
            CUIPanel* pPanel = AddPanel(nPanel);
            for (DWORD n = 0; n <= (nPanel == 0 ? 8u : 5u); n++) {
                // Written out because these constructors also take a mouse button mask and a
                // further argument, which AddButton does not pass.
                CHU_CONTROL_BUTTON record {};
                record.nId = n;
                record.x = static_cast<WORD>(40 * n);
                record.nWidth = 40;
                record.nHeight = 40;
                // Ids 0 to 7 of panel 0 become three-state buttons; its id 8 and all of panel 1
                // are plain ones.
                if (nPanel == 0 && n < 8) {
                    pPanel->AddControl(
                        new CUIControlButton3State(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0));
                } else {
                    pPanel->AddControl(
                        new CUIControlButton(pPanel, &record, CUIControlButton::MOUSE_LBUTTON, 0));
                }
            }
        }
        CUIPanel* pMain = AddPanel(2);
        // Left at the panel's corner; AddButton would put id 30 at x 1500.
        CHU_CONTROL_BUTTON slot {};
        slot.nId = m_nStackControl;
        slot.nWidth = 40;
        slot.nHeight = 40;
        pMain->AddControl(new CUIControlButtonInventorySlot(pMain, &slot));
        for (DWORD nId :
            { CScreenInventory::LABEL_NAME, CScreenInventory::LABEL_CLASS, CScreenInventory::LABEL_GOLD,
                CScreenInventory::LABEL_ARMOR_CLASS, CScreenInventory::LABEL_HIT_POINTS,
                CScreenInventory::LABEL_MAX_HIT_POINTS, CScreenInventory::LABEL_STATUS }) {
            AddLabel(pMain, nId);
        }
        m_pSwatches[0] = AddButton<CUIControlButtonInventoryColor>(pMain, 62);
        m_pSwatches[1] = AddButton<CUIControlButtonInventoryColor>(pMain, 63);
        CUIPanel* pGrid = AddPanel(3);
        for (DWORD n = 0; n <= 33; n++) {
            m_pGrid[n] = AddButton<CUIControlButtonInventoryColorChoice>(pGrid, n);
        }

        CUIPanel* pQuantity = AddPanel(4);
        m_pQuantityIcon = AddButton<CUIControlButtonInventoryQuantityIcon>(pQuantity, 0);
        AddButton<CUIControlButtonInventoryQuantityDone>(pQuantity, 2);
        m_pMore = AddButton<CUIControlButtonInventoryQuantityChange>(pQuantity, 3);
        CHU_CONTROL_EDIT edit {};
        edit.nId = 6;
        edit.y = 100;
        edit.nWidth = 60;
        edit.nHeight = 20;
        m_pEdit = new CUIControlEditInventoryQuantity(pQuantity, &edit);
        pQuantity->AddControl(m_pEdit);

        CUIPanel* pDescription = AddPanel(5);
        m_pDescriptionIcon = AddButton<CUIControlButtonInventoryDescriptionIcon>(pDescription, 2);
        m_pPicture = AddButton<CUIControlButtonInventoryDescriptionPicture>(pDescription, 7);
        AddButton<CUIControlButtonInventoryAbilities>(pDescription, 8);
        AddButton<CUIControlButtonInventoryUse>(pDescription, 9);
        CHU_CONTROL_TEXTDISPLAY text {};
        text.nId = 5;
        text.y = 200;
        text.nWidth = 200;
        text.nHeight = 4; // four lines without a font
        m_pText = new CUIControlTextDisplay(pDescription, &text, TRUE);
        pDescription->AddControl(m_pText);
        AddLabel(pDescription, 0x10000000);
        AddLabel(pDescription, 0x1000000B);

        CUIPanel* pAbility = AddPanel(6);
        // Ids start at 1 but the array at 0: button 1 is m_pAbilities[0] and its label is
        // 0x10000003.
        for (DWORD n = 1; n <= 3; n++) {
            m_pAbilities[n - 1] = AddButton<CUIControlButtonInventoryAbility>(pAbility, n);
            AddLabel(pAbility, 0x10000002 + n);
        }
        // Runs last so that the popups' controls already exist. Panels 0 to 2 are left as they
        // are; 7 to 9 are not made here, hence the null test.
        for (DWORD nPanel = 3; nPanel <= 9; nPanel++) {
            if (CUIPanel* pPanel = manager.GetPanel(nPanel)) {
                pPanel->SetControlsActive(FALSE);
            }
        }
    }
};
