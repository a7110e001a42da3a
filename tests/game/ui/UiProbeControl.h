// UiProbeControl: a control for the framework's own tests. It records every slot the panel and
// the manager call, answers presses as told, follows the common render protocol and draws a flat
// rectangle of its colour over its area (clipped to m_rClip).
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "CUIControlBase.h"
#include "CUIManager.h"
#include "CUIPanel.h"

class UiProbeControl : public CUIControlBase {
public:
    // A control record with only the placement fields set.
    static CHU_CONTROL Record(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, BYTE nFlags = 0);

    UiProbeControl(CUIPanel* pPanel, const CHU_CONTROL& record, std::vector<std::string>* pLog);

    // Adds a probe to the panel and returns it. bDraw is set before the panel holds the probe, so
    // a frame drawn on another thread never sees it change.
    static UiProbeControl* Add(CUIPanel* pPanel, DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight,
        std::vector<std::string>* pLog, BYTE nFlags = 0, BOOL bDraw = FALSE);

    void KillFocus() override;
    void SetFocus() override;
    void OnMouseMove(int x, int y) override;
    BOOL OnLButtonDown(int x, int y) override;
    void OnLButtonUp(int x, int y) override;
    BOOL OnLButtonDblClk(int x, int y) override;
    BOOL OnRButtonDown(int x, int y) override;
    void OnRButtonUp(int x, int y) override;
    void OnKeyDown(WORD nKey) override;
    void ActivateToolTip(BOOL bOver) override;
    void ResetToolTip() override;
    void InvalidateRect() override;
    BOOL Render(BOOL bForce) override;
    BOOL NeedRender() override;

    // The answer of the press slots; the capture a press takes (-1 none); whether a release
    // hands the capture to m_pHandOver.
    BOOL m_bTakePress = TRUE;
    int m_nCaptureOnPress = -1;
    UiProbeControl* m_pHandOver = nullptr;
    // While set, a left press outside the text area drops a keyboard capture (as an edit field
    // does).
    BOOL m_bDropKeyboardOnPress = FALSE;
    // The colour drawn (X8R8G8B8 as stored), and whether Render draws at all.
    DWORD m_nColour = 0x00336699;
    BOOL m_bDraw = FALSE;
    std::atomic<SHORT> m_nRenderCount { 0 };
    // The clips of the draws so far.
    std::vector<RECT> m_aDraws;

private:
    void Log(const std::string& sEntry);
    std::vector<std::string>* m_pLog;
};
