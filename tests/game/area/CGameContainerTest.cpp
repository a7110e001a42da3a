// Containers and ground piles: records read and written, item slots, the announcement payload,
// pile icons and time skips, the pointer and the effects, on areas built by the data set's own
// area writer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "BamBuilder.h"
#include "CAIGroup.h"
#include "CAreaFixture.h"
#include "CEffWriter.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageContainerItems.h"
#include "CMessageContainerStatus.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageDemandServerStore.h"
#include "CMessageReleaseServerStore.h"
#include "CMessageSetContainerItem.h"
#include "CMessageStoreRemoveItem.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetTrigger.h"
#include "COmnGame.h"
#include "CTestCallLog.h"
#include "CStoWriter.h"
#include "CStore.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "ItemPresets.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "stream/CWriteStream.h"

namespace {

std::vector<BYTE> ContainerItemRecord(const char* szName, WORD nCount0 = 1, WORD nWear = 0, DWORD dwFlags = 0)
{
    std::vector<BYTE> a(20, 0);
    memcpy(a.data(), szName, strlen(szName));
    WriteUint16LE(a.data() + 8, nWear);
    WriteUint16LE(a.data() + 10, nCount0);
    WriteUint32LE(a.data() + 16, dwFlags);
    return a;
}

// A container record: name, position, type; box (l, t, r, b) inclusive.
void Container(ARE_RAW& c, const char* szName, WORD x, WORD y, WORD nType, WORD l, WORD t, WORD r, WORD b)
{
    c.aRecord.assign(192, 0);
    memcpy(c.aRecord.data(), szName, strlen(szName));
    WriteUint16LE(c.aRecord.data() + 0x20, x);
    WriteUint16LE(c.aRecord.data() + 0x22, y);
    WriteUint16LE(c.aRecord.data() + 0x24, nType);
    WriteUint16LE(c.aRecord.data() + 0x38, l);
    WriteUint16LE(c.aRecord.data() + 0x3A, t);
    WriteUint16LE(c.aRecord.data() + 0x3C, r);
    WriteUint16LE(c.aRecord.data() + 0x3E, b);
}

std::vector<BYTE> Text(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// The data set of these tests: the item presets, items of our own (a kept item, items with
// ground icons, a bag with its store), icons, an item table and an effect file naming itself.
void FillSet(CAreaFixture& fx)
{
    ItemPresets::RecordAll(fx.Set());
    SItmFile keep = ItemPresets::Item("DMROCK");
    keep.nFlags = 0x1;
    fx.Set().Record("ZZKEEP", "ITM", ItemPresets::Bytes(keep));
    for (const char* sz : { "ZZICONA", "ZZICONC", "ZZICOND" }) {
        SItmFile item = ItemPresets::Item("DMROCK");
        item.sGroundIcon = std::string("ZZGI") + (sz + 6);
        fx.Set().Record(sz, "ITM", ItemPresets::Bytes(item));
        fx.Set().Record(item.sGroundIcon, "BAM", BamBuilder::RleEdge().Bam());
    }
    fx.Set().Record("GSACK01", "BAM", BamBuilder::RleEdge().Bam());
    SItmFile lost = ItemPresets::Item("DMROCK");
    lost.sGroundIcon = "ZZNOBAM";
    fx.Set().Record("ZZLOST", "ITM", ItemPresets::Bytes(lost));
    SItmFile bag = ItemPresets::Item("DMBAG");
    fx.Set().Record("ZZBAG", "ITM", ItemPresets::Bytes(bag));
    CStoWriter::SStore store;
    store.nType = 5;
    for (const char* sz : { "ZZKEEP", "DMROCK", "DMGEM" }) {
        CStoWriter::SItem item;
        item.sName = sz;
        item.nCount = 2;
        store.aItems.push_back(item);
    }
    std::vector<BYTE> aStore;
    std::string sError;
    EXPECT_TRUE(CStoWriter::Build(store, aStore, sError)) << sError;
    fx.Set().Record("ZZBAG", "STO", aStore);
    fx.Set().Record("T2LOOT", "2DA",
        Text("2DA V1.0\n*\nRESREF A B C WEAR FLAGS\nR0 DMARROW 7 0 0 0 1\nR1 DMGEM 0 0 0 0 0\n"));
    CEffWriter::SEffectBlock block;
    block.effectId = 177;
    block.resource = "ZZSELF";
    CWriteStream out;
    EXPECT_TRUE(CEffWriter::WriteFile(block, out, sError, "EFF V2.0")) << sError;
    fx.Set().Record("ZZSELF", "EFF", out.Buffer());
}

class CGameContainerTest : public ::testing::Test {
protected:
    void SetUp() override { CTestCallLog::Clear(); }

    // Loads the fixture's area and gathers its containers in record order.
    CGameArea* Load(CAreaFixture& fx)
    {
        FillSet(fx);
        fx.Build();
        CGameArea* pArea = fx.Load();
        EXPECT_NE(pArea, nullptr);
        if (pArea != nullptr) {
            CAreaFixture::JoinLists(*pArea, fx.Game());
        }
        return pArea;
    }
    static std::vector<CGameContainer*> Containers(COmnGame& game)
    {
        std::vector<CGameContainer*> a;
        CGameObjectArray& table = game.m_cObjectArray;
        for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
            CGameObject* p
                = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
            if (p != nullptr && p->GetObjectType() == CGameObject::TYPE_CONTAINER) {
                a.push_back(static_cast<CGameContainer*>(p));
            }
        }
        return a;
    }
    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }
    static std::vector<std::string> Names(CGameContainer& c)
    {
        std::vector<std::string> a;
        for (INT n = 0; n < c.GetSlotCount(); n++) {
            CItem* p = c.PeekItem(n);
            a.push_back(p == nullptr ? "-" : std::string(p->GetResRef().GetResRefStr()));
        }
        return a;
    }
};

} // namespace

