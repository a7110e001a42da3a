// CUIControlSlider: a horizontal slider with a fixed number of positions.
//
// A background image, a knob BAM that sits at one of m_nJumpCount positions m_nJumpWidth pixels
// apart, a clickable bar area and two notification slots for the subclasses. Screens read and
// write m_nValue (and m_bKnobEnabled) directly and then call InvalidateRect.
#pragma once

#include <atomic>

#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidMosaic.h"

class CUIControlSlider : public CUIControlBase {
public:
    // The knob rectangle grows by this much on every side for grabbing.
    static const SIZE SLIDER_GRAB_MARGIN;

    // Asserts "panel != NULL && controlInfo != NULL".
    CUIControlSlider(CUIPanel* pPanel, const CHU_CONTROL_SLIDER* pControlInfo);
    ~CUIControlSlider() override;

    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // The position changed / a change is complete; empty here.
    virtual void OnThumbChange();
    virtual void OnThumbFinalChange();

    // The position for a control-local x on the bar (or the wanted knob centre while dragging),
    // kept within 0 .. m_nJumpCount - 1; the current value with a jump width of 0.
    SHORT PositionAt(int x) const;

    CVidMosaic m_mosBackgroundSlider;
    CVidCell m_cVidCellKnob;
    WORD m_nKnobSequence;
    WORD m_nKnobFrame;
    WORD m_nKnobFrameGrabbed;
    WORD m_nKnobFrameDisabled;
    POINT m_ptKnobOffset;
    SHORT m_nJumpWidth;
    SHORT m_nJumpCount;
    RECT m_rActive;
    std::atomic<BYTE> m_bKnobEnabled;
    std::atomic<SHORT> m_nRenderCount;
    std::atomic<SHORT> m_nValue;
    std::atomic<BOOL> m_bDragging;
    BOOL m_bDragMoved;
    int m_nGrabOffset;

private:
    // Sets the render counter to the redraw count (also while inactive, as a grab does).
    void SetRenderCount();
};
