// CStore: the store file (reading, writing, damaged files), the temporary-copy mark, prices and
// stock.
#include "CStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CStoWriter.h"
#include "CWarningRecorder.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"
#include "win32/MessageBox.h"

namespace {

// Collects the error-log lines written while it exists.
class CErrLogCapture {
public:
    CErrLogCapture()
    {
        // The flag is saved before anything touches it, so the destructor can put back the value
        // the process had. The log is closed first because this object opens its own pair of files
        // in its own folder.
        m_bWasOn = g_bLoggingOn;
        LogClose();
        g_bLoggingOn = 1;
        LogOpenFiles((m_dir / "log.txt").c_str(), (m_dir / "err.txt").c_str());
    }
    ~CErrLogCapture()
    {
        // The files are closed here, in the body, because m_dir is destroyed only after the body
        // has run. The folder is therefore no longer in use by the log when its own destructor
        // starts.
        LogClose();
        g_bLoggingOn = m_bWasOn;
    }
    std::string Text() const { return m_dir.ReadFile("err.txt"); }
    // Lines written since the last call.
    std::vector<std::string> TakeLines()
    {
        // The whole file is read again on each call, and m_nTaken marks how far earlier calls got.
        // Text after the last newline is not returned: m_nTaken stays at the start of that
        // unfinished line, so a later call returns it once it is complete.
        const std::string sAll = Text();
        std::vector<std::string> aLines;
        size_t nStart = m_nTaken;
        for (size_t i = m_nTaken; i < sAll.size(); i++) {
            if (sAll[i] == '\n') {
                const std::string sLine = sAll.substr(nStart, i - nStart);
                // Empty lines and the session banner are dropped, so callers can count lines and
                // expect exactly one per failure.
                if (!sLine.empty() && sLine.find("Start Logging Session") == std::string::npos) {
                    aLines.push_back(sLine);
                }
                nStart = i + 1;
            }
        }
        m_nTaken = nStart;
        return aLines;
    }

private:
    // Declared first, so it exists before the constructor body asks it for the two log paths.
    TempDir m_dir;
    BYTE m_bWasOn;
    size_t m_nTaken = 0;
};

// The base store of the file tests. Its layout is worth knowing by heart, since the patches
// further down rely on it: a header of 156 bytes (0x9C), two items of 28 bytes up to 0xD4, one buy
// type of 4 bytes up to 0xD8, no drinks, and one cure of 12 bytes up to 0xE4, which is 228 bytes.
// Adding an entry here moves these offsets and breaks the damaged-file cases.
CStoWriter::SStore TwoItemStore()
{
    CStoWriter::SStore s;
    s.nType = 1;
    s.nName = 4000;
    s.nFlags = 0x3;
    s.nSellPercent = 150;
    s.nBuyPercent = 50;
    s.nDepreciation = 10;
    s.nStealing = 20;
    s.nCapacity = 30;
    s.nLore = 10;
    s.nIdentifyPrice = 100;
    s.nRoomFlags = 0x5;
    s.FillCarriedPattern();
    CStoWriter::SItem sword;
    sword.sName = "DMSWORD";
    sword.nWear = 300;
    sword.aCharges[0] = 1;
    sword.aCharges[1] = 2;
    sword.aCharges[2] = 3;
    sword.nFlags = 5;
    sword.nCount = 3;
    CStoWriter::SItem arrows;
    arrows.sName = "DMARROW";
    arrows.aCharges[0] = 10;
    arrows.nCount = 2;
    // The infinite mark goes with a stored count of 2, so a test can tell the stored count from
    // the one GetItemCount reports, 0xFFFF.
    arrows.nInfinite = 1;
    s.aItems = { sword, arrows };
    s.aBuyTypes = { 20 };
    CStoWriter::SCure cure;
    cure.sSpell = "DMCURE";
    cure.nPrice = 250;
    s.aCures = { cure };
    return s;
}

std::vector<BYTE> Build(const CStoWriter::SStore& s)
{
    std::vector<BYTE> a;
    std::string sError;
    // EXPECT rather than ASSERT, because ASSERT can only leave a function that returns void. After
    // a failed build the caller still gets whatever bytes are in the vector.
    EXPECT_TRUE(CStoWriter::Build(s, a, sError)) << sError;
    return a;
}

std::vector<BYTE> Marshalled(const CStore& store)
{
    std::vector<BYTE> a;
    store.MarshalBytes(a);
    return a;
}

// Checks the four section counts and two header fields. TwoItemStore sets both of those fields to
// non-zero values (type 1, buy percent 50), so a reader that clears the lists but leaves the
// header behind is caught too.
void ExpectEmpty(const CStore& store)
{
    EXPECT_EQ(store.GetNumItemEntries(), 0);
    EXPECT_EQ(store.m_nBuyTypes, 0u);
    EXPECT_EQ(store.m_nDrinks, 0u);
    EXPECT_EQ(store.m_nSpells, 0u);
    EXPECT_EQ(store.m_header.m_nStoreType, 0u);
    EXPECT_EQ(store.m_header.m_nBuyMarkDown, 0u);
    EXPECT_FALSE(store.m_bTempCopy);
}

} // namespace

// ---- the store file ---------------------------------------------------------------------------

