// The store's rows drawn on the creature test bed's 32-bit memory surfaces: icons, stack numbers,
// chosen counts and the two tints; the quantity icon's place; and the rows drawn on the main thread
// while the game loop trades and rebuilds the lists (run under ThreadSanitizer with the threaded
// tests).
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "BamBuilder.h"
#include "CGameSprite.h"
#include "CIcon.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenStore.h"
#include "CScreenStoreControls.h"
#include "CScreenWorld.h"
#include "CStoWriter.h"
#include "CTavrelTessel.h"
#include "CUIManager.h"
#include "CUIPanel.h"
#include "CreatureTestBed.h"
#include "afx/CSingleLock.h"
#include "ItemPresets.h"
#include "StoreScreenFixture.h"

namespace {

// Draws the store's item rows and quantity icon into a memory surface and judges them by their
// pixels, against a snapshot of the background or the same icon drawn directly by
// CIcon::RenderIcon. The fixture builds the icons, tints, items and store, then places eight rows
// on the buy and sell panel, afresh for each test. The pixel tests set the controls by hand. The
// last test really opens the store, and one thread trades while the other draws under the UI
// manager's render lock.
constexpr WORD ROW = 36;
constexpr LONG ROW_Y = 100;

// A frame of one palette index has the same colour everywhere, so a number or tint drawn over it
// shows up as changed pixels. The cast makes the product a size_t; two WORDs would be multiplied
// as int.
BamFrameSpec Solid(WORD nWidth, WORD nHeight, BYTE nIndex)
{
    BamFrameSpec frame;
    frame.nWidth = nWidth;
    frame.nHeight = nHeight;
    frame.aPixels.assign(static_cast<size_t>(nWidth) * nHeight, nIndex);
    return frame;
}

// Each frame becomes a sequence of its own, numbered in list order: for IROW the 8x8 frame is
// sequence 0 and the 32x32 frame sequence 1. Index 0 is the run-length one, so the solid frames
// use other indices.
std::vector<BYTE> Bam(std::initializer_list<BamFrameSpec> aSequences)
{
    BamBuilder bam;
    bam.SetRleIndex(0);
    bam.SetPalette(BamBuilder::TestPalette(BamBuilder::ENTRY1_BLACK, 3));
    for (const BamFrameSpec& frame : aSequences) {
        bam.AddSequence({ bam.AddFrame(frame) });
    }
    return bam.Bam();
}

class CScreenStoreRowsTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("IROW", "BAM", Bam({ Solid(8, 8, 5), Solid(32, 32, 7) }));
        // The tints are as large as a row, so they reach the centre pixel that the rows test
        // samples, and their different indices let it tell them apart.
        m_bed.Set().Record("STORTINT", "BAM", Bam({ Solid(ROW, ROW, 20) }));
        m_bed.Set().Record("STORTIN2", "BAM", Bam({ Solid(ROW, ROW, 21) }));
        m_bed.Set().Record("NUMBER", "BAM", BamBuilder::Number().Bam());
        SItmFile one = ItemPresets::Item("DMGEM");
        one.sInventoryIcon = "IROW";
        one.nMaxStackAmount = 1;
        one.nPrice = 10;
        one.nFlags |= 0x4;
        m_bed.Set().Record("ZZONE", "ITM", ItemPresets::Bytes(one));
        SItmFile stack = one;
        stack.nMaxStackAmount = 20;
        m_bed.Set().Record("ZZSTACK", "ITM", ItemPresets::Bytes(stack));
        CStoWriter::SStore shop = StoreScreenFixture::Shop(0, 0x0F);
        // The order matters to the threaded test, which picks these entries by index: 0 is ZZONE,
        // 1 is ZZSTACK.
        shop.aItems = { StoreScreenFixture::StockItem("ZZONE", 50), StoreScreenFixture::StockItem("ZZSTACK", 0, TRUE) };
        std::vector<BYTE> aShop;
        std::string sError;
        ASSERT_TRUE(CStoWriter::Build(shop, aShop, sError)) << sError;
        m_bed.Set().Record("ZZROWS", "STO", aShop);
        m_bed.Build();
        CCreWriter::SCreature cre = CreatureTestBed::Creature(0x5100);
        cre.nClass = 4;
        m_pMember = m_bed.AddPartyMember(cre, CPoint(200, 200), 0);
        ASSERT_NE(m_pMember, nullptr);
        m_pKeeper = m_bed.AddCreature(CreatureTestBed::Creature(0x5100), CPoint(260, 200));
        ASSERT_NE(m_pKeeper, nullptr);
        ASSERT_TRUE(m_bed.StartDisplay(EVidFormat::BPP32));
        m_pApp = g_pTavrelTessel;
        m_pStore = std::make_unique<CScreenStore>();
        // The application gets a bare pointer while the fixture keeps ownership, so TearDown must
        // clear it before the screen is freed.
        m_pApp->m_pEngineStore = m_pStore.get();
        StoreScreenFixture::MakePanels(m_pStore->m_cUIManager);
        m_pPanel = m_pStore->m_cUIManager.GetPanel(CScreenStore::PANEL_BUYSELL);
        // Rows of the icon's size side by side: store rows 5-8, then group rows 13-16.
        LONG x = 10;
        for (DWORD nId : { 5u, 6u, 7u, 8u, 13u, 14u, 15u, 16u }) {
            CUIControlBase* pRow = m_pPanel->GetControl(nId);
            pRow->m_nX = x;
            pRow->m_nY = ROW_Y;
            pRow->m_nWidth = ROW;
            pRow->m_nHeight = ROW;
            pRow->m_rClip = RECT { 0, 0, 640, 480 };
            // Steps of 72 leave a gap of one row's width between neighbours: x runs 10, 82, 154
            // and on to 514, and the last row ends at 550, inside the 640-pixel clip.
            x += 2 * ROW;
        }
        m_pPanel->SetControlsActive(TRUE);
    }

    // The lists go while the screen is alive, and the application's pointer is cleared before the
    // screen is freed, so it never dangles. The display stops last, after the controls that draw
    // on it are gone.
    void TearDown() override
    {
        m_pStore->StopStore();
        m_pStore->DestroyStoreItems(TRUE);
        m_pStore->DestroyGroupItems(FALSE);
        m_pStore->m_cUIManager.UnInit();
        m_pApp->m_pEngineStore = nullptr;
        m_pStore.reset();
        m_bed.StopDisplay();
    }

    CUIControlButtonStoreItemRow* Row(DWORD nId)
    {
        return dynamic_cast<CUIControlButtonStoreItemRow*>(m_pPanel->GetControl(nId));
    }

    CreatureTestBed m_bed;
    CTavrelTessel* m_pApp = nullptr;
    CGameSprite* m_pMember = nullptr;
    CGameSprite* m_pKeeper = nullptr;
    std::unique_ptr<CScreenStore> m_pStore;
    CUIPanel* m_pPanel = nullptr;
};

