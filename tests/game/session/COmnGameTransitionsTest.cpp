// The area transitions of a session, role by role, on one game object whose session layer the test
// scripts: the host and the client run the same transition, the test queues what the other
// machines would send (signals, demands) and reads what this machine sent. Two areas of the
// fixture's set: ZZAR02, where the party stands, and ZZAR01, the destination with the entry point
// "Gate". Time is the sleeps' own: every sleep returns at once and moves the frozen tick count on.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <strings.h>
#include <thread>
#include <vector>

#include "CAIGroup.h"
#include "CAnimationBase.h"
#include "CAreaFileTrigger.h"
#include "CAreaFixture.h"
#include "CDerivedStats.h"
#include "CGameArea.h"
#include "CGameSprite.h"
#include "CGameTrigger.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CWarningRecorder.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "GameRecordSupport.h"
#include "TisBuilder.h"
#include "win32/TestHooks.h"
#include "win32/Time.h"

namespace {

constexpr DWORD TRANSIT_HOST_ID = 10;
constexpr DWORD TRANSIT_ANA_ID = 20;
constexpr DWORD TRANSIT_TIMEOUT_SECONDS = 40;
const CPoint TRANSIT_GATE(400, 300);
constexpr WORD TRANSIT_GATE_FACING = 4;

enum class ETransitRole { HOST, CLIENT };

class COmnGameTransitionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_fx.Record().AddEntryPoint("Gate", static_cast<WORD>(TRANSIT_GATE.x),
            static_cast<WORD>(TRANSIT_GATE.y), TRANSIT_GATE_FACING);
        AddArea("ZZAR02");
        // A world map: a save writes it, and a save whose map cannot be written is refused.
        {
            CWorldMapWriter::SWorldMap wmap;
            wmap.aMaps.resize(1);
            for (const char* szArea : { "ZZAR01", "ZZAR02" }) {
                CWorldMapWriter::SArea area;
                area.sArea = szArea;
                area.nFlags = CWorldMapWriter::VISIBLE | CWorldMapWriter::REACHABLE;
                wmap.aMaps[0].aAreas.push_back(area);
            }
            std::vector<BYTE> aMap;
            std::string sError;
            ASSERT_TRUE(CWorldMapWriter::Build(wmap, aMap, sError)) << sError;
            m_fx.Set().Record("WORLDMAP", "WMP", aMap);
        }
        m_pGame = &m_fx.Build();
        ASSERT_TRUE(m_pGame->m_cWorldMap.Unmarshal(CResRef("WORLDMAP")));
        // The host's auto-save goes to the set's own folders.
        for (const char* szFolder : { "tempsave", "save", "mpsave" }) {
            std::filesystem::create_directories(m_fx.Set().Folder() + "/" + szFolder);
        }
        m_pGame->m_sTempSaveDir = CString((m_fx.Set().Folder() + "/tempsave/").c_str());
        m_pGame->m_sSaveDir = CString((m_fx.Set().Folder() + "/save/").c_str());
        m_pGame->m_sMPSaveDir = CString((m_fx.Set().Folder() + "/mpsave/").c_str());
        // Both areas are in memory before the session opens: neither role loads anything then.
        m_pDestination = m_fx.Load();
        m_pOrigin = m_pGame->LoadArea("ZZAR02");
        ASSERT_NE(m_pDestination, nullptr);
        ASSERT_NE(m_pOrigin, nullptr);
        m_pGame->SetVisibleArea(m_pOrigin->m_nAreaId);
        g_pTavrelTessel->m_cTavrelMessage.m_nClientTimeout = TRANSIT_TIMEOUT_SECONDS;
        CTestCallLog::Clear();
        PlFreezeTickCount(TRUE);
    }

    // Runs f as the game loop does, on a thread of its own (the long operations never run on the
    // main thread), whose sleeps return at once, move the frozen tick count on and take a pending
    // frame as drawn.
    void Run(const std::function<void()>& f)
    {
        std::thread t([&] {
            PlHookSleep(TRUE, [this](DWORD nMilliseconds) {
                m_nTicks += nMilliseconds;
                PlSetTickCountOffset(m_nTicks);
                g_pTessel->m_bFrameRequested = FALSE;
                g_pTessel->m_bRendering = FALSE;
                if (nMilliseconds == 60) {
                    m_nPasses++;
                }
                if (m_fnOnSleep) {
                    m_fnOnSleep();
                }
            });
            f();
            PlHookSleep(FALSE);
        });
        t.join();
    }

    void TearDown() override
    {
        PlSetTickCountOffset(0);
        PlFreezeTickCount(FALSE);
        g_nLoadScreenCount = 6;
        if (g_pTessel != nullptr) {
            g_pTessel->cNetwork.m_bSessionOpen = FALSE;
            g_pTessel->cNetwork.m_bSessionHosting = FALSE;
            g_pTessel->cNetwork.SetLocalPlayerForTest(0, -1);
        }
        m_pNet.reset();
    }

    // A second area of the set, like the fixture's own.
    void AddArea(const std::string& sName)
    {
        AreaRecordBuilder are(sName);
        m_fx.Set().Record(sName, "ARE", are.Build());
        TisBuilder tis;
        tis.Add(TisBuilder::Seeded(1));
        m_fx.Set().Record(sName, "WED", CAreaFixture::Wed(20, 15, sName));
        m_fx.Set().Record(sName, "TIS", tis.File());
        m_fx.Set().Record(sName + "N", "WED", CAreaFixture::Wed(20, 15, sName + "N"));
        m_fx.Set().Record(sName + "N", "TIS", tis.File());
        m_fx.Set().Record(sName + "LM", "BMP", CAreaFixture::FlatBitmap(40, 30, 0xA0));
        m_fx.Set().Record(sName + "LN", "BMP", CAreaFixture::FlatBitmap(40, 30, 0x40));
        m_fx.Set().Record(sName + "HT", "BMP", CAreaFixture::FlatBitmap(80, 80, 0x80));
        m_fx.Set().Record(sName + "SR", "BMP", CAreaFixture::FlatBitmap(80, 80, 1));
    }

    // The session: this machine hosts (slot 0, id 10) or joined (slot 1, id 20); the other player
    // holds the other slot. Joining is on.
    void Open(ETransitRole role)
    {
        m_pNet = std::make_unique<CSessionNetworkDouble>();
        m_pNet->Install();
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = TRUE;
        if (role == ETransitRole::HOST) {
            net.m_bSessionHosting = TRUE;
            net.SetLocalPlayerForTest(TRANSIT_HOST_ID, 0);
            m_pNet->Host(TRANSIT_HOST_ID, "Host");
            m_pNet->SetPlayer(1, TRANSIT_ANA_ID, "Ana");
        } else {
            net.m_bSessionHosting = FALSE;
            net.SetLocalPlayerForTest(TRANSIT_ANA_ID, 1);
            m_pNet->Client(1, TRANSIT_ANA_ID, "Ana", 0, TRANSIT_HOST_ID, "Host");
        }
        m_pGame->m_multiplayerSettings.m_bJoinRequests = 1;
        for (INT n = 0; n < COMNGAME_MAXCHARACTERS; n++) {
            m_pGame->m_multiplayerSettings.m_pnCharacterControlledByPlayer[n] = TRANSIT_HOST_ID;
        }
    }
    DWORD LocalId() const { return g_pTessel->cNetwork.GetLocalPlayerID(); }

    // A living creature in the area at pt, controlled by idController; a party member in nSlot
    // (-1: none).
    CGameSprite* Creature(CGameArea* pArea, const CPoint& pt, DWORD idController, INT nSlot)
    {
        const std::vector<BYTE> a = GameRecordSupport::CreatureBytes(GameRecordSupport::Creature("ZZMEMBER"));
        CGameSprite* pSprite = new CGameSprite(a.data(), static_cast<LONG>(a.size()));
        pSprite->m_remotePlayerId = static_cast<LONG>(idController);
        if (pArea != nullptr) {
            pSprite->AddToArea(pArea, pt, 0, CGameObject::LIST_FRONT);
        }
        if (nSlot >= 0) {
            m_pGame->m_characters[nSlot] = pSprite->m_id;
            m_pGame->m_characterPortraits[nSlot] = pSprite->m_id;
            m_pGame->m_nCharacters = static_cast<SHORT>(std::max<INT>(m_pGame->m_nCharacters, nSlot + 1));
            m_pGame->m_multiplayerSettings.m_pnCharacterControlledByPlayer[nSlot] = idController;
        }
        return pSprite;
    }

    // A message the other player sends: a signal or a resource demand.
    void Signal(const char* szFrom, BYTE nType, BYTE nSignal)
    {
        m_pNet->Queue(szFrom, { 0xFF, 'S', 'S', nType, nSignal });
    }
    // The signals this machine sent, as "type signal" pairs.
    // The sends of one kind.
    size_t SendsOf(BYTE nType, BYTE nSubtype) const
    {
        size_t n = 0;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            n += send.message.size() >= 3 && send.message[1] == nType && send.message[2] == nSubtype ? 1 : 0;
        }
        return n;
    }

    std::vector<std::string> SentSignals() const
    {
        std::vector<std::string> a;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            if (send.message.size() == 5 && send.message[1] == 'S' && send.message[2] == 'S') {
                a.push_back(
                    std::string(1, static_cast<char>(send.message[3])) + static_cast<char>(send.message[4]));
            }
        }
        return a;
    }

    // The area left lies in the temporary folder.
    BOOL Written()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_fx.Set().SaveFolder())) {
            if (strcasecmp(entry.path().filename().c_str(), "ZZAR02.ARE") == 0) {
                return TRUE;
            }
        }
        return FALSE;
    }
    void RemoveWritten()
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_fx.Set().SaveFolder())) {
            if (strcasecmp(entry.path().filename().c_str(), "ZZAR02.ARE") == 0) {
                std::filesystem::remove(entry.path());
            }
        }
    }

    static CPoint Cell(const CPoint& pt) { return CPoint(pt.x / 16, pt.y / 12); }

    CAreaFixture m_fx { "ZZAR01", 20, 20 };
    COmnGame* m_pGame = nullptr;
    CGameArea* m_pDestination = nullptr;
    CGameArea* m_pOrigin = nullptr;
    std::unique_ptr<CSessionNetworkDouble> m_pNet;
    DWORD m_nTicks = 0;
    INT m_nPasses = 0;
    std::function<void()> m_fnOnSleep;
};

} // namespace

