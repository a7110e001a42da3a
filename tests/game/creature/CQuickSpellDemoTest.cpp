// The demo mage's first quick spell as a player sets and casts it: the game started headless on the
// demo data set built by tkpack's own code, a new game with the demo party, the mage alone
// selected; the right click of her bar's fourth button (quick spell 0) opens the choice of her
// memorised spells, its Lantern Glow entry becomes the quick spell, and the button's left click
// casts it on her at once (a spell on the caster herself needs no target).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CButtonData.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnButtonArray.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"
#include "ShellFixture.h"

namespace {

// A bound on the updates the cast may take (a guard against a hang, not a measurement).
const int QUICK_SPELL_MAX_UPDATES = 600;

class CQuickSpellDemoTest : public DemoSetSuite<CQuickSpellDemoTest> {
protected:
    void TearDown() override { m_run.Stop(); }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }

    CGameSprite* Sprite(LONG id) { return DemoWorldSteps(m_pApp, nullptr, [this] { Tick(); }).Sprite(id); }

    // One update of the game loop, by hand.
    void Tick()
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        m_pApp->m_pEngineWorld->AsynchronousUpdate(TRUE);
    }

    // The mage's memorised Lantern Glows still to cast.
    static int GlowsLeft(CGameSprite* p)
    {
        int n = 0;
        CPtrList& list = p->m_memorizedSpellsMage[0];
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
            if (pEntry->m_spellId == CResRef("DMGLOW")
                && (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0) {
                n++;
            }
        }
        return n;
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
};

TEST_F(CQuickSpellDemoTest, TheMagesFirstQuickSpellIsSetFromHerSpellsAndCast)
{
    m_run.Prepare(s_pSet->Path());
    m_pApp = m_run.Launch();
    ASSERT_NE(m_pApp, nullptr);
    COmnGame& game = Game();
    CGameSprite* pMage = Sprite(game.m_characterPortraits[1]);
    ASSERT_NE(pMage, nullptr);
    ASSERT_EQ(std::string(static_cast<const char*>(pMage->GetScriptName())), "DMMAGE");
    EXPECT_TRUE(pMage->m_quickSpells[0].m_abilityId.m_spellResRef.IsEmpty())
        << "a premade creature has no quick spells";
    int nGlowEntry = -1; // Lantern Glow's place in her spell list
    {
        std::unique_ptr<CButtonDataList> pSpells(pMage->GetButtonDataList(2, FALSE));
        ASSERT_NE(pSpells, nullptr);
        EXPECT_EQ(pSpells->GetCount(), 12)
            << "DMSPELL, DMGLOW, her six projectile spells, the two that store "
               "spells, the still hour and trail sense, each once";
        // Ember Dart first, as memorised; Lantern Glow counted twice; the projectile spells once
        // each.
        const char* const aSpells[] = { "DMSPELL", "DMGLOW", "DMCONE", "DMBOLT", "DMVOLLY", "DMCHAIN",
            "DMSTAR", "DMFIRE", "DMCONTIN", "DMSEQUE", "DMTMSTOP", "DMTRACK" };
        for (const char* pszSpell : aSpells) {
            int nAt = 0;
            int nFound = -1;
            for (POSITION pos = pSpells->GetHeadPosition(); pos != nullptr; nAt++) {
                const auto* pEntry = static_cast<const CButtonData*>(pSpells->GetNext(pos));
                if (pEntry->m_abilityId.m_spellResRef == CResRef(pszSpell)) {
                    EXPECT_EQ(nFound, -1) << pszSpell << " listed twice";
                    nFound = nAt;
                    EXPECT_EQ(pEntry->m_count, std::string(pszSpell) == "DMGLOW" ? 2 : 1) << pszSpell << " memorised";
                }
            }
            EXPECT_NE(nFound, -1) << pszSpell << " not listed";
            if (std::string(pszSpell) == "DMSPELL") {
                EXPECT_EQ(nFound, 0);
            } else if (std::string(pszSpell) == "DMGLOW") {
                nGlowEntry = nFound;
            }
        }
    }
    const int nGlows = GlowsLeft(pMage);
    EXPECT_EQ(nGlows, 2);

    game.UnselectAll();
    pMage->Select();
    COmnButtonArray& bar = game.m_cButtonArray;
    bar.SetState(1);
    for (int n = 0; n < 5; n++) {
        Tick();
    }
    ASSERT_EQ(bar.m_nState, 1) << "the mage's bar";
    ASSERT_EQ(bar.m_buttonTypes[3], COmnButtonArray::TYPE_QUICK_SPELL);
    EXPECT_FALSE(bar.IsButtonDisabled(3));

    bar.OnRButtonPressed(3);
    ASSERT_EQ(bar.m_nState, COmnButtonArray::STATE_QUICK_SPELL_CHOICE);
    // Lantern Glow's entry.
    ASSERT_GE(nGlowEntry, 0);
    bar.OnLButtonPressed(nGlowEntry);
    EXPECT_EQ(bar.m_nState, 1) << "back to her bar";
    EXPECT_EQ(pMage->m_quickSpells[0].m_abilityId.m_spellResRef, CResRef("DMGLOW"));
    EXPECT_EQ(GlowsLeft(pMage), nGlows) << "choosing casts nothing";

    // The cast takes game time: the clock runs.
    game.m_worldTime.StartTime();
    bar.OnLButtonPressed(3);
    int nUpdates = 0;
    while (GlowsLeft(pMage) == nGlows && nUpdates < QUICK_SPELL_MAX_UPDATES) {
        Tick();
        nUpdates++;
    }
    EXPECT_EQ(GlowsLeft(pMage), nGlows - 1) << "no Lantern Glow cast within " << nUpdates << " updates";
}

} // namespace
