// The console's commands of the application's own services, called as the bindings call them
// (the arguments already converted), on the console's test world: shown texts, experience,
// creatures, items, sounds, gold, variables, the strref display, the switches, the water alpha,
// the real-time counter, the log, and the commands without a visible area.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CLUAConsole.h"
#include "CLUAConsoleTestHooks.h"
#include "CMessageHandler.h"
#include "COmnGame.h"
#include "COmnara.h"
#include "CScreenWorld.h"
#include "CSound.h"
#include "CSoundMixer.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "FakeDirectSound.h"
#include "LuaTestWorld.h"
#include "STR_RES.h"
#include "TsLog.h"

namespace {

using Texts = std::vector<std::string>;

class CLUAConsoleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_world.Build();
        ASSERT_FALSE(HasFatalFailure());
    }

    CLUAConsole& c() { return *CLUAConsole::GetInstance(); }
    COmnGame& Game() { return m_world.Game(); }

    // The creatures of the game whose resref is sName, in object-table order.
    std::vector<CGameSprite*> SpritesOf(const char* szName) { return m_world.SpritesOf(szName); }
    int ObjectCount() { return static_cast<int>(m_world.LiveObjects().size()); }
    // The variable of a table, NULL when absent.
    static CVariable* Find(CVariableHash& table, const char* szName)
    {
        return table.FindKey(CString(szName));
    }

    LuaTestWorld m_world;
};

// DisplayText shows the text as it is (never a format), with the console's empty name, item data
// -1 and no scroll; the display-text option and a game not set up show nothing.
TEST_F(CLUAConsoleTest, DisplayTextShowsTheTextAsItIs)
{
    c().DisplayText("hi %s");
    EXPECT_EQ(m_world.Shown(), (Texts { "hi %s" }));
    EXPECT_EQ(CTestCallLog::Count("CScreenWorld::DisplayText |hi %s|-1|0"), 1);

    m_world.ClearShown();
    Game().GetOptions().m_bDisableDisplayText = 1;
    c().DisplayText("hidden");
    Game().GetOptions().m_bDisableDisplayText = 0;
    Game().m_bGameLoaded = FALSE;
    c().DisplayText("no game");
    Game().m_bGameLoaded = TRUE;
    EXPECT_EQ(m_world.Shown(), Texts {});
}

// The test world reads back the texts shown exactly, whatever the display made of their lines
// (breaks, tabs, wrapping, empty texts), and leaves out paragraphs of other forms.
TEST_F(CLUAConsoleTest, ShownTextsReadBackExactly)
{
    const std::string sLong(200, 'w');
    const Texts aTexts = { "lua: x\n", "Active Stack:\n\t", "\tmain of [string \"x = 1\"] at line 1\n", "",
        "a%sb", sLong + " " + sLong, "two  blanks\n\nand a blank line" };
    for (const std::string& s : aTexts) {
        c().DisplayText(s.c_str());
    }
    m_world.World().DisplayText("Ann", "named", -1, FALSE);
    c().DisplayText("last");
    Texts aExpected = aTexts;
    aExpected.push_back("last");
    EXPECT_EQ(m_world.Shown(), aExpected);

    // Too long for the stand-in log: the display's lines.
    m_world.ClearShown();
    c().DisplayText(std::string(600, 'v').c_str());
    const Texts aShown = m_world.Shown();
    ASSERT_EQ(aShown.size(), 1u);
    std::string sVisible = aShown[0];
    sVisible.erase(std::remove(sVisible.begin(), sVisible.end(), '\n'), sVisible.end());
    EXPECT_EQ(sVisible, std::string(600, 'v'));
    m_world.ClearShown();
    EXPECT_EQ(m_world.Shown(), Texts {});
}

