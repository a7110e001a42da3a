// The demo data set's world screen part, built by tkpack's own code from data/demo: the start
// area's tile maps (shared ground tiles, the animated pond with its shore stencils, the walled room
// with one base line), its unexplored corner, the world layouts at the three screen sizes and the
// pictures the pointer and the animations use.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "CDimm.h"
#include "CGameTestTessel.h"
#include "CKeyTable.h"
#include "COmnGame.h"
#include "CResArea.h"
#include "CResBitmap.h"
#include "CResHelper.h"
#include "CResUI.h"
#include "CResWED.h"
#include "CTestTessel.h"
#include "DemoSetFolder.h"
#include "VidRefViewport.h"
#include "stream/ByteOrder.h"

namespace {

class CWorldDemoDataTest : public DemoSetSuite<CWorldDemoDataTest> {
protected:
    void SetUp() override
    {
        CTestTessel::ResetProcessState();
        m_pApp = std::make_unique<CGameTestTessel>(s_pSet->Path().c_str());
        m_pApp->m_cAliases.ReadIniAliases(m_pApp->GetIniFileName());
        ASSERT_TRUE(m_pApp->cDimm.AddDirectory(CString("hd0:\\override\\"), FALSE));
        ASSERT_TRUE(m_pApp->cDimm.LoadKeyFile());
    }

    void TearDown() override { m_pApp.reset(); }

    template <class T>
    std::vector<BYTE> Bytes(const char* szName)
    {
        CResHelper<T, T::RES_TYPE> helper { CResRef(szName) };
        const BYTE* p = static_cast<const BYTE*>(helper.GetData());
        if (p == nullptr) {
            ADD_FAILURE() << szName << " does not load";
            return {};
        }
        std::vector<BYTE> a(p, p + helper.GetDataSize());
        helper.ReleaseData();
        return a;
    }

    BOOL Has(const char* szName, WORD nType) { return m_pApp->cDimm.GetKeyTable()->FindKey(CResRef(szName), nType) != nullptr; }

