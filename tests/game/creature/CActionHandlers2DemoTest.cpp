// The second share of the creature action handlers on the demo set: the demo data set built by
// tkpack's own code from data/demo, the game started on it headless with a new game in the start
// area, ticked by hand and seeded. In the second area the thief Pim Kettleby hides in the shadows
// and picks a party member's pocket; in the start area the scout disarms the trap on the way to
// the room, Rook, made a wild mage, surges, and the mage's Lantern Glow chants and glows.
//
// Each handler is called the way the dispatcher calls it, on this thread (the game loop's, the
// suite ticking it by hand) and right after the seed is set, so that its draws are the seed's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CAIAction.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CSpell.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"
#include "RandSeed.h"
#include "TsUtil.h"
#include "afx/CSingleLock.h"

namespace {

// The second area, and the thief's and the trap's names.
const char* const THIEF_DEMO_AREA = "DMAR02";
const char* const THIEF_DEMO_PIM = "DMPIM";
const char* const THIEF_DEMO_TRAP = "DMTrap1";
// The statistics read: luck, the pick-pocket skill, the find-traps skill.
constexpr SHORT THIEF_DEMO_STAT_LUCK = 32;
constexpr SHORT THIEF_DEMO_STAT_PICK_POCKETS = 29;
constexpr SHORT THIEF_DEMO_STAT_FIND_TRAPS = 28;
// The modal state of hiding, the hiding's own feedback codes (success, failure) and the lockout a
// failure sets.
constexpr BYTE THIEF_DEMO_MODAL_HIDE = 3;
constexpr WORD THIEF_DEMO_HID = 17;
constexpr WORD THIEF_DEMO_SEEN = 13;
constexpr LONG THIEF_DEMO_LOCKOUT = 90;
// The invisibility a hide puts on the creature.
constexpr WORD THIEF_DEMO_INVISIBLE = 20;
// The pick-pocket's success feedback, the thief's free slots (he is not of the party), and the
// two pack slots the robbed member carries something in.
constexpr WORD THIEF_DEMO_STOLEN = 35;
constexpr INT THIEF_DEMO_THIEF_FIRST_SLOT = 15;
constexpr INT THIEF_DEMO_THIEF_LAST_SLOT = 34;
constexpr INT THIEF_DEMO_POCKET_A = 20;
constexpr INT THIEF_DEMO_POCKET_B = 25;
constexpr INT THIEF_DEMO_SLOTS = 39;
// The trap's removal feedback, the scout's find-traps skill and level for the test, and the rule
// table's row of trap experience.
constexpr WORD THIEF_DEMO_DISARMED = 10;
constexpr BYTE THIEF_DEMO_FIND_TRAPS = 60;
constexpr BYTE THIEF_DEMO_SCOUT_LEVEL = 3;
constexpr INT THIEF_DEMO_XP_TRAP_ROW = 1;
// The wild mage's kit bit, the surge's feedback code and the table row the seed gives: 49, the
// caster rests (his spells come back).
constexpr DWORD THIEF_DEMO_WILDMAGE = 0x80000000u;
constexpr WORD THIEF_DEMO_SURGED = 52260;
constexpr int THIEF_DEMO_SURGE_ROW = 49;
// The casting glow's effect, the Lantern Glow's casting graphics and speed (its record's).
constexpr WORD THIEF_DEMO_CASTING_GLOW = 140;
constexpr LONG THIEF_DEMO_GLOW_GRAPHICS = 11;
constexpr LONG THIEF_DEMO_GLOW_SPEED = 1;
// Bounds on the updates a step may take (guards against a hang, not measurements), and on the
// seeds looked through for one that gives a draw.
const int THIEF_DEMO_MAX_UPDATES = 900;
const int THIEF_DEMO_MAX_SEEDS = 20000;

class CActionHandlers2DemoTest : public DemoSetSuite<CActionHandlers2DemoTest> {
protected:
    void SetUp() override
    {
        m_run.Prepare(s_pSet->Path());
        m_pApp = m_run.Launch([] { srand(RandSeedFor(79)); });
        ASSERT_NE(m_pApp, nullptr);
        m_pWorld = m_pApp->m_pEngineWorld;
        ASSERT_NE(Game().GetVisibleArea(), nullptr);
    }

