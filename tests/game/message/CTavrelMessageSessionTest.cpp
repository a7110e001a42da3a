// Three machines of one session in one process: a host and two clients, each a game of its own,
// joined by CSessionJoinDouble over in-memory links that lose, delay and reorder datagrams. Each
// act goes through the real senders, the message handler's pass and the session families'
// handlers, as play would, and ends with the state it changes equal on every machine. The acts
// run on the test's thread, the machines taking turns; the area change, whose waits need one
// another's answers, runs each machine on a thread of its own, one at a time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AreaRecordBuilder.h"
#include "CAreaFileTrigger.h"
#include "CAreaFixture.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CItmWriter.h"
#include "CMessageOpenDoor.h"
#include "CMessageSpriteUpdate.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CScreenChapter.h"
#include "CSessionJoinDouble.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTimerWorld.h"
#include "CVariable.h"
#include "CWorldMapWriter.h"
#include "CreBuilder.h"
#include "ItemPresets.h"
#include "SessionFixture.h"
#include "TisBuilder.h"
#include "win32/Ini.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace session_three_test {
namespace {

    constexpr int MACHINES = 3;
    const std::vector<DWORD> IDS = { 10, 20, 30 };
    const std::vector<std::string> NAMES = { "Ann", "Bob", "Cara" };
    // Each machine's own character (character slot n is machine n's).
    const char* const CHARACTERS[MACHINES] = { "DMHERO", "DMMAGE", "DMTHIEF" };
    // The second area, its entry point from the first, and the machine whose set lacks its area
    // record (it fetches it from the host when the party goes there).
    const char* const SECOND_AREA = "DMAR02";
    const char* const SECOND_ENTRY = "FromDMAR01";
    const CPoint SECOND_ENTRY_POINT(400, 300);
    constexpr WORD SECOND_ENTRY_FACING = 4;
    constexpr int WITHOUT_SECOND_AREA = 2;

    // One machine: its game folder and game, its network double.
    struct SMachine {
        std::unique_ptr<SessionFixture> pFx;
        CSessionNetworkDouble net;
        CTavrelTessel* pApp = nullptr;
        COmnGame* pGame = nullptr;
        CGameArea* pArea = nullptr;
        std::array<CGameSprite*, MACHINES> apCharacters {};
        CGameDoor* pDoor = nullptr; // the host's
        CGameTrigger* pExit = nullptr; // the host's travel region into the second area
    };

    // What the acts change, as one machine's world holds it.
    struct SWorld {
        std::vector<std::pair<LONG, LONG>> aPositions; // each character's cell
        std::vector<std::string> aAreas; // each character's area
        std::vector<std::string> aBackpack; // the host's character's backpack, slot by slot
        bool bDoorOpen = false;
        LONG nChapter = -1;
        DWORD nTime = 0;
        std::string sArea; // the area in view
        bool operator==(const SWorld& o) const
        {
            return aPositions == o.aPositions && aAreas == o.aAreas && aBackpack == o.aBackpack
                && bDoorOpen == o.bDoorOpen && nChapter == o.nChapter && nTime == o.nTime && sArea == o.sArea;
        }
    };

    std::ostream& operator<<(std::ostream& out, const SWorld& w)
    {
        out << "{";
        for (size_t n = 0; n < w.aPositions.size(); n++) {
            out << " " << w.aPositions[n].first << "." << w.aPositions[n].second << " in "
                << (n < w.aAreas.size() ? w.aAreas[n] : "?");
        }
        out << " | door " << (w.bDoorOpen ? "open" : "closed") << " |";
        for (const std::string& s : w.aBackpack) {
            out << " " << s;
        }
        return out << " | chapter " << w.nChapter << " | time " << w.nTime << " | " << w.sArea << " }";
    }

