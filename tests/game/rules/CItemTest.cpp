// Tests of CItem over a record set of ITM files made by the writer: every header accessor with
// its "none" value, the four ways of building an item (with the random-treasure placeholders),
// wear, charges and stacks, ability effects, and equipping on a stand-in creature.
#include "CItem.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "CRecordingAnimation.h"
#include "CCreItemWriter.h"
#include "CDeathLogFolder.h"
#include "CGameAIBase.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CImmunitiesWeapon.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "COmnGame.h"
#include "CWeaponIdentification.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "TempDir.h"
#include "TsLog.h"
#include "stream/CWriteStream.h"
#include "win32/MessageBox.h"

namespace {

// Builds one effect block for the item records below. The save bonus goes through a DWORD cast, so
// a negative value would keep its bit pattern in the unsigned field. Parameter 1 is 7 in each
// block built here; no test reads it back.
ItemEffectBytes ItemBlock(WORD nId, WORD nTiming = 0, LONG nSaveBonus = 0, DWORD nDuration = 0)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.timing = nTiming;
    e.duration = nDuration;
    e.saveBonus = static_cast<DWORD>(nSaveBonus);
    e.param1 = 7;
    // The array starts zeroed, so a byte that WriteTo might not set still has a defined value in
    // the record.
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// Counts the game's lines ("Tavrel: ...") that the error log gains while fn runs.
template <class F> size_t ItemErrLogLines(F fn, std::string* pText = nullptr)
{
    // A fresh folder for each call means err.txt can hold only what fn wrote, so the count needs
    // no "before" value.
    TempDir logs;
    g_bLoggingOn = 1;
    LogOpenFiles((logs / "log.txt").c_str(), (logs / "err.txt").c_str());
    fn();
    // The log has to be closed before err.txt is opened for reading; lines still sitting in a
    // buffer would otherwise be missing from the count.
    LogClose();
    g_bLoggingOn = 0;
    std::ifstream in(logs / "err.txt");
    std::stringstream ss;
    ss << in.rdbuf();
    // The caller gets the whole text, including lines without the game's prefix, so that a failed
    // count can print what was really logged.
    if (pText != nullptr) {
        *pText = ss.str();
    }
    size_t n = 0;
    std::istringstream lines(ss.str());
    for (std::string sLine; std::getline(lines, sLine);) {
        // rfind with start position 0 can match only at the beginning of the line, so this is a
        // prefix test; its true or false adds 1 or 0. A line with the prefix further in does not
        // count.
        n += sLine.rfind("Tavrel: ", 0) == 0;
    }
    return n;
}

std::string ItemStr(const CResRef& r)
{
    // The characters are copied into the std::string before the full expression ends, so the
    // result does not depend on how long the returned text object lives.
    return static_cast<LPCTSTR>(r.GetResRefStr());
}

// An item whose every header field read by CItem holds its own value.
SItmFile DistinctItem()
{
    // Neighbouring fields get different numbers (minimum scores 4, 5, 6, 7, 8, 9, 10), so an
    // accessor that reads the field beside its own returns a visibly wrong value.
    SItmFile item;
    item.nGenericName = 101;
    item.nIdentifiedName = 102;
    item.sReplacementItem = "DMREPL";
    item.nFlags = 0x2345;
    item.nItemType = 20;
    item.nUsability = 0x00410203;
    // GetAnimationType returns the two letters as one number with the first in the high byte: 'S'
    // is 0x53 and 'W' is 0x57, which gives the 0x5357 expected below.
    item.sAnimation = "SW";
    item.nMinLevel = 3;
    item.nMinSTR = 4;
    item.nMinSTRExtra = 5;
    // The four bytes are read as one number with the first byte highest: 0x12, 0x34, 0x56, 0x78
    // become 0x12345678. Four different bytes make a swapped order show up.
    item.aKitUsability = { 0x12, 0x34, 0x56, 0x78 };
    item.nMinINT = 6;
    item.nMinDEX = 7;
    item.nMinWIS = 8;
    item.nMinCON = 9;
    item.nProficiencyType = 90;
    item.nMinCHR = 10;
    item.nPrice = 1111;
    item.sInventoryIcon = "IDMTEST";
    item.nLore = 12;
    item.sGroundIcon = "GDMTEST";
    item.nWeight = 13;
    item.nGenericDescription = 201;
    item.nIdentifiedDescription = 202;
    item.sDescriptionPicture = "CDMTEST";
    item.nEnchantment = 2;
    item.aAbilities.resize(2);
    return item;
}

// Stands in for the message box in the death test and answers OK at once, so a failed assertion
// does not wait for somebody to click.
int ItemQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

} // namespace

