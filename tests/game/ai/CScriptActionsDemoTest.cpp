// The demo's courier end to end: the demo data set built by tkpack's own code from data/demo, the
// game started on it headless with a new game in the start area, ticked by hand. The area's script
// brings Pell in once its timer has run out; his own script sees the party, walks up, calls out,
// hands the member he saw a sealed letter and the party 50 gold, sets the timer of his return,
// walks back and leaves. Idra Fenwick's conversation lists the reply that gives her the letter
// only while the party carries it, and choosing it takes the letter. Seeded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CAIObjectType.h"
#include "CAIScript.h"
#include "CAIScriptFile.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameDialog.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "DemoGameRun.h"
#include "DemoSetFolder.h"
#include "DemoWorldSteps.h"
#include "RandSeed.h"
#include "TestSourcePaths.h"
#include "afx/CSingleLock.h"

namespace {

// Where the area's script makes him (its second entry point).
const CPoint COURIER_DEMO_ENTRY(648, 390);
// The party's inventory slots, and the letter's resource.
constexpr INT COURIER_DEMO_FIRST_PACK_SLOT = 18;
constexpr INT COURIER_DEMO_LAST_PACK_SLOT = 33;
const char* const COURIER_DEMO_LETTER = "DMLETTER";
// His slot of the object last seen, and the alert counter the sight of a party member sets.
constexpr INT COURIER_DEMO_SEEN_SLOT = 8;
constexpr SHORT COURIER_DEMO_ALERT = 32;
// The delay of his return (seconds, his script's source) and the game's ticks per second.
constexpr LONG COURIER_DEMO_RETURN_DELAY = 3;
constexpr LONG COURIER_DEMO_TICKS_PER_SECOND = 15;
// Bounds on the updates a step may take (guards against a hang, not measurements).
const int COURIER_DEMO_MAX_UPDATES = 900;

class CScriptActionsDemoTest : public DemoSetSuite<CScriptActionsDemoTest> {
protected:
    void SetUp() override
    {
        m_run.Prepare(s_pSet->Path());
        m_pApp = m_run.Launch([] { srand(RandSeedFor(58)); });
        ASSERT_NE(m_pApp, nullptr);
        m_pWorld = m_pApp->m_pEngineWorld;
        m_pArea = Game().GetVisibleArea();
        ASSERT_NE(m_pArea, nullptr);
    }

    void TearDown() override
    {
        m_run.Stop();
        m_pArea = nullptr;
        m_pWorld = nullptr;
        m_pApp = nullptr;
    }

    COmnGame& Game() { return *m_pApp->GetObjectGame(); }

    DemoWorldSteps Steps()
    {
        return DemoWorldSteps(m_pApp, m_pArea, [this] { Tick(); });
    }
    CGameSprite* Sprite(LONG id) { return Steps().Sprite(id); }

    // The creatures in the area's drawing list.
    std::vector<CGameSprite*> AreaSprites()
    {
        std::vector<LONG> aIds;
        {
            CSingleLock lock(&m_pArea->m_critSectLists, TRUE);
            for (POSITION pos = m_pArea->m_lVertSort.GetHeadPosition(); pos != nullptr;) {
                aIds.push_back(
                    static_cast<LONG>(reinterpret_cast<intptr_t>(m_pArea->m_lVertSort.GetNext(pos))));
            }
        }
        std::vector<CGameSprite*> a;
        for (LONG id : aIds) {
            CGameSprite* p = Sprite(id);
            if (p != nullptr) {
                a.push_back(p);
            }
        }
        return a;
    }

    BOOL InArea(LONG id)
    {
        for (CGameSprite* p : AreaSprites()) {
            if (p->GetId() == id) {
                return TRUE;
            }
        }
        return FALSE;
    }

    CGameSprite* Idra()
    {
        for (CGameSprite* p : AreaSprites()) {
            if (p->m_dialog == CResRef("DMLAMP")) {
                return p;
            }
        }
        return nullptr;
    }

