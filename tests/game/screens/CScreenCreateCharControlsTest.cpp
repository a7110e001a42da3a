// The character generation screen's control classes: the factory's choices for "GUICG" and the
// portrait pictures.
#include "CScreenCreateCharControls.h"
#include "BmpBuilder.h"
#include "CResRef.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "ChuBuilder.h"
#include "CreateUIControl.h"
#include "UiTestBed.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each row goes through LookupUIControl for "GUICG", and a listed class must also have a creator.
// Only the lookup is exercised; no control is constructed here.
TEST(CScreenCreateCharControls, FactoryBuildsThePartsClassesAndWarnsForUnlistedIds)
{
    // szClass is null in the rows that expect UICONTROL_WARN, and that null switches off the class
    // checks for the row.
    struct Case {
        DWORD nPanel;
        DWORD nControl;
        UIControlLookupKind nKind;
        const char* szClass;
        BOOL bInactive;
    };
    // Panel 0 control 12 and panel 18 control 1 share the plain portrait class, while panel 11
    // control 1 gets the preview class. The portrait tests below depend on that difference.
    const Case aCases[] = {
        { 0, 11, UICONTROL_BUILD, "CUIControlButtonCharGenStepBack", FALSE },
        { 0, 12, UICONTROL_BUILD, "CUIControlButtonCharGenPortrait", FALSE },
        { 0, 13, UICONTROL_BUILD, "CUIControlButtonCharGenImport", FALSE },
        { 0, 15, UICONTROL_BUILD, "CUIControlButtonCharGenCancel", FALSE },
        { 1, 6, UICONTROL_BUILD, "CUIControlButtonCharGenBack", FALSE },
        { 1, 3, UICONTROL_BUILD, "CUIControlButtonCharGenGenderSelection", FALSE },
        { 2, 17, UICONTROL_BUILD, "CUIControlButtonCharGenClassSelection", FALSE },
        { 2, 10, UICONTROL_BUILD, "CUIControlButtonCharGenMultiClass", FALSE },
        { 11, 1, UICONTROL_BUILD, "CUIControlButtonCharGenPortraitPreview", FALSE },
        { 18, 1, UICONTROL_BUILD, "CUIControlButtonCharGenPortrait", FALSE },
        { 21, 7, UICONTROL_BUILD, "CUIControlEditCharGen", FALSE },
        { 24, 3, UICONTROL_BUILD, "CUIControlButtonCharGenImportKind", FALSE },
        // Control 14 of panel 12 is made inactive.
        { 12, 14, UICONTROL_BUILD, "CUIControlButtonCharGenMageSchoolSelection", TRUE },
        { 4, 2, UICONTROL_BUILD, "CUIControlButtonCharGenAbilityReroll", FALSE },
        { 4, 17, UICONTROL_BUILD, "CUIControlButtonCharGenAbilityPlusMinus", FALSE },
        { 4, 35, UICONTROL_BUILD, "CUIControlButtonCharGenAbilityLabel", FALSE },
        { 4, 37, UICONTROL_BUILD, "CUIControlButtonCharGenAbilityStore", FALSE },
        { 4, 38, UICONTROL_BUILD, "CUIControlButtonCharGenAbilityRecall", FALSE },
        { 15, 1, UICONTROL_BUILD, "CUIControlScrollBarCharGenHatedRace", FALSE },
        { 15, 16, UICONTROL_BUILD, "CUIControlButtonCharGenHatedRaceSelection", FALSE },
        { 22, 14, UICONTROL_BUILD, "CUIControlButtonCharGenKitSelection", FALSE },
        { 22, 5, UICONTROL_BUILD, "CUIControlTextDisplay", FALSE },
        // Ids the tables do not list: the factory's warning and no control (never an assertion).
        { 0, 14, UICONTROL_WARN, nullptr, FALSE },
        { 1, 1, UICONTROL_WARN, nullptr, FALSE },
        { 24, 5, UICONTROL_WARN, nullptr, FALSE },
        { 25, 0, UICONTROL_WARN, nullptr, FALSE },
    };
    for (const Case& c : aCases) {
        const UIControlLookup lookup = LookupUIControl(CResRef("GUICG"), c.nPanel, c.nControl);
        SCOPED_TRACE("panel " + std::to_string(c.nPanel) + " control " + std::to_string(c.nControl));
        EXPECT_EQ(lookup.nKind, c.nKind);
        if (c.szClass != nullptr) {
            // Fatal, because the lines below use the name as a string. It ends the whole test, so
            // later rows are not checked after such a failure.
            ASSERT_NE(lookup.szClass, nullptr);
            EXPECT_STREQ(lookup.szClass, c.szClass);
            // A name in the lookup table is not enough: without a creator registered under the
            // same spelling the control could not be built.
            EXPECT_NE(FindUIControlCreator(c.szClass), nullptr);
        }
        // Checked for the warning rows too, which must leave the flag FALSE.
        EXPECT_EQ(lookup.bInactive, c.bInactive);
    }
}