// SetCurrentXP takes each member of the selection group for writing, retrying while SHARED; a
// stale id is skipped; an empty group changes nothing.
TEST_F(CLUAConsoleTest, SetCurrentXPSetsTheSelectionGroup)
{
    CGameObjectArray& objects = Game().m_cObjectArray;
    const LONG p1 = m_world.Party(0);
    const LONG p2 = m_world.Party(1);
    // P2's entry with another check id: the id of a deleted object.
    const LONG p2Gone = (p2 & ~0x7FFF) | ((p2 + 1) & 0x7FFF);
    Game().m_group.RemoveAll();
    Game().m_group.Add(p1);
    Game().m_group.Add(p2Gone);
    m_world.Sprite(p1)->m_bRefreshStats = FALSE;
    const DWORD nP2Before = m_world.Sprite(p2)->m_baseStats.m_xp;

    GameObjectArrayInjectAnswers(objects, { CGameObjectArray::SHARED, CGameObjectArray::SHARED });
    GameObjectArrayCountCalls(objects);
    c().SetCurrentXP(1500);
    EXPECT_EQ(GameObjectArrayGetDenyCalls(objects), 4); // P1 three times, the stale id once
    GameObjectArrayResetTestHooks(objects);

    CGameSprite* pP1 = m_world.Sprite(p1);
    EXPECT_EQ(pP1->m_baseStats.m_xp, 1500u);
    EXPECT_TRUE(pP1->m_bRefreshStats);
    EXPECT_EQ(objects.m_pArray[(p1 >> 16) & 0x7FFF].m_denyCounts[CGameObjectArray::THREAD_ASYNCH].load(), 0)
        << "P1 given back";
    EXPECT_EQ(m_world.Sprite(p2)->m_baseStats.m_xp, nP2Before);

    Game().m_group.RemoveAll();
    c().SetCurrentXP(7);
    EXPECT_EQ(m_world.Sprite(p1)->m_baseStats.m_xp, 1500u);
}

// CreateCreature builds the creature from its file near the view centre (cell (26, 21) of the
// open map: (416, 252)), names it in the area by its scripting name without the leading blanks,
// puts a body that can lie down in the back list and refuses what the creature code refuses.
TEST_F(CLUAConsoleTest, CreateCreaturePlacesNamesAndRefuses)
{
    CGameArea& area = m_world.Area();
    c().CreateCreature("cre1");
    std::vector<CGameSprite*> aGuards = SpritesOf("CRE1");
    ASSERT_EQ(aGuards.size(), 1u);
    CGameSprite* pGuard = aGuards[0];
    EXPECT_EQ(pGuard->GetArea(), &area);
    EXPECT_EQ(pGuard->GetPos(), CPoint(416, 252));
    EXPECT_EQ(pGuard->GetVertListType(), CGameObject::LIST_FRONT);
    CVariable* pNamed = Find(area.m_namedObjects, "GUARD");
    ASSERT_NE(pNamed, nullptr);
    EXPECT_EQ(pNamed->m_nValue, pGuard->m_id);

    c().CreateCreature("credead");
    std::vector<CGameSprite*> aDead = SpritesOf("CREDEAD");
    ASSERT_EQ(aDead.size(), 1u);
    EXPECT_EQ(aDead[0]->GetVertListType(), CGameObject::LIST_BACK);

    // Refused: nothing added, no name, nothing left in the table (and no leak: LeakSanitizer).
    const int nObjects = ObjectCount();
    c().CreateCreature("crebad");
    EXPECT_EQ(ObjectCount(), nObjects);
    EXPECT_TRUE(SpritesOf("CREBAD").empty());

    c().CreateCreature("nope");
    EXPECT_EQ(m_world.Shown(), (Texts { "Error File nope does not exist\n" }));
    EXPECT_EQ(ObjectCount(), nObjects);
}