TEST(CItemTest, EveryHeaderAccessorAndItsNoneValue)
{
    RecordSetBuilder set;
    set.Record("DMTEST", "ITM", ItemPresets::Bytes(DistinctItem()));
    // This record differs from DMTEST in just the two fields that have a fallback, the ground icon
    // and the identified description.
    SItmFile noIcon = DistinctItem();
    noIcon.sGroundIcon.clear();
    noIcon.nIdentifiedDescription = 0xFFFFFFFF;
    set.Record("DMNOICON", "ITM", ItemPresets::Bytes(noIcon));
    set.Build();

    // The last argument is the flags. With 0 the item is not identified, which is why the table
    // expects the generic name 101 and the generic description 201.
    CItem item(CResRef("DMTEST"), 1, 1, 1, 0, 0);
    // An item without a resource. Each accessor in the table has to answer its "none" value for it
    // instead of reaching for a header.
    CItem none;
    // Each getter returns a string, so numbers of different widths and resource names fit into one
    // table. sValue is the answer for DMTEST and sNone the answer for an item without a resource.
    struct SRow {
        const char* szName;
        std::function<std::string(CItem&)> get;
        std::string sValue;
        std::string sNone;
    };
    // to_string has no overload for BYTE or WORD; they are promoted to int, so a byte such as 4
    // prints as "4" and not as a character.
    auto n = [](auto v) { return std::to_string(v); };
    // Most "none" values are 0 or an empty name. Two differ: the ground icon falls back to
    // GSACK01, and the description is 0xFFFFFFFF, because 0 would be an ordinary string number.
    // DistinctItem leaves the stack amount alone, so its row expects 1.
    const std::vector<SRow> rows = {
        { "GetAbilityCount", [&](CItem& i) { return n(i.GetAbilityCount()); }, "2", "0" },
        { "GetItemType", [&](CItem& i) { return n(i.GetItemType()); }, "20", "0" },
        { "GetFlagsFile", [&](CItem& i) { return n(i.GetFlagsFile()); }, n(0x2345), "0" },
        { "GetUsability", [&](CItem& i) { return n(i.GetUsability()); }, n(0x00410203), "0" },
        { "GetKitUsability", [&](CItem& i) { return n(i.GetKitUsability()); }, n(0x12345678), "0" },
        { "GetMinLevel", [&](CItem& i) { return n(i.GetMinLevel()); }, "3", "0" },
        { "GetMinSTR", [&](CItem& i) { return n(i.GetMinSTR()); }, "4", "0" },
        { "GetMinSTRExtra", [&](CItem& i) { return n(i.GetMinSTRExtra()); }, "5", "0" },
        { "GetMinINT", [&](CItem& i) { return n(i.GetMinINT()); }, "6", "0" },
        { "GetMinDEX", [&](CItem& i) { return n(i.GetMinDEX()); }, "7", "0" },
        { "GetMinWIS", [&](CItem& i) { return n(i.GetMinWIS()); }, "8", "0" },
        { "GetMinCON", [&](CItem& i) { return n(i.GetMinCON()); }, "9", "0" },
        { "GetMinCHR", [&](CItem& i) { return n(i.GetMinCHR()); }, "10", "0" },
        { "GetProficiencyType", [&](CItem& i) { return n(i.GetProficiencyType()); }, "90", "0" },
        { "GetPrice", [&](CItem& i) { return n(i.GetPrice()); }, "1111", "0" },
        { "GetMaxStackAmount", [&](CItem& i) { return n(i.GetMaxStackAmount()); }, "1", "0" },
        { "GetInventoryIcon", [&](CItem& i) { return ItemStr(i.GetInventoryIcon()); }, "IDMTEST", "" },
        { "GetLore", [&](CItem& i) { return n(i.GetLore()); }, "12", "0" },
        { "GetGroundIcon", [&](CItem& i) { return ItemStr(i.GetGroundIcon()); }, "GDMTEST", "GSACK01" },
        { "GetWeight", [&](CItem& i) { return n(i.GetWeight()); }, "13", "0" },
        { "GetReplacementItem", [&](CItem& i) { return ItemStr(i.GetReplacementItem()); }, "DMREPL", "" },
        { "GetNameStrRef", [&](CItem& i) { return n(i.GetNameStrRef()); }, "101", "0" },
        { "GetDescriptionStrRef", [&](CItem& i) { return n(i.GetDescriptionStrRef()); }, "201",
            n(0xFFFFFFFFu) },
        { "GetDescriptionPicture", [&](CItem& i) { return ItemStr(i.GetDescriptionPicture()); }, "CDMTEST",
            "" },
        { "GetAnimationType", [&](CItem& i) { return n(i.GetAnimationType()); }, n(0x5357), "0" },
        { "GetMaxUsageCount(0)", [&](CItem& i) { return n(i.GetMaxUsageCount(0)); }, "0", "0" },
    };
    for (const SRow& row : rows) {
        // The rows share the two EXPECT lines, so a failure would not tell which accessor it came
        // from without this trace.
        SCOPED_TRACE(row.szName);
        EXPECT_EQ(row.get(item), row.sValue);
        EXPECT_EQ(row.get(none), row.sNone);
    }

    // The header accessors read the copy kept since the first demand: no further parse.
    const LONG nParses = item.GetRes()->GetParseCount();
    // nParses was taken after the table had called the accessors once, so these repeated calls
    // must leave the count exactly where it was.
    EXPECT_EQ(item.GetPrice(), 1111u);
    EXPECT_EQ(item.GetKitUsability(), 0x12345678u);
    EXPECT_EQ(item.GetRes()->GetParseCount(), nParses);
    // Whatever demands the accessors made have been given back; a demand left open would keep the
    // parsed resource in use after the call.
    EXPECT_EQ(item.GetRes()->GetDemands(), 0);

    // Identified: the identified name and description; an identified description of -1 falls
    // back to the generic one; an empty ground icon reads as GSACK01.
    item.SetFlags(CItem::FLAG_IDENTIFIED);
    // The same object now answers 102 where the table got 101: the flag is looked at on each call
    // and the choice is not fixed at construction.
    EXPECT_EQ(item.GetNameStrRef(), 102u);
    EXPECT_EQ(item.GetDescriptionStrRef(), 202u);
    // Here the flag is given at construction. The record's identified description is 0xFFFFFFFF,
    // so 201 can only come from the generic field.
    CItem plain(CResRef("DMNOICON"), 1, 1, 1, 0, CItem::FLAG_IDENTIFIED);
    EXPECT_EQ(plain.GetDescriptionStrRef(), 201u);
    EXPECT_EQ(ItemStr(plain.GetGroundIcon()), "GSACK01");

    // Weapon identification: type, flags, mask 0, enchantment; unchanged for an empty name.
    CWeaponIdentification weapon;
    item.GetWeaponIdentification(&weapon);
    EXPECT_EQ(weapon.m_itemType, 20);
    EXPECT_EQ(weapon.m_itemFlags, 0x2345u);
    EXPECT_EQ(weapon.m_itemFlagMask, 0u);
    EXPECT_EQ(weapon.m_enchantment, 2u);
    CWeaponIdentification untouched;
    // 99 is not the type of any item here, so finding it again afterwards proves that the call on
    // an item without a resource wrote nothing.
    untouched.m_itemType = 99;
    none.GetWeaponIdentification(&untouched);
    EXPECT_EQ(untouched.m_itemType, 99);
}

TEST(CItemTest, WeaponIdentificationMeetsTheImmunityList)
{
    RecordSetBuilder set;
    // The two items are alike except for the enchantment, so that value alone decides the
    // different answers below.
    for (DWORD nEnchantment : { 2u, 3u }) {
        SItmFile item;
        item.nItemType = 20;
        item.nFlags = 0x10;
        item.nEnchantment = nEnchantment;
        set.Record("DMENCH" + std::to_string(nEnchantment), "ITM", ItemPresets::Bytes(item));
    }
    set.Build();
    CWeaponIdentification pattern;
    // The pattern's type 0 does not stand in the way of an item of type 20: the loop below expects
    // a match for DMENCH2.
    pattern.m_itemType = 0;
    pattern.m_itemFlags = 0x10;
    // The mask picks the flag bits that count. For these items 0x10 & 0x10 gives 0x10, which
    // equals the pattern's flags, so the flags agree for both.
    pattern.m_itemFlagMask = 0x10;
    pattern.m_enchantment = 2;
    CImmunitiesWeapon list;
    list.AddWeapon(pattern);
    for (DWORD nEnchantment : { 2u, 3u }) {
        CItem item(CResRef(("DMENCH" + std::to_string(nEnchantment)).c_str()), 1, 1, 1, 0, 0);
        CWeaponIdentification weapon;
        item.GetWeaponIdentification(&weapon);
        // The item with enchantment 2 meets the pattern's 2 and is on the list; the one with 3
        // lies above it and is not.
        EXPECT_EQ(list.OnList(weapon), nEnchantment == 2) << nEnchantment;
    }
}

