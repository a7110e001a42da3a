// The parsed control records the constructors take: a layout written by the tests' builder reads
// back field by field through the common and kind readers, and a record too short for its kind is
// refused whole.
#include "UIControlInfo.h"

#include <gtest/gtest.h>

#include "ChuBuilder.h"
#include "../rules/PlacedRecord.h"

namespace {

using CUIControlInfoPlacedUI = CPlacedRecord<CResUI>;

TEST(UIControlInfoTest, BuilderLayoutsReadBackThroughTheKindReaders)
{
    CHU_BUTTON_DESC button;
    button.sBam = "UIBTN";
    button.nSequence = 1;
    button.nTextFlags = 0x12;
    button.nFrameNormal = 0;
    button.nFramePressed = 1;
    button.nFrameDisabled = 3;
    button.nAnchorX = 300;
    button.nAnchorY = 20;
    CHU_LABEL_DESC label;
    label.strText = 123;
    label.sFont = "UIMONO12";
    label.rgbText = 0x00FF00;
    label.nFlags = 0x0011;
    ChuBuilder chu;
    chu.Panel(4, 10, 20, 200, 100, "UIBACK", 1)
        .Button(7, 1, 2, 100, 40, button, 1)
        .Label(0x10000000, 5, 6, 60, 24, label)
        .Raw(9, 0, 0, 10, 10, ChuBuilder::TYPE_BUTTON, { 'A', 'B' });

    CUIControlInfoPlacedUI res(chu.Bytes());
    ASSERT_TRUE(res.Parse(res.m_pData));
    const CHU_PANEL panel = ReadChuPanel(res.GetPanel(0));
    EXPECT_EQ(panel.nId, 4);
    EXPECT_EQ(panel.x, 10);
    EXPECT_EQ(panel.nHeight, 100);
    EXPECT_EQ(panel.nBackgroundKind, 1);
    EXPECT_EQ(panel.nFlags, 1);
    EXPECT_STREQ(static_cast<const char*>(panel.refMosaic.GetResRefStr()), "UIBACK");

    CHU_CONTROL_BUTTON b;
    ASSERT_TRUE(ReadChuControlButton(res.GetControl(0, 0), b));
    EXPECT_EQ(b.nId, 7u);
    EXPECT_EQ(b.nWidth, 100);
    EXPECT_EQ(b.CHU_CONTROL::nFlags, 1);
    EXPECT_EQ(b.nTextFlags, 0x12);
    EXPECT_EQ(b.nFrameDisabled, 3);
    EXPECT_EQ(b.nAnchorX, 300);
    EXPECT_STREQ(static_cast<const char*>(b.refBam.GetResRefStr()), "UIBTN");

    CHU_CONTROL_LABEL l;
    ASSERT_TRUE(ReadChuControlLabel(res.GetControl(0, 1), l));
    EXPECT_EQ(l.nId, 0x10000000u);
    EXPECT_EQ(l.strText, 123u);
    // The label's own flags and the common part's flag byte share a name: qualify.
    EXPECT_EQ(l.CHU_LABEL::nFlags, 0x0011);
    EXPECT_EQ(l.CHU_CONTROL::nFlags, 0);

    // The third record is two bytes past the common part: every kind refuses it, the common part
    // alone reads.
    CHU_CONTROL common;
    EXPECT_TRUE(ReadChuControl(res.GetControl(0, 2), common));
    EXPECT_EQ(common.nId, 9u);
    CHU_CONTROL_BUTTON untouched;
    untouched.nId = 77;
    EXPECT_FALSE(ReadChuControlButton(res.GetControl(0, 2), untouched));
    EXPECT_EQ(untouched.nId, 77u);
    CHU_CONTROL_SCROLLBAR bar;
    EXPECT_FALSE(ReadChuControlScrollBar(res.GetControl(0, 2), bar));
    // A control index past the panel's count is an empty view.
    EXPECT_FALSE(ReadChuControl(res.GetControl(0, 3), common));
}

} // namespace
