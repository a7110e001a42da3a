// Tests of the interface layout wrapper: panels and controls read back from the writer's files,
// the bounds of the accessors, the parse's refusals and the seven control kind readers.
#include "CResUI.h"

#include <gtest/gtest.h>

#include <vector>

#include "CChuWriter.h"
#include "PlacedRecord.h"

namespace {

using CPlacedUI = CPlacedRecord<CResUI>;

// Position and size follow from the id, so the read-back test needs no table: id 1 gives x 2, y 3,
// width 4, height 5. Odd ids have a tooltip.
CHU_CONTROL_DESC Control(DWORD nId, std::vector<BYTE> aBody, BYTE nType = 0)
{
    CHU_CONTROL_DESC control;
    control.nId = nId;
    // The sum is cut to 16 bits. For the id 0x0FFFFFFF the x becomes 0 and the y 1.
    control.nX = static_cast<WORD>(nId + 1);
    control.nY = static_cast<WORD>(nId + 2);
    control.nWidth = static_cast<WORD>(nId + 3);
    control.nHeight = static_cast<WORD>(nId + 4);
    control.nType = nType;
    control.nTooltip = static_cast<BYTE>(nId & 1);
    // The body is taken by value and moved on, so a temporary from one of the writer's body
    // functions is not copied again.
    control.aBody = std::move(aBody);
    return control;
}

CHU_BUTTON_DESC Button()
{
    CHU_BUTTON_DESC d;
    d.sBam = "DMBUTT";
    d.nSequence = 3;
    d.nTextFlags = 0x41;
    d.nFrameNormal = 4;
    d.nFramePressed = 5;
    d.nFrameDisabled = 6;
    d.nUnread1C = 0x77;
    // 300 is 0x012C and does not fit in one byte, so the anchor's x needs both of its byte parts.
    // 20 fits in one and leaves the other part 0.
    d.nAnchorX = 300;
    d.nAnchorY = 20;
    return d;
}

CHU_EDIT_DESC Edit()
{
    CHU_EDIT_DESC d;
    d.sMosaic[0] = "DMEDIT0";
    d.sMosaic[1] = "DMEDIT1";
    d.sMosaic[2] = "DMEDIT2";
    d.sCursor = "DMCURS";
    d.nCursorSequence = 1;
    d.nCursorFrame = 2;
    d.nTextX = 3;
    d.nTextY = 4;
    // These two words sit where the multi-line reader takes its scroll bar id from, so they differ
    // to show which one becomes the low half.
    d.nSecondX = 5;
    d.nSecondY = 6;
    d.sFont = "DMFONT";
    d.sText = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"; // 32 bytes: no terminator in the record
    d.nMaxLength = 30;
    d.nCase = 2;
    d.nInputKind = 2;
    return d;
}

// Panel 0 (id 7): a button, a slider, an edit, a text display, a label and a scroll bar; panel 1
// (id 8, flag 0x02, background kind 0): one raw record.
CHU_DESC TwoPanels()
{
    CHU_DESC desc;
    CHU_PANEL_DESC panel;
    panel.nId = 7;
    panel.nX = 10;
    panel.nY = 11;
    panel.nWidth = 640;
    panel.nHeight = 480;
    panel.nBackgroundKind = 1;
    panel.sMosaic = "DMPANEL";
    CHU_SLIDER_DESC slider;
    slider.sMosaic = "DMSLID";
    slider.sKnob = "DMKNOB";
    slider.nKnobSequence = 1;
    slider.nKnobFrame = 2;
    slider.nKnobFrameGrabbed = 3;
    slider.nKnobX = 4;
    slider.nKnobY = 5;
    slider.nJumpWidth = 6;
    slider.nPositions = 7;
    // Four different values make a changed order of the area visible. The slider reader returns
    // them in another order than given here.
    slider.aArea[0] = 10;
    slider.aArea[1] = 20;
    slider.aArea[2] = 30;
    slider.aArea[3] = 40;
    // This and the next two descriptions are filled by position, so reordering the members of
    // those structs would silently change what is written.
    CHU_TEXTDISPLAY_DESC display { "DMFONT", "DMINIT", 0x112233, 0x445566, 0x778899, 5 };
    CHU_LABEL_DESC label { 1234, "DMFONT2", 0xAABBCC, 0xDDEEFF, 0x0104 };
    CHU_SCROLLBAR_DESC bar { "DMSCROL", 1, 2, 3, 4, 5, 6, 7, 3 };
    // Each id equals the control's index in the panel, and the later loops rely on that. The types
    // run 0, 2, 1, 5, 6, 7, so the type cannot be mistaken for the index.
    panel.aControls = { Control(0, CChuWriter::ButtonBody(Button())),
        Control(1, CChuWriter::SliderBody(slider), 2), Control(2, CChuWriter::EditBody(Edit()), 1),
        Control(3, CChuWriter::TextDisplayBody(display), 5), Control(4, CChuWriter::LabelBody(label), 6),
        Control(5, CChuWriter::ScrollBarBody(bar), 7) };
    CHU_PANEL_DESC hidden;
    hidden.nId = 8;
    hidden.nFlags = CHU_PANEL_HIDDEN;
    // This panel keeps a mosaic name although its background kind is 0, so a name alone does not
    // mean that a background is used.
    hidden.sMosaic = "DMIGNORE";
    // The id needs more than 16 bits, so it comes back whole only when read as a dword. The three
    // body bytes belong to no control kind; only the common fields are read.
    hidden.aControls = { Control(0x0FFFFFFF, { 1, 2, 3 }) };
    desc.aPanels = { panel, hidden };
    return desc;
}

// The layout is optional. Tests that patch a file pass one to learn where the writer put the panel
// and control tables, so that no offsets of this file need to be fixed in the tests.
std::vector<BYTE> ResUIBytes(const CHU_DESC& desc, CHU_LAYOUT* pLayout = nullptr)
{
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CChuWriter::Write(desc, out, sError, pLayout)) << sError;
    return out.Buffer();
}

} // namespace

