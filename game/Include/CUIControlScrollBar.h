// CUIControlScrollBar: the vertical scroll bar linked to a text display (or, as
// CUIControlScrollBarSimple, to a multi-line edit field) of its panel.
//
// Drawn from one BAM: an up arrow at the top, a trough tiled from one frame, a down arrow at the
// bottom and a knob sliding in the trough. The arrows are CUIControlScrollBarButton controls owned
// by the scroll bar (not in the panel's list): a press scrolls one smooth line and repeats from the
// 20th tick while held. A trough click pages by the side of the knob; dragging the knob moves the
// linked control with it. The linked control keeps the knob in step through AdjustScrollBar.
// Subclasses replace the hooks OnKnobMoved .. OnPageDown to scroll something else.
//
// The linked id is resolved at each use and checked for its kind; an id naming no control or
// another kind makes the hooks do nothing. The knob position and the drag state, which Render
// reads on the main thread, are atomics.
#pragma once

#include <atomic>

#include "CUIControlBase.h"
#include "CUIControlButton.h"
#include "CVidCell.h"

class CUIControlScrollBar;
class CUIControlTextDisplay;
class CUIControlEditMultiLine;
class CVidMode;

class CUIControlScrollBarButton : public CUIControlButton {
public:
    // nArrow: 1 the up arrow, 2 the down arrow.
    CUIControlScrollBarButton(
        CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, CUIControlScrollBar* pScrollBar, BYTE nArrow);
    ~CUIControlScrollBarButton() override;

    void KillFocus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void ActivateToolTip(BOOL bOver) override;
    // Draws the arrow's current frame at (x, y) of the locked rectangle within rClip.
    void RenderArrow(CVidMode* pVidMode, int x, int y, const RECT& rClip, DWORD dwFlags);

    CUIControlScrollBar* m_pScrollBar;
    BYTE m_nArrow;
    int m_nRepeat; // ticks since the press, 0 when released; 20: repeating
    BOOL m_bRenderFailLogged;
};

class CUIControlScrollBar : public CUIControlBase {
public:
    // Ticks an arrow is held before it repeats.
    static constexpr int REPEAT_DELAY = 20;

    CUIControlScrollBar(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBar() override;

    void KillFocus() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    void ActivateToolTip(BOOL bOver) override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // Pages up or down by the side of the knob.
    virtual void OnTroughClick(int x, int y);
    // Hooks acting on the linked text display.
    virtual void OnKnobMoved();
    virtual void OnLineUp();
    virtual void OnLineDown();
    virtual void OnArrowReleased(BYTE nArrow);
    virtual void OnPageUp(DWORD nLines);
    virtual void OnPageDown(DWORD nLines);

    // Places the knob for (first line, total lines, visible lines); nothing while it is dragged.
    void AdjustScrollBar(int nTop, int nTotal, int nVisible);

    // The linked control as a text display (NULL when none or another kind).
    CUIControlTextDisplay* GetTextDisplay();
    // Whether the panel point lies on the knob (right and bottom edges excluded).
    BOOL IsOnKnob(int x, int y) const;
    int GetUpArrowHeight() const;

    std::atomic<SHORT> m_nRenderCount;
    DWORD m_nScrollControlId; // the linked control, -1 none
    CVidCell m_vcScrollBar;
    WORD m_nSequence;
    WORD m_nTroughFrame;
    WORD m_nKnobFrame;
    CUIControlScrollBarButton* m_pUpButton;
    CUIControlScrollBarButton* m_pDownButton;
    int m_nTroughHeight;
    int m_nKnobRange; // at least 1
    std::atomic<int> m_nKnobPos;
    std::atomic<BOOL> m_bDragging;
    int m_nDragOffset;
    int m_nKnobWidth;
    int m_nKnobHeight;
    BOOL m_bRenderFailLogged;

protected:
    // The knob goes back to 0 after a drag when the linked control has nothing to scroll.
    virtual BOOL LinkedHasNothingToScroll();
    // The shared part of OnLButtonUp after the knob check.
    void EndPressAt(int x, int y);
    void LogRenderFailure();
};

// The scroll bar of a multi-line edit field.
class CUIControlScrollBarSimple : public CUIControlScrollBar {
public:
    CUIControlScrollBarSimple(CUIPanel* pPanel, const CHU_CONTROL_SCROLLBAR* pControlInfo);
    ~CUIControlScrollBarSimple() override;

    void OnLButtonUp(int x, int y) override;
    void OnKnobMoved() override;
    void OnLineUp() override;
    void OnLineDown() override;
    void OnArrowReleased(BYTE nArrow) override;
    void OnPageUp(DWORD nLines) override;
    void OnPageDown(DWORD nLines) override;

    // The linked control as a multi-line edit field (NULL when none or another kind).
    CUIControlEditMultiLine* GetEditField();
};
