// Receiving: the factory by subtype, chat lines, the settings-not-yet rule, the sender's slot and
// the rule that a peer acts only for what it controls, and the message log's lines.
#include <cstring>
#include <set>

#include <gtest/gtest.h>

#include "../../../game/message/MessageFamilyWire.h"
#include "CGameArea.h"
#include "CMessageHandlerTestHooks.h"
#include "MessageTestWorld.h"
#include "TempDir.h"
#include "TsLog.h"

namespace {

using Calls = std::vector<std::string>;

// A received message of the test's subtype 100: its body is the target's local id (4 bytes) and
// the comm type it answers (1 byte).
class CTestReceivedMessage : public CMessage {
public:
    SHORT GetCommType() const override { return m_nCommType; }
    BYTE GetMsgSubType() const override { return SUBTYPE; }
    BOOL UnmarshalMessage(BYTE* pData, DWORD dwSize) override
    {
        CReadStream cIn;
        if (!CMessageWire::BeginBody(cIn, pData, dwSize)) {
            return FALSE;
        }
        m_targetId = cIn.ReadInt32LE();
        m_nCommType = cIn.ReadUint8();
        return CMessageWire::EndBody(cIn);
    }
    BOOL Run() override
    {
        CTestGameMessage::Runs().push_back("received " + std::to_string(m_targetId));
        return TRUE;
    }
    static CMessage* Create() { return new CTestReceivedMessage(); }
    static constexpr BYTE SUBTYPE = 100;
    SHORT m_nCommType = 1;
};

std::vector<BYTE> ReceivedPacket(LONG target, BYTE nCommType)
{
    return { 0xFF, 'C', CTestReceivedMessage::SUBTYPE, static_cast<BYTE>(target), static_cast<BYTE>(target >> 8),
        static_cast<BYTE>(target >> 16), static_cast<BYTE>(target >> 24), nCommType };
}

class CMessageHandlerDispatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_pfnOld = SetMessageFactoryForTest(CTestReceivedMessage::SUBTYPE, &CTestReceivedMessage::Create);
        m_world.OpenSession(10, 0, FALSE);
        m_world.m_network.SetPlayer(1, 20, "Twenty");
        m_world.m_network.SetPlayer(2, 30, "Thirty");
    }
    void TearDown() override { SetMessageFactoryForTest(CTestReceivedMessage::SUBTYPE, m_pfnOld); }

    MessageTestWorld m_world;
    MESSAGE_FACTORY m_pfnOld = nullptr;
};

TEST_F(CMessageHandlerDispatchTest, TheFactoryBuildsEverySubtypeUpTo128AndNothingAbove)
{
    for (int n = 0; n < 256; n++) {
        std::unique_ptr<CMessage> pMessage(CMessageHandler::CreateMessage(static_cast<BYTE>(n)));
        if (n > 128) {
            EXPECT_EQ(pMessage, nullptr) << n;
            continue;
        }
        ASSERT_NE(pMessage, nullptr) << n;
        EXPECT_EQ(pMessage->GetMsgSubType(), n);
        EXPECT_EQ(pMessage->GetMsgType(), 'C');
        EXPECT_EQ(pMessage->m_callerId, 0);
        EXPECT_EQ(pMessage->m_targetId, 0);
    }
    // Every subtype has its real class.
    for (int n = 0; n <= 128; n++) {
        std::unique_ptr<CMessage> pReal(MessageFamilyWire::CreateMessage(static_cast<BYTE>(n)));
        ASSERT_NE(pReal, nullptr) << n;
        EXPECT_EQ(pReal->GetMsgSubType(), n);
    }
}

// Before this machine's player is among the settings' players only the settings, the version
// and a character slot's data are handled; chat lines always reach the chat handler.
TEST_F(CMessageHandlerDispatchTest, BeforeTheSettingsOnlyThreeSessionPacketsAndChatLinesAreHandled)
{
    LONG id = m_world.AddObject(20);
    for (BOOL bHasPlayer : { FALSE, TRUE }) {
        m_world.m_session.m_bHasLocalPlayer = bHasPlayer;
        m_world.m_session.m_aCalls.clear();
        CTestGameMessage::Runs().clear();
        CTestMessageNetwork& network = m_world.m_network;
        network.Arrive(1, { 0xFF, 'M', 'S', 7 });
        network.Arrive(1, { 0xFF, 'V', 's' });
        network.Arrive(1, { 0xFF, 'P', 'd', 1, 2 });
        network.Arrive(1, { 0xFF, 'M', 'p', 1 });
        network.Arrive(1, { 0xFF, 'P', 'U' });
        network.Arrive(1, ReceivedPacket(id, 1));
        network.Arrive(1, { 0x41, 3, 'B', 'o', 'b', 2, 'h', 'i' });
        m_world.m_handler.AsynchronousUpdate();
        if (!bHasPlayer) {
            EXPECT_EQ(m_world.m_session.m_aCalls,
                (Calls { "session 1 M S 4", "session 1 V s 3", "session 1 P d 5", "chat 1 8" }));
            EXPECT_TRUE(CTestGameMessage::Runs().empty());
        } else {
            EXPECT_EQ(m_world.m_session.m_aCalls,
                (Calls { "session 1 M S 4", "session 1 V s 3", "session 1 P d 5", "session 1 M p 4", "session 1 P U 3",
                    "chat 1 8" }));
            EXPECT_EQ(CTestGameMessage::Runs(), (Calls { "received " + std::to_string(id) }));
        }
        EXPECT_TRUE(network.m_aInbound.empty());
    }
}