// Without a session neither transition changes anything: no loading screen, no save, nobody
// moves, nothing announced.
TEST_F(COmnGameTransitionsTest, OutsideASessionNothingChanges)
{
    CGameSprite* pMember = Creature(m_pOrigin, CPoint(100, 100), 0, 0);
    const CString sSave = m_pGame->m_sSaveGame;
    CTestCallLog::Clear();
    Run([&] { m_pGame->LeaveAreaLuaMultiplayer(pMember->m_id, 400, 300, 5, "ZZAR01", ""); });
    Run([&] { m_pGame->LeaveAreaNameMultiplayer(pMember->m_id, -1, "ZZAR01"); });
    EXPECT_EQ(pMember->GetArea(), m_pOrigin);
    EXPECT_EQ(pMember->m_pos, CPoint(100, 100));
    EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
    EXPECT_EQ(m_pGame->m_sSaveGame, sSave);
    EXPECT_TRUE(CTestCallLog::Entries().empty());
    EXPECT_EQ(m_nTicks, 0u);
}

// The host's demand window: no pass with only the host, 40 passes of 60 ms with another player
// whatever it demands (a waiting demand is taken); a client has none. Joining stays as it was.
TEST_F(COmnGameTransitionsTest, DemandWindowHasNoPassAloneAndFortyWithAnotherPlayer)
{
    const struct {
        const char* szName;
        ETransitRole role;
        BOOL bAna;
        BOOL bDemand;
        INT nPasses;
    } cases[] = {
        { "host alone", ETransitRole::HOST, FALSE, FALSE, 0 },
        { "host and a player", ETransitRole::HOST, TRUE, FALSE, 40 },
        { "host and a player's demand", ETransitRole::HOST, TRUE, TRUE, 40 },
        { "client", ETransitRole::CLIENT, TRUE, FALSE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Open(c.role);
        if (!c.bAna && c.role == ETransitRole::HOST) {
            m_pNet->SetPlayer(1, 0, "");
        }
        if (c.bDemand) {
            m_pNet->Queue("Ana", { 0xFF, 'R', 'D', 0xF2, 0x03, 6, 'Z', 'Z', 'A', 'R', '0', '1' });
        }
        m_nPasses = 0;
        INT nServed = -1;
        Run([&] { nServed = m_pGame->ServeTransitionDemands(); });
        EXPECT_EQ(nServed, c.nPasses);
        EXPECT_EQ(m_nPasses, c.nPasses);
        EXPECT_EQ(m_pNet->Waiting("Ana"), 0u);
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bStatusB, 0);
        m_pNet.reset();
    }
}

