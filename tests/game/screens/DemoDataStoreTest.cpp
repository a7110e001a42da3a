// The demo data set's part of the store screen, as the game reads it: run in a folder freshly
// built by tkpack from data/demo (RunDemoSetTest.cmake). The layout "GUISTORE" holds exactly the
// controls the factory builds on each of its panels, the store art and the donation animation are
// there, the demo's store reads as a shop, and the talk table has a text at every strref the
// store shows. The world map's travel tooltip fits its scroll.
#include "CDimm.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CVidCellToolTip.h"
#include "CreateUIControl.h"
#include "STR_RES.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DemoDataStoreTest : public ::testing::Test {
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

CTavrelTessel* DemoDataStoreTest::s_pApp = nullptr;

} // namespace

// Every panel holds exactly the control ids for which the factory builds a control; the error
// popup with one button leaves out the second; there is no panel 13.
TEST_F(DemoDataStoreTest, LayoutHoldsExactlyTheControlsTheFactoryBuilds)
{
    CUIManager manager;
    manager.Init(nullptr, CResRef("GUISTORE"), FALSE);
    for (DWORD nPanel = 0; nPanel <= 17; nPanel++) {
        CUIPanel* pPanel = manager.GetPanel(nPanel);
        if (nPanel == 13 || nPanel == 17) {
            EXPECT_EQ(pPanel, nullptr) << "panel " << nPanel;
            continue;
        }
        ASSERT_NE(pPanel, nullptr) << "panel " << nPanel;
        for (DWORD nId = 0; nId < 128; nId++) {
            const UIControlLookup lookup = LookupUIControl(CResRef("GUISTORE"), nPanel, nId);
            const BOOL bUnshown = nPanel == 10 && nId == 1;
            const BOOL bBuilt = lookup.nKind == UICONTROL_BUILD && !bUnshown;
            EXPECT_EQ(pPanel->GetControl(nId) != nullptr, bBuilt != FALSE)
                << "panel " << nPanel << " control " << nId << " ("
                << (lookup.szClass != nullptr ? lookup.szClass : "no class") << ")";
        }
    }
    manager.UnInit();
}

TEST_F(DemoDataStoreTest, ArtStoreAndTexts)
{
    for (const char* szArt : { "STORSTOR", "STORTVRN", "STORINN", "STORTMPL", "STORBAG", "DONATE" }) {
        CRes* pRes = s_pApp->cDimm.GetResObject(CResRef(szArt), 1000);
        EXPECT_NE(pRes, nullptr) << szArt;
        if (pRes != nullptr) {
            s_pApp->cDimm.ReleaseResObject(pRes);
        }
    }
    CStore store;
    ASSERT_TRUE(store.Unmarshal(CResRef("DMSTORE")));
    EXPECT_EQ(store.m_header.m_nStoreType, 0u);
    EXPECT_GT(store.GetNumItemEntries(), 0);
    CTlkTable* pTlk = s_pApp->GetTlkTable();
    ASSERT_NE(pTlk, nullptr);
    for (STRREF strref : { 10162u, 11047u, 20644u, 11050u, 11048u, 11049u, 11051u, 10832u, 15358u, 16476u,
             10468u, 10469u, 13703u, 13704u, 14288u, 14292u, 14291u, 12138u, 15013u, 14289u, 14287u, 70u }) {
        STR_RES str;
        EXPECT_TRUE(pTlk->Fetch(strref, str) && !str.szText.IsEmpty()) << strref;
    }
    // The captions of the store's buttons, which other screens share.
    const struct {
        STRREF strref;
        const char* szText;
    } aCaptions[] = { { 11973u, "Done" } };
    for (const auto& c : aCaptions) {
        STR_RES str;
        EXPECT_TRUE(pTlk->Fetch(c.strref, str)) << c.strref;
        EXPECT_STREQ(static_cast<const char*>(str.szText), c.szText) << c.strref;
    }
}

// The store's tavern tells rumours: its rumour dialog is there and every rumour has its text.
TEST_F(DemoDataStoreTest, TavernRumours)
{
    CStore store;
    ASSERT_TRUE(store.Unmarshal(CResRef("DMSTORE")));
    const CResRef rumours(store.m_header.m_unknown2);
    EXPECT_EQ(rumours, CResRef("DMRUMR"));
    CRes* pRes = s_pApp->cDimm.GetResObject(rumours, 1011);
    EXPECT_NE(pRes, nullptr);
    if (pRes != nullptr) {
        s_pApp->cDimm.ReleaseResObject(pRes);
    }
    CTlkTable* pTlk = s_pApp->GetTlkTable();
    ASSERT_NE(pTlk, nullptr);
    for (STRREF strref : { 30110u, 30111u, 30112u }) {
        STR_RES str;
        EXPECT_TRUE(pTlk->Fetch(strref, str) && !str.szText.IsEmpty()) << strref;
    }
}

// The world map's tooltips fit the room between the scroll's ends: the travel time's text as the
// first line, which is not wrapped, with the hour count beneath it; the no-route text wrapped.
TEST_F(DemoDataStoreTest, WorldMapTooltipsFitTheScroll)
{
    CVidCellToolTip tip;
    tip.SetResRef(CResRef("TOOLSCRL"), FALSE);
    tip.Initialize();
    ASSERT_GT(tip.GetInnerWidth(), 0);
    CTlkTable* pTlk = s_pApp->GetTlkTable();
    ASSERT_NE(pTlk, nullptr);
    for (STRREF strref : { 23084u, 5684u }) {
        STR_RES str;
        ASSERT_TRUE(pTlk->Fetch(strref, str)) << strref;
        // With a free text the reference's text stays one line; alone it is wrapped.
        if (strref == 23084u) {
            tip.SetTextLines(str.szText, CString("4"));
        } else {
            tip.SetText(str.szText);
        }
        for (const CString& sLine : tip.m_sLines) {
            EXPECT_LE(tip.m_vidFont.GetStringLength(sLine, FALSE) + 8, tip.GetInnerWidth())
                << strref << " \"" << static_cast<const char*>(sLine) << "\"";
        }
    }
}
