// The creature action handlers on the demo set end to end: the demo data set built by tkpack's own
// code from data/demo, the game started on it headless with a new game in the start area, ticked
// by hand and seeded. Scripted travel takes the party to the second area, where the warden holds
// his post, his hound turns on whoever strikes him, the wanderer waits for a free place in the
// party; a rest gives the mage her spell back and a potion from a pack is drunk.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "CAIAction.h"
#include "CAIGroup.h"
#include "CAIObjectType.h"
#include "CAITrigger.h"
#include "CCreatureFileMemorizedSpell.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVidOmn.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"
#include "RandSeed.h"
#include "afx/CSingleLock.h"

namespace {

// The second area and its first entry point (the rule table "Entries").
const char* const HANDLERS_DEMO_AREA = "DMAR02";
const CPoint HANDLERS_DEMO_ENTRY1(512, 620);
// The point the first test's member is sent to by action 110.
const CPoint HANDLERS_DEMO_TRAVEL_POINT(600, 600);
// The warden's post and radius (his script's source).
const CPoint HANDLERS_DEMO_POST(704, 572);
constexpr LONG HANDLERS_DEMO_RADIUS = 48;
// The actions queued by hand.
constexpr SHORT HANDLERS_DEMO_ATTACK = 3;
constexpr SHORT HANDLERS_DEMO_TRAVEL = 110;
constexpr SHORT HANDLERS_DEMO_ARRIVE = 350;
// The search cells' size in pixels.
constexpr LONG HANDLERS_DEMO_CELL_X = 16;
constexpr LONG HANDLERS_DEMO_CELL_Y = 12;
// The attacked trigger, and the hit points that keep everyone standing through a fight.
constexpr SHORT HANDLERS_DEMO_ATTACKED = 2;
constexpr SHORT HANDLERS_DEMO_HIT_POINTS = 30000;
// The party's size, the party's side, and the join and leave actions.
constexpr INT HANDLERS_DEMO_FULL_PARTY = 6;
constexpr BYTE HANDLERS_DEMO_EA_PARTY = 2;
constexpr SHORT HANDLERS_DEMO_JOIN = 19;
constexpr SHORT HANDLERS_DEMO_LEAVE = 21;
// The rest that gives back spells, the item use, the pack's slots and the potion.
constexpr SHORT HANDLERS_DEMO_REST = 96;
constexpr SHORT HANDLERS_DEMO_USE_ITEM = 34;
constexpr INT HANDLERS_DEMO_FIRST_PACK_SLOT = 18;
constexpr INT HANDLERS_DEMO_LAST_PACK_SLOT = 33;
const char* const HANDLERS_DEMO_POTION = "DMPOTN";
// The potion's healing (its record's one effect; the healing's effect records its application).
constexpr SHORT HANDLERS_DEMO_POTION_HEALS = 10;
// Bounds on the updates a step may take (guards against a hang, not measurements).
const int HANDLERS_DEMO_MAX_UPDATES = 900;

class CActionHandlersDemoTest : public DemoSetSuite<CActionHandlersDemoTest> {
protected:
    void SetUp() override
    {
        m_run.Prepare(s_pSet->Path());
        m_pApp = m_run.Launch([] { srand(RandSeedFor(78)); });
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
    CGameSprite* Sprite(LONG id) { return Steps().Sprite(id); }

    // The creatures in the visible area's drawing list.
    std::vector<CGameSprite*> AreaSprites()
    {
        CGameArea* pArea = Area();
        std::vector<LONG> aIds;
        if (pArea != nullptr) {
            CSingleLock lock(&pArea->m_critSectLists, TRUE);
            for (POSITION pos = pArea->m_lVertSort.GetHeadPosition(); pos != nullptr;) {
                aIds.push_back(
                    static_cast<LONG>(reinterpret_cast<intptr_t>(pArea->m_lVertSort.GetNext(pos))));
            }
        }
        std::vector<CGameSprite*> a;
        for (LONG id : aIds) {
            if (CGameSprite* p = Sprite(id)) {
                a.push_back(p);
            }
        }
        return a;
    }

    // The visible area's creature of that script name.
    CGameSprite* Named(const char* szScriptName)
    {
        for (CGameSprite* p : AreaSprites()) {
            if (std::string(static_cast<const char*>(p->GetScriptName())) == szScriptName) {
                return p;
            }
        }
        return nullptr;
    }

    // The party member of that script name, wherever it is.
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

    // One game-loop update: the queued messages, then the world screen's tick (after a travel, the
    // new area's first frame, which starts the world's clock again); then the wait until
    // the path-search thread has served every queued search of the area's creatures (an event,
    // bounded only against a hang), so that every update sees the same searches.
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
        ASSERT_TRUE(DemoGameRun::WaitForSearches(Game(), AreaSprites()))
            << "the path-search thread serves no request";
    }