// The Lua transition on each role: the creature this machine controls stands on the cell of the
// point, facing as asked, selected; the host writes the area left back once and releases the
// client after its signal, a client signals and is released. The loading picture is the named one
// (the marker is the picture count, 16 in the expansion) or a random stock one; a dead creature
// whose animation lies down arrives on the back list; one controlled elsewhere stays.
TEST_F(COmnGameTransitionsTest, LuaTransitionMovesTheCreatureOnEveryRole)
{
    const struct {
        const char* szName;
        ETransitRole role;
        BOOL bDead;
        BOOL bOurs;
        const char* szPicture;
        BYTE nPictureCount;
    } cases[] = {
        { "host", ETransitRole::HOST, FALSE, TRUE, "", 6 },
        { "client", ETransitRole::CLIENT, FALSE, TRUE, "ZZPIC", 16 },
        { "host, dead", ETransitRole::HOST, TRUE, TRUE, "ZZPIC", 6 },
        { "client, another's creature", ETransitRole::CLIENT, FALSE, FALSE, "", 16 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Open(c.role);
        g_nLoadScreenCount = c.nPictureCount;
        m_pOrigin->m_bLeaveSaved = 0;
        RemoveWritten();
        CGameSprite* pSprite = Creature(m_pOrigin, CPoint(100, 100), c.bOurs ? LocalId() : 99, -1);
        if (c.bDead) {
            pSprite->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
        }
        m_pGame->m_loadingScreenResRef = CResRef("ZZOLD");
        if (c.role == ETransitRole::HOST) {
            Signal("Ana", 'S', '3');
        } else {
            Signal("Host", 'C', '4');
        }
        CTestCallLog::Clear();

        Run([&] { m_pGame->LeaveAreaLuaMultiplayer(pSprite->m_id, 400, 300, 5, "ZZAR01", c.szPicture); });

        if (c.bOurs) {
            EXPECT_EQ(pSprite->GetArea(), m_pDestination);
            EXPECT_EQ(Cell(pSprite->m_pos), Cell(CPoint(400, 300)));
            EXPECT_EQ(pSprite->m_nDirection, 5);
            EXPECT_EQ(pSprite->m_listType,
                c.bDead && pSprite->GetAnimation() != nullptr && pSprite->GetAnimation()->CanLieDown()
                    ? CGameObject::LIST_BACK
                    : CGameObject::LIST_FRONT);
        } else {
            EXPECT_EQ(pSprite->GetArea(), m_pOrigin);
        }
        const BOOL bWritten = c.role == ETransitRole::HOST && c.bOurs;
        EXPECT_EQ(m_pOrigin->m_bLeaveSaved, bWritten ? 1 : 0);
        EXPECT_EQ(Written(), bWritten == TRUE);
        if (c.szPicture[0] != '\0') {
            EXPECT_EQ(m_pGame->m_nLoadingScreen, c.nPictureCount);
            EXPECT_EQ(m_pGame->m_loadingScreenResRef, CResRef(c.szPicture));
        } else {
            EXPECT_LT(m_pGame->m_nLoadingScreen, c.nPictureCount);
            EXPECT_EQ(m_pGame->m_loadingScreenResRef, CResRef("ZZOLD"));
        }
        if (c.role == ETransitRole::HOST) {
            EXPECT_EQ(SentSignals(), std::vector<std::string> { "C4" });
            EXPECT_EQ(m_pGame->m_multiplayerSettings.GetJoinRequestOption(), 1);
            EXPECT_EQ(SendsOf('X', 'A'), 1u);
        } else {
            EXPECT_EQ(SentSignals(), std::vector<std::string> { "S3" });
        }
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
        pSprite->RemoveFromArea();
        m_pNet.reset();
    }
}

// No wait of a transition outlives the session's rules: a client's wait for the release ends at
// the client time-out, when the session closes or when the host leaves; the host kicks a client
// that has not arrived at the time-out and stops waiting for it after a second one; a host whose
// destination does not load still releases the clients.
TEST_F(COmnGameTransitionsTest, WaitsEndAtTheTimeOutTheSessionsEndOrTheHostsDeparture)
{
    const struct {
        const char* szName;
        ETransitRole role;
        const char* szArea;
        INT nEvent; // 0 nothing, 1 the session closes, 2 the host leaves (after 5 seconds)
        DWORD nMinTicks;
        DWORD nMaxTicks;
        std::vector<DWORD> aKicks;
        std::vector<std::string> aSignals;
    } cases[] = {
        { "client, no release", ETransitRole::CLIENT, "ZZAR01", 0, TRANSIT_TIMEOUT_SECONDS * 1000,
            TRANSIT_TIMEOUT_SECONDS * 1000 + 2000, {}, { "S3" } },
        { "client, the session closes", ETransitRole::CLIENT, "ZZAR01", 1, 5000, 6000, {}, { "S3" } },
        { "client, the host leaves", ETransitRole::CLIENT, "ZZAR01", 2, 5000, 6000, {}, { "S3" } },
        { "host, a silent client", ETransitRole::HOST, "ZZAR01", 0, 2 * TRANSIT_TIMEOUT_SECONDS * 1000,
            2 * TRANSIT_TIMEOUT_SECONDS * 1000 + 2000 + 40 * 60, { TRANSIT_ANA_ID }, { "C4" } },
        { "host, no such area", ETransitRole::HOST, "ZZNONE", 0, 0, 40 * 60 + 1000, {}, { "C4" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Open(c.role);
        CGameSprite* pSprite = Creature(m_pOrigin, CPoint(100, 100), LocalId(), -1);
        const DWORD nStart = m_nTicks;
        // An area that cannot load: every slot is taken.
        std::vector<CGameArea*> aFillers;
        if (std::string(c.szArea) == "ZZNONE") {
            for (BYTE n = 0; n < COMNGAME_MAX_AREAS; n++) {
                if (m_pGame->m_gameAreas[n] == nullptr) {
                    aFillers.push_back(new CGameArea(n));
                    aFillers.back()->m_resRef = CResRef("ZZFILL");
                    m_pGame->m_gameAreas[n] = aFillers.back();
                }
            }
        }
        m_fnOnSleep = [&] {
            if (m_nTicks - nStart >= 5000 && c.nEvent == 1) {
                m_pNet->m_bSessionOpen = FALSE;
            }
            if (m_nTicks - nStart >= 5000 && c.nEvent == 2) {
                m_pNet->SetPlayer(0, 0, "");
            }
        };
        Run([&] { m_pGame->LeaveAreaLuaMultiplayer(pSprite->m_id, 400, 300, 5, c.szArea, ""); });
        m_fnOnSleep = nullptr;
        for (CGameArea* pFiller : aFillers) {
            m_pGame->m_gameAreas[pFiller->m_nAreaId] = nullptr;
            delete pFiller;
        }
        const DWORD nTicks = m_nTicks - nStart;
        EXPECT_GE(nTicks, c.nMinTicks);
        EXPECT_LE(nTicks, c.nMaxTicks);
        EXPECT_EQ(m_pNet->m_aKicks.empty(), c.aKicks.empty());
        for (DWORD id : m_pNet->m_aKicks) {
            EXPECT_EQ(id, TRANSIT_ANA_ID);
        }
        EXPECT_EQ(SentSignals(), c.aSignals);
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
        if (c.role == ETransitRole::HOST) {
            EXPECT_EQ(m_pGame->m_multiplayerSettings.GetJoinRequestOption(), 1);
        }
        pSprite->RemoveFromArea();
        m_pNet.reset();
    }
}

// SetVisibleArea keeps a slot below 12 and ignores any other value.
TEST_F(COmnGameTransitionsTest, VisibleAreaIgnoresSlotsPastTheTwelfth)
{
    for (BYTE n : { 3, 11 }) {
        m_pGame->SetVisibleArea(n);
        EXPECT_EQ(m_pGame->m_nVisibleArea, n);
    }
    for (BYTE n : { 12, 200, 255 }) {
        m_pGame->SetVisibleArea(n);
        EXPECT_EQ(m_pGame->m_nVisibleArea, 11);
    }
}

namespace {

// A travel region in the area whose destination is ZZAR01 at the named entry point.
LONG NewTravelRegion(CGameArea* pArea, const char* szEntry)
{
    CAreaFileTrigger record;
    record.m_triggerType = CGameTrigger::TRAVEL;
    std::memcpy(record.m_destArea, "ZZAR01", 6);
    std::strncpy(record.m_destEntryPoint, szEntry, sizeof(record.m_destEntryPoint));
    record.m_boundingLeft = 0;
    record.m_boundingTop = 0;
    record.m_boundingRight = 32;
    record.m_boundingBottom = 32;
    CGameTrigger* pRegion = CGameTrigger::CreateTrigger(pArea, record, nullptr, 0);
    return pRegion != nullptr ? pRegion->m_id : CGameObjectArray::INVALID_INDEX;
}

std::vector<BYTE> ReadSaveFile(const std::string& sPath)
{
    std::vector<BYTE> a;
    if (FILE* pFile = std::fopen(sPath.c_str(), "rb")) {
        BYTE buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof(buffer), pFile)) > 0) {
            a.insert(a.end(), buffer, buffer + n);
        }
        std::fclose(pFile);
    }
    return a;
}

void* FamiliarListValue(LONG id)
{
    return reinterpret_cast<void*>(static_cast<intptr_t>(id));
}

} // namespace