TEST_F(CGameContainerTest, RecordsReadAndNormaliseOnceThenRoundTrip)
{
    CAreaFixture fx("ZZCT01", 20, 15);
    AreaRecordBuilder& are = fx.Record();
    // 0: a chest with a collinear outline, reserved bytes set and a random item table.
    ARE_RAW& chest = are.AddContainer();
    Container(chest, "ZZChest", 100, 90, 2, 80, 70, 140, 120);
    chest.aRecord[0x88] = 0x77;
    WriteUint16LE(chest.aRecord.data() + 0x56, 0x1234);
    WriteUint32LE(chest.aRecord.data() + 0x80, 0xA5A5A5A5);
    chest.aVertexLists[0] = { { 0, 0 }, { 10, 0 }, { 20, 0 }, { 20, 10 } };
    chest.aItems = { ContainerItemRecord("DMSWORD", 1, 0, 1), ContainerItemRecord("t2loot") };
    // 1: a pile without a box at (40, 30), second outline (0,0) (10,10) (20,20) (30,0).
    ARE_RAW& pile = are.AddContainer();
    Container(pile, "", 40, 30, 4, 0, 0, 0, 0);
    pile.aVertexLists[0] = { { 0, 0 }, { 10, 10 }, { 20, 20 }, { 30, 0 } };
    pile.aItems = { ContainerItemRecord("DMGEM") };
    // 2: a name of spaces only.
    ARE_RAW& blank = are.AddContainer();
    Container(blank, "    ", 300, 300, 5, 290, 290, 310, 310);
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    std::vector<CGameContainer*> a = Containers(fx.Game());
    ASSERT_EQ(a.size(), 3u);

    const struct {
        const char* szName;
        CRect rBox;
        CPoint pos;
        std::vector<CPoint> poly;
        std::vector<std::string> items;
    } aCases[] = {
        { "chest", CRect(80, 70, 141, 121), CPoint(100, 90), { { 0, 0 }, { 20, 0 }, { 20, 10 } },
            { "DMSWORD", "DMARROW", "DMGEM" } },
        { "pile", CRect(32, 24, 48, 36), CPoint(39, 29), { { 0, 0 }, { 20, 20 }, { 30, 0 } }, { "DMGEM" } },
        { "blank name", CRect(290, 290, 311, 311), CPoint(300, 300), {}, {} },
    };
    for (size_t i = 0; i < 3; i++) {
        SCOPED_TRACE(aCases[i].szName);
        CGameContainer& c = *a[i];
        EXPECT_EQ(c.m_rBounding, aCases[i].rBox);
        EXPECT_EQ(c.m_pos, aCases[i].pos);
        ASSERT_EQ(c.m_nPolygon, aCases[i].poly.size());
        for (size_t k = 0; k < aCases[i].poly.size(); k++) {
            EXPECT_EQ(c.m_pPolygon[k], aCases[i].poly[k]);
        }
        EXPECT_EQ(Names(c), aCases[i].items);
    }
    // The table's first row: counts 7, 0, 0, wear 0, flags 1.
    EXPECT_EQ(a[0]->PeekItem(1)->GetUsageCount(0), 7);
    EXPECT_EQ(a[0]->PeekItem(1)->GetFlags(), 1u);
    // Named objects: the chest, not the blank name.
    CVariable* pNamed = pArea->m_namedObjects.FindKey("ZZChest");
    ASSERT_NE(pNamed, nullptr);
    EXPECT_EQ(pNamed->m_nValue, a[0]->GetId());
    EXPECT_EQ(pArea->m_namedObjects.FindKey("    "), nullptr);

    // Written: normalised once (box filled, vertices dropped, reserved zero, table resolved,
    // kept fields kept); read and written again: the same bytes.
    CAreaFixture::JoinLists(*pArea, fx.Game());
    BYTE* p = nullptr;
    DWORD n = 0;
    ASSERT_TRUE(pArea->Marshal(&p, &n, FALSE));
    std::vector<BYTE> first(p, p + n);
    delete[] p;
    ASSERT_EQ(ReadUint16LE(first.data() + 0x74), 3);
    auto recordOf = [&](const std::vector<BYTE>& are, WORD nType) -> const BYTE* {
        for (WORD i = 0; i < 3; i++) {
            const BYTE* q = are.data() + ReadUint32LE(are.data() + 0x70) + 192 * i;
            if (ReadUint16LE(q + 0x24) == nType) {
                return q;
            }
        }
        return nullptr;
    };
    const BYTE* r = recordOf(first, 2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r[0x88], 0);
    EXPECT_EQ(ReadUint16LE(r + 0x56), 0x1234);
    EXPECT_EQ(ReadUint32LE(r + 0x80), 0xA5A5A5A5u);
    EXPECT_EQ(ReadUint16LE(r + 0x54), 3);
    EXPECT_EQ(ReadUint32LE(r + 0x44), 3u);
    const BYTE* q = recordOf(first, 4);
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(ReadUint16LE(q + 0x38), 32);
    EXPECT_EQ(ReadUint16LE(q + 0x3E), 35);

    CGameArea second(1);
    second.m_resRef = CResRef("ZZCT01");
    ASSERT_TRUE(second.Unmarshal(first.data(), static_cast<LONG>(first.size()), FALSE));
    CAreaFixture::JoinLists(second, fx.Game());
    ASSERT_TRUE(second.Marshal(&p, &n, FALSE));
    std::vector<BYTE> again(p, p + n);
    delete[] p;
    // Read and written again: the same bytes, containers, outlines and items in the same order.
    EXPECT_EQ(again, first);
    // And once more, from those bytes.
    CGameArea third(2);
    third.m_resRef = CResRef("ZZCT01");
    ASSERT_TRUE(third.Unmarshal(again.data(), static_cast<LONG>(again.size()), FALSE));
    CAreaFixture::JoinLists(third, fx.Game());
    ASSERT_TRUE(third.Marshal(&p, &n, FALSE));
    EXPECT_EQ(std::vector<BYTE>(p, p + n), first);
    delete[] p;
}

