// The demo data set's load, save and options layouts as the game reads them (run in a folder built
// by tkpack from data/demo): each panel holds exactly the controls the factory builds for it, the
// rows' labels are there, and the talk table has a text at every strref the two screens show.
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreateUIControl.h"
#include "STR_RES.h"
#include "CVidBitmap.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DemoDataSavesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(std::filesystem::exists("Tessel.key"))
            << "run in a folder built by tkpack from data/demo";
        s_pApp = new CTavrelTessel();
        s_pApp->Init();
    }
    static void TearDownTestSuite()
    {
        delete s_pApp;
        s_pApp = nullptr;
    }
    static CTavrelTessel* s_pApp;
};

CTavrelTessel* DemoDataSavesTest::s_pApp = nullptr;

} // namespace

TEST_F(DemoDataSavesTest, LayoutsHoldTheControlsTheFactoryBuildsAndTheTexts)
{
    struct Case {
        const char* pszSet;
        DWORD nPanels;
        DWORD nFirstLabelPanel; // the panel holding the row labels (0xFFFFFFFF none)
    };
    const Case aCases[] = { { "GUILOAD", 2, 0 }, { "GUISAVE", 4, 0 }, { "GUIOPT", 14, 0xFFFFFFFF } };
    for (const Case& c : aCases) {
        const BOOL bOptions = std::string(c.pszSet) == "GUIOPT";
        CUIManager manager;
        manager.Init(nullptr, CResRef(c.pszSet), FALSE);
        for (DWORD nPanel = 0; nPanel < c.nPanels; nPanel++) {
            CUIPanel* pPanel = manager.GetPanel(nPanel);
            // The options layout has no panel 11.
            if (bOptions && nPanel == 11) {
                EXPECT_EQ(pPanel, nullptr);
                continue;
            }
            ASSERT_NE(pPanel, nullptr) << c.pszSet << " panel " << nPanel;
            for (DWORD nId = 0; nId < 128; nId++) {
                const UIControlLookup lookup = LookupUIControl(CResRef(c.pszSet), nPanel, nId);
                // The save screen's refused-name message shows one button; the options screen's
                // message popups 3, 4 and 5 hold one, two and three.
                const BOOL bUnshown = (std::string(c.pszSet) == "GUISAVE" && nPanel == 3 && nId == 2)
                    || (bOptions && nPanel >= 3 && nPanel <= 5 && nId < 3 && nId >= nPanel - 2);
                const BOOL bBuilt = lookup.nKind == UICONTROL_BUILD && !bUnshown;
                EXPECT_EQ(pPanel->GetControl(nId) != nullptr, bBuilt != FALSE)
                    << c.pszSet << " panel " << nPanel << " control " << nId << " ("
                    << (lookup.szClass != nullptr ? lookup.szClass : "no class") << ")";
            }
        }
        EXPECT_EQ(manager.GetPanel(c.nPanels), nullptr) << c.pszSet;
        if (c.nFirstLabelPanel != 0xFFFFFFFF) {
            CUIPanel* pMain = manager.GetPanel(c.nFirstLabelPanel);
            for (DWORD n = 0; n < 4; n++) {
                EXPECT_NE(pMain->GetControl(0x10000008 + n), nullptr) << c.pszSet << " " << n;
                EXPECT_NE(pMain->GetControl(0x10000010 + n), nullptr) << c.pszSet << " " << n;
            }
        }
        manager.UnInit();
    }
    for (STRREF strref :
        { 1682, 11973, 13727, 13957, 15304, 15305, 15306, 15589, 15590, 17132, 17133, 20670 }) {
        STR_RES str;
        s_pApp->m_cTlkTable.Fetch(strref, str);
        EXPECT_FALSE(str.szText.IsEmpty()) << strref;
    }
    // The options screen's buttons, questions and help texts.
    for (STRREF strref : { 816, 2242, 10308, 10571, 10640, 11308, 11309, 11311, 11312, 11313, 11314, 11352, 11797,
             13729, 13730, 13731, 15358, 15417, 16456, 16516, 17162, 17163, 17164, 17165, 17166, 17199, 17203,
             17204, 17205, 17778, 18000, 18004, 18006, 18007, 18008, 18009, 18010, 18011, 18012, 18013, 18014,
             18015, 18016, 18017, 18018, 18019, 18020, 18021, 18022, 18023, 18024, 18025, 18026, 18027, 18028,
             18029, 18030, 18031, 18032, 18033, 18034, 18035, 18036, 18037, 18038, 18040, 18041, 18042, 18043,
             18044, 19531, 19532, 20619, 20620, 23514, 31872, 58171 }) {
        STR_RES str;
        s_pApp->m_cTlkTable.Fetch(strref, str);
        EXPECT_FALSE(str.szText.IsEmpty()) << strref;
    }
}

// The default picture of a save without a screenshot is a bitmap the screens can draw: 8 or 24 bits,
// as large as the rows' screenshot buttons.
TEST_F(DemoDataSavesTest, TheDefaultScreenshotIsADrawableBitmap)
{
    CVidBitmap bitmap(CResRef("TAVREL"), FALSE);
    ASSERT_NE(bitmap.m_resBitmap.GetRes(), nullptr);
    const WORD nBits = bitmap.GetBitCount(FALSE);
    EXPECT_TRUE(nBits == 8 || nBits == 24) << nBits;
    CSize size;
    ASSERT_TRUE(bitmap.GetImageDimensions(size, FALSE));
    EXPECT_GE(size.cx, 80);
    EXPECT_GE(size.cy, 60);
}
