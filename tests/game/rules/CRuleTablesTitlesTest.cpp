// CRuleTables: class titles and class descriptions: the creature's own references, the second
// paladin and ranger texts chosen by the flags, KitList kits, the mage schools with the token
// "MAGESCHOOL", the masked kit words of the base classes and the token "FIGHTERTYPE". The test
// talk table holds "#n" at entry n.
#include <string>

#include <gtest/gtest.h>

#include "CGameSprite.h"
#include "CRuleTables.h"
#include "CTlkTable.h"
#include "RuleSetBuilder.h"
#include "SplitClass.h"

namespace {

std::string RuleTablesTitlesStr(const CString& s)
{
    return std::string(static_cast<const char*>(s));
}

constexpr DWORD FLAG_PALADIN = 0x200;
constexpr DWORD FLAG_RANGER = 0x400;

// KitList rows 0-9: paladin kits at rows 4-6, ranger kits at 7-9, a fighter kit at row 2 with its
// own description and title references. Columns: label, description, title, name, ability table,
// proficiency column, kit value, class id.
void RuleTablesTitlesWriteKitList(RuleSetBuilder& set)
{
    set.Table("KitList", "*",
        { "ROWNAME", "LOWER", "MIXED", "HELP", "ABILITIES", "PROFICIENCY", "UNUSABLE", "CLASS" },
        {
            { "0", "NONE", "0", "0", "0", "*", "0", "0x4000", "0" },
            { "1", "K1", "101", "102", "103", "*", "60", "0", "1" },
            { "2", "WARLORD", "1234", "5678", "9", "*", "61", "0", "2" },
            { "3", "K3", "301", "302", "303", "*", "62", "0", "3" },
            { "4", "PK4", "401", "402", "403", "*", "63", "0", "6" },
            { "5", "PK5", "501", "502", "503", "*", "64", "0", "6" },
            { "6", "PK6", "601", "602", "603", "*", "65", "0", "6" },
            { "7", "RK7", "701", "702", "703", "*", "66", "0", "12" },
            { "8", "RK8", "801", "802", "803", "*", "67", "0", "12" },
            { "9", "RK9", "901", "902", "903", "*", "68", "0", "12" },
        });
}

class CRuleTablesTitlesTest : public ::testing::Test {
protected:
    CRuleTables& Build()
    {
        RuleTablesTitlesWriteKitList(m_set);
        m_set.Build();
        return m_set.Rules();
    }
    std::string Token(const char* szName)
    {
        CString sValue;
        if (!m_set.Tlk().LookupToken(CString(szName), sValue)) {
            return "(unset)";
        }
        return RuleTablesTitlesStr(sValue);
    }
    std::string Description(BYTE nClass, DWORD nKit, DWORD nFlags = 0, CGameSprite* pCreature = nullptr)
    {
        CString sText("stale");
        m_set.Rules().GetClassDescription(nClass, nKit, nFlags, &sText, pCreature);
        return RuleTablesTitlesStr(sText);
    }
    std::string Title(BYTE nClass, DWORD nKit, DWORD nFlags = 0, CGameSprite* pCreature = nullptr)
    {
        CString sText("stale");
        m_set.Rules().GetClassTitle(nClass, nKit, nFlags, &sText, pCreature);
        return RuleTablesTitlesStr(sText);
    }
    RuleSetBuilder m_set;
};

TEST_F(CRuleTablesTitlesTest, GeneralistMageSetsTheSchoolToken)
{
    Build();
    EXPECT_EQ(Description(1, 0x4000), "#18039");
    EXPECT_EQ(Token("MAGESCHOOL"), "#18039");
    EXPECT_EQ(Title(1, 0x4000), "#9987");
    EXPECT_EQ(Token("MAGESCHOOL"), "#9987");
}

TEST_F(CRuleTablesTitlesTest, FighterTypeTokenFollowsTheLastCall)
{
    Build();
    EXPECT_EQ(Token("FIGHTERTYPE"), "(unset)");
    Description(2, 0x4000);
    EXPECT_EQ(Token("FIGHTERTYPE"), "#10086");
    Title(2, 0x4000);
    EXPECT_EQ(Token("FIGHTERTYPE"), "#16799");
    Description(21, 0); // set before the class is looked at
    EXPECT_EQ(Token("FIGHTERTYPE"), "#10086");
}

TEST_F(CRuleTablesTitlesTest, MageSchools)
{
    Build();
    const struct {
        DWORD nKit;
        const char* szDescription;
        const char* szTitle;
    } cases[] = {
        { 0x40, "#597", "#502" }, { 0x80, "#2179", "#504" }, { 0x100, "#2846", "#2012" },
        { 0x200, "#2861", "#2022" }, { 0x400, "#2862", "#12785" }, { 0x800, "#3015", "#12786" },
        { 0x1000, "#12744", "#12787" }, { 0x2000, "#12745", "#12788" }, { 0x80000000, "#54893", "#54894" },
        { 0x40 | 0x80, "#18039", "#9987" }, // two schools: the generalist
        { 0x40 | 0x8000, "#597", "#502" }, // bits outside the mask do not count
        { 0, "#18039", "#9987" },
        { 0x4003, "#18039", "#9987" }, // a KitList kit of another class counts as 0x4000
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Description(1, c.nKit), c.szDescription) << std::hex << c.nKit;
        EXPECT_EQ(Token("MAGESCHOOL"), c.szDescription) << std::hex << c.nKit;
        EXPECT_EQ(Title(1, c.nKit), c.szTitle) << std::hex << c.nKit;
        EXPECT_EQ(Token("MAGESCHOOL"), c.szTitle) << std::hex << c.nKit;
    }
}