    void TearDown() override
    {
        m_run.Stop();
        m_pWorld = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }
    CGameArea* Area() { return Game().GetVisibleArea(); }

    DemoWorldSteps Steps()
    {
        return DemoWorldSteps(m_pApp, Area(), [this] { Tick(); });
    }

    // The visible area's objects (its three drawing lists).
    std::vector<CGameObject*> AreaObjects()
    {
        std::vector<LONG> aIds;
        CGameArea* pArea = Area();
        if (pArea != nullptr) {
            CSingleLock lock(&pArea->m_critSectLists, TRUE);
            for (CPtrList* pList : { &pArea->m_lVertSortBack, &pArea->m_lVertSort, &pArea->m_lVertSortTop }) {
                for (POSITION pos = pList->GetHeadPosition(); pos != nullptr;) {
                    aIds.push_back(CGameArea::NodeId(pList->GetNext(pos)));
                }
            }
        }
        std::vector<CGameObject*> a;
        CGameObjectArray& objects = Game().m_cObjectArray;
        for (LONG id : aIds) {
            CGameObject* pObject = nullptr;
            if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE) == CGameObjectArray::SUCCESS) {
                objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
                a.push_back(pObject);
            }
        }
        return a;
    }

    // The visible area's creature of that script name.
    CGameSprite* Named(const char* szScriptName)
    {
        for (CGameObject* p : AreaObjects()) {
            if (p->GetObjectType() == CGameObject::TYPE_SPRITE
                && static_cast<CGameSprite*>(p)->GetScriptName().CompareNoCase(szScriptName) == 0) {
                return static_cast<CGameSprite*>(p);
            }
        }
        return nullptr;
    }

    // The party member of that script name.
    CGameSprite* Member(const char* szScriptName)
    {
        COmnGame& game = Game();
        for (INT n = 0; n < game.m_nCharacters; n++) {
            CGameSprite* p = Steps().Sprite(game.m_characterPortraits[n]);
            if (p != nullptr && p->GetScriptName().CompareNoCase(szScriptName) == 0) {
                return p;
            }
        }
        return nullptr;
    }

    // One game-loop update, as the first share's suite ticks it: the queued messages, then the
    // world screen's tick, then the wait until the path-search thread has served every request.
    void Tick()
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        if (!Game().m_worldTime.m_active && Area() != nullptr) {
            Area()->Render(m_pApp->GetCurrentVideoMode(), CVIDOMN_SURFACE_BACK);
        }
        Game().m_searchLock.Lock();
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        m_pWorld->AsynchronousUpdate(TRUE);
        Game().m_searchLock.Unlock();
        std::vector<CGameSprite*> aSprites;
        for (CGameObject* p : AreaObjects()) {
            if (p->GetObjectType() == CGameObject::TYPE_SPRITE) {
                aSprites.push_back(static_cast<CGameSprite*>(p));
            }
        }
        ASSERT_TRUE(DemoGameRun::WaitForSearches(Game(), aSprites)) << "the path-search thread serves no request";
    }

    // The queued messages run, without an update of the world (nothing else draws).
    void RunMessages() { m_pApp->m_cMessageHandler.AsynchronousUpdate(); }

    // The first seed from the suite's own on for which a draw made right after it answers TRUE.
    template <class F> static unsigned SeedWhere(F wanted)
    {
        const unsigned nBase = RandSeedFor(79);
        for (int n = 0; n < THIEF_DEMO_MAX_SEEDS; n++) {
            srand(nBase + n);
            if (wanted()) {
                return nBase + n;
            }
        }
        ADD_FAILURE() << "no seed gives the draw";
        return nBase;
    }

    static BOOL Recorded(const CGameSprite* p, WORD nCode)
    {
        for (const CGameSprite::SFeedBackCall& call : p->m_aFeedBackCalls) {
            if (call.nFeedback == nCode) {
                return TRUE;
            }
        }
        return FALSE;
    }

    // The message window holds the creature's paragraph of the text (its name as shown first: the
    // name and the feedback's dash, "NAME-|TEXT").
    BOOL Shown(CGameSprite* p, const std::string& sText)
    {
        const std::string sName(static_cast<const char*>(p->GetName()));
        const std::string sEnd = "|" + sText;
        for (const std::string& s : Steps().Paragraphs()) {
            if (s.rfind(sName, 0) == 0 && s.size() >= sEnd.size() && s.compare(s.size() - sEnd.size(), sEnd.size(), sEnd) == 0) {
                return TRUE;
            }
        }
        return FALSE;
    }

    static const CGameEffect* TimedEffect(CGameSprite* p, WORD nEffectId)
    {
        for (POSITION pos = p->m_timedEffects.GetHeadPosition(); pos != nullptr;) {
            const auto* pEffect = static_cast<const CGameEffect*>(p->m_timedEffects.GetNext(pos));
            if (pEffect->m_effectId == nEffectId) {
                return pEffect;
            }
        }
        return nullptr;
    }

    // The experience the party's members hold (their records' experience points).
    static LONG PartyExperience(COmnGame& game, const DemoWorldSteps& steps)
    {
        LONG n = 0;
        for (INT i = 0; i < game.m_nCharacters; i++) {
            CGameSprite* p = steps.Sprite(game.m_characterPortraits[i]);
            n += p != nullptr ? static_cast<LONG>(p->m_baseStats.m_xp) : 0;
        }
        return n;
    }

    void ToSecondArea()
    {
        ASSERT_TRUE(Steps().PartyToEntry(THIEF_DEMO_AREA, "Entry1", THIEF_DEMO_MAX_UPDATES))
            << "the party did not reach the second area";
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CScreenWorld* m_pWorld = nullptr;
};