TEST(CResUITest, PanelsAndControlsReadBack)
{
    CPlacedUI chu(ResUIBytes(TwoPanels()));
    ASSERT_TRUE(chu.ParseLoaded());
    ASSERT_EQ(chu.GetPanelCount(), 2u);
    const CChuPanel panel = chu.GetPanel(0);
    EXPECT_EQ(panel.GetId(), 7u);
    EXPECT_EQ(panel.GetX(), 10);
    EXPECT_EQ(panel.GetY(), 11);
    EXPECT_EQ(panel.GetWidth(), 640);
    EXPECT_EQ(panel.GetHeight(), 480);
    EXPECT_EQ(panel.GetBackgroundKind(), 1);
    EXPECT_TRUE(panel.GetMosaic() == "DMPANEL");
    EXPECT_EQ(panel.GetFlags(), 0);
    // The hidden panel's flag and background kind are exposed as stored.
    EXPECT_EQ(chu.GetPanel(1).GetFlags(), CHU_PANEL_HIDDEN);
    EXPECT_EQ(chu.GetPanel(1).GetBackgroundKind(), 0);
    // All panels share one control table. Panel 0 uses entries 0 to 5, so panel 1 starts at 6, and
    // its control 0 is entry 6.
    EXPECT_EQ(chu.GetPanel(1).GetFirstControl(), 6);
    EXPECT_EQ(chu.GetControlCount(0), 6u);
    EXPECT_EQ(chu.GetControl(1, 0).GetId(), 0x0FFFFFFFu);
    for (LONG n = 0; n < 6; n++) {
        const CChuControl control = chu.GetControl(0, n);
        ASSERT_TRUE(control);
        EXPECT_EQ(control.GetId(), static_cast<DWORD>(n));
        EXPECT_EQ(control.GetX(), n + 1);
        EXPECT_EQ(control.GetY(), n + 2);
        EXPECT_EQ(control.GetWidth(), n + 3);
        EXPECT_EQ(control.GetHeight(), n + 4);
        EXPECT_EQ(control.HasTooltip(), (n & 1) != 0);
    }
    EXPECT_EQ(chu.GetControl(0, 1).GetType(), 2);
}