// The portraits of "GUICG" on the interface test bed: the main panel's portrait (panel 0 control
// 12, 100 x 100 at (10, 10)), the appearance panel's preview (panel 11 control 1 at (310, 10)) and
// the custom-portrait panel's small preview (panel 18 control 1 at (10, 310)).
class CScreenCreateCharPortraitTest : public ::testing::Test {
protected:
    // Colours as Pixel returns them, 0x00RRGGBB. They match the r, g, b arguments given to the
    // bitmaps in SetUp, so 255, 255, 0 reads back as YELLOW.
    static constexpr DWORD RED = 0x00FF0000;
    static constexpr DWORD BLUE = 0x000000FF;
    static constexpr DWORD YELLOW = 0x00FFFF00;

    void SetUp() override
    {
        // Left at its defaults. The checks that find the fill colour under an empty portrait rely
        // on such a button drawing nothing of its own.
        CHU_BUTTON_DESC button;
        ChuBuilder chu;
        chu.Panel(0, 0, 0, 300, 200).Button(12, 10, 10, 100, 100, button);
        chu.Panel(11, 300, 0, 300, 200).Button(1, 10, 10, 100, 100, button);
        chu.Panel(18, 0, 300, 300, 150).Button(1, 10, 10, 100, 100, button);
        m_bed.Override("GUICG.CHU", chu.Bytes());
        m_bed.Override("PORT24.BMP", BmpSpec::Solid24(40, 30, 255, 0, 0).Bytes());
        m_bed.Override("WIDE.BMP", BmpSpec::Solid24(120, 30, 255, 0, 0).Bytes());
        m_bed.Override("PORT8.BMP", Solid8(20, 20, 255, 0, 0).Bytes());
        // Only the header's bit count differs from PORT24; the pixel data stays 24-bit. If the
        // portrait code accepted this file, the fallback colour would not appear.
        m_bed.Override("PORT16.BMP", WithBitCount(BmpSpec::Solid24(40, 30, 255, 0, 0).Bytes(), 16));
        m_bed.Override("PORT32.BMP", WithBitCount(BmpSpec::Solid24(40, 30, 255, 0, 0).Bytes(), 32));
        // The two defaults differ in both colour and size, so a test can tell which one was drawn:
        // blue 60 x 50 is the large one, yellow 30 x 20 the small one.
        m_bed.Override("NOPORTLG.BMP", BmpSpec::Solid24(60, 50, 0, 0, 255).Bytes());
        m_bed.Override("NOPORTSM.BMP", BmpSpec::Solid24(30, 20, 255, 255, 0).Bytes());
        m_bed.Start();
        // Builds the panels from the GUICG.CHU override; Portrait finds its controls only after
        // this.
        m_bed.Load("GUICG");
    }