// Pim hides (action 18) where the light lets his skill through: modal state 3, his feedback, an
// invisibility on him for 300 ticks. A roll above his chance leaves him seen, in no modal state,
// his stealth button locked.
TEST_F(CActionHandlers2DemoTest, PimHidesInTheShadowsOrIsSeen)
{
    ToSecondArea();
    CGameSprite* pPim = Named(THIEF_DEMO_PIM);
    ASSERT_NE(pPim, nullptr);
    pPim->ClearAllActions();
    pPim->m_bRecordFeedBack = TRUE;
    // His chance: the mean of move silently and hide in shadows (60 each), in the light at his place.
    const LONG nChance = (100 - static_cast<LONG>(pPim->GetLightLevel())) * 60 / 100;
    ASSERT_GT(nChance, 0) << "too bright to hide in at all";
    const LONG nLuck = pPim->GetActiveStats()->GetAtOffset(THIEF_DEMO_STAT_LUCK);

    struct SCase {
        const char* szWhat;
        bool bHidden;
    } const aCases[] = { { "a roll within the chance", true }, { "a roll above it", false } };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        pPim->m_aFeedBackCalls.clear();
        pPim->m_bModalHidden = FALSE;
        pPim->SetModalState(0, TRUE);
        const unsigned nSeed = SeedWhere([&] {
            const int nRoll = RandomWithBias(100, -nLuck) + 1;
            return c.bHidden ? nRoll <= nChance : nRoll > nChance && nRoll < 100;
        });
        srand(nSeed);
        EXPECT_EQ(pPim->Hide(), CGameAIBase::ACTION_DONE);
        RunMessages();
        if (c.bHidden) {
            EXPECT_EQ(pPim->m_nModalState, THIEF_DEMO_MODAL_HIDE);
            EXPECT_TRUE(pPim->m_bModalHidden);
            EXPECT_TRUE(Recorded(pPim, THIEF_DEMO_HID));
            const CGameEffect* pInvisible = TimedEffect(pPim, THIEF_DEMO_INVISIBLE);
            ASSERT_NE(pInvisible, nullptr) << "no invisibility on him";
            EXPECT_EQ(pInvisible->m_duration, Game().m_worldTime.m_gameTime.load() + 300);
        } else {
            EXPECT_EQ(pPim->m_nModalState, 0);
            EXPECT_FALSE(pPim->m_bModalHidden);
            EXPECT_TRUE(Recorded(pPim, THIEF_DEMO_SEEN));
            EXPECT_EQ(pPim->m_nStealthWaitTicks, THIEF_DEMO_LOCKOUT);
        }
    }
}

