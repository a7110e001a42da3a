// CGameSprite: the wild surge, one seeded pass per group of the outcome table: spells at the
// caster, at the target and at a random target; the cast spell changed, redirected or twice;
// the outcomes of 9 and 34 in and out of a session; the area explored, the weather, the repeats;
// the special spells, which always give the plain cast.
//
// The first pass's roll is set exactly: the seed's first draw is read beforehand (SeededDraw) and
// statistic 154 makes up the difference.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameSprite.h"
#include "CItemEffectWriter.h"
#include "CMessageExploreArea.h"
#include "CMessageFacePoint.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CNetwork.h"
#include "CSpell.h"
#include "CSplWriter.h"
#include "CTestCallLog.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "../effects/VisualEffectProbe.h"
#include "CreatureTestBed.h"
#include "RecordSetBuilder.h"

namespace {

constexpr WORD SURGE_ANIMATION = 0x7F00;
constexpr unsigned SURGE_SEED = 1234;
// The projectile types of the cast spell and of the surge spells the table names, in order.
constexpr WORD SURGE_CAST_PROJECTILE = 30;
const char* const SURGE_SPELLS[]
    = { "SPWM102", "SPWM112", "SPWM113", "SPWM134", "SPWM109", "SPWM110", "SPWM125", "SPWM155" };
constexpr int SURGE_SPELL_COUNT = sizeof(SURGE_SPELLS) / sizeof(SURGE_SPELLS[0]);

std::vector<BYTE> SurgeSpell(WORD nProjectile, WORD nFirstEffect = 17)
{
    SSplFile spell;
    spell.nSpellType = 1;
    SSplAbility a;
    a.nRange = 0xFFFF;
    a.nProjectileType = nProjectile;
    CItemEffectWriter::SItemEffect e;
    e.effectId = nFirstEffect;
    e.target = 2;
    ItemEffectBytes block {};
    CItemEffectWriter::WriteTo(e, block.data());
    a.aEffects = { block };
    spell.aAbilities.push_back(a);
    std::vector<BYTE> bytes;
    std::string sError;
    EXPECT_TRUE(CSplWriter::Build(spell, bytes, sError)) << sError;
    return bytes;
}

// Where a projectile went: 0 the caster, 1 the target, -1 a point, 2 another object.
struct SFired {
    int nSpell; // index into SURGE_SPELLS, -1 the cast spell, -2 not checked
    int nAim;
    bool operator==(const SFired& o) const { return nSpell == o.nSpell && nAim == o.nAim; }
};

void PrintTo(const SFired& f, std::ostream* os)
{
    *os << "{" << f.nSpell << ", " << f.nAim << "}";
}

class CGameSpriteWildSurgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("ZZSCAST", "SPL", SurgeSpell(SURGE_CAST_PROJECTILE));
        m_bed.Set().Record("SPFLESHS", "BAM", VisualEffectProbe::Bam());
        m_bed.Set().Record("ZZSSPEC", "SPL", SurgeSpell(SURGE_CAST_PROJECTILE, 32));
        for (int n = 0; n < SURGE_SPELL_COUNT; n++) {
            m_bed.Set().Record(
                SURGE_SPELLS[n], "SPL", SurgeSpell(static_cast<WORD>(SURGE_CAST_PROJECTILE + 1 + n)));
        }
        m_bed.Build();
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(SURGE_ANIMATION), CPoint(100, 96));
        m_pTarget = m_bed.AddCreature(CreatureTestBed::Creature(SURGE_ANIMATION), CPoint(196, 96));
        ASSERT_NE(m_pCaster, nullptr);
        ASSERT_NE(m_pTarget, nullptr);
        m_pCaster->m_bRecordFeedBack = TRUE;
        Messages().clear();
        CTestCallLog::Clear();
    }

    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        Messages().clear();
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    template <class T> std::vector<T*> Sent()
    {
        std::vector<T*> a;
        for (auto& p : Messages()) {
            if (p->GetMsgSubType() == T::SUBTYPE) {
                a.push_back(static_cast<T*>(p.get()));
            }
        }
        return a;
    }

    // A surge whose first pass rolls r, at the target object (or at a point); the outcome texts of
    // its passes.
    std::vector<LONG> Surge(LONG r, BOOL bAtObject, const char* szSpell = "ZZSCAST")
    {
        Messages().clear();
        CTestCallLog::Clear();
        VisualEffectProbe::DestroyAll(m_bed.Game());
        m_pCaster->m_aFeedBackCalls.clear();
        const LONG nFirst
            = (static_cast<LONG>(CreatureTestBed::SeededDraw(SURGE_SEED, 1)[0]) * 100 >> 15) + 1;
        m_pCaster->m_derivedStats.m_nStat154 = r - nFirst;
        m_pCaster->m_tempStats.m_nStat154 = r - nFirst;
        CSpell spell { CResRef(szSpell) };
        EXPECT_EQ(m_pCaster->WildSurge(&spell, bAtObject ? m_pTarget : nullptr, m_ptPoint, 0), -1);
        std::vector<LONG> aTexts;
        for (const auto& c : m_pCaster->m_aFeedBackCalls) {
            if (c.nFeedback == 52260) {
                aTexts.push_back(c.n5);
            }
        }
        return aTexts;
    }

    std::vector<SFired> Fired()
    {
        std::vector<SFired> a;
        for (CMessageFireProjectile* p : Sent<CMessageFireProjectile>()) {
            int nSpell = -2;
            const int nType = static_cast<int>(p->m_nProjectileType);
            if (nType == SURGE_CAST_PROJECTILE) {
                nSpell = -1;
            } else if (nType > SURGE_CAST_PROJECTILE && nType <= SURGE_CAST_PROJECTILE + SURGE_SPELL_COUNT) {
                nSpell = nType - SURGE_CAST_PROJECTILE - 1;
            }
            const int nAim = p->m_projectileTargetId == m_pCaster->m_id ? 0
                : p->m_projectileTargetId == m_pTarget->m_id            ? 1
                : p->m_projectileTargetId == -1                         ? -1
                                                                        : 2;
            a.push_back({ nSpell, nAim });
        }
        return a;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSprite* m_pTarget = nullptr;
    CPoint m_ptPoint { 300, 200 };
};