TEST(CResUITest, AccessorBoundsAndRefusals)
{
    CHU_LAYOUT layout;
    const std::vector<BYTE> good = ResUIBytes(TwoPanels(), &layout);
    {
        CPlacedUI chu(good);
        ASSERT_TRUE(chu.ParseLoaded());
        EXPECT_FALSE(chu.GetControl(0, 6));
        EXPECT_FALSE(chu.GetControl(0, -1));
        EXPECT_FALSE(chu.GetPanel(2));
        EXPECT_FALSE(chu.GetPanel(-1));
        // A panel index outside the table gives a count of 0, so a loop over its controls simply
        // does not run.
        EXPECT_EQ(chu.GetControlCount(7), 0u);
        EXPECT_EQ(chu.GetControlCount(-1), 0u);
    }
    struct Case {
        const char* szCase;
        std::vector<RECORD_PATCH> aPatches;
        // 0 leaves the length alone; any other value resizes the file after the patches are
        // applied.
        size_t nSize;
        BOOL bParsed;
        int nLogLines;
    } const aCases[] = {
        { "as written", {}, 0, TRUE, 0 },
        { "version V1.0", { { 4, { 'V', '1', '.', '0' } } }, 0, FALSE, 0 },
        { "19 bytes", {}, 19, FALSE, 1 },
        { "panel table past the end", { PatchUint32(0x08, 0x10000) }, 0, FALSE, 1 },
        { "panel offset wraps", { PatchUint32(0x10, 0xFFFFFFF0) }, 0, FALSE, 1 },
        { "no panels, offset 0xFFFFFFFF", { PatchUint32(0x08, 0), PatchUint32(0x10, 0xFFFFFFFF) }, 0, TRUE,
            0 },
    };
    for (const Case& c : aCases) {
        // Each case patches a fresh copy, so damage from one case does not reach the next.
        std::vector<BYTE> a = good;
        std::string sError;
        ASSERT_TRUE(ApplyRecordPatches(a, c.aPatches, sError));
        if (c.nSize != 0) {
            a.resize(c.nSize);
        }
        // The capture is created before the parse, since it has to be in place when a refusal is
        // logged.
        CErrorLogCapture log;
        CPlacedUI chu(a);
        EXPECT_EQ(chu.ParseLoaded(), c.bParsed) << c.szCase;
        EXPECT_EQ(log.BadDataLines(), c.nLogLines) << c.szCase;
        if (!c.bParsed) {
            // A refused file must expose nothing, even where its panel table was intact and only
            // the version was wrong.
            EXPECT_EQ(chu.GetPanelCount(), 0u);
            EXPECT_FALSE(chu.GetControl(0, 0));
        }
    }
    // Control-table entries and records outside the data: checked when reached.
    std::vector<BYTE> a = good;
    std::string sError;
    // Entry 0 now points 13 bytes before the end, too few for the common fields: a dword id, four
    // words and two bytes make 14. The second patch sets the first control index of panel 1 from 6
    // to 65535, far past the table.
    ASSERT_TRUE(ApplyRecordPatches(a,
        { PatchUint32(layout.nControlTable, static_cast<DWORD>(good.size()) - 13),
            PatchUint16(layout.nPanelTable + CChuWriter::PANEL_SIZE + 0x18, 0xFFFF) },
        sError));
    CPlacedUI chu(a);
    // The parse still succeeds, so one bad control does not cost the layout: entry 1 stays
    // readable while the two damaged ones give empty views.
    ASSERT_TRUE(chu.ParseLoaded());
    EXPECT_FALSE(chu.GetControl(0, 0));
    EXPECT_TRUE(chu.GetControl(0, 1));
    EXPECT_FALSE(chu.GetControl(1, 0));
}