    class CTavrelMessageSessionTest : public ::testing::TestWithParam<int> {
    protected:
        void SetUp() override
        {
            for (int m = 0; m < MACHINES; m++) {
                SMachine& machine = m_aMachines[m];
                machine.pFx = std::make_unique<SessionFixture>("DMAR01");
                SItmFile potion;
                potion.nItemType = 9;
                potion.nFlags = 0x4;
                potion.nMaxStackAmount = 10;
                machine.pFx->Set().Record("DMPOTN", "ITM", ItemPresets::Bytes(potion));
                // A calendar for the rest's time line.
                machine.pFx->Set().Table("MONTHS", "2DA V1.0\n0\nDAYS NAME\n0 30 100\n");
                machine.pFx->Set().Table("YEARS", "2DA V1.0\n0\nVALUE\nSTARTYEAR 1300\nSTARTTIME 0\n");
                AddSecondArea(*machine.pFx, m != WITHOUT_SECOND_AREA);
                machine.pGame = &machine.pFx->Build();
                ASSERT_TRUE(machine.pGame->m_cWorldMap.Unmarshal(CResRef("WORLDMAP")));
                // The host's save before a party travels goes to the game folder's own folders.
                for (const char* szFolder : { "tempsave", "save", "mpsave" }) {
                    std::filesystem::create_directories(machine.pFx->Folder() + "/" + szFolder);
                }
                machine.pGame->m_sTempSaveDir = CString((machine.pFx->Folder() + "/tempsave/").c_str());
                machine.pGame->m_sSaveDir = CString((machine.pFx->Folder() + "/save/").c_str());
                machine.pGame->m_sMPSaveDir = CString((machine.pFx->Folder() + "/mpsave/").c_str());
                machine.pApp = g_pTavrelTessel;
                // One process holds one sound library: three games starting it for their loading
                // screens would each replace the others' device. The games here play no sound.
                WritePrivateProfileString(
                    "Program Options", "Disable Sound", "1", machine.pApp->GetIniFileName());
                machine.pArea = machine.pFx->Area().Load();
                ASSERT_NE(machine.pArea, nullptr);
                CAreaFixture::JoinLists(*machine.pArea, *machine.pGame);
                // The same characters in the same order: the same object ids on every machine.
                for (int c = 0; c < MACHINES; c++) {
                    const std::vector<BYTE> cre = CreBuilder().ScriptName(CHARACTERS[c]).Bytes();
                    CGameSprite* pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
                    ASSERT_TRUE(pSprite->IsValid());
                    machine.pGame->AddCharacterToParty(pSprite->m_id, -1);
                    pSprite->AddToArea(machine.pArea, CPoint(100 + 40 * c, 100), 0, CGameObject::LIST_FRONT);
                    machine.apCharacters[c] = pSprite;
                }
                // A door, the host's.
                CAreaFileDoor door {};
                door.m_closedRight = 100;
                door.m_closedBottom = 100;
                machine.pDoor = CGameDoor::CreateDoor(machine.pArea, &door, nullptr, 0);
                ASSERT_NE(machine.pDoor, nullptr);
                // The exit into the second area, the host's.
                CAreaFileTrigger exit {};
                exit.m_triggerType = CGameTrigger::TRAVEL;
                std::memcpy(exit.m_destArea, SECOND_AREA, strlen(SECOND_AREA));
                std::strncpy(exit.m_destEntryPoint, SECOND_ENTRY, sizeof(exit.m_destEntryPoint));
                exit.m_boundingLeft = 600;
                exit.m_boundingTop = 100;
                exit.m_boundingRight = 640;
                exit.m_boundingBottom = 140;
                machine.pExit = CGameTrigger::CreateTrigger(machine.pArea, exit, nullptr, 0);
                ASSERT_NE(machine.pExit, nullptr);
                // The game record's chapter.
                CVariable chapter;
                memcpy(chapter.m_name, static_cast<const char*>(COMNGAME_CHAPTER), COMNGAME_CHAPTER.GetLength());
                chapter.m_nValue = 1;
                ASSERT_TRUE(machine.pGame->GetVariables().AddKey(chapter));
            }
            // The session: every machine's settings give character slot n to player n, every
            // object is mapped under its controller on every machine.
            CNetworkLinkDouble::Faults faults;
            if (GetParam() != 0) {
                faults.nDropEvery = 7;
                faults.nReorderEvery = 3;
                faults.nDuplicateEvery = 5;
                faults.nDelay = 150;
                faults.nSeed = static_cast<DWORD>(GetParam());
            }
            std::vector<CSessionNetworkDouble*> apNets;
            for (SMachine& machine : m_aMachines) {
                apNets.push_back(&machine.net);
            }
            m_pJoin = std::make_unique<CSessionJoinDouble>(apNets, IDS, NAMES, faults);
            m_pJoin->m_fnServe = [this](int nWaiting) { Serve(nWaiting); };
            for (int m = 0; m < MACHINES; m++) {
                Use(m);
                SMachine& machine = m_aMachines[m];
                // The game's own session checks read the application's network object.
                CNetwork& network = machine.pApp->cNetwork;
                network.SetLocalPlayerForTest(IDS[m], m);
                network.SetHostSlotForTest(0);
                for (int p = 0; p < MACHINES; p++) {
                    network.SetPlayerForTest(p, IDS[p], NAMES[p].c_str(), TRUE);
                }
                network.m_bSessionOpen = TRUE;
                network.m_bSessionHosting = m == 0;
                machine.net.Install();
                machine.net.InstallHandler();
                for (int c = 0; c < MACHINES; c++) {
                    CGameSprite* pSprite = machine.apCharacters[c];
                    pSprite->m_remotePlayerId = static_cast<LONG>(IDS[c]);
                    pSprite->m_remoteObjectId = pSprite->m_id;
                    machine.pGame->m_cRemoteObjectArray.Add(
                        static_cast<LONG>(IDS[c]), pSprite->m_id, pSprite->m_id, FALSE);
                }
                CGameDoor* pDoor = machine.pDoor;
                pDoor->m_remotePlayerId = static_cast<LONG>(IDS[0]);
                pDoor->m_remoteObjectId = pDoor->m_id;
                machine.pGame->m_cRemoteObjectArray.Add(static_cast<LONG>(IDS[0]), pDoor->m_id, pDoor->m_id, FALSE);
                CGameTrigger* pExit = machine.pExit;
                pExit->m_remotePlayerId = static_cast<LONG>(IDS[0]);
                pExit->m_remoteObjectId = pExit->m_id;
                machine.pGame->m_cRemoteObjectArray.Add(
                    static_cast<LONG>(IDS[0]), pExit->m_id, pExit->m_id, FALSE);
                machine.pApp->m_cMessageHandler.m_lMessages.clear();
            }
            // The host's settings reach the clients as the lobby sends them.
            Use(0);
            CMultiplayerSettings& settings = m_aMachines[0].pGame->GetMultiplayerSettings();
            for (int p = 0; p < MACHINES; p++) {
                settings.SetPlayerReady(IDS[p], TRUE, FALSE);
                settings.SetCharacterControlledByPlayer(p, p, FALSE, FALSE);
                // Every permission, as the runs grant them.
                for (INT nPermission = 0; nPermission < 8; nPermission++) {
                    settings.SetPermission(p, nPermission, TRUE, FALSE);
                }
            }
            m_aMachines[0].pApp->GetTavrelMessage()->SendSettings("");
            PlHookSleep(TRUE, [](DWORD) {
                if (g_pTessel != nullptr) {
                    g_pTessel->m_bFrameRequested = FALSE;
                    g_pTessel->m_bRendering = FALSE;
                }
            });
            Settle();
            for (int m = 1; m < MACHINES; m++) {
                ASSERT_TRUE(m_aMachines[m].pGame->GetMultiplayerSettings().HasPlayerID(IDS[m])) << NAMES[m];
            }
        }

