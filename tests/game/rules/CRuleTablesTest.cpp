// CRuleTables: the set itself: what an empty data set builds, the load list and the member each
// name fills, the identifier lists' kind, the kit ability tables made from KitList, and the
// expansion flag read at each call.
#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CDimm.h"
#include "COmnGame.h"
#include "CRes.h"
#include "CRuleTables.h"
#include "CTessel.h"
#include "CTlkTable.h"
#include "RuleSetBuilder.h"
#include "CTavrelTessel.h"

namespace {

// The load list: every table and identifier list in the order the set loads them.
const char* const LOAD_LIST[] = { "RModCHR", "RModRep", "Reputati", "NoDecode", "Profs", "ProfsMax",
    "SKillRac", "SkillDex", "SkillBrd", "SkillRng", "AbRaceRq", "AbRaceAd", "AbClasRq", "AbClsMod",
    "AbDCScRq", "AbDCDsRq", "SavePrs", "SaveWar", "SaveWiz", "SaveRog", "SaveCnDH", "SaveCnG", "SaveMONK",
    "HPWar", "HPWiz", "HPPrs", "HPRog", "HPCONBon", "HPMONK", "StrtGold", "THAC0", "MxSplPrs", "MxSplPal",
    "MxSplRan", "MxSplWIS", "MxSplDru", "MxSplWiz", "MxSplBrd", "MxSplSRC", "SplSrcKn", "Backstab",
    "XPLevel", "LayHands", "Instant", "ACTSLEEP", "MONSUM01", "MONSUM02", "MONSUM03", "ANISUM01",
    "ANISUM02", "STRMOD", "STRMODEX", "INTOXMOD", "FATIGMOD", "EFFTEXT", "INTERACT", "SPELLS", "TOOLTIP",
    "STARTARE", "STARTPOS", "SPRKLCLR", "YEARS", "MONTHS", "DEXMOD", "PDIALOG", "CHARSND", "RNDEQUIP",
    "RNDTREAS", "RNDMAGIC", "RNDSCROL", "RNDWEP", "INTERDIA", "INTMOD", "DONARUMR", "AREALINK", "AREALINS",
    "CACHVALD", "ScrpDesc", "StatDesc", "MastArea", "MoviDesc", "SpelDesc", "BntyChnc", "NPCLevel",
    "NPCLvl25", "Death", "Alignmnt", "REPMODST", "repstart", "xpcap", "WSPECIAL", "WSPATCK", "Lore",
    "LoreBon", "CHRMODST", "RaisDead", "HAPPY", "RepTxt", "Portrait", "IntoxCON", "CSOUND", "itemexcl",
    "CHASE", "VEFProj", "Projectl", "ContCond", "ContTarg", "ABSTART", "WeapProf", "CLABFI01", "CLABFI02",
    "CLABFI03", "CLABFI04", "CLABPA01", "CLABPA02", "CLABPA03", "CLABPA04", "CLABPA05", "CLABRN01",
    "CLABRN02", "CLABRN03", "CLABRN04", "CLABRN05", "CLABTH01", "CLABTH02", "CLABTH03", "CLABTH04",
    "CLABBA01", "CLABBA02", "CLABBA03", "CLABBA04", "CLABDR01", "CLABDR02", "CLABDR03", "CLABDR04",
    "CLABPR01", "CLABPR02", "CLABPR03", "CLABPR04", "CLABMA01", "CLABMA02", "CLABMA03", "CLABMA04",
    "CLABMA05", "CLABMA06", "CLABMA07", "CLABMA08", "CLABMA09", "CLABMO01", "CLABFI05", "SplAutoP",
    "DualClas", "RandColr", "SpawnGrp", "ITEMANIM", "HateRace", "XPBonus", "ClearAir", "SplashSc",
    "LVLModWM", "KitTable", "KitList", "SndResRf", "SndEnvrn", "itemDial", "LOADHINT", "LOADH25", "MSCHOOL",
    "MSECTYPE", "CONTINGX", "LUAbbr", "LUNumAb", "XPLIST", "TRACKING", "MVESND", "25StWeap", "Wish",
    "Entries" };
// Taken from the array, so the loops below follow any change to the list.
constexpr size_t LOAD_LIST_SIZE = sizeof(LOAD_LIST) / sizeof(LOAD_LIST[0]);
// Adding or dropping a name without adjusting these totals stops the build, before any test
// compares the wrong entries.
static_assert(LOAD_LIST_SIZE == 178, "172 tables and 6 identifier lists");

// The identifier lists and their direct-index flag.
struct SIdsList {
    const char* szName;
    BOOL bDirectArray;
};
// A second record of which names are identifier lists, kept apart from the load list so that the
// tests can check the kind and the flag of each entry against it.
const SIdsList IDS_LISTS[] = { { "NoDecode", FALSE }, { "Instant", TRUE }, { "ACTSLEEP", TRUE },
    { "CHASE", TRUE }, { "VEFProj", FALSE }, { "Projectl", FALSE } };

// The resource type is part of every lookup: the same name can exist under one type and be unknown
// under the other.
constexpr WORD TYPE_IDS = 1008;
constexpr WORD TYPE_2DA = 1012;

std::string Str(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

// The match is exact and case matters, unlike the row lookups of the tables.
bool IsIdsName(const std::string& sName)
{
    for (const SIdsList& list : IDS_LISTS) {
        if (sName == list.szName) {
            return true;
        }
    }
    return false;
}

// The byte offset of a load-list entry's member inside the set.
size_t MemberOffset(const CRuleTables& rules, const CRuleTables::SLoadEntry& entry)
{
    // The entry's member pointer is applied to the given set, and the distance to the start of the
    // set is the offset. One of the two pointers must be set, since a null pTable makes this use
    // pList.
    const char* pBase = reinterpret_cast<const char*>(&rules);
    const char* pMember = entry.pTable != nullptr ? reinterpret_cast<const char*>(&(rules.*entry.pTable))
                                                  : reinterpret_cast<const char*>(&(rules.*entry.pList));
    return static_cast<size_t>(pMember - pBase);
}

// The requests on the shared resource object of (name, type); -1 when the index does not know it.
LONG RequestsOf(const char* szName, WORD nType)
{
    CRes* pRes = g_pTessel->cDimm.GetResObject(CResRef(szName), nType);
    if (pRes == nullptr) {
        return -1;
    }
    // The count is read before the object is given back. A table that holds its resource once is
    // expected to show 1 here, so the lookup must not count as a request itself.
    const LONG nRequests = pRes->m_nRequests.load();
    g_pTessel->cDimm.ReleaseResObject(pRes);
    return nRequests;
}

int KitTableCount(const CRuleTables& rules)
{
    // The whole pointer array is scanned and empty places are skipped, so the count does not
    // depend on where the kit tables sit.
    int nCount = 0;
    for (const C2DArray* pTable : rules.m_pKitAbilityTables) {
        nCount += pTable != nullptr ? 1 : 0;
    }
    return nCount;
}

// A KitList text of nRows rows (row 0 included); row n names the kit table KITnnn in column 4 and
// class nClass in column 7.
std::vector<std::vector<std::string>> KitRows(int nRows, int nClass)
{
    // The first string of each row is its name, so every column sits one place further on: column
    // 4, the kit table's name, is string 5, and column 7, the class, is string 8. With nRows 0 the
    // result is empty.
    std::vector<std::vector<std::string>> aRows;
    for (int n = 0; n < nRows; n++) {
        const std::string sTable = "KIT" + std::to_string(n);
        aRows.push_back({ "K" + std::to_string(n), "LABEL" + std::to_string(n), "1", "2", "3", sTable,
            std::to_string(n), "0x4000", std::to_string(nClass) });
    }
    return aRows;
}
const std::vector<std::string> KIT_COLUMNS = { "ROWNAME", "LOWER", "MIXED", "HELP", "FILE", "UNUSABLE",
    "ID", "CLASS" };

} // namespace

TEST(CRuleTablesTest, LoadListIsThePartsOrderWithOneMemberPerName)
{
    // This must hold before the loop, which reads TABLE_NAMES up to LOAD_LIST_SIZE.
    ASSERT_EQ(static_cast<size_t>(CRuleTables::TABLE_COUNT), LOAD_LIST_SIZE);
    int nTables = 0;
    int nLists = 0;
    for (size_t i = 0; i < LOAD_LIST_SIZE; i++) {
        const CRuleTables::SLoadEntry& entry = CRuleTables::TABLE_NAMES[i];
        ASSERT_NE(entry.pName, nullptr) << i;
        // Compared place by place, so two swapped entries fail even when all the names are
        // present.
        EXPECT_EQ(Str(*entry.pName), LOAD_LIST[i]) << "entry " << i;
        // Exactly one member, of the kind the name asks for.
        EXPECT_NE(entry.pTable == nullptr, entry.pList == nullptr) << LOAD_LIST[i];
        // A name from IDS_LISTS must fill an identifier list, and any other name a table.
        EXPECT_EQ(entry.pList != nullptr, IsIdsName(LOAD_LIST[i])) << LOAD_LIST[i];
        nTables += entry.pTable != nullptr ? 1 : 0;
        nLists += entry.pList != nullptr ? 1 : 0;
    }
    EXPECT_EQ(nTables, 172);
    EXPECT_EQ(nLists, 6);
}

TEST(CRuleTablesTest, MembersFollowTheLoadOrderWithTheThreeExceptions)
{
    RuleSetBuilder set;
    const CRuleTables& rules = set.Build().m_ruleTables;
    // The member order: the load list with MxSplWIS and MxSplDru after MxSplSRC, MONTHS before
    // YEARS, LOADH25 last; the kit-table pointers between KitList and SndResRf.
    std::vector<std::string> aOrder(LOAD_LIST, LOAD_LIST + LOAD_LIST_SIZE);
    // Takes a name out of the order and puts it back right after another. Both names must be in
    // the list, because erasing at end() is undefined. The second search runs after the erase,
    // which has made earlier positions invalid.
    auto move = [&aOrder](const std::string& sName, const std::string& sAfter) {
        aOrder.erase(std::find(aOrder.begin(), aOrder.end(), sName));
        aOrder.insert(std::find(aOrder.begin(), aOrder.end(), sAfter) + 1, sName);
    };
    // The order of these two calls matters. MxSplDru is placed behind MxSplWIS, so MxSplWIS must
    // already be at its new place. The result is MxSplSRC, MxSplWIS, MxSplDru.
    move("MxSplWIS", "MxSplSRC");
    move("MxSplDru", "MxSplWIS");
    move("YEARS", "MONTHS");
    move("LOADH25", "Entries");
    std::vector<size_t> aOffsets;
    // The offsets are gathered in the expected member order and not in load order, so they must
    // simply rise from one to the next.
    for (const std::string& sName : aOrder) {
        for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
            if (Str(*entry.pName) == sName) {
                aOffsets.push_back(MemberOffset(rules, entry));
            }
        }
    }
    // A name without an entry, or one that matches twice, would shift the offsets against aOrder
    // and make the messages below name the wrong members.
    ASSERT_EQ(aOffsets.size(), LOAD_LIST_SIZE);
    // Strictly rising offsets also rule out two names that share one member.
    for (size_t i = 1; i < aOffsets.size(); i++) {
        EXPECT_LT(aOffsets[i - 1], aOffsets[i]) << aOrder[i - 1] << " before " << aOrder[i];
    }
    const char* pBase = reinterpret_cast<const char*>(&rules);
    // The kit-table pointers have no entry in the load list, so their place is checked separately
    // against the members on either side.
    const size_t nKits = static_cast<size_t>(reinterpret_cast<const char*>(&rules.m_pKitAbilityTables) - pBase);
    EXPECT_LT(static_cast<size_t>(reinterpret_cast<const char*>(&rules.m_tKitList) - pBase), nKits);
    EXPECT_GT(static_cast<size_t>(reinterpret_cast<const char*>(&rules.m_tSndResRf) - pBase), nKits);
    // The set is the game object's first member.
    EXPECT_EQ(static_cast<const void*>(&rules), static_cast<const void*>(&set.Game()));
}