TEST(CItemTest, Construction)
{
    RecordSetBuilder set;
    ItemPresets::RecordAll(set);
    set.Build();

    CItem empty;
    // The default constructor sets the use counts to 1, not 0, while wear, flags and the ability
    // count stay 0.
    EXPECT_EQ(empty.m_useCount1, 1);
    EXPECT_EQ(empty.m_useCount2, 1);
    EXPECT_EQ(empty.m_useCount3, 1);
    EXPECT_EQ(empty.GetWear(), 0);
    EXPECT_EQ(empty.GetFlags(), 0u);
    EXPECT_EQ(empty.m_nAbilities, 0);

    // A stackable item's counts of 0 become 1.
    CItem arrows(CResRef("DMARROW"), 0, 0, 0, 0, 0);
    EXPECT_EQ(arrows.m_useCount1, 1);
    EXPECT_EQ(arrows.m_useCount2, 1);
    EXPECT_EQ(arrows.m_useCount3, 1);
    // Lore 0: identified whatever the record says.
    CCreatureFileItem record;
    record.m_itemId = CResRef("DMPLAIN");
    // The record carries 0x10 without the identified bit. Construction adds 0x1 and keeps the
    // rest: 0x10 | 0x1 = 0x11.
    record.m_dynamicFlags = 0x10;
    CItem plain(record);
    EXPECT_EQ(plain.GetFlags(), 0x11u);
    // A record naming no ITM: no name, no abilities, identified.
    record.m_itemId = CResRef("DMNOSUCH");
    record.m_dynamicFlags = 0;
    CItem nothing(record);
    // The name itself is dropped, not just the resource, so an item that could not be found looks
    // like an empty one afterwards.
    EXPECT_TRUE(nothing.GetResRef().IsEmpty());
    EXPECT_EQ(nothing.GetAbilityCount(), 0);
    EXPECT_EQ(nothing.GetFlags(), CItem::FLAG_IDENTIFIED);

    // The record's 20 bytes come back exactly, also through a copy.
    SCreItem written;
    written.sName = "DMSWORD";
    // 300 lies above 255, the highest wear that is turned into an expiry hour, so this value has
    // to survive unchanged.
    written.nWear = 300;
    written.aUseCount[0] = 1;
    written.aUseCount[1] = 2;
    written.aUseCount[2] = 3;
    // 5 already contains the identified bit 0x1, so marking the item as identified could not
    // change the bytes that are compared.
    written.nFlags = 5;
    CWriteStream out;
    std::string sError;
    // Stops the test here if the writer refuses the item, since Read below would otherwise take
    // its bytes from an incomplete stream.
    ASSERT_TRUE(CCreItemWriter::Write(written, out, sError));
    CCreatureFileItem in;
    in.Read(out.Data());
    CItem sword(in);
    EXPECT_EQ(sword.GetAbilityCount(), 1);
    CItem copy(sword);
    // The copy goes through the same comparison as the item made from the record, so a member
    // forgotten in copying shows up as a differing byte.
    for (const CItem* p : { &sword, &copy }) {
        CCreatureFileItem back;
        p->GetCreatureFileItem(&back);
        BYTE aBack[CCreatureFileItem::SIZE];
        back.Write(aBack);
        EXPECT_EQ(memcmp(aBack, out.Data(), CCreatureFileItem::SIZE), 0);
    }
}

TEST(CItemTest, WearBecomesAnExpiryHour)
{
    RecordSetBuilder set;
    COmnGame& game = set.Build();
    struct SCase {
        WORD nWear;
        DWORD nTime;
        WORD nStored;
    };
    // Wear 1 to 255 is a number of days. The stored hour is days * 24 + the current hour + 255,
    // with 4500 time units to the hour. For wear 2 at time 45000: 48 + 10 + 255 = 313. The added
    // 255 keeps each result above 255, so a stored hour is not taken for days and converted again.
    // Hence 256 and 300 stay as they are, and 0 stays 0.
    const SCase cases[] = {
        { 1, 0, 279 },
        { 2, 45000, 313 },
        { 255, 0, 6375 },
        { 0, 45000, 0 },
        { 256, 45000, 256 },
        { 300, 0, 300 },
    };
    for (const SCase& c : cases) {
        // The clock has to be set before SetWear, which works out the current hour at that moment.
        game.m_worldTime.m_gameTime = c.nTime;
        CItem item;
        item.SetWear(c.nWear);
        EXPECT_EQ(item.GetWear(), c.nStored) << c.nWear << " at " << c.nTime;
    }
}

TEST(CItemTest, RandomTreasurePlaceholders)
{
    const std::vector<std::string> aWeapons = ItemPresets::RandomWeaponNames();
    const std::vector<std::string> aEquip = ItemPresets::RandomEquipNames();
    // Makes the column headings "C0", "C1" and so on; RNDEQUIP and RNDTREAS get 19 columns, RNDWEP
    // gets 20.
    auto columns = [](int n) {
        std::vector<std::string> a;
        for (int i = 0; i < n; i++) {
            a.push_back("C" + std::to_string(i));
        }
        return a;
    };
    // A table row is its name followed by its cells, so the result is one element longer than
    // aCells.
    auto row = [](const std::string& sName, const std::vector<std::string>& aCells) {
        std::vector<std::string> a = { sName };
        a.insert(a.end(), aCells.begin(), aCells.end());
        return a;
    };
    // The same cell in each column makes the outcome independent of the random column, so these
    // cases can state a fixed result.
    auto all = [](const std::string& sCell, int n) {
        return std::vector<std::string>(static_cast<size_t>(n), sCell);
    };

    // Each case brings its own tables and the placeholder to build from. expected returns the name
    // and sets the use count through its argument; 0xFFFF there means that the count is not
    // compared.
    struct SCase {
        const char* szName;
        std::function<void(RecordSetBuilder&)> tables;
        const char* szResRef;
        // The expected name (and use count 0 unless negative); the seeded cases compute it.
        std::function<std::string(WORD&)> expected;
    };
    const std::vector<SCase> cases = {
        { "through RNDTREAS",
            [&](RecordSetBuilder& s) {
                // A chain of two tables: RNDEQU01 picks the first row of RNDEQUIP, whose cell
                // RNDTRE02 is itself a placeholder and leads to the second row of RNDTREAS. The
                // first row there holds only asterisks, so counting rows from the wrong end or
                // from 0 would give an empty name.
                s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("RNDTRE02", 19)) });
                s.Table("RNDTREAS", "*", columns(19),
                    { row("R1", all("*", 19)), row("R2", all("POTN08*3", 19)) });
            },
            "RNDEQU01",
            [](WORD& n) {
                n = 3;
                return std::string("POTN08");
            } },
        { "asterisk",
            [&](RecordSetBuilder& s) { s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("*", 19)) }); },
            "RNDEQU01",
            [](WORD& n) {
                n = 0xFFFF;
                return std::string();
            } },
        { "gold 45",
            [&](RecordSetBuilder& s) { s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("45", 19)) }); },
            "RNDEQU01",
            [](WORD& n) {
                // A cell that begins with digits is an amount of gold: the item becomes MISC07 and
                // the amount goes into its use count.
                n = 45;
                return std::string("MISC07");
            } },
        { "gold 300",
            [&](RecordSetBuilder& s) {
                s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("300", 19)) });
            },
            "RNDEQU01",
            [](WORD& n) {
                // The amount keeps only its low byte: 300 - 256 = 44.
                n = 44;
                return std::string("MISC07");
            } },
        { "gold 12abc",
            [&](RecordSetBuilder& s) {
                s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("12abc", 19)) });
            },
            "RNDEQU01",
            [](WORD& n) {
                // The number ends at the first character that is not a digit, so "12abc" counts as
                // 12 and the letters are ignored.
                n = 12;
                return std::string("MISC07");
            } },
        // A name with a count is longer than a resource name: it comes from a table cell.
        { "count 20",
            [&](RecordSetBuilder& s) {
                s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("ARROW01*20", 19)) });
            },
            "RNDEQU01",
            [](WORD& n) {
                n = 20;
                return std::string("ARROW01");
            } },
        { "count 300",
            [&](RecordSetBuilder& s) {
                s.Table("RNDEQUIP", "*", columns(19), { row("R1", all("ARROW01*300", 19)) });
            },
            "RNDEQU01",
            [](WORD& n) {
                // A count after the asterisk is cut to a byte just like gold: 300 becomes 44.
                n = 44;
                return std::string("ARROW01");
            } },
        { "RNDWEP row 0",
            [&](RecordSetBuilder& s) { s.Table("RNDWEP", "*", columns(20), { row("R1", aWeapons) }); },
            "rndwep01",
            [&](WORD& n) {
                n = 0xFFFF;
                // Makes the same draw that the constructor makes after the same seed. (r * 20) >>
                // 15 maps r from 0 to 32767 onto columns 0 to 19; r = 16384 gives 327680 >> 15 =
                // 10. The placeholder is in small letters, so the lookup must not depend on case.
                const int r = rand();
                return aWeapons[static_cast<size_t>((r * 20) >> 15)];
            } },
        { "RNDEQUIP row 4",
            [&](RecordSetBuilder& s) {
                std::vector<std::vector<std::string>> aRows;
                // The first four rows hold only asterisks, so RNDEQU05 gives a real name only if
                // it reaches the fifth row.
                for (int i = 1; i <= 4; i++) {
                    aRows.push_back(row("R" + std::to_string(i), all("*", 19)));
                }
                aRows.push_back(row("R5", aEquip));
                s.Table("RNDEQUIP", "*", columns(19), aRows);
            },
            "RNDEQU05",
            [&](WORD& n) {
                n = 0xFFFF;
                const int r1 = rand();
                const int r2 = rand();
                // RNDEQUIP uses two draws, each scaled to 0 to 9, so the column runs from 0 to 18;
                // that is why the table has 19 columns and why the middle ones come up most. Two
                // draws of 16384 give 5 + 5 = 10.
                return aEquip[static_cast<size_t>(((r1 * 10) >> 15) + ((r2 * 10) >> 15))];
            } },
        { "seven characters",
            [&](RecordSetBuilder& s) { s.Table("RNDEQUIP", "*", columns(19), { row("R1", aEquip) }); },
            "RNDEQU0",
            [](WORD& n) {
                // The row has real names in it, yet the result is empty: a placeholder one
                // character short selects no row at all.
                n = 0xFFFF;
                return std::string();
            } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szName);
        // Several seeds lead to different columns in the seeded cases; the cases with equal cells
        // must give the same answer for all three.
        for (unsigned nSeed : { 1u, 7u, 12345u }) {
            RecordSetBuilder set;
            // The presets are recorded with the case's tables so that the items the cells name can
            // be found once the placeholder is resolved.
            ItemPresets::RecordAll(set);
            c.tables(set);
            set.Build();
            // The generator is seeded twice with the same value, once before expected and once
            // before the constructor, so both see the same numbers. A call to rand() added between
            // a seed and its user would shift the sequence and break the seeded cases.
            srand(nSeed);
            WORD nCount = 0;
            const std::string sExpected = c.expected(nCount);
            srand(nSeed);
            CItem item(CResRef(c.szResRef), 0, 0, 0, 0, 0);
            EXPECT_EQ(ItemStr(item.GetResRef()), sExpected) << nSeed;
            // Skipped for the cases that set 0xFFFF, where the item is empty or comes from the
            // preset names.
            if (nCount != 0xFFFF) {
                EXPECT_EQ(item.m_useCount1, nCount) << nSeed;
            }
        }
    }
    // The resolution itself, on texts no resource name can hold.
    struct STextCase {
        const char* szText;
        const char* szName;
        WORD nCount;
    };
    // The count is both input and output: it starts at 9 and stays 9 when the text carries none,
    // as for "*" and "POTN08". The row in small letters also shows that the name comes back in
    // capitals.
    const STextCase texts[] = {
        { "ARROW01*20", "ARROW01", 20 },
        { "arrow01*300", "ARROW01", 44 },
        { "12abc", "MISC07", 12 },
        { "*", "", 9 },
        { "POTN08", "POTN08", 9 },
    };
    for (const STextCase& t : texts) {
        // Set anew for each text, because the previous one may have changed it.
        WORD nCount = 9;
        EXPECT_STREQ(static_cast<LPCTSTR>(CItem::ResolveRandomItem(t.szText, nCount)), t.szName) << t.szText;
        EXPECT_EQ(nCount, t.nCount) << t.szText;
    }
}