        void TearDown() override
        {
            m_pJoin.reset();
            for (int m = MACHINES - 1; m >= 0; m--) {
                Use(m);
                m_aMachines[m].pApp->cNetwork.m_bSessionOpen = FALSE;
                m_aMachines[m].pApp->cNetwork.m_bSessionHosting = FALSE;
                m_aMachines[m].net = CSessionNetworkDouble();
                m_aMachines[m].pFx.reset();
            }
            PlResetTestHooks();
        }

        // The second area in the set (its area record left out with bRecord FALSE: that machine
        // gets it from the host), and a world map of both areas (a save writes it).
        static void AddSecondArea(SessionFixture& fx, BOOL bRecord)
        {
            const std::string sName = SECOND_AREA;
            if (bRecord) {
                AreaRecordBuilder are(sName);
                are.AddEntryPoint(SECOND_ENTRY, static_cast<WORD>(SECOND_ENTRY_POINT.x),
                    static_cast<WORD>(SECOND_ENTRY_POINT.y), SECOND_ENTRY_FACING);
                fx.Set().Record(sName, "ARE", are.Build());
            }
            TisBuilder tis;
            tis.Add(TisBuilder::Seeded(2));
            fx.Set().Record(sName, "WED", CAreaFixture::Wed(20, 15, sName));
            fx.Set().Record(sName, "TIS", tis.File());
            fx.Set().Record(sName + "N", "WED", CAreaFixture::Wed(20, 15, sName + "N"));
            fx.Set().Record(sName + "N", "TIS", tis.File());
            fx.Set().Record(sName + "LM", "BMP", CAreaFixture::FlatBitmap(40, 30, 0xA0));
            fx.Set().Record(sName + "LN", "BMP", CAreaFixture::FlatBitmap(40, 30, 0x40));
            fx.Set().Record(sName + "HT", "BMP", CAreaFixture::FlatBitmap(80, 80, 0x80));
            fx.Set().Record(sName + "SR", "BMP", CAreaFixture::FlatBitmap(80, 80, 1));
            CWorldMapWriter::SWorldMap wmap;
            wmap.aMaps.resize(1);
            for (const char* szArea : { "DMAR01", SECOND_AREA }) {
                CWorldMapWriter::SArea area;
                area.sArea = szArea;
                area.nFlags = CWorldMapWriter::VISIBLE | CWorldMapWriter::REACHABLE;
                wmap.aMaps[0].aAreas.push_back(area);
            }
            std::vector<BYTE> aMap;
            std::string sError;
            ASSERT_TRUE(CWorldMapWriter::Build(wmap, aMap, sError)) << sError;
            fx.Set().Record("WORLDMAP", "WMP", aMap);
        }

