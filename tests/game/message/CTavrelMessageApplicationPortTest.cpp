// The message queue's and the session layer's default ports answer from the application's network
// object and the game's multiplayer settings.
#include <gtest/gtest.h>

#include "CMessageHandler.h"
#include "CMultiplayerSettings.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "Tessel/CNetwork.h"

namespace {

class CTavrelMessageApplicationPortTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        // This machine is a client in slot 1; the host holds slot 3; player 70 was kicked.
        CNetwork& net = g_pTessel->cNetwork;
        net.SetPlayerForTest(1, 20, "Ana", TRUE);
        net.SetPlayerForTest(3, 40, "Host", TRUE);
        net.SetLocalPlayerForTest(20, 1);
        net.SetHostSlotForTest(3);
        net.AddToKickedList(70);
        net.m_bSessionOpen = TRUE;
    }
    void TearDown() override
    {
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = FALSE;
        net.RemoveFromKickedList(70);
        net.SetHostSlotForTest(-1);
        net.SetLocalPlayerForTest(0, -1);
        net.SetPlayerForTest(1, 0, CString(), FALSE);
        net.SetPlayerForTest(3, 0, CString(), FALSE);
    }

    CreatureTestBed m_bed;
};

} // namespace

// A client learns the host's slot from the network object (not only a hosting machine), reads the
// kicked list, and counts as one of the settings' players only once they list its own id.
TEST_F(CTavrelMessageApplicationPortTest, TheDefaultPortsAnswerFromTheNetworkObject)
{
    CTavrelMessage layer;
    CTavrelMessage::CNetworkPort& port = layer.Network();
    EXPECT_EQ(port.GetHostPlayerSlot(), 3);
    EXPECT_EQ(port.GetKickedPlayerID(0), 70u);
    EXPECT_EQ(port.GetKickedPlayerID(1), 0u);
    EXPECT_EQ(port.GetKickedPlayerID(6), 0u);
    EXPECT_FALSE(port.PeekSpecificMessage("Host", 'M', 'S'));
    std::vector<BYTE> aMessage;
    EXPECT_FALSE(port.FetchSpecificMessage("Host", 'M', 'S', aMessage));
    EXPECT_TRUE(aMessage.empty());

    CMessageHandler& handler = g_pTavrelTessel->m_cMessageHandler;
    ASSERT_EQ(handler.m_pNetwork, nullptr);
    ASSERT_EQ(handler.m_pSessionLayer, nullptr);
    EXPECT_EQ(handler.Network().GetHostPlayerLocation(), 3);
    EXPECT_FALSE(handler.Network().IsMessageWaiting());

    CMultiplayerSettings& settings = g_pTavrelTessel->GetObjectGame()->GetMultiplayerSettings();
    settings.m_pnPlayerReady[2] = 0;
    EXPECT_FALSE(handler.SessionLayer().HasLocalPlayer());
    settings.m_pnPlayerReady[2] = 20;
    EXPECT_TRUE(handler.SessionLayer().HasLocalPlayer());
    settings.m_pnPlayerReady[2] = 0;

    settings.m_bArbitrationLockStatus = 1;
    EXPECT_TRUE(handler.SessionLayer().GetArbitrationLock());
    settings.m_bArbitrationLockStatus = 0;
    EXPECT_FALSE(handler.SessionLayer().GetArbitrationLock());
}
