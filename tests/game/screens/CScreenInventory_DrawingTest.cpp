// The inventory's item places drawn on the creature test bed's 32-bit memory surfaces: what each
// kind of place puts on the surface and which tooltip it leaves.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameContainer.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenInventory.h"
#include "CScreenInventoryControls.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"

namespace {

// Side of a square place in pixels. The test sets places 60 apart, so neighbours stay 24 pixels
// clear of each other, and a place's centre lies 18 pixels in from its left and top edges.
const WORD PLACE = 36;

// Every pixel has the same palette index, so a single pixel read from the surface stands for the
// whole frame.
BamFrameSpec Solid(WORD nWidth, WORD nHeight, BYTE nIndex)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    // The cast comes before the multiplication so that the product is formed as size_t; two large
    // WORD values would overflow int.
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
    return frame;
}

// One sequence holding one square frame. The indices passed in this fixture (10, 20, 21) all
// differ from the run-length index 0.
std::vector<BYTE> OneFrameBam(WORD nSize, BYTE nIndex)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    bam.AddSequence({ bam.AddFrame(Solid(nSize, nSize, nIndex)) });
    return bam.Bam();
}

// Builds a one-member party with one item on the ground at its feet, then a bare main panel to
// which the test adds the places it needs.
class CScreenInventoryDrawingTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The two sequences differ in both size and colour: 8x8 in index 5, then 32x32 in index 7.
        BamBuilder icon;
        icon.SetRleIndex(0);
        icon.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
        icon.AddSequence({ icon.AddFrame(Solid(8, 8, 5)) });
        icon.AddSequence({ icon.AddFrame(Solid(32, 32, 7)) });
        m_bed.Set().Record("IDRAW", "BAM", icon.Bam());
        m_bed.Set().Record("DRSLOT", "BAM", OneFrameBam(PLACE, 10));
        m_bed.Set().Record("STORTINT", "BAM", OneFrameBam(PLACE, 20));
        m_bed.Set().Record("STORTIN2", "BAM", OneFrameBam(PLACE, 21));
        m_bed.Set().Record("NUMBER", "BAM", BamBuilder::Number().Bam());
        SItmFile item = ItemPresets::Item("DRITEM");
        item.sInventoryIcon = "IDRAW";
        m_bed.Set().Record("DRITEM", "ITM", ItemPresets::Bytes(item));
        m_bed.Build();
        CCreWriter::SCreature cre = CreatureTestBed::Creature(0x5100);
        cre.nClass = 1; // a mage: two weapon places
        m_pMember = m_bed.AddPartyMember(cre, CPoint(200, 200), 0);
        ASSERT_NE(m_pMember, nullptr);
        m_pApp = g_pTavrelTessel;
        m_pInventory = std::make_unique<CScreenInventory>();
        m_pApp->m_pEngineInventory = m_pInventory.get();
        const LONG idPile = m_pInventory->GetGroundPileId(0, CGameObjectArray::THREAD_ASYNCH, FALSE);
        CGameObject* pPile = nullptr;
        // The share taken here must be given back with the same thread kind, which happens once
        // the item is in the pile.
        ASSERT_EQ(
            m_bed.Game().m_cObjectArray.GetShare(idPile, CGameObjectArray::THREAD_ASYNCH, &pPile, INFINITE),
            CGameObjectArray::SUCCESS);
        // The pile gets exactly one item, so the first ground place (68) has something to show and
        // the next one (69) lies beyond the pile.
        static_cast<CGameContainer*>(pPile)->SetItem(CGameContainer::SLOT_APPEND,
            new CItem(CResRef("DRITEM"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED));
        m_bed.Game().m_cObjectArray.ReleaseShare(idPile, CGameObjectArray::THREAD_ASYNCH, INFINITE);
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::BPP32));
        m_pInventory->pVidMode = m_bed.Mode();
        m_pApp->m_pActiveEngine = m_pInventory.get();
        m_pInventory->m_bItemsEnabled.store(TRUE);
        // The pile above was also asked for with 0, so equipment and ground places belong to the
        // same member.
        m_pInventory->m_nSelectedCharacter = 0;
        CUIManager& manager = m_pInventory->m_cUIManager;
        manager.m_bLoaded = TRUE;
        CHU_PANEL info;
        info.nId = CScreenInventory::PANEL_MAIN;
        info.nWidth = 640;
        info.nHeight = 480;
        m_pPanel = new CUIPanel(&manager, &info);
        manager.AddPanel(m_pPanel);
    }

    // The order matters: the UI manager is part of the screen and is shut down while the screen
    // still exists, and the application's raw pointers are cleared before the screen is destroyed,
    // so they never dangle.
    void TearDown() override
    {
        m_pInventory->m_cUIManager.UnInit();
        m_pApp->m_pActiveEngine = nullptr;
        m_pApp->m_pEngineInventory = nullptr;
        m_pInventory.reset();
        m_bed.StopDisplay();
    }

    // Adds a place to the panel at height 100, so its centre row is 118, the row the test samples.
    CUIControlButtonInventorySlot* AddPlace(DWORD nId, WORD x)
    {
        CHU_CONTROL_BUTTON record {};
        record.nId = nId;
        record.x = x;
        record.y = 100;
        record.nWidth = PLACE;
        record.nHeight = PLACE;
        record.refBam = CResRef("DRSLOT");
        CUIControlButtonInventorySlot* pSlot = new CUIControlButtonInventorySlot(m_pPanel, &record);
        // The clip covers the whole 640x480 panel, so no place is cut off.
        pSlot->m_rClip = RECT { 0, 0, 640, 480 };
        m_pPanel->AddControl(pSlot);
        return pSlot;
    }

    // Declared first and therefore destroyed last, after the other members.
    CreatureTestBed m_bed;
    CTavrelTessel* m_pApp = nullptr;
    CGameSprite* m_pMember = nullptr;
    std::unique_ptr<CScreenInventory> m_pInventory;
    CUIPanel* m_pPanel = nullptr;
};

