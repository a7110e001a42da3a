// CRuleTables: one loaded set read by two threads at once, the queries that write talk-table
// tokens included, while a third thread fetches talk-table texts and reads the tokens; and two
// threads whose queries load the same short-lived table at once. Run under ThreadSanitizer (the
// tsan preset) they show that the set is read without writes and that the tokens change only
// under the talk table's lock.
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CDWordList.h"
#include "CGameSprite.h"
#include "CLevelUpAbilityList.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CTlkTable.h"
#include "RuleQuerySweep.h"
#include "RuleSetBuilder.h"
#include "STR_RES.h"

namespace {

// A smaller sweep than the single-threaded one (the thread checker slows every access), still
// over every query, with the kits and classes that reach the token-writing branches (mage
// schools, fighter kits, KitList kits, paladin and ranger flags).
// Each reader asks about its own switch table (the test below has both load the same one).
SRuleSweepArgs ThreadArgs(const char* szSwitchTable)
{
    SRuleSweepArgs args = SRuleSweepArgs::Standard();
    args.aClasses = { 0, 1, 2, 4, 6, 7, 12, 18, 20, 21 };
    args.aKits = { 0x4000, 0x4001, 0x40, 0x40000000 };
    args.aRaces = { 1, 2, 153 };
    args.aSwitchTables = { szSwitchTable };
    args.bThreadSafe = TRUE;
    return args;
}

// The uniform set of small numbers (lookups succeed and loops run); its level-up abbreviation "3"
// names no table.
void WriteSet(RuleSetBuilder& set)
{
    const std::string sText = RuleSweepUniformTable("3");
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        const std::string sName(static_cast<const char*>(*entry.pName));
        if (entry.pTable != nullptr) {
            set.Table(sName, sText);
        } else {
            set.Ids(sName, "IDS V1.0\n3 NAME\n");
        }
    }
    set.Table("SWITCH1", sText);
    set.Table("SWITCH2", sText);
}

} // namespace

TEST(CRuleTablesThreadTest, TwoReadersAndATalkTableFetcher)
{
    RuleSetBuilder set;
    // The uniform set, a KitList whose kits belong to the mage and the fighter, and weapon
    // proficiencies with texts.
    WriteSet(set);
    set.Table("KitList", "0", { "ROWNAME", "LOWER", "MIXED", "HELP", "FILE", "UNUSABLE", "ID", "CLASS" },
        { { "K0", "*", "0", "0", "0", "*", "0", "0", "0" }, { "K1", "KIT_ONE", "100", "101", "102", "KITTAB", "7", "0x40", "1" },
            { "K2", "KIT_TWO", "200", "201", "202", "KITTAB", "8", "0x1", "2" } });
    set.Table("KITTAB", "0", { "1", "2" }, { { "ABILITY1", "AP_SPCL1", "****" } });
    set.Table("WeapProf", "0", { "ID", "NAME", "DESC", "A", "B", "C" },
        { { "LONGSWORD", "89", "8660", "9390", "1", "2", "3" }, { "AXE", "90", "8661", "9391", "1", "2", "3" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    CTlkTable& tlk = set.Tlk();

    const SRuleSweepArgs aArgs[2] = { ThreadArgs("SWITCH1"), ThreadArgs("SWITCH2") };
    std::vector<std::string> aBroken[2];
    std::atomic<int> nReadersDone(0);
    std::atomic<long> nFetches(0);
    auto reader = [&](int n) {
        for (int nRound = 0; nRound < 2; nRound++) {
            std::vector<std::string> a = RunRuleQuerySweep(rules, aArgs[n]);
            aBroken[n].insert(aBroken[n].end(), a.begin(), a.end());
        }
        nReadersDone++;
    };
    std::thread first(reader, 0);
    std::thread second(reader, 1);
    std::thread fetcher([&] {
        unsigned nRef = 0;
        while (nReadersDone.load() < 2) {
            STR_RES str;
            tlk.Fetch(nRef % (RuleSetBuilder::TLK_LAST_ENTRY + 1), str);
            EXPECT_EQ(std::string(static_cast<const char*>(str.szText)), "#" + std::to_string(nRef % (RuleSetBuilder::TLK_LAST_ENTRY + 1)));
            CString sValue;
            tlk.LookupToken(CString("FIGHTERTYPE"), sValue);
            tlk.LookupToken(CString("DOTS1"), sValue);
            nRef += 7919;
            nFetches++;
        }
    });
    first.join();
    second.join();
    fetcher.join();

    for (const std::vector<std::string>& a : aBroken) {
        for (const std::string& s : a) {
            ADD_FAILURE() << s;
        }
    }
    EXPECT_GT(nFetches.load(), 0);
    // The token-writing queries ran: each token holds one of the texts they write.
    CString sValue;
    EXPECT_TRUE(tlk.LookupToken(CString("FIGHTERTYPE"), sValue));
    EXPECT_TRUE(tlk.LookupToken(CString("DOTS1"), sValue));
    EXPECT_TRUE(tlk.LookupToken(CString("script"), sValue));
}

TEST(CRuleTablesThreadTest, TwoThreadsLoadTheSameShortLivedTable)
{
    // The switch-table and level-up queries load a table of their own for the call; two threads
    // asking about the same one share its text resource.
    RuleSetBuilder set;
    WriteSet(set);
    set.Table("LUAbbr", "*", { "ABBREV" }, { { "FIGHTER", "FI" }, { "MAGE", "FI" } });
    set.Table("LUFI", "0", { "0", "1", "2", "3", "4", "5", "6", "7", "8" },
        { { "HLA1", "spcl900", "2", "1", "0", "0", "x", "y", "z" }, { "*", "*", "0", "0", "0", "0", "*", "*", "*" } });
    set.Table("SWITCH", "*", { "0", "1", "2" },
        { { "SWITCH", "RACE", "CLASS", "NONE" }, { "ELF", "11", "*", "*" }, { "FIGHTER", "*", "21", "*" } });
    CRuleTables& rules = set.Build().m_ruleTables;
    auto reader = [&rules](BYTE nClass) {
        CGameSprite sprite;
        sprite.m_typeAI = CAIObjectType(0, 0, 2, nClass, 0, 1, 0x11, -1);
        sprite.SetKit(0x4000);
        for (int n = 0; n < 200; n++) {
            CResRef picture;
            std::unique_ptr<CDWordList> pList(rules.ResolveSwitchTable(CResRef("SWITCH"), 2, 2, 9, &picture));
            EXPECT_TRUE(pList != nullptr && pList->GetCount() == 2);
            CLevelUpAbilityList* pAbilities = rules.GetLevelUpAbilities(&sprite);
            EXPECT_TRUE(pAbilities != nullptr && pAbilities->GetSize() == 1);
            if (pAbilities != nullptr) {
                pAbilities->DeleteAll();
                delete pAbilities;
            }
        }
    };
    std::thread first(reader, 2);
    std::thread second(reader, 1);
    first.join();
    second.join();
}