TEST(CStoreTest, ReadsAndWritesTheCanonicalFileByteForByte)
{
    const std::vector<BYTE> aFile = Build(TwoItemStore());
    // 156 + 2 x 28 + 4 + 12 = 228. If this fails, the writer's layout has changed and the offsets
    // checked below no longer mean anything, so the test stops here.
    ASSERT_EQ(aFile.size(), 228u);
    CStore store;
    ASSERT_TRUE(store.UnmarshalBytes(aFile.data(), static_cast<DWORD>(aFile.size())));
    EXPECT_EQ(store.GetNumItemEntries(), 2);
    EXPECT_EQ(store.GetItemResRef(0), CResRef("DMSWORD"));
    EXPECT_EQ(store.GetItemCount(0), 3u);
    // The arrows are stored with count 2, but an infinite entry reports 0xFFFF.
    EXPECT_EQ(store.GetItemCount(1), 0xFFFFu);
    EXPECT_EQ(store.GetItemEntry(0)->m_wear, 300);
    EXPECT_EQ(store.GetItemEntry(0)->m_usageCount[2], 3);
    EXPECT_EQ(store.GetItemEntry(0)->m_dynamicFlags, 5u);
    EXPECT_EQ(store.m_header.m_nSellMarkUp, 150u);
    EXPECT_EQ(store.m_header.m_nStealFailure, 20);
    EXPECT_EQ(store.m_header.m_nCapacity, 30);
    EXPECT_EQ(store.m_header.m_nRoomFlags, 5u);
    CResRef cSpell;
    DWORD nPrice = 0;
    ASSERT_TRUE(store.GetCure(0, cSpell, nPrice));
    EXPECT_EQ(cSpell, CResRef("DMCURE"));
    EXPECT_EQ(nPrice, 250u);

    const std::vector<BYTE> aOut = Marshalled(store);
    EXPECT_EQ(aOut, aFile);
    // These are pairs of a section offset and, 4 bytes later, its count. Items start right after
    // the header at 0x9C, buy types at 0x9C + 2 x 28 = 0xD4, drinks at 0xD4 + 4 = 0xD8. The empty
    // drinks section still gets the offset where it would start, and since it takes no bytes the
    // cures share 0xD8.
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x34), 0x9Cu);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x38), 2u);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x2C), 0xD4u);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x30), 1u);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x4C), 0xD8u);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x50), 0u);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x70), 0xD8u);
    EXPECT_EQ(ReadUint32LE(aOut.data() + 0x74), 1u);

    // Drinks carry their first 8 bytes through as well.
    CStoWriter::SStore withDrinks = TwoItemStore();
    CStoWriter::SDrink drink;
    // The first and the last of the 8 carried bytes are set to different values, so a shifted or
    // shortened copy shows up in the byte comparison below.
    drink.aCarried[0] = 0x11;
    drink.aCarried[7] = 0x77;
    drink.nName = 9;
    drink.nPrice = 2;
    drink.nChance = 35;
    // Two drinks make index 1 the last valid one and index 2 the first one past the end; both are
    // asked for below.
    withDrinks.aDrinks = { drink, drink };
    const std::vector<BYTE> aDrinks = Build(withDrinks);
    CStore drinks;
    ASSERT_TRUE(drinks.UnmarshalBytes(aDrinks.data(), static_cast<DWORD>(aDrinks.size())));
    EXPECT_EQ(Marshalled(drinks), aDrinks);
    DWORD nName = 0;
    DWORD nChance = 0;
    ASSERT_TRUE(drinks.GetDrink(1, nName, nPrice, nChance));
    EXPECT_EQ(nName, 9u);
    EXPECT_EQ(nPrice, 2u);
    EXPECT_EQ(nChance, 35u);
    EXPECT_FALSE(drinks.GetDrink(2, nName, nPrice, nChance));
    EXPECT_FALSE(drinks.GetDrink(-1, nName, nPrice, nChance));
    EXPECT_FALSE(drinks.GetCure(1, cSpell, nPrice));
}

TEST(CStoreTest, OtherSectionOrdersMarshalToTheCanonicalFile)
{
    const std::vector<BYTE> aCanonical = Build(TwoItemStore());
    CStoWriter::SStore reversed = TwoItemStore();
    reversed.aOrder[0] = CStoWriter::CURES;
    reversed.aOrder[1] = CStoWriter::DRINKS;
    reversed.aOrder[2] = CStoWriter::BUY_TYPES;
    reversed.aOrder[3] = CStoWriter::ITEMS;
    const std::vector<BYTE> aReversed = Build(reversed);
    // Guards the test itself: if the order setting had no effect, both files would be equal and
    // the comparison at the end would prove nothing.
    ASSERT_NE(aReversed, aCanonical);
    CStore store;
    ASSERT_TRUE(store.UnmarshalBytes(aReversed.data(), static_cast<DWORD>(aReversed.size())));
    // Reading follows the offsets in the header, while writing uses one fixed order: items, buy
    // types, drinks, cures. The order of the file that was read is therefore not kept.
    EXPECT_EQ(Marshalled(store), aCanonical);
}

TEST(CStoreTest, EmptyAndMarkedStores)
{
    // An empty store: 156 bytes, every section at 0x9C with count 0.
    CStore empty;
    const std::vector<BYTE> aEmpty = Marshalled(empty);
    ASSERT_EQ(aEmpty.size(), 156u);
    EXPECT_EQ(memcmp(aEmpty.data(), "STORV1.0", 8), 0);
    // The four header positions that hold a section offset; the count follows 4 bytes later. With
    // no entries the offsets are all 0x9C, which is 156, the end of the header and of the file.
    for (DWORD nField : { 0x2Cu, 0x34u, 0x4Cu, 0x70u }) {
        EXPECT_EQ(ReadUint32LE(aEmpty.data() + nField), 0x9Cu) << nField;
        EXPECT_EQ(ReadUint32LE(aEmpty.data() + nField + 4), 0u) << nField;
    }

    // A marked copy reads as an empty store (TRUE), and is written back as "STORV1.0".
    CStoWriter::SStore marked = TwoItemStore();
    // Replaces the byte at offset 3, so the signature "STOR" becomes "STOO" and the rest of the
    // file stays valid. The empty result thus comes from the mark and not from damage.
    marked.aPatches.push_back({ 3, { 'O' } });
    const std::vector<BYTE> aMarked = Build(marked);
    CStore store;
    ASSERT_TRUE(store.UnmarshalBytes(aMarked.data(), static_cast<DWORD>(aMarked.size())));
    ExpectEmpty(store);
    // The signature that was read stays in m_nFileType although the store is empty. The next check
    // shows that writing does not use it, as the output equals that of a new store.
    EXPECT_EQ(store.m_nFileType, ReadUint32LE(reinterpret_cast<const BYTE*>("STOO")));
    EXPECT_EQ(Marshalled(store), aEmpty);

    // Any other signature, and a version other than V1.0, read as empty as well.
    for (const char* szSignature : { "STOX", "stor" }) {
        CStoWriter::SStore other = TwoItemStore();
        strcpy(other.szSignature, szSignature);
        const std::vector<BYTE> a = Build(other);
        ASSERT_TRUE(store.UnmarshalBytes(a.data(), static_cast<DWORD>(a.size())));
        ExpectEmpty(store);
    }
    CStoWriter::SStore version = TwoItemStore();
    strcpy(version.szVersion, "V1.1");
    const std::vector<BYTE> aVersion = Build(version);
    ASSERT_TRUE(store.UnmarshalBytes(aVersion.data(), static_cast<DWORD>(aVersion.size())));
    ExpectEmpty(store);
}

