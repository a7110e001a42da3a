// Fuzzes the store file: the input is a STO file. It is handed to the store resource kind
// (CPlaced) and read by CStore::UnmarshalBytes. When the store accepts it, it is written
// (MarshalBytes), read again and written again: the second reading must accept, and both writings
// must be the same bytes (the same store). Then the prices, the buying and identifying rules and
// the stock operations run on the store with the shared item presets (ITM files of a small data
// set), over every entry of the stock.
//
// Checked on every input: nothing crashes, hangs (libFuzzer's time-out), reads or writes out of
// bounds or overflows (AddressSanitizer, UndefinedBehaviorSanitizer), and the round trip holds.
//
// When the first argument is a corpus folder, LLVMFuzzerInitialize adds seeds written by the
// store writer: a shop, a container, a temple with drinks and cures, sections in reverse order,
// a marked copy, an empty store and a few damaged files.
#include <sys/stat.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "CDimm.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CResStore.h"
#include "CStoWriter.h"
#include "CStore.h"
#include "CTessel.h"
#include "FuzzRuleSet.h"
#include "FuzzSeeds.h"
#include "FuzzTessel.h"
#include "ItemPresets.h"
#include "CTavrelTessel.h"

namespace {

CStoWriter::SItem Entry(
    const char* szName, DWORD nCount, WORD nCharge0, DWORD nInfinite, WORD nWear, DWORD nFlags)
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

void AddSeed(const std::string& sCorpus, const std::string& sName, const CStoWriter::SStore& store)
{
    std::vector<BYTE> a;
    std::string sError;
    if (CStoWriter::Build(store, a, sError)) {
        WriteFuzzSeed(sCorpus, sName, a);
    }
}

void AddSeeds(const std::string& sCorpus)
{
    if (sCorpus.empty()) {
        return;
    }
    CStoWriter::SStore shop;
    shop.nType = 0;
    shop.nSellPercent = 150;
    shop.nBuyPercent = 50;
    shop.nDepreciation = 10;
    shop.nLore = 10;
    shop.FillCarriedPattern();
    shop.aItems = { Entry("DMSWORD", 3, 0, 0, 0, 1), Entry("DMARROW", 2, 10, 0, 0, 1),
        Entry("DMWAND", 1, 3, 0, 0, 1), Entry("DMFOOD", 2, 0, 0, 265, 0), Entry("DMBREAD", 1, 0, 0, 255, 0),
        Entry("DMGEM", 0, 0, 1, 0, 0), Entry("DMNONE", 1, 0, 0, 0, 0) };
    shop.aBuyTypes = { 0, 20, 34, 35, 36 };
    AddSeed(sCorpus, "seed-sto-shop", shop);

    CStoWriter::SStore bag = shop;
    bag.nType = CStore::STORE_TYPE_CONTAINER;
    AddSeed(sCorpus, "seed-sto-container", bag);

    CStoWriter::SStore temple = shop;
    CStoWriter::SDrink drink;
    drink.nName = 5;
    drink.nPrice = 2;
    drink.nChance = 40;
    temple.aDrinks = { drink, drink };
    CStoWriter::SCure cure;
    cure.sSpell = "DMCURE";
    cure.nPrice = 100;
    temple.aCures = { cure };
    AddSeed(sCorpus, "seed-sto-temple", temple);

    CStoWriter::SStore reversed = temple;
    reversed.aOrder[0] = CStoWriter::CURES;
    reversed.aOrder[1] = CStoWriter::DRINKS;
    reversed.aOrder[2] = CStoWriter::BUY_TYPES;
    reversed.aOrder[3] = CStoWriter::ITEMS;
    AddSeed(sCorpus, "seed-sto-reversed", reversed);

    CStoWriter::SStore marked = shop;
    strcpy(marked.szSignature, "STOO");
    AddSeed(sCorpus, "seed-sto-marked", marked);
    AddSeed(sCorpus, "seed-sto-empty", CStoWriter::SStore());

    CStoWriter::SStore past = shop;
    past.aPatches.push_back({ 0x38, { 0x4A, 0x92, 0x24, 0x09 } }); // count x 28 wraps 32 bits
    AddSeed(sCorpus, "seed-sto-wrapping-count", past);
    CStoWriter::SStore trailing = shop;
    trailing.aPatches.push_back({ 400, { 0 } });
    AddSeed(sCorpus, "seed-sto-trailing", trailing);
}

// The data set: the rule set of the rule fuzzers (no tables), plus the item presets in a loose
// folder of their own that is scanned once the set has started, and a game object.
void StartDataSet()
{
    static CFuzzRuleSet* s_pSet = nullptr;
    if (s_pSet != nullptr) {
        return;
    }
    s_pSet = new CFuzzRuleSet({}, {});
    const std::string sItems = s_pSet->Folder() + "/hd0/items";
    FuzzCheck(mkdir(sItems.c_str(), 0700) == 0);
    FuzzCheck(ItemPresets::WriteAll(sItems));
    FuzzCheck(g_pTessel->cDimm.AddDirectory(CString("hd0:\\items\\"), TRUE));
    g_pTavrelTessel->m_pObjectGame = new COmnGame();
}

// The items the store is tried with: (name, use counts, wear, flags).
struct SItemArgs {
    const char* szName;
    WORD aCounts[3];
    WORD nWear;
    DWORD dwFlags;
};
const SItemArgs ITEMS[] = {
    { "DMSWORD", { 0, 0, 0 }, 0, 1 },
    { "DMSWORD", { 0, 0, 0 }, 500, 0 },
    { "DMARROW", { 20, 0, 0 }, 0, 1 },
    { "DMWAND", { 5, 0, 0 }, 0, 1 },
    { "DMFREE", { 15, 0, 0 }, 0, 1 },
    { "DMCOIN", { 0, 0, 0 }, 0, 1 },
    { "DMBAG", { 0, 0, 0 }, 0, 0 },
    { "DMSAGE", { 0, 0, 0 }, 0, 0 },
};

// At most this many stock entries are visited (each visit walks the list).
constexpr INT MAX_VISITED = 64;

void Exercise(CStore& store)
{
    for (const SItemArgs& args : ITEMS) {
        CItem item(CResRef(args.szName), args.aCounts[0], args.aCounts[1], args.aCounts[2], args.nWear,
            args.dwFlags);
        store.GetBuyPrice(item);
        store.GetSellPrice(item, 12, 10);
        store.WillBuyItem(item);
        store.WillIdentifyItem(item);
        store.FindItem(item.GetResRef(), TRUE, TRUE);
        store.FindItem(item.GetResRef(), FALSE, FALSE);
    }
    const INT nEntries = store.GetNumItemEntries();
    for (INT n = -1; n <= nEntries && n < MAX_VISITED; n++) {
        store.GetItemCount(n);
        store.GetItemResRef(n);
        CItem item;
        if (store.GetItem(n, item)) {
            store.GetBuyPrice(item);
            store.GetSellPrice(item, 18, 20);
        }
    }
    store.GetNumItems();
    for (INT n = -1; n <= 2; n++) {
        CResRef cSpell;
        DWORD nPrice = 0;
        DWORD nName = 0;
        DWORD nChance = 0;
        store.GetCure(n, cSpell, nPrice);
        store.GetDrink(n, nName, nPrice, nChance);
    }
    for (INT n = 0; n < store.GetNumItemEntries() && n < MAX_VISITED; n++) {
        store.TakeItem(n);
    }
    for (const SItemArgs& args : ITEMS) {
        CItem item(CResRef(args.szName), args.aCounts[0], args.aCounts[1], args.aCounts[2], args.nWear,
            args.dwFlags);
        store.AddItem(item);
    }
    store.RemoveEmptyItems();
    store.GetNumItems();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* pArgc, char*** pArgv)
{
    StartDataSet();
    AddSeeds(FuzzCorpusFolder(*pArgc, *pArgv));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t nSize)
{
    if (nSize > 0x10000) {
        return 0;
    }
    CPlaced<CResStore> res(pData, nSize);
    res.Parse();
    CStore store;
    store.m_cResRef = CResRef("DMFUZZ");
    if (!store.UnmarshalBytes(res.m_pData, res.m_nResSizeActual)) {
        return 0;
    }
    std::vector<BYTE> aFirst;
    store.MarshalBytes(aFirst);
    CStore again;
    FuzzCheck(again.UnmarshalBytes(aFirst.data(), static_cast<DWORD>(aFirst.size())));
    std::vector<BYTE> aSecond;
    again.MarshalBytes(aSecond);
    FuzzCheck(aFirst == aSecond);
    FuzzCheck(again.GetNumItemEntries() == store.GetNumItemEntries());
    FuzzCheck(again.m_nBuyTypes == store.m_nBuyTypes && again.m_nDrinks == store.m_nDrinks
        && again.m_nSpells == store.m_nSpells);
    Exercise(store);
    return 0;
}
