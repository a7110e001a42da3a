// The session services of the lobby's road: the settings requests and announcements with their
// senders' rights, the signal queue and its checks, a character slot's data both ways and the
// transfer of the host's resources, each refusing what a peer may not send with one log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "CGameSaveCharacter.h"
#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkTableOverride.h"
#include "CreBuilder.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace lobby_services_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;

    std::vector<BYTE> Packet(BYTE nType, BYTE nSubtype, std::vector<BYTE> body = {})
    {
        std::vector<BYTE> message { 0xFF, nType, nSubtype };
        message.insert(message.end(), body.begin(), body.end());
        return message;
    }

    void PutDword(std::vector<BYTE>& v, DWORD n)
    {
        for (int i = 0; i < 4; i++) {
            v.push_back(static_cast<BYTE>(n >> (8 * i)));
        }
    }

    // An 'R','D' body: the type, then the name's characters.
    std::vector<BYTE> Demand(DWORD nType, const std::string& sName)
    {
        std::vector<BYTE> body;
        PutDword(body, nType);
        body.insert(body.end(), sName.begin(), sName.end());
        return Packet('R', 'D', body);
    }

    // An 'R','R': n, the name, the type, d and the data; nLength stands in for n when not negative.
    std::vector<BYTE> Reply(
        const std::string& sName, DWORD nType, const std::vector<BYTE>& data, int nLength = -1)
    {
        std::vector<BYTE> body { static_cast<BYTE>(nLength >= 0 ? nLength : static_cast<int>(sName.size())) };
        body.insert(body.end(), sName.begin(), sName.end());
        PutDword(body, nType);
        PutDword(body, static_cast<DWORD>(data.size()));
        body.insert(body.end(), data.begin(), data.end());
        return Packet('R', 'R', body);
    }

    class CTavrelMessageLobbyTest : public ::testing::Test {
    protected:
        void SetUp() override { m_pGame = &m_fx.Build(); }
        void TearDown() override { PlResetTestHooks(); }

        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        // This machine is Ana in slot 1; the host holds slot 0, Bob slot 2.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        CMultiplayerSettings& Settings() { return m_pGame->GetMultiplayerSettings(); }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // The sends of one kind.
        std::vector<CSessionNetworkDouble::SSend> Sends(BYTE nType, BYTE nSubtype) const
        {
            std::vector<CSessionNetworkDouble::SSend> sends;
            for (const auto& s : m_net.m_aSends) {
                if (!s.bRaw && s.message[1] == nType && s.message[2] == nSubtype) {
                    sends.push_back(s);
                }
            }
            return sends;
        }
        // A creature of that script name in the character slot.
        LONG FillSlot(INT nSlot, const std::string& sScriptName)
        {
            const std::vector<BYTE> cre = CreBuilder().ScriptName(sScriptName).Bytes();
            CGameSprite* pSprite = new CGameSprite(cre.data(), static_cast<LONG>(cre.size()));
            EXPECT_TRUE(pSprite->IsValid());
            m_pGame->SetCharacterSlot(nSlot, pSprite->m_id);
            return pSprite->m_id;
        }
        std::string SlotScriptName(INT nSlot)
        {
            const LONG id = m_pGame->GetCharacterSlot(nSlot);
            CGameObject* pObject = nullptr;
            if (id == -1
                || m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE)
                    != CGameObjectArray::SUCCESS) {
                return "";
            }
            const std::string sName(
                static_cast<const char*>(static_cast<CGameSprite*>(pObject)->GetScriptName()));
            m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
            return sName;
        }

        SessionFixture m_fx;
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// Each request and announcement is taken only from the slot that may send it, with its exact
// size and values in range; anything else is one log line and no change. An accepted request
// changes the host's settings through their setter.
TEST_F(CTavrelMessageLobbyTest, RequestsAndAnnouncementsAreTakenOnlyFromTheirSenders)
{
    struct SCase {
        const char* szName;
        BOOL bHost;
        std::function<void()> fnSetUp;
        INT nSlot;
        std::vector<BYTE> message;
        BOOL bResult;
        std::function<bool()> fnChanged; // the change an accepted message makes
    };
    CMultiplayerSettings& s = Settings();
    const auto none = [] {};
    const auto leader = [&] { s.SetPermission(1, CMultiplayerSettings::PERMISSION_LEADER, TRUE, FALSE); };
    const SCase aCases[] = {
        { "ready, own id", TRUE, none, 1, Packet('M', 'y', { 20, 0, 0, 0, 1 }), TRUE,
            [&] { return s.HasPlayerID(ID_ANA) != 0; } },
        { "ready, another's id", TRUE, none, 1, Packet('M', 'y', { 30, 0, 0, 0, 1 }), FALSE,
            [&] { return s.HasPlayerID(ID_BOB) != 0; } },
        { "ready, another's id, a leader", TRUE, leader, 1, Packet('M', 'y', { 30, 0, 0, 0, 1 }), TRUE,
            [&] { return s.HasPlayerID(ID_BOB) != 0; } },
        { "ready, an unknown id, a leader", TRUE, leader, 1, Packet('M', 'y', { 99, 0, 0, 0, 1 }), FALSE,
            [&] { return s.HasPlayerID(99) != 0; } },
        { "ready, short", TRUE, none, 1, Packet('M', 'y', { 20, 0, 0, 0 }), FALSE,
            [&] { return s.HasPlayerID(ID_ANA) != 0; } },
        { "ready, long", TRUE, none, 1, Packet('M', 'y', { 20, 0, 0, 0, 1, 0 }), FALSE,
            [&] { return s.HasPlayerID(ID_ANA) != 0; } },
        { "ready on a client", FALSE, none, 0, Packet('M', 'y', { 10, 0, 0, 0, 1 }), FALSE,
            [&] { return s.HasPlayerID(ID_HOST) != 0; } },
        { "character ready, controller", TRUE, none, 1, Packet('M', 'r', { 2, 0, 0, 0, 1 }), TRUE,
            [&] { return s.GetCharacterReady(2) != 0; } },
        { "character ready, not the controller", TRUE, none, 1, Packet('M', 'r', { 3, 0, 0, 0, 1 }), FALSE,
            [&] { return s.GetCharacterReady(3) != 0; } },
        { "character ready, slot 9", TRUE, none, 1, Packet('M', 'r', { 9, 0, 0, 0, 1 }), FALSE,
            [&] { return false; } },
        { "control, not a leader", TRUE, none, 1, Packet('M', 'c', { 3, 0, 0, 0, 30, 0, 0, 0, 1, 0 }), FALSE,
            [&] { return s.m_pnCharacterControlledByPlayer[3] == ID_BOB; } },
        { "control, a leader", TRUE, leader, 1, Packet('M', 'c', { 3, 0, 0, 0, 30, 0, 0, 0, 1, 0 }), TRUE,
            [&] { return s.m_pnCharacterControlledByPlayer[3] == ID_BOB; } },
        { "control, a leader, slot 6", TRUE, leader, 1, Packet('M', 'c', { 6, 0, 0, 0, 30, 0, 0, 0, 1, 0 }),
            FALSE, [&] { return false; } },
        { "control, short", TRUE, leader, 1, Packet('M', 'c', { 3, 0, 0, 0, 30, 0, 0, 0, 1 }), FALSE,
            [&] { return s.m_pnCharacterControlledByPlayer[3] == ID_BOB; } },
        { "status, controller", TRUE, none, 1, Packet('M', 's', { 2, 0, 8 }), TRUE,
            [&] { return s.GetCharacterStatus(2) == CMultiplayerSettings::CHARSTATUS_CREATING; } },
        { "status, signal 13", TRUE, none, 1, Packet('M', 's', { 2, 0, 13 }), FALSE,
            [&] { return s.GetCharacterStatus(2) != CMultiplayerSettings::CHARSTATUS_EMPTY; } },
        { "status, not the controller", TRUE, none, 1, Packet('M', 's', { 3, 0, 8 }), FALSE,
            [&] { return s.GetCharacterStatus(3) != CMultiplayerSettings::CHARSTATUS_EMPTY; } },
        { "lock on the host", TRUE, none, 1, Packet('M', 'l', { 1 }), FALSE,
            [&] { return s.m_bArbitrationLockStatus != 0; } },
        { "lock from the host", FALSE, none, 0, Packet('M', 'l', { 1 }), TRUE,
            [&] { return s.m_bArbitrationLockStatus == 1; } },
        { "lock from a client's slot", FALSE, none, 2, Packet('M', 'l', { 1 }), FALSE,
            [&] { return s.m_bArbitrationLockStatus != 0; } },
        { "lock of 2", FALSE, none, 0, Packet('M', 'l', { 2 }), FALSE,
            [&] { return s.m_bArbitrationLockStatus != 0; } },
        { "game loaded from the host", FALSE, none, 0, Packet('M', 'a', { 0 }), TRUE,
            [&] { return s.m_bGameLoaded == 0; } },
        { "game loaded, long", FALSE, none, 0, Packet('M', 'a', { 0, 0 }), FALSE,
            [&] { return s.m_bGameLoaded == 0; } },
        { "game loaded from a client's slot", FALSE, none, 2, Packet('M', 'a', { 0 }), FALSE,
            [&] { return s.m_bGameLoaded == 0; } },
        { "server signal on the host", TRUE, none, 1, Packet('S', 'S', { 'S', 'A' }), TRUE,
            [&] { return Layer().m_nSignalQueueEnd == 1; } },
        { "client signal on the host", TRUE, none, 1, Packet('S', 'S', { 'C', 'A' }), FALSE,
            [&] { return Layer().m_nSignalQueueEnd != 0; } },
        { "host's signal on a client", FALSE, none, 0, Packet('S', 'S', { 'C', '@' }), TRUE,
            [&] { return Layer().m_nSignalQueueEnd == 1; } },
        { "host's signal from a client's slot", FALSE, none, 2, Packet('S', 'S', { 'C', '@' }), FALSE,
            [&] { return Layer().m_nSignalQueueEnd != 0; } },
        { "signal, short", TRUE, none, 1, Packet('S', 'S', { 'S' }), FALSE,
            [&] { return Layer().m_nSignalQueueEnd != 0; } },
        { "slot data from neither host nor controller", FALSE, none, 2, Packet('P', 'd', { 2, 0, 0 }), FALSE,
            [&] { return false; } },
        { "slot demand, slot 9", TRUE, none, 1, Packet('P', 'D', { 9, 0 }), FALSE, [&] { return false; } },
        { "slot demand, long", TRUE, none, 1, Packet('P', 'D', { 2, 0, 0 }), FALSE, [&] { return false; } },
        { "resource demand, short", TRUE, none, 1, Packet('R', 'D', { 0xF2, 3, 0 }), FALSE,
            [&] { return false; } },
        { "resource demand on a client", FALSE, none, 0, Demand(1010, "DMAR01"), FALSE,
            [&] { return false; } },
    };
    for (const SCase& c : aCases) {
        c.bHost ? Host() : Client();
        Settings().Reset();
        Settings().m_pnCharacterControlledByPlayer[2] = c.bHost ? ID_ANA : ID_HOST;
        Layer().RemoveSignals('S', 'A');
        Layer().RemoveSignals('C', 'A');
        Layer().RemoveSignals('C', '@');
        c.fnSetUp();
        m_net.m_aSends.clear();
        ErrLogCapture log;
        EXPECT_EQ(Dispatch(c.nSlot, c.message), c.bResult) << c.szName;
        EXPECT_EQ(log.NewLines(), c.bResult ? 0 : 1) << c.szName << ": " << log.NewText();
        EXPECT_EQ(c.fnChanged(), c.bResult != 0) << c.szName;
        // An accepted settings request ends with the settings sent to everybody.
        if (c.bHost && c.bResult && c.message[1] == 'M') {
            EXPECT_FALSE(Sends('M', 'S').empty()) << c.szName;
        }
    }
}

