// Tests of CSpell over a record set of SPL files made by the writer: the header accessors with
// their "none" values, the caster-level walk over the abilities, and the ability and casting
// effects with their stamps.
#include "CSpell.h"
#include "CasterLevelSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CDeathLogFolder.h"
#include "CGameAIBase.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CSplWriter.h"
#include "RecordSetBuilder.h"
#include "win32/MessageBox.h"

namespace {

// Writes spells as SPL bytes, files them in a record set and reads them back through CSpell. The
// helpers build the parts: SpellBlock makes one effect block, SpellLevels a spell with one ability
// per caster level, and SpellSpl turns the description into file bytes. A test records those bytes
// under a name, calls Build() and then opens the spell by that name. Header accessors and effect
// getters can be called directly, while GetAbility needs a Demand() held around it.
ItemEffectBytes SpellBlock(WORD nId, LONG nSaveBonus = 0)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.saveBonus = static_cast<DWORD>(nSaveBonus);
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// A failure is reported with EXPECT because ASSERT returns without a value, which a function
// returning a vector cannot do. The test then goes on with whatever bytes were produced.
std::vector<BYTE> SpellSpl(const SSplFile& spell)
{
    std::vector<BYTE> a;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, a, sError)) << sError;
    return a;
}

// Abilities keep the order of the list, so a level's position in it is the ability index the tests
// expect back.
SSplFile SpellLevels(std::initializer_list<WORD> aLevels)
{
    SSplFile spell;
    for (WORD n : aLevels) {
        SSplAbility a;
        a.nMinCasterLevel = n;
        spell.aAbilities.push_back(a);
    }
    return spell;
}

// Answers at once in place of a real message box, so a failing assertion does not leave the
// process waiting for a click.
int SpellQuietBox(void*, LPCSTR, LPCSTR, UINT)
{
    return IDOK;
}

} // namespace

TEST(CSpellTest, HeaderAccessorsAndTheirNoneValues)
{
    RecordSetBuilder set;
    SSplFile spell;
    spell.nName = 301;
    spell.sCompletionSound = "DMDONE";
    spell.nFlags = 0x4020;
    spell.nSpellType = 2;
    spell.nExclusionFlags = 0x81;
    spell.nCastingGraphics = 6;
    spell.nSchool = 7;
    spell.nLevel = 4;
    spell.sIcon = "DMICON";
    spell.nDescription = 302;
    // The casting effects and the abilities differ in number, 3 against 2, so a mix-up of the two
    // counts is noticed.
    spell.aCasting = { SpellBlock(1), SpellBlock(2), SpellBlock(3) };
    spell.aAbilities.resize(2);
    set.Record("DMSPELL", "SPL", SpellSpl(spell));
    set.Build();

    CSpell held(CResRef("DMSPELL"));
    // A spell without a resource: its accessors must answer with their "none" values instead of
    // reading a header.
    CSpell none;
    struct SRow {
        const char* szName;
        std::function<std::string(CSpell&)> get;
        std::string sValue;
        std::string sNone;
    };
    // Turns the differing integer types of the accessors into text, so one table can hold all
    // expected values. A BYTE is printed as a number, not as a character.
    auto n = [](auto v) { return std::to_string(v); };
    const std::vector<SRow> rows = {
        { "GetAbilityCount", [&](CSpell& s) { return n(s.GetAbilityCount()); }, "2", "0" },
        { "GetLevel", [&](CSpell& s) { return n(s.GetLevel()); }, "4", "0" },
        { "GetExclusionFlags", [&](CSpell& s) { return n(s.GetExclusionFlags()); }, n(0x81), "0" },
        { "GetNameStrRef", [&](CSpell& s) { return n(s.GetNameStrRef()); }, "301", "0" },
        { "GetDescriptionStrRef", [&](CSpell& s) { return n(s.GetDescriptionStrRef()); }, "302", "0" },
        { "GetSpellType", [&](CSpell& s) { return n(s.GetSpellType()); }, "2", "0" },
        { "GetCastingEffectCount", [&](CSpell& s) { return n(s.GetCastingEffectCount()); }, "3", "0" },
        { "GetCastingGraphics", [&](CSpell& s) { return n(s.GetCastingGraphics()); }, "6", "0" },
        { "GetCompletionSound",
            [&](CSpell& s) { return std::string(s.GetCompletionSound().GetResRefStr().operator LPCTSTR()); },
            "DMDONE", "" },
        { "GetFlags", [&](CSpell& s) { return n(s.GetFlags()); }, n(0x4020), "0" },
        { "GetSchool", [&](CSpell& s) { return n(s.GetSchool()); }, "7", "0" },
        { "GetIcon",
            [&](CSpell& s) {
                // The start value shows whether the result was written: without a resource GetIcon
                // answers FALSE and leaves the caller's name as it was.
                CResRef icon("UNSET");
                const BOOL b = s.GetIcon(&icon);
                return n(b) + std::string(icon.GetResRefStr().operator LPCTSTR());
            },
            "1DMICON", "0UNSET" },
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.szName);
        EXPECT_EQ(row.get(held), row.sValue);
        EXPECT_EQ(row.get(none), row.sNone);
    }
    // The accessors leave no demand behind, so a caller has nothing to release after using them.
    EXPECT_EQ(held.GetRes()->GetDemands(), 0);
}