// One pass: what it tells and what it fires.
TEST_F(CGameSpriteWildSurgeTest, OnePassPerRowGroup)
{
    const int CAST = -1;
    const int ANYTHING = -2;
    const struct {
        const char* szCase;
        LONG r;
        BOOL bAtObject;
        LONG nText;
        std::vector<SFired> aFired;
    } aCases[] = {
        { "1: a spell at the caster", 1, TRUE, 315, { { 0, 0 } } },
        { "12: a spell at the target", 12, TRUE, 335, { { 1, 1 } } },
        { "13 at a point: a random target", 13, FALSE, 339, { { 2, 0 } } },
        { "6: redirected to the caster on another projectile", 6, TRUE, 319, { { ANYTHING, 0 } } },
        { "56: the cast spell, half duration", 56, TRUE, 876, { { CAST, 1 } } },
        { "35: the cast spell without effects", 35, TRUE, 407, { { CAST, 1 } } },
        { "52: a spell and the cast spell", 52, TRUE, 875, { { 7, 1 }, { CAST, 1 } } },
        { "21: the cast spell at the caster and at the target", 21, TRUE, 382, { { CAST, 0 }, { CAST, 1 } } },
        { "96: the cast spell twice", 96, TRUE, 8899, { { CAST, 1 }, { CAST, 1 } } },
        { "34 outside a session", 34, TRUE, 405, { { 3, 1 } } },
        { "9 outside a session: a point in view", 9, TRUE, 322, { { 4, -1 } } },
        { "25: the area explored", 25, TRUE, 390, { { 6, 1 } } },
        { "49: the caster rests", 49, TRUE, 834, {} },
        { "100: the plain cast", 100, TRUE, 8829, { { CAST, 1 } } },
        { "a roll below 1: the plain cast", -20, FALSE, 8829, { { CAST, -1 } } },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szCase);
        const std::vector<LONG> aTexts = Surge(c.r, c.bAtObject);
        EXPECT_EQ(aTexts, std::vector<LONG> { c.nText });
        std::vector<SFired> aFired = Fired();
        if (c.r == 6) {
            ASSERT_EQ(aFired.size(), 1u);
            aFired[0].nSpell = ANYTHING;
        }
        if (c.r == 13) {
            // The random target is one of the two creatures in sight.
            ASSERT_EQ(aFired.size(), 1u);
            EXPECT_NE(aFired[0].nAim, -1);
            aFired[0].nAim = 0;
        }
        EXPECT_EQ(aFired, c.aFired);
        EXPECT_EQ(Sent<CMessageExploreArea>().size(), c.r == 25 ? 1u : 0u);
        if (c.r == 9) {
            EXPECT_FALSE(Sent<CMessageFacePoint>().empty());
        }
        // Every surge ends with the burst at the caster.
        EXPECT_EQ(VisualEffectProbe::Living(m_bed.Game(), "SPFLESHS").size(), 1u);
    }
}