    // One game-loop update: the queued messages, then the world screen's tick; then the wait until
    // the path-search thread has served every queued search of the area's creatures (an event,
    // bounded only against a hang), so that every update sees the same searches.
    void Tick()
    {
        g_pTessel->m_nUpdateCount++;
        g_pTessel->m_nFrameCount++;
        Game().m_searchLock.Lock();
        m_pApp->m_cMessageHandler.AsynchronousUpdate();
        m_pWorld->AsynchronousUpdate(TRUE);
        Game().m_searchLock.Unlock();
        ASSERT_TRUE(DemoGameRun::WaitForSearches(Game(), AreaSprites()))
            << "the path-search thread serves no request";
    }

    template <class F> BOOL TickUntil(F done)
    {
        for (int n = 0; n < COURIER_DEMO_MAX_UPDATES; n++) {
            if (done()) {
                return TRUE;
            }
            Tick();
        }
        return done();
    }

    static int Count(const std::vector<std::string>& a, const std::string& s)
    {
        return static_cast<int>(std::count(a.begin(), a.end(), s));
    }

    static LONG Value(CVariableHash* pTable, const char* szName)
    {
        CVariable* pVar = pTable != nullptr ? pTable->FindKey(CString(szName)) : nullptr;
        return pVar != nullptr ? pVar->m_nValue : -1;
    }
    LONG Global(const char* szName) { return Value(&Game().GetVariables(), szName); }

    // The party member and slot holding the letter; -1 when no member holds it.
    std::pair<LONG, INT> LetterHolder()
    {
        COmnGame& game = Game();
        for (INT n = 0; n < game.m_nCharacters; n++) {
            CGameSprite* p = Sprite(game.m_characterPortraits[n]);
            if (p == nullptr) {
                continue;
            }
            for (INT slot = 0; slot < CGameSpriteEquipment::NUM_SLOTS; slot++) {
                CItem* pItem = p->m_equipment.m_items[slot];
                if (pItem != nullptr && pItem->GetResRef() == CResRef(COURIER_DEMO_LETTER)) {
                    return { p->GetId(), slot };
                }
            }
        }
        return { -1, -1 };
    }

    DWORD Time() { return Game().m_worldTime.m_gameTime.load(); }

    // Opens Idra's conversation with the whole party selected; answers the listed choices.
    std::vector<std::string> TalkToIdra()
    {
        COmnGame& game = Game();
        game.UnselectAll();
        for (INT n = 0; n < game.m_nCharacters; n++) {
            game.SelectCharacter(game.m_characterPortraits[n], FALSE);
        }
        Tick();
        EXPECT_EQ(Game().m_group.GetCount(), 5);
        Steps().Click(Idra());
        EXPECT_TRUE(TickUntil([&] {
            return m_pWorld->m_pGameDialog != nullptr && m_pWorld->m_pGameDialog->m_bStateShown;
        })) << "no conversation opened";
        std::vector<std::string> aChoices;
        for (const std::string& s : Steps().Paragraphs()) {
            if (s.size() > 2 && s[0] >= '1' && s[0] <= '9' && s[1] == ':') {
                aChoices.push_back(s);
            }
        }
        return aChoices;
    }