TEST(CItemTest, ChargesStacksAndWeight)
{
    RecordSetBuilder set;
    SItmFile stack;
    stack.nMaxStackAmount = 40;
    stack.nWeight = 2;
    set.Record("DMSTACK", "ITM", ItemPresets::Bytes(stack));
    SItmFile single;
    single.nWeight = 2;
    set.Record("DMSINGLE", "ITM", ItemPresets::Bytes(single));
    SItmFile four;
    // One ability more than there are use counts, so that the fourth has to share one.
    four.aAbilities.resize(4);
    four.aAbilities[1].nType = 0; // absent, still counted
    four.aAbilities[2].nMaxCharges = 9;
    set.Record("DMFOUR", "ITM", ItemPresets::Bytes(four));
    // A copy of the stackable record with a charged ability added, to see which of the two
    // properties wins.
    SItmFile stackAbility = stack;
    stackAbility.aAbilities.resize(1);
    stackAbility.aAbilities[0].nMaxCharges = 5;
    set.Record("DMSTACKA", "ITM", ItemPresets::Bytes(stackAbility));
    set.Build();

    // The weight of a stack is multiplied by its first count: 5 * 2 = 10. The item that does not
    // stack weighs 2 although its count is 5 as well.
    EXPECT_EQ(CItem(CResRef("DMSTACK"), 5, 0, 0, 0, 0).GetWeight(), 10u);
    EXPECT_EQ(CItem(CResRef("DMSINGLE"), 5, 0, 0, 0, 0).GetWeight(), 2u);

    CItem item(CResRef("DMFOUR"), 5, 6, 7, 0, 0);
    const int aIndex[] = { 0, 1, 2, 3, 4, -1 };
    // The answers in the order of aIndex: abilities 0, 1 and 2 have a count each, ability 3 falls
    // back to the first (5), and 4 and -1 lie outside the four abilities and give 0.
    const WORD aCount[] = { 5, 6, 7, 5, 0, 0 };
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(item.GetUsageCount(aIndex[i]), aCount[i]) << aIndex[i];
    }
    for (int i = 0; i < 6; i++) {
        // A new item for each index, so that one write cannot hide what the next one does.
        CItem target(CResRef("DMFOUR"), 5, 6, 7, 0, 0);
        target.SetUsageCount(aIndex[i], 100);
        WORD aAfter[3] = { 5, 6, 7 };
        if (aIndex[i] >= 0 && aIndex[i] < 4) {
            // Indices 1 and 2 change their own count and indices 0 and 3 the first one. For 4 and
            // -1 this is not reached, so all three counts must stay 5, 6, 7.
            aAfter[aIndex[i] == 1 || aIndex[i] == 2 ? aIndex[i] : 0] = 100;
        }
        EXPECT_EQ(target.m_useCount1, aAfter[0]) << aIndex[i];
        EXPECT_EQ(target.m_useCount2, aAfter[1]) << aIndex[i];
        EXPECT_EQ(target.m_useCount3, aAfter[2]) << aIndex[i];
    }
    // For a stackable item index 0 means the size of the stack, even though this record adds no
    // ability. Index 1 gives 0, and so does index 0 of the item that does not stack.
    EXPECT_EQ(CItem(CResRef("DMSTACK"), 5, 0, 0, 0, 0).GetUsageCount(0), 5);
    EXPECT_EQ(CItem(CResRef("DMSTACK"), 5, 0, 0, 0, 0).GetUsageCount(1), 0);
    EXPECT_EQ(CItem(CResRef("DMSINGLE"), 5, 0, 0, 0, 0).GetUsageCount(0), 0);
    CItem stacked(CResRef("DMSTACK"), 5, 0, 0, 0, 0);
    stacked.SetUsageCount(0, 9);
    EXPECT_EQ(stacked.m_useCount1, 9);

    // An ability of type 0 is counted but absent.
    EXPECT_EQ(item.GetAbilityCount(), 4);
    // CItem::GetAbility asserts that a demand is open, so the views are read between Demand and
    // the matching Release. GetMaxUsageCount further down is called without one.
    ASSERT_TRUE(item.Demand());
    EXPECT_TRUE(item.GetAbility(0));
    EXPECT_FALSE(item.GetAbility(1));
    EXPECT_FALSE(item.GetAbility(4));
    EXPECT_TRUE(item.Release());
    EXPECT_EQ(item.GetMaxUsageCount(1), 0);
    EXPECT_EQ(item.GetMaxUsageCount(2), 9);
    EXPECT_EQ(item.GetMaxUsageCount(4), 0);
    // The ability has 5 charges, but the item stacks, and then the first count is an amount and
    // not a number of charges: the answer is 0.
    EXPECT_EQ(CItem(CResRef("DMSTACKA"), 5, 0, 0, 0, 0).GetMaxUsageCount(0), 0);
}

