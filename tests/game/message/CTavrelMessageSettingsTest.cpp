// The settings option requests: permissions, importing, restrict store, join requests, the
// arbitration lock and the memory options, each taken only from a sender that may make it, with
// its exact size and values in range, and applied on the host through the settings' setter.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CGameOptions.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "ErrLogCapture.h"
#include "SessionFixture.h"
#include "win32/TestHooks.h"

// A namespace of its own: the suites are compiled together in batches.
namespace settings_options_test {
namespace {

    // The ids are small enough to fit one byte, so in the packets below each appears as its value
    // followed by three zero bytes: Bob is 30, 0, 0, 0.
    constexpr DWORD ID_HOST = 10;
    constexpr DWORD ID_ANA = 20;
    constexpr DWORD ID_BOB = 30;

    // Builds a whole message as the layer receives it: three leading bytes, with the subtype at
    // index 2, then the body unchanged. Packet('i', { 3 }) gives the four bytes 0xFF, 'M', 'i', 3.
    // The body's length isn't checked, so a test can build one that is too short or too long.
    std::vector<BYTE> Packet(BYTE nSubtype, std::vector<BYTE> body)
    {
        std::vector<BYTE> message { 0xFF, 'M', nSubtype };
        message.insert(message.end(), body.begin(), body.end());
        return message;
    }