    std::unique_ptr<CGameTestTessel> m_pApp;
};


TEST_F(CWorldDemoDataTest, TheStartAreasTileMapsShareTilesAnimateThePondAndWallTheRoom)
{
    for (const char* szWed : { "DMAR01", "DMAR01N" }) {
        SCOPED_TRACE(szWed);
        VidRef::WedMap wed;
        std::string sError;
        ASSERT_TRUE(VidRef::ReadWed(Bytes<CResWED>(szWed), wed, sError)) << sError;
        ASSERT_EQ(wed.aOverlays.size(), 2u);
        const VidRef::WedOverlay& ground = wed.aOverlays[0];
        EXPECT_EQ(ground.nWidth, 16);
        EXPECT_EQ(ground.nHeight, 12);
        EXPECT_EQ(ground.sTileSet, szWed);
        // 96 distinct tiles, shared by the 192 cells through the lookup.
        std::set<uint16_t> tiles;
        int nShore = 0, nWater = 0;
        for (const VidRef::WedCell& cell : ground.aCells) {
            ASSERT_LT(cell.nStart, ground.aLookup.size());
            tiles.insert(ground.aLookup[cell.nStart]);
            if ((cell.nFlags & 0x1F) == 0x02) {
                nShore++;
                EXPECT_GE(cell.nSecondary, 96) << "a shore cell names a stencil tile";
            } else if ((cell.nFlags & 0x1F) == 0x03) {
                nWater++;
            }
        }
        EXPECT_EQ(tiles.size(), 96u);
        EXPECT_EQ(nShore, 10);
        EXPECT_EQ(nWater, 2);
        const VidRef::WedOverlay& water = wed.aOverlays[1];
        EXPECT_EQ(water.sTileSet, "DMWATER");
        ASSERT_EQ(water.aCells.size(), 1u);
        EXPECT_EQ(water.aCells[0].nCount, 4);
        // The room's walls: five polygons inside its square, each with a base line along its
        // bottom edge, so that a figure standing south of a wall is drawn in front of it.
        ASSERT_GE(wed.aPolygons.size(), 5u);
        for (size_t n = 0; n < 5; n++) {
            SCOPED_TRACE(n);
            const VidRef::WedPolygon& wall = wed.aPolygons[n];
            EXPECT_GE(wall.nLeft, 448);
            EXPECT_LE(wall.nRight, 832);
            EXPECT_GE(wall.nTop, 192);
            EXPECT_LE(wall.nBottom, 576);
            EXPECT_EQ(wall.nFlags & 1, 1);
            ASSERT_GE(wall.aVertices.size(), 2u);
            EXPECT_EQ(wall.aVertices[0].y, wall.nBottom);
            EXPECT_EQ(wall.aVertices[1].y, wall.nBottom);
        }
        // Two wall groups (640 x 480 blocks) across, two down.
        EXPECT_EQ(wed.aWallGroups.size(), 4u);
    }
}

TEST_F(CWorldDemoDataTest, TheStartAreaLeavesItsBottomRightCornerUnexplored)
{
    const std::vector<BYTE> a = Bytes<CResArea>("DMAR01");
    ASSERT_GE(a.size(), 0xA4u);
    const DWORD nCount = ReadUint32LE(&a[0x9C]);
    const DWORD nOffset = ReadUint32LE(&a[0xA0]);
    ASSERT_LE(static_cast<size_t>(nOffset) + nCount, a.size());
    const int nColumns = 1024 / 32 + 1;
    auto Explored = [&](int x, int y) {
        const int n = (y / 32) * nColumns + x / 32;
        return (a[nOffset + n / 8] >> (n % 8)) & 1;
    };
    EXPECT_EQ(Explored(0, 0), 1);
    EXPECT_EQ(Explored(700, 700), 1);
    EXPECT_EQ(Explored(900, 400), 1);
    EXPECT_EQ(Explored(768, 576), 0);
    EXPECT_EQ(Explored(1000, 740), 0);
}

TEST_F(CWorldDemoDataTest, TheWorldLayoutsHoldEveryPanelPlacedForTheirScreen)
{
    const DWORD aPanels[] = { 0, 1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 14, 16, 17, 18, 19, 21, 22, 24, 25, 26, 27, 28, 29, 30, 31 };
    struct Case {
        const char* szName;
        WORD nWidth, nHeight;
    };
    for (const Case& c : { Case { "GUIW", 640, 480 }, Case { "GUIW08", 800, 600 }, Case { "GUIW10", 1024, 768 } }) {
        SCOPED_TRACE(c.szName);
        CResHelper<CResUI, CResUI::RES_TYPE> helper { CResRef(c.szName) };
        ASSERT_NE(helper.GetData(), nullptr);
        const CResUI* pChu = helper.GetRes();
        std::set<DWORD> ids;
        for (DWORD p = 0; p < pChu->GetPanelCount(); p++) {
            const CChuPanel panel = pChu->GetPanel(static_cast<LONG>(p));
            ASSERT_TRUE(panel);
            ids.insert(panel.GetId());
            if (panel.GetId() == 1) {
                EXPECT_EQ(panel.GetX() + panel.GetWidth(), c.nWidth);
                EXPECT_EQ(panel.GetHeight(), c.nHeight);
            }
            if (panel.GetId() == 3) {
                // The action bar ends at the screen's bottom.
                EXPECT_EQ(panel.GetY() + panel.GetHeight(), c.nHeight);
            }
            if (panel.GetId() == 4) {
                // The small message window lies above the action bar, 90 pixels above the
                // bottom, and holds the text display (3) and its scroll bar (4). Like every
                // bottom panel it spans the screen's width under the side bars: the world screen
                // cuts the panels' own rectangles to the part between the side bars, so a panel
                // that began at the side bar's edge would lose that much more of its left.
                EXPECT_EQ(panel.GetY(), c.nHeight - 90);
                EXPECT_EQ(panel.GetX(), 0);
                EXPECT_EQ(panel.GetX() + panel.GetWidth(), c.nWidth);
                ASSERT_EQ(pChu->GetControlCount(static_cast<LONG>(p)), 2u);
                EXPECT_EQ(pChu->GetControl(static_cast<LONG>(p), 0).GetId(), 3u);
                EXPECT_EQ(pChu->GetControl(static_cast<LONG>(p), 1).GetId(), 4u);
            }
        }
        helper.ReleaseData();
        for (DWORD nId : aPanels) {
            EXPECT_EQ(ids.count(nId), 1u) << "panel " << nId;
        }
    }
}

TEST_F(CWorldDemoDataTest, ThePointersIconsRandomBasesAndFontsAreInTheSet)
{
    for (const char* szBam : { "CURSORS", "CURSARW", "TOOLSCRL", "NOICON", "TOOLFONT", "VARNEL", "FOGOWAR" }) {
        EXPECT_TRUE(Has(szBam, 1000)) << szBam;
    }
    for (const char* szBmp : { "RNDBASE1", "RNDBASE2", "RNDBASE3", "RNDBASE4", "RNDBASE5" }) {
        SCOPED_TRACE(szBmp);
        CResHelper<CResBitmap, CResBitmap::BITMAP_RES_TYPE> helper { CResRef(szBmp) };
        const BYTE* p = static_cast<const BYTE*>(helper.GetData());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(ReadUint32LE(p + 18), 101u);
        EXPECT_EQ(ReadUint32LE(p + 22), 11u);
        EXPECT_EQ(ReadUint16LE(p + 28), 8);
        helper.ReleaseData();
    }
    EXPECT_TRUE(Has("DMWATER", 1003));
}

} // namespace