TEST(CItemTest, AbilityEffects)
{
    RecordSetBuilder set;
    SItmFile item;
    SItmAbility a;
    a.nSchool = 2;
    a.nSecondaryType = 5;
    a.nFlags = 0x400;
    // Both blocks have timing 0 and save bonus 3. Id 12 can be made into an effect and id 61
    // cannot, which gives the null case further down.
    a.aEffects = { ItemBlock(12, 0, 3), ItemBlock(61, 0, 3) };
    item.aAbilities = { a };
    set.Record("DMFX", "ITM", ItemPresets::Bytes(item));
    set.Build();
    // Compared again after the inner block, when the item, the creature and the effects must all
    // be gone; an effect that was not freed would leave the count higher.
    const LONG nBefore = CGameEffect::GetInstanceCount();
    {
        CItem fx(CResRef("DMFX"), 1, 1, 1, 0, 0);
        CGameSprite creature;
        // Marks the object as a creature. The plain CGameAIBase beside it is not marked as one, so
        // its case must not get a kit adjustment.
        creature.m_objectType = CGameObject::TYPE_SPRITE;
        CGameAIBase other;
        struct SCase {
            const char* szName;
            CGameAIBase* pUser;
            DWORD nKit;
            LONG nSaveBonus;
        };
        // The ability has school 2. A creature whose kit belongs to that school lowers the
        // target's save bonus by 2, so 3 becomes 1. Another school, a user that is no creature, or
        // no user leaves it at 3.
        const SCase cases[] = {
            { "kit school 2", &creature, 0x80, 1 },
            { "kit school 1", &creature, 0x40, 3 },
            { "not a creature", &other, 0, 3 },
            { "no user", nullptr, 0, 3 },
        };
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.szName);
            creature.SetKit(c.nKit);
            CGameEffect* pEffect = fx.GetAbilityEffect(0, 0, c.pUser);
            ASSERT_NE(pEffect, nullptr);
            EXPECT_EQ(pEffect->m_effectId, 12u);
            EXPECT_EQ(pEffect->m_school, 2u);
            EXPECT_EQ(pEffect->m_secondaryType, 5u);
            EXPECT_EQ(pEffect->m_sourceType, 2u);
            EXPECT_EQ(pEffect->m_sourceResource, CResRef("DMFX"));
            EXPECT_EQ(pEffect->m_sourceFlags, 0x400u);
            // The level is 10 in all four cases, also without a user, so it does not come from the
            // creature.
            EXPECT_EQ(pEffect->m_casterLevel, 10);
            EXPECT_EQ(pEffect->m_saveBonus, c.nSaveBonus);
            // The returned effect belongs to the caller; without the delete the instance count at
            // the end would not match.
            delete pEffect;
        }
        EXPECT_EQ(fx.GetAbilityEffect(0, 1, nullptr), nullptr); // id 61 has no class
        EXPECT_EQ(fx.GetAbilityEffect(0, 2, nullptr), nullptr); // m = the block count
        EXPECT_EQ(fx.GetAbilityEffect(1, 0, nullptr), nullptr);
        EXPECT_EQ(CItem().GetAbilityEffect(0, 0, nullptr), nullptr);
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
}

namespace {

// A creature with an animation object, id 77, colour bytes 11..17.
struct SEquipCreature {
    SEquipCreature()
    {
        sprite.m_objectType = CGameObject::TYPE_SPRITE;
        sprite.m_id = 77;
        sprite.m_baseStats.m_animationType = 0x6100;
        // Ability scores of 10: a creature whose scores are 0 dies at its first statistics pass.
        for (BYTE* pScore : { &sprite.m_baseStats.m_STRBase, &sprite.m_baseStats.m_INTBase, &sprite.m_baseStats.m_WISBase,
                 &sprite.m_baseStats.m_DEXBase, &sprite.m_baseStats.m_CONBase, &sprite.m_baseStats.m_CHRBase }) {
            *pScore = 10;
        }
        for (int i = 0; i < CGameSprite::COLOR_COUNT; i++) {
            // Seven different values let the animation tests notice a colour that arrives in the
            // wrong place.
            sprite.m_baseStats.m_colors[i] = static_cast<BYTE>(11 + i);
        }
        sprite.SetAnimation(new CRecordingAnimation);
    }
    // The cast holds because the constructor installed a CRecordingAnimation; putting another kind
    // of animation on the sprite would make it invalid.
    std::vector<CRecordingAnimation::SEquipCall>& Calls() { return static_cast<CRecordingAnimation*>(sprite.GetAnimation())->m_aCalls; }
    CGameSprite sprite;
};

SItmFile Equippable(WORD nType, const std::string& sCode, int nAbilities)
{
    SItmFile item;
    item.nItemType = nType;
    item.sAnimation = sCode;
    // These flags reappear in the weapon calls, where 0x12 is expected, so they must not be 0.
    item.nFlags = 0x12;
    for (int i = 0; i < nAbilities; i++) {
        SItmAbility a;
        // The percentages carry the ability number in their last digit: ability 0 has 10, 20, 30
        // and ability 1 has 11, 21, 31. A call recorded with them shows which ability was used.
        a.aAttackPercent
            = { static_cast<WORD>(10 + i), static_cast<WORD>(20 + i), static_cast<WORD>(30 + i) };
        // The second ability is shot with a crossbow: its marker follows the three percentages.
        if (i == 1) {
            // This mark comes out as the fifth value of the call, in { 11, 21, 31, 0, 1, 0 }.
            a.aBytes32[2] = 1;
        }
        item.aAbilities.push_back(a);
    }
    return item;
}

} // namespace

