// CRuleTables: every query over sets no rule data should be able to break: the empty data set,
// hostile sets whose every number is 0, -1, 2147483647 or "*", and KitLists whose default value is
// a class id. The sanitizers watch the calls; the sweep checks the few results promised whatever
// the tables hold.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "COmnGame.h"
#include "CRuleTables.h"
#include "RuleQuerySweep.h"
#include "RuleSetBuilder.h"

namespace {

// Every table of the load list, the switch table and the level-up tables an abbreviation of the
// value names, all hostile; the identifier lists hold the value as their one entry.
void WriteHostileSet(RuleSetBuilder& set, const std::string& sValue)
{
    const std::string sText = RuleSweepUniformTable(sValue);
    for (const CRuleTables::SLoadEntry& entry : CRuleTables::TABLE_NAMES) {
        const std::string sName(static_cast<const char*>(*entry.pName));
        if (entry.pTable != nullptr) {
            set.Table(sName, sText);
        } else {
            set.Ids(sName, "IDS V1.0\n" + sValue + " NAME\n");
        }
    }
    for (const std::string& sName : RuleSweepExtraTables()) {
        set.Table(sName, sText);
    }
}

void Sweep(RuleSetBuilder& set)
{
    for (const std::string& sBroken : RunRuleQuerySweep(set.Rules(), SRuleSweepArgs::Standard())) {
        ADD_FAILURE() << sBroken;
    }
}

} // namespace

TEST(CRuleTablesSweepTest, EmptyDataSet)
{
    RuleSetBuilder set;
    set.Build();
    Sweep(set);
}

class CRuleTablesSweepHostileTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CRuleTablesSweepHostileTest, EveryNumberTheSame)
{
    RuleSetBuilder set;
    WriteHostileSet(set, GetParam());
    set.Build();
    ASSERT_GT(set.Rules().m_tXPLevel.GetHeight(), 0);
    Sweep(set);
}

INSTANTIATE_TEST_SUITE_P(Values, CRuleTablesSweepHostileTest, ::testing::Values("0", "-1", "2147483647", "*"),
    [](const ::testing::TestParamInfo<const char*>& info) {
        const std::string s = info.param;
        return s == "*" ? std::string("Asterisk") : s == "-1" ? std::string("MinusOne") : "V" + s;
    });

TEST(CRuleTablesSweepTest, KitListDefaultIsAClassId)
{
    for (const char* szClass : { "2", "7", "20" }) {
        SCOPED_TRACE(szClass);
        RuleSetBuilder set;
        std::vector<std::vector<std::string>> aRows;
        for (int n = 0; n < 6; n++) {
            aRows.push_back({ "K" + std::to_string(n), "KIT" + std::to_string(n), "1", "2", "3",
                n == 1 ? "NOSUCH" : "KITTAB", std::to_string(n), "0x4000", std::to_string(n * 4) });
        }
        set.Table("KitList", szClass, { "ROWNAME", "LOWER", "MIXED", "HELP", "FILE", "UNUSABLE", "ID", "CLASS" },
            aRows);
        set.Table("KITTAB", "0", { "1", "2" }, { { "ABILITY1", "AP_SPCL1", "GA_SPCL2" }, { "ABILITY2", "****" } });
        set.Build();
        ASSERT_EQ(set.Rules().m_tKitList.GetHeight(), 6);
        Sweep(set);
    }
}