// The walk picks the last ability whose minimum caster level has been reached, and -1 if there is
// none.
TEST(CSpellTest, CasterLevelWalk)
{
    RecordSetBuilder set;
    set.Record("DMLEVELS", "SPL", SpellSpl(SpellLevels({ 1, 5, 10 })));
    set.Record("DMHIGH", "SPL", SpellSpl(SpellLevels({ 5 })));
    set.Build();
    CSpell spell(CResRef("DMLEVELS"));
    // With minimums 1, 5 and 10, level 7 passes 5 but not 10 and gets index 1. Level 10 is already
    // enough for index 2, level 50 stays there, and level 0 is below the first minimum.
    const int aLevel[] = { 0, 1, 4, 7, 10, 50 };
    const int aAbility[] = { -1, 0, 0, 1, 2, 2 };
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(spell.GetAbilityForCasterLevel(aLevel[i]), aAbility[i]) << aLevel[i];
    }
    // A first ability above level 1 is not handed out early: level 3 is below the minimum 5.
    EXPECT_EQ(CSpell(CResRef("DMHIGH")).GetAbilityForCasterLevel(3), -1);
    EXPECT_EQ(CSpell().GetAbilityForCasterLevel(3), -1);

    // The ability is read from the resource's own data, so the demand has to be held until the
    // last use. Index 3 is one past the end of three abilities and gives an empty result, not an
    // assertion.
    ASSERT_TRUE(spell.Demand());
    EXPECT_EQ(spell.GetAbility(1).GetMinCasterLevel(), 5);
    EXPECT_FALSE(spell.GetAbility(3));
    EXPECT_TRUE(spell.Release());
    CSpell empty;
    // Nothing was demanded on an empty spell, so its Release() also answers FALSE.
    EXPECT_FALSE(empty.Demand());
    EXPECT_FALSE(empty.Release());
}