// CreateItem puts the item into the first free personal slot of the first party member with
// room, in portrait order; nobody with room: nothing, and nothing shown.
TEST_F(CLUAConsoleTest, CreateItemGoesToTheFirstMemberWithRoom)
{
    const LONG p3 = m_world.Party(2);
    const LONG p4 = m_world.Party(3);
    m_world.FillInventory(m_world.Party(0));
    m_world.FillInventory(m_world.Party(1));
    m_world.FillInventory(p3, { 25 });
    m_world.EmptyInventory(p4);

    struct Case {
        const char* szName;
        short aUses[3];
        LONG idExpected;
        int nSlot;
    } aCases[] = {
        { "item1", { 1, 0, 0 }, p3, 25 },
        { "ITEM1", { 3, 2, 1 }, p4, 18 },
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.szName);
        c().CreateItem(k.szName, k.aUses[0], k.aUses[1], k.aUses[2]);
        CItem* pItem = m_world.Slot(k.idExpected, k.nSlot);
        ASSERT_NE(pItem, nullptr);
        EXPECT_EQ(pItem->GetResRef(), CResRef("ITEM1"));
        EXPECT_EQ(pItem->m_useCount1, static_cast<WORD>(k.aUses[0]));
        EXPECT_EQ(pItem->m_useCount2, static_cast<WORD>(k.aUses[1]));
        EXPECT_EQ(pItem->m_useCount3, static_cast<WORD>(k.aUses[2]));
    }
    EXPECT_EQ(m_world.Slot(p4, 19), nullptr) << "one item at most";

    for (int n = 0; n < LuaTestWorld::PARTY_SIZE; n++) {
        m_world.FillInventory(m_world.Party(n));
    }
    c().CreateItem("item1");
    EXPECT_EQ(m_world.Shown(), Texts {});

    // A missing name is shown as typed.
    c().CreateItem("nope");
    EXPECT_EQ(m_world.Shown(), (Texts { "Error File nope does not exist\n" }));
}

struct PlayedSound {
    std::string sName;
    INT nFrequency = 0;
    BOOL bFireForget = FALSE;
    INT nChannel = -1;
    void* pArea = nullptr;
    INT nVolume = 0;
    INT x = 0;
    INT y = 0;
    INT z = 0;
    int nCalls = 0;
};
PlayedSound g_played;

void RecordSound(CSound& sound, INT x, INT y, INT z)
{
    g_played.sName = static_cast<const char*>(sound.m_cResRef.GetResRef().GetResRefStr());
    g_played.nFrequency = sound.GetFrequency();
    g_played.bFireForget = sound.m_bFireForget;
    g_played.nChannel = sound.m_nChannel;
    g_played.pArea = sound.m_pArea;
    g_played.nVolume = sound.GetVolume();
    g_played.x = x;
    g_played.y = y;
    g_played.z = z;
    g_played.nCalls++;
}

// PlaySound: the WAV by name, frequency in 500-Hz units (integer division), at the pointer point
// one pixel lower; a pointer outside the viewport plays at (-1, 0).
TEST_F(CLUAConsoleTest, PlaySoundAtThePointer)
{
    LuaConsoleSetSoundHook(RecordSound);
    struct Case {
        LONG nPointerX;
        long nFrequency;
        INT nUnits;
        INT x;
        INT y;
    } aCases[] = {
        { 200, 22000, 44, 300, 211 },
        { 200, 11250, 22, 300, 211 },
        { 200, 22100, 44, 300, 211 },
        { 700, 22000, 44, -1, 0 },
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.nFrequency);
        g_played = PlayedSound();
        LuaTestWorld::SetPointer(k.nPointerX, 150);
        c().PlaySound("snd1", 50, k.nFrequency);
        EXPECT_EQ(g_played.nCalls, 1);
        EXPECT_EQ(g_played.sName, "SND1");
        EXPECT_EQ(g_played.nFrequency, k.nUnits);
        EXPECT_EQ(g_played.x, k.x);
        EXPECT_EQ(g_played.y, k.y);
        EXPECT_EQ(g_played.z, 0);
    }
    // With sound on (the mixer on the fake device): fire-and-forget, channel 0 of the visible
    // area, the volume.
    {
        FakeDirectSound fake;
        fake.Install();
        CSoundMixer& mixer = g_pTessel->cSoundMixer;
        ASSERT_TRUE(mixer.Initialize(g_pTessel->GetWnd(), 8, 21));
        g_played = PlayedSound();
        LuaTestWorld::SetPointer(200, 150);
        c().PlaySound("snd1", 50);
        mixer.CleanUp();
        EXPECT_EQ(g_played.nCalls, 1);
        EXPECT_TRUE(g_played.bFireForget);
        EXPECT_EQ(g_played.nChannel, 0);
        EXPECT_EQ(g_played.pArea, static_cast<void*>(&m_world.Area()));
        EXPECT_EQ(g_played.nVolume, 50);
        EXPECT_EQ(g_played.nFrequency, 44);
    }
    // No visible area: nothing.
    g_played = PlayedSound();
    m_world.HideVisibleArea();
    c().PlaySound("snd1");
    m_world.ShowVisibleArea();
    EXPECT_EQ(g_played.nCalls, 0);
    LuaConsoleSetSoundHook(nullptr);
}

