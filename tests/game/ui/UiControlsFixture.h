// UiControlsFixture: the interface test bed (a recording screen on a 32-bit memory back surface)
// for the tests of the buttons, the slider and the label. Controls are built from parsed records
// on panels the test owns (the panel deletes them) and drawn alone with a clip of the whole
// screen; each drawing check composes a reference on the same back surface with the same cells and
// text calls at the positions the test works out, and compares the two pictures whole.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CUIPanel.h"
#include "UIControlInfo.h"
#include "UiTestBed.h"

class CUIControlBase;
class CVidMode;

// A whole back surface, one 32-bit pixel an entry, rows tight.
using UiPicture = std::vector<DWORD>;

class UiControlsFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Before StartScreen: a loose resource file and a talk-table text.
    void Override(const std::string& sFile, const std::vector<BYTE>& aBytes) { m_bed.Override(sFile, aBytes); }
    void Text(DWORD nStrref, const std::string& sText) { m_bed.Text(nStrref, sText); }
    // Starts the application with the resources written so far and the recording screen active.
    void StartScreen() { m_bed.Start(); }
    CUIManager& Manager() { return m_bed.Manager(); }
    CVidMode* Mode() { return m_bed.Mode(); }
    // The interface sounds played since the last call, by name.
    std::vector<std::string> TakeSounds();
    // A panel at (x, y) of the given size, owned by the test.
    CUIPanel* MakePanel(WORD x, WORD y, WORD nWidth = 640, WORD nHeight = 480);

    // Records of each kind with the common part set.
    static CHU_CONTROL_BUTTON ButtonRecord(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const char* szBam);
    static CHU_CONTROL_LABEL LabelRecord(DWORD nId, WORD x, WORD y, WORD nWidth, WORD nHeight, const char* szFont,
        WORD nFlags);

    // The back surface after the control's Render(TRUE) on a sentinel fill, and Render's result.
    UiPicture Draw(CUIControlBase* pControl, BOOL* pResult = nullptr);
    // The back surface after draw(mode) inside a lock of the whole screen on a sentinel fill.
    UiPicture Compose(const std::function<void(CVidMode*)>& draw);
    // The whole back surface.
    UiPicture Snapshot();
    // The first pixel where two pictures differ, as text ("" when equal).
    std::string FirstDifference(const UiPicture& a, const UiPicture& b);

    UiTestBed m_bed;
    std::vector<std::unique_ptr<CUIPanel>> m_aPanels;
};

// The whole screen, for clips.
constexpr RECT UI_SCREEN = { 0, 0, 640, 480 };
