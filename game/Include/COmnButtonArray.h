// COmnButtonArray: the world screen's action bar, a member of the game object.
//
// TEMPORARY stand-in (the world-screen-completion issue: the action bar): the twelve buttons'
// actions and draws are recorded in CStandInLog ("COmnButtonArray::OnLButtonPressed <n>",
// "COmnButtonArray::OnRButtonPressed <n>", "COmnButtonArray::RenderButton <x> <y> <pressed> <n>",
// "COmnButtonArray::RenderIcon <x> <y> <pressed> <n>"); the draws answer m_nRenderResult and
// m_nIconResult, and each button keeps the style flag the button control copies. It keeps the bar's
// state, saved state and pending button type for the area's pointer.
#pragma once

#include "CStandInLog.h"
#include "PlTypes.h"

class COmnButtonArray {
public:
    static constexpr INT BUTTON_COUNT = 12;

    // The action of button nButton (0-11) for the left and the right mouse button (recorded).
    void OnLButtonPressed(INT nButton) { CStandInLog::Add("COmnButtonArray::OnLButtonPressed %d", nButton); }
    void OnRButtonPressed(INT nButton) { CStandInLog::Add("COmnButtonArray::OnRButtonPressed %d", nButton); }
    // Draws the button's background / icon at a screen position, clipped; 0 when nothing was drawn.
    BOOL RenderButton(const POINT& pt, const RECT& /*rClip*/, BOOL bPressed, INT nButton)
    {
        CStandInLog::Add("COmnButtonArray::RenderButton %ld %ld %d %d", static_cast<long>(pt.x),
            static_cast<long>(pt.y), bPressed ? 1 : 0, nButton);
        return m_nRenderResult;
    }
    BOOL RenderIcon(const POINT& pt, const RECT& /*rClip*/, BOOL bPressed, INT nButton)
    {
        CStandInLog::Add("COmnButtonArray::RenderIcon %ld %ld %d %d", static_cast<long>(pt.x),
            static_cast<long>(pt.y), bPressed ? 1 : 0, nButton);
        return m_nIconResult;
    }
    // The style flag of button nButton (FALSE outside 0-11).
    BOOL GetSepia(INT nButton) const
    {
        return (nButton >= 0 && nButton < BUTTON_COUNT) ? m_abSepia[nButton] : FALSE;
    }

    // The button-set state (0 until one is set) and the saved one; the button type whose targeting
    // action is pending (100 none). ResetState re-applies the saved state (else the current one),
    // RefreshState the current one (both recorded: "COmnButtonArray::ResetState",
    // "COmnButtonArray::RefreshState").
    void ResetState()
    {
        CStandInLog::Add("COmnButtonArray::ResetState");
        if (m_nSavedState != 0) {
            m_nState = m_nSavedState;
        }
    }
    void RefreshState() { CStandInLog::Add("COmnButtonArray::RefreshState"); }
    INT m_nState = 0;
    INT m_nSavedState = 0;
    INT m_nSelectedType = 100;

    // ---- game session ----
    // Assigns the twelve buttons for a bar state (recorded: "COmnButtonArray::SetState <state>").
    void SetState(BYTE nState)
    {
        CStandInLog::Add("COmnButtonArray::SetState %d", static_cast<int>(nState));
        m_nState = nState;
    }
    // The pressed button (100: none).
    DWORD m_nButtonPressed = 100;
    // ---- end game session ----

    // Test controls.
    BOOL m_nRenderResult = TRUE;
    BOOL m_nIconResult = TRUE;
    BOOL m_abSepia[BUTTON_COUNT] = {};
};