TEST(CRuleTablesTest, EmptyDataSetBuildsEmptyMembers)
{
    RuleSetBuilder set;
    CRuleTables& rules = set.Build().m_ruleTables;
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        if (entry.pTable == nullptr) {
            const CAIIdList& list = rules.*entry.pList;
            // An identifier list without data holds no resource. A table is checked further,
            // because it must also answer queries when empty.
            EXPECT_EQ(list.m_resText.GetRes(), nullptr) << Str(*entry.pName);
            continue;
        }
        const C2DArray& table = rules.*entry.pTable;
        EXPECT_EQ(table.GetHeight(), 0) << Str(*entry.pName);
        EXPECT_EQ(table.m_nColumns, 0) << Str(*entry.pName);
        EXPECT_EQ(Str(table.GetDefault()), "") << Str(*entry.pName);
        // No cell exists at this point, so the answer is the default, which is empty as well.
        EXPECT_EQ(Str(table.GetAtPoint(CPoint(0, 0))), "") << Str(*entry.pName);
        EXPECT_EQ(table.m_resText.GetRes(), nullptr) << Str(*entry.pName);
    }
    EXPECT_EQ(KitTableCount(rules), 0);
}

TEST(CRuleTablesTest, EveryMemberLoadsItsOwnName)
{
    RuleSetBuilder set;
    // Gives each name data of its own, with a table's default equal to its name. A member loaded
    // from another table's name would then show the wrong default.
    set.PresetOwnNames();
    CRuleTables& rules = set.Build().m_ruleTables;
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        const std::string sName = Str(*entry.pName);
        if (entry.pTable != nullptr) {
            const C2DArray& table = rules.*entry.pTable;
            EXPECT_EQ(Str(table.GetDefault()), sName);
            // One request held by the table.
            EXPECT_EQ(RequestsOf(sName.c_str(), TYPE_2DA), 1) << sName;
        } else {
            const CAIIdList& list = rules.*entry.pList;
            // The checks that follow go through this pointer, so the test has to stop here if it
            // is null.
            ASSERT_NE(list.m_resText.GetRes(), nullptr) << sName;
            EXPECT_TRUE(list.m_resText.GetResRef() == CResRef(sName.c_str())) << sName;
            EXPECT_EQ(list.m_resText.GetRes()->GetType(), TYPE_IDS) << sName;
            EXPECT_GE(RequestsOf(sName.c_str(), TYPE_IDS), 1) << sName;
            // The same name as a table is not what was asked for.
            EXPECT_EQ(RequestsOf(sName.c_str(), TYPE_2DA), -1) << sName;
        }
    }
    // Checks the flag twice for each list: in the load entry, and in the loaded object, where it
    // must have arrived.
    for (const SIdsList& ids : IDS_LISTS) {
        bool bFound = false;
        for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
            if (entry.pList != nullptr && Str(*entry.pName) == ids.szName) {
                bFound = true;
                EXPECT_EQ(entry.bDirectArray, ids.bDirectArray) << ids.szName;
                EXPECT_EQ((rules.*entry.pList).m_bUseArray, ids.bDirectArray) << ids.szName;
            }
        }
        // Without this, a name absent from the load list would pass unnoticed, since the inner
        // loop would then check nothing.
        EXPECT_TRUE(bFound) << ids.szName;
    }
    // KitList has no rows: no kit tables.
    EXPECT_EQ(KitTableCount(rules), 0);
}