// Every damaged file gives FALSE, an empty store and one log line with its byte offset; none
// asserts, and none reads outside the bytes (ASan).
TEST(CStoreTest, DamagedFilesGiveAnEmptyStore)
{
    // Makes a patch that overwrites 4 bytes at nOffset with nValue in little-endian order, the
    // form of the header's offsets and counts.
    auto Patch32 = [](DWORD nOffset, DWORD nValue) {
        std::vector<BYTE> a(4);
        WriteUint32LE(a.data(), nValue);
        return std::make_pair(nOffset, a);
    };
    struct SCase {
        const char* szName;
        std::vector<std::pair<DWORD, std::vector<BYTE>>> aPatches;
        long nCut; // bytes of the built file kept (-1: all)
        long nGrow; // zero bytes added at the end
    };
    // The numbers against a file of 228 bytes: items at 0xD0 (208) need 56 bytes and end at 264.
    // Offset 0xFFFFFFF0 + 56 wraps to 0x28 in 32 bits, and 0x0924924A x 28 wraps to 24, so both
    // would pass a check done in 32 bits. A buy type at 0xE4 starts exactly at the end. The
    // overlapping case needs 156 + 56 + 16 + 12 = 240 bytes although each section fits by itself.
    // With the cure count at 0 only 216 bytes are accounted for.
    const SCase aCases[] = {
        { "7 bytes", {}, 7, 0 },
        { "a header of 155 bytes", {}, 155, 0 },
        { "items past the end", { Patch32(0x34, 0xD0) }, -1, 0 },
        { "item offset near 4 GB", { Patch32(0x34, 0xFFFFFFF0) }, -1, 0 },
        { "an item count whose size wraps 32 bits", { Patch32(0x38, 0x0924924A) }, -1, 0 },
        { "a cure count of 0xFFFFFFFF", { Patch32(0x74, 0xFFFFFFFF) }, -1, 0 },
        { "buy types past the end", { Patch32(0x2C, 0xE4) }, -1, 0 },
        { "drinks past the end", { Patch32(0x4C, 0xE0), Patch32(0x50, 1) }, -1, 0 },
        // Each section lies in the data, but together they are larger than it.
        { "overlapping sections", { Patch32(0x30, 4), Patch32(0x2C, 0x9C) }, -1, 0 },
        // The sections fit, but bytes belong to none.
        { "bytes after the last section", {}, -1, 4 },
        { "a section missing", { Patch32(0x74, 0) }, -1, 0 },
    };
    // One capture serves the whole loop; TakeLines returns just the lines of the current case,
    // which keeps the count of one per case exact.
    CErrLogCapture log;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CStoWriter::SStore s = TwoItemStore();
        s.aPatches = c.aPatches;
        // Patches go in while the file is built, and cutting or growing comes afterwards, so the
        // header still describes the full 228 bytes when the data is shorter or longer.
        std::vector<BYTE> a = Build(s);
        if (c.nCut >= 0) {
            a.resize(static_cast<size_t>(c.nCut));
        }
        a.resize(a.size() + static_cast<size_t>(c.nGrow), 0);
        // A store holding something before: it is emptied.
        const std::vector<BYTE> aGood = Build(TwoItemStore());
        CStore store;
        ASSERT_TRUE(store.UnmarshalBytes(aGood.data(), static_cast<DWORD>(aGood.size())));
        // The bytes in a buffer of their own size, so that ASan sees any read past them.
        std::vector<BYTE> aExact(a);
        aExact.shrink_to_fit();
        EXPECT_FALSE(store.UnmarshalBytes(
            aExact.empty() ? nullptr : aExact.data(), static_cast<DWORD>(aExact.size())));
        ExpectEmpty(store);
        const std::vector<std::string> aLines = log.TakeLines();
        // ASSERT, because the next lines read aLines[0].
        ASSERT_EQ(aLines.size(), 1u);
        EXPECT_NE(aLines[0].find("STO (1014)"), std::string::npos) << aLines[0];
        EXPECT_NE(aLines[0].find(" at byte "), std::string::npos) << aLines[0];
    }
    // No bytes at all.
    CStore store;
    EXPECT_FALSE(store.UnmarshalBytes(nullptr, 0));
    EXPECT_EQ(log.TakeLines().size(), 1u);
}

// ---- prices and stock, over the item presets ----------------------------------------------------

namespace {

// Column names "1" to "nCount", so cell index i of a row lies under the column named i + 1.
std::vector<std::string> StoreNumberedColumns(int nCount)
{
    std::vector<std::string> aColumns;
    for (int i = 1; i <= nCount; i++) {
        aColumns.push_back(std::to_string(i));
    }
    return aColumns;
}

// A row named sName whose cells are all "0" except cell nIndex.
std::vector<std::string> StoreRowWith(
    const std::string& sName, int nCells, int nIndex, const std::string& sValue)
{
    // The row name comes first and is not counted as a cell: nIndex 0 is the first value after it.
    std::vector<std::string> aRow { sName };
    for (int i = 0; i < nCells; i++) {
        aRow.push_back(i == nIndex ? sValue : "0");
    }
    return aRow;
}

CStoWriter::SItem StoreEntry(const char* szName, DWORD nCount, WORD nCharge0 = 0, DWORD nInfinite = 0,
    WORD nWear = 0, DWORD nFlags = 0)
{
    CStoWriter::SItem e;
    e.sName = szName;
    e.nCount = nCount;
    e.aCharges[0] = nCharge0;
    e.nInfinite = nInfinite;
    e.nWear = nWear;
    e.nFlags = nFlags;
    return e;
}

// Reads a store laid out by the writer into *pStore (which keeps the name it has).
void Fill(CStore& store, DWORD nType, DWORD nBuy, DWORD nDepreciation,
    const std::vector<CStoWriter::SItem>& aItems, const std::vector<DWORD>& aBuyTypes = {}, DWORD nLore = 0,
    DWORD nSell = 0)
{
    // Only the listed fields are set, the others keep the writer's defaults. The ASSERT at the end
    // leaves this function but not the calling test, which goes on with the store as it is.
    CStoWriter::SStore s;
    s.nType = nType;
    s.nBuyPercent = nBuy;
    s.nDepreciation = nDepreciation;
    s.nSellPercent = nSell;
    s.nLore = nLore;
    s.aItems = aItems;
    s.aBuyTypes = aBuyTypes;
    const std::vector<BYTE> a = Build(s);
    ASSERT_TRUE(store.UnmarshalBytes(a.data(), static_cast<DWORD>(a.size())));
}

} // namespace

