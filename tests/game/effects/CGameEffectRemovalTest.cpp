// The removal opcodes: dispel by school or secondary type up to a level (timing 9 kept, the text
// of the school once), the strongest spell (its timing-9 effects too; none among level-0 effects),
// a dispel that removes nothing, a dispelled created weapon (slot 34 lost), and removal
// by opcode (240, 266, 270, 279; 279 with 20 does nothing and lasts).
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameEffect.h"
#include "CGameEffectOpcodes.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageDisplayTextRef.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"
#include "WalkBed.h"

namespace {

void RemovalRecords(RecordSetBuilder& set)
{
    SItmFile item;
    item.nItemType = 20;
    set.Record("ZZBLADE", "ITM", ItemPresets::Bytes(item));
}

// A victim: the tag in m_param1 names it; the school (or secondary type), the spell level, the
// timing and the source.
struct SVictim {
    LONG nTag;
    BOOL bEquipped;
    DWORD nKind;
    DWORD nPower;
    BOOL bTiming9;
    const char* szSource;
};

class CGameEffectRemovalTest : public ::testing::Test {
protected:
    CGameEffectRemovalTest()
        : m_bed({}, RemovalRecords)
    {
        const std::string sHead = "2DA V1.0\n";
        const std::string sSchools = sHead + "-1\nSTRREF\n0 100\n1 101\n2 102\n3 103\n";
        const std::string sTypes = sHead + "777\nSTRREF\n0 200\n1 201\n2 202\n";
        CRuleTables& rules = Game().GetRuleTables();
        rules.m_tMSCHOOL.Parse(sSchools.c_str(), static_cast<int>(sSchools.size()), FALSE);
        rules.m_tMSECTYPE.Parse(sTypes.c_str(), static_cast<int>(sTypes.size()), FALSE);
    }

    COmnGame& Game() { return m_bed.m_bed.Game(); }
    CGameSprite& Add()
    {
        CGameSprite& c = m_bed.Add(CPoint(100, 90));
        m_bed.ClearMessages();
        return c;
    }
    // An effect of the id running for a minute.
    CGameEffect* Effect(WORD nId, LONG nParam1, LONG nParam2, const char* szResource = "")
    {
        CGameEffect* p = CGameEffect::NewOfId(nId);
        p->m_effectId = nId;
        p->m_param1 = nParam1;
        p->m_param2 = nParam2;
        p->m_resource = CResRef(szResource);
        p->m_timing = CGameEffect::TIMING_ABSOLUTE;
        p->m_duration = Game().m_worldTime.m_gameTime + 900;
        p->m_probabilityHigh = 100;
        return p;
    }
    // A victim of a dispel: an effect that does nothing while it lasts (118).
    void AddVictim(CGameSprite& c, const SVictim& v, BOOL bSecondary)
    {
        CGameEffect* p = Effect(118, v.nTag, 0);
        (bSecondary ? p->m_secondaryType : p->m_school) = v.nKind;
        p->m_power = v.nPower;
        if (v.bTiming9) {
            p->m_timing = CGameEffect::TIMING_PERMANENT_SAVED;
        }
        if (v.szSource[0] != '\0') {
            p->m_sourceType = 1;
            p->m_sourceResource = CResRef(v.szSource);
        }
        (v.bEquipped ? c.m_equipedEffects : c.m_timedEffects).AddTail(p);
    }
    // The tags left in the creature's lists (the timed list first); the effects of the id only.
    static std::vector<LONG> Tags(CGameSprite& c, DWORD nId)
    {
        std::vector<LONG> a;
        for (CGameEffectList* pList : { &c.m_timedEffects, &c.m_equipedEffects }) {
            for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                auto* p = static_cast<CGameEffect*>(pList->GetNext(pos));
                if (p->m_effectId == nId) {
                    a.push_back(p->m_param1);
                }
            }
        }
        return a;
    }
    std::vector<STRREF> Texts(CGameSprite& c)
    {
        std::vector<STRREF> a;
        for (CMessageDisplayTextRef* p : m_bed.Messages<CMessageDisplayTextRef>(c.m_id)) {
            a.push_back(p->m_strText);
        }
        return a;
    }

    WalkBed m_bed;
};

} // namespace