// Party travel on the host: the auto-save comes first (the expansion's own slot while its
// campaign runs); the host's members stand from formation place k of their slot k around the entry
// point and face its orientation, the familiar from place 0; the dead member lies on the back list,
// unselected; the area left is written back once. The player who keeps a living member outside is
// kicked when 10 seconds are left, and the host then pulls that member over, taking its slot. A
// missing entry point ends the transition after the save: nobody moves, the clients are released.
TEST_F(COmnGameTransitionsTest, PartyTravelOnTheHost)
{
    const struct {
        const char* szName;
        const char* szEntry;
        BOOL bExpansion;
    } cases[] = {
        { "entry point", "Gate", FALSE },
        { "expansion campaign", "Gate", TRUE },
        { "missing entry point", "Nowhere", FALSE },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Open(ETransitRole::HOST);
        m_pGame->m_bExpansionCampaign = c.bExpansion ? 1 : 0;
        m_pOrigin->m_bLeaveSaved = 0;
        RemoveWritten();
        m_pGame->m_nCharacters = 0;
        std::fill(std::begin(m_pGame->m_characters), std::end(m_pGame->m_characters), -1);
        m_pGame->m_lstFamiliars.RemoveAll();
        CGameSprite* pFirst = Creature(m_pOrigin, CPoint(100, 100), TRANSIT_HOST_ID, 0);
        CGameSprite* pDead = Creature(m_pOrigin, CPoint(140, 100), TRANSIT_HOST_ID, 1);
        pDead->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
        const SHORT nDeadFacing = pDead->m_nDirection;
        CGameSprite* pAnas = Creature(m_pOrigin, CPoint(180, 100), TRANSIT_ANA_ID, 2);
        CGameSprite* pFamiliar = Creature(m_pOrigin, CPoint(220, 100), TRANSIT_HOST_ID, -1);
        m_pGame->m_lstFamiliars.AddTail(FamiliarListValue(pFamiliar->m_id));
        const LONG idRegion = NewTravelRegion(m_pOrigin, c.szEntry);
        // Ana arrives late, after the kick of 10 seconds left.
        const DWORD nStart = m_nTicks;
        DWORD nFirstKick = 0;
        BOOL bArrived = FALSE;
        size_t nAnswered = 0;
        m_fnOnSleep = [&] {
            if (nFirstKick == 0 && !m_pNet->m_aKicks.empty()) {
                nFirstKick = m_nTicks - nStart;
            }
            // Ana answers the save's demands of her character slots (with an empty slot: nothing
            // changes here).
            for (; nAnswered < m_pNet->m_aSends.size(); nAnswered++) {
                const CSessionNetworkDouble::SSend& send = m_pNet->m_aSends[nAnswered];
                if (send.sName == "Ana" && send.message.size() == 5 && send.message[1] == 'P'
                    && send.message[2] == 'U') {
                    m_pNet->Queue("Ana", { 0xFF, 'P', 'u', send.message[3], send.message[4], 0 });
                }
            }
            if (m_nTicks - nStart >= 36000 && !bArrived) {
                bArrived = TRUE;
                Signal("Ana", 'S', '3');
            }
        };
        CTestCallLog::Clear();
        // The formation places as the party group gives them when the transition starts.
        const SHORT nDirection = static_cast<SHORT>(((TRANSIT_GATE_FACING + 8) * 360 / 16) % 360);
        CPoint* pOffsets = m_pGame->m_group.GetOffsets(6, nDirection, TRUE);
        ASSERT_NE(pOffsets, nullptr);

        Run([&] { m_pGame->LeaveAreaNameMultiplayer(pFirst->m_id, idRegion, "ZZAR01"); });
        m_fnOnSleep = nullptr;

        EXPECT_EQ(m_pGame->m_sSaveGame, m_pGame->GetReservedSaveName(c.bExpansion ? 3 : 0));
        // The auto-save was made before anyone moved: the game record it wrote into the temporary
        // folder has its first party member in ZZAR02.
        const std::string sSave = m_fx.Set().SaveFolder() + "/TAVREL.GAM";
        const std::vector<BYTE> aGame = ReadSaveFile(sSave);
        EXPECT_GE(aGame.size(), 180u + 352u) << sSave;
        if (aGame.size() >= 180u + 352u) {
            EXPECT_GE(aGame[0x24], 3);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&aGame[180 + 0x18]), 6), "ZZAR02");
        }
        std::filesystem::remove(sSave);
        // The save was committed to its folder under the session's save root, its party still in
        // the area it left.
        const std::string sCommitted = m_fx.Set().Folder() + "/mpsave/"
            + static_cast<const char*>(m_pGame->GetReservedSaveName(c.bExpansion ? 3 : 0)) + "/TAVREL.GAM";
        const std::vector<BYTE> aCommitted = ReadSaveFile(sCommitted);
        EXPECT_GE(aCommitted.size(), 180u + 352u) << sCommitted;
        if (aCommitted.size() >= 180u + 352u) {
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(&aCommitted[180 + 0x18]), 6), "ZZAR02");
        }
        std::filesystem::remove_all(m_fx.Set().Folder() + "/mpsave");
        std::filesystem::create_directories(m_fx.Set().Folder() + "/mpsave");
        EXPECT_EQ(SentSignals(), std::vector<std::string> { "C4" });
        EXPECT_EQ(m_pGame->m_multiplayerSettings.GetJoinRequestOption(), 1);
        EXPECT_EQ(g_pTessel->m_cProgressBar.m_bShowing, 0);
        if (c.szEntry == std::string("Nowhere")) {
            for (CGameSprite* p : { pFirst, pDead, pAnas, pFamiliar }) {
                EXPECT_EQ(p->GetArea(), m_pOrigin);
            }
            EXPECT_TRUE(m_pNet->m_aKicks.empty());
        } else {
            const CPoint cellGate = Cell(TRANSIT_GATE);
            EXPECT_EQ(pFirst->GetArea(), m_pDestination);
            EXPECT_EQ(Cell(pFirst->m_pos),
                CPoint(cellGate.x + pOffsets[0].x / 1000, cellGate.y + pOffsets[0].y / 1000));
            EXPECT_EQ(pFirst->m_nDirection, TRANSIT_GATE_FACING);
            EXPECT_TRUE(pFirst->m_bSelected);
            EXPECT_EQ(pDead->GetArea(), m_pDestination);
            EXPECT_EQ(Cell(pDead->m_pos),
                CPoint(cellGate.x + pOffsets[1].x / 1000, cellGate.y + pOffsets[1].y / 1000));
            if (pDead->GetAnimation() != nullptr && pDead->GetAnimation()->CanLieDown()) {
                EXPECT_EQ(pDead->m_listType, CGameObject::LIST_BACK);
                EXPECT_EQ(pDead->m_nDirection, nDeadFacing);
                EXPECT_FALSE(pDead->m_bSelected);
            }
            EXPECT_EQ(pFamiliar->GetArea(), m_pDestination);
            EXPECT_LE(std::abs(Cell(pFamiliar->m_pos).x - (cellGate.x + pOffsets[0].x / 1000)), 3);
            EXPECT_LE(std::abs(Cell(pFamiliar->m_pos).y - (cellGate.y + pOffsets[0].y / 1000)), 3);
            EXPECT_EQ(m_pOrigin->m_bLeaveSaved, 1);
            EXPECT_TRUE(Written());
            // Ana kept her member outside: kicked once, when 10 of the 40 seconds were left; the
            // host then took her slot and sent the member over (action 110 to the entry cell).
            EXPECT_EQ(m_pNet->m_aKicks, std::vector<DWORD> { TRANSIT_ANA_ID });
            EXPECT_GE(nFirstKick, (TRANSIT_TIMEOUT_SECONDS - 10) * 1000);
            EXPECT_LE(nFirstKick, (TRANSIT_TIMEOUT_SECONDS - 10) * 1000 + 40 * 60 + 2000);
            EXPECT_EQ(m_pGame->m_multiplayerSettings.m_pnCharacterControlledByPlayer[2], TRANSIT_HOST_ID);
            EXPECT_EQ(pAnas->m_curAction.m_actionID, CAIACTION_LEAVEAREALUA);
            EXPECT_EQ(pAnas->m_curAction.GetString1(), CString("ZZAR01"));
            EXPECT_EQ(pAnas->m_curAction.m_dest, CPoint(cellGate.x * 16, cellGate.y * 12));
        }
        delete[] pOffsets;
        for (CGameSprite* p : { pFirst, pDead, pAnas, pFamiliar }) {
            p->RemoveFromArea();
        }
        m_pGame->m_lstFamiliars.RemoveAll();
        m_pNet.reset();
    }
}

