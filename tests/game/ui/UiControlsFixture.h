// UiControlsFixture: a started application with an active screen, for the tests of the buttons,
// the slider and the label. Controls are built from parsed records on a panel the test owns (the
// panel deletes them) and drawn alone with a clip of the whole screen; each drawing check composes
// a reference on the same back surface with the same cells and text calls at the positions the
// test works out, and compares the two pictures whole.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../shell/ScreensFixture.h"
#include "CTavrelEngine.h"
#include "CUIPanel.h"
#include "UIControlInfo.h"

class CUIControlBase;
class CVidMode;

class UiControlsFixture : public ScreensFixture {
protected:
    // The value the back surface is filled with before each picture ("nothing drawn").
    static constexpr WORD SENTINEL = 0x1234;

    void TearDown() override;

    // Starts the application with the resources written so far and activates a plain screen.
    void StartScreen();
    CUIManager& Manager() { return m_pEngine->m_cUIManager; }
    // A panel at (x, y) of the given size, owned by the test.
    CUIPanel* MakePanel(WORD x, WORD y, WORD nWidth = 640, WORD nHeight = 480);

    // Records of each kind with the common part set.
    static CHU_CONTROL_BUTTON ButtonRecord(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const char* szBam);
    static CHU_CONTROL_LABEL LabelRecord(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const char* szFont,
        WORD nFlags);

    // The back surface after the control's Render(TRUE) on a sentinel fill, and Render's result.
    std::vector<WORD> Draw(CUIControlBase* pControl, BOOL* pResult = nullptr);
    // The back surface after draw(mode) inside a lock of the whole screen on a sentinel fill.
    std::vector<WORD> Compose(const std::function<void(CVidMode*)>& draw);
    // The whole back surface.
    std::vector<WORD> Snapshot();
    // The first pixel where two pictures differ, as text ("" when equal).
    static std::string FirstDifference(const std::vector<WORD>& a, const std::vector<WORD>& b);

    std::unique_ptr<CTavrelEngine> m_pEngine;
    std::vector<std::unique_ptr<CUIPanel>> m_aPanels;
};

// The whole screen, for clips.
constexpr RECT UI_SCREEN = { 0, 0, 640, 480 };