TEST_F(CGameContainerTest, RangesOutsideTheirSectionsAreDroppedWithOneLine)
{
    CAreaFixture fx("ZZCT02", 20, 15);
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    // A section of 3 vertices and 2 items.
    std::vector<BYTE> aPoints(12, 0);
    const WORD aXY[] = { 90, 90, 110, 90, 100, 110 };
    for (int i = 0; i < 6; i++) {
        WriteUint16LE(aPoints.data() + 2 * i, aXY[i]);
    }
    std::vector<BYTE> aItems = ContainerItemRecord("DMGEM");
    const std::vector<BYTE> b = ContainerItemRecord("DMROCK");
    aItems.insert(aItems.end(), b.begin(), b.end());
    const struct {
        const char* szName;
        DWORD dwVertexStart;
        WORD nVertices;
        DWORD dwItemStart;
        DWORD nItems;
        WORD nPolygon;
        INT nSlots;
    } aCases[] = {
        { "ZZGood", 0, 3, 0, 2, 3, 2 },
        { "ZZVerts", 2, 2, 0, 1, 0, 1 }, // vertices 2 + 2 of 3
        { "ZZWrapV", 0xFFFFFFFF, 2, 0, 1, 0, 1 }, // a 32-bit wrap of start + count
        { "ZZItems", 0, 3, 1, 2, 3, 0 }, // items 1 + 2 of 2
        { "ZZWrapI", 0, 3, 0xFFFFFFFF, 2, 3, 0 },
    };
    g_bLoggingOn = TRUE;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        ErrLogCapture log;
        CAreaFileContainer record;
        memcpy(record.m_scriptName, c.szName, strlen(c.szName));
        record.m_containerType = 2;
        record.m_boundRight = 200;
        record.m_boundBottom = 200;
        record.m_pickPointStart = c.dwVertexStart;
        record.m_pickPointCount = c.nVertices;
        record.m_startingItem = c.dwItemStart;
        record.m_itemCount = c.nItems;
        CGameContainer* p = CGameContainer::Create(pArea, record, aPoints.data(), 3, aItems.data(), 2);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_nPolygon, c.nPolygon);
        EXPECT_EQ(p->GetSlotCount(), c.nSlots);
        const BOOL bDropped = c.nPolygon == 0 || c.nSlots == 0;
        EXPECT_EQ(log.NewText().find(c.szName) != std::string::npos, bDropped);
    }
    g_bLoggingOn = FALSE;
}

// A container is a named object of its area unless its name is empty or white space only
// (leading white space trimmed); the name's key keeps any other white space but the spaces.
TEST_F(CGameContainerTest, OnlyNamesWithMoreThanWhiteSpaceAreNamedObjects)
{
    CAreaFixture fx("ZZCT09", 20, 15);
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    const struct {
        const char* szName;
        bool bNamed;
    } aCases[] = {
        { "ZZBox", true },
        { "  ZZPad", true },
        { "\tZZTab", true },
        { "\xE9t\xE9", true },
        { "\t \r\n", false },
        { "\v\f", false },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        CAreaFileContainer record;
        memcpy(record.m_scriptName, c.szName, strlen(c.szName));
        record.m_containerType = 2;
        record.m_boundRight = 20;
        record.m_boundBottom = 20;
        CGameContainer* p = CGameContainer::Create(pArea, record, nullptr, 0, nullptr, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_scriptName, CString(c.szName));
        EXPECT_EQ(p->GetAIType().GetName(), CString(c.szName));
        // Looked up by the name itself (white space only still leaves a key, "\t\r\n", that the
        // table would take).
        CVariable* pNamed = pArea->m_namedObjects.FindKey(CString(c.szName));
        if (!c.bNamed) {
            EXPECT_EQ(pNamed, nullptr);
        } else {
            ASSERT_NE(pNamed, nullptr);
            EXPECT_EQ(pNamed->m_nValue, p->GetId());
        }
    }
}