// The test framework makes a new fixture object for each test, so each one starts with a record
// set of its own and changes to the game clock or the records do not reach the next test.
class CStoreItemsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const std::string& sName : ItemPresets::Names()) {
            m_set.Record(sName, "ITM", ItemPresets::Bytes(sName));
        }
        // A copy of the sword preset that differs only in its price, the largest 32-bit value. It
        // drives the saturation case of the buy prices.
        SItmFile max = ItemPresets::Item("DMSWORD");
        max.nPrice = 0xFFFFFFFF;
        m_set.Record("DMMAX", "ITM", ItemPresets::Bytes(max));
        // Cell 9 is column "10" with 30, and in the next table cell 11 is column "12" with 50. The
        // other cells are 0, so a sell price computed from a neighbouring column, or with the two
        // arguments swapped, comes out different.
        m_set.Table("REPMODST", "0", StoreNumberedColumns(20), { StoreRowWith("MOD", 20, 9, "30") });
        m_set.Table("CHRMODST", "0", StoreNumberedColumns(25), { StoreRowWith("MOD", 25, 11, "50") });
        m_set.Build();
    }

    RecordSetBuilder m_set;
};

TEST_F(CStoreItemsTest, BuyPrices)
{
    struct SCase {
        const char* szName;
        DWORD nType;
        DWORD nBuy;
        DWORD nDepreciation;
        std::vector<CStoWriter::SItem> aStock;
        const char* szItem;
        // The item's first count: the charges left in a wand, or the size of a stack.
        WORD nCount0;
        // 1 for an identified item, 0 for an unidentified one.
        DWORD dwFlags;
        DWORD nExpected;
    };
    // The percentage paid is nBuy less nDepreciation for each copy in stock, but not below 20, or
    // below nBuy where that is smaller. Three swords at 10 give 50 - 30 = 20; at 20 the result
    // would be -10, so 20 holds. An infinite entry goes straight to that floor. Arrows count by
    // units: 2 x 10 in stock take 20 off, and 20 arrows at 30 percent give 6. A result that rounds
    // down to 0 becomes 1 in a shop but stays 0 in a container (type 5), and an item of price 0
    // stays at 0.
    const SCase aCases[] = {
        { "3 swords in stock", 0, 50, 10, { StoreEntry("DMSWORD", 3) }, "DMSWORD", 0, 1, 20 },
        { "3 swords, the floor of 20", 0, 50, 20, { StoreEntry("DMSWORD", 3) }, "DMSWORD", 0, 1, 20 },
        { "none in stock", 0, 50, 10, { StoreEntry("DMGEM", 3) }, "DMSWORD", 0, 1, 50 },
        { "an infinite entry", 0, 50, 10, { StoreEntry("DMSWORD", 0, 0, 1) }, "DMSWORD", 0, 1, 20 },
        { "an infinite entry below 20", 0, 15, 10, { StoreEntry("DMSWORD", 0, 0, 1) }, "DMSWORD", 0, 1, 15 },
        { "unidentified at 50", 0, 50, 10, {}, "DMSWORD", 0, 0, 1 },
        { "unidentified at 1", 0, 1, 10, {}, "DMSWORD", 0, 0, 1 },
        { "unidentified at 0", 0, 0, 10, {}, "DMSWORD", 0, 0, 0 },
        { "price 1 at 30 in a shop", 0, 30, 0, {}, "DMCOIN", 0, 1, 1 },
        { "price 1 at 30 in a container", 5, 30, 0, {}, "DMCOIN", 0, 1, 0 },
        { "price 0", 0, 50, 0, {}, "DMROCK", 0, 1, 0 },
        { "a gem ignores the stock", 0, 50, 10, { StoreEntry("DMGEM", 5) }, "DMGEM", 0, 1, 25 },
        { "a wand of 5 of 10 charges", 0, 50, 0, {}, "DMWAND", 5, 1, 250 },
        { "a stack of 20 arrows", 0, 50, 0, {}, "DMARROW", 20, 1, 10 },
        { "arrows with 2 units of 10 in stock", 0, 50, 1, { StoreEntry("DMARROW", 2, 10) }, "DMARROW", 20, 1,
            6 },
        { "a huge price saturates", 0, 200, 0, {}, "DMMAX", 0, 1, 0xFFFFFFFF },
        { "depreciation times copies passes 2^64", 0, 50, 0xFFFFFFFF,
            { StoreEntry("DMSWORD", 0xFFFFFFFF), StoreEntry("DMSWORD", 0xFFFFFFFF) }, "DMSWORD", 0, 1, 20 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CStore store;
        Fill(store, c.nType, c.nBuy, c.nDepreciation, c.aStock);
        // After the name come three counts, the wear and the flags; only the first count and the
        // flags matter for these cases.
        CItem item(CResRef(c.szItem), c.nCount0, 0, 0, 0, c.dwFlags);
        EXPECT_EQ(store.GetBuyPrice(item), c.nExpected);
    }
}

TEST_F(CStoreItemsTest, SellPricesAndEmptyNames)
{
    CStore shop;
    Fill(shop, 0, 0, 0, {}, { 20 }, 0, 150);
    CItem sword(CResRef("DMSWORD"), 0, 0, 0, 0, 1);
    EXPECT_EQ(shop.GetSellPrice(sword, 12, 10), 120u); // 100 x 150 x (30 + 50) / 100 / 100
    // 1 x 50 x 80 / 100 / 100 is 0.4, which rounds down to 0. A shop raises that to 1, while a
    // container leaves it at 0, as the next two checks show.
    shop.m_header.m_nSellMarkUp = 50;
    CItem coin(CResRef("DMCOIN"), 0, 0, 0, 0, 1);
    EXPECT_EQ(shop.GetSellPrice(coin, 12, 10), 1u);
    shop.m_header.m_nStoreType = CStore::STORE_TYPE_CONTAINER;
    EXPECT_EQ(shop.GetSellPrice(coin, 12, 10), 0u);

    // Every operation that takes an item first checks its name: a warning, and 0.
    CWarningRecorder warnings;
    CItem none;
    EXPECT_EQ(shop.GetBuyPrice(none), 0u);
    EXPECT_EQ(shop.GetSellPrice(none, 12, 10), 0u);
    EXPECT_FALSE(shop.WillBuyItem(none));
    EXPECT_FALSE(shop.WillIdentifyItem(none));
    // 0 is also a valid entry index, so the return value alone does not show that nothing was
    // added; the entry count on the next line does.
    EXPECT_EQ(shop.AddItem(none), 0);
    EXPECT_EQ(shop.GetNumItemEntries(), 0);
    const std::vector<CWarningRecorder::SWarning> aWarnings = warnings.Warnings();
    ASSERT_EQ(aWarnings.size(), 5u);
    for (const CWarningRecorder::SWarning& w : aWarnings) {
        EXPECT_EQ(w.sExpression, "FALSE");
        EXPECT_EQ(w.sFile, "CStore.cpp");
    }
}

TEST_F(CStoreItemsTest, AddItem)
{
    struct SCase {
        const char* szName;
        DWORD nType;
        std::vector<CStoWriter::SItem> aStock;
        const char* szItem;
        WORD aCounts[3];
        WORD nWear;
        DWORD dwFlags;
        // The index AddItem returns, which is the entry the item went into: 0 for a merge with the
        // first entry, 1 when a second one was appended.
        INT nResult;
        DWORD nCount; // of the entry used
        WORD nCharge0;
        WORD nEntryWear;
        INT nEntries;
    };
    // An entry holds nCount units of nCharge0 pieces. 20 arrows add 20 / 10 = 2 units to 3, and 15
    // arrows are rounded up to 2 as well, so both give 5. Without a matching entry they are stored
    // as 20 units of 1. A merge keeps the lower wear (400 of 500 and 400), while an infinite entry
    // changes neither count nor wear. A shop refills the wand from 3 to 10 charges and merges
    // whatever the flags. A container keeps the charges and merges only on equal flags and
    // charges, where a stored charge of 0 matches an item with 1.
    const SCase aCases[] = {
        { "20 arrows onto units of 10", 0, { StoreEntry("DMARROW", 3, 10) }, "DMARROW", { 20, 0, 0 }, 0, 0, 0,
            5, 10, 0, 1 },
        { "15 arrows onto units of 10", 0, { StoreEntry("DMARROW", 3, 10) }, "DMARROW", { 15, 0, 0 }, 0, 0, 0,
            5, 10, 0, 1 },
        { "20 arrows, a new entry", 0, { StoreEntry("DMGEM", 1) }, "DMARROW", { 20, 0, 0 }, 0, 0, 1, 20, 1, 0,
            2 },
        { "15 free items in a shop", 0, {}, "DMFREE", { 15, 0, 0 }, 0, 0, 0, 1, 20, 0, 1 },
        { "15 free items in a container", 5, {}, "DMFREE", { 15, 0, 0 }, 0, 0, 0, 15, 1, 0, 1 },
        { "an infinite entry stays", 0, { StoreEntry("DMSWORD", 4, 0, 1, 500) }, "DMSWORD", { 0, 0, 0 }, 400,
            0, 0, 4, 0, 500, 1 },
        { "the lower wear", 0, { StoreEntry("DMSWORD", 1, 0, 0, 500) }, "DMSWORD", { 0, 0, 0 }, 400, 0, 0, 2,
            0, 400, 1 },
        { "a shop recharges a wand", 0, {}, "DMWAND", { 3, 0, 0 }, 0, 1, 0, 1, 10, 0, 1 },
        { "a container keeps its charges", 5, {}, "DMWAND", { 3, 0, 0 }, 0, 1, 0, 1, 3, 0, 1 },
        { "other charges in a container", 5, { StoreEntry("DMWAND", 1, 3, 0, 0, 1) }, "DMWAND", { 4, 0, 0 },
            0, 1, 1, 1, 4, 0, 2 },
        { "equal charges in a container", 5, { StoreEntry("DMWAND", 1, 3, 0, 0, 1) }, "DMWAND", { 3, 0, 0 },
            0, 1, 0, 2, 3, 0, 1 },
        { "an entry charge of 0 counts 1", 5, { StoreEntry("DMWAND", 1, 0, 0, 0, 1) }, "DMWAND", { 1, 0, 0 },
            0, 1, 0, 2, 0, 0, 1 },
        { "other flags in a container", 5, { StoreEntry("DMWAND", 1, 3, 0, 0, 0) }, "DMWAND", { 3, 0, 0 }, 0,
            1, 1, 1, 3, 0, 2 },
        { "other flags in a shop merge", 0, { StoreEntry("DMWAND", 1, 3, 0, 0, 0) }, "DMWAND", { 3, 0, 0 }, 0,
            1, 0, 2, 3, 0, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CStore store;
        Fill(store, c.nType, 50, 0, c.aStock);
        CItem item(CResRef(c.szItem), c.aCounts[0], c.aCounts[1], c.aCounts[2], c.nWear, c.dwFlags);
        // ASSERT, since the returned index selects the entry that the following checks look at.
        ASSERT_EQ(store.AddItem(item), c.nResult);
        EXPECT_EQ(store.GetNumItemEntries(), c.nEntries);
        const CStoreFileItem* pEntry = store.GetItemEntry(c.nResult);
        ASSERT_NE(pEntry, nullptr);
        EXPECT_EQ(pEntry->GetResRef(), CResRef(c.szItem));
        EXPECT_EQ(pEntry->m_nStoreCount, c.nCount);
        EXPECT_EQ(pEntry->m_usageCount[0], c.nCharge0);
        EXPECT_EQ(pEntry->m_wear, c.nEntryWear);
    }
}

TEST_F(CStoreItemsTest, StockCounts)
{
    CStore store;
    // The four entries cover the combinations of count and infinite mark: 3 plain, 7 infinite, 0
    // plain and 0 infinite. Only the sword carries flag 1, which the FindItem checks need.
    Fill(store, 0, 50, 0,
        { StoreEntry("DMSWORD", 3, 0, 0, 0, 1), StoreEntry("DMGEM", 7, 0, 1), StoreEntry("DMCOIN", 0),
            StoreEntry("DMROCK", 0, 0, 1) });
    EXPECT_EQ(store.GetItemCount(0), 3u);
    EXPECT_EQ(store.GetItemCount(1), 0xFFFFu);
    EXPECT_EQ(store.GetItemCount(4), 0u);
    EXPECT_EQ(store.GetItemCount(-1), 0u);
    EXPECT_EQ(store.GetItemResRef(4), CResRef());
    // Outside a container a single infinite entry makes the total INT_MAX. In a container, below,
    // an infinite entry counts as 1 whatever its stored count is.
    EXPECT_EQ(store.GetNumItems(), INT_MAX);
    store.m_header.m_nStoreType = CStore::STORE_TYPE_CONTAINER;
    EXPECT_EQ(store.GetNumItems(), 5); // 3 + 1 + 0 + 1

    EXPECT_TRUE(store.TakeItem(1)); // infinite: unchanged
    EXPECT_EQ(store.GetItemEntry(1)->m_nStoreCount, 7u);
    EXPECT_FALSE(store.TakeItem(2)); // count 0
    EXPECT_FALSE(store.TakeItem(4));
    EXPECT_FALSE(store.TakeItem(-1));
    EXPECT_TRUE(store.TakeItem(0));
    // The failed calls and the infinite entry took nothing here; only the last call lowers the
    // count from 3 to 2.
    EXPECT_EQ(store.GetItemCount(0), 2u);

    store.RemoveEmptyItems(); // DMCOIN goes, the infinite DMROCK of count 0 stays
    ASSERT_EQ(store.GetNumItemEntries(), 3);
    // Removing the coin moves the rock from index 3 to 2, so indices held across RemoveEmptyItems
    // are no longer valid.
    EXPECT_EQ(store.GetItemResRef(2), CResRef("DMROCK"));

    // The second argument switches the flag comparison on and the third is the state asked for.
    // The sword has flag 1, so asking for TRUE finds it and asking for FALSE does not. INT_MAX
    // means not found, as 0 is a real index.
    EXPECT_EQ(store.FindItem(CResRef("DMGEM"), FALSE, FALSE), 1);
    EXPECT_EQ(store.FindItem(CResRef("DMSWORD"), TRUE, TRUE), 0);
    EXPECT_EQ(store.FindItem(CResRef("DMSWORD"), TRUE, FALSE), INT_MAX);
    EXPECT_EQ(store.FindItem(CResRef("DMGEM"), TRUE, FALSE), 1);
    // One name longer and one shorter than "DMGEM": the whole name has to match, not a common
    // beginning.
    EXPECT_EQ(store.FindItem(CResRef("DMGEMS"), FALSE, FALSE), INT_MAX);
    EXPECT_EQ(store.FindItem(CResRef("DMGE"), FALSE, FALSE), INT_MAX);

    // A sum past INT_MAX saturates.
    CStore full;
    // Type 5, a container, is needed to reach the addition at all counts. 2 x 0x7FFFFFFF is
    // 0xFFFFFFFE, which would be -2 in a signed 32-bit integer.
    Fill(full, 5, 50, 0, { StoreEntry("DMGEM", 0x7FFFFFFF), StoreEntry("DMCOIN", 0x7FFFFFFF) });
    EXPECT_EQ(full.GetNumItems(), INT_MAX);
}

TEST_F(CStoreItemsTest, GetItemExpiresAndFillsTheItem)
{
    struct SCase {
        const char* szName;
        CStoWriter::SItem entry;
        DWORD nGameTime;
        BOOL bResult;
        const char* szItem;
        WORD nWear;
        DWORD dwFlags;
        WORD aCounts[3];
        INT nEntriesAfter;
    };
    CStoWriter::SItem charged = StoreEntry("DMFOOD", 2);
    charged.aCharges[0] = 5;
    // With a wear of 265 the food is still good at time 44999 and expired at 45000. The
    // replacement arrives with wear 0; where there is none, the call fails and the entry is
    // removed. Counts stored as 0 come out as 1, while a stored 5 stays 5. Flag 1 is added for an
    // item of lore 0 and for an infinite entry; otherwise the entry's own flags, such as 6, pass
    // through unchanged.
    const SCase aCases[] = {
        { "not yet expired", StoreEntry("DMFOOD", 2, 0, 0, 265), 44999, TRUE, "DMFOOD", 265, 0, { 1, 1, 1 },
            1 },
        { "expired: the replacement", StoreEntry("DMFOOD", 2, 0, 0, 265), 45000, TRUE, "DMROT", 0, 0,
            { 1, 1, 1 }, 1 },
        { "expired without replacement", StoreEntry("DMBREAD", 1, 0, 0, 265), 45000, FALSE, "", 0, 0,
            { 0, 0, 0 }, 0 },
        { "unidentified", StoreEntry("DMFOOD", 2), 0, TRUE, "DMFOOD", 0, 0, { 1, 1, 1 }, 1 },
        { "lore 0 is identified", StoreEntry("DMPLAIN", 2), 0, TRUE, "DMPLAIN", 0, 1, { 1, 1, 1 }, 1 },
        { "an infinite entry is identified", StoreEntry("DMFOOD", 2, 0, 1), 0, TRUE, "DMFOOD", 0, 1,
            { 1, 1, 1 }, 1 },
        { "the entry's flags and charges", StoreEntry("DMFOOD", 2, 5, 0, 0, 6), 0, TRUE, "DMFOOD", 0, 6,
            { 5, 1, 1 }, 1 },
        { "a wear of days is kept as stored", StoreEntry("DMFOOD", 2, 0, 0, 3), 90000, TRUE, "DMFOOD", 3, 0,
            { 1, 1, 1 }, 1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        // Set before GetItem, because expiry is judged against the game clock at the moment of the
        // call.
        m_set.Game().m_worldTime.m_gameTime = c.nGameTime;
        CStore store;
        Fill(store, 0, 50, 0, { c.entry });
        CItem item;
        ASSERT_EQ(store.GetItem(0, item), c.bResult);
        EXPECT_EQ(store.GetNumItemEntries(), c.nEntriesAfter);
        // After a failed call there is no item to compare; only the result and the entry count
        // matter.
        if (!c.bResult) {
            continue;
        }
        EXPECT_EQ(item.GetResRef(), CResRef(c.szItem));
        EXPECT_EQ(item.GetWear(), c.nWear);
        EXPECT_EQ(item.GetFlags(), c.dwFlags);
        EXPECT_EQ(item.m_useCount1, c.aCounts[0]);
        EXPECT_EQ(item.m_useCount2, c.aCounts[1]);
        EXPECT_EQ(item.m_useCount3, c.aCounts[2]);
    }
    // The last case leaves the clock at 90000. It goes back to 0 so that the checks below do not
    // depend on the order of the table.
    m_set.Game().m_worldTime.m_gameTime = 0;

    // No entry, and an entry naming no ITM (a warning naming the item and the store).
    CStore store;
    // The name appears in the warning text checked below. Fill reads only bytes and leaves it in
    // place.
    store.m_cResRef = CResRef("DMSHOP");
    Fill(store, 0, 50, 0, { StoreEntry("DMNONE", 1) });
    CItem item;
    EXPECT_FALSE(store.GetItem(1, item));
    EXPECT_FALSE(store.GetItem(-1, item));
    // Starts after the two calls with an index out of range, so the one expected message belongs
    // to the call with an unknown item.
    CWarningRecorder warnings;
    EXPECT_FALSE(store.GetItem(0, item));
    EXPECT_EQ(warnings.Messages(),
        std::vector<std::string> { "DMNONE.ITM is not a valid item in store file DMSHOP" });
    // Unlike an expired item without a replacement, an entry that names no valid item stays in the
    // store.
    EXPECT_EQ(store.GetNumItemEntries(), 1);
}

TEST_F(CStoreItemsTest, BuyingAndIdentifying)
{
    CStore store;
    Fill(store, 0, 50, 0, {}, { 20, 36 });
    CItem bag(CResRef("DMBAG"), 0, 0, 0, 0, 0);
    CItem sword(CResRef("DMSWORD"), 0, 0, 0, 0, 0);
    CItem gem(CResRef("DMGEM"), 0, 0, 0, 0, 0);
    EXPECT_TRUE(store.WillBuyItem(bag));
    EXPECT_TRUE(store.WillBuyItem(sword));
    EXPECT_FALSE(store.WillBuyItem(gem));
    // Changing the type alone is enough to have the bag refused, although the list of bought types
    // is the same. The sword shows that a container still applies the list to other items.
    store.m_header.m_nStoreType = CStore::STORE_TYPE_CONTAINER;
    EXPECT_FALSE(store.WillBuyItem(bag));
    EXPECT_TRUE(store.WillBuyItem(sword));

    CStore sage;
    // Lore 10 is the limit for the checks below: an item that needs exactly 10 is accepted, one
    // that needs 11 is not. Type 20 has to be listed too, because an item whose type is not bought
    // is not identified either.
    Fill(sage, 0, 50, 0, {}, { 0, 20 }, 10);
    CItem sageItem(CResRef("DMSAGE"), 0, 0, 0, 0, 0);
    CItem identified(CResRef("DMSWORD"), 0, 0, 0, 0, 1);
    EXPECT_TRUE(sage.WillIdentifyItem(sword)); // lore 10 against 10
    EXPECT_FALSE(sage.WillIdentifyItem(sageItem)); // lore 11
    EXPECT_FALSE(sage.WillIdentifyItem(identified));
    EXPECT_FALSE(sage.WillIdentifyItem(gem)); // type 34 is not bought
}

// ---- store files on disk ----------------------------------------------------------------------

namespace {

std::vector<BYTE> ReadHostFile(const std::string& sPath)
{
    std::vector<BYTE> a;
    FILE* pFile = fopen(sPath.c_str(), "rb");
    // A file that cannot be opened gives no bytes, so a comparison with expected contents fails as
    // a normal test failure instead of crashing.
    if (pFile == nullptr) {
        return a;
    }
    BYTE aBuffer[4096];
    size_t n = 0;
    while ((n = fread(aBuffer, 1, sizeof(aBuffer), pFile)) > 0) {
        a.insert(a.end(), aBuffer, aBuffer + n);
    }
    fclose(pFile);
    return a;
}

// The names of the files of a host folder, sorted.
std::vector<std::string> FolderFiles(const std::string& sFolder)
{
    std::vector<std::string> a;
    std::error_code ec;
    // With the error code argument a folder that does not exist gives an empty list instead of an
    // exception. The order of a directory listing is unspecified, hence the sort below.
    for (const auto& entry : std::filesystem::directory_iterator(sFolder, ec)) {
        a.push_back(entry.path().filename().string());
    }
    std::sort(a.begin(), a.end());
    return a;
}

} // namespace

TEST(CStoreFileTest, TheTemporaryCopyFlagAndItsMark)
{
    const std::vector<BYTE> aFile = Build(TwoItemStore());
    RecordSetBuilder set;
    // The same good store is placed in several origins: the temporary folder, the override folder,
    // the loose folder and an archive. Differences in the results therefore come from the origin
    // and not from the data.
    set.SaveRecord("DMTEMP", "STO", aFile);
    // The lambda is called on the spot, as the signature has to be changed before the bytes are
    // built.
    set.SaveRecord("DMMARKED", "STO", Build([] {
        CStoWriter::SStore s = TwoItemStore();
        strcpy(s.szSignature, "STOO");
        return s;
    }()));
    set.SaveRecord("DMTINY", "STO", { 'S', 'T', 'O', 'R', 'V' });
    set.Record("DMOVER", "STO", aFile);
    set.LooseRecord("DMLOOSE", "STO", aFile);
    set.ArchiveRecord("DMARCH", CStore::RES_TYPE, aFile);
    COmnGame& game = set.Build();

    // The game's folder string in other spellings (letter case, separators) names the same folder.
    const CString sSaveDir = game.m_sTempDir;
    for (const char* szFolder :
        { RecordSetBuilder::SAVE_DIR, "hd0:\\TEMP", "hd0:\\Temp\\\\", "hd0:\\temp/" }) {
        SCOPED_TRACE(szFolder);
        game.m_sTempDir = szFolder;
        CStore store;
        ASSERT_TRUE(store.Unmarshal(CResRef("DMTEMP")));
        EXPECT_EQ(store.GetNumItemEntries(), 2);
        // The store lies in the same folder throughout, so the flag must not depend on how the
        // string is spelled.
        EXPECT_TRUE(store.m_bTempCopy);
    }
    game.m_sTempDir = sSaveDir;
    for (const char* szName : { "DMOVER", "DMLOOSE", "DMARCH" }) {
        SCOPED_TRACE(szName);
        CStore store;
        ASSERT_TRUE(store.Unmarshal(CResRef(szName)));
        EXPECT_EQ(store.GetNumItemEntries(), 2);
        EXPECT_FALSE(store.m_bTempCopy);
    }

    // The mark: the first 8 bytes become "STOOV1.0", the rest stays; the store then reads empty.
    CStore::FlagTempCopy(CResRef("DMTEMP"));
    const std::vector<BYTE> aMarked = ReadHostFile(set.SaveFolder() + "/DMTEMP.STO");
    // ASSERT, because std::equal below takes its length from the marked file only and would run
    // past the end of aFile if that were shorter.
    ASSERT_EQ(aMarked.size(), aFile.size());
    EXPECT_EQ(memcmp(aMarked.data(), "STOOV1.0", 8), 0);
    EXPECT_TRUE(std::equal(aMarked.begin() + 8, aMarked.end(), aFile.begin() + 8));
    CStore store;
    ASSERT_TRUE(store.Unmarshal(CResRef("DMTEMP")));
    // This also expects m_bTempCopy to be FALSE: a marked file gives an unflagged store even
    // though it lies in the temporary folder.
    ExpectEmpty(store);
    // Marking changed the file in place: no helper file is left over and none was added.
    EXPECT_EQ(FolderFiles(set.SaveFolder()),
        (std::vector<std::string> { "DMMARKED.STO", "DMTEMP.STO", "DMTINY.STO" }));

    // Fewer than 8 bytes: a log line, and the file as it was.
    {
        CErrLogCapture log;
        CStore::FlagTempCopy(CResRef("DMTINY"));
        const std::string sLog = log.Text();
        EXPECT_NE(sLog.find("DMTINY STO (1014): no store data to mark"), std::string::npos) << sLog;
    }
    EXPECT_EQ(
        ReadHostFile(set.SaveFolder() + "/DMTINY.STO"), (std::vector<BYTE> { 'S', 'T', 'O', 'R', 'V' }));

    // Outside the temporary folder, or already marked: the file is left as it is.
    const std::vector<BYTE> aAlreadyMarked = ReadHostFile(set.SaveFolder() + "/DMMARKED.STO");
    CStore::FlagTempCopy(CResRef("DMOVER"));
    CStore::FlagTempCopy(CResRef("DMLOOSE"));
    CStore::FlagTempCopy(CResRef("DMMARKED"));
    // No resource has this name; the call has to return without creating a file or stopping the
    // test.
    CStore::FlagTempCopy(CResRef("DMNONE"));
    EXPECT_EQ(ReadHostFile(set.OverrideFolder() + "/DMOVER.STO"), aFile);
    EXPECT_EQ(ReadHostFile(set.LooseFolder() + "/DMLOOSE.STO"), aFile);
    EXPECT_EQ(ReadHostFile(set.SaveFolder() + "/DMMARKED.STO"), aAlreadyMarked);
    ASSERT_TRUE(store.Unmarshal(CResRef("DMOVER")));
    EXPECT_EQ(store.GetNumItemEntries(), 2);
}

TEST(CStoreFileTest, MarshalWritesThroughTheResourceAndRefusesNamesThatLeaveTheFolder)
{
    const std::vector<BYTE> aFile = Build(TwoItemStore());
    CStoWriter::SStore damaged = TwoItemStore();
    // Sets the item count to 9. 9 x 28 = 252 bytes do not fit into the 72 bytes after the header,
    // so reading must fail.
    damaged.aPatches.push_back({ 0x38, { 9, 0, 0, 0 } });
    const std::vector<BYTE> aDamaged = Build(damaged);
    RecordSetBuilder set;
    set.Record("DMSHOP", "STO", aFile);
    set.Record("DMBROKEN", "STO", aDamaged);
    // Each literal spells out 3 characters and 5 zero bytes, 8 in all. Both names get a key entry,
    // so the missing resource is not what sets them apart from an ordinary store when Marshal
    // refuses them.
    set.KeyEntry("A\\B\0\0\0\0\0", CStore::RES_TYPE, aFile);
    set.KeyEntry("A/B\0\0\0\0\0", CStore::RES_TYPE, aFile);
    set.Build();
    CErrLogCapture log;

    // A store read and written into the temporary folder reads back the same.
    CStore shop;
    ASSERT_TRUE(shop.Unmarshal(CResRef("DMSHOP")));
    // Discards what reading may have logged, so the check after the second read covers writing and
    // reading back only.
    log.TakeLines();
    ASSERT_TRUE(shop.Marshal(RecordSetBuilder::SAVE_DIR));
    EXPECT_EQ(ReadHostFile(set.SaveFolder() + "/DMSHOP.STO"), aFile);
    EXPECT_EQ(FolderFiles(set.SaveFolder()), std::vector<std::string> { "DMSHOP.STO" }); // no temporary left
    CStore again;
    // The same name is read a second time, now from the copy that Marshal wrote, which is why the
    // flag checked below is TRUE.
    ASSERT_TRUE(again.Unmarshal(CResRef("DMSHOP")));
    EXPECT_EQ(Marshalled(again), aFile);
    EXPECT_TRUE(again.m_bTempCopy); // the key entry now names the written copy
    EXPECT_TRUE(log.TakeLines().empty());

    // A damaged file: FALSE, an empty store, one line, and the file as it was.
    CStore broken;
    EXPECT_FALSE(broken.Unmarshal(CResRef("DMBROKEN")));
    ExpectEmpty(broken);
    EXPECT_EQ(log.TakeLines().size(), 1u);
    EXPECT_EQ(ReadHostFile(set.OverrideFolder() + "/DMBROKEN.STO"), aDamaged);
    // No such resource.
    CStore missing;
    EXPECT_FALSE(missing.Unmarshal(CResRef("DMNONE")));
    ExpectEmpty(missing);
    EXPECT_EQ(log.TakeLines().size(), 1u);

    // Names that would leave the folder, and a store without a resource object: FALSE, one line,
    // nothing written anywhere.
    const std::vector<std::string> aSaveBefore = FolderFiles(set.SaveFolder());
    const std::vector<std::string> aOverrideBefore = FolderFiles(set.OverrideFolder());
    for (const char* szName : { "A\\B", "A/B", "DMNONE" }) {
        SCOPED_TRACE(szName);
        CStore store;
        // The result does not matter here: the loop is about Marshal, and "DMNONE" cannot be read
        // anyway.
        store.Unmarshal(CResRef(szName));
        // Drops any line from the read, so that the count below belongs to Marshal alone.
        log.TakeLines();
        // Set by hand, so that Marshal sees the name under test whatever the read did with it.
        store.m_cResRef = CResRef(szName);
        EXPECT_FALSE(store.Marshal(RecordSetBuilder::SAVE_DIR));
        EXPECT_EQ(log.TakeLines().size(), 1u);
    }
    EXPECT_EQ(FolderFiles(set.SaveFolder()), aSaveBefore);
    EXPECT_EQ(FolderFiles(set.OverrideFolder()), aOverrideBefore);
    // If the slash in "A/B" were taken as a separator, a folder named A would appear here.
    EXPECT_FALSE(std::filesystem::exists(set.SaveFolder() + "/A"));
}

namespace {

// Answers a message box at once with OK, so that the assertion in the child process does not wait
// for somebody to click.
int StoreQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

} // namespace

// A held, accepted name whose file cannot be written (a file stands where the folder should be)
// is the assertion "bReturn" with "<name> failed to write file".
TEST(CStoreDeathTest, AFailedWriteOfAnAcceptedNameIsAnAssertion)
{
    // In this style the child process starts the test program again and runs this test from its
    // beginning up to the death statement, so the code before that statement runs in both
    // processes.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CDeathLogFolder logs("TAVREL_STORE_DEATH_DIR");
    // The block runs only in the child. A plain file named "blocker" stands where the path needs a
    // folder, so the name is accepted but the write fails. The log is opened right before the
    // store is used, which puts the assertion text where the parent can read it. The empty pattern
    // matches any error output, so the macro proves only that the process died.
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(StoreQuietBox, nullptr);
            RecordSetBuilder set;
            set.Record("DMSHOP", "STO", Build(TwoItemStore()));
            set.Build();
            std::ofstream(set.Folder() + "/hd0/blocker") << "not a folder";
            logs.OpenLogs();
            CStore shop(CResRef("DMSHOP"));
            shop.Marshal("hd0:\\blocker\\sub\\");
        },
        "");
    // The reason for the death is checked here from the log the child left behind, and only the
    // parent can do that, once the child has ended.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("Exp: bReturn"), std::string::npos) << logs.ErrorLog();
        EXPECT_NE(logs.ErrorLog().find("DMSHOP failed to write file"), std::string::npos) << logs.ErrorLog();
    }
}