TEST(CRuleTablesTest, KitListMakesOneKitTablePerRowFromOne)
{
    struct SCase {
        const char* szLabel;
        int nRows; // KitList rows, row 0 included
        int nExpected; // kit tables made
    };
    // Row 0 makes no kit table, so n rows give n - 1 tables, up to the limit of 256. 257 rows just
    // fill it, and of the 299 that 300 rows would give, 43 are not made.
    const SCase aCases[] = {
        { "no KitList", 0, 0 },
        { "row 0 only", 1, 0 },
        { "rows 0-3", 4, 3 },
        { "257 rows", 257, 256 },
        { "300 rows", 300, 256 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szLabel);
        RuleSetBuilder set;
        // In the first case the table is left out altogether, which differs from a KitList that
        // has only row 0.
        if (c.nRows > 0) {
            set.Table("KitList", "*", KIT_COLUMNS, KitRows(c.nRows, 2));
        }
        // Kit tables 1 and 3 exist in the data; every other name is missing.
        set.Table("KIT1", "one", { "A" }, { { "R", "x1" } });
        set.Table("KIT3", "three", { "A" }, { { "R", "x3" }, { "S", "y3" } });
        CRuleTables& rules = set.Build().m_ruleTables;
        EXPECT_EQ(KitTableCount(rules), c.nExpected);
        for (int n = 1; n <= c.nExpected; n++) {
            // Kit n sits at index n - 1. Every place up to the limit must be filled, even where
            // the named table does not exist.
            ASSERT_NE(rules.m_pKitAbilityTables[n - 1], nullptr) << n;
        }
        // Only the cases with at least four KitList rows reach KIT3. The smaller ones would read
        // empty places here.
        if (c.nExpected >= 3) {
            EXPECT_EQ(Str(rules.m_pKitAbilityTables[0]->GetDefault()), "one");
            EXPECT_EQ(Str(rules.m_pKitAbilityTables[0]->GetAt(CString("A"), CString("R"))), "x1");
            // Row 2 names a table that does not exist: an empty kit table.
            EXPECT_EQ(rules.m_pKitAbilityTables[1]->GetHeight(), 0);
            EXPECT_EQ(Str(rules.m_pKitAbilityTables[1]->GetDefault()), "");
            EXPECT_EQ(rules.m_pKitAbilityTables[2]->GetHeight(), 2);
        }
        // The builder's teardown deletes them (the sanitizer reports a leak or a double free).
    }
}

