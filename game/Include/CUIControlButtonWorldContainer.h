// The controls of the world screen's container panel (panel 8): the container's item cells
// (controls 0-5, three to a row), the user's backpack cells (controls 10-13, two to a row), the
// picture of the container kind (50), the close button (51) and the two grids' scroll bars (52
// scrolls the container grid, 53 the backpack grid). A click on a cell moves its item at once to
// the other side.
//
// Threads: clicks and scrolling run on the game-loop thread, drawing on the main thread under
// the UI manager's render lock; the cells read the items with THREAD_SYNCH access, one attempt
// per frame (the game loop takes the render lock while it holds objects, so a frame that waited
// for an object under that lock would hold both threads for good).
#pragma once

#include "CResRef.h"
#include "CUIControlButton.h"
#include "CUIControlScrollBar.h"
#include "CVidCell.h"

class CUIControlButtonWorldContainerSlot : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldContainerSlot(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldContainerSlot() override;

    // As the base button's press, without its sound.
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonClick(int x, int y) override;
    BOOL Render(BOOL bForce) override;

    // Container cells are controls 0 to 5, backpack cells 10 to 13.
    BOOL IsContainerCell() const { return m_nID < 10; }
    // The slot a cell shows for the grids' first rows: container slot id + 3 x top row; backpack
    // slot id + 8 + 2 x top row (18 to 33).
    static SHORT ContainerSlot(DWORD nId, INT nTopRow) { return static_cast<SHORT>(nId + 3 * nTopRow); }
    static SHORT BackpackSlot(DWORD nId, INT nTopRow) { return static_cast<SHORT>(nId + 8 + 2 * nTopRow); }

    CVidCell m_vcUnidentified;
    CVidCell m_vcUnusable;

    // What the cell drew last, and for which owner (container or user) and slot. While the game
    // loop holds the owner, the cell draws this again and asks for another frame.
    enum Overlay : BYTE { OVERLAY_NONE, OVERLAY_UNIDENTIFIED, OVERLAY_UNUSABLE };
    LONG m_nDrawnOwner = -1;
    SHORT m_nDrawnSlot = -1;
    CResRef m_drawnIcon;
    WORD m_nDrawnCount = 0;
    STRREF m_drawnName = static_cast<STRREF>(-1);
    Overlay m_nDrawnOverlay = OVERLAY_NONE;

private:
    void TakeFromContainer();
    void PutIntoContainer();
    // The owner's slot read under one THREAD_SYNCH share (FALSE, nothing read: the game loop holds
    // the owner).
    BOOL ReadSlot(LONG nOwner, SHORT nSlot, SHORT nPortrait);
};

class CUIControlButtonWorldContainerIcon : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldContainerIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldContainerIcon() override;

    // The BAM of the container kind (empty: nothing drawn).
    void SetIcon(const char* szResRef);
    BOOL Render(BOOL bForce) override;

    CResRef m_iconResRef;
    CVidCell m_vcIcon;
};

class CUIControlButtonWorldContainerClose : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldContainerClose(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldContainerClose() override;

    // Closes the panel under the render lock, so it is not drawn while it is torn down.
    void OnLButtonClick(int x, int y) override;
};

class CUIControlScrollBarWorldContainer : public CUIControlScrollBar {
public:
    using Record = CHU_CONTROL_SCROLLBAR;
    CUIControlScrollBarWorldContainer(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarWorldContainer() override;

    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;

    // The highest top row of the grid: the container's row count itself (both visible rows may
    // lie below its last items), 6 for the backpack.
    INT GetMaxTopRow();
    // Sets the grid's top row, repaints its cells and places the knob.
    void SetTopRow(INT nTop);
    INT GetTopRow();
    // Places the knob for the grid's current top row.
    void Adjust();
};