// Each row against the icon drawn alone with the numbers it should show: equal where no tint
// belongs; the tints differ from the plain icon and from each other, unidentified before unusable.
TEST_F(CScreenStoreRowsTest, RowsShowIconsNumbersAndTints)
{
    enum ETint { NONE, UNUSABLE, UNIDENTIFIED, EMPTY };
    struct SCase {
        const char* szCase;
        DWORD nId;
        const char* szItem; // nullptr: an empty row
        WORD nUses;
        BOOL bIdentified;
        BOOL bUsable;
        DWORD nChosen; // the list entry's chosen count
        WORD nStack; // the numbers expected
        WORD nCount;
        ETint eTint;
    };
    // In the two expected numbers 0 means that nothing is printed. One chosen unit prints no
    // count, five print 5; a use count prints only where the item stacks, so 7 uses of ZZONE give
    // 0 and 20 of ZZSTACK give 20.
    const SCase aCases[] = {
        { "one unit, chosen once: no numbers", 5, "ZZONE", 1, TRUE, TRUE, 1, 0, 0, NONE },
        { "five chosen: the chosen count", 6, "ZZONE", 1, TRUE, TRUE, 5, 0, 5, NONE },
        { "a stack of 20: the stack number", 7, "ZZSTACK", 20, TRUE, TRUE, 1, 20, 0, NONE },
        { "use count 7 of an item that does not stack: none", 8, "ZZONE", 7, TRUE, TRUE, 1, 0, 0, NONE },
        { "unidentified though usable: STORTIN2", 13, "ZZONE", 1, FALSE, TRUE, 1, 0, 0, UNIDENTIFIED },
        { "identified, unusable: STORTINT", 14, "ZZONE", 1, TRUE, FALSE, 1, 0, 0, UNUSABLE },
        { "unidentified and unusable: STORTIN2", 15, "ZZONE", 1, FALSE, FALSE, 1, 0, 0, UNIDENTIFIED },
        { "an empty row draws nothing", 16, nullptr, 0, TRUE, TRUE, 1, 0, 0, EMPTY },
    };
    std::vector<CItem*> aItems;
    for (const SCase& c : aCases) {
        CScreenStoreItem* pEntry = new CScreenStoreItem();
        // A row's count goes by its place in the list, so the table must keep each list's ids in
        // order: row 6 is the second entry of the store list and gets the count 5. The entry is
        // given no item; the test keeps the items and deletes them itself.
        pEntry->m_nCount = c.nChosen;
        (c.nId < 13 ? m_pStore->m_lStoreItems : m_pStore->m_lGroupItems).AddTail(pEntry);
        CUIControlButtonStoreItemRow* pRow = Row(c.nId);
        ASSERT_NE(pRow, nullptr);
        CItem* pItem = c.szItem != nullptr
            ? new CItem(CResRef(c.szItem), c.nUses, 0, 0, 0, c.bIdentified ? CItem::FLAG_IDENTIFIED : 0)
            : nullptr;
        aItems.push_back(pItem);
        pRow->SetItem(pItem);
        pRow->SetUsable(c.bUsable);
        pRow->SetEnabled(TRUE);
    }
    m_bed.World().FillBackSurface(3);
    const VidRef::Image before = m_bed.BackSurface();
    for (const SCase& c : aCases) {
        EXPECT_TRUE(Row(c.nId)->Render(TRUE)) << c.szCase;
    }
    const VidRef::Image drawn = m_bed.BackSurface();
    m_bed.World().FillBackSurface(3);
    for (const SCase& c : aCases) {
        if (c.szItem != nullptr) {
            const RECT r = Row(c.nId)->GetScreenRect();
            // Drawn on the same fill, with the expected numbers but no tint: an untinted row must
            // match it in every pixel, so a missing or extra number is caught.
            CIcon::RenderIcon(CPoint(r.left, r.top), CSize(ROW, ROW), CRect(0, 0, 640, 480), CResRef("IROW"), FALSE, 0,
                c.nStack, FALSE, c.nCount, FALSE);
        }
    }
    const VidRef::Image reference = m_bed.BackSurface();
    uint32_t aTintCentre[4] = {};
    BOOL aTintSeen[4] = {};
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szCase);
        const RECT r = Row(c.nId)->GetScreenRect();
        const int xc = r.left + ROW / 2;
        const int yc = r.top + ROW / 2;
        int nDiffer = 0;
        for (int y = r.top; y < r.bottom; y++) {
            for (int x = r.left; x < r.right; x++) {
                nDiffer += drawn.Get(x, y) != reference.Get(x, y) ? 1 : 0;
                if (c.eTint == EMPTY) {
                    // Fatal, so the first wrong pixel ends the check instead of giving up to 1296
                    // failures for a 36x36 row.
                    ASSERT_EQ(drawn.Get(x, y), before.Get(x, y)) << x << "," << y;
                }
            }
        }
        if (c.eTint == NONE || c.eTint == EMPTY) {
            EXPECT_EQ(nDiffer, 0) << "the icon with exactly the expected numbers";
            continue;
        }
        EXPECT_NE(drawn.Get(xc, yc), reference.Get(xc, yc)) << "tinted";
        // Rows 13 and 15 are both unidentified and only 15 is also unusable; equal centres show
        // that the unidentified tint wins.
        if (aTintSeen[c.eTint]) {
            EXPECT_EQ(drawn.Get(xc, yc), aTintCentre[c.eTint]) << "the same tint";
        }
        aTintSeen[c.eTint] = TRUE;
        aTintCentre[c.eTint] = drawn.Get(xc, yc);
    }
    EXPECT_NE(aTintCentre[UNUSABLE], aTintCentre[UNIDENTIFIED]);
    // The rows are emptied before the items are freed, so no row can refer to a deleted one.
    // Deleting the null kept for the empty row does nothing.
    for (DWORD nId : { 5u, 6u, 7u, 8u, 13u, 14u, 15u, 16u }) {
        Row(nId)->SetItem(nullptr);
    }
    for (CItem* p : aItems) {
        delete p;
    }
}