    template <class F> BOOL TickUntil(F done, int nMax = HANDLERS_DEMO_MAX_UPDATES)
    {
        for (int n = 0; n < nMax; n++) {
            if (done()) {
                return TRUE;
            }
            Tick();
        }
        return done();
    }

    static BOOL InAreaNamed(CGameSprite* p, const char* szArea)
    {
        return p != nullptr && p->m_pArea != nullptr && p->m_pArea->m_resRef == CResRef(szArea);
    }

    static CAIAction TravelToEntry(const char* szArea, const char* szEntry, LONG nFacing)
    {
        CAIAction action(HANDLERS_DEMO_ARRIVE);
        action.SetString1(CString(szArea));
        action.SetString2(CString(szEntry));
        action.m_specificID = nFacing;
        return action;
    }

    // The place of the member of that portrait in the current formation at a facing, around a
    // point (the formation's offsets are in thousandths of a cell).
    CPoint FormationPlace(CPoint center, SHORT nPortrait, LONG nFacing)
    {
        const SHORT nAngle = static_cast<SHORT>(((nFacing + 8) * 360 / 16) % 360);
        CPoint* pOffsets = Game().GetGroup()->GetOffsets(
            static_cast<SHORT>(Game().m_gameSave.m_curFormation), nAngle, TRUE);
        CPoint offset(0, 0);
        if (pOffsets != nullptr) {
            offset = CPoint(pOffsets[nPortrait].x / 1000 * HANDLERS_DEMO_CELL_X, pOffsets[nPortrait].y / 1000 * HANDLERS_DEMO_CELL_Y);
        }
        delete[] pOffsets;
        return CPoint(center.x + offset.x, center.y + offset.y);
    }

    // Every member sent to the second area's first entry by action 350; each arrives.
    void PartyToSecondArea()
    {
        ASSERT_TRUE(Steps().PartyToEntry(HANDLERS_DEMO_AREA, "Entry1", HANDLERS_DEMO_MAX_UPDATES))
            << "the party did not reach the second area";
    }

    static CAIObjectType Instance(LONG id)
    {
        CAIObjectType type;
        type.SetInstance(id);
        return type;
    }

    static void Sturdy(CGameSprite* p)
    {
        p->m_baseStats.m_hitPoints = HANDLERS_DEMO_HIT_POINTS;
        p->m_baseStats.m_maxHitPoints = HANDLERS_DEMO_HIT_POINTS;
        p->m_bRefreshStats = TRUE;
    }

    // TRUE when the creature holds an attacked trigger caused by that one.
    static BOOL AttackedBy(CGameSprite* p, LONG idCause)
    {
        for (POSITION pos = p->m_pendingTriggers.GetHeadPosition(); pos != nullptr;) {
            const CAITrigger* pTrigger = static_cast<CAITrigger*>(p->m_pendingTriggers.GetNext(pos));
            if (pTrigger->m_triggerID == HANDLERS_DEMO_ATTACKED
                && pTrigger->m_triggerCause.GetInstance() == idCause) {
                return TRUE;
            }
        }
        return FALSE;
    }