// Pim picks the hero's pocket (action 25): the seed's first draw is the roll, its second the slot
// the walk starts from (upward from an even slot, downward from an odd one, round the 39 slots),
// its third the gold chance. The hero carries something in two pack slots only; the walk takes
// the first of them it meets, which moves into Pim's first free slot and leaves the hero's.
TEST_F(CActionHandlers2DemoTest, PimPicksAMembersPocketWhereTheWalkFromTheSeedsSlotLeads)
{
    ToSecondArea();
    CGameSprite* pPim = Named(THIEF_DEMO_PIM);
    CGameSprite* pHero = Member("DMHERO");
    ASSERT_NE(pPim, nullptr);
    ASSERT_NE(pHero, nullptr);
    pPim->ClearAllActions();
    pHero->ClearAllActions();
    // Nothing else the hero carries may be taken: the pack, the rings, the amulet and the quiver
    // emptied; his worn armour and his sword in hand are never taken.
    CGameSpriteEquipment& pockets = pHero->m_equipment;
    for (INT slot : { 0, 7, 8, 11, 12, 13, 14 }) {
        delete pockets.m_items[slot];
        pockets.m_items[slot] = nullptr;
    }
    for (INT slot = THIEF_DEMO_THIEF_FIRST_SLOT; slot <= THIEF_DEMO_THIEF_LAST_SLOT; slot++) {
        delete pockets.m_items[slot];
        pockets.m_items[slot] = nullptr;
    }
    CItem* pPotion = new CItem(CResRef("DMPOTN"), 1, 0, 0, 0, 0);
    CItem* pWand = new CItem(CResRef("DMWAND"), 3, 0, 0, 0, 0);
    pockets.m_items[THIEF_DEMO_POCKET_A] = pPotion;
    pockets.m_items[THIEF_DEMO_POCKET_B] = pWand;
    // Pim at the hero's side, in sight.
    pPim->JumpToPoint(pHero->m_pos.x + 20, pHero->m_pos.y, TRUE, FALSE, TRUE);
    Tick();
    pPim->ClearAllActions();
    pPim->m_bRecordFeedBack = TRUE;

    // His skill 70 against the hero's 0: a roll below 70 succeeds; no gold instead of the item.
    const LONG nSkill = pPim->GetActiveStats()->GetAtOffset(THIEF_DEMO_STAT_PICK_POCKETS)
        - pHero->GetActiveStats()->GetAtOffset(THIEF_DEMO_STAT_PICK_POCKETS);
    int nStart = -1;
    const unsigned nSeed = SeedWhere([&] {
        const int nRoll = static_cast<int>((static_cast<long>(rand()) * 100) >> 15) + 1;
        nStart = static_cast<int>((static_cast<long>(rand()) * THIEF_DEMO_SLOTS) >> 15);
        const int nGold = static_cast<int>((static_cast<long>(rand()) * 3) >> 15);
        return nRoll < nSkill && nRoll != 100 && nGold != 0;
    });
    // The walk meets slot A going up from a start at or below it (or round from above B), going
    // down from a start between A and B, else slot B.
    const bool bUp = nStart % 2 == 0;
    const INT nExpected = bUp ? (nStart <= THIEF_DEMO_POCKET_A || nStart > THIEF_DEMO_POCKET_B ? THIEF_DEMO_POCKET_A : THIEF_DEMO_POCKET_B)
                              : (nStart >= THIEF_DEMO_POCKET_A && nStart < THIEF_DEMO_POCKET_B ? THIEF_DEMO_POCKET_A : THIEF_DEMO_POCKET_B);
    const CResRef expected = nExpected == THIEF_DEMO_POCKET_A ? CResRef("DMPOTN") : CResRef("DMWAND");
    SCOPED_TRACE("the walk starts at slot " + std::to_string(nStart) + (bUp ? ", upward" : ", downward"));

    INT nFree = -1;
    for (INT slot = THIEF_DEMO_THIEF_FIRST_SLOT; slot <= THIEF_DEMO_THIEF_LAST_SLOT && nFree == -1; slot++) {
        if (pPim->m_equipment.m_items[slot] == nullptr) {
            nFree = slot;
        }
    }
    ASSERT_NE(nFree, -1);
    srand(nSeed);
    EXPECT_EQ(pPim->PickPocket(pHero), CGameAIBase::ACTION_DONE);
    EXPECT_TRUE(Recorded(pPim, THIEF_DEMO_STOLEN));
    CItem* pTaken = pPim->m_equipment.m_items[nFree];
    ASSERT_NE(pTaken, nullptr) << "nothing in his first free slot " << nFree;
    EXPECT_EQ(pTaken->GetResRef(), expected);
    // The hero's machine takes the item out of his slot; the other stays.
    RunMessages();
    EXPECT_EQ(pockets.m_items[nExpected], nullptr);
    EXPECT_NE(pockets.m_items[nExpected == THIEF_DEMO_POCKET_A ? THIEF_DEMO_POCKET_B : THIEF_DEMO_POCKET_A], nullptr);
    Tick();
    EXPECT_TRUE(Shown(pPim, "Something changes pockets."));
}