// The requests leave a client for the host with their bodies; outside a client's session, or
// without a host, nothing is sent.
TEST_F(CTavrelMessageLobbyTest, ClientRequestsAndHostAnnouncementsGoToTheirAddressees)
{
    Client();
    EXPECT_TRUE(Layer().SettingsPlayerReadySet(ID_ANA, TRUE));
    EXPECT_TRUE(Layer().SettingsCharacterReadySet(4, FALSE));
    EXPECT_TRUE(Layer().SendSignal(CTavrelMessage::SIGNAL_SERVER, 'A'));
    EXPECT_FALSE(Layer().SettingsGameLoaded(1)); // a host's announcement
    ASSERT_EQ(m_net.m_aSends.size(), 3u);
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('M', 'y', { 20, 0, 0, 0, 1 }));
    EXPECT_EQ(m_net.m_aSends[1].message, Packet('M', 'r', { 4, 0, 0, 0, 0 }));
    EXPECT_EQ(m_net.m_aSends[2].message, Packet('S', 'S', { 'S', 'A' }));
    for (const auto& send : m_net.m_aSends) {
        EXPECT_EQ(send.sName, "Host");
        EXPECT_EQ(send.dwFlags, 0x200u);
    }

    Host();
    EXPECT_FALSE(Layer().SettingsPlayerReadySet(ID_HOST, TRUE));
    EXPECT_TRUE(Layer().SettingsArbitrationLockStatus(1));
    EXPECT_TRUE(Layer().SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, 'B'));
    ASSERT_EQ(m_net.m_aSends.size(), 2u);
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('M', 'l', { 1 }));
    EXPECT_EQ(m_net.m_aSends[1].message, Packet('S', 'S', { 'C', 'B' }));
    for (const auto& send : m_net.m_aSends) {
        EXPECT_EQ(send.sName, "");
        EXPECT_EQ(send.dwFlags, 0x300u);
    }

    m_net.m_bSessionOpen = FALSE;
    m_net.m_aSends.clear();
    EXPECT_FALSE(Layer().SendSignal(CTavrelMessage::SIGNAL_ALL_CLIENTS, 'B'));
    EXPECT_FALSE(Layer().SettingsArbitrationLockStatus(1));
    EXPECT_TRUE(m_net.m_aSends.empty());
}