// The quantity icon: centred in a larger button (32, or 64 at double size), at the corner of a
// smaller one, halves rounded down.
TEST_F(CScreenStoreRowsTest, QuantityIconIsCentredInLargerButtons)
{
    struct SCase {
        LONG nWidth, nHeight, nIcon, dx, dy;
    };
    const SCase aCases[] = {
        { 64, 64, 32, 16, 16 }, { 20, 20, 32, 0, 0 }, { 33, 40, 32, 0, 4 }, { 100, 64, 64, 18, 0 }, { 32, 32, 32, 0, 0 },
    };
    for (const SCase& c : aCases) {
        // The offset is half the spare room and never negative: 40 - 32 gives 4, 33 - 32 gives 0,
        // and 20 - 32 gives 0 instead of -6. The origin differs by axis, so swapped coordinates
        // would show.
        const POINT pt = CUIControlButtonStoreQuantityIcon::IconOrigin(10, 20, c.nWidth, c.nHeight, c.nIcon, c.nIcon);
        EXPECT_EQ(pt.x, 10 + c.dx) << c.nWidth;
        EXPECT_EQ(pt.y, 20 + c.dy) << c.nHeight;
    }
    // Drawn: the icon's colour at the centred place, the background at the corner of the button.
    CUIPanel* pPopup = m_pStore->m_cUIManager.GetPanel(CScreenStore::PANEL_QUANTITY);
    auto* pIcon = dynamic_cast<CUIControlButtonStoreQuantityIcon*>(pPopup->GetControl(0));
    ASSERT_NE(pIcon, nullptr);
    pIcon->m_nX = 300;
    pIcon->m_nY = 300;
    pIcon->m_rClip = RECT { 0, 0, 640, 480 };
    pPopup->SetControlsActive(TRUE);
    pIcon->SetIcon(CResRef("IROW"));
    m_bed.World().FillBackSurface(5);
    const VidRef::Image before = m_bed.BackSurface();
    EXPECT_TRUE(pIcon->Render(TRUE));
    const VidRef::Image after = m_bed.BackSurface();
    // The icon is expected at 316, which is 300 + (64 - 32) / 2 for a 32-pixel icon in a 64-pixel
    // button. Its last pixel is 347, so 317 has the icon's colour while 301 and 349 stay
    // background.
    EXPECT_EQ(after.Get(301, 301), before.Get(301, 301));
    EXPECT_NE(after.Get(316 + 1, 316 + 1), before.Get(316 + 1, 316 + 1));
    EXPECT_EQ(after.Get(316 + 33, 316 + 33), before.Get(316 + 33, 316 + 33));
}