TEST(CSpellTest, AbilityAndCastingEffects)
{
    RecordSetBuilder set;
    SSplFile spell;
    spell.nSchool = 3;
    spell.nSecondaryType = 4;
    spell.nFlags = 0x20;
    spell.nUnread6E = 3; // casting blocks are read from block 0 all the same
    spell.aCasting = { SpellBlock(20), SpellBlock(21) };
    SSplAbility a;
    // The first effect can be created; the second has an id the effect factory knows no class for.
    a.aEffects = { SpellBlock(12, 0), SpellBlock(312, 0) };
    spell.aAbilities = { a };
    set.Record("DMCAST", "SPL", SpellSpl(spell));
    set.Build();
    // Taken before the inner scope opens, so the comparison at the end covers the effects made
    // there, after the creature and the spell are gone too.
    const LONG nBefore = CGameEffect::GetInstanceCount();
    {
        CSpell cast(CResRef("DMCAST"));
        CGameSprite creature;
        creature.m_objectType = CGameObject::TYPE_SPRITE;
        SetCasterLevel(creature, 7);
        CGameAIBase other;
        struct SCase {
            const char* szName;
            CGameAIBase* pCaster;
            DWORD nKit;
            LONG nCasterLevel;
            LONG nSaveBonus;
        };
        // Kit 0x100 has school 3, kit 0x80 school 2 (GetKitSchool).
        const SCase cases[] = {
            { "same school", &creature, 0x100, 7, -2 },
            { "other school", &creature, 0x80, 7, 0 },
            { "not a creature", &other, 0, 1, 0 },
            { "no caster", nullptr, 0, -1, 0 },
        };
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.szName);
            // The kit is set anew for each row, since the same creature serves as the specialist
            // of either school.
            creature.SetKit(c.nKit);
            CGameEffect* pEffect = cast.GetAbilityEffect(0, 0, c.pCaster);
            ASSERT_NE(pEffect, nullptr);
            EXPECT_EQ(pEffect->m_school, 3u);
            EXPECT_EQ(pEffect->m_secondaryType, 4u);
            EXPECT_EQ(pEffect->m_sourceType, 1u);
            EXPECT_EQ(pEffect->m_sourceResource, CResRef("DMCAST"));
            EXPECT_EQ(pEffect->m_sourceFlags, 0x20u);
            EXPECT_EQ(pEffect->m_casterLevel, c.nCasterLevel >= 0 ? c.nCasterLevel : 0); // the factory's 0
            EXPECT_EQ(pEffect->m_saveBonus, c.nSaveBonus);
            // The getter hands over a new effect, and the caller has to delete it.
            delete pEffect;
        }
        EXPECT_EQ(cast.GetAbilityEffect(0, 1, nullptr), nullptr); // id 312 has no class
        // Index 2 is past the ability's two effects. Both this and the unknown id answer null, so
        // callers must check before use.
        EXPECT_EQ(cast.GetAbilityEffect(0, 2, nullptr), nullptr);

        CGameEffect* pCasting = cast.GetCastingEffect(1);
        ASSERT_NE(pCasting, nullptr);
        // Index 1 is the second casting block, id 21. Its source type stays 0, unlike the 1
        // stamped on ability effects.
        EXPECT_EQ(pCasting->m_effectId, 21u);
        EXPECT_EQ(pCasting->m_sourceType, 0u);
        delete pCasting;
        // Two casting blocks make index 2 the first one out of range.
        EXPECT_EQ(cast.GetCastingEffect(2), nullptr);
    }
    EXPECT_EQ(CGameEffect::GetInstanceCount(), nBefore);
}

TEST(CSpellDeathTest, GetAbilityWithoutADemandIsAnAssertion)
{
    // In this style the child process starts the test program afresh and runs this test again up
    // to the death statement, instead of continuing from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    CDeathLogFolder logs("TAVREL_SPELL_DEATH_DIR");
    // The empty pattern accepts whatever the child prints, so this alone proves that it died but
    // not why.
    EXPECT_DEATH(
        {
            PlSetMessageBoxHook(SpellQuietBox, nullptr);
            RecordSetBuilder set;
            set.Record("DMLEVELS", "SPL", SpellSpl(SpellLevels({ 1 })));
            set.Build();
            logs.OpenLogs();
            CSpell spell(CResRef("DMLEVELS"));
            spell.GetAbility(0);
        },
        "");
    // The log names the failed condition, which tells the missing demand apart from other ways to
    // die, such as a failed set-up. It is read in the parent, after the child has ended.
    if (logs.IsParent()) {
        EXPECT_NE(logs.ErrorLog().find("pRes->GetDemands() > 0"), std::string::npos) << logs.ErrorLog();
    }
}