    // An 8-bit bitmap of one colour. Every pixel holds index 1 and the other palette entries stay
    // black, so a wrong index or palette offset shows as black instead of the colour asked for.
    static BmpSpec Solid8(int nWidth, int nHeight, uint8_t r, uint8_t g, uint8_t b)
    {
        BmpSpec spec;
        spec.nBits = 8;
        spec.nWidth = nWidth;
        spec.nHeight = nHeight;
        spec.aPalette.assign(256 * 3, 0);
        // The palette is a run of r, g, b triples, so entry 1 starts at element 3.
        spec.aPalette[3] = r;
        spec.aPalette[4] = g;
        spec.aPalette[5] = b;
        spec.aPixels.assign(size_t(nWidth) * size_t(nHeight), 1);
        return spec;
    }

    // The file with another bit count in its information header.
    static std::vector<BYTE> WithBitCount(std::vector<BYTE> aBytes, WORD nBits)
    {
        // The bit count is a little-endian word at offset 28: 14 bytes of file header plus 14 into
        // the information header. For 32 the bytes become 32 and 0. The file must be at least 30
        // bytes long.
        aBytes[28] = static_cast<BYTE>(nBits);
        aBytes[29] = static_cast<BYTE>(nBits >> 8);
        return aBytes;
    }

    // Gives null when the panel is absent or the control is of another class, so callers assert
    // the result first. A preview is returned as well, since its class derives from the
    // portrait's.
    CUIControlButtonCharGenPortrait* Portrait(DWORD nPanel, DWORD nControl)
    {
        CUIPanel* pPanel = m_bed.Manager().GetPanel(nPanel);
        return pPanel != nullptr
            ? dynamic_cast<CUIControlButtonCharGenPortrait*>(pPanel->GetControl(nControl))
            : nullptr;
    }

    // Draws the panels on a cleared surface with the portrait showing sName.
    void Show(CUIControlButtonCharGenPortrait* pPortrait, const char* szName)
    {
        pPortrait->SetPortrait(CResRef(szName));
        // SetPortrait asks for a repaint only when the name changes, so this makes the control
        // draw even if it already shows that name.
        pPortrait->InvalidateRect();
        // Must come before Frame: afterwards a pixel that still has the fill colour was not drawn
        // in this frame.
        m_bed.Fill(UiTestBed::SENTINEL);
        m_bed.Frame();
    }

    UiTestBed m_bed;
};

// An empty name and "NONE" draw nothing, whereas a name that cannot be used draws a default.
// Bitmaps appear at their own size from the control's corner, without stretching.
TEST_F(CScreenCreateCharPortraitTest, PortraitDrawsTheBitmapOrTheDefaultOrNothing)
{
    CUIControlButtonCharGenPortrait* pMain = Portrait(0, 12);
    CUIControlButtonCharGenPortrait* pSmall = Portrait(18, 1);
    ASSERT_NE(pMain, nullptr);
    ASSERT_NE(pSmall, nullptr);
    struct Case {
        CUIControlButtonCharGenPortrait* pPortrait;
        LONG x, y; // the control's corner
        const char* szName;
        DWORD nCorner; // the colour at the corner
        LONG nWidth, nHeight; // of what is drawn (0: nothing)
    };
    const Case aCases[] = {
        { pMain, 10, 10, "", UiTestBed::SENTINEL, 0, 0 },
        { pMain, 10, 10, "NONE", UiTestBed::SENTINEL, 0, 0 },
        { pMain, 10, 10, "PORT24", RED, 40, 30 },
        { pMain, 10, 10, "PORT8", RED, 20, 20 },
        // A 16- or 32-bit bitmap, or a missing one, falls back to the large default.
        { pMain, 10, 10, "PORT16", BLUE, 60, 50 },
        { pMain, 10, 10, "PORT32", BLUE, 60, 50 },
        { pMain, 10, 10, "MISSING", BLUE, 60, 50 },
        // The custom-portrait panel's small preview falls back to the small default.
        { pSmall, 10, 310, "PORT16", YELLOW, 30, 20 },
        { pSmall, 10, 310, "PORT24", RED, 40, 30 },
    };
    for (const Case& c : aCases) {
        SCOPED_TRACE(std::string("portrait \"") + c.szName + "\" at " + std::to_string(c.x) + ","
            + std::to_string(c.y));
        Show(c.pPortrait, c.szName);
        EXPECT_EQ(m_bed.Pixel(c.x, c.y), c.nCorner);
        // Rows that draw nothing stop at the corner check, as there is no far edge to measure.
        if (c.nWidth > 0) {
            // The last pixel inside the bitmap, then the first one past each edge. For the 60 x 50
            // default at (10, 10) these are (69, 59), (70, 10) and (10, 60), which pins the exact
            // size.
            EXPECT_EQ(m_bed.Pixel(c.x + c.nWidth - 1, c.y + c.nHeight - 1), c.nCorner);
            EXPECT_EQ(m_bed.Pixel(c.x + c.nWidth, c.y), UiTestBed::SENTINEL);
            EXPECT_EQ(m_bed.Pixel(c.x, c.y + c.nHeight), UiTestBed::SENTINEL);
        }
    }
}