TEST(CItemTest, EquipSetsTheAnimationPart)
{
    struct SCase {
        const char* szName;
        WORD nType;
        const char* szCode;
        int nAbilities;
        DWORD nAnimationId;
        // The ability selected on the creature. It counts for the main weapon only: the off-hand
        // case selects 5 and still gets the percentages of ability 0.
        BYTE nSelected;
        int nSlot;
        int nKind; // -1: no call
        // For armour the name is a digit that depends on code and animation: "4A" gives "4" under
        // 0x6100 but "1" under 0x6200, "2W" the reverse way gives "1" and then "2", and no code
        // gives "1". Helmet, shield and weapon pass their code on, an off-hand weapon with "O"
        // added, and type 24 passes an empty name.
        std::string sName;
        // The item's own flags for a weapon; in slot 9, the off hand, 0x400 is added: 0x12 | 0x400
        // = 0x412.
        DWORD dwFlags;
        // If the selected ability does not exist, the three attacks share 100 as 34, 33, 33. The
        // last three values are marks and stay 0 unless the ability sets one.
        std::vector<WORD> aPercents;
        // Type 5 has no animation part and is passed over silently, while type 39 and a missing
        // ability each write one line.
        size_t nLogLines;
    };
    const std::vector<SCase> cases = {
        { "armour 4A", 2, "4A", 0, 0x6100, 0, 1, CRecordingAnimation::SEquipCall::ARMOR, "4", 0, {}, 0 },
        { "armour 2W", 2, "2W", 0, 0x6100, 0, 1, CRecordingAnimation::SEquipCall::ARMOR, "1", 0, {}, 0 },
        { "armour 2W family 2", 2, "2W", 0, 0x6200, 0, 1, CRecordingAnimation::SEquipCall::ARMOR, "2", 0, {}, 0 },
        { "armour 4A family 2", 2, "4A", 0, 0x6200, 0, 1, CRecordingAnimation::SEquipCall::ARMOR, "1", 0, {}, 0 },
        { "armour no code", 2, "", 0, 0x6100, 0, 1, CRecordingAnimation::SEquipCall::ARMOR, "1", 0, {}, 0 },
        { "helmet", 7, "H1", 0, 0x6100, 0, 6, CRecordingAnimation::SEquipCall::HELMET, "H1", 0, {}, 0 },
        { "shield", 12, "S2", 0, 0x6100, 0, 9, CRecordingAnimation::SEquipCall::SHIELD, "S2", 0, {}, 0 },
        { "weapon ability 1", 20, "SS", 2, 0x6100, 1, 35, CRecordingAnimation::SEquipCall::WEAPON, "SS", 0x12,
            { 11, 21, 31, 0, 1, 0 }, 0 },
        { "off hand", 20, "SS", 2, 0x6100, 5, 9, CRecordingAnimation::SEquipCall::WEAPON, "SSO", 0x412,
            { 10, 20, 30, 0, 0, 0 }, 0 },
        { "missing ability", 20, "SS", 2, 0x6100, 5, 35, CRecordingAnimation::SEquipCall::WEAPON, "SS", 0x12,
            { 34, 33, 33, 0, 0, 0 }, 1 },
        { "weapon without part", 24, "XX", 1, 0x6100, 0, 35, CRecordingAnimation::SEquipCall::WEAPON, "", 0x12,
            { 10, 20, 30, 0, 0, 0 }, 0 },
        { "type 5", 5, "XX", 0, 0x6100, 0, 2, -1, "", 0, {}, 0 },
        { "type 39", 39, "XX", 0, 0x6100, 0, 2, -1, "", 0, {}, 1 },
    };
    RecordSetBuilder set;
    for (size_t i = 0; i < cases.size(); i++) {
        const SCase& c = cases[i];
        // The position in the table is part of the resource name, so the second loop finds the
        // record that belongs to its case.
        set.Record("DMEQ" + std::to_string(i), "ITM",
            ItemPresets::Bytes(Equippable(c.nType, c.szCode, c.nAbilities)));
    }
    set.Build();
    for (size_t i = 0; i < cases.size(); i++) {
        const SCase& c = cases[i];
        SCOPED_TRACE(c.szName);
        SEquipCreature creature;
        // Replaces the animation id set by the constructor of SEquipCreature, and has to come
        // before Equip, which chooses the armour digit from it.
        creature.sprite.m_baseStats.m_animationType = c.nAnimationId;
        creature.sprite.m_equipment.m_selectedWeaponAbility = c.nSelected;
        CItem item(CResRef(("DMEQ" + std::to_string(i)).c_str()), 1, 1, 1, 0, 0);
        std::string sLog;
        // Only Equip runs inside the log capture, so lines from building the records or the
        // creature are not counted.
        const size_t nLines = ItemErrLogLines([&] { item.Equip(&creature.sprite, c.nSlot, FALSE); }, &sLog);
        EXPECT_EQ(nLines, c.nLogLines) << sLog;
        if (c.nKind < 0) {
            EXPECT_TRUE(creature.Calls().empty());
            continue;
        }
        // An assertion and not an expectation, because the next line takes element 0.
        ASSERT_EQ(creature.Calls().size(), 1u);
        const CRecordingAnimation::SEquipCall& call = creature.Calls()[0];
        EXPECT_EQ(call.eKind, c.nKind);
        EXPECT_EQ(call.sName, c.sName);
        for (int k = 0; k < CGameSprite::COLOR_COUNT; k++) {
            EXPECT_EQ(call.aColors[k], 11 + k);
        }
        if (c.nKind == CRecordingAnimation::SEquipCall::WEAPON) {
            EXPECT_EQ(call.dwFlags, c.dwFlags);
            EXPECT_EQ(std::vector<WORD>(call.aPercents, call.aPercents + 6), c.aPercents);
        }
        // The mark set while equipping must be gone again, or a later Equip could take itself for
        // a nested call.
        EXPECT_FALSE(creature.sprite.m_bEquipping);
    }
}