    // The mage's memorised Lantern Glows, and those of them still to cast.
    static std::pair<int, int> Glows(CGameSprite* p)
    {
        std::pair<int, int> n { 0, 0 };
        CPtrList& list = p->m_memorizedSpellsMage[0];
        for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
            const auto* pEntry = static_cast<const CCreatureFileMemorizedSpell*>(list.GetNext(pos));
            if (pEntry->m_spellId == CResRef("DMGLOW")) {
                n.first++;
                n.second += (pEntry->m_flags & CCreatureFileMemorizedSpell::FLAG_MEMORIZED) != 0 ? 1 : 0;
            }
        }
        return n;
    }

    static LONG Distance(CPoint a, CPoint b)
    {
        const double dx = a.x - b.x;
        const double dy = a.y - b.y;
        return static_cast<LONG>(std::sqrt(dx * dx + dy * dy));
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CScreenWorld* m_pWorld = nullptr;
};

// Action 110 takes the hero to the named area at the given point; from there, action 350 takes him
// to the entry point of "Entries" plus his place in the formation.
TEST_F(CActionHandlersDemoTest, ScriptedTravelTakesTheHeroToTheSecondArea)
{
    Tick();
    CGameSprite* pHero = Member("DMHERO");
    ASSERT_NE(pHero, nullptr);
    const LONG idHero = pHero->GetId();

    CAIAction travel(HANDLERS_DEMO_TRAVEL, HANDLERS_DEMO_TRAVEL_POINT, 4, 0);
    travel.SetString1(CString(HANDLERS_DEMO_AREA));
    pHero->ClearAllActions();
    pHero->AddAction(travel);
    ASSERT_TRUE(TickUntil([&] { return InAreaNamed(Sprite(idHero), HANDLERS_DEMO_AREA); }))
        << "action 110 did not move him";
    pHero = Sprite(idHero);
    ASSERT_NE(pHero, nullptr);
    EXPECT_LE(Distance(pHero->m_pos, HANDLERS_DEMO_TRAVEL_POINT), 2 * HANDLERS_DEMO_CELL_X) << pHero->m_pos.x << "," << pHero->m_pos.y;

    // From within the area: the entry point plus his formation place.
    const SHORT nPortrait = Game().GetCharacterPortraitNum(idHero);
    ASSERT_GE(nPortrait, 0);
    const CPoint expected = FormationPlace(HANDLERS_DEMO_ENTRY1, nPortrait, 8);
    pHero->AddAction(TravelToEntry(HANDLERS_DEMO_AREA, "Entry1", 8));
    ASSERT_TRUE(TickUntil([&] {
        CGameSprite* p = Sprite(idHero);
        return p != nullptr && Distance(p->m_pos, HANDLERS_DEMO_TRAVEL_POINT) > 2 * HANDLERS_DEMO_CELL_X;
    })) << "action 350 did not move him";
    pHero = Sprite(idHero);
    EXPECT_TRUE(InAreaNamed(pHero, HANDLERS_DEMO_AREA));
    EXPECT_LE(Distance(pHero->m_pos, expected), 2 * HANDLERS_DEMO_CELL_X)
        << pHero->m_pos.x << "," << pHero->m_pos.y << " against " << expected.x << "," << expected.y;
}

// In the second area the warden holds his post: he keeps within its radius and walks back when
// moved away. A member strikes him; his hound takes the striker for its target and attacks him.
TEST_F(CActionHandlersDemoTest, TheWardenHoldsHisPostAndHisHoundTurnsOnHisAttacker)
{
    PartyToSecondArea();
    CGameSprite* pHobb = Named("DMWARDEN");
    CGameSprite* pTuck = Named("DMHOUND");
    CGameSprite* pHero = Member("DMHERO");
    ASSERT_NE(pHobb, nullptr);
    ASSERT_NE(pTuck, nullptr);
    ASSERT_NE(pHero, nullptr);
    for (CGameSprite* p : { pHobb, pTuck, pHero }) {
        Sturdy(p);
    }

    // At his post.
    for (int n = 0; n < 60; n++) {
        Tick();
        ASSERT_LE(Distance(pHobb->m_pos, HANDLERS_DEMO_POST), HANDLERS_DEMO_RADIUS)
            << "update " << n << ": " << pHobb->m_pos.x << "," << pHobb->m_pos.y;
    }
    EXPECT_EQ(pHobb->m_curAction.m_actionID, 27);

    // Moved away, he walks back.
    pHobb->JumpToPoint(HANDLERS_DEMO_POST.x - 140, HANDLERS_DEMO_POST.y + 20, TRUE, FALSE, TRUE);
    Tick();
    ASSERT_GT(Distance(pHobb->m_pos, HANDLERS_DEMO_POST), HANDLERS_DEMO_RADIUS + 32)
        << pHobb->m_pos.x << "," << pHobb->m_pos.y;
    EXPECT_TRUE(TickUntil([&] { return Distance(pHobb->m_pos, HANDLERS_DEMO_POST) <= HANDLERS_DEMO_RADIUS; }))
        << "he stayed at " << pHobb->m_pos.x << "," << pHobb->m_pos.y;

    // The hero strikes him; the hound turns on the hero.
    const LONG idHero = pHero->GetId();
    const LONG idTuck = pTuck->GetId();
    pHero->ClearAllActions();
    pHero->AddAction(CAIAction(HANDLERS_DEMO_ATTACK, Instance(pHobb->GetId()), 0, 0, 0));
    ASSERT_TRUE(TickUntil([&] { return pHobb->m_rememberedObjects[0].GetInstance() == idHero; }))
        << "the hero's blow never reached him";
    EXPECT_TRUE(TickUntil([&] { return AttackedBy(pHero, idTuck); })) << "the hound did not attack the hero";
    EXPECT_EQ(pTuck->m_curAction.m_actionID, 87);
}

// The pedlar joins the party of five, which fills it; the wanderer who then joins waits in the
// join queue on the party's side and takes the place a leaving member frees.
TEST_F(CActionHandlersDemoTest, TheWandererWaitsForAPlaceInAFullPartyAndTakesTheOneFreed)
{
    PartyToSecondArea();
    COmnGame& game = Game();
    CGameSprite* pOssa = Named("DMPEDLAR");
    CGameSprite* pBren = Named("DMWANDER");
    ASSERT_NE(pOssa, nullptr);
    ASSERT_NE(pBren, nullptr);
    const LONG idOssa = pOssa->GetId();
    const LONG idBren = pBren->GetId();
    ASSERT_EQ(game.m_nCharacters, HANDLERS_DEMO_FULL_PARTY - 1);

    pOssa->ClearAllActions();
    pOssa->AddAction(CAIAction(HANDLERS_DEMO_JOIN));
    ASSERT_TRUE(TickUntil([&] { return game.m_nCharacters == HANDLERS_DEMO_FULL_PARTY; }))
        << "she did not join: " << game.m_nCharacters;
    EXPECT_NE(game.GetCharacterPortraitNum(idOssa), -1);

    // The full party: he waits outside it, on its side.
    pBren->ClearAllActions();
    pBren->AddAction(CAIAction(HANDLERS_DEMO_JOIN));
    ASSERT_TRUE(TickUntil([&] { return pBren->m_typeAI.GetEA() == HANDLERS_DEMO_EA_PARTY; }))
        << "his join did not run";
    Tick();
    EXPECT_EQ(game.GetCharacterPortraitNum(idBren), -1);
    EXPECT_EQ(game.m_nCharacters, HANDLERS_DEMO_FULL_PARTY);
    EXPECT_EQ(game.m_aPartyOverflow.GetSize(), 1);

    // Ossa leaves: he takes her place.
    pOssa->ClearAllActions();
    pOssa->AddAction(CAIAction(HANDLERS_DEMO_LEAVE));
    EXPECT_TRUE(TickUntil([&] { return game.GetCharacterPortraitNum(idBren) != -1; }))
        << "he was not let in";
    EXPECT_EQ(game.GetCharacterPortraitNum(idOssa), -1);
    EXPECT_EQ(game.m_nCharacters, HANDLERS_DEMO_FULL_PARTY);
    EXPECT_EQ(game.m_aPartyOverflow.GetSize(), 0);
    EXPECT_NE(pOssa->m_typeAI.GetEA(), HANDLERS_DEMO_EA_PARTY);
}

// A rest (action 96) gives the mage back the Lantern Glows she has spent.
TEST_F(CActionHandlersDemoTest, ARestGivesTheMageBackHerSpentGlows)
{
    Tick();
    CGameSprite* pMage = Member("DMMAGE");
    ASSERT_NE(pMage, nullptr);
    const std::pair<int, int> before = Glows(pMage);
    ASSERT_GE(before.first, 1);
    ASSERT_EQ(before.second, before.first) << "she starts with every glow memorised";
    CPtrList& list = pMage->m_memorizedSpellsMage[0];
    for (POSITION pos = list.GetHeadPosition(); pos != nullptr;) {
        auto* pEntry = static_cast<CCreatureFileMemorizedSpell*>(list.GetNext(pos));
        if (pEntry->m_spellId == CResRef("DMGLOW")) {
            pEntry->m_flags &= ~CCreatureFileMemorizedSpell::FLAG_MEMORIZED;
        }
    }
    ASSERT_EQ(Glows(pMage).second, 0);

    pMage->ClearAllActions();
    pMage->AddAction(CAIAction(HANDLERS_DEMO_REST));
    EXPECT_TRUE(TickUntil([&] { return Glows(pMage).second == before.first; }))
        << "the rest gave back " << Glows(pMage).second << " of " << before.first;
    EXPECT_EQ(Glows(pMage).first, before.first);
}

// A member drinks a potion from his pack (action 34 naming it): its healing reaches him and the
// stack holds one fewer.
TEST_F(CActionHandlersDemoTest, AMemberDrinksAPotionFromHisPack)
{
    Tick();
    // A stack of three potions in the hero's first free pack slot.
    CGameSprite* pDrinker = Member("DMHERO");
    ASSERT_NE(pDrinker, nullptr);
    INT nSlot = -1;
    for (INT slot = HANDLERS_DEMO_FIRST_PACK_SLOT; slot <= HANDLERS_DEMO_LAST_PACK_SLOT && nSlot == -1; slot++) {
        if (pDrinker->m_equipment.m_items[slot] == nullptr) {
            nSlot = slot;
        }
    }
    ASSERT_NE(nSlot, -1) << "his pack is full";
    CItem* pPotion = new CItem(CResRef(HANDLERS_DEMO_POTION), 3, 0, 0, 0, 0);
    pDrinker->m_equipment.m_items[nSlot] = pPotion;
    // Wounded by more than the potion heals, so that the whole of its healing shows.
    const SHORT nMaximum = static_cast<SHORT>(pDrinker->GetActiveStats()->GetAtOffset(1));
    ASSERT_GT(nMaximum, HANDLERS_DEMO_POTION_HEALS + 1);
    const SHORT nWounded = static_cast<SHORT>(nMaximum - HANDLERS_DEMO_POTION_HEALS - 1);
    pDrinker->m_baseStats.m_hitPoints = nWounded;

    CAIAction drink(HANDLERS_DEMO_USE_ITEM, Instance(pDrinker->GetId()), 0, 0, 0);
    drink.SetString1(CString(HANDLERS_DEMO_POTION));
    pDrinker->ClearAllActions();
    pDrinker->AddAction(drink);
    EXPECT_TRUE(TickUntil([&] { return pDrinker->m_baseStats.m_hitPoints != nWounded; }))
        << "the potion's healing did not reach him";
    for (int n = 0; n < 30; n++) {
        Tick();
    }
    // The potion healed him once, by its amount, and its healing is over.
    EXPECT_EQ(pDrinker->m_baseStats.m_hitPoints, nWounded + HANDLERS_DEMO_POTION_HEALS);
    EXPECT_FALSE(pDrinker->m_timedEffects.HasEffectType(17));
    EXPECT_EQ(pDrinker->m_curAction.m_actionID, 0) << "the use did not end";
    ASSERT_EQ(pDrinker->m_equipment.m_items[nSlot], pPotion);
    EXPECT_EQ(pPotion->GetUsageCount(0), 2);
}

} // namespace