// The scout disarms the trap on the way to the start area's room (action 28): the region's trap
// is gone, her feedback shows, and the party shares the experience "XPBonus" gives for a trap at
// her level (and the game's tenth more).
TEST_F(CActionHandlers2DemoTest, TheScoutDisarmsTheTrapForExperienceByHerLevel)
{
    Tick();
    CGameSprite* pScout = Member("DMSCOUT");
    ASSERT_NE(pScout, nullptr);
    CGameTrigger* pTrap = nullptr;
    for (CGameObject* p : AreaObjects()) {
        if (p->GetObjectType() == CGameObject::TYPE_TRIGGER
            && static_cast<CGameTrigger*>(p)->GetScriptName().CompareNoCase(THIEF_DEMO_TRAP) == 0) {
            pTrap = static_cast<CGameTrigger*>(p);
        }
    }
    ASSERT_NE(pTrap, nullptr);
    ASSERT_NE(pTrap->m_trapped, 0);
    // Her skill well above the trap's removal difficulty, at a level of our choosing.
    pScout->m_baseStats.m_findTraps = THIEF_DEMO_FIND_TRAPS;
    pScout->m_baseStats.m_level1 = THIEF_DEMO_SCOUT_LEVEL;
    pScout->m_bRefreshStats = TRUE;
    Tick();
    ASSERT_GT(pScout->GetActiveStats()->GetAtOffset(THIEF_DEMO_STAT_FIND_TRAPS), pTrap->m_trapRemovalDifficulty + 9);
    // Within reach of the region, outside it.
    pScout->ClearAllActions();
    pScout->JumpToPoint(pTrap->m_pos.x + 24, pTrap->m_pos.y, TRUE, FALSE, TRUE);
    Tick();
    pScout->ClearAllActions();
    pScout->m_bRecordFeedBack = TRUE;

    const LONG nBefore = PartyExperience(Game(), Steps());
    const LONG nBonus = Game().m_ruleTables.m_tXPBonus.GetIntAtPoint(
        CPoint(THIEF_DEMO_SCOUT_LEVEL - 1, THIEF_DEMO_XP_TRAP_ROW));
    ASSERT_GT(nBonus, 0);
    srand(RandSeedFor(79));
    EXPECT_EQ(pScout->DisarmTrap(pTrap), CGameAIBase::ACTION_DONE);
    EXPECT_EQ(pTrap->m_trapped, 0);
    EXPECT_TRUE(Recorded(pScout, THIEF_DEMO_DISARMED));
    for (int n = 0; n < 5; n++) {
        Tick();
    }
    EXPECT_EQ(PartyExperience(Game(), Steps()) - nBefore, nBonus * 110 / 100);
    EXPECT_TRUE(Shown(pScout, "The trap is made safe."));
}