    // Each test gets one game, built in SetUp, and picks its side of the session by calling Host
    // or Client. Both may be called repeatedly within a test, since they replace the network
    // double and leave the game as it is.
    class CTavrelMessageSettingsTest : public ::testing::Test {
    protected:
        void SetUp() override { m_pGame = &m_fx.Build(); }
        void TearDown() override { PlResetTestHooks(); }
        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2.
        void Host()
        {
            // Assigning a fresh double drops the earlier role, its players and its recorded sends,
            // so nothing from a previous case carries over.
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
        // Hands the message over as if it came from the player in nSlot. The size passed is the
        // vector's own, so a body that is one byte short or long arrives with that wrong size.
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // Counts the recorded sends that carry the settings, subtype 'S'. The bRaw test comes
        // first because the bytes at 1 and 2 are read only for sends that aren't raw.
        size_t SettingsSends() const
        {
            size_t n = 0;
            for (const auto& s : m_net.m_aSends) {
                n += !s.bRaw && s.message[1] == 'M' && s.message[2] == 'S' ? 1 : 0;
            }
            return n;
        }

        SessionFixture m_fx;
        // Points at the game that m_fx built; the test never deletes it.
        COmnGame* m_pGame = nullptr;
        CSessionNetworkDouble m_net;
    };

} // namespace

// Runs a table of requests against one game. Every row starts from the same prepared state, so
// rows don't depend on their order, and each checks the result, the log, the changed value and
// whether settings went out.
TEST_F(CTavrelMessageSettingsTest, OptionRequestsAreTakenOnlyFromTheirSenders)
{
    struct SCase {
        const char* szName;
        BOOL bHost;
        BOOL bLeader; // slot 1 holds the leader permission on the host
        INT nSlot;
        std::vector<BYTE> message;
        BOOL bResult;
        std::function<bool()> fnChanged; // the change an accepted request makes
        BOOL bSettingsSent;
    };
    // The predicates in the table capture these by reference, so they read the values as they are
    // after the dispatch, not as they were when the table was built.
    CMultiplayerSettings& s = Settings();
    CGameOptions& options = m_pGame->GetOptions();
    // A 'p' body is nine bytes: the player id and the permission number, four bytes each with the
    // low byte first, then a one-byte value. { 30, 0, 0, 0, 4, 0, 0, 0, 1 } turns on permission 4
    // for Bob. Id 0 addresses the default set, while the unknown id 99 must be refused and leave
    // that set alone.
    const SCase aCases[] = {
        { "permission of Bob, a leader", TRUE, TRUE, 1, Packet('p', { 30, 0, 0, 0, 4, 0, 0, 0, 1 }), TRUE,
            [&] { return s.GetPermission(2, 4) != 0; }, TRUE },
        { "permission of the default set", TRUE, TRUE, 1, Packet('p', { 0, 0, 0, 0, 4, 0, 0, 0, 1 }), TRUE,
            [&] { return s.m_cDefaultPermission.GetStoredPermission(4) != 0; }, TRUE },
        { "this machine's permission, from the host", FALSE, FALSE, 0,
            Packet('p', { 20, 0, 0, 0, 4, 0, 0, 0, 1 }), TRUE,
            [&] { return m_pGame->m_singlePlayerPermissions.GetStoredPermission(4) != 0; }, FALSE },
        { "a permission on a client, from a client's slot", FALSE, FALSE, 2,
            Packet('p', { 20, 0, 0, 0, 4, 0, 0, 0, 1 }), FALSE,
            [&] { return m_pGame->m_singlePlayerPermissions.GetStoredPermission(4) != 0; }, FALSE },
        { "permission, not a leader", TRUE, FALSE, 1, Packet('p', { 30, 0, 0, 0, 4, 0, 0, 0, 1 }), FALSE,
            [&] { return s.GetPermission(2, 4) != 0; }, FALSE },
        { "permission 8", TRUE, TRUE, 1, Packet('p', { 30, 0, 0, 0, 8, 0, 0, 0, 1 }), FALSE,
            [&] { return false; }, FALSE },
        { "permission value 2", TRUE, TRUE, 1, Packet('p', { 30, 0, 0, 0, 4, 0, 0, 0, 2 }), FALSE,
            [&] { return s.GetPermission(2, 4) != 0; }, FALSE },
        { "permission of an unknown id", TRUE, TRUE, 1, Packet('p', { 99, 0, 0, 0, 4, 0, 0, 0, 1 }), FALSE,
            [&] { return s.m_cDefaultPermission.GetStoredPermission(4) != 0; }, FALSE },
        { "permission, short", TRUE, TRUE, 1, Packet('p', { 30, 0, 0, 0, 4, 0, 0, 0 }), FALSE,
            [&] { return s.GetPermission(2, 4) != 0; }, FALSE },
        { "importing 3", TRUE, TRUE, 1, Packet('i', { 3 }), TRUE, [&] { return s.m_nImportingBitField == 3; },
            TRUE },
        { "importing 5", TRUE, TRUE, 1, Packet('i', { 5 }), FALSE,
            [&] { return s.m_nImportingBitField == 5; }, FALSE },
        { "importing, not a leader", TRUE, FALSE, 1, Packet('i', { 1 }), FALSE,
            [&] { return s.m_nImportingBitField == 1; }, FALSE },
        { "importing, long", TRUE, TRUE, 1, Packet('i', { 1, 0 }), FALSE,
            [&] { return s.m_nImportingBitField == 1; }, FALSE },
        { "restrict store", TRUE, TRUE, 1, Packet('9', { 1 }), TRUE, [&] { return s.m_bRestrictStore == 1; },
            TRUE },
        { "restrict store, not a leader", TRUE, FALSE, 1, Packet('9', { 1 }), FALSE,
            [&] { return s.m_bRestrictStore == 1; }, FALSE },
        { "join requests off", TRUE, TRUE, 1, Packet('j', { 0 }), TRUE,
            [&] { return s.m_bJoinRequests == 0; }, TRUE },
        { "join requests, short", TRUE, TRUE, 1, Packet('j', {}), FALSE,
            [&] { return s.m_bJoinRequests == 0; }, FALSE },
        { "lock, a leader", TRUE, TRUE, 1, Packet('L', { 1 }), TRUE,
            [&] { return s.m_bArbitrationLockStatus == 1; }, FALSE },
        { "lock, not a leader", TRUE, FALSE, 1, Packet('L', { 1 }), FALSE,
            [&] { return s.m_bArbitrationLockStatus == 1; }, FALSE },
        { "lock 2", TRUE, TRUE, 1, Packet('L', { 2 }), FALSE, [&] { return s.m_bArbitrationLockStatus != 0; },
            FALSE },
        { "lock, long", TRUE, TRUE, 1, Packet('L', { 1, 1 }), FALSE,
            [&] { return s.m_bArbitrationLockStatus != 0; }, FALSE },
        { "lock on a client", FALSE, TRUE, 0, Packet('L', { 1 }), FALSE,
            [&] { return s.m_bArbitrationLockStatus != 0; }, FALSE },
        { "memory, lower", TRUE, FALSE, 2, Packet('6', { 1, 0, 0, 0, 0, 0, 0, 0 }), TRUE,
            [&] { return options.m_gore == 1 && options.m_bMemoryAccess == 0; }, TRUE },
        { "memory, higher", TRUE, FALSE, 2, Packet('6', { 5, 0, 0, 0, 5, 0, 0, 0 }), TRUE,
            [&] { return options.m_gore == 2 && options.m_bMemoryAccess == 1; }, FALSE },
        { "memory, short", TRUE, FALSE, 2, Packet('6', { 1, 0, 0, 0, 0, 0, 0 }), FALSE,
            [&] { return options.m_gore != 2; }, FALSE },
        { "memory on a client", FALSE, FALSE, 0, Packet('6', { 1, 0, 0, 0, 0, 0, 0, 0 }), FALSE,
            [&] { return options.m_gore != 2; }, FALSE },
        { "restrict store on a client, from a client's slot", FALSE, FALSE, 2, Packet('9', { 1 }), FALSE,
            [&] { return s.m_bRestrictStore == 1; }, FALSE },
    };
    for (const SCase& c : aCases) {
        // The role is chosen before the state is prepared, because m_aSends below belongs to the
        // double installed here.
        c.bHost ? Host() : Client();
        s.Reset();
        // The starting values differ from what the accepted requests ask for: restrict store goes
        // from 0 to 1, join requests from 1 to 0, the lock from 0 to 1. Without that, a request
        // that did nothing could pass as applied.
        s.m_nImportingBitField = CMultiplayerSettings::IMPORT_ALL;
        s.m_bRestrictStore = 0;
        s.m_bJoinRequests = 1;
        s.m_bArbitrationLockStatus = 0;
        // Permission 4 is cleared in the default set and in this machine's own set, as rows look
        // for it in either one.
        s.m_cDefaultPermission.SetPermission(4, FALSE);
        m_pGame->m_singlePlayerPermissions.SetPermission(4, FALSE);
        // Memory requests can only lower these two. From 2 and 1, a request for 1 and 0 gives 1
        // and 0; a request for 5 and 5 is accepted but leaves 2 and 1, so its predicate checks for
        // the old values and no settings are sent.
        options.m_gore = 2;
        options.m_bMemoryAccess = 1;
        // Slot 1 sends most of the host's rows, so this flag decides whether they are accepted.
        // The memory rows come from slot 2 and need no leader.
        s.SetPermission(1, CMultiplayerSettings::PERMISSION_LEADER, c.bLeader, FALSE);
        s.SetPermission(2, 4, FALSE, FALSE);
        // Cleared last, so that a send made during the preparation isn't counted as the request's.
        m_net.m_aSends.clear();
        ErrLogCapture log;
        EXPECT_EQ(Dispatch(c.nSlot, c.message), c.bResult) << c.szName;
        // The host's own kinds are ignored on a client without a line.
        const bool bOtherSide = !c.bHost && (c.message[2] == 'L' || c.message[2] == '6');
        // A refusal must log exactly one line. The exemption covers only 'L' and '6' on a client;
        // a 'p' or '9' that a client refuses from slot 2 must still log its line.
        if (!c.bResult && !bOtherSide) {
            EXPECT_EQ(log.NewLines(), 1) << c.szName << ": " << log.NewText();
        }
        // This works both ways: an accepted request must show its effect, and a refused one must
        // not have changed the value before it was turned down.
        EXPECT_EQ(c.fnChanged(), c.bResult != 0) << c.szName;
        // Acceptance alone doesn't imply a send: the host takes the lock without sending settings,
        // and a client that takes its own permission from the host sends none either.
        EXPECT_EQ(SettingsSends() != 0, c.bSettingsSent != 0) << c.szName;
    }
}

// The client sends each request to the host with its body; outside a client's session nothing.
TEST_F(CTavrelMessageSettingsTest, OptionRequestsGoToTheHost)
{
    Client();
    EXPECT_TRUE(Layer().SettingsPermissionSet(ID_BOB, 3, TRUE));
    EXPECT_TRUE(Layer().SettingsImportingOptionSet(3));
    EXPECT_TRUE(Layer().SettingsRestrictStoreOptionSet(1));
    EXPECT_TRUE(Layer().SettingsJoinRequestOptionSet(0));
    EXPECT_TRUE(Layer().SettingsArbitrationLockRequest(1));
    EXPECT_TRUE(Layer().SettingsMemoryOptions(1, 0));
    // An assertion rather than an expectation, since the lines below index six entries. The sends
    // are recorded in the order of the calls above.
    ASSERT_EQ(m_net.m_aSends.size(), 6u);
    EXPECT_EQ(m_net.m_aSends[0].message, Packet('p', { 30, 0, 0, 0, 3, 0, 0, 0, 1 }));
    EXPECT_EQ(m_net.m_aSends[1].message, Packet('i', { 3 }));
    EXPECT_EQ(m_net.m_aSends[2].message, Packet('9', { 1 }));
    EXPECT_EQ(m_net.m_aSends[3].message, Packet('j', { 0 }));
    EXPECT_EQ(m_net.m_aSends[4].message, Packet('L', { 1 }));
    // Both memory values travel as four bytes, giving an eight-byte body, while the four requests
    // before this one carry a single byte.
    EXPECT_EQ(m_net.m_aSends[5].message, Packet('6', { 1, 0, 0, 0, 0, 0, 0, 0 }));
    for (const auto& send : m_net.m_aSends) {
        EXPECT_EQ(send.sName, "Host");
        EXPECT_EQ(send.dwFlags, 0x200u);
    }
    // Becoming the host also empties the record of the six sends above, so an empty list
    // afterwards shows that the refused call sent nothing.
    Host();
    EXPECT_FALSE(Layer().SettingsImportingOptionSet(3));
    EXPECT_TRUE(m_net.m_aSends.empty());
}

} // namespace settings_options_test