// Dispels by school and by secondary type, run from inside the creature's statistics pass: the
// effects up to the level go from both lists, those above it and those of timing 9 stay; the
// strongest spell loses all its effects of the kind up to the level, timing 9 included; level-0
// effects name no strongest spell, so with only those nothing goes. The text of the school or type shows once
// when anything went (the table's default for a missing row), none when nothing did; the dispel ends and asks
// for a new pass either way.
TEST_F(CGameEffectRemovalTest, DispelByKindAndLevel)
{
    const std::vector<SVictim> aSchool2 = {
        { 1, FALSE, 2, 1, FALSE, "SPA" },
        { 2, FALSE, 2, 2, FALSE, "SPA" },
        { 3, FALSE, 2, 3, FALSE, "SPB" },
        { 4, FALSE, 2, 4, FALSE, "SPC" },
        { 5, FALSE, 2, 2, TRUE, "SPA" },
        { 6, FALSE, 3, 1, FALSE, "SPD" },
        { 7, TRUE, 2, 1, FALSE, "SPA" },
    };
    const std::vector<SVictim> aStrongest = {
        { 1, FALSE, 2, 2, FALSE, "SPX" },
        { 2, FALSE, 2, 2, TRUE, "SPX" },
        { 3, FALSE, 2, 3, FALSE, "SPY" },
        { 4, FALSE, 2, 3, TRUE, "SPY" },
        { 5, TRUE, 2, 1, FALSE, "SPY" },
        { 6, FALSE, 3, 3, FALSE, "SPY" },
    };
    const std::vector<SVictim> aLevel0 = {
        { 1, FALSE, 2, 0, FALSE, "" },
        { 2, FALSE, 2, 0, FALSE, "SPZ" },
        { 3, TRUE, 2, 0, TRUE, "" },
    };
    const struct {
        const char* szCase;
        WORD nId;
        LONG nKind, nLevel;
        const std::vector<SVictim>* pVictims;
        std::vector<LONG> aLeft;
        std::vector<STRREF> aTexts;
    } aCases[] = {
        { "220 school 2 up to 3", 220, 2, 3, &aSchool2, { 4, 5, 6 }, { 102 } },
        { "221 secondary type 2 up to 3", 221, 2, 3, &aSchool2, { 4, 5, 6 }, { 202 } },
        { "229 the strongest of school 2 up to 5", 229, 2, 5, &aStrongest, { 1, 2, 6 }, { 102 } },
        { "230 the strongest of secondary type 2 up to 5", 230, 2, 5, &aStrongest, { 1, 2, 6 }, { 202 } },
        { "229 with only level 0", 229, 2, 5, &aLevel0, { 1, 2, 3 }, {} },
        { "220 that finds nothing", 220, 9, 3, &aSchool2, { 1, 2, 3, 4, 5, 6, 7 }, {} },
        { "221 of a type without a row", 221, 5, 3, &aSchool2, { 1, 2, 3, 4, 5, 6, 7 }, {} },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        const BOOL bSecondary = t.nId == 221 || t.nId == 230;
        CGameSprite& c = Add();
        for (const SVictim& v : *t.pVictims) {
            AddVictim(c, v, bSecondary);
        }
        CGameEffect* pDispel = Effect(t.nId, t.nLevel, t.nKind);
        c.m_timedEffects.AddTail(pDispel);
        c.m_lstPortraitIcons.clear();
        c.RebuildDerivedStats();
        EXPECT_EQ(Tags(c, 118), t.aLeft);
        EXPECT_EQ(Tags(c, t.nId), std::vector<LONG>());
        EXPECT_EQ(Texts(c), t.aTexts);
        EXPECT_TRUE(c.m_bColorEffectsDirty);
        EXPECT_TRUE(c.m_bColorRangesDirty);
        EXPECT_TRUE(c.m_bAppearanceDirty);
    }
    // A missing row names the table's default.
    CGameSprite& c = Add();
    AddVictim(c, { 1, FALSE, 5, 1, FALSE, "SPA" }, TRUE);
    std::unique_ptr<CGameEffect> p(Effect(221, 3, 5));
    p->ApplyEffect(&c);
    EXPECT_TRUE(p->m_done);
    EXPECT_TRUE(p->m_forceRepass);
    EXPECT_EQ(Texts(c), std::vector<STRREF>({ 777 }));
}

