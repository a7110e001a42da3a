// The control factory behind a loaded layout: the manager reads a CHU with the world screen's set
// name through the resource manager, and each panel holds exactly the controls its keys give.
#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CUIControlBase.h"
#include "CUIControlTextDisplay.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "ErrLogCapture.h"
#include "UiArt.h"
#include "UiFonts.h"
#include "UiTestBed.h"

namespace {

std::string ClassOf(const CUIControlBase* pControl)
{
    if (pControl == nullptr) {
        return "";
    }
    int status = 0;
    char* sz = abi::__cxa_demangle(typeid(*pControl).name(), nullptr, nullptr, &status);
    std::string s = status == 0 && sz != nullptr ? sz : typeid(*pControl).name();
    free(sz);
    return s;
}

std::vector<BYTE> Layout()
{
    CHU_BUTTON_DESC button;
    button.sBam = "UIBTN";
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    CHU_LABEL_DESC label;
    label.sFont = UiFonts::MONO12;
    CHU_LABEL_DESC labelWithoutFont;
    CHU_TEXTDISPLAY_DESC text;
    text.sTextFont = UiFonts::MONO12;
    text.sInitialsFont = UiFonts::MONO12;
    text.nScrollBarId = 2;
    CHU_TEXTDISPLAY_DESC textNoBam = text;
    textNoBam.sTextFont = "NOFONT";
    CHU_SCROLLBAR_DESC bar;
    bar.sBam = "UISCRL";
    bar.nFrameUpPressed = 1;
    bar.nFrameDown = 2;
    bar.nFrameDownPressed = 3;
    bar.nFrameTrough = 4;
    bar.nFrameKnob = 5;
    bar.nTextDisplayId = 1;

    ChuBuilder chu;
    // The action bar: buttons, toggles, an id without an entry, labels.
    chu.Panel(3, 0, 420, 640, 60)
        .Button(0, 0, 0, 40, 40, button)
        .Button(60, 600, 0, 20, 20, button)
        .Button(61, 620, 0, 20, 20, button, 1)
        .Button(99, 50, 0, 40, 40, button)
        .Label(0x10000001, 100, 0, 100, 20, label)
        .Label(0x10000002, 100, 20, 100, 20, labelWithoutFont);
    // The small message window with a display whose font is no BAM.
    chu.Panel(4, 0, 400, 640, 80).TextDisplay(3, 0, 0, 300, 60, textNoBam);
    // A message window variant: its display at control 3 shares another's lines.
    chu.Panel(13, 0, 200, 640, 200)
        .Button(0, 0, 0, 20, 20, button)
        .ScrollBar(2, 620, 0, 12, 100, bar)
        .TextDisplay(3, 0, 0, 300, 100, text)
        .ScrollBar(4, 620, 100, 12, 100, bar);
    // A panel without a table.
    chu.Panel(50, 0, 0, 100, 100).Button(0, 0, 0, 40, 40, button);
    // The variant whose display keeps its own lines; last in the file, a scroll bar whose record
    // ends one byte before its last field with the data.
    chu.Panel(14, 0, 200, 640, 200)
        .TextDisplay(3, 0, 0, 300, 100, text)
        .Raw(8, 620, 0, 12, 100, ChuBuilder::TYPE_SCROLLBAR,
            std::vector<BYTE>(CHU_SCROLLBAR_SIZE - CHU_CONTROL_COMMON_SIZE - 1, 0));
    return chu.Bytes();
}

TEST(CreateUIControlLoadTest, ALoadedLayoutHoldsTheControlsItsKeysGive)
{
    UiTestBed bed;
    bed.Override("GUIW08.CHU", Layout());
    bed.Override("UIBTN.BAM", UiArt::Button(40, 40).Bam());
    bed.Override("UISCRL.BAM", UiArt::ScrollBar().Bam());
    bed.Override("UIMONO12.BAM", UiFonts::Mono12().Bam());
    bed.Start();
    ErrLogCapture log;
    bed.Load("guiw08");
    ASSERT_TRUE(bed.Manager().m_bLoaded);

    struct Case {
        DWORD nPanel;
        DWORD nId;
        const char* szClass; // "" for no control
    };
    const Case cases[] = {
        { 3, 0, "CUIControlButtonWorldAction" },
        { 3, 60, "CUIControlButtonWorldSideBarToggle" },
        { 3, 61, "CUIControlButtonWorldSideBarToggle" },
        { 3, 99, "" }, // no entry: the warning, no control
        { 3, 0x10000001, "CUIControlLabel" },
        { 3, 0x10000002, "" }, // a label without a text font
        { 13, 0, "CUIControlButtonWorldMessageToVariant3" },
        { 13, 2, "CUIControlScrollBar" },
        { 13, 3, "CUIControlTextDisplay" },
        { 13, 4, "CUIControlScrollBar" },
        { 14, 3, "CUIControlTextDisplay" },
        { 4, 3, "" }, // its text font names no BAM
        { 14, 8, "" }, // one byte short of a scroll bar
        { 50, 0, "" },
    };
    for (const Case& c : cases) {
        CUIPanel* pPanel = bed.Manager().GetPanel(c.nPanel);
        ASSERT_NE(pPanel, nullptr) << c.nPanel;
        EXPECT_EQ(ClassOf(pPanel->GetControl(c.nId)), c.szClass) << c.nPanel << "/" << c.nId;
    }
    // Control 3 of panel 13 shows another display's lines; that of panel 14 keeps its own.
    auto* pShared = dynamic_cast<CUIControlTextDisplay*>(bed.Manager().GetPanel(13)->GetControl(3));
    auto* pOwn = dynamic_cast<CUIControlTextDisplay*>(bed.Manager().GetPanel(14)->GetControl(3));
    ASSERT_NE(pShared, nullptr);
    ASSERT_NE(pOwn, nullptr);
    EXPECT_FALSE(pShared->m_bOwnStrings);
    EXPECT_EQ(pShared->m_plstStrings, nullptr);
    EXPECT_TRUE(pOwn->m_bOwnStrings);
    EXPECT_NE(pOwn->m_plstStrings, nullptr);
    // One line each for the two fonts and the short record; none for the ids without an entry.
    std::string sLog = log.NewText();
    EXPECT_EQ(log.NewLines(), 3) << sLog;
    EXPECT_NE(sLog.find("GUIW08.CHU panel 14 control 8:"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("GUIW08.CHU panel 3 control 268435458:"), std::string::npos) << sLog;
    EXPECT_NE(sLog.find("GUIW08.CHU panel 4 control 3:"), std::string::npos) << sLog;
}

}