// A client's request to travel through a region is carried out only while, as the host sees it, its
// creature stands in the region's area. A client whose first request was refused (the host was busy
// with another member's travel) asks again; when that second request reaches the host after the
// party has travelled, it is refused: no second save, no second announcement, and nobody is placed
// at the entry point again (a second transition cleared every machine's orders given after the
// first). A region that is not a region, or a creature in no area, is refused too.
TEST_F(COmnGameTransitionsTest, ARegionRequestIsTakenOnlyFromTheRegionsArea)
{
    constexpr LONG ANAS_OBJECT = 700;
    constexpr LONG REGION_OBJECT = 701;
    const struct {
        const char* szName;
        // Where Ana's creature stands on the host: 0 the region's area, 1 the destination, 2 nowhere.
        int nWhere;
        // The request names the creature itself as the region.
        BOOL bNotARegion;
        int nReply;
    } cases[] = {
        { "in the region's area", 0, FALSE, 1 },
        { "already travelled", 1, FALSE, 0 },
        { "in no area", 2, FALSE, 0 },
        { "through an object that is not a region", 0, TRUE, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.szName);
        Open(ETransitRole::HOST);
        m_pGame->m_nCharacters = 0;
        std::fill(std::begin(m_pGame->m_characters), std::end(m_pGame->m_characters), -1);
        m_pGame->m_multiplayerSettings.SetPermission(1, 1, TRUE, FALSE);
        CGameArea* pAnasArea = c.nWhere == 0 ? m_pOrigin : c.nWhere == 1 ? m_pDestination : nullptr;
        CGameSprite* pHosts = Creature(m_pDestination, CPoint(200, 200), TRANSIT_HOST_ID, 0);
        CGameSprite* pAnas = Creature(pAnasArea, CPoint(100, 100), TRANSIT_ANA_ID, 1);
        const LONG idRegion = NewTravelRegion(m_pOrigin, "Gate");
        ASSERT_NE(idRegion, CGameObjectArray::INVALID_INDEX);
        m_pGame->m_cRemoteObjectArray.Add(TRANSIT_ANA_ID, ANAS_OBJECT, pAnas->m_id, FALSE);
        m_pGame->m_cRemoteObjectArray.Add(TRANSIT_HOST_ID, REGION_OBJECT, c.bNotARegion ? pAnas->m_id : idRegion, FALSE);
        const CPoint hostsPlace = pHosts->m_pos;
        const CString sSaveBefore = m_pGame->m_sSaveGame;
        // Ana has arrived and answers the demands of her character slots at once.
        Signal("Ana", 'S', '3');
        size_t nAnswered = 0;
        m_fnOnSleep = [&] {
            for (; nAnswered < m_pNet->m_aSends.size(); nAnswered++) {
                const CSessionNetworkDouble::SSend& send = m_pNet->m_aSends[nAnswered];
                if (send.sName == "Ana" && send.message.size() == 5 && send.message[1] == 'P'
                    && send.message[2] == 'U') {
                    m_pNet->Queue("Ana", { 0xFF, 'P', 'u', send.message[3], send.message[4], 0 });
                }
            }
        };
        std::vector<BYTE> request { 0xFF, 'x', 'R' };
        for (const DWORD n : { TRANSIT_ANA_ID, static_cast<DWORD>(ANAS_OBJECT), TRANSIT_HOST_ID,
                 static_cast<DWORD>(REGION_OBJECT) }) {
            for (int i = 0; i < 4; i++) {
                request.push_back(static_cast<BYTE>(n >> (8 * i)));
            }
        }
        request.push_back(6);
        request.insert(request.end(), { 'Z', 'Z', 'A', 'R', '0', '1' });
        Run([&] {
            EXPECT_TRUE(g_pTavrelTessel->m_cTavrelMessage.DispatchMessage(
                1, request.data(), static_cast<DWORD>(request.size())));
        });
        m_fnOnSleep = nullptr;

        std::vector<int> aReplies;
        for (const CSessionNetworkDouble::SSend& send : m_pNet->m_aSends) {
            if (send.sName == "Ana" && send.message.size() == 4 && send.message[1] == 'x' && send.message[2] == 'r') {
                aReplies.push_back(send.message[3]);
            }
        }
        EXPECT_EQ(aReplies, std::vector<int> { c.nReply });
        EXPECT_EQ(SendsOf('x', 'A'), c.nReply == 1 ? 1u : 0u);
        if (c.nReply == 0) {
            EXPECT_EQ(m_pGame->m_sSaveGame, sSaveBefore) << "no save";
            EXPECT_EQ(pHosts->m_pos, hostsPlace) << "the host's member is not placed again";
            EXPECT_EQ(pAnas->GetArea(), pAnasArea);
        } else {
            EXPECT_EQ(pHosts->GetArea(), m_pDestination);
            EXPECT_NE(pHosts->m_pos, hostsPlace) << "placed at the entry point";
        }
        for (CGameSprite* p : { pHosts, pAnas }) {
            if (p->GetArea() != nullptr) {
                p->RemoveFromArea();
            } else {
                delete p;
            }
        }
        m_pGame->m_cRemoteObjectArray.Clean();
        m_pNet.reset();
    }
}