TEST_F(CGameContainerTest, SlotsExpiryAndCounting)
{
    CAreaFixture fx("ZZCT03", 20, 15);
    ARE_RAW& c = fx.Record().AddContainer();
    Container(c, "ZZSlots", 100, 100, 2, 90, 90, 110, 110);
    // Hour 10 of the clock below; wear 255 + h expires at hour h.
    c.aItems = { ContainerItemRecord("DMFOOD", 1, 255 + 10), ContainerItemRecord("DMBREAD", 1, 255 + 10), ContainerItemRecord("DMSWORD"),
        ContainerItemRecord("DMARROW", 30), ContainerItemRecord("DMARROW", 5), ContainerItemRecord("DMFOOD", 1, 255 + 11) };
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    fx.Game().m_worldTime.m_gameTime = 10 * 4500;
    CGameContainer& box = *Containers(fx.Game())[0];
    EXPECT_EQ(box.CountItems(CResRef("DMARROW")), 35);
    EXPECT_EQ(box.CountItems(CResRef("DMSWORD")), 1);
    // Expired with a replacement: the replacement, lasting for ever.
    ASSERT_NE(box.GetItem(0), nullptr);
    EXPECT_EQ(box.GetItem(0)->GetResRef(), CResRef("DMROT"));
    EXPECT_EQ(box.GetItem(0)->GetWear(), 0);
    // Expired without: gone, the slots move up.
    EXPECT_EQ(box.GetItem(1), nullptr);
    EXPECT_EQ(Names(box), (std::vector<std::string> { "DMROT", "DMSWORD", "DMARROW", "DMARROW", "DMFOOD" }));
    // An hour before its expiry the item itself.
    EXPECT_EQ(box.GetItem(4)->GetResRef(), CResRef("DMFOOD"));
    EXPECT_EQ(box.GetItem(9), nullptr);

    // [A, blank, B]: two items, B in slot 2, then in slot 1 after compaction.
    CItem* pOld = box.PeekItem(1);
    box.SetItem(1, nullptr);
    delete pOld;
    while (box.GetSlotCount() > 3) {
        delete box.m_lstItems.RemoveTail();
    }
    EXPECT_EQ(box.GetNumItems(), 2);
    EXPECT_EQ(box.FindItem(CResRef("DMARROW")), 2);
    box.CompressContents();
    EXPECT_EQ(box.FindItem(CResRef("DMARROW")), 1);
    // SetItem (5) on two slots appends as slot 2.
    box.SetItem(5, new CItem(CResRef("DMGEM"), 0, 0, 0, 0, 0));
    EXPECT_EQ(Names(box), (std::vector<std::string> { "DMROT", "DMARROW", "DMGEM" }));
    // Placed as a message: queued with the item's record and the slot; the item is disposed of.
    Messages().clear();
    box.PlaceItemInBlankSlot(
        new CItem(CResRef("DMROCK"), 1, 0, 0, 0, 0), 1, CGameContainer::SLOT_APPEND, TRUE);
    ASSERT_EQ(Messages().size(), 1u);
    auto* pSet = dynamic_cast<CMessageSetContainerItem*>(Messages()[0].get());
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->m_item.GetResRef(), CResRef("DMROCK"));
    EXPECT_EQ(pSet->m_nSlot, CGameContainer::SLOT_APPEND);
    pSet->Run();
    EXPECT_EQ(Names(box), (std::vector<std::string> { "DMROT", "DMARROW", "DMGEM", "DMROCK" }));
    // Without the message: appended, and the container is rebuilt at its next update.
    box.PlaceItemInBlankSlot(new CItem(CResRef("DMGEM"), 0, 0, 0, 0, 0), 0, 0, FALSE);
    EXPECT_EQ(box.m_bRebuild, 1);
}

TEST_F(CGameContainerTest, AnnouncementPayloadAndItsRefusals)
{
    CAreaFixture fx("AR6300", 20, 15);
    ARE_RAW& c = fx.Record().AddContainer();
    Container(c, "ZZSent", 100, 100, 2, 90, 90, 110, 110);
    WriteUint32LE(c.aRecord.data() + 0x80, 0x11223344);
    WriteUint32LE(c.aRecord.data() + 0x84, 77);
    c.aVertexLists[0] = { { 90, 90 }, { 110, 90 }, { 110, 110 }, { 90, 110 } };
    c.aItems = { ContainerItemRecord("DMGEM"), ContainerItemRecord("DMSWORD", 1, 0, 1) };
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    CGameContainer& box = *Containers(fx.Game())[0];
    const std::vector<BYTE> a = box.MarshalObject();
    ASSERT_EQ(a.size(), 259u);
    EXPECT_EQ(a[0], 6);
    EXPECT_EQ(std::string(a.begin() + 1, a.begin() + 7), "AR6300");
    EXPECT_EQ(ReadUint32LE(a.data() + 11 + 0x80), 0u);
    EXPECT_EQ(ReadUint32LE(a.data() + 11 + 0x84), 0u);

    CString sArea;
    CAreaFileContainer record;
    const BYTE* pPoints = nullptr;
    const BYTE* pItems = nullptr;
    WORD nPoints = 0;
    WORD nItems = 0;
    ASSERT_TRUE(
        CGameContainer::UnmarshalObject(a.data(), 259, sArea, record, pPoints, nPoints, pItems, nItems));
    EXPECT_EQ(sArea, CString("AR6300"));
    EXPECT_EQ(nPoints, 4);
    EXPECT_EQ(nItems, 2);
    EXPECT_EQ(record.m_containerType, 2);

    // The receiver builds it in its loaded area.
    CGameContainer* pNew = CGameContainer::CreateFromAnnouncement(a.data(), 259);
    ASSERT_NE(pNew, nullptr);
    EXPECT_EQ(Names(*pNew), Names(box));
    EXPECT_EQ(pNew->GetArea(), pArea);

    std::vector<BYTE> aLongName(a);
    aLongName[0] = 9;
    std::vector<BYTE> aCountUp(a);
    WriteUint16LE(aCountUp.data() + 9, 3);
    const struct {
        const char* szName;
        std::vector<BYTE> data;
        DWORD nSize;
    } aRefused[] = {
        { "one byte short", a, 258 },
        { "one byte long", std::vector<BYTE>(a.begin(), a.end()), 258 + 2 },
        { "name above 8", aLongName, 259 },
        { "item count beyond the bytes", aCountUp, 259 },
        { "only the name", a, 7 },
        { "nothing", a, 0 },
    };
    std::vector<BYTE> aPadded(a);
    aPadded.push_back(0);
    for (const auto& c2 : aRefused) {
        SCOPED_TRACE(c2.szName);
        const BYTE* pData = c2.nSize == 260 ? aPadded.data() : c2.data.data();
        EXPECT_FALSE(CGameContainer::UnmarshalObject(
            pData, c2.nSize, sArea, record, pPoints, nPoints, pItems, nItems));
        EXPECT_EQ(CGameContainer::CreateFromAnnouncement(pData, c2.nSize), nullptr);
    }
}

