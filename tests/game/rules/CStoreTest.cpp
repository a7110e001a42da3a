// CStore: the store file (reading, writing, damaged files), the temporary-copy mark, prices and
// stock.
#include "CStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "CStoWriter.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

namespace {

// Collects the error-log lines written while it exists.
class CErrLogCapture {
public:
    CErrLogCapture()
    {
        m_bWasOn = g_bLoggingOn;
        LogClose();
        g_bLoggingOn = 1;
        LogOpenFiles((m_dir / "log.txt").c_str(), (m_dir / "err.txt").c_str());
    }
    ~CErrLogCapture()
    {
        LogClose();
        g_bLoggingOn = m_bWasOn;
    }
    std::string Text() const { return m_dir.ReadFile("err.txt"); }
    // Lines written since the last call.
    std::vector<std::string> TakeLines()
    {
        const std::string sAll = Text();
        std::vector<std::string> aLines;
        size_t nStart = m_nTaken;
        for (size_t i = m_nTaken; i < sAll.size(); i++) {
            if (sAll[i] == '\n') {
                const std::string sLine = sAll.substr(nStart, i - nStart);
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
    TempDir m_dir;
    BYTE m_bWasOn;
    size_t m_nTaken = 0;
};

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
    EXPECT_TRUE(CStoWriter::Build(s, a, sError)) << sError;
    return a;
}

std::vector<BYTE> Marshalled(const CStore& store)
{
    std::vector<BYTE> a;
    store.MarshalBytes(a);
    return a;
}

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
    ASSERT_EQ(aFile.size(), 228u);
    CStore store;
    ASSERT_TRUE(store.UnmarshalBytes(aFile.data(), static_cast<DWORD>(aFile.size())));
    EXPECT_EQ(store.GetNumItemEntries(), 2);
    EXPECT_EQ(store.GetItemResRef(0), CResRef("DMSWORD"));
    EXPECT_EQ(store.GetItemCount(0), 3u);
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
    drink.aCarried[0] = 0x11;
    drink.aCarried[7] = 0x77;
    drink.nName = 9;
    drink.nPrice = 2;
    drink.nChance = 35;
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
    ASSERT_NE(aReversed, aCanonical);
    CStore store;
    ASSERT_TRUE(store.UnmarshalBytes(aReversed.data(), static_cast<DWORD>(aReversed.size())));
    EXPECT_EQ(Marshalled(store), aCanonical);
}

TEST(CStoreTest, EmptyAndMarkedStores)
{
    // An empty store: 156 bytes, every section at 0x9C with count 0.
    CStore empty;
    const std::vector<BYTE> aEmpty = Marshalled(empty);
    ASSERT_EQ(aEmpty.size(), 156u);
    EXPECT_EQ(memcmp(aEmpty.data(), "STORV1.0", 8), 0);
    for (DWORD nField : { 0x2Cu, 0x34u, 0x4Cu, 0x70u }) {
        EXPECT_EQ(ReadUint32LE(aEmpty.data() + nField), 0x9Cu) << nField;
        EXPECT_EQ(ReadUint32LE(aEmpty.data() + nField + 4), 0u) << nField;
    }

    // A marked copy reads as an empty store (TRUE), and is written back as "STORV1.0".
    CStoWriter::SStore marked = TwoItemStore();
    marked.aPatches.push_back({ 3, { 'O' } });
    const std::vector<BYTE> aMarked = Build(marked);
    CStore store;
    ASSERT_TRUE(store.UnmarshalBytes(aMarked.data(), static_cast<DWORD>(aMarked.size())));
    ExpectEmpty(store);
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
    CErrLogCapture log;
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szName);
        CStoWriter::SStore s = TwoItemStore();
        s.aPatches = c.aPatches;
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
        EXPECT_FALSE(store.UnmarshalBytes(aExact.empty() ? nullptr : aExact.data(), static_cast<DWORD>(aExact.size())));
        ExpectEmpty(store);
        const std::vector<std::string> aLines = log.TakeLines();
        ASSERT_EQ(aLines.size(), 1u);
        EXPECT_NE(aLines[0].find("STO (1014)"), std::string::npos) << aLines[0];
        EXPECT_NE(aLines[0].find(" at byte "), std::string::npos) << aLines[0];
    }
    // No bytes at all.
    CStore store;
    EXPECT_FALSE(store.UnmarshalBytes(nullptr, 0));
    EXPECT_EQ(log.TakeLines().size(), 1u);
}