        // Every machine's game loop on a thread of its own, one machine at a time, until fnDone
        // holds with every machine back in its loop: what one machine's wait needs of another's
        // wait is then given as on separate machines (see CSessionJoinDouble::RunMachines).
        BOOL RunMachines(const std::function<BOOL()>& fnDone)
        {
            CSessionJoinDouble::SMachineLoop loop;
            loop.fnThreadStart = [](int) {
                PlHookSleep(TRUE, [](DWORD) {
                    if (g_pTessel != nullptr) {
                        g_pTessel->m_bFrameRequested = FALSE;
                        g_pTessel->m_bRendering = FALSE;
                    }
                });
            };
            loop.fnEnter = [this](int m) { Use(m); };
            loop.fnPass = [this](int m) { m_aMachines[m].pApp->m_cMessageHandler.AsynchronousUpdate(); };
            loop.fnThreadEnd = [](int) { PlHookSleep(FALSE); };
            const int nBack = m_nCurrent;
            const BOOL bDone = m_pJoin->RunMachines(loop, fnDone, 200000);
            Use(nBack);
            return bDone;
        }

        // The machine whose code runs from now on: its application, game and folder.
        void Use(int m)
        {
            m_nCurrent = m;
            g_pTavrelTessel = m_aMachines[m].pApp;
            g_pTessel = m_aMachines[m].pApp;
            if (chdir(m_aMachines[m].pFx->Folder().c_str()) != 0) {
                ADD_FAILURE() << "cannot enter machine " << m << "'s folder";
            }
        }

        // A round of machine nWaiting's blocking wait: the other machines' game loops go on
        // meanwhile (their message pass serves the request), then the waiting machine does.
        void Serve(int nWaiting)
        {
            for (int m = 0; m < MACHINES; m++) {
                if (m != nWaiting) {
                    Use(m);
                    m_aMachines[m].pApp->m_cMessageHandler.AsynchronousUpdate();
                }
            }
            Use(nWaiting);
        }

        // The message pass of every machine until the network is quiet.
        void Settle()
        {
            const int nBack = m_nCurrent;
            for (int nRound = 0; nRound < 8; nRound++) {
                ASSERT_TRUE(m_pJoin->Settle());
                for (int m = 0; m < MACHINES; m++) {
                    Use(m);
                    m_aMachines[m].pApp->m_cMessageHandler.AsynchronousUpdate();
                }
            }
            Use(nBack);
        }