TEST_F(CGameContainerTest, PilesIconsTimeSkipsAndTheDailyCleanUp)
{
    CAreaFixture fx("ZZCT05", 20, 15);
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    // An empty pile for a creature at (40, 30) and one at (47, 35): both at (40, 30).
    CGameContainer* pPile = CGameContainer::CreatePile(pArea, CRect(32, 24, 49, 37));
    ASSERT_NE(pPile, nullptr);
    EXPECT_EQ(pPile->m_pos, CPoint(40, 30));
    EXPECT_EQ(pPile->m_bNewPile, 1);
    CAreaFixture::JoinLists(*pArea, fx.Game());
    // New and empty: under the pointer until its first update.
    EXPECT_EQ(pArea->GetPileAtPoint(CPoint(47, 35)), pPile->GetId());
    EXPECT_EQ(pArea->GetPileAtPoint(CPoint(49, 37)), -1);

    const struct {
        const char* szName;
        std::vector<const char*> items;
        BYTE nIcons;
        std::vector<std::string> icons;
    } aCases[] = {
        { "three of four, the second the default sack", { "ZZICONA", "DMGEM", "ZZICONC", "ZZICOND" }, 3,
            { "ZZGIA", "GSACK01", "ZZGIC" } },
        { "an icon without its resource is skipped", { "ZZLOST", "DMGEM", "ZZICONC", "ZZICOND" }, 3,
            { "GSACK01", "ZZGIC", "ZZGID" } },
        { "blank slots skipped", { nullptr, "ZZICONC" }, 1, { "ZZGIC" } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szName);
        while (!pPile->m_lstItems.IsEmpty()) {
            delete pPile->m_lstItems.RemoveHead();
        }
        for (const char* sz : c.items) {
            pPile->m_lstItems.AddTail(sz == nullptr ? nullptr : new CItem(CResRef(sz), 1, 0, 0, 0, 0));
        }
        pPile->RefreshPileIcons();
        ASSERT_EQ(pPile->m_nPileIcons, c.nIcons);
        for (BYTE i = 0; i < c.nIcons; i++) {
            EXPECT_EQ(pPile->m_aPileIcons[i].m_cResCell.GetResRef(), CResRef(c.icons[i].c_str()));
        }
    }

    // A day of skipped time keeps the pile; one tick more clears what is not kept.
    pPile->m_nTrapHighlightTime = 400;
    EXPECT_TRUE(pPile->CompressTime(108000));
    EXPECT_EQ(pPile->m_bNewPile, 0);
    EXPECT_EQ(pPile->m_nTrapHighlightTime.load(), 0);
    EXPECT_EQ(pPile->GetSlotCount(), 2);
    // Blank and ordinary items go; the kept item and the bag's kept item stay.
    while (!pPile->m_lstItems.IsEmpty()) {
        delete pPile->m_lstItems.RemoveHead();
    }
    for (const char* sz : std::vector<const char*> { "DMGEM", nullptr, "ZZKEEP", "ZZBAG" }) {
        pPile->m_lstItems.AddTail(sz == nullptr ? nullptr : new CItem(CResRef(sz), 1, 0, 0, 0, 0));
    }
    Messages().clear();
    EXPECT_TRUE(pPile->CompressTime(108001));
    EXPECT_EQ(Names(*pPile), (std::vector<std::string> { "ZZKEEP" }));
    ASSERT_EQ(Messages().size(), 1u);
    auto* pSet = dynamic_cast<CMessageSetContainerItem*>(Messages()[0].get());
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->m_item.GetResRef(), CResRef("ZZKEEP"));
    EXPECT_EQ(pSet->m_nSlot, CGameContainer::SLOT_APPEND);
    EXPECT_EQ(pSet->m_targetId, pPile->GetId());
    // The bag's store, one unit of each entry taken, is the running game's copy from now on: it
    // lies in the game's temporary folder, where the next read finds it.
    {
        CStore after(CResRef("ZZBAG"));
        EXPECT_TRUE(after.m_bTempCopy);
        ASSERT_EQ(after.GetNumItemEntries(), 3);
        for (INT n = 0; n < 3; n++) {
            EXPECT_EQ(after.GetItemCount(n), 1u) << n;
        }
    }
    // Nothing kept: emptied, FALSE, and gone at its next update.
    while (!pPile->m_lstItems.IsEmpty()) {
        delete pPile->m_lstItems.RemoveHead();
    }
    pPile->m_lstItems.AddTail(new CItem(CResRef("DMGEM"), 1, 0, 0, 0, 0));
    EXPECT_FALSE(pPile->CompressTime(108001));
    EXPECT_EQ(pPile->m_bDeleteMe, 1);
    const LONG id = pPile->GetId();
    CGameObject* pObject = nullptr;
    ASSERT_EQ(fx.Game().m_cObjectArray.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    pPile->AIUpdate();
    fx.Game().m_cObjectArray.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    EXPECT_NE(fx.Game().m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
}

TEST_F(CGameContainerTest, PointerCursorAndEffects)
{
    CAreaFixture fx("ZZCT06", 20, 15);
    ARE_RAW& c = fx.Record().AddContainer();
    Container(c, "ZZBox", 100, 100, 2, 80, 80, 120, 120);
    c.aVertexLists[0] = { { 80, 80 }, { 120, 80 }, { 100, 120 } };
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    CGameContainer& box = *Containers(fx.Game())[0];
    EXPECT_TRUE(box.IsOver(CPoint(100, 90)));
    EXPECT_FALSE(box.IsOver(CPoint(82, 118))); // in the box, outside the outline
    box.SetFlags(CGameContainer::FLAG_DISABLED);
    EXPECT_FALSE(box.IsOver(CPoint(100, 90)));

    auto effect = [](WORD id, LONG param1 = 0) {
        ITEM_EFFECT item;
        CGameEffect::ClearItemEffect(&item, id);
        CGameEffect* p = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        p->m_param1 = param1;
        return p;
    };
    // Knock.
    const struct {
        const char* szName;
        WORD nDifficulty;
        DWORD dwFlags;
        STRREF lockedText;
        STRREF shownText; // 0: none
    } aKnock[] = {
        { "99 unlocks", 99, CGameContainer::FLAG_LOCKED, 0xFFFFFFFF, 0 },
        { "100 locked", 100, CGameContainer::FLAG_LOCKED, 0xFFFFFFFF, 23169 },
        { "100 not locked", 100, 0, 0, 6450 },
        { "100 with its own text", 100, CGameContainer::FLAG_LOCKED, 555, 555 },
    };
    for (const auto& k : aKnock) {
        SCOPED_TRACE(k.szName);
        Messages().clear();
        box.m_lockDifficulty = k.nDifficulty;
        box.SetFlags(k.dwFlags);
        box.m_lockedText = k.lockedText;
        box.AddEffect(effect(125), 1, TRUE, TRUE);
        STRREF shown = 0;
        CMessageSetObjectFlags* pFlags = nullptr;
        for (const auto& m : Messages()) {
            if (auto* pText = dynamic_cast<CMessageDisplayTextRef*>(m.get())) {
                shown = pText->m_strText;
            }
            if (auto* p = dynamic_cast<CMessageSetObjectFlags*>(m.get())) {
                pFlags = p;
            }
        }
        EXPECT_EQ(shown, k.shownText);
        // At 100 the flags without the lock go to the controlling machine, whose run sets them and
        // announces the status.
        ASSERT_EQ(pFlags != nullptr, k.nDifficulty == 100);
        if (pFlags != nullptr) {
            EXPECT_EQ(pFlags->m_dwFlags & CGameContainer::FLAG_LOCKED, 0u);
            const size_t nBefore = Messages().size();
            pFlags->Run();
            EXPECT_EQ(Messages().size(), nBefore + 1) << "the status is announced";
        }
        EXPECT_EQ(box.m_dwFlags & CGameContainer::FLAG_LOCKED, 0u);
    }
    // Detect traps: finds once, then only restarts the outline; difficulty 100 does nothing.
    const struct {
        const char* szName;
        WORD nTrapped, nDetected, nDifficulty;
        WORD nDetectedAfter;
        SHORT nHighlight;
        BOOL bTrigger;
    } aDetect[] = {
        { "found", 1, 0, 50, 1, 400, TRUE },
        { "already found: restarts", 1, 1, 50, 1, 400, FALSE },
        { "difficulty 100", 1, 0, 100, 0, 0, FALSE },
        { "no trap", 0, 0, 0, 0, 0, FALSE },
    };
    for (const auto& d : aDetect) {
        SCOPED_TRACE(d.szName);
        Messages().clear();
        box.m_nTrapHighlightTime = 0;
        box.SetTrapped(d.nTrapped);
        box.SetTrapDetected(d.nDetected);
        box.m_trapDetectionDifficulty = d.nDifficulty;
        box.AddEffect(effect(150), 1, TRUE, TRUE);
        EXPECT_EQ(box.m_trapDetected, d.nDetectedAfter);
        EXPECT_EQ(box.m_nTrapHighlightTime.load(), d.nHighlight);
        BOOL bTrigger = FALSE;
        for (const auto& m : Messages()) {
            bTrigger |= dynamic_cast<CMessageSetTrigger*>(m.get()) != nullptr;
        }
        EXPECT_EQ(bTrigger, d.bTrigger);
    }
    // An effect file that names itself is followed a bounded number of files deep.
    g_bLoggingOn = TRUE;
    {
        ErrLogCapture log;
        CGameEffect* pFile = effect(177);
        pFile->m_resource = CResRef("ZZSELF");
        box.AddEffect(pFile, 1, TRUE, TRUE);
        EXPECT_NE(log.NewText().find("not followed beyond"), std::string::npos);
    }
    g_bLoggingOn = FALSE;

    // Targeting mode 2, cursor 36: a locked container with a found trap gives action 28 and
    // ends the mode; a cursor this object does not know takes the base click with one line.
    COmnGame& game = fx.Game();
    box.SetFlags(CGameContainer::FLAG_LOCKED);
    box.SetTrapped(1);
    box.SetTrapDetected(1);
    game.m_cButtonArray.m_nState = 1;
    void (*pfnTraceBefore)(const char*) = CAIGroup::s_pfnTrace;
    if (CAIGroup::s_pfnTrace == nullptr) {
        CAIGroup::s_pfnTrace = [](const char*) {};
    }
    CAIGroup::ClearRecordedOrders();
    game.m_nState = 2;
    game.m_nActionButtonMode = 36;
    box.OnLeftClick(CPoint(100, 90));
    EXPECT_EQ(game.m_nState, 0);
    game.m_nState = 2;
    game.m_nActionButtonMode = 99;
    g_bLoggingOn = TRUE;
    {
        ErrLogCapture log;
        box.OnLeftClick(CPoint(100, 90));
        box.SetCursor(0);
        EXPECT_NE(log.NewText().find("cursor 99"), std::string::npos);
    }
    g_bLoggingOn = FALSE;
    const auto aOrders = CAIGroup::GetRecordedOrders();
    CAIGroup::s_pfnTrace = pfnTraceBefore;
    CAIGroup::ClearRecordedOrders();
    ASSERT_FALSE(aOrders.empty());
    EXPECT_EQ(aOrders.front().action.GetActionID(), 28);

    // The dump's content lines.
    box.m_lstItems.AddTail(new CItem(CResRef("DMGEM"), 0, 0, 0, 0, CItem::FLAG_IDENTIFIED));
    g_bLoggingOn = TRUE;
    box.DebugDump("ZZ", FALSE);
    g_bLoggingOn = FALSE;
}

TEST_F(CGameContainerTest, CopyGroundPilesGathersOrKeepsPlacesAndWaitsForItsArea)
{
    CAreaFixture fx("ZZCT07", 20, 15);
    ARE_RAW& a = fx.Record().AddContainer();
    Container(a, "", 0, 0, 4, 96, 96, 111, 107);
    a.aItems = { ContainerItemRecord("DMGEM") };
    ARE_RAW& b = fx.Record().AddContainer();
    Container(b, "", 0, 0, 4, 192, 192, 207, 203);
    b.aItems = { ContainerItemRecord("DMROCK"), ContainerItemRecord("DMSWORD") };
    ARE_RAW& empty = fx.Record().AddContainer();
    Container(empty, "", 0, 0, 4, 304, 304, 319, 315);
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    COmnGame& game = fx.Game();
    ASSERT_EQ(Containers(game).size(), 3u);

    // Not loaded: the records and the point wait; a second call replaces them.
    game.m_gameSave.m_cutScene = 1;
    pArea->CopyGroundPiles("ZZFAR", CPoint(0, 0));
    EXPECT_EQ(game.m_lstPendingPileItems.GetCount(), 2);
    pArea->CopyGroundPiles("ZZFAR2", CPoint(500, 400));
    EXPECT_EQ(game.m_lstPendingPileItems.GetCount(), 2);
    EXPECT_EQ(game.m_sPendingPileArea, CString("ZZFAR2"));
    EXPECT_EQ(game.m_ptPendingPile, CPoint(500, 400));

    // Gathered at (500, 400): one new pile there; the second pile's items follow through the queue.
    Messages().clear();
    pArea->CopyGroundPiles("ZZCT07", CPoint(500, 400));
    EXPECT_TRUE(game.m_lstPendingPileItems.IsEmpty());
    CAreaFixture::JoinLists(*pArea, game);
    const LONG idGathered = pArea->GetPileAtPoint(CPoint(500, 400));
    ASSERT_NE(idGathered, -1);
    CGameContainer* pGathered = nullptr;
    for (CGameContainer* p : Containers(game)) {
        pGathered = p->GetId() == idGathered ? p : pGathered;
    }
    ASSERT_NE(pGathered, nullptr);
    EXPECT_EQ(pGathered->m_pos, CPoint(500, 400));
    ASSERT_EQ(Messages().size(), 2u);
    for (const auto& m : Messages()) {
        EXPECT_EQ(m->m_targetId, idGathered);
        m->Run();
    }
    EXPECT_EQ(Names(*pGathered), (std::vector<std::string> { "DMGEM", "DMROCK", "DMSWORD" }));
    // The piles of this area keep their items.
    EXPECT_EQ(Containers(game).size(), 4u);

    // At (0, 0) each pile lands in the container under its own place: here itself.
    Messages().clear();
    pArea->CopyGroundPiles("ZZCT07", CPoint(0, 0));
    EXPECT_EQ(Containers(game).size(), 4u);
    EXPECT_EQ(Messages().size(), 6u);
}

TEST_F(CGameContainerTest, SummonsStandBesideTheTargetWithTheirAllegiance)
{
    CAreaFixture fx("ZZCT08", 20, 15);
    ARE_RAW& c = fx.Record().AddContainer();
    Container(c, "ZZAltar", 200, 200, 7, 190, 190, 210, 210);
    fx.Set().Record("ZZSUMN", "CRE", AreaRecordBuilder::CreatureData(3));
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    CGameContainer& altar = *Containers(fx.Game())[0];
    fx.Game().m_worldTime.m_gameTime = 9000;
    const struct {
        const char* szName;
        LONG nParam2;
        DWORD nTiming;
        DWORD nDuration; // absolute; before the clock: a lifetime of 0 seconds
        BOOL bChanged;
        BYTE nEA;
    } aCases[] = {
        { "param 5 gives EA 4", 5, 0, 9000 + 150, TRUE, 4 },
        { "param 0 gives EA 255", 0, 1, 100, TRUE, 255 },
        { "param 2 keeps the file's", 2, 0, 9000 + 15, FALSE, 0 },
    };
    for (const auto& k : aCases) {
        SCOPED_TRACE(k.szName);
        ITEM_EFFECT item;
        CGameEffect::ClearItemEffect(&item, 67);
        CGameEffect* pEffect = CGameEffect::CreateEffect(&item, CPoint(-1, -1), -1, CPoint(-1, -1), -1);
        pEffect->m_resource = CResRef("ZZSUMN");
        pEffect->m_param2 = k.nParam2;
        pEffect->m_timing = k.nTiming;
        pEffect->m_duration = k.nDuration;
        pEffect->m_targetX = 300;
        pEffect->m_targetY = 240;
        CGameObjectArray& table = fx.Game().m_cObjectArray;
        auto sprites = [&]() {
            std::vector<CGameSprite*> a;
            for (SHORT i = 0; i <= table.m_nArrayLast; i++) {
                CGameObject* p
                    = table.m_pArray[i].m_nCheckId != -1 ? table.m_pArray[i].m_pObject.load() : nullptr;
                if (p != nullptr && p->GetObjectType() == CGameObject::TYPE_SPRITE) {
                    a.push_back(static_cast<CGameSprite*>(p));
                }
            }
            return a;
        };
        const std::vector<CGameSprite*> aBefore = sprites();
        altar.AddEffect(pEffect, 1, TRUE, TRUE);
        CGameSprite* pSummoned = nullptr;
        for (CGameSprite* p : sprites()) {
            if (std::find(aBefore.begin(), aBefore.end(), p) == aBefore.end()) {
                pSummoned = p;
            }
        }
        ASSERT_NE(pSummoned, nullptr);
        EXPECT_EQ(pSummoned->GetArea(), pArea);
        EXPECT_EQ(pSummoned->m_pos, CPoint(300 / 16 * 16, 240 / 12 * 12));
        if (k.bChanged) {
            EXPECT_EQ(pSummoned->GetAIType().m_ea, k.nEA);
        }
    }
}

// The daily clean-up of a pile holding a bag, in a session. The host changes its held copy of the
// bag's store (taking a demand of it for the clean-up and giving it back, so that a store held for
// another player stays held) and tells the other machines; a client asks the host to hold the
// store, sends each removal and marks its own copy outdated; a client that must fetch the store
// from the host and cannot closes the session and leaves the bag (and so the pile) where it is.
TEST_F(CGameContainerTest, InASessionAPilesBagReachesTheHostsStore)
{
    CAreaFixture fx("ZZCT07", 20, 15);
    CGameArea* pArea = Load(fx);
    ASSERT_NE(pArea, nullptr);
    COmnGame& game = fx.Game();
    CNetwork& net = g_pTessel->cNetwork;
    const CResRef bag("ZZBAG");
    const std::vector<std::string> aRemovals = { "CMessageStoreRemoveItem ZZBAG ZZKEEP",
        "CMessageStoreRemoveItem ZZBAG DMROCK", "CMessageStoreRemoveItem ZZBAG DMGEM" };
    enum ERole { HOST, HOST_HELD, CLIENT_COPY, CLIENT_NO_COPY };
    const struct {
        const char* szCase;
        ERole nRole;
        std::vector<std::string> aRecorded; // the store messages, in order
        BOOL bBagStays;
    } aCases[] = {
        { "host", HOST, aRemovals, FALSE },
        { "host holding the store for another player", HOST_HELD, aRemovals, FALSE },
        { "client with the running game's copy", CLIENT_COPY,
            { "CMessageDemandServerStore ZZBAG", aRemovals[0], aRemovals[1], aRemovals[2],
                "CMessageReleaseServerStore ZZBAG" },
            FALSE },
        { "client whose copy is outdated and whose fetch from the host fails", CLIENT_NO_COPY, {}, TRUE },
    };
    CStore original(bag);
    ASSERT_EQ(original.GetNumItemEntries(), 3);
    int nCase = 0;
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        const int x = 60 * nCase++;
        // The running game's copy of the bag's store holds two of each entry; a client's copy
        // may be marked outdated.
        ASSERT_TRUE(original.Marshal(game.m_sTempDir));
        if (c.nRole == CLIENT_NO_COPY) {
            CStore::FlagTempCopy(bag);
        }
        net.m_bSessionOpen = TRUE;
        net.m_bSessionHosting = c.nRole == HOST || c.nRole == HOST_HELD;
        if (c.nRole == HOST_HELD) {
            game.ServerStoreDemand(bag, FALSE);
        }
        CGameContainer* pPile = CGameContainer::CreatePile(pArea, CRect(32 + x, 24, 49 + x, 37));
        ASSERT_NE(pPile, nullptr);
        pPile->m_lstItems.AddTail(new CItem(CResRef("DMGEM"), 1, 0, 0, 0, 0));
        pPile->m_lstItems.AddTail(new CItem(CResRef("ZZBAG"), 1, 0, 0, 0, 0));
        Messages().clear();
        CTestCallLog::Clear();

        // The kept item of the store keeps the pile in every case; a bag left behind as well.
        EXPECT_TRUE(pPile->CompressTime(108001));
        std::vector<std::string> aRecorded;
        size_t nPlaced = 0;
        const auto name = [](const CResRef& r) { return std::string(r.GetTerminated().c_str()); };
        for (const auto& m : Messages()) {
            if (const auto* p = dynamic_cast<const CMessageStoreRemoveItem*>(m.get())) {
                aRecorded.push_back("CMessageStoreRemoveItem " + name(p->m_store) + " " + name(p->m_itemName));
            } else if (const auto* p = dynamic_cast<const CMessageDemandServerStore*>(m.get())) {
                aRecorded.push_back("CMessageDemandServerStore " + name(p->m_store));
            } else if (const auto* p = dynamic_cast<const CMessageReleaseServerStore*>(m.get())) {
                aRecorded.push_back("CMessageReleaseServerStore " + name(p->m_store));
            } else if (dynamic_cast<const CMessageSetContainerItem*>(m.get()) != nullptr) {
                nPlaced++;
            }
        }
        EXPECT_EQ(aRecorded, c.aRecorded);
        EXPECT_EQ(Names(*pPile), c.bBagStays ? std::vector<std::string> { "ZZBAG" } : std::vector<std::string> {});
        EXPECT_EQ(nPlaced, c.bBagStays ? 0u : 1u) << "the kept item goes to the pile";

        if (c.nRole == HOST || c.nRole == HOST_HELD) {
            // The clean-up's demand was given back; a store held before stays held, its units taken.
            CStore* pHeld = game.GetServerStore(bag);
            if (c.nRole == HOST) {
                EXPECT_EQ(pHeld, nullptr);
            } else {
                ASSERT_NE(pHeld, nullptr);
                for (INT n = 0; n < pHeld->GetNumItemEntries(); n++) {
                    EXPECT_EQ(pHeld->GetItemCount(n), 1u) << n;
                }
                game.ServerStoreRelease(bag);
            }
            // Written out when the last demand went: one unit of each entry taken.
            CStore after(bag);
            EXPECT_TRUE(after.m_bTempCopy);
            ASSERT_EQ(after.GetNumItemEntries(), 3);
            for (INT n = 0; n < 3; n++) {
                EXPECT_EQ(after.GetItemCount(n), 1u) << n;
            }
        } else if (c.nRole == CLIENT_COPY) {
            // The local copy is marked outdated: the next bag operation fetches it again.
            CStore after(bag);
            EXPECT_NE(after.m_nFileType, 0x524F5453u) << "\"STOO\"";
        } else {
            EXPECT_FALSE(net.m_bSessionOpen) << "the session was closed";
        }
        net.m_bSessionOpen = FALSE;
        net.m_bSessionHosting = FALSE;
    }
}
