// Rest healing with the demo cleric's own spell: the game started headless on the demo data set
// built by tkpack's own code, a new game with the demo party of five, ticked by hand. The hero is
// wounded and the party rests: the cleric's memorised Warm Hands (DMHEAL, a heal of another) is
// spent on him while the rest is worked out, her other priest spell stays ready, his hit points
// rise by the spell's healing and the rest's own, and her rest action renews the spent spell.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"

namespace {

// The healing of DMHEAL's one effect (its recipe) and the rest's own healing asked for here.
constexpr SHORT REST_HEAL_SPELL_HEALS = 6;
constexpr INT REST_HEAL_REST_HEALS = 1;
// The hit points the hero lacks: more than both healings together.
constexpr SHORT REST_HEAL_WOUND = 10;
// RestParty's argument for "no dream".
constexpr BYTE REST_HEAL_NO_DREAM = 255;
// A bound on the updates the rest's messages and actions may take (a guard against a hang).
const int REST_HEAL_MAX_UPDATES = 600;

class CRestHealDemoTest : public DemoSetSuite<CRestHealDemoTest> {
protected:
    void SetUp() override
    {
        m_run.Prepare(s_pSet->Path());
        m_pApp = m_run.Launch();
        ASSERT_NE(m_pApp, nullptr);
    }

    void TearDown() override { m_run.Stop(); }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }

    CGameSprite* Sprite(LONG id) { return DemoWorldSteps(m_pApp, nullptr, [this] { Tick(); }).Sprite(id); }

    // The party member of that script name.
    CGameSprite* Member(const char* szScriptName)
    {
        COmnGame& game = Game();
        for (INT n = 0; n < game.m_nCharacters; n++) {
            CGameSprite* p = Sprite(game.m_characterPortraits[n]);
            if (p != nullptr && std::string(static_cast<const char*>(p->GetScriptName())) == szScriptName) {
                return p;
            }
        }
        return nullptr;
    }

    // One update of the game loop, by hand; the area's first frame starts the world's clock, so
    // that the members' actions run.
    void Tick()
    {
        CGameArea* pArea = Game().GetVisibleArea();
        if (!Game().m_worldTime.m_active && pArea != nullptr) {
            pArea->Render(m_pApp->GetCurrentVideoMode(), CVIDOMN_SURFACE_BACK);
        }
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        m_pApp->m_pEngineWorld->AsynchronousUpdate(TRUE);
    }

    template <class F> BOOL TickUntil(F done)
    {
        for (int n = 0; n < REST_HEAL_MAX_UPDATES; n++) {
            if (done()) {
                return TRUE;
            }
            Tick();
        }
        return done();
    }

    // The first-level priest entries of that spell: (memorised, still to cast).
    static std::pair<int, int> Entries(CGameSprite* p, const char* szSpell)
    {
        std::pair<int, int> n(0, 0);
        CPtrList& list = p->m_memorizedSpellsPriest[0];
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
            if (pEntry->m_spellId == CResRef(szSpell)) {
                n.first++;
                if ((pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
                    n.second++;
                }
            }
        }
        return n;
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
};

TEST_F(CRestHealDemoTest, TheClericsWarmHandsHealAWoundedMemberAtRestAndComeBack)
{
    COmnGame& game = Game();
    ASSERT_EQ(game.m_nCharacters, 5);
    Tick();
    CGameSprite* pCleric = Member("DMCLERIC");
    CGameSprite* pHero = Member("DMHERO");
    ASSERT_NE(pCleric, nullptr);
    ASSERT_NE(pHero, nullptr);
    EXPECT_EQ(game.GetCharacterPortraitNum(pCleric->GetId()), 4) << "the cleric is the fifth member";
    ASSERT_EQ(Entries(pCleric, "DMHEAL"), std::make_pair(1, 1));
    ASSERT_EQ(Entries(pCleric, "DMBLESS"), std::make_pair(1, 1));

    const SHORT nMaximum = static_cast<SHORT>(pHero->GetActiveStats()->m_nMaxHitPoints);
    ASSERT_GT(nMaximum, REST_HEAL_WOUND);
    const SHORT nWounded = static_cast<SHORT>(nMaximum - REST_HEAL_WOUND);
    pHero->m_baseStats.m_hitPoints = nWounded;

    game.RestParty(REST_HEAL_NO_DREAM, REST_HEAL_REST_HEALS, 0, 0, 0);
    // The healing is cast while the rest is worked out: her Warm Hands is spent, her blessing is
    // not (the first round spends only spells that heal by themselves).
    EXPECT_EQ(Entries(pCleric, "DMHEAL"), std::make_pair(1, 0)) << "Warm Hands was not spent at the rest";
    EXPECT_EQ(Entries(pCleric, "DMBLESS"), std::make_pair(1, 1)) << "the blessing was spent as a heal";

    const SHORT nHealed = static_cast<SHORT>(nWounded + REST_HEAL_SPELL_HEALS + REST_HEAL_REST_HEALS);
    EXPECT_TRUE(TickUntil([&] { return pHero->m_baseStats.m_hitPoints >= nHealed; }))
        << "he has " << pHero->m_baseStats.m_hitPoints << " of the " << nHealed << " hit points";
    EXPECT_TRUE(TickUntil([&] { return Entries(pCleric, "DMHEAL").second == 1; }))
        << "the rest did not renew Warm Hands";
    for (int n = 0; n < 30; n++) {
        Tick();
    }
    // Healed by the spell and the rest once each, no more.
    EXPECT_EQ(pHero->m_baseStats.m_hitPoints, nHealed);
    EXPECT_EQ(Entries(pCleric, "DMHEAL"), std::make_pair(1, 1));
    EXPECT_EQ(Entries(pCleric, "DMBLESS"), std::make_pair(1, 1));
}

// With her Warm Hands already cast, the rest heals him by its own healing only, and renews the
// spell all the same.
TEST_F(CRestHealDemoTest, WithoutTheClericsSpellTheRestHealsOnlyByItsOwn)
{
    COmnGame& game = Game();
    Tick();
    CGameSprite* pCleric = Member("DMCLERIC");
    CGameSprite* pHero = Member("DMHERO");
    ASSERT_NE(pCleric, nullptr);
    ASSERT_NE(pHero, nullptr);
    CPtrList& list = pCleric->m_memorizedSpellsPriest[0];
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        if (pEntry->m_spellId == CResRef("DMHEAL")) {
            pEntry->m_flags &= ~CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        }
    }
    const SHORT nWounded = static_cast<SHORT>(pHero->GetActiveStats()->m_nMaxHitPoints - REST_HEAL_WOUND);
    pHero->m_baseStats.m_hitPoints = nWounded;

    game.RestParty(REST_HEAL_NO_DREAM, REST_HEAL_REST_HEALS, 0, 0, 0);
    EXPECT_EQ(Entries(pCleric, "DMBLESS"), std::make_pair(1, 1));
    EXPECT_TRUE(TickUntil([&] { return Entries(pCleric, "DMHEAL").second == 1; }))
        << "the rest did not renew Warm Hands";
    for (int n = 0; n < 30; n++) {
        Tick();
    }
    EXPECT_EQ(pHero->m_baseStats.m_hitPoints, nWounded + REST_HEAL_REST_HEALS);
}

} // namespace