    DemoGameRun m_run;
    CTavrelTessel* m_pApp = nullptr;
    CScreenWorld* m_pWorld = nullptr;
    CGameArea* m_pArea = nullptr;
};

const std::string COURIER_DEMO_LETTER_REPLY = "3:-|A courier left this letter for you.";

TEST_F(CScriptActionsDemoTest, PellDeliversTheLetterAndGoldAndIdraTakesTheLetter)
{
    Tick();
    Tick();
    ASSERT_NE(Idra(), nullptr);
    const DWORD nGoldBefore = Game().GetGameSave().m_nPartyGold;

    // Before he comes: Idra lists only her two choices.
    std::vector<std::string> aChoices = TalkToIdra();
    EXPECT_EQ(aChoices.size(), 2u);
    EXPECT_EQ(Count(aChoices, COURIER_DEMO_LETTER_REPLY), 0);
    m_pWorld->m_pGameDialog->SetReplySelection(1);
    ASSERT_TRUE(TickUntil([&] { return Game().GetGameSave().m_mode == 0xFFFFFFFFu; }))
        << "the conversation did not end";

    // The area's script brings him in under his script name.
    CVariable* pNamed = nullptr;
    ASSERT_TRUE(TickUntil([&] {
        pNamed = m_pArea->m_namedObjects.FindKey(CString("DMCOUR"));
        return pNamed != nullptr;
    })) << "Pell never came";
    EXPECT_EQ(Global("DM_COURIER"), 1);
    CGameSprite* pPell = Sprite(pNamed->m_nValue);
    ASSERT_NE(pPell, nullptr);
    const LONG nPell = pPell->GetId();
    EXPECT_EQ(std::string(static_cast<const char*>(pPell->GetName())), "Pell");
    EXPECT_EQ(pPell->m_typeAI.GetEA(), 128);
    EXPECT_LE(std::abs(pPell->m_pos.x - COURIER_DEMO_ENTRY.x), 32);
    EXPECT_LE(std::abs(pPell->m_pos.y - COURIER_DEMO_ENTRY.y), 24);

    // His sight of the party fills his slot 8 with a member and raises his alert counter.
    auto seenMember = [&] {
        const LONG id = pPell->m_rememberedObjects[COURIER_DEMO_SEEN_SLOT].GetInstance();
        return id != -1 && Game().GetCharacterPortraitNum(id) >= 0;
    };
    ASSERT_TRUE(TickUntil(seenMember)) << "Pell never saw the party";
    EXPECT_GT(pPell->m_nCountdown, 0);
    EXPECT_LE(pPell->m_nCountdown, COURIER_DEMO_ALERT);
    EXPECT_GE(pPell->m_nCountdown, COURIER_DEMO_ALERT - 1) << "the counter is set by the pass of this update";

    // The delivery: the letter in a member's inventory, 50 gold more, the timer of his return set
    // from the game time of the update that ran it.
    DWORD nBefore = 0;
    DWORD nAfter = 0;
    ASSERT_TRUE(TickUntil([&] {
        if (Value(pPell->m_pLocalVariables, "DM_PELL_BACK") != -1) {
            return true;
        }
        nBefore = Time();
        return false;
    })) << "Pell did not deliver";
    nAfter = Time();
    const LONG nTimer = Value(pPell->m_pLocalVariables, "DM_PELL_BACK");
    EXPECT_GE(nTimer, static_cast<LONG>(nBefore) + COURIER_DEMO_RETURN_DELAY * COURIER_DEMO_TICKS_PER_SECOND);
    EXPECT_LE(nTimer, static_cast<LONG>(nAfter) + COURIER_DEMO_RETURN_DELAY * COURIER_DEMO_TICKS_PER_SECOND);
    ASSERT_TRUE(TickUntil([&] { return LetterHolder().first != -1; })) << "no member holds the letter";
    const std::pair<LONG, INT> holder = LetterHolder();
    EXPECT_GE(holder.second, COURIER_DEMO_FIRST_PACK_SLOT);
    EXPECT_LE(holder.second, COURIER_DEMO_LAST_PACK_SLOT);
    EXPECT_EQ(holder.first, pPell->m_rememberedObjects[COURIER_DEMO_SEEN_SLOT].GetInstance())
        << "the letter went to someone he did not reach";
    EXPECT_TRUE(TickUntil([&] { return Game().GetGameSave().m_nPartyGold == nGoldBefore + 50; }));
    const std::vector<std::string> aLines = Steps().Paragraphs();
    EXPECT_EQ(
        Count(aLines,
            "Pell-|Post for Idra Fenwick! Would you see she gets it? The sender paid for your trouble."),
        1);
    EXPECT_EQ(Count(aLines, "|Gold received: 50"), 1);
    EXPECT_EQ(Count(aLines, "|The party receives an item."), 1);

    // He walks back and leaves the area (his record goes with him).
    EXPECT_TRUE(TickUntil([&] { return Value(pPell->m_pLocalVariables, "DM_PELL_DONE") == 2; }));
    pPell = nullptr;
    EXPECT_TRUE(TickUntil([&] { return !InArea(nPell); })) << "Pell did not leave";
    EXPECT_EQ(Game().GetGameSave().m_nPartyGold, nGoldBefore + 50);

    // Idra's letter reply is listed now, and choosing it takes the letter.
    aChoices = TalkToIdra();
    ASSERT_EQ(aChoices.size(), 3u);
    EXPECT_EQ(aChoices[2], COURIER_DEMO_LETTER_REPLY);
    CGameDialog* pDialog = m_pWorld->m_pGameDialog;
    pDialog->SetReplySelection(2);
    EXPECT_TRUE(TickUntil([&] { return Global("DM_LETTER_READ") == 1 && LetterHolder().first == -1; }))
        << "the letter was not taken";
    EXPECT_TRUE(TickUntil([&] { return pDialog->m_bStateShown && pDialog->m_nCurrentState == 4; }));

    // Her next conversation opens on the letter.
    pDialog->SetReplySelection(7);
    ASSERT_TRUE(TickUntil([&] { return Game().GetGameSave().m_mode == 0xFFFFFFFFu; }))
        << "the conversation did not end";
    aChoices = TalkToIdra();
    EXPECT_EQ(m_pWorld->m_pGameDialog->m_nCurrentState, 5);
    EXPECT_EQ(aChoices, std::vector<std::string> { "1:-|Give him our greetings." });
}

// The session's bell scene without a session: once DM_SESSION is 1 the walled room's door slams
// shut and swings open again by itself and DM_BELL is rung to 7, once. (The view's shake and the
// spark effect at the door are the screen messages' and the presentation actions' own.)
TEST_F(CScriptActionsDemoTest, TheDoorRingsTheBellOnceTheSessionSceneBegins)
{
    Tick();
    Tick();
    CVariable* pNamed = m_pArea->m_namedObjects.FindKey(CString("DMDoor1"));
    ASSERT_NE(pNamed, nullptr);
    CGameObject* pObject = nullptr;
    ASSERT_EQ(
        Game().m_cObjectArray.GetShare(pNamed->m_nValue, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
        CGameObjectArray::SUCCESS);
    Game().m_cObjectArray.ReleaseShare(pNamed->m_nValue, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    ASSERT_EQ(pObject->GetObjectType(), CGameObject::TYPE_DOOR);
    auto* pDoor = static_cast<CGameDoor*>(pObject);
    ASSERT_TRUE(pDoor->IsOpen()) << "it stands open in a new game";
    // The area's first frames start the clock.
    for (int n = 0; n < 4; n++) {
        m_pArea->Render(m_pApp->GetCurrentVideoMode(), CVIDOMN_SURFACE_BACK);
        Tick();
    }
    ASSERT_TRUE(Game().m_worldTime.m_active.load());
    // Nothing before the scene begins.
    for (int n = 0; n < 64; n++) {
        Tick();
        ASSERT_TRUE(pDoor->IsOpen());
    }
    EXPECT_EQ(Global("DM_BELL"), -1);
    CVariable session;
    memcpy(session.m_name, "DM_SESSION", 10);
    session.m_nValue = 1;
    ASSERT_TRUE(Game().GetVariables().AddKey(session));
    BOOL bShut = FALSE;
    ASSERT_TRUE(TickUntil([&] {
        bShut = bShut || !pDoor->IsOpen();
        return bShut && pDoor->IsOpen() && Global("DM_BELL") == 7;
    })) << "the door did not swing shut and open and ring the bell";
    // Rung once: the door stays open from here.
    for (int n = 0; n < 64; n++) {
        Tick();
        ASSERT_TRUE(pDoor->IsOpen()) << "the door was worked again";
    }
    EXPECT_EQ(Global("DM_BELL"), 7);
}

// tkpack's compiles of the new scripts are the game's own compiles of their sources, without
// errors: the area's and the courier's, those of the second area's warden, hound and pedlar, and the
// walled room's door's.
TEST_F(CScriptActionsDemoTest, TheAreaAndCourierScriptsCompileWithoutErrors)
{
    for (const char* szName :
        { "dmar01", "dmcour", "dmarchry", "dmwarden", "dmhound", "dmpedlar", "dmdoor1" }) {
        SCOPED_TRACE(szName);
        std::ifstream in(std::string(DEMO_SOURCE_DIR) + "/scripts/" + szName + ".ais", std::ios::binary);
        const std::string sSource((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(sSource.empty());
        CAIScriptFile compiler;
        compiler.ParseScriptString(CString(sSource.c_str()));
        EXPECT_EQ(std::string(static_cast<const char*>(compiler.GetErrorText())), "");
    }
}

} // namespace