// The host waits for every client: each check takes one waiting signal of the first missing
// player; the last one completes it and empties the queue of that signal. A silent player is the
// one removed. A host alone is complete at once.
TEST_F(CTavrelMessageLobbyTest, SignalChecksTakeOneSignalAtATimeAndKickTheSilentPlayer)
{
    Host();
    CTavrelMessage& layer = Layer();
    EXPECT_TRUE(layer.OnSignal(1, Packet('S', 'S', { 'S', 'Z' }).data(), 5)); // another value stays
    m_net.Queue("Ana", Packet('S', 'S', { 'S', 'A' }));
    EXPECT_EQ(layer.CheckSignal('S', 'A'), FALSE); // Ana's taken into the queue
    EXPECT_EQ(m_net.Waiting("Ana"), 0u);
    EXPECT_EQ(layer.CheckSignal('S', 'A'), FALSE); // Bob has sent nothing
    EXPECT_EQ(layer.KickPlayersWithoutSignal('S', 'A'), TRUE);
    EXPECT_EQ(m_net.m_aKicks, std::vector<DWORD>({ ID_BOB }));
    m_net.Queue("Bob", Packet('S', 'S', { 'S', 'A' }));
    EXPECT_EQ(layer.CheckSignal('S', 'A'), FALSE);
    EXPECT_EQ(layer.CheckSignal('S', 'A'), TRUE);
    EXPECT_EQ(layer.m_nSignalQueueStart, 0);
    EXPECT_EQ(layer.m_nSignalQueueEnd, 1); // only the 'Z'
    EXPECT_EQ(layer.m_nSignalQueueSignal[0], 'Z');

    // Alone: complete at once, and the other value goes too when asked for.
    m_net.SetPlayer(1, 0, "");
    m_net.SetPlayer(2, 0, "");
    EXPECT_EQ(layer.CheckSignal('S', 'Z'), TRUE);
    EXPECT_EQ(layer.m_nSignalQueueEnd, 0);

    // The queue holds 23 entries; the 24th is dropped with one log line.
    m_net.SetPlayer(1, ID_ANA, "Ana");
    for (int n = 0; n < 23; n++) {
        EXPECT_TRUE(layer.OnSignal(1, Packet('S', 'S', { 'S', static_cast<BYTE>('a' + n) }).data(), 5)) << n;
    }
    ErrLogCapture log;
    EXPECT_FALSE(layer.OnSignal(1, Packet('S', 'S', { 'S', '!' }).data(), 5));
    EXPECT_EQ(log.NewLines(), 1);
    EXPECT_EQ(layer.m_nSignalQueueSignal[22], 'a' + 22);
    layer.RemoveSignals('S', 'a');
    EXPECT_EQ(layer.m_nSignalQueueEnd, 22);
    EXPECT_EQ(layer.m_nSignalQueueSignal[0], 'b');
    for (int n = 1; n < 23; n++) {
        layer.RemoveSignals('S', static_cast<BYTE>('a' + n));
    }
    EXPECT_EQ(layer.m_nSignalQueueEnd, 0);
    m_net.m_bSessionOpen = FALSE;
    EXPECT_EQ(layer.CheckSignal('S', 'A'), 255);
    EXPECT_EQ(layer.KickPlayersWithoutSignal('S', 'A'), 255);
}