// Rook, made a wild mage, surges casting his spell at the hero: the seed's roll plus his casting
// level comes to row 49 of the outcomes, the caster rests, and the spent Lantern Glow he was given
// comes back; the surge is told with its heading.
TEST_F(CActionHandlers2DemoTest, RookAsAWildMageSurgesThroughTheSeedsRow)
{
    Tick();
    CGameSprite* pRook = Named("DMBANDIT");
    CGameSprite* pHero = Member("DMHERO");
    ASSERT_NE(pRook, nullptr);
    ASSERT_NE(pHero, nullptr);
    pRook->ClearAllActions();
    pRook->SetKit(THIEF_DEMO_WILDMAGE);
    ASSERT_EQ(pRook->GetKit() & THIEF_DEMO_WILDMAGE, THIEF_DEMO_WILDMAGE);
    auto* pSpent = new CCreatureFileMemorizedSpell;
    pSpent->m_spellId = CResRef("DMGLOW");
    pSpent->m_flags = 0;
    pRook->m_memorizedSpellsMage[0].AddTail(pSpent);
    pRook->m_bRecordFeedBack = TRUE;

    // A wild mage casts at his level changed by the "LVLModWM" cell of his round's roll (never
    // below the lowest level of the spell's level, 1); a fighter's mage casting level is 1.
    CSpell spell(CResRef("DMSPELL"));
    spell.Demand();
    const LONG nModified = 1 + Game().GetRuleTables().m_tLVLModWM.GetIntAtPoint(CPoint(pRook->m_nRoll20A, 0));
    EXPECT_EQ(pRook->GetCasterLevel(&spell, TRUE), nModified > 1 ? nModified : 1);
    EXPECT_EQ(pRook->GetCasterLevel(&spell, FALSE), 1);

    // His mage casting level (1) is added to the roll of a wild mage's surge.
    const unsigned nSeed = SeedWhere([&] {
        return static_cast<int>((static_cast<long>(rand()) * 100) >> 15) + 1 + 1 == THIEF_DEMO_SURGE_ROW;
    });
    srand(nSeed);
    EXPECT_EQ(pRook->WildSurge(&spell, pHero, pHero->m_pos, 1), -1);
    EXPECT_TRUE(Recorded(pRook, THIEF_DEMO_SURGED));
    for (int n = 0; n < 5; n++) {
        Tick();
    }
    EXPECT_NE(pSpent->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED, 0) << "he did not rest";
    spell.Release();
}

// The mage casts Lantern Glow: her chant is CHA_SM05 (a short casting time speaks with the
// short voice, "M" a mage spell, casting graphics 11 "05"), and the casting glow of those graphics
// is made for the casting time and four ticks more; taken by her, it fires its glow (the school of
// graphics 11, projectile type 112) at her and is done.
TEST_F(CActionHandlers2DemoTest, TheMagesLanternGlowChantsAndGlows)
{
    Tick();
    CGameSprite* pMage = Member("DMMAGE");
    ASSERT_NE(pMage, nullptr);
    pMage->ClearAllActions();
    CSpell spell(CResRef("DMGLOW"));
    spell.Demand();
    const DWORD nNow = Game().m_worldTime.m_gameTime;
    pMage->ApplyCastingEffects(&spell, 0, pMage->m_pos);
    spell.Release();
    EXPECT_EQ(pMage->m_sndSpell.m_cResRef.GetResRef(), CResRef("CHA_SM05"));
    const CGameEffect* pGlow = nullptr;
    for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        if (auto* pAdd = dynamic_cast<CMessageAddEffect*>(pMessage.get())) {
            if (pAdd->m_pEffect != nullptr && pAdd->m_pEffect->m_effectId == THIEF_DEMO_CASTING_GLOW) {
                pGlow = pAdd->m_pEffect;
            }
        }
    }
    ASSERT_NE(pGlow, nullptr) << "no casting glow for her";
    EXPECT_EQ(pGlow->m_param2, THIEF_DEMO_GLOW_GRAPHICS);
    EXPECT_EQ(pGlow->m_duration, nNow + THIEF_DEMO_GLOW_SPEED * 10 + 4);
    RunMessages();
    EXPECT_EQ(TimedEffect(pMage, THIEF_DEMO_CASTING_GLOW), nullptr);
    int nFired = 0;
    for (auto& pMessage : g_pTavrelTessel->m_cMessageHandler.m_lMessages) {
        if (auto* pFire = dynamic_cast<CMessageFireProjectile*>(pMessage.get())) {
            EXPECT_EQ(pFire->m_nProjectileType, 110 + THIEF_DEMO_GLOW_GRAPHICS - 9);
            EXPECT_EQ(pFire->m_projectileTargetId, pMage->m_id);
            nFired++;
        }
    }
    EXPECT_EQ(nFired, 1) << "her glow was not fired";
}

} // namespace