TEST(CResUITest, KindReadersReadEveryField)
{
    CHU_LAYOUT layout;
    CPlacedUI chu(ResUIBytes(TwoPanels(), &layout));
    ASSERT_TRUE(chu.ParseLoaded());
    const BYTE* pButton = chu.GetControl(0, 0).GetData();
    // The anchor is split over single bytes that are not adjacent: 300 is 0x2C at 0x19 and 0x01 at
    // 0x1B, 20 is 0x14 at 0x1D and 0x00 at 0x1F. The bytes are checked directly because a writer
    // and reader sharing the same mistake would agree with each other.
    EXPECT_EQ(pButton[0x19], 0x2C);
    EXPECT_EQ(pButton[0x1B], 0x01);
    EXPECT_EQ(pButton[0x1D], 0x14);
    EXPECT_EQ(pButton[0x1F], 0x00);
    CHU_BUTTON button {};
    ASSERT_TRUE(ReadChuButton(chu.GetControl(0, 0), button));
    EXPECT_TRUE(button.refBam == "DMBUTT");
    EXPECT_EQ(button.nSequence, 3);
    EXPECT_EQ(button.nTextFlags, 0x41);
    EXPECT_EQ(button.nFrameNormal, 4);
    EXPECT_EQ(button.nFramePressed, 5);
    EXPECT_EQ(button.nFrameDisabled, 6);
    EXPECT_EQ(button.nAnchorX, 300);
    EXPECT_EQ(button.nAnchorY, 20);

    CHU_SLIDER slider {};
    ASSERT_TRUE(ReadChuSlider(chu.GetControl(0, 1), slider));
    EXPECT_TRUE(slider.refMosaic == "DMSLID");
    EXPECT_TRUE(slider.refKnob == "DMKNOB");
    EXPECT_EQ(slider.nKnobSequence, 1);
    EXPECT_EQ(slider.nKnobFrame, 2);
    EXPECT_EQ(slider.nKnobFrameGrabbed, 3);
    EXPECT_EQ(slider.nKnobX, 4);
    EXPECT_EQ(slider.nKnobY, 5);
    EXPECT_EQ(slider.nJumpWidth, 6);
    EXPECT_EQ(slider.nPositions, 7);
    // The description gave 10, 20, 30, 40. The reader's elements 0 to 3 are the description's
    // elements 2, 0, 3 and 1.
    const WORD aArea[4] = { 30, 10, 40, 20 };
    for (int n = 0; n < 4; n++) {
        EXPECT_EQ(slider.nActiveArea[n], aArea[n]) << n;
    }

    CHU_EDIT edit {};
    ASSERT_TRUE(ReadChuEdit(chu.GetControl(0, 2), edit));
    EXPECT_TRUE(edit.refMosaic[0] == "DMEDIT0");
    EXPECT_TRUE(edit.refMosaic[2] == "DMEDIT2");
    EXPECT_TRUE(edit.refCursor == "DMCURS");
    EXPECT_EQ(edit.nCursorSequence, 1);
    EXPECT_EQ(edit.nCursorFrame, 2);
    EXPECT_EQ(edit.nTextX, 3);
    EXPECT_EQ(edit.nTextY, 4);
    EXPECT_EQ(edit.nSecondX, 5);
    EXPECT_EQ(edit.nSecondY, 6);
    EXPECT_TRUE(edit.refFont == "DMFONT");
    // The text fills its 32 bytes with no terminator, so the reader must stop at the field's width
    // and end the string itself.
    EXPECT_EQ(edit.sText.GetLength(), 32);
    EXPECT_STREQ(static_cast<const char*>(edit.sText), "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
    EXPECT_EQ(edit.nMaxLength, 30);
    EXPECT_EQ(edit.nCase, 2);
    EXPECT_EQ(edit.nInputKind, 2);
    CHU_EDIT multi {};
    // The same record is read as the other edit kind, which takes some fields from other places:
    // nMaxLength is 2 here where the single-line reader gives 30. The first mosaic, nSecondX and
    // nInputKind come back empty or 0.
    ASSERT_TRUE(ReadChuEditMultiLine(chu.GetControl(0, 2), multi));
    EXPECT_EQ(multi.nMaxLength, 2);
    EXPECT_EQ(multi.nCase, 2);
    EXPECT_EQ(multi.nInputKind, 0);
    EXPECT_TRUE(multi.refMosaic[0] == "");
    EXPECT_EQ(multi.nSecondX, 0);
    EXPECT_EQ(multi.nScrollBarId, 0x00060005u); // the two words at 0x36 as one id
    EXPECT_TRUE(multi.sText == edit.sText);

    CHU_TEXTDISPLAY display {};
    ASSERT_TRUE(ReadChuTextDisplay(chu.GetControl(0, 3), display));
    EXPECT_TRUE(display.refTextFont == "DMFONT");
    EXPECT_TRUE(display.refInitialsFont == "DMINIT");
    // The bytes of each colour differ, so a swapped red and blue or a mixed-up pair of colours
    // fails the comparison.
    EXPECT_EQ(display.rgbText, 0x112233u);
    EXPECT_EQ(display.rgbInitials, 0x445566u);
    EXPECT_EQ(display.rgbBackground, 0x778899u);
    EXPECT_EQ(display.nScrollBarId, 5u);

    CHU_LABEL label {};
    ASSERT_TRUE(ReadChuLabel(chu.GetControl(0, 4), label));
    EXPECT_EQ(label.strText, 1234u);
    EXPECT_TRUE(label.refTextFont == "DMFONT2");
    EXPECT_EQ(label.rgbText, 0xAABBCCu);
    EXPECT_EQ(label.rgbBackground, 0xDDEEFFu);
    EXPECT_EQ(label.nFlags, 0x0104);

    CHU_SCROLLBAR bar {};
    ASSERT_TRUE(ReadChuScrollBar(chu.GetControl(0, 5), bar));
    EXPECT_TRUE(bar.refBam == "DMSCROL");
    // The scroll bar was described with 1 to 7 in this order, so the sequence and the six frames
    // can be checked in one loop, and a swapped pair shows up with its index.
    const WORD aFrames[7] = { bar.nSequence, bar.nFrameUp, bar.nFrameUpPressed, bar.nFrameDown,
        bar.nFrameDownPressed, bar.nFrameTrough, bar.nFrameKnob };
    for (int n = 0; n < 7; n++) {
        EXPECT_EQ(aFrames[n], n + 1) << n;
    }
    EXPECT_EQ(bar.nTextDisplayId, 3u);
}

TEST(CResUITest, KindReadersRefuseRecordsCutByTheEndOfTheData)
{
    // The scroll bar is the last record; its start moved to 20 bytes before the end.
    CHU_LAYOUT layout;
    std::vector<BYTE> a = ResUIBytes(TwoPanels(), &layout);
    std::string sError;
    // Entries of the control table are 8 bytes apart, so entry 5 is at 5 * 8 = 40, and its first
    // dword is the start of the record.
    ASSERT_TRUE(ApplyRecordPatches(
        a, { PatchUint32(layout.nControlTable + 5 * 8, static_cast<DWORD>(a.size()) - 20) }, sError));
    CPlacedUI chu(a);
    ASSERT_TRUE(chu.ParseLoaded());
    const CChuControl cut = chu.GetControl(0, 5);
    // Twenty bytes are enough for the common fields, so the control itself is found. Refusing it
    // is left to the kind readers, which need more.
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut.GetSize(), 20u);
    CHU_BUTTON button {};
    // 99 marks the output: a reader that refuses must not have written to it, so callers can keep
    // their defaults.
    button.nAnchorX = 99;
    EXPECT_FALSE(ReadChuButton(cut, button));
    EXPECT_EQ(button.nAnchorX, 99);
    CHU_SLIDER slider {};
    CHU_EDIT edit {};
    CHU_TEXTDISPLAY display {};
    CHU_LABEL label {};
    CHU_SCROLLBAR bar {};
    EXPECT_FALSE(ReadChuSlider(cut, slider));
    EXPECT_FALSE(ReadChuEdit(cut, edit));
    EXPECT_FALSE(ReadChuEditMultiLine(cut, edit));
    EXPECT_FALSE(ReadChuTextDisplay(cut, display));
    EXPECT_FALSE(ReadChuLabel(cut, label));
    EXPECT_FALSE(ReadChuScrollBar(cut, bar));
    // A default control has no data behind it and must be refused like a short one.
    EXPECT_FALSE(ReadChuButton(CChuControl(), button));
    // Each kind accepts a record of exactly its size at the end of the data.
    const struct {
        DWORD nSize;
        // The lambdas capture nothing and so convert to plain function pointers, which lets one
        // loop drive readers with different output types.
        BOOL (*pRead)(const CChuControl&);
    } aKinds[] = {
        { CHU_BUTTON_SIZE,
            [](const CChuControl& c) {
                CHU_BUTTON r {};
                return ReadChuButton(c, r);
            } },
        { CHU_SLIDER_SIZE,
            [](const CChuControl& c) {
                CHU_SLIDER r {};
                return ReadChuSlider(c, r);
            } },
        { CHU_EDIT_SIZE,
            [](const CChuControl& c) {
                CHU_EDIT r {};
                return ReadChuEdit(c, r);
            } },
        { CHU_EDIT_SIZE,
            [](const CChuControl& c) {
                CHU_EDIT r {};
                return ReadChuEditMultiLine(c, r);
            } },
        { CHU_TEXTDISPLAY_SIZE,
            [](const CChuControl& c) {
                CHU_TEXTDISPLAY r {};
                return ReadChuTextDisplay(c, r);
            } },
        { CHU_LABEL_SIZE,
            [](const CChuControl& c) {
                CHU_LABEL r {};
                return ReadChuLabel(c, r);
            } },
        { CHU_SCROLLBAR_SIZE,
            [](const CChuControl& c) {
                CHU_SCROLLBAR r {};
                return ReadChuScrollBar(c, r);
            } },
    };
    for (const auto& kind : aKinds) {
        // The buffer is one byte longer than the record, and 0x41 leaves no zero in the name and
        // text fields, so no string ends early.
        std::vector<BYTE> b(kind.nSize + 1, 0x41);
        EXPECT_TRUE(kind.pRead(CChuControl(b.data(), kind.nSize))) << kind.nSize;
        // The bytes exist in the buffer, so the refusal must come from the size the control
        // reports: one byte less than the kind's size is already too short.
        EXPECT_FALSE(kind.pRead(CChuControl(b.data(), kind.nSize - 1))) << kind.nSize;
    }
}

TEST(CResUITest, DemandCycleThroughTheFactory)
{
    std::vector<BYTE> bad = ResUIBytes(TwoPanels());
    // Bytes 4 to 7 hold the version. Changing the last one spoils only the version and leaves the
    // size and tables valid.
    bad[7] = '0';
    // The callback is true when the object shows no panels and no controls, and it goes through
    // the same accessors that callers use.
    CheckDemandCycle<CResUI>("CHU", ResUIBytes(TwoPanels()), bad, [](const CResUI& chu) {
        return chu.GetPanelCount() == 0 && !chu.GetPanel(0) && !chu.GetControl(0, 0)
            && chu.GetControlCount(0) == 0;
    });
}