// A client's blocking wait for the host's signal: it ends when the signal arrives (here after two
// rounds) or when the session closes; each empty round asks for a frame and sleeps 60 ms.
TEST_F(CTavrelMessageLobbyTest, WaitForSignalEndsWithTheSignalOrTheSessionsClose)
{
    for (BOOL bArrives : { TRUE, FALSE }) {
        Client();
        int nSleeps = 0;
        PlHookSleep(TRUE, [&](DWORD) {
            if (++nSleeps == 2) {
                if (bArrives) {
                    m_net.Queue("Host", Packet('S', 'S', { 'C', '@' }));
                } else {
                    m_net.m_bSessionOpen = FALSE;
                }
            }
        });
        PlClearHookedSleeps();
        EXPECT_EQ(Layer().WaitForSignal('C', '@'), bArrives) << bArrives;
        EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 60, 60 })) << bArrives;
        EXPECT_EQ(m_net.m_nFrameRequests, 2) << bArrives;
        EXPECT_EQ(Layer().m_nSignalQueueEnd, 0) << bArrives; // consumed on completion
        PlHookSleep(FALSE);
    }
}

// A slot's character travels from the host to a client: the demand is answered with the party
// record and the creature data, which fill the client's slot with a new creature. A reply whose
// lengths do not add up, or whose creature data the reader refuses, changes nothing; an empty
// reply empties the slot.
TEST_F(CTavrelMessageLobbyTest, ASlotsCharacterTravelsAndABrokenOneChangesNothing)
{
    Host();
    const LONG idHost = FillSlot(1, "Tarn");
    {
        CGameObject* pObject = nullptr;
        ASSERT_EQ(
            m_pGame->m_cObjectArray.GetShare(idHost, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        static_cast<CGameSprite*>(pObject)->SetResRef(CResRef("RPLAYER1"));
        m_pGame->m_cObjectArray.ReleaseShare(idHost, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
    ASSERT_TRUE(Dispatch(1, Packet('P', 'D', { 1, 0 })));
    ASSERT_EQ(Sends('P', 'd').size(), 1u);
    const std::vector<BYTE> reply = Sends('P', 'd')[0].message;
    EXPECT_EQ(Sends('P', 'd')[0].sName, "Ana");
    EXPECT_EQ(reply[3], 1);
    EXPECT_EQ(reply[5], 1); // valid

    Client();
    m_pGame->ClearCharacterSlot(1);
    const LONG idOther = FillSlot(1, "Other");
    std::vector<BYTE> truncated(reply.begin(), reply.end() - 1);
    std::vector<BYTE> longer = reply;
    longer.push_back(0);
    std::vector<BYTE> bigCreature = reply;
    bigCreature[3 + 3 + 8] += 1; // the record's creature data size
    std::vector<BYTE> badCreature = reply;
    badCreature[3 + 3 + 352] ^= 0x55; // the creature data's signature
    std::vector<BYTE> movedCreature = reply;
    movedCreature[3 + 3 + 4] += 1; // the record's creature data offset
    struct SCase {
        const char* szName;
        INT nSlot;
        const std::vector<BYTE>& message;
    };
    for (const SCase& c : { SCase { "truncated", 0, truncated }, SCase { "a byte more", 0, longer },
             SCase { "creature size", 0, bigCreature }, SCase { "creature data", 0, badCreature },
             SCase { "creature offset", 0, movedCreature }, SCase { "from Bob", 2, reply } }) {
        ErrLogCapture log;
        EXPECT_FALSE(Dispatch(c.nSlot, c.message)) << c.szName;
        EXPECT_EQ(log.NewLines(), 1) << c.szName;
        EXPECT_EQ(m_pGame->GetCharacterSlot(1), idOther) << c.szName;
    }
    ASSERT_TRUE(Dispatch(0, reply));
    EXPECT_NE(m_pGame->GetCharacterSlot(1), idOther);
    EXPECT_NE(m_pGame->GetCharacterSlot(1), -1);
    EXPECT_EQ(SlotScriptName(1), "Tarn");
    // The creature keeps the name as the record carries it, with the replaced character beside it,
    // and writes the same record part again.
    {
        const LONG id = m_pGame->GetCharacterSlot(1);
        CGameObject* pObject = nullptr;
        ASSERT_EQ(m_pGame->m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE),
            CGameObjectArray::SUCCESS);
        CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
        EXPECT_STREQ(static_cast<const char*>(pSprite->m_resRef.GetResRefStr()), "*PLAYER1");
        EXPECT_EQ(pSprite->m_cFirstResRefChar, 'R');
        CGameSaveCharacter record;
        pSprite->MarshalSaveCharacter(&record, TRUE);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(record.m_creatureResRef), 8), "*PLAYER1");
        EXPECT_EQ(record.m_nResRefFirstChar, 'R');
        m_pGame->m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }

    // The host's slot went empty: so does the client's; its settings no longer call it filled, so
    // it asks nothing.
    m_net.m_aSends.clear();
    Settings().m_pnCharacterStatus[1] = CMultiplayerSettings::CHARSTATUS_EMPTY;
    ASSERT_TRUE(Dispatch(0, Packet('P', 'd', { 1, 0, 0 })));
    EXPECT_EQ(m_pGame->GetCharacterSlot(1), -1);
    EXPECT_TRUE(Sends('P', 'D').empty());
    // While the settings call it filled, the client asks the host for it again.
    Settings().m_pnCharacterStatus[1] = CMultiplayerSettings::CHARSTATUS_FILLED;
    ASSERT_TRUE(Dispatch(0, Packet('P', 'd', { 1, 0, 0 })));
    ASSERT_EQ(Sends('P', 'D').size(), 1u);
    EXPECT_EQ(Sends('P', 'D')[0].message, Packet('P', 'D', { 1, 0 }));
    EXPECT_EQ(Sends('P', 'D')[0].sName, "Host");
}

// The host answers a demand with the bytes its resource manager holds; the client writes them as
// NAME.EXT into the current save's folder. A name or type that cannot travel is answered empty on
// the host and refused on the client, and nothing is written.
TEST_F(CTavrelMessageLobbyTest, ResourcesTravelOnlyUnderPlainNamesOfTheFourTypes)
{
    Host();
    ASSERT_TRUE(Dispatch(1, Demand(1010, "DMAR01")));
    ASSERT_EQ(Sends('R', 'R').size(), 1u);
    const std::vector<BYTE> reply = Sends('R', 'R')[0].message;
    EXPECT_EQ(Sends('R', 'R')[0].sName, "Ana");
    ASSERT_GT(reply.size(), 3u + 1 + 6 + 8);
    EXPECT_EQ(std::string(reply.begin() + 4, reply.begin() + 10), "DMAR01");
    const std::vector<BYTE> area(reply.begin() + 18, reply.end());
    EXPECT_FALSE(area.empty());

    // Names and types that cannot travel are answered empty (the client is released).
    for (const std::string& sName : { std::string("../x"), std::string("A/B"), std::string("NINECHARS") }) {
        m_net.m_aSends.clear();
        ASSERT_TRUE(Dispatch(1, Demand(1010, sName))) << sName;
        ASSERT_EQ(Sends('R', 'R').size(), 1u) << sName;
        const std::vector<BYTE> empty = Sends('R', 'R')[0].message;
        EXPECT_LE(empty[3], 8) << sName;
        EXPECT_EQ(empty.size(), 3u + 1 + empty[3] + 8) << sName;
    }

    Client();
    m_pGame->m_sSaveGame = "default";
    std::string sFolder = static_cast<const char*>(m_pGame->GetSaveGameFolder());
    std::replace(sFolder.begin(), sFolder.end(), '\\', '/');
    const std::filesystem::path folder = std::filesystem::path(m_fx.Folder()) / sFolder;
    auto files = [&] {
        std::vector<std::string> names;
        if (std::filesystem::exists(folder)) {
            for (const auto& entry : std::filesystem::directory_iterator(folder)) {
                std::string s = entry.path().filename().string();
                std::transform(
                    s.begin(), s.end(), s.begin(), [](unsigned char ch) { return std::toupper(ch); });
                names.push_back(s);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    struct SCase {
        const char* szName;
        INT nSlot;
        std::vector<BYTE> message;
    };
    const SCase aRefused[] = {
        { "from Bob", 2, Reply("DMAR01", 1010, area) },
        { "a separator", 0, Reply("A/B", 1010, area) },
        { "dots", 0, Reply("..", 1010, area) },
        { "nine characters", 0, Reply("ABCDEFGHI", 1010, area) },
        { "the override pair under another name", 0, Reply("STORE1", 1011, area) },
        { "an empty answer", 0, Reply("DMAR01", 1010, {}) },
        { "a name length past the end", 0, Reply("DMAR01", 1010, area, 200) },
        { "a byte more", 0,
            [&] {
                auto m = Reply("DMAR01", 1010, area);
                m.push_back(0);
                return m;
            }() },
        { "a byte less", 0,
            [&] {
                auto m = Reply("DMAR01", 1010, area);
                m.pop_back();
                return m;
            }() },
    };
    for (const SCase& c : aRefused) {
        ErrLogCapture log;
        EXPECT_FALSE(Dispatch(c.nSlot, c.message)) << c.szName;
        EXPECT_EQ(log.NewLines(), 1) << c.szName << ": " << log.NewText();
        EXPECT_TRUE(files().empty()) << c.szName;
    }

    // The demand and the wait in one call: the host's reply is waiting already.
    m_net.Queue("Host", Reply("DMAR01", 1010, area));
    EXPECT_TRUE(Layer().DemandResourceFromServer("DMAR01", 1010, TRUE, TRUE));
    ASSERT_EQ(Sends('R', 'D').size(), 1u);
    EXPECT_EQ(Sends('R', 'D')[0].message, Demand(1010, "DMAR01"));
    EXPECT_EQ(Sends('R', 'D')[0].sName, "Host");
    EXPECT_EQ(files(), std::vector<std::string>({ "DMAR01.ARE" }));
    // What cannot travel is not asked for.
    m_net.m_aSends.clear();
    EXPECT_FALSE(Layer().DemandResourceFromServer("../X", 1010, TRUE, TRUE));
    EXPECT_FALSE(Layer().DemandResourceFromServer("DMAR01", 1012, TRUE, TRUE));
    EXPECT_TRUE(m_net.m_aSends.empty());
}

// The talk-table override texts ("DEFAULT", type 1011) travel whole: the host answers with its
// override pair, and the client's override takes the pair in place of its own; a pair whose two
// lengths do not add up is refused and changes nothing. Nothing is written into the save folder.
TEST_F(CTavrelMessageLobbyTest, TheOverrideTextsTravelWhole)
{
    std::filesystem::create_directories(std::filesystem::path(m_fx.Folder()) / "temp");
    CNetwork& network = g_pTessel->cNetwork;
    CTlkTableOverride& texts = g_pTavrelTessel->GetTlkTable()->m_cOverride;
    constexpr STRREF STRREF_LINE = 74001;
    const std::string sLine = "Wren waves from the ferry";
    auto fetched = [&] {
        texts.Close();
        texts.OpenDefault();
        STR_RES str;
        return texts.Fetch(STRREF_LINE, str) ? std::string(static_cast<const char*>(str.szText))
                                             : std::string();
    };

    // The host: its override holds the line.
    Host();
    network.m_bSessionOpen = TRUE;
    network.m_bSessionHosting = TRUE;
    texts.Create(CTlkTableOverride::DEFAULT_HEADER_FILE, CTlkTableOverride::DEFAULT_TEXT_FILE);
    STR_RES line;
    line.szText = sLine.c_str();
    texts.Add(STRREF_LINE, line);
    texts.Commit();
    ASSERT_TRUE(Dispatch(1, Demand(1011, "DEFAULT")));
    ASSERT_EQ(Sends('R', 'R').size(), 1u);
    const std::vector<BYTE> reply = Sends('R', 'R')[0].message;
    ASSERT_GT(reply.size(), 3u + 1 + 7 + 8 + 8);
    EXPECT_EQ(std::string(reply.begin() + 4, reply.begin() + 11), "DEFAULT");

    // The client: its own override lost the line; the host's pair brings it back.
    Client();
    network.m_bSessionHosting = FALSE;
    texts.Remove(STRREF_LINE);
    texts.Commit();
    EXPECT_EQ(fetched(), "");
    // The pair's first length one larger: the two lengths no longer add up to the bytes sent.
    std::vector<BYTE> broken = reply;
    const size_t nPair = 3 + 1 + 7 + 4 + 4;
    DWORD nHeader = 0;
    for (int n = 3; n >= 0; n--) {
        nHeader = (nHeader << 8) | broken[nPair + n];
    }
    nHeader++;
    for (int n = 0; n < 4; n++) {
        broken[nPair + n] = static_cast<BYTE>(nHeader >> (8 * n));
    }
    EXPECT_FALSE(Dispatch(0, broken));
    EXPECT_EQ(fetched(), "");
    EXPECT_TRUE(Dispatch(0, reply));
    EXPECT_EQ(fetched(), sLine);
    std::string sFolder = static_cast<const char*>(m_pGame->GetSaveGameFolder());
    std::replace(sFolder.begin(), sFolder.end(), '\\', '/');
    const std::filesystem::path folder = std::filesystem::path(m_fx.Folder()) / sFolder;
    EXPECT_TRUE(!std::filesystem::exists(folder) || std::filesystem::is_empty(folder));
    texts.Close();
    network.m_bSessionOpen = FALSE;
}

} // namespace lobby_services_test