        SWorld World(int m)
        {
            Use(m);
            SMachine& machine = m_aMachines[m];
            SWorld w;
            for (CGameSprite* pSprite : machine.apCharacters) {
                w.aPositions.emplace_back(pSprite->m_pos.x, pSprite->m_pos.y);
                const CGameArea* pIn = pSprite->GetArea();
                w.aAreas.push_back(
                    pIn != nullptr ? static_cast<const char*>(pIn->m_resRef.GetResRefStr()) : "");
            }
            for (SHORT n = 0; n < 8; n++) {
                CItem* pItem = machine.apCharacters[0]->m_equipment.m_items[18 + n];
                w.aBackpack.push_back(
                    pItem != nullptr ? std::string(static_cast<const char*>(pItem->GetResRef().GetResRefStr())) : "-");
            }
            CVariable* pChapter = machine.pGame->GetVariables().FindKey(COMNGAME_CHAPTER);
            w.nChapter = pChapter != nullptr ? pChapter->m_nValue : -1;
            w.bDoorOpen = machine.pDoor->IsOpen() != FALSE;
            w.nTime = machine.pGame->GetWorldTimer().m_gameTime;
            CGameArea* pArea = machine.pGame->GetVisibleArea();
            w.sArea = pArea != nullptr ? static_cast<const char*>(pArea->m_resRef.GetResRefStr()) : "";
            return w;
        }

        // Every machine's world equals the host's.
        void ExpectEqualWorlds(const char* szAct)
        {
            const SWorld host = World(0);
            for (int m = 1; m < MACHINES; m++) {
                EXPECT_EQ(World(m), host) << szAct << ": " << NAMES[m] << "'s world";
            }
        }

        std::array<SMachine, MACHINES> m_aMachines;
        std::unique_ptr<CSessionJoinDouble> m_pJoin;
        int m_nCurrent = 0;
    };

} // namespace