// Subtype 129 and above build nothing; a packet from the extra window (-1) runs like any other; a
// change of comm type 2 or 3 runs only when its sender controls the target.
TEST_F(CMessageHandlerDispatchTest, GamePacketsRunByTheirSenderAndCommType)
{
    LONG twenty = m_world.AddObject(20);
    struct Case {
        const char* szName;
        INT nSlot;
        std::vector<BYTE> aPacket;
        BOOL bRuns;
    };
    const Case aCases[] = {
        { "subtype 129", 1, { 0xFF, 'C', 129, 0, 0, 0, 0, 0, 0, 0, 0 }, FALSE },
        { "subtype 255", 1, { 0xFF, 'C', 255 }, FALSE },
        { "header only", 1, { 0xFF, 'C' }, FALSE },
        { "comm 1 from the extra window", -1, ReceivedPacket(twenty, 1), TRUE },
        { "comm 1 from another player", 2, ReceivedPacket(twenty, 1), TRUE },
        { "comm 2 from the controller", 1, ReceivedPacket(twenty, 2), TRUE },
        { "comm 3 from the controller", 1, ReceivedPacket(twenty, 3), TRUE },
        { "comm 2 from another player", 2, ReceivedPacket(twenty, 2), FALSE },
        { "comm 3 from another player", 2, ReceivedPacket(twenty, 3), FALSE },
        { "comm 3 from the extra window", -1, ReceivedPacket(twenty, 3), FALSE },
        { "comm 4 from another player", 2, ReceivedPacket(twenty, 4), TRUE },
        { "comm 5 from another player", 2, ReceivedPacket(twenty, 5), TRUE },
        { "trailing byte", 1, [&] {
             auto a = ReceivedPacket(twenty, 1);
             a.push_back(0);
             return a;
         }(),
            FALSE },
    };
    for (const Case& c : aCases) {
        CTestGameMessage::Runs().clear();
        m_world.m_session.m_aCalls.clear();
        m_world.m_network.Arrive(c.nSlot, c.aPacket);
        m_world.m_handler.AsynchronousUpdate();
        EXPECT_EQ(CTestGameMessage::Runs().size(), c.bRuns ? 1u : 0u) << c.szName;
        EXPECT_TRUE(m_world.m_session.m_aCalls.empty()) << c.szName;
    }
}

// With the message log on: the pass's start and end lines and one line per packet, a creature
// update with its id; nothing while an area settles.
TEST_F(CMessageHandlerDispatchTest, TheMessageLogWritesAPassUnlessAnAreaSettles)
{
    TempDir dir;
    g_bLoggingOn = 1;
    LogOpenFiles((dir / "log.txt").c_str(), (dir / "err.txt").c_str());
    m_world.m_handler.m_nTraceMessages = 1;
    m_world.m_network.Arrive(1, { 0xFF, 'C', 57, 0, 42, 0, 0, 0, 1, 2, 3 });
    m_world.m_network.Arrive(2, { 0xFF, 'M', 'S' });
    m_world.m_handler.AsynchronousUpdate();
    CGameArea area(0);
    area.m_nStartDelay = 8;
    m_world.Game().m_gameAreas[3] = &area;
    m_world.m_network.Arrive(1, { 0xFF, 'C', 57, 0, 42, 0, 0, 0, 1, 2, 3 });
    m_world.m_handler.AsynchronousUpdate();
    m_world.Game().m_gameAreas[3] = nullptr;
    LogClose();
    g_bLoggingOn = 0;
    const std::string sLog = dir.ReadFile("log.txt");
    // The lines in order (the drop of the creature update, whose body is not read yet, may lie
    // between them); the tick counts are the clock's.
    size_t nAt = 0;
    for (const char* szPart : { "Start MessageHandler: ", "\nOUT: ", ": 067 057 0011 ID: 0042 \n", "OUT: ",
             ": 077 083 0003 \n", "End MessageHandler: " }) {
        size_t nFound = sLog.find(szPart, nAt);
        ASSERT_NE(nFound, std::string::npos) << szPart << "\n" << sLog;
        nAt = nFound + std::strlen(szPart);
    }
    size_t nStarts = 0;
    for (size_t n = sLog.find("Start MessageHandler"); n != std::string::npos; n = sLog.find("Start MessageHandler", n + 1)) {
        nStarts++;
    }
    EXPECT_EQ(nStarts, 1u) << sLog;
}

} // namespace