// The game loop buys, sells and rebuilds the lists and refreshes the panel while the main thread
// draws the rows.
class CScreenStoreRowsThreadTest : public CScreenStoreRowsTest { };

TEST_F(CScreenStoreRowsThreadTest, RowsDrawnWhileTheGameLoopTrades)
{
    CAIObjectType customer = m_pMember->GetAIType();
    customer.SetInstance(m_pMember->m_id);
    CAIObjectType keeper = m_pKeeper->GetAIType();
    keeper.SetInstance(m_pKeeper->m_id);
    m_pApp->m_pEngineWorld->StartStore(keeper, customer, CResRef("ZZROWS"), TRUE, FALSE, FALSE);
    ASSERT_TRUE(m_pStore->m_bStoreOpen);
    m_bed.Game().GetGameSave().m_nPartyGold = 1000000;
    std::atomic<bool> bDone { false };
    std::thread loop([&]() {
        for (int n = 0; n < 40; n++) {
            // Passes alternate between entries 0 and 1 while the count runs 1, 2, 3: pass 4 asks
            // for 2 units of entry 0, and six passes go through all the pairs.
            m_pStore->SelectStoreItem(n % 2, TRUE);
            m_pStore->SetStoreItemCount(n % 2, 1 + n % 3);
            m_pStore->UpdateStoreCost();
            m_pStore->BuyItems();
            m_pStore->SelectAllGroupItems(TRUE);
            m_pStore->UpdateGroupCost();
            m_pStore->SellItems();
            m_pStore->UpdateStoreItems();
            m_pStore->UpdateGroupItems();
            m_pStore->UpdateMainPanel();
        }
        // Set as the thread's last act, so the drawing can go on through all 40 passes.
        bDone = true;
    });
    while (!bDone) {
        // Held over all eight rows, so they are drawn as one step. The trading thread takes no
        // lock in this test and relies on what the store's methods do themselves.
        CSingleLock lock(&m_pStore->m_cUIManager.m_csRender, TRUE);
        for (DWORD nId : { 5u, 6u, 7u, 8u, 13u, 14u, 15u, 16u }) {
            m_pPanel->GetControl(nId)->Render(TRUE);
        }
        // Released before the yield; left to the destructor, the lock would still be held while
        // this thread gives way.
        lock.Unlock();
        std::this_thread::yield();
    }
    // Joined before the store is left, so the trading is over by then. The thread also uses the
    // locals by reference and must end before they do.
    loop.join();
    m_pStore->LeaveToWorld();
}

} // namespace
