// The party's composition between the machines of a session: the body of six pairs and the
// overflow list, the host applying a client's request only for the slots the client may change,
// the client taking the announcement and the panel's close from the host alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CGameSprite.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "PartyFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace party_overflow_test {
namespace {

    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;
    constexpr LONG EMPTY = -1;

    void PutLong(std::vector<BYTE>& v, LONG n)
    {
        for (int i = 0; i < 4; i++) {
            v.push_back(static_cast<BYTE>(static_cast<DWORD>(n) >> (8 * i)));
        }
    }
    LONG ReadLong(const std::vector<BYTE>& v, size_t n)
    {
        return static_cast<LONG>(static_cast<DWORD>(v[n]) | (static_cast<DWORD>(v[n + 1]) << 8)
            | (static_cast<DWORD>(v[n + 2]) << 16) | (static_cast<DWORD>(v[n + 3]) << 24));
    }

    class CTavrelMessagePartyTest : public ::testing::Test {
    protected:
        void SetUp() override
        {
            m_pGame = &m_fx.Build();
            for (int n = 0; n < 4; n++) {
                CGameSprite* p = m_fx.Creature();
                // Every creature is the host's, under its own id there.
                p->m_remotePlayerId = static_cast<LONG>(ID_HOST);
                p->m_remoteObjectId = p->m_id;
                m_pGame->m_cRemoteObjectArray.Add(static_cast<LONG>(ID_HOST), p->m_id, p->m_id, FALSE);
                m_aIds.push_back(p->m_id);
            }
            // A and B hold slots 0 and 1; C waits on the overflow list; D is free.
            m_pGame->AddCharacterToParty(Id(0), -1);
            m_pGame->AddCharacterToParty(Id(1), -1);
            m_pGame->AddPartyOverflow(Id(2));
            m_fx.ClearMessages();
        }
        void TearDown() override
        {
            g_pTessel->cNetwork.m_bSessionOpen = FALSE;
            g_pTessel->cNetwork.m_bSessionHosting = FALSE;
            PlResetTestHooks();
        }

        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(ID_HOST, "Host");
            m_net.SetPlayer(1, ID_ANA, "Ana");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            // The game asks the application's network whether it hosts.
            g_pTessel->cNetwork.m_bSessionOpen = TRUE;
            g_pTessel->cNetwork.m_bSessionHosting = TRUE;
        }
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, ID_ANA, "Ana", 0, ID_HOST, "Host");
            m_net.SetPlayer(2, ID_BOB, "Bob");
            m_net.Install();
            g_pTessel->cNetwork.m_bSessionOpen = TRUE;
            g_pTessel->cNetwork.m_bSessionHosting = FALSE;
        }
        LONG Id(int n) const { return m_aIds[static_cast<size_t>(n)]; }
        CTavrelMessage& Layer() { return g_pTavrelTessel->m_cTavrelMessage; }
        std::vector<LONG> Slots() const
        {
            return std::vector<LONG>(m_pGame->m_characters, m_pGame->m_characters + COMNGAME_MAXCHARACTERS);
        }
        // A composition body: the six slots' local ids (-1 empty, -2 a pair nobody knows), then the
        // overflow ids; nCount stands in for the overflow count when not negative.
        std::vector<BYTE> Composition(BYTE nSubtype, const std::vector<LONG>& aSlots, const std::vector<LONG>& aOverflow,
            int nCount = -1)
        {
            std::vector<BYTE> m { 0xFF, 'p', nSubtype };
            auto pair = [&m](LONG id) {
                PutLong(m, id == EMPTY ? 0 : static_cast<LONG>(id == -2 ? 99 : ID_HOST));
                PutLong(m, id == -2 ? 999 : id);
            };
            for (LONG id : aSlots) {
                pair(id);
            }
            m.push_back(static_cast<BYTE>(nCount >= 0 ? nCount : static_cast<int>(aOverflow.size())));
            for (LONG id : aOverflow) {
                pair(id);
            }
            return m;
        }
        std::vector<CSessionNetworkDouble::SSend> Sends(BYTE nType, BYTE nSubtype) const
        {
            std::vector<CSessionNetworkDouble::SSend> a;
            for (const auto& s : m_net.m_aSends) {
                if (!s.bRaw && s.message[1] == nType && s.message[2] == nSubtype) {
                    a.push_back(s);
                }
            }
            return a;
        }

        PartyFixture m_fx;
        COmnGame* m_pGame = nullptr;
        std::vector<LONG> m_aIds;
        CSessionNetworkDouble m_net;
    };

} // namespace