// The host's auto-save made before party travel, loaded back, has the party where it stood before
// it travelled: in the area it left, at its old place, that area the visible one.
TEST_F(COmnGameTransitionsTest, TheAutoSaveBeforePartyTravelLoadsWithThePartyInTheAreaItLeft)
{
    Open(ETransitRole::HOST);
    m_pGame->m_nCharacters = 0;
    std::fill(std::begin(m_pGame->m_characters), std::end(m_pGame->m_characters), -1);
    m_pGame->m_lstFamiliars.RemoveAll();
    CGameSprite* pFirst = Creature(m_pOrigin, CPoint(100, 100), TRANSIT_HOST_ID, 0);
    CGameSprite* pSecond = Creature(m_pOrigin, CPoint(140, 100), TRANSIT_HOST_ID, 1);
    const LONG idRegion = NewTravelRegion(m_pOrigin, "Gate");
    Run([&] { m_pGame->LeaveAreaNameMultiplayer(pFirst->m_id, idRegion, "ZZAR01"); });
    ASSERT_EQ(pFirst->GetArea(), m_pDestination);
    ASSERT_EQ(pSecond->GetArea(), m_pDestination);
    const CString sSave = m_pGame->GetReservedSaveName(0);
    ASSERT_EQ(m_pGame->m_sSaveGame, sSave);

    // The running game goes; the committed auto-save is loaded in its place.
    m_pOrigin = nullptr;
    m_pDestination = nullptr;
    BOOL bLoaded = FALSE;
    Run([&] {
        m_pGame->DestroyGame(FALSE, FALSE);
        m_pGame->m_sSaveGame = sSave;
        bLoaded = m_pGame->LoadGame(FALSE, FALSE);
    });
    ASSERT_TRUE(bLoaded);
    ASSERT_EQ(m_pGame->m_nCharacters, 2);
    const CPoint aPlaces[] = { CPoint(100, 100), CPoint(140, 100) };
    for (INT n = 0; n < 2; n++) {
        SCOPED_TRACE(n);
        const LONG id = m_pGame->m_characters[n];
        CGameObject* pObject = nullptr;
        ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        CGameSprite* pMember = static_cast<CGameSprite*>(pObject);
        ASSERT_NE(pMember->GetArea(), nullptr);
        EXPECT_EQ(pMember->GetArea()->m_resRef, CResRef("ZZAR02"));
        EXPECT_EQ(pMember->m_pos, aPlaces[n]);
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    ASSERT_NE(m_pGame->GetVisibleArea(), nullptr);
    EXPECT_EQ(m_pGame->GetVisibleArea()->m_resRef, CResRef("ZZAR02"));
    Run([&] { m_pGame->DestroyGame(FALSE, FALSE); });
    std::filesystem::remove_all(m_fx.Set().Folder() + "/mpsave");
}

// Party travel on a client: only its own member moves; it waits until the host's members have
// arrived (their sprite updates, played here by the test), then signals and is released.
TEST_F(COmnGameTransitionsTest, PartyTravelOnAClientWaitsForTheOthersThenSignals)
{
    Open(ETransitRole::CLIENT);
    CGameSprite* pHosts = Creature(m_pOrigin, CPoint(100, 100), TRANSIT_HOST_ID, 0);
    CGameSprite* pMine = Creature(m_pOrigin, CPoint(140, 100), TRANSIT_ANA_ID, 1);
    const LONG idRegion = NewTravelRegion(m_pOrigin, "Gate");
    const DWORD nStart = m_nTicks;
    DWORD nSignalled = 0;
    m_fnOnSleep = [&] {
        if (m_nTicks - nStart >= 3000 && pHosts->GetArea() == m_pOrigin) {
            pHosts->m_bDeleteOnRemove = FALSE;
            pHosts->RemoveFromArea();
            pHosts->m_bDeleteOnRemove = TRUE;
            pHosts->AddToArea(m_pDestination, TRANSIT_GATE, 0, CGameObject::LIST_FRONT);
        }
        if (nSignalled == 0 && !SentSignals().empty()) {
            nSignalled = m_nTicks - nStart;
            Signal("Host", 'C', '4');
        }
    };
    Run([&] { m_pGame->LeaveAreaNameMultiplayer(pMine->m_id, idRegion, "ZZAR01"); });
    m_fnOnSleep = nullptr;
    EXPECT_EQ(pMine->GetArea(), m_pDestination);
    EXPECT_EQ(SentSignals(), std::vector<std::string> { "S3" });
    EXPECT_GE(nSignalled, 3000u);
    EXPECT_LT(nSignalled, TRANSIT_TIMEOUT_SECONDS * 1000);
    EXPECT_TRUE(m_pNet->m_aKicks.empty());
    // A client writes nothing back and saves nothing.
    EXPECT_EQ(m_pOrigin->m_bLeaveSaved, 0);
    EXPECT_EQ(SendsOf('x', 'A'), 0u);
    pHosts->RemoveFromArea();
    pMine->RemoveFromArea();
}

// The game loop runs a host's transition while the main thread draws the loading screen: every
// frame it is asked for sees a progress within its target, the last one the full bar; the waits
// sleep for real here (the host is alone, so nothing waits for long).
TEST_F(COmnGameTransitionsTest, TransitionWhileTheLoadingScreenDraws)
{
    Open(ETransitRole::HOST);
    m_pNet->SetPlayer(1, 0, "");
    CGameSprite* pSprite = Creature(m_pOrigin, CPoint(100, 100), TRANSIT_HOST_ID, -1);
    std::atomic<bool> bDone { false };
    std::thread loop([&] {
        m_pGame->LeaveAreaLuaMultiplayer(pSprite->m_id, 400, 300, 5, "ZZAR01", "");
        bDone = true;
    });
    CProgressBar& bar = g_pTessel->m_cProgressBar;
    int nFrames = 0;
    LONG nLastProgress = -1;
    LONG nLastTarget = 0;
    while (!bDone.load()) {
        if (g_pTessel->m_bFrameRequested) {
            g_pTessel->m_bRendering = TRUE;
            g_pTessel->m_bFrameRequested = FALSE;
            if (bar.m_bShowing.load() != 0) {
                nLastProgress = bar.m_nActionProgress.load();
                nLastTarget = bar.m_nActionTarget.load();
                EXPECT_LE(nLastProgress, nLastTarget);
            }
            nFrames++;
            g_pTessel->m_bRendering = FALSE;
        }
        std::this_thread::yield();
    }
    loop.join();
    EXPECT_GE(nFrames, 2);
    EXPECT_EQ(nLastProgress, nLastTarget);
    EXPECT_EQ(bar.m_bShowing.load(), 0);
    EXPECT_EQ(pSprite->GetArea(), m_pDestination);
    EXPECT_EQ(SentSignals(), std::vector<std::string> { "C4" });
    pSprite->RemoveFromArea();
}

// A client's transition on the game loop while the main thread draws the loading screen: it signals
// its arrival and waits for the host's release. The release is queued on the game loop's own thread,
// from the wait's sleeps (the network double serves one thread), as the network layer's receipt
// reaches that wait; the tick count stands still, so only the release ends the wait.
TEST_F(COmnGameTransitionsTest, AClientsWaitForTheReleaseWhileTheLoadingScreenDraws)
{
    Open(ETransitRole::CLIENT);
    CGameSprite* pSprite = Creature(m_pOrigin, CPoint(100, 100), TRANSIT_ANA_ID, -1);
    std::atomic<bool> bDone { false };
    BOOL bReleased = FALSE; // the game loop's own
    std::thread loop([&] {
        PlHookSleep(TRUE, [&](DWORD) {
            if (!bReleased && !SentSignals().empty()) {
                Signal("Host", 'C', '4');
                bReleased = TRUE;
            }
            std::this_thread::yield();
        });
        m_pGame->LeaveAreaLuaMultiplayer(pSprite->m_id, 400, 300, 5, "ZZAR01", "");
        PlHookSleep(FALSE);
        bDone = true;
    });
    CProgressBar& bar = g_pTessel->m_cProgressBar;
    int nFrames = 0;
    while (!bDone.load()) {
        if (g_pTessel->m_bFrameRequested) {
            g_pTessel->m_bRendering = TRUE;
            g_pTessel->m_bFrameRequested = FALSE;
            if (bar.m_bShowing.load() != 0) {
                EXPECT_LE(bar.m_nActionProgress.load(), bar.m_nActionTarget.load());
            }
            nFrames++;
            g_pTessel->m_bRendering = FALSE;
        }
        std::this_thread::yield();
    }
    loop.join();
    EXPECT_TRUE(bReleased);
    EXPECT_GE(nFrames, 1);
    EXPECT_EQ(bar.m_bShowing.load(), 0);
    EXPECT_EQ(pSprite->GetArea(), m_pDestination);
    EXPECT_EQ(SentSignals(), std::vector<std::string> { "S3" });
    EXPECT_EQ(m_pNet->Waiting("Host"), 0u);
    pSprite->RemoveFromArea();
}

// The session's new characters start where the first character standing in an area stands (slot
// order, empty slots and characters in no area passed over); with nobody in an area the start
// location stays and one warning says why.
TEST_F(COmnGameTransitionsTest, CharacterCreationLocationIsTheFirstCharacterInAnArea)
{
    Open(ETransitRole::HOST);
    CMultiplayerSettings& settings = m_pGame->m_multiplayerSettings;
    settings.m_sStartArea = "ZZOLD";
    settings.m_ptStartPoint = CPoint(1, 2);
    CGameSprite* pNowhere = Creature(nullptr, CPoint(0, 0), TRANSIT_HOST_ID, 1);
    {
        CWarningRecorder warnings;
        m_pGame->MultiplayerSetCharacterCreationLocation();
        EXPECT_EQ(settings.m_sStartArea, CString("ZZOLD"));
        EXPECT_EQ(settings.m_ptStartPoint, CPoint(1, 2));
        ASSERT_EQ(warnings.Warnings().size(), 1u);
        EXPECT_EQ(warnings.Warnings()[0].sExpression, "bValueSet == TRUE");
    }
    Creature(m_pDestination, CPoint(300, 240), TRANSIT_HOST_ID, 3);
    Creature(m_pOrigin, CPoint(100, 120), TRANSIT_HOST_ID, 4);
    m_pGame->MultiplayerSetCharacterCreationLocation();
    EXPECT_EQ(settings.m_sStartArea, CString("ZZAR01"));
    EXPECT_EQ(settings.m_ptStartPoint, CPoint(300, 240));
    (void)pNowhere;
}