// AddGold through the world screen: 0 does nothing, the gold never goes below 0.
TEST_F(CLUAConsoleTest, AddGoldChangesThePartyGold)
{
    struct Case {
        long nAmount;
        DWORD nGold;
    } aCases[] = { { 100, 300 }, { 0, 200 }, { -500, 0 } };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.nAmount);
        Game().m_gameSave.m_nPartyGold = 200;
        c().AddGold(k.nAmount);
        EXPECT_EQ(Game().m_gameSave.m_nPartyGold, k.nGold);
    }
}

// GetGlobal and SetGlobal in the game's table, name and scope in any case.
TEST_F(CLUAConsoleTest, GlobalVariablesAreSetAndShown)
{
    c().GetGlobal("foo", "global");
    c().SetGlobal("foo", "Global", 7);
    c().GetGlobal("FOO", "GLOBAL");
    EXPECT_EQ(m_world.Shown(), (Texts { "Global: FOO GLOBALDoes not exist", "Global: FOO GLOBAL set to 7" }));
    CVariable* pFoo = Find(Game().m_variables, "FOO");
    ASSERT_NE(pFoo, nullptr);
    EXPECT_EQ(pFoo->m_nValue, 7);
    // A second SetGlobal changes the value of the same record.
    c().SetGlobal("foo", "global", -3);
    EXPECT_EQ(Find(Game().m_variables, "FOO"), pFoo);
    EXPECT_EQ(pFoo->m_nValue, -3);
}

// The other scopes: a loaded area by name, an area not loaded, the picked creature's locals; a
// picked door or nothing picked has no table.
TEST_F(CLUAConsoleTest, VariableScopes)
{
    struct Case {
        const char* szName;
        const char* szScope;
        LONG idPicked;
        CVariableHash* pTable; // NULL: no table
        const char* szHeading;
    } aCases[] = {
        { "area", "ar0100", -1, &m_world.Area().m_variables, "Global: FOO AR0100" },
        { "not loaded", "ar9999", -1, nullptr, "Global: FOO AR9999" },
        { "locals of C7", "locals", m_world.C7(), m_world.Sprite(m_world.C7())->m_pLocalVariables,
            "Global: FOO LOCALS" },
        { "locals of a door", "locals", m_world.Door(), nullptr, "Global: FOO LOCALS" },
        { "locals of nothing", "locals", -1, nullptr, "Global: FOO LOCALS" },
    };
    for (const Case& k : aCases) {
        SCOPED_TRACE(k.szName);
        m_world.Pick(k.idPicked);
        m_world.ClearShown();
        c().SetGlobal("foo", k.szScope, 12);
        c().GetGlobal("foo", k.szScope);
        if (k.pTable == nullptr) {
            EXPECT_EQ(m_world.Shown(), (Texts { k.szHeading }));
            continue;
        }
        EXPECT_EQ(m_world.Shown(), (Texts { std::string(k.szHeading) + " set to 12" }));
        CVariable* pFoo = Find(*k.pTable, "FOO");
        ASSERT_NE(pFoo, nullptr);
        EXPECT_EQ(pFoo->m_nValue, 12);
    }
    EXPECT_EQ(Find(Game().m_variables, "FOO"), nullptr) << "no other table changed";

    // Without a visible area, LOCALS is as with nothing picked.
    m_world.Pick(m_world.C7());
    m_world.HideVisibleArea();
    m_world.ClearShown();
    c().SetGlobal("bar", "locals", 1);
    c().GetGlobal("bar", "locals");
    m_world.ShowVisibleArea();
    EXPECT_EQ(m_world.Shown(), (Texts { "Global: BAR LOCALS" }));
    EXPECT_EQ(Find(*m_world.Sprite(m_world.C7())->m_pLocalVariables, "BAR"), nullptr);
}