// 52 bytes for the six slots, 8 more per overflow creature; an empty slot travels as (0, -1). The
// host sends the settings first, then the announcement to everybody; a client sends its
// composition to the host.
TEST_F(CTavrelMessagePartyTest, TheCompositionTravelsAsFiftyTwoBytesAndEightPerOverflowCreature)
{
    Host();
    EXPECT_TRUE(Layer().UpdatePartyOverflow());
    ASSERT_GE(m_net.m_aSends.size(), 2u);
    EXPECT_EQ(m_net.m_aSends[0].message[1], 'M'); // the settings first
    const auto announcements = Sends('p', 'A');
    ASSERT_EQ(announcements.size(), 1u);
    const std::vector<BYTE>& a = announcements[0].message;
    ASSERT_EQ(a.size(), 52u + 8u);
    EXPECT_EQ(announcements[0].dwFlags, CTavrelMessage::SEND_GAME_MESSAGE | CTavrelMessage::SEND_ALL_PLAYERS);
    EXPECT_EQ(ReadLong(a, 3), static_cast<LONG>(ID_HOST));
    EXPECT_EQ(ReadLong(a, 7), Id(0));
    EXPECT_EQ(ReadLong(a, 19), 0); // slot 2 empty
    EXPECT_EQ(ReadLong(a, 23), -1);
    EXPECT_EQ(a[51], 1);
    EXPECT_EQ(ReadLong(a, 56), Id(2));

    Client();
    m_pGame->m_aPartyOverflow.RemoveAll();
    EXPECT_TRUE(Layer().UpdatePartyOverflow());
    const auto requests = Sends('p', 'R');
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].sName, "Host");
    EXPECT_EQ(requests[0].message.size(), 52u);
    // A host-only sender on a client, and everything outside a session.
    EXPECT_FALSE(Layer().SendPartyOverflowAnnouncement());
    EXPECT_FALSE(Layer().SendPartyOverflowDone(0));
    m_net.m_bSessionOpen = FALSE;
    EXPECT_FALSE(Layer().UpdatePartyOverflow());
}