// Acts of play between the host and two clients (walks, a door, a potion into another machine's
// character, the chapter, a clock jump asked by a client, a client's rest and the party's exit
// into a second area whose record one client lacks), over a clean link and over links that lose
// every 7th datagram, double every 5th, let every 3rd overtake the one before and delay them all
// by 150 ms (at random from a seed, on average): each act ends with the same world on the three
// machines.
TEST_P(CTavrelMessageSessionTest, ActsEndWithEqualWorlds)
{
    ExpectEqualWorlds("the start");

    // Act 1: each machine walks its own character to a cell; the others follow the update.
    for (int m = 0; m < MACHINES; m++) {
        Use(m);
        CGameSprite* pSprite = m_aMachines[m].apCharacters[m];
        pSprite->m_pos = CPoint(300 + 16 * m, 240 + 12 * m);
        m_aMachines[m].pApp->m_cMessageHandler.AddMessage(
            new CMessageSpriteUpdate(pSprite, pSprite->m_id, pSprite->m_id), FALSE);
    }
    Settle();
    ExpectEqualWorlds("the walk");
    EXPECT_EQ(World(2).aPositions[1], std::make_pair(LONG(316), LONG(252)));

    // Act 2: Bob opens the host's door: the request goes to its controller, which opens it and
    // tells every machine.
    Use(1);
    m_aMachines[1].pApp->m_cMessageHandler.AddMessage(
        new CMessageOpenDoor(TRUE, m_aMachines[1].apCharacters[1]->m_id, m_aMachines[1].pDoor->m_id), FALSE);
    Settle();
    EXPECT_TRUE(World(0).bDoorOpen);
    ExpectEqualWorlds("the door");

    // Act 3: Bob puts a potion into the host's character's backpack: the host controls it, swaps
    // while Bob waits, and the others learn the change.
    Use(1);
    CItem* pItem = new CItem(CResRef("DMPOTN"), 1, 0, 0, 0, CItem::FLAG_IDENTIFIED);
    STRREF strError = -1;
    EXPECT_TRUE(m_aMachines[1].pGame->SwapItemBackpack(0, &pItem, 20, &strError, 1, FALSE, TRUE));
    delete pItem;
    Settle();
    EXPECT_EQ(World(0).aBackpack[2], "DMPOTN");
    ExpectEqualWorlds("the potion");

    // Act 4: the host raises the chapter (no text to show here): every machine's chapter follows.
    Use(0);
    {
        CScreenChapter chapter;
        chapter.StartChapterMultiplayerHost(2, CResRef());
    }
    Settle();
    EXPECT_EQ(World(1).nChapter, 2);
    ExpectEqualWorlds("the chapter");

    // Act 5: Cara asks the host to move the clock on (as a rest does); the host jumps its clock
    // and every clock follows its synchronisation.
    Use(2);
    const DWORD nBefore = m_aMachines[2].pGame->GetWorldTimer().m_gameTime;
    EXPECT_TRUE(m_aMachines[2].pApp->GetTavrelMessage()->RequestTimeAdvance(8 * 300 * 15));
    Settle();
    EXPECT_GT(World(0).nTime, nBefore);
    ExpectEqualWorlds("the clock");

    // Act 5 again, as a rest: Cara rests; the host rests the party and announces the rest, and
    // every machine rests with it.
    Use(2);
    const DWORD nBeforeRest = World(0).nTime;
    Use(2);
    m_aMachines[2].pGame->RestParty(0xFF, 1, 0, 0, 0);
    Settle();
    EXPECT_GT(World(0).nTime, nBeforeRest);
    ExpectEqualWorlds("the rest");

    // Act 6: Bob's character takes the exit into DMAR02. The host saves, announces the move and
    // serves the area demands; every machine loads the area and moves the characters it controls
    // to the entry point, Cara fetching the area record her set lacks from the host while she
    // loads; the machines meet at the transition's barrier. The waits of the three machines need
    // one another's answers, so each machine runs on a thread of its own for the act.
    ASSERT_FALSE(m_aMachines[WITHOUT_SECOND_AREA].pFx->Exists("temp/DMAR02.ARE"));
    // First the rest's sequence ends, as the host's world tick ends it once every client has
    // signalled its rest over: the world runs again on every machine (a paused host refuses moves).
    Use(0);
    m_aMachines[0].pFx->World().CheckSequenceEnd();
    Settle();
    for (int m = 0; m < MACHINES; m++) {
        EXPECT_FALSE(m_aMachines[m].pFx->World().m_bPaused) << NAMES[m] << "'s world";
    }
    Use(1);
    CTavrelMessage& bobs = *m_aMachines[1].pApp->GetTavrelMessage();
    EXPECT_EQ(bobs.SendLeaveAreaNameRequestToServer(
                  m_aMachines[1].apCharacters[1]->m_id, m_aMachines[1].pExit->m_id, SECOND_AREA),
        CTavrelMessage::LEAVEAREA_PENDING);
    const BOOL bArrived = RunMachines([this] {
        if (!m_pJoin->Quiet()) {
            return FALSE;
        }
        for (int m = 0; m < MACHINES; m++) {
            for (const std::string& sIn : World(m).aAreas) {
                if (sIn != SECOND_AREA) {
                    return FALSE;
                }
            }
        }
        return TRUE;
    });
    EXPECT_TRUE(bArrived) << "the party did not arrive in " << SECOND_AREA << " on every machine";
    Settle();
    ExpectEqualWorlds("the exit");
    // Around the entry point, in the formation of the arrival.
    for (const std::pair<LONG, LONG>& pos : World(0).aPositions) {
        EXPECT_LE(std::abs(pos.first - SECOND_ENTRY_POINT.x), 6 * 16) << pos.first << "." << pos.second;
        EXPECT_LE(std::abs(pos.second - SECOND_ENTRY_POINT.y), 6 * 12) << pos.first << "." << pos.second;
    }
    EXPECT_EQ(World(0).aAreas, std::vector<std::string>(MACHINES, SECOND_AREA));
    EXPECT_EQ(World(0).sArea, SECOND_AREA);
    // Cara's copy of the area record is the host's, fetched while she loaded (her own character
    // stands at its entry point, which only that record holds).
    EXPECT_TRUE(m_aMachines[WITHOUT_SECOND_AREA].pFx->Exists("temp/DMAR02.ARE"));
    // The host granted Bob's move: his poll collects its answer.
    Use(1);
    EXPECT_EQ(bobs.SendLeaveAreaNameRequestToServer(
                  m_aMachines[1].apCharacters[1]->m_id, m_aMachines[1].pExit->m_id, SECOND_AREA),
        CTavrelMessage::LEAVEAREA_DONE);

    if (GetParam() != 0) {
        for (int c = 1; c < MACHINES; c++) {
            EXPECT_GT(m_pJoin->Link(c).m_nLost, 0u) << NAMES[c] << "'s link lost nothing";
            EXPECT_GT(m_pJoin->Link(c).m_nSwapped, 0u) << NAMES[c] << "'s link reordered nothing";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Links, CTavrelMessageSessionTest, ::testing::Values(0, 85),
    [](const ::testing::TestParamInfo<int>& info) { return info.param == 0 ? std::string("Clean") : "Faulty"; });

} // namespace session_three_test