// Each axis moves by half the space left over, but only when the bitmap is smaller than the
// control in both width and height.
TEST_F(CScreenCreateCharPortraitTest, PreviewCentresOnlyABitmapSmallerBothWays)
{
    CUIControlButtonCharGenPortrait* pPreview = Portrait(11, 1);
    ASSERT_NE(pPreview, nullptr);
    // A plain portrait would draw at the corner, so the class is confirmed before positions are
    // measured.
    ASSERT_NE(dynamic_cast<CUIControlButtonCharGenPortraitPreview*>(pPreview), nullptr);

    // 40 x 30 in 100 x 100: moved by (30, 35).
    Show(pPreview, "PORT24");
    EXPECT_EQ(m_bed.Pixel(310, 10), UiTestBed::SENTINEL);
    EXPECT_EQ(m_bed.Pixel(340, 45), RED);
    EXPECT_EQ(m_bed.Pixel(339, 45), UiTestBed::SENTINEL);
    EXPECT_EQ(m_bed.Pixel(340, 44), UiTestBed::SENTINEL);
    // The far corner is 340 + 40 - 1 = 379 and 45 + 30 - 1 = 74.
    EXPECT_EQ(m_bed.Pixel(379, 74), RED);
    EXPECT_EQ(m_bed.Pixel(380, 74), UiTestBed::SENTINEL);

    // Wider than the control but lower: drawn at the corner, cut at the control's edge.
    Show(pPreview, "WIDE");
    EXPECT_EQ(m_bed.Pixel(310, 10), RED);
    // The control spans 310 to 409, so 20 of the 120 columns are cut off. The last row is 10 + 30
    // - 1 = 39, which shows that the height of 30 did not cause a vertical shift.
    EXPECT_EQ(m_bed.Pixel(409, 39), RED);
    EXPECT_EQ(m_bed.Pixel(410, 10), UiTestBed::SENTINEL);
}

TEST_F(CScreenCreateCharPortraitTest, SetPortraitRepaintsOnlyForANewName)
{
    CUIControlButtonCharGenPortrait* pMain = Portrait(0, 12);
    ASSERT_NE(pMain, nullptr);
    pMain->SetPortrait(CResRef("PORT24"));
    // Frames use up the pending draws left by loading and by the first name. The limit of four
    // makes a count that never reaches zero fail at the assertion below instead of looping
    // forever.
    for (int n = 0; n < 4 && pMain->m_nRenderCount.load() > 0; n++) {
        m_bed.Frame();
    }
    ASSERT_EQ(pMain->m_nRenderCount.load(), 0);
    // An equal name in a new CResRef: names are compared by value, and the count must stay at
    // zero.
    pMain->SetPortrait(CResRef("PORT24"));
    EXPECT_EQ(pMain->m_nRenderCount.load(), 0);
    pMain->SetPortrait(CResRef("PORT8"));
    EXPECT_GT(pMain->m_nRenderCount.load(), 0);
    EXPECT_TRUE(pMain->GetPortrait() == CResRef("PORT8"));
}

} // namespace