// The host applies a request only when every slot whose creature changes is the sender's, or the
// sender is the leader; a pair it cannot map leaves the slot as it is; a body whose overflow count
// does not match its size is dropped.
TEST_F(CTavrelMessagePartyTest, TheHostAppliesOnlyTheSlotsTheSenderMayChange)
{
    struct SCase {
        const char* szWhat;
        std::vector<LONG> aSlots; // A = 0, B = 1 ... as indices into the creatures, -1 empty, -2 unknown
        int nCount;
        BOOL bLeader;
        BOOL bApplied;
        std::vector<int> aExpected; // the slots afterwards, as creature indices (-1 empty)
        int nLines;
    };
    const SCase aCases[] = {
        { "D into Bob's slot 2", { 0, 1, 3, -1, -1, -1 }, -1, FALSE, TRUE, { 0, 1, 3, -1, -1, -1 }, 0 },
        { "the host's slot 0 emptied", { -1, 1, -1, -1, -1, -1 }, -1, FALSE, FALSE, { 0, 1, -1, -1, -1, -1 }, 1 },
        { "the same by the leader", { -1, 1, -1, -1, -1, -1 }, -1, TRUE, TRUE, { -1, 1, -1, -1, -1, -1 }, 0 },
        { "an unknown pair in slot 1 keeps B", { 0, -2, 3, -1, -1, -1 }, -1, FALSE, TRUE, { 0, 1, 3, -1, -1, -1 }, 0 },
        { "a count of 2 with one pair", { 0, 1, 3, -1, -1, -1 }, 2, FALSE, FALSE, { 0, 1, -1, -1, -1, -1 }, 1 },
    };
    for (const SCase& c : aCases) {
        Host();
        m_pGame->ApplyPartyArrangement(std::vector<LONG>({ Id(0), Id(1), EMPTY, EMPTY, EMPTY, EMPTY }).data(), 1,
            std::vector<LONG>({ Id(2) }).data());
        CMultiplayerSettings& settings = m_pGame->GetMultiplayerSettings();
        for (INT n = 0; n < 6; n++) {
            settings.m_pnCharacterControlledByPlayer[n] = n == 2 ? ID_BOB : ID_HOST;
        }
        settings.SetPermission(2, 6, c.bLeader, FALSE);
        std::vector<LONG> aSlots;
        for (LONG n : c.aSlots) {
            aSlots.push_back(n >= 0 ? Id(static_cast<int>(n)) : n);
        }
        const std::vector<BYTE> m = Composition('R', aSlots, { Id(2) }, c.nCount);
        m_net.m_aSends.clear();
        ErrLogCapture log;
        Layer().DispatchMessage(2, m.data(), static_cast<DWORD>(m.size()));
        std::vector<LONG> aExpected;
        for (int n : c.aExpected) {
            aExpected.push_back(n >= 0 ? Id(n) : EMPTY);
        }
        EXPECT_EQ(Slots(), aExpected) << c.szWhat;
        EXPECT_EQ(Sends('p', 'A').size(), c.bApplied ? 1u : 0u) << c.szWhat;
        EXPECT_EQ(log.NewLines(), c.nLines) << c.szWhat;
    }
}

// A client takes the announcement and the close from the host's slot only; an empty pair arrives
// as an empty slot; with no overflow panel on top the screens are left alone.
TEST_F(CTavrelMessagePartyTest, AClientTakesTheHostsAnnouncementAndCloseOnly)
{
    Client();
    const std::vector<BYTE> m = Composition('A', { Id(1), EMPTY, Id(3), EMPTY, EMPTY, EMPTY }, {});
    {
        ErrLogCapture log;
        EXPECT_FALSE(Layer().DispatchMessage(2, m.data(), static_cast<DWORD>(m.size())));
        EXPECT_EQ(log.NewLines(), 1);
        EXPECT_EQ(Slots(), std::vector<LONG>({ Id(0), Id(1), EMPTY, EMPTY, EMPTY, EMPTY }));
    }
    m_pGame->m_nPartyChoicesPending = 5;
    EXPECT_TRUE(Layer().DispatchMessage(0, m.data(), static_cast<DWORD>(m.size())));
    EXPECT_EQ(Slots(), std::vector<LONG>({ Id(1), EMPTY, Id(3), EMPTY, EMPTY, EMPTY }));
    EXPECT_EQ(m_pGame->m_aPartyOverflow.GetSize(), 0);
    EXPECT_EQ(m_pGame->m_nPartyChoicesPending, 5); // no panel on top: untouched

    const std::vector<BYTE> done { 0xFF, 'p', 'P', 0 };
    ErrLogCapture log;
    EXPECT_FALSE(Layer().DispatchMessage(2, done.data(), static_cast<DWORD>(done.size())));
    EXPECT_EQ(log.NewLines(), 1);
    const std::vector<BYTE> longDone { 0xFF, 'p', 'P', 0, 0 };
    EXPECT_FALSE(Layer().DispatchMessage(0, longDone.data(), static_cast<DWORD>(longDone.size())));
    EXPECT_TRUE(Layer().DispatchMessage(0, done.data(), static_cast<DWORD>(done.size())));
}

} // namespace party_overflow_test
