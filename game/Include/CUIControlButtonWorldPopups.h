// The world screen's clock, the dialog bar's continue button and the controls of the party
// choice (panels 24 / 16), the party death panel (17) and the error popup (25 / 26). Their work is
// done by operations of the world screen that they call.
//
// Threads: clicks and the clock's tooltip step run on the game-loop thread, drawing on the main
// thread under the UI manager's render lock; the clock's cells change under that lock too.
#pragma once

#include <atomic>

#include "CUIControlButton.h"
#include "CVidCell.h"

class CUIControlButtonWorldClock : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldClock(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldClock() override;

    // The tooltip's timing and the clock's animation; a repaint when the clock runs and once when
    // it stops. The selected state keeps whether the clock ran at the last step.
    void ActivateToolTip(BOOL bOver) override;
    void DisplayToolTip() override;
    BOOL Render(BOOL bForce) override;
    void OnLButtonClick(int x, int y) override;

    // The frames for a game time: the dial shows the hour of the day (0 to 23).
    static SHORT DialFrame(DWORD nGameTime);

    CVidCell m_vcGear;
    CVidCell m_vcDial;
    CVidCell m_vcPen;
};

class CUIControlButtonWorldContinue : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldContinue(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldContinue() override;

    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldChoicePortrait : public CUIControlButton3State {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldChoicePortrait(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldChoicePortrait() override;

    BOOL Render(BOOL bForce) override;
    void DisplayToolTip() override;
    void OnLButtonClick(int x, int y) override;

    // What the last Render drew: the portrait's name ("" none), whether it was grey (a dead
    // candidate), framed (selected) and shaded (disabled).
    CResRef m_drawnPortrait;
    BOOL m_bDrawnGrey = FALSE;
    BOOL m_bDrawnFrame = FALSE;
    BOOL m_bDrawnShade = FALSE;
};

class CUIControlButtonWorldChoiceDone : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldChoiceDone(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldChoiceDone() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldChoiceRemove : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldChoiceRemove(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldChoiceRemove() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldDeathLoad : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldDeathLoad(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldDeathLoad() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldDeathQuit : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldDeathQuit(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldDeathQuit() override;
    void OnLButtonClick(int x, int y) override;
};

class CUIControlButtonWorldError : public CUIControlButton {
public:
    using Record = CHU_CONTROL_BUTTON;
    CUIControlButtonWorldError(CUIPanel* pPanel, const CHU_CONTROL_BUTTON* pControlInfo);
    ~CUIControlButtonWorldError() override;
    // The answer (control id - 1) to the world screen.
    void OnLButtonClick(int x, int y) override;
};