// Per place: whether it draws, the colour at its centre (the item's icon, the icon under a tint,
// the slot frame alone) and its tooltip. A weapon place beyond the class's count draws nothing and
// has no tooltip; a ground place beyond the pile shows its frame and 12011; an unidentified item
// is drawn under a tint.
TEST_F(CScreenInventoryDrawingTest, EachPlaceDrawsWhatItHolds)
{
    m_pMember->m_equipment.m_items[18] = new CItem(CResRef("DRITEM"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    m_pMember->m_equipment.m_items[19] = new CItem(CResRef("DRITEM"), 1, 0, 0, 0, 0);
    // Slot 37 is behind control 3, the third weapon place. It is filled on purpose: the place must
    // stay undrawn because of the class's limit, not because it is empty.
    m_pMember->m_equipment.m_items[37] = new CItem(CResRef("DRITEM"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    enum EKind { NOTHING, ICON, TINTED_ICON, FRAME_ONLY };
    struct SCase {
        const char* szName;
        DWORD nId;
        EKind eKind;
        STRREF strToolTip; // 0: the item's name (not an empty place's text)
    };
    // The order counts: entry 0 supplies the reference icon colour and entry 3 the reference frame
    // colour.
    const SCase aCases[] = {
        { "an identified item", 30, ICON, 0 },
        { "an unidentified item: tinted", 31, TINTED_ICON, 0 },
        { "the pile's item", 68, ICON, 0 },
        { "a ground place beyond the pile", 69, FRAME_ONLY, 12011 },
        { "a weapon place beyond the mage's two", 3, NOTHING, static_cast<STRREF>(-1) },
        { "an empty backpack place", 32, FRAME_ONLY, 12013 },
    };
    std::vector<CUIControlButtonInventorySlot*> aPlaces;
    for (size_t n = 0; n < sizeof(aCases) / sizeof(aCases[0]); n++) {
        // Entry 5 starts at x = 320 and ends at 355, still inside the panel.
        aPlaces.push_back(AddPlace(aCases[n].nId, static_cast<WORD>(20 + 60 * n)));
    }
    m_bed.World().FillBackSurface(7);
    // Taken after the fill and before any drawing, so a place that draws nothing can be compared
    // with it pixel by pixel.
    const VidRef::Image before = m_bed.BackSurface();
    for (CUIControlButtonInventorySlot* pPlace : aPlaces) {
        pPlace->Render(TRUE);
    }
    // One picture serves all the cases because the places do not overlap.
    const VidRef::Image after = m_bed.BackSurface();
    // The reference colours: an identified icon's centre and a frame-only place's centre.
    const uint32_t nIcon = after.Get(20 + 18, 118);
    const uint32_t nFrame = after.Get(20 + 60 * 3 + 18, 118);
    // If icon and frame had the same colour, the checks below could not tell a drawn item from an
    // empty place.
    EXPECT_NE(nIcon, nFrame);
    for (size_t n = 0; n < aPlaces.size(); n++) {
        const SCase& c = aCases[n];
        SCOPED_TRACE(c.szName);
        const int x = static_cast<int>(20 + 60 * n + 18);
        const uint32_t nCentre = after.Get(x, 118);
        switch (c.eKind) {
        case NOTHING:
            // The whole square is compared, not just its centre. For entry 4, x is 278, so columns
            // 260 to 295 and rows 100 to 135 must be unchanged; the first difference ends the
            // test.
            for (int dy = 0; dy < PLACE; dy++) {
                for (int dx = 0; dx < PLACE; dx++) {
                    ASSERT_EQ(after.Get(x - 18 + dx, 100 + dy), before.Get(x - 18 + dx, 100 + dy))
                        << dx << "," << dy;
                }
            }
            break;
        case ICON:
            EXPECT_EQ(nCentre, nIcon);
            break;
        case TINTED_ICON:
            // The exact blend is not fixed here: the colour only has to differ from both the plain
            // icon and the bare frame.
            EXPECT_NE(nCentre, nIcon);
            EXPECT_NE(nCentre, nFrame);
            break;
        case FRAME_ONLY:
            EXPECT_EQ(nCentre, nFrame);
            break;
        }
        // The name's own number is not checked, only that it is neither of the two empty-place
        // texts nor -1, the value for no tooltip.
        if (c.strToolTip == 0) {
            EXPECT_NE(aPlaces[n]->GetToolTipStrRef(), static_cast<STRREF>(12013));
            EXPECT_NE(aPlaces[n]->GetToolTipStrRef(), static_cast<STRREF>(12011));
            EXPECT_NE(aPlaces[n]->GetToolTipStrRef(), static_cast<STRREF>(-1));
        } else {
            EXPECT_EQ(aPlaces[n]->GetToolTipStrRef(), c.strToolTip);
        }
    }
}

} // namespace