// A name longer than the 32 characters a variable keeps is stored and found under its first 32;
// the heading shows it whole.
TEST_F(CLUAConsoleTest, LongVariableNamesAreCutTo32Characters)
{
    const std::string sLong = "abcdefghijklmnopqrstuvwxyz0123456789wxyz"; // 40
    const std::string sCut = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    c().SetGlobal(sLong.c_str(), "global", 5);
    c().SetGlobal(sLong.c_str(), "global", 6);
    c().GetGlobal(sLong.c_str(), "global");
    EXPECT_EQ(m_world.Shown(), (Texts { "Global: " + sCut + "6789WXYZ GLOBAL set to 6" }));
    CVariable* pVariable = Find(Game().m_variables, sCut.c_str());
    ASSERT_NE(pVariable, nullptr);
    EXPECT_EQ(pVariable->m_nValue, 6);
}

// The switches: the strref display, the debug keys, the message trace, the log.
TEST_F(CLUAConsoleTest, SwitchesAndTheLog)
{
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    STR_RES str;
    c().StrrefOn();
    ASSERT_TRUE(tlk.Fetch(LuaTestWorld::HELLO_STRREF, str));
    EXPECT_EQ(std::string(static_cast<const char*>(str.szText)), "5 : Hello");
    c().StrrefOff();
    ASSERT_TRUE(tlk.Fetch(LuaTestWorld::HELLO_STRREF, str));
    EXPECT_EQ(std::string(static_cast<const char*>(str.szText)), "Hello");

    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    c().EnableCheatKeys();
    c().LogMessages();
    EXPECT_EQ(m_world.World().m_bDebugMode, 1);
    EXPECT_EQ(handler.m_nTraceMessages.load(), 1);
    c().EnableCheatKeys(0);
    c().LogMessages(0);
    EXPECT_EQ(m_world.World().m_bDebugMode, 0);
    EXPECT_EQ(handler.m_nTraceMessages.load(), 0);

    // LogSet: one entry "%s\n" with logging on (the text is no format), nothing with it off.
    c().LogSet("a%sb");
    EXPECT_EQ(m_world.LogText(), "a%sb\n");
    m_world.ClearLog();
    g_bLoggingOn = 0;
    c().LogSet("quiet");
    g_bLoggingOn = 1;
    EXPECT_EQ(m_world.LogText(), "");
}

// The water alpha is read as unsigned and limited to 255; 128 until the command is used.
TEST_F(CLUAConsoleTest, WaterAlphaIsLimitedTo255)
{
    EXPECT_EQ(COmnara::m_nWaterAlpha.load(), 128);
    struct Case {
        long nAlpha;
        LONG nStored;
    } aCases[] = { { 300, 255 }, { -1, 255 }, { 100, 100 }, { 0, 0 } };
    for (const Case& k : aCases) {
        c().SetWaterAlpha(k.nAlpha);
        EXPECT_EQ(COmnara::m_nWaterAlpha.load(), k.nStored) << k.nAlpha;
    }
    COmnara::m_nWaterAlpha = 128;
}

// AdvanceRealTime adds to the game's real-time counter.
TEST_F(CLUAConsoleTest, AdvanceRealTimeAddsTicks)
{
    const DWORD nBefore = Game().m_nRealTime;
    c().AdvanceRealTime(150);
    EXPECT_EQ(Game().m_nRealTime, nBefore + 150);
    c().AdvanceRealTime(-150);
    EXPECT_EQ(Game().m_nRealTime, nBefore);
}

// Without a visible area the creature and sound commands do nothing, and nothing fails.
TEST_F(CLUAConsoleTest, NoVisibleAreaDoesNothing)
{
    const int nObjects = ObjectCount();
    m_world.HideVisibleArea();
    c().CreateCreature("cre1");
    c().PlaySound("snd1");
    m_world.ShowVisibleArea();
    EXPECT_EQ(ObjectCount(), nObjects);
    EXPECT_EQ(Find(m_world.Area().m_namedObjects, "GUARD"), nullptr);
    EXPECT_EQ(m_world.Shown(), Texts {});
}

} // namespace