TEST(CItemTest, EquipHandsOverTheEquippingEffects)
{
    RecordSetBuilder set;
    SItmFile armour = Equippable(2, "4A", 0);
    // The second lasts to a far game time: filed after its first step (opcode 110 lasts its time
    // and changes nothing, so it stays in the timed list).
    armour.aEquipping = { ItemBlock(10, 2), ItemBlock(110, 0x1000, 0, 0x7FFFFFFF) };
    armour.nUnread6E = 5; // the equipping blocks start at block 0 all the same
    set.Record("DMARMOR", "ITM", ItemPresets::Bytes(armour));
    set.Record("DMBARE", "ITM", ItemPresets::Bytes(Equippable(2, "4A", 0)));
    set.Build();

    {
        SEquipCreature creature;
        CItem item(CResRef("DMARMOR"), 1, 1, 1, 0, 0);
        item.Equip(&creature.sprite, 1, FALSE);
        const auto& calls = creature.sprite.m_aAddEffectCalls;
        ASSERT_EQ(calls.size(), 2u);
        // The list argument expected for each call, in the order of the blocks: 2 for the
        // equipment list, 1 for the timed list.
        const BYTE aList[] = { 2, 1 };
        for (size_t i = 0; i < 2; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(calls[i].block.m_effectId, i == 0 ? 10u : 110u);
            EXPECT_EQ(calls[i].list, aList[i]);
            EXPECT_EQ(calls[i].bFlag, 0);
            EXPECT_EQ(calls[i].bImmediate, TRUE);
            // The creature that wears the item is both source and target of its effects, so both
            // ids are its own 77.
            EXPECT_EQ(calls[i].sourceId, 77);
            EXPECT_EQ(calls[i].sourceTarget, 77);
            EXPECT_NE(calls[i].block.m_effectFlags & 0x2, 0u);
            EXPECT_EQ(calls[i].block.m_casterLevel, 10);
            // The effect remembers the slot that was passed to Equip.
            EXPECT_EQ(calls[i].block.m_sourceSlot, 1);
        }
        EXPECT_EQ(creature.sprite.m_equipedEffects.GetCount(), 1);
        EXPECT_EQ(creature.sprite.m_timedEffects.GetCount(), 1);

        // Unequip: only the effect of timing mode 2 leaves the equipment list; the refresh flag.
        creature.Calls().clear();
        const INT nRefreshes = creature.sprite.m_nUpdateEffectsAndStatsCalls;
        item.Unequip(&creature.sprite, 1, FALSE, FALSE);
        EXPECT_EQ(creature.sprite.m_equipedEffects.m_nRemoveEffectCalls, 1);
        EXPECT_EQ(creature.sprite.m_equipedEffects.GetCount(), 0);
        EXPECT_EQ(creature.sprite.m_timedEffects.GetCount(), 1);
        // Without bUpdateNow, Unequip only leaves the refresh flag for later; the next check shows
        // that no statistics pass ran.
        EXPECT_TRUE(creature.sprite.m_bRefreshStats);
        EXPECT_EQ(creature.sprite.m_nUpdateEffectsAndStatsCalls, nRefreshes);
        ASSERT_EQ(creature.Calls().size(), 1u);
        // Taking armour off does not clear the part but puts back the unarmoured "1".
        EXPECT_EQ(creature.Calls()[0].sName, "1");
    }
    // With bUpdateNow: the statistics at once while the world timer is inactive only.
    for (BOOL bActive : { FALSE, TRUE }) {
        set.Game().m_worldTime.m_active = bActive;
        SEquipCreature creature;
        CItem item(CResRef("DMARMOR"), 1, 1, 1, 0, 0);
        item.Equip(&creature.sprite, 1, FALSE);
        const INT nRefreshes = creature.sprite.m_nUpdateEffectsAndStatsCalls;
        item.Unequip(&creature.sprite, 1, TRUE, FALSE);
        // The difference leaves out the passes that Equip caused itself: one more with the timer
        // stopped, none while it runs.
        EXPECT_EQ(creature.sprite.m_nUpdateEffectsAndStatsCalls - nRefreshes, bActive ? 0 : 1);
    }
    // The loop ends with the timer active and the game object is shared, so the blocks below need
    // it switched back.
    set.Game().m_worldTime.m_active = FALSE;
    // Only the animation; an item without equipping blocks sets no flag.
    {
        SEquipCreature creature;
        CItem item(CResRef("DMARMOR"), 1, 1, 1, 0, 0);
        item.Equip(&creature.sprite, 1, TRUE);
        EXPECT_TRUE(creature.sprite.m_aAddEffectCalls.empty());
        EXPECT_EQ(creature.Calls().size(), 1u);
        CItem bare(CResRef("DMBARE"), 1, 1, 1, 0, 0);
        // The creature got only the animation before, so its refresh flag is still clear and could
        // be set here only by the bare item. bUpdateNow is TRUE to show that even this does not
        // set it.
        bare.Unequip(&creature.sprite, 1, TRUE, FALSE);
        EXPECT_FALSE(creature.sprite.m_bRefreshStats);
    }
    // Without an animation object: the effects only.
    {
        CGameSprite sprite;
        sprite.m_id = 5;
        // This sprite is built without SEquipCreature, so it needs the scores of 10 here for the
        // same reason.
        for (BYTE* pScore : { &sprite.m_baseStats.m_STRBase, &sprite.m_baseStats.m_INTBase, &sprite.m_baseStats.m_WISBase,
                 &sprite.m_baseStats.m_DEXBase, &sprite.m_baseStats.m_CONBase, &sprite.m_baseStats.m_CHRBase }) {
            *pScore = 10;
        }
        CItem item(CResRef("DMARMOR"), 1, 1, 1, 0, 0);
        item.Equip(&sprite, 1, FALSE);
        EXPECT_EQ(sprite.m_aAddEffectCalls.size(), 2u);
    }
    // Equip asked again during the first AddEffect: one more animation call, no more effects.
    {
        SEquipCreature creature;
        int nHook = 0;
        creature.sprite.m_fnOnAddEffect = [&](CGameAIBase& object, CGameEffect&) {
            // Only the first AddEffect asks for another round. Without the counter each effect
            // would ask, and the number of animation calls would no longer show a single repeat.
            if (nHook++ == 0) {
                static_cast<CGameSprite&>(object).m_bEquipAgain = TRUE;
            }
        };
        CItem item(CResRef("DMARMOR"), 1, 1, 1, 0, 0);
        item.Equip(&creature.sprite, 1, FALSE);
        // One call from the first round and one from the repeat, while the effects stay at 2 and
        // do not become 4.
        EXPECT_EQ(creature.Calls().size(), 2u);
        EXPECT_EQ(creature.sprite.m_aAddEffectCalls.size(), 2u);
        EXPECT_FALSE(creature.sprite.m_bEquipping);
    }
}

TEST(CItemTest, UnequipResetsEachAnimationPart)
{
    struct SCase {
        WORD nType;
        int nSlot;
        int nKind;
        std::string sName;
        DWORD dwFlags;
    };
    // Armour goes back to "1" and the other parts to an empty name. A weapon call keeps only the
    // off-hand mark 0x400 for slot 9; the item's own 0x12 is not passed when it is taken off.
    const SCase cases[] = {
        { 2, 1, CRecordingAnimation::SEquipCall::ARMOR, "1", 0 },
        { 7, 6, CRecordingAnimation::SEquipCall::HELMET, "", 0 },
        { 12, 9, CRecordingAnimation::SEquipCall::SHIELD, "", 0 },
        { 20, 9, CRecordingAnimation::SEquipCall::WEAPON, "", 0x400 },
        { 20, 35, CRecordingAnimation::SEquipCall::WEAPON, "", 0 },
    };
    RecordSetBuilder set;
    for (const SCase& c : cases) {
        set.Record("DMUN" + std::to_string(c.nType), "ITM", ItemPresets::Bytes(Equippable(c.nType, "XY", 1)));
    }
    set.Build();
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.nType);
        SEquipCreature creature;
        CItem item(CResRef(("DMUN" + std::to_string(c.nType)).c_str()), 1, 1, 1, 0, 0);
        item.Unequip(&creature.sprite, c.nSlot, FALSE, FALSE);
        ASSERT_EQ(creature.Calls().size(), 1u);
        const CRecordingAnimation::SEquipCall& call = creature.Calls()[0];
        EXPECT_EQ(call.eKind, c.nKind);
        EXPECT_EQ(call.sName, c.sName);
        if (c.nKind == CRecordingAnimation::SEquipCall::WEAPON) {
            EXPECT_EQ(call.dwFlags, c.dwFlags);
            // An unequipped weapon gets the default shares 34, 33, 33 and not the 10, 20, 30 of
            // the item's ability.
            EXPECT_EQ(
                std::vector<WORD>(call.aPercents, call.aPercents + 6), std::vector<WORD>({ 34, 33, 33, 0, 0, 0 }));
        }
    }
}

