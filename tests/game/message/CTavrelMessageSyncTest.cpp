// The scripts' synchronisation point between the machines: the clients' requests, one running
// synchronisation that every requester joins, the release of all of them, and the bodies that
// may not come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "SessionFixture.h"

// A namespace of its own: the suites are compiled together in batches.
namespace sync_test {
namespace {

    const std::vector<BYTE> REQUEST { 0xFF, 's', 'R' };
    const std::vector<BYTE> RELEASE { 0xFF, 's', 'P' };
    const std::vector<BYTE> SIGNAL_REQUEST { 0xFF, 'S', 'R', '5' };

    class CTavrelMessageSyncTest : public ::testing::Test {
    protected:
        void SetUp() override { m_fx.Build(); }
        void TearDown() override
        {
            CTavrelMessage& layer = Layer();
            layer.m_bSyncRequested = 0;
            layer.m_bSyncReleased = 0;
            layer.m_bSyncRunning = 0;
            layer.m_bSyncComplete = 0;
            layer.m_nSyncRequesters = 0;
        }
        // This machine hosts in slot 0; Ana holds slot 1, Bob slot 2.
        void Host()
        {
            m_net = CSessionNetworkDouble();
            m_net.Host(10, "Host");
            m_net.SetPlayer(1, 20, "Ana");
            m_net.SetPlayer(2, 30, "Bob");
            m_net.Install();
        }
        // This machine is Ana in slot 1; the host holds slot 0, Bob slot 2.
        void Client()
        {
            m_net = CSessionNetworkDouble();
            m_net.Client(1, 20, "Ana", 0, 10, "Host");
            m_net.SetPlayer(2, 30, "Bob");
            m_net.Install();
        }
        CTavrelMessage& Layer() { return *g_pTavrelTessel->GetTavrelMessage(); }
        BOOL Dispatch(INT nSlot, const std::vector<BYTE>& message)
        {
            return Layer().DispatchMessage(nSlot, message.data(), static_cast<DWORD>(message.size()));
        }
        // The sends in order, each as "name:kind".
        std::vector<std::string> Sends()
        {
            std::vector<std::string> a;
            for (const auto& s : m_net.m_aSends) {
                std::string sKind(s.message.begin() + 1, s.message.begin() + 3);
                if (s.message == SIGNAL_REQUEST) {
                    sKind += "5";
                }
                a.push_back(s.sName + ":" + sKind);
            }
            m_net.m_aSends.clear();
            return a;
        }

        SessionFixture m_fx;
        CSessionNetworkDouble m_net;
    };

} // namespace

// Two requesters while one synchronisation runs: the second joins it without a second signal
// request, the completion releases both; a requester that has left is not released; a request
// after a completion starts a new synchronisation.
TEST_F(CTavrelMessageSyncTest, EveryRequesterIsReleased)
{
    CTavrelMessage& layer = Layer();
    Host();
    EXPECT_TRUE(Dispatch(1, REQUEST));
    EXPECT_EQ(Sends(), (std::vector<std::string> { ":SR5" }));
    EXPECT_EQ(layer.m_bSyncRunning, 1);
    EXPECT_TRUE(Dispatch(2, REQUEST));
    EXPECT_TRUE(Sends().empty()); // joined, not restarted
    EXPECT_EQ(layer.m_nSyncRequesters, 0x06);
    EXPECT_TRUE(layer.SendSyncRelease());
    EXPECT_EQ(Sends(), (std::vector<std::string> { "Ana:sP", "Bob:sP" }));
    EXPECT_EQ(layer.m_bSyncRunning, 0);
    EXPECT_EQ(layer.m_bSyncComplete, 0);
    EXPECT_EQ(layer.m_nSyncRequesters, 0);
    EXPECT_FALSE(layer.SendSyncRelease()); // nobody waits

    // Ana asks, then leaves; Bob joins: only Bob is released.
    EXPECT_TRUE(Dispatch(1, REQUEST));
    m_net.SetPlayer(1, 0, "");
    EXPECT_TRUE(Dispatch(2, REQUEST));
    EXPECT_EQ(Sends(), (std::vector<std::string> { ":SR5" }));
    EXPECT_TRUE(layer.SendSyncRelease());
    EXPECT_EQ(Sends(), (std::vector<std::string> { "Bob:sP" }));
    // Only a requester that has left: nothing to send, the synchronisation ends all the same.
    m_net.SetPlayer(1, 20, "Ana");
    EXPECT_TRUE(Dispatch(1, REQUEST));
    m_net.SetPlayer(1, 0, "");
    EXPECT_FALSE(layer.SendSyncRelease());
    EXPECT_EQ(layer.m_bSyncRunning, 0);
    EXPECT_EQ(layer.m_nSyncRequesters, 0);
    Sends();

    // The host's own synchronisation has completed but its script has not yet ended it: a
    // client's request starts a new one.
    layer.m_bSyncRunning = 1;
    layer.m_bSyncComplete = 1;
    EXPECT_TRUE(Dispatch(2, REQUEST));
    EXPECT_EQ(Sends(), (std::vector<std::string> { ":SR5" }));
    EXPECT_EQ(layer.m_bSyncComplete, 0);

    // A client: the request goes to the host, the host's release marks this machine released.
    Client();
    EXPECT_TRUE(layer.SendSyncRequestToServer());
    EXPECT_EQ(Sends(), (std::vector<std::string> { "Host:sR" }));
    EXPECT_TRUE(Dispatch(0, RELEASE));
    EXPECT_EQ(layer.m_bSyncReleased, 1);
}

// What may not come: each case changes nothing and answers nothing.
TEST_F(CTavrelMessageSyncTest, RequestsAndReleasesThatMayNotComeAreDropped)
{
    struct SCase {
        const char* szWhat;
        BOOL bHost;
        INT nFrom;
        std::vector<BYTE> message;
    };
    const SCase cases[] = {
        { "a request with a body", TRUE, 1, { 0xFF, 's', 'R', 0 } },
        { "a request from an empty slot", TRUE, 4, REQUEST },
        { "a request from no slot", TRUE, -1, REQUEST },
        { "a request at a client", FALSE, 0, REQUEST },
        { "a release with a body", FALSE, 0, { 0xFF, 's', 'P', 1 } },
        { "a release from another client", FALSE, 2, RELEASE },
        { "a release at the host", TRUE, 1, RELEASE },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.szWhat);
        if (c.bHost) {
            Host();
        } else {
            Client();
        }
        EXPECT_FALSE(Dispatch(c.nFrom, c.message));
        EXPECT_TRUE(m_net.m_aSends.empty());
        EXPECT_EQ(Layer().m_bSyncRunning, 0);
        EXPECT_EQ(Layer().m_nSyncRequesters, 0);
        EXPECT_EQ(Layer().m_bSyncReleased, 0);
    }
    // The senders on the wrong side, or without a host to send to.
    Host();
    EXPECT_FALSE(Layer().SendSyncRequestToServer());
    Client();
    EXPECT_FALSE(Layer().SendSyncRelease());
    m_net.m_nHostSlot = -1;
    EXPECT_FALSE(Layer().SendSyncRequestToServer());
    EXPECT_TRUE(m_net.m_aSends.empty());
}

} // namespace sync_test
