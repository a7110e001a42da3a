// CUIControlButton and its generic variants.
//
// CUIControlButton: a BAM image with normal, pressed and disabled frames and an optional
// word-wrapped text, reacting to the left and/or right mouse button, with click slots for the
// subclasses. CUIControlButton3State has a selected state; CUIControlButtonPress acts when pressed
// and repeats while held; CUIControlButtonIcon shows an icon BAM given at run time;
// CUIControlButtonAnimation plays a BAM animation on the interface tick.
#pragma once

#include <atomic>

#include "CResRef.h"
#include "CUIControlBase.h"
#include "CVidCell.h"
#include "CVidFont.h"

class CVidMode;

class CUIControlButton : public CUIControlBase {
public:
    // Mouse-button mask bits.
    static constexpr BYTE MOUSE_LBUTTON = 1;
    static constexpr BYTE MOUSE_RBUTTON = 2;

    // Asserts "panel != NULL && controlInfo != NULL".
    CUIControlButton(
        CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags);
    ~CUIControlButton() override;

    void KillFocus() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    BOOL OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;
    // Click slots, empty here: subclasses put their actions there.
    virtual void OnLButtonClick(int x, int y);
    virtual void OnLButtonDoubleClick(int x, int y);
    virtual void OnRButtonClick(int x, int y);
    // Upper-cases a text without capitals (unless flag 0x20), wraps it into the button's lines
    // and repaints.
    virtual void SetText(CString sText);

    void SetEnabled(BOOL bEnabled);
    BOOL GetEnabled() const { return m_bEnabled; }
    void SetUsable(BOOL bUsable);
    // The text margin: 2, or 4 at double size.
    int GetTextMargin() const;
    // The frame of m_vidCell that the next Render shows. Input handlers run on the game-loop thread
    // while Render runs on the main thread: the frame is kept here and handed to the cell by Render,
    // so frame changes go through SetFrame (a direct m_vidCell.SetFrame is overwritten).
    void SetFrame(WORD nFrame) { m_nFrame.store(nFrame, std::memory_order_relaxed); }
    WORD GetFrame() const { return m_nFrame.load(std::memory_order_relaxed); }
    // The manager's double-size flag (FALSE without a manager).
    BOOL IsDoubleSize() const;

protected:
    // The shared part of the two presses: the pressed look, the capture of that kind, the tooltip
    // blocked for this button and the interface sound.
    void Press(BYTE nCaptureType, const char* szSound);
    // Plays an interface sound through the screen.
    void PlaySound(const char* szSound);
    // Draws the cell's current frame into the locked rectangle at (x, y) (relative to the lock),
    // clipped to rClip; a missing or failed image is logged once per button and resource.
    void RenderCell(CVidMode* pVidMode, CVidCell& cell, const CResRef& cName, int x, int y, const RECT& rClip,
        DWORD dwFlags);
    // One log line for an image that cannot be drawn (once per button).
    void LogImageFailure(const CResRef& cResRef);
    // The screen rectangle cut to m_rClip; FALSE when nothing of it is left.
    BOOL GetDrawRect(RECT& rDraw) const;
    // The render-protocol checks of Render: FALSE when nothing is to be drawn; the counter is
    // decremented when above 0.
    BOOL BeginRender(BOOL bForce);

public:

    CVidCell m_vidCell;
    // Frame numbers, sepia look and the three-state frames are read by Render on the main thread
    // and may be changed by screens and subclasses on the game-loop thread: relaxed atomics.
    std::atomic<WORD> m_nNormalFrame;
    std::atomic<WORD> m_nPressedFrame;
    std::atomic<WORD> m_nDisabledFrame;
    std::atomic<SHORT> m_nRenderCount;
    std::atomic<BOOL> m_bPressed;
    BYTE m_nMouseButtons;
    CString* m_pText; // m_nMaxTextLines lines
    CVidFont m_cVidFont;
    POINT m_ptPressedShift;
    std::atomic<BOOL> m_bEnabled;
    int m_nTextLines; // int, not BYTE: see the counter widths
    std::atomic<BOOL> m_bSepia;
    std::atomic<BOOL> m_bUsable;
    WORD m_nTextFlags;
    int m_nMaxTextLines;
    BYTE m_nButtonFlags;
    POINT m_ptAnchor;
    std::atomic<WORD> m_nFrame; // see SetFrame
    BOOL m_bImageFailureLogged;
    CResRef m_cResBam; // the record's BAM name (for the log)
};

class CUIControlButton3State : public CUIControlButton {
public:
    CUIControlButton3State(
        CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo, BYTE nMouseButtons, BYTE nControlFlags);
    ~CUIControlButton3State() override;

    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;

    // Shows the button selected or not, and repaints it when that changes.
    virtual void SetSelected(BOOL bSelected);
    BOOL GetSelected() const { return m_bSelected; }

    std::atomic<WORD> m_nSelectedFrame;
    std::atomic<WORD> m_nUnselectedFrame;
    std::atomic<BOOL> m_bSelected;
};

class CUIControlButtonPress : public CUIControlButton {
public:
    CUIControlButtonPress(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonPress() override;

    void KillFocus() override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    void ActivateToolTip(BOOL bOver) override;
    // The action, at the press and then repeated while held; every subclass supplies it.
    virtual void OnLButtonPressed() = 0;

    int m_nRepeatCount;
};

class CUIControlButtonIcon : public CUIControlButton {
public:
    CUIControlButtonIcon(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonIcon() override;

    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL Render(BOOL bForce) override;
    void SetIcon(const CResRef& cResIcon);

    CResRef m_cResIcon;
};

class CUIControlButtonAnimation : public CUIControlButton {
public:
    CUIControlButtonAnimation(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonAnimation() override;

    void ActivateToolTip(BOOL bOver) override;
    BOOL Render(BOOL bForce) override;
    void SetAnimation(const CResRef& cResAnimation);
    void Play();
    void Stop();

    CVidCell m_cVidCellAnimation;
    std::atomic<BOOL> m_bPlaying;
    CResRef m_cResAnimation; // the name given to SetAnimation (for the log)
};