// A dispel that takes away a created weapon's effect (112) takes the creature's equipment off and
// on again and loses the item in slot 34; the other items stay.
TEST_F(CGameEffectRemovalTest, DispelledCreatedWeaponLosesSlot34)
{
    CGameSprite& c = Add();
    c.m_equipment.m_items[34] = new CItem(CResRef("ZZBLADE"), 1, 0, 0, 0, 0);
    c.m_equipment.m_items[35] = new CItem(CResRef("ZZBLADE"), 1, 0, 0, 0, 0);
    CGameEffect* pWeapon = Effect(112, 0, 0, "ZZBLADE");
    pWeapon->m_timing = CGameEffect::TIMING_WAIT_PERMANENT;
    pWeapon->m_school = 2;
    pWeapon->m_power = 1;
    c.m_timedEffects.AddTail(pWeapon);
    const LONG nDisposed = Game().m_nDisposableItems.load();
    std::unique_ptr<CGameEffect> p(Effect(220, 3, 2));
    p->ApplyEffect(&c);
    EXPECT_TRUE(c.m_timedEffects.IsEmpty());
    EXPECT_EQ(c.m_equipment.m_items[34], nullptr);
    EXPECT_NE(c.m_equipment.m_items[35], nullptr);
    EXPECT_EQ(Game().m_nDisposableItems.load(), nDisposed + 1);
    EXPECT_TRUE(p->m_done);
}

// Removal by opcode from both lists: the effects of the id with the parameter and resource the
// opcode names go, the others stay; 270 clears statistic 70 first, 279 the button's flag. Each
// ends after one call, but 279 with a button outside 0 to 13 does nothing and lasts.
TEST_F(CGameEffectRemovalTest, RemovalByOpcode)
{
    struct SKept {
        WORD nId;
        LONG nTag, nParam2;
        const char* szResource;
    };
    const struct {
        const char* szCase;
        WORD nId;
        LONG nParam2;
        const char* szResource;
        std::vector<SKept> aVictims;
        std::vector<LONG> aLeft;
        BOOL bDone;
    } aCases[] = {
        { "240 icon 13", 240, 13, "", { { 142, 1, 13, "" }, { 142, 2, 14, "" }, { 142, 3, 13, "ZZX" } },
            { 2 }, TRUE },
        { "266 spell SPA", 266, 0, "SPA",
            { { 206, 1, 0, "SPA" }, { 206, 2, 7, "SPA" }, { 206, 3, 0, "SPB" } }, { 3 }, TRUE },
        { "270", 270, 0, "", { { 165, 1, 0, "" }, { 165, 2, 4, "ZZX" }, { 166, 3, 0, "" } }, { 3 }, TRUE },
        { "279 button 3", 279, 3, "SPA", { { 144, 1, 3, "SPA" }, { 144, 2, 4, "SPA" }, { 144, 3, 3, "SPB" } },
            { 2, 3 }, TRUE },
        { "279 with 20", 279, 20, "SPA", { { 144, 1, 20, "SPA" } }, { 1 }, FALSE },
    };
    for (const auto& t : aCases) {
        SCOPED_TRACE(t.szCase);
        CGameSprite& c = Add();
        BOOL bEquipped = FALSE;
        for (const SKept& v : t.aVictims) {
            (bEquipped ? c.m_equipedEffects : c.m_timedEffects)
                .AddTail(Effect(v.nId, v.nTag, v.nParam2, v.szResource));
            bEquipped = !bEquipped;
        }
        c.m_derivedStats.m_nStat70 = 5;
        for (LONG& n : c.m_derivedStats.m_disabledButtons) {
            n = 1;
        }
        std::unique_ptr<CGameEffect> p(Effect(t.nId, 0, t.nParam2, t.szResource));
        p->ApplyEffect(&c);
        std::vector<LONG> aLeft;
        for (WORD nId : { 142, 144, 165, 166, 206 }) {
            for (LONG n : Tags(c, nId)) {
                aLeft.push_back(n);
            }
        }
        std::sort(aLeft.begin(), aLeft.end());
        EXPECT_EQ(aLeft, t.aLeft);
        EXPECT_EQ(p->m_done, t.bDone);
        EXPECT_EQ(c.m_derivedStats.m_nStat70, t.nId == 270 ? 0u : 5u);
        for (LONG n = 0; n < CDerivedStats::DISABLED_BUTTONS; n++) {
            EXPECT_EQ(c.m_derivedStats.m_disabledButtons[n], t.nId == 279 && n == t.nParam2 ? 0 : 1) << n;
        }
    }
}