TEST(CRuleTablesTest, KitTablesAreLoadedAfterTheLoadList)
{
    // A kit table whose name is also a table of the load list is a separate object over the
    // same resource: the set holds two requests on it, one each.
    RuleSetBuilder set;
    // Row 1 names "XPLevel" as its kit table. Row 0 has "*" in that column and makes no table in
    // any case.
    set.Table("KitList", "*", KIT_COLUMNS,
        { { "K0", "L0", "1", "2", "3", "*", "0", "0", "0" }, { "K1", "L1", "1", "2", "3", "XPLevel", "1", "0", "2" } });
    set.Table("XPLevel", "-1", { "1" }, { { "FIGHTER", "0" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    ASSERT_NE(rules.m_pKitAbilityTables[0], nullptr);
    EXPECT_NE(rules.m_pKitAbilityTables[0], &rules.m_tXPLevel);
    // The cell's "0" differs from the table's default "-1", so this shows that the kit table
    // really holds the data and does not merely answer its default.
    EXPECT_EQ(Str(rules.m_pKitAbilityTables[0]->GetAt(CString("1"), CString("FIGHTER"))), "0");
    EXPECT_EQ(RequestsOf("XPLevel", TYPE_2DA), 2);
}

TEST(CRuleTablesTest, GameTimeSpans)
{
    // Both spans come to 4500 units an hour: 36000 / 8 and 18000 / 4.
    EXPECT_EQ(CRuleTables::EIGHT_HOURS, 36000);
    EXPECT_EQ(CRuleTables::FOUR_HOURS, 18000);
}

TEST(CRuleTablesTest, TextsComeFromTheTalkTableOfTheApplication)
{
    {
        // The builder lives only inside this block, so that the checks after it can see what its
        // teardown leaves behind.
        RuleSetBuilder set;
        set.Build();
        ASSERT_NE(g_pTavrelTessel, nullptr);
        EXPECT_EQ(g_pTavrelTessel->GetObjectGame(), &set.Game());
        EXPECT_EQ(g_pTavrelTessel->GetTlkTable(), &set.Tlk());
        CString sText;
        CRuleTables::FetchText(8330, sText);
        // The builder's talk table answers a reference with "#" and its number, which makes it
        // visible which reference was asked for.
        EXPECT_EQ(Str(sText), "#8330");
        // The last entry of the talk table must still be found.
        CRuleTables::FetchText(RuleSetBuilder::TLK_LAST_ENTRY, sText);
        EXPECT_EQ(Str(sText), "#" + std::to_string(RuleSetBuilder::TLK_LAST_ENTRY));
        CRuleTables::SetToken("DOTS1", CString("x"));
        CString sValue;
        EXPECT_TRUE(set.Tlk().LookupToken(CString("DOTS1"), sValue));
        EXPECT_EQ(Str(sValue), "x");
    }
    // Both global pointers must be null again, otherwise a later test would start with pointers to
    // destroyed objects.
    EXPECT_EQ(g_pTavrelTessel, nullptr);
    EXPECT_EQ(g_pTessel, nullptr);
}

TEST(CRuleTablesTest, KitWordsPastTheKitTablesNameNone)
{
    // 300 kit rows, all of the fighter: 256 kit tables. Kit 257's row matches the class, but no
    // kit table exists for it.
    RuleSetBuilder set;
    set.Table("KitList", "*", KIT_COLUMNS, KitRows(300, 2));
    CRuleTables& rules = set.Build().m_ruleTables;
    ASSERT_EQ(KitTableCount(rules), 256);
    // Column 7 of row 257 holds the class, so the null result below comes from the missing kit
    // table and not from a class that does not match.
    EXPECT_EQ(Str(rules.m_tKitList.GetAtPoint(CPoint(7, 257))), "2");
    EXPECT_EQ(rules.GetClassAbilityTable(2, CRuleTables::KIT_NONE + 257), nullptr);
    // Kit 256 is the last that has a table, at index 255. Kit 257 would lie one past the end of
    // the array.
    EXPECT_EQ(rules.GetClassAbilityTable(2, CRuleTables::KIT_NONE + 256), rules.m_pKitAbilityTables[255]);
    EXPECT_EQ(rules.GetClassAbilityTable(2, CRuleTables::KIT_NONE + 1), rules.m_pKitAbilityTables[0]);
}

TEST(CRuleTablesTest, KitListKitCountsOnlyForItsClass)
{
    RuleSetBuilder set;
    // Rows 0 to 3 start out with class 1. Row 3 is then given to class 2 together with a label of
    // its own, so that kits 2 and 3 belong to different classes.
    std::vector<std::vector<std::string>> aRows = KitRows(4, 1);
    aRows[3][1] = "KIT_OF_FIGHTERS";
    aRows[3][8] = "2";
    set.Table("KitList", "*", KIT_COLUMNS, aRows);
    CRuleTables& rules = set.Build().m_ruleTables;
    EXPECT_EQ(Str(rules.GetClassString(2, CRuleTables::KIT_NONE + 3)), "KIT_OF_FIGHTERS");
    // The kit belongs to class 2, so for class 4 it is ignored and the plain class name comes
    // back. The next line shows the same for class 1.
    EXPECT_EQ(Str(rules.GetClassString(4, CRuleTables::KIT_NONE + 3)), "THIEF");
    EXPECT_EQ(Str(rules.GetClassString(1, CRuleTables::KIT_NONE + 3)), "MAGE");
    EXPECT_EQ(Str(rules.GetClassString(1, CRuleTables::KIT_NONE + 2)), "LABEL2");
}

TEST(CRuleTablesTest, ExpansionFlagIsReadAtEachCall)
{
    RuleSetBuilder set;
    std::vector<std::vector<std::string>> aHints;
    std::vector<std::vector<std::string>> aHints25;
    for (int n = 0; n < 11; n++) {
        // The two tables differ in length and in numbers, 3 rows from 100 and 11 rows from 200, so
        // each answer tells which table it came from.
        if (n < 3) {
            aHints.push_back({ std::to_string(n), std::to_string(100 + n) });
        }
        aHints25.push_back({ std::to_string(n), std::to_string(200 + n) });
    }
    set.Table("LOADHINT", "0", { "STRREF" }, aHints);
    set.Table("LOADH25", "0", { "STRREF" }, aHints25);
    COmnGame& game = set.Build();
    CRuleTables& rules = game.m_ruleTables;
    game.m_bExpansionCampaign = 0;
    // The count is one less than the number of rows: 3 rows give 2 hints and 11 rows give 10.
    EXPECT_EQ(rules.GetNumLoadingHints(), 2);
    // Hint 1 is read from row "1", so the reference is 101 and not the 100 of row "0".
    EXPECT_EQ(rules.GetLoadingHint(1), 101u);
    game.m_bExpansionCampaign = 1;
    EXPECT_EQ(rules.GetNumLoadingHints(), 10);
    EXPECT_EQ(rules.GetLoadingHint(1), 201u);
    // Switching back shows that neither the first nor the second answer was kept. The flag is also
    // changed only after Build, so both tables must be loaded whatever its value.
    game.m_bExpansionCampaign = 0;
    EXPECT_EQ(rules.GetNumLoadingHints(), 2);
}