TEST(CItemTest, AnUnreadableItemAnswersNoneAndLogs)
{
    RecordSetBuilder set;
    SItmFile bad = Equippable(2, "4A", 1);
    // The rest of the record is well formed, so the version alone makes the parse refuse it.
    bad.sVersion = "V1.1";
    set.Record("DMBAD", "ITM", ItemPresets::Bytes(bad));
    set.Build();
    CItem item(CResRef("DMBAD"), 1, 1, 1, 0, 0);
    // The resource is found and only its content is refused, unlike DMNOSUCH above, where the item
    // loses its name. The "none" answers below therefore come from a failed parse.
    ASSERT_NE(item.GetRes(), nullptr);
    struct SRow {
        const char* szName;
        std::function<std::string()> get;
        std::string sNone;
    };
    const std::vector<SRow> rows = {
        { "GetItemType", [&] { return std::to_string(item.GetItemType()); }, "0" },
        { "GetPrice", [&] { return std::to_string(item.GetPrice()); }, "0" },
        { "GetGroundIcon", [&] { return ItemStr(item.GetGroundIcon()); }, "GSACK01" },
        { "GetDescriptionStrRef", [&] { return std::to_string(item.GetDescriptionStrRef()); },
            std::to_string(0xFFFFFFFFu) },
        { "GetMaxUsageCount", [&] { return std::to_string(item.GetMaxUsageCount(0)); }, "0" },
        { "GetAbilityEffect", [&] { return std::to_string(item.GetAbilityEffect(0, 0, nullptr) == nullptr); },
            "1" },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.szName);
        std::string sValue;
        std::string sLog;
        // Exactly one line per call, in each row: a failure is not remembered, so each accessor
        // tries again and reports again.
        EXPECT_EQ(ItemErrLogLines([&] { sValue = row.get(); }, &sLog), 1u) << sLog;
        EXPECT_NE(sLog.find("DMBAD.ITM"), std::string::npos) << sLog;
        EXPECT_EQ(sValue, row.sNone);
        // A refused demand counts as well, so the accessor has to release it on the failing path
        // too.
        EXPECT_EQ(item.GetRes()->GetDemands(), 0);
    }
    SEquipCreature creature;
    item.Equip(&creature.sprite, 1, FALSE);
    item.Unequip(&creature.sprite, 1, TRUE, FALSE);
    // The item is of an armour type, but the type cannot be read, so neither Equip nor Unequip
    // reaches the animation.
    EXPECT_TRUE(creature.Calls().empty());
    EXPECT_TRUE(creature.sprite.m_aAddEffectCalls.empty());
    EXPECT_EQ(item.GetRes()->GetDemands(), 0);
}

TEST(CItemDeathTest, GetAbilityWithoutADemandIsAnAssertion)
{
    // In this style the child process starts the test program again and runs this test from its
    // beginning, instead of going on from a fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CDeathLogFolder logs("TAVREL_ITEM_DEATH_DIR");
    // The statement runs in the child, so hook, records and logs are set up inside it. The empty
    // pattern accepts any error output; what really identifies the assertion is the log text
    // checked afterwards.
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(ItemQuietBox, nullptr);
            RecordSetBuilder set;
            ItemPresets::RecordAll(set);
            set.Build();
            logs.OpenLogs();
            CItem sword(CResRef("DMSWORD"), 1, 1, 1, 0, 0);
            sword.GetAbility(0);
        },
        "");
    if (logs.IsParent()) {
        // The log must name the failed condition, so a child that died for another reason does not
        // pass.
        EXPECT_NE(logs.ErrorLog().find("pRes->GetDemands() > 0"), std::string::npos) << logs.ErrorLog();
    }
}

// Two threads demand, read and release one shared ITM while a third reads it through CItem: the
// parse and its forgetting run under the resource's lock, so every view is whole while held.
TEST(CResItemThreadTest, SharedDemandsParseOnceAndViewsStayValid)
{
    RecordSetBuilder set;
    SItmFile item = Equippable(20, "SS", 2);
    // A price of its own lets the threads tell a whole header from a zeroed or forgotten one.
    item.nPrice = 4321;
    set.Record("DMSHARED", "ITM", ItemPresets::Bytes(item));
    set.Build();
    CItem holder(CResRef("DMSHARED"), 1, 1, 1, 0, 0);
    CResItem* pRes = holder.GetRes();
    ASSERT_NE(pRes, nullptr);
    constexpr int ROUNDS = 10000;
    // Failures are counted in an atomic and checked once after the joins, which keeps the loops
    // short and the threads working at the same time.
    std::atomic<int> nBad { 0 };
    auto demander = [&] {
        for (int i = 0; i < ROUNDS; i++) {
            if (pRes->Demand() == nullptr) {
                nBad++;
            } else {
                // The view is used only between Demand and Release; after the last release it
                // would point to parsed data that has been forgotten.
                const CItemAbilityView ability = pRes->GetAbility(0);
                // Ability 0 of Equippable has 30 + 0 as its third percentage, so 30 is the one
                // right answer here.
                if (!ability || ability.GetAttackPercent(2) != 30 || pRes->GetHeader().GetPrice() != 4321) {
                    nBad++;
                }
            }
            // Release follows a failed Demand too, because even a refused one raises the count.
            pRes->Release();
        }
    };
    auto reader = [&] {
        // The item is made inside the thread, so its first reading of the header also runs against
        // the two demanders.
        CItem item2(CResRef("DMSHARED"), 1, 1, 1, 0, 0);
        for (int i = 0; i < ROUNDS / 10; i++) {
            if (item2.GetPrice() != 4321 || item2.GetItemType() != 20 || item2.GetAbilityCount() != 2) {
                nBad++;
            }
        }
    };
    std::thread a(demander);
    std::thread b(demander);
    std::thread c(reader);
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(nBad.load(), 0);
    // The demands of all rounds are balanced, so the count is back at 0 and the last release has
    // dropped the parse.
    EXPECT_EQ(pRes->GetDemands(), 0);
    EXPECT_FALSE(pRes->m_bParsed);
    // Asked directly without a demand, the resource answers with an empty view; the assertion in
    // the death test belongs to CItem.
    EXPECT_FALSE(pRes->GetAbility(0));
}

// Through the resource manager: a second demand does not parse again, the last release forgets
// every view, and a refused ITM still needs its release.
TEST(CItemTest, DemandParsesOnceAndTheLastReleaseForgets)
{
    RecordSetBuilder set;
    set.Record("DMTWO", "ITM", ItemPresets::Bytes(Equippable(20, "SS", 2)));
    SItmFile refused = Equippable(20, "SS", 2);
    // The header claims 65535 abilities while the record holds two, so the parse has to refuse it.
    refused.nAbilityCount = 0xFFFF;
    set.Record("DMREFUSE", "ITM", ItemPresets::Bytes(refused));
    set.Build();
    CItem item(CResRef("DMTWO"), 1, 1, 1, 0, 0);
    CResItem* pRes = item.GetRes();
    ASSERT_NE(pRes, nullptr);
    // Taken after the CItem was built, so a parse made during construction is not counted as one
    // of the two demands below.
    const LONG nParses = pRes->GetParseCount();
    ASSERT_NE(pRes->Demand(), nullptr);
    ASSERT_NE(pRes->Demand(), nullptr);
    EXPECT_EQ(pRes->GetParseCount(), nParses + 1);
    EXPECT_TRUE(pRes->GetAbility(1));
    pRes->Release();
    // One demand is still open after the first release, so the views must remain usable.
    EXPECT_TRUE(pRes->GetAbility(1));
    pRes->Release();
    EXPECT_FALSE(pRes->GetAbility(0));
    EXPECT_FALSE(pRes->GetHeader());
    // -1 says that nothing is parsed, which keeps it apart from an item that really has 0 effects.
    EXPECT_EQ(pRes->GetEffectCount(), -1);

    CItem bad(CResRef("DMREFUSE"), 1, 1, 1, 0, 0);
    ASSERT_NE(bad.GetRes(), nullptr);
    EXPECT_EQ(bad.GetRes()->Demand(), nullptr);
    // The demand returned null and is counted all the same; leaving out the release on that ground
    // would keep the count at 1.
    EXPECT_EQ(bad.GetRes()->GetDemands(), 1);
    bad.GetRes()->Release();
    EXPECT_EQ(bad.GetRes()->GetDemands(), 0);
}