TEST_F(CRuleTablesTitlesTest, ClassReferencesWithMaskedKits)
{
    Build();
    const struct {
        BYTE nClass;
        DWORD nKit;
        const char* szDescription;
        const char* szTitle;
    } cases[] = {
        { 2, 0x40000000, "#45855", "#45859" },
        { 2, 0x1, "#25179", "#25151" },
        { 2, 0x4, "#25181", "#25153" },
        { 2, 0x3, "#7201", "#1076" }, // two fighter kits
        { 2, 0x4000, "#7201", "#1076" },
        { 3, 0x2000000, "#25196", "#25169" },
        { 3, 0, "#7204", "#1079" },
        { 4, 0x100000, "#25191", "#25162" },
        { 4, 0x40000 | 0x40, "#25189", "#25160" }, // masked: bits of another class do not hide the kit
        { 5, 0x400000, "#25193", "#25165" },
        { 5, 0x4000, "#7206", "#1083" },
        { 6, 0x20, "#25185", "#25156" },
        { 6, 0x4000, "#7217", "#1078" },
        { 11, 0x10000000, "#25199", "#25173" },
        { 11, 0x4000, "#7210", "#1080" },
        { 12, 0x10000 | 0x40, "#25187", "#25158" }, // the stalker
        { 12, 0x4000, "#7200", "#1077" },
        { 7, 0x40, "#7213", "#1056" },
        { 8, 0, "#7211", "#1053" },
        { 9, 0, "#7205", "#1052" },
        { 10, 0, "#7215", "#1074" },
        { 13, 0, "#7216", "#1057" },
        { 14, 0, "#7207", "#1058" },
        { 15, 0, "#7209", "#1065" },
        { 16, 0, "#7212", "#1066" },
        { 17, 0, "#7214", "#1075" },
        { 18, 0, "#7208", "#1073" },
        { 19, 0, "#45849", "#45856" },
        { 20, 0, "#45851", "#45858" },
        { 0, 0, "", "" }, // outside 1-20: a warning and no text
        { 21, 0, "", "" },
        { 255, 0x4000, "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Description(c.nClass, c.nKit), c.szDescription)
            << int(c.nClass) << " " << std::hex << c.nKit;
        EXPECT_EQ(Title(c.nClass, c.nKit), c.szTitle) << int(c.nClass) << " " << std::hex << c.nKit;
    }
    // The school token is set on the way for every class.
    Description(12, 0x10040);
    EXPECT_EQ(Token("MAGESCHOOL"), "#597");
    Title(12, 0x10040);
    EXPECT_EQ(Token("MAGESCHOOL"), "#502");
}

TEST_F(CRuleTablesTitlesTest, KitListKitsUseTheirOwnReferences)
{
    Build();
    EXPECT_EQ(Description(2, 0x4002), "#1234");
    EXPECT_EQ(Title(2, 0x4002), "#5678");
    // A KitList kit of another class counts as no kit.
    EXPECT_EQ(Description(3, 0x4002), "#7204");
    EXPECT_EQ(Title(3, 0x4002), "#1079");
    // Without the flags, paladin and ranger KitList kits are ordinary KitList kits.
    EXPECT_EQ(Description(6, 0x4005), "#501");
    EXPECT_EQ(Title(12, 0x4008), "#802");
}

TEST_F(CRuleTablesTitlesTest, SecondPaladinAndRangerTexts)
{
    Build();
    const struct {
        BYTE nClass;
        DWORD nKit;
        DWORD nFlags;
        const char* szDescription;
        const char* szTitle;
    } cases[] = {
        { 6, 0x4005, FLAG_PALADIN, "#379", "#387" },
        { 6, 0x4004, FLAG_PALADIN, "#367", "#374" },
        { 6, 0x4006, FLAG_PALADIN, "#392", "#394" },
        { 6, 0x4000, FLAG_PALADIN, "#10367", "#10371" },
        { 6, 0x4007, FLAG_PALADIN, "#10367", "#10371" }, // a ranger row is "other" for a paladin
        { 6, 0x4005, FLAG_RANGER, "#25184", "#25155" }, // the paladin's bit is clear
        { 6, 0x4000, FLAG_RANGER, "#7217", "#1078" },
        { 12, 0x4007, FLAG_RANGER, "#443", "#444" },
        { 12, 0x4008, FLAG_RANGER, "#453", "#457" },
        { 12, 0x4009, FLAG_RANGER, "#458", "#461" },
        { 12, 0x4000, FLAG_RANGER, "#10365", "#10369" },
        { 12, 0x4008, FLAG_PALADIN, "#25187", "#25158" },
        { 12, 0x4008, FLAG_PALADIN | FLAG_RANGER, "#453", "#457" },
        // The cleric/ranger has a flag description only; its title goes on as without flags.
        { 18, 0x4000, FLAG_RANGER, "#7208", "#1073" },
        // Classes without a flag entry go on as without flags.
        { 2, 0x4002, FLAG_PALADIN, "#1234", "#5678" },
        { 1, 0x40, FLAG_RANGER, "#597", "#502" },
        { 21, 0, FLAG_PALADIN, "", "" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Description(c.nClass, c.nKit, c.nFlags), c.szDescription)
            << int(c.nClass) << " " << std::hex << c.nKit << " " << c.nFlags;
        EXPECT_EQ(Title(c.nClass, c.nKit, c.nFlags), c.szTitle)
            << int(c.nClass) << " " << std::hex << c.nKit << " " << c.nFlags;
    }
}

TEST_F(CRuleTablesTitlesTest, CreatureOwnReferencesWinExceptForTheFormerClass)
{
    Build();
    CGameSprite creature;
    // In the object table, so that its type answers its classes from it.
    CGameObjectArray& objects = m_set.Game().m_cObjectArray;
    ASSERT_EQ(objects.Add(&creature.m_id, &creature, INFINITE), CGameObjectArray::SUCCESS);
    CDerivedStats* pStats = creature.GetActiveStats();
    pStats->m_nStat172 = 777; // own title
    pStats->m_nStat173 = 888; // own description

    // Not dual-classed: the own references for any class asked.
    creature.GetAIType().m_class = 2;
    EXPECT_EQ(Title(2, 0x4000, 0, &creature), "#777");
    EXPECT_EQ(Description(2, 0x4000, 0, &creature), "#888");
    EXPECT_EQ(Title(1, 0x4000, 0, &creature), "#777");

    // Dual fighter -> mage: the current class shows the own title, the former one the tables.
    ASSERT_TRUE(SplitClass::Apply(creature, 7, 1, 2, 5, 9));
    EXPECT_EQ(Title(1, 0x4000, 0, &creature), "#777");
    EXPECT_EQ(Description(1, 0x4000, 0, &creature), "#888");
    EXPECT_EQ(Title(2, 0x4000, 0, &creature), "#1076");
    EXPECT_EQ(Description(2, 0x40000000, 0, &creature), "#45855");

    // -1 means none: the tables apply.
    pStats->m_nStat172 = -1;
    pStats->m_nStat173 = -1;
    creature.m_baseStats.m_flags = 0;
    creature.GetAIType().m_class = 2;
    EXPECT_EQ(Title(2, 0x4000, 0, &creature), "#1076");
    EXPECT_EQ(Description(2, 0x4000, 0, &creature), "#7201");
    EXPECT_EQ(Token("FIGHTERTYPE"), "#10086");
    objects.Delete(creature.m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE);
}

TEST_F(CRuleTablesTitlesTest, NullOutputIsIgnored)
{
    CRuleTables& rules = Build();
    rules.GetClassTitle(1, 0x40, 0, nullptr, nullptr);
    EXPECT_EQ(Token("MAGESCHOOL"), "#502");
}

} // namespace