// 9 and 34 take the next row's outcome in a session.
TEST_F(CGameSpriteWildSurgeTest, NineAndThirtyFourInASession)
{
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    EXPECT_EQ(Surge(9, TRUE), std::vector<LONG> { 332 });
    EXPECT_TRUE(Sent<CMessageFacePoint>().empty());
    EXPECT_EQ(Surge(34, TRUE), std::vector<LONG> { 407 });
    g_pTessel->cNetwork.m_bSessionOpen = FALSE;
}

// The repeats add passes: 24 two, 63 four, 51 indoors two (outdoors it changes the weather); a
// repeat within them adds its own. The special spell always casts plainly.
TEST_F(CGameSpriteWildSurgeTest, RepeatsWeatherAndTheSpecialSpell)
{
    const auto added = [](LONG nText) -> size_t { return nText == 389 ? 2 : nText == 931 ? 4 : 0; };
    for (const LONG r : { 24L, 46L, 63L, 51L }) {
        SCOPED_TRACE(r);
        const std::vector<LONG> aTexts = Surge(r, TRUE);
        ASSERT_FALSE(aTexts.empty());
        EXPECT_EQ(aTexts[0], r == 63 ? 931 : 389);
        size_t nExpected = 1;
        for (LONG n : aTexts) {
            nExpected += added(n);
        }
        EXPECT_EQ(aTexts.size(), nExpected);
        EXPECT_GT(aTexts.size(), 1u);
        EXPECT_EQ(VisualEffectProbe::Living(m_bed.Game(), "SPFLESHS").size(), 1u);
    }

    m_bed.Area().m_header.m_areaType |= 1;
    CWeather& weather = g_pTavrelTessel->GetScreenWorld()->m_weather;
    weather.StopWeather(nullptr, 0);
    EXPECT_EQ(Surge(51, TRUE), std::vector<LONG> { 854 });
    // Rain or snow starts in the master area.
    EXPECT_NE(weather.m_nType, COMNARA_WEATHER_TYPE_NOWEATHER);
    weather.StopWeather(nullptr, 0);
    m_bed.Area().m_header.m_areaType &= static_cast<WORD>(~1);

    const std::vector<LONG> aSpecial = Surge(1, TRUE, "ZZSSPEC");
    EXPECT_EQ(aSpecial, std::vector<LONG> { 8829 });
    EXPECT_EQ(Fired(), (std::vector<SFired> { { -1, 1 } }));
}

// The surge uses up the first statistic-153 effect of each list.
TEST_F(CGameSpriteWildSurgeTest, TheSurgeEffectIsUsedUp)
{
    for (CGameEffectList* pList : { &m_pCaster->m_timedEffects, &m_pCaster->m_equipedEffects }) {
        for (int n = 0; n < 2; n++) {
            CGameEffect* pEffect = CGameEffect::NewOfId(280);
            pEffect->m_effectId = 280;
            pEffect->m_param2 = 1;
            pList->AddTail(pEffect);
        }
    }
    Surge(100, TRUE);
    for (CGameEffectList* pList : { &m_pCaster->m_timedEffects, &m_pCaster->m_equipedEffects }) {
        int nLeft = 0;
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            nLeft += static_cast<CGameEffect*>(pList->GetNext(pos))->m_effectId == 280 ? 1 : 0;
        }
        EXPECT_EQ(nLeft, 1);
    }
}

} // namespace
