// The session message layer: its constructed values, the fetch from the lowest player slot, the
// requests served during a blocking wait, the wait ended by the session's close, the dispatch by
// letters and the chat line both ways.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CSessionNetworkDouble.h"
#include "CTavrelMessage.h"
#include "ErrLogCapture.h"
#include "win32/TestHooks.h"

namespace {

std::vector<BYTE> Packet(BYTE nType, BYTE nSubtype, std::vector<BYTE> body = {})
{
    std::vector<BYTE> message { 0xFF, nType, nSubtype };
    message.insert(message.end(), body.begin(), body.end());
    return message;
}

std::vector<BYTE> ChatMessage(const std::string& sHeader, const std::string& sLine)
{
    std::vector<BYTE> message;
    message.push_back(static_cast<BYTE>(sHeader.size()));
    message.insert(message.end(), sHeader.begin(), sHeader.end());
    message.push_back(static_cast<BYTE>(sLine.size()));
    message.insert(message.end(), sLine.begin(), sLine.end());
    return message;
}

// The newest pair of the chat history.
std::pair<std::string, std::string> LastChat(CTavrelMessage& layer)
{
    std::vector<std::pair<CString, CString>> lines;
    layer.m_cChatBuffer.GetLinesSince(0, lines);
    if (lines.empty()) {
        return {};
    }
    return { static_cast<const char*>(lines.back().first), static_cast<const char*>(lines.back().second) };
}

class CTavrelMessageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_layer.SetNetworkPort(&m_net);
        // This machine is a client in slot 1; the host holds slot 0, two more players 2 and 4.
        m_net.Client(1, 20, "Ana", 0, 10, "Host");
        m_net.SetPlayer(2, 30, "Bob");
        m_net.SetPlayer(4, 50, "Cid");
    }
    void TearDown() override { PlResetTestHooks(); }

    CSessionNetworkDouble m_net;
    CTavrelMessage m_layer;
};

} // namespace

TEST(CTavrelMessageConstructionTest, MembersStartAsTheLayerNeedsThem)
{
    CTavrelMessage layer;
    const BYTE aGuards[] = { layer.m_bCreatingRemoteObject, layer.m_bDeletingRemoteObject,
        layer.m_bInRestAnnouncement, layer.m_bInJournalAnnouncement, layer.m_bInAreaNoteAnnouncement,
        layer.m_bInBiographyAnnouncement, layer.m_bInBlockingWait, layer.m_bQuitGamePending,
        layer.m_nSignalQueueStart, layer.m_nSignalQueueEnd, layer.m_bAreaReleaseQuery,
        layer.m_bDepartedPlayers, layer.m_bDialogRequestPending, layer.m_bDialogReplyReturned,
        layer.m_nDialogReplyValue, layer.m_bLeaveAreaLuaPending, layer.m_bLeaveAreaLuaReplied,
        layer.m_nLeaveAreaLuaReply, layer.m_bLeaveAreaNamePending, layer.m_bLeaveAreaNameReplied,
        layer.m_nLeaveAreaNameReply, layer.m_bSyncRequested, layer.m_bSyncReleased, layer.m_bSyncRunning,
        layer.m_bSyncComplete, layer.m_bVersionMismatch, layer.m_nVersionMismatchReason,
        layer.m_bInReputationMessage, layer.m_bInObjectStateMessage };
    for (size_t i = 0; i < std::size(aGuards); i++) {
        EXPECT_EQ(aGuards[i], 0) << "member " << i;
    }
    EXPECT_FALSE(layer.m_bCloseRequested);
    EXPECT_FALSE(layer.m_bSessionEnded);
    EXPECT_EQ(layer.m_nDialogReplyUpdates, 0);
    EXPECT_EQ(layer.m_nAreaReleaseDeadline, 0u);
    EXPECT_EQ(layer.m_nSignalQueueSize, 24);
    for (int i = 0; i < 24; i++) {
        EXPECT_EQ(layer.m_nSignalQueuePlayer[i], 255) << i;
        EXPECT_EQ(layer.m_nSignalQueueType[i], 0) << i;
        EXPECT_EQ(layer.m_nSignalQueueSignal[i], 0) << i;
    }
    for (int i = 0; i < 6; i++) {
        EXPECT_EQ(layer.m_areaReleaseAnswers[i], 'e') << i;
        EXPECT_EQ(layer.m_areaReleasePlayerIds[i], 0u) << i;
    }
    EXPECT_TRUE(layer.m_pnDepartedPlayers.empty());
    EXPECT_EQ(layer.m_nSyncRequesters, 0);
    EXPECT_EQ(layer.m_nClientTimeout, 200u);
    EXPECT_TRUE(layer.m_sAreaReleaseArea.IsEmpty());
    EXPECT_TRUE(layer.m_sClientVersion.IsEmpty());
    EXPECT_TRUE(layer.m_sServerVersion.IsEmpty());
    EXPECT_EQ(layer.m_cChatBuffer.GetMessageCount(), 0);
}

// Two players each have a waiting 'R','D': the lower slot's comes first, and one pass of the
// blocking requests serves one message of each kind.
TEST_F(CTavrelMessageTest, FetchTakesTheLowestSlotAndAPassServesOneMessagePerKind)
{
    m_net.Queue("Cid", Packet('R', 'D', { 4 }));
    m_net.Queue("Bob", Packet('R', 'D', { 2 }));
    m_net.Queue("Bob", Packet('R', 'D', { 22 }));
    m_net.Queue("Bob", Packet('M', 'D'));
    m_net.Queue("Bob", Packet('O', 'A'));

    INT nSlot = -7;
    std::vector<BYTE> message;
    EXPECT_FALSE(m_layer.FetchSpecificMessage('Q', 'R', &nSlot, message));
    EXPECT_EQ(nSlot, -7);
    EXPECT_TRUE(message.empty());
    ASSERT_TRUE(m_layer.FetchSpecificMessage('R', 'D', &nSlot, message));
    EXPECT_EQ(nSlot, 2);
    EXPECT_EQ(message, Packet('R', 'D', { 2 }));

    ErrLogCapture log;
    m_layer.HandleBlockingMessages();
    EXPECT_EQ(m_net.Waiting("Bob"), 1u); // the 'O','A' waits for the message pass
    EXPECT_EQ(m_net.Waiting("Cid"), 1u); // Bob's second 'R','D' went first
    EXPECT_EQ(log.NewLines(), 1); // the short 'R','D' is dropped; the 'M','D' is answered
    EXPECT_FALSE(m_layer.m_bInBlockingWait);
    m_layer.HandleBlockingMessages();
    EXPECT_EQ(m_net.Waiting("Cid"), 0u);
    EXPECT_EQ(m_net.Waiting("Bob"), 1u);
}

// The wait ends with the reply or with the session's close, never by itself; each round serves
// the blocking requests, asks for a frame and sleeps 60 ms.
TEST_F(CTavrelMessageTest, ABlockingWaitEndsWithTheReplyOrTheSessionsClose)
{
    struct SCase {
        const char* szName;
        BOOL bReplyArrives;
        BOOL bExpected;
    };
    for (const SCase& c :
        { SCase { "session closes", FALSE, FALSE }, SCase { "reply arrives", TRUE, TRUE } }) {
        m_net.m_bSessionOpen = TRUE;
        m_net.m_nFrameRequests = 0;
        int nSleeps = 0;
        PlHookSleep(TRUE, [&](DWORD) {
            if (++nSleeps == 3) {
                if (c.bReplyArrives) {
                    m_net.Queue("Host", Packet('R', 'R', { 1 }));
                } else {
                    m_net.m_bSessionOpen = FALSE;
                }
            }
        });
        PlClearHookedSleeps();
        EXPECT_EQ(m_layer.BlockingWait("Host", 'R', 'R'), c.bExpected) << c.szName;
        EXPECT_EQ(PlGetHookedSleeps(), std::vector<DWORD>({ 60, 60, 60 })) << c.szName;
        EXPECT_EQ(m_net.m_nFrameRequests, 3) << c.szName;
        EXPECT_EQ(m_net.Waiting("Host"), c.bReplyArrives ? 1u : 0u) << c.szName; // the caller fetches it
        PlHookSleep(FALSE);
    }
}

// Dispatch by letters: an unlisted kind is dropped silently, a later family's kind with one log
// line; only three kinds pass before this machine's player is ready.
TEST_F(CTavrelMessageTest, DispatchDropsUnlistedKindsSilentlyAndLaterFamiliesWithALine)
{
    struct SCase {
        BYTE nType;
        BYTE nSubtype;
        BOOL bKnown;
        int nLines;
        BOOL bBeforeReady;
    };
    const SCase aCases[] = {
        { 'O', 'Z', FALSE, 0, FALSE },
        { 'Z', 'Z', FALSE, 0, FALSE },
        { 'S', 'S', TRUE, 1, FALSE },
        { 'x', 'r', TRUE, 1, FALSE },
        { 'V', 's', TRUE, 1, TRUE },
        { 'P', 'd', TRUE, 1, TRUE },
        { 'C', 1, FALSE, 0, FALSE },
    };
    for (const SCase& c : aCases) {
        ErrLogCapture log;
        const std::vector<BYTE> message = Packet(c.nType, c.nSubtype, { 1, 2 });
        EXPECT_FALSE(m_layer.DispatchMessage(2, message.data(), static_cast<DWORD>(message.size())));
        EXPECT_EQ(CTavrelMessage::IsKnownKind(c.nType, c.nSubtype), c.bKnown) << c.nType << c.nSubtype;
        EXPECT_EQ(log.NewLines(), c.nLines) << c.nType << c.nSubtype;
        EXPECT_EQ(CTavrelMessage::IsHandledBeforeReady(c.nType, c.nSubtype), c.bBeforeReady)
            << c.nType << c.nSubtype;
    }
    // The table's first and last kinds, their neighbours and the letters at either end.
    const struct {
        BYTE nType;
        BYTE nSubtype;
        BOOL bKnown;
    } aEdges[] = {
        { 'A', '1', TRUE },
        { 'A', '0', FALSE },
        { '@', '1', FALSE },
        { 'x', 'r', TRUE },
        { 'x', 's', FALSE },
        { 'y', 'r', FALSE },
        { 0, 0, FALSE },
        { 0xFF, 0xFF, FALSE },
    };
    for (const auto& c : aEdges) {
        EXPECT_EQ(CTavrelMessage::IsKnownKind(c.nType, c.nSubtype), c.bKnown) << c.nType << c.nSubtype;
    }
    EXPECT_TRUE(CTavrelMessage::IsHandledBeforeReady('M', 'S'));
    EXPECT_FALSE(CTavrelMessage::IsHandledBeforeReady('M', 'D'));
    // Too short to carry letters.
    const BYTE aShort[] = { 0xFF, 'M' };
    EXPECT_FALSE(m_layer.DispatchMessage(0, aShort, 2));
}

// A received chat line speaks under its sender's own name.
TEST_F(CTavrelMessageTest, AReceivedChatLineCarriesTheSendersName)
{
    struct SCase {
        INT nSlot;
        std::string sHeader;
        std::string sExpected;
        int nLines;
    };
    const SCase aCases[] = {
        { 2, "[Bob]", "[Bob]", 0 }, { 2, "[Bob->Ana]", "[Bob->Ana]", 0 }, { 2, "[Host]", "[Bob]", 1 },
        { 2, "[Host->Ana]", "[Bob->Ana]", 1 }, { 2, "", "[Bob]", 1 }, { 2, "Bob", "[Bob]", 1 },
        { 4, "[Bob]", "[Cid]", 1 }, { -1, "", "", 0 }, // the network layer's own notice
    };
    for (const SCase& c : aCases) {
        ErrLogCapture log;
        const std::vector<BYTE> message = ChatMessage(c.sHeader, "hello");
        EXPECT_TRUE(m_layer.OnChatMessage(c.nSlot, message.data(), static_cast<DWORD>(message.size())));
        EXPECT_EQ(LastChat(m_layer), std::make_pair(c.sExpected, std::string("hello"))) << c.sHeader;
        EXPECT_EQ(log.NewLines(), c.nLines) << c.sHeader;
    }

    // Lengths that run past the end: dropped with one line, nothing added.
    const LONG nCount = m_layer.m_cChatBuffer.GetMessageCount();
    std::vector<BYTE> aBroken[]
        = { {}, { 5, '[', 'B', ']' }, { 5, '[', 'B', 'o', 'b', ']', 9, 'h', 'i' }, { 0 } };
    for (const std::vector<BYTE>& message : aBroken) {
        ErrLogCapture log;
        EXPECT_FALSE(m_layer.OnChatMessage(2, message.data(), static_cast<DWORD>(message.size())));
        EXPECT_EQ(log.NewLines(), 1) << message.size();
    }
    EXPECT_EQ(m_layer.m_cChatBuffer.GetMessageCount(), nCount);

    // Outside a session nothing is taken.
    m_net.m_bSessionOpen = FALSE;
    const std::vector<BYTE> message = ChatMessage("[Bob]", "late");
    EXPECT_FALSE(m_layer.OnChatMessage(2, message.data(), static_cast<DWORD>(message.size())));
    EXPECT_EQ(m_layer.m_cChatBuffer.GetMessageCount(), nCount);
}

// A line "name:text" goes to that visible player only; any other line to everybody.
TEST_F(CTavrelMessageTest, ASentChatLineGoesToTheNamedPlayerOrToEverybody)
{
    struct SCase {
        std::string sLine;
        std::string sTo;
        DWORD dwFlags;
        std::string sHeader;
        std::string sText;
    };
    const SCase aCases[] = {
        { "Bob: hi there", "Bob", 0x200, "[Ana->Bob]", " hi there" },
        { "Zed: hi", "", 0xB00, "[Ana]", "Zed: hi" },
        { "no colon", "", 0xB00, "[Ana]", "no colon" },
        { ":empty name", "", 0xB00, "[Ana]", ":empty name" },
    };
    for (const SCase& c : aCases) {
        m_net.m_aSends.clear();
        EXPECT_TRUE(m_layer.SendChatMessage(c.sLine.c_str()));
        ASSERT_EQ(m_net.m_aSends.size(), 1u) << c.sLine;
        const CSessionNetworkDouble::SSend& send = m_net.m_aSends[0];
        EXPECT_TRUE(send.bRaw);
        EXPECT_EQ(send.sName, c.sTo) << c.sLine;
        EXPECT_EQ(send.dwFlags, c.dwFlags) << c.sLine;
        EXPECT_EQ(send.message, ChatMessage(c.sHeader, c.sText)) << c.sLine;
        EXPECT_EQ(LastChat(m_layer), std::make_pair(c.sHeader, c.sText)) << c.sLine;
        // What one side sends, the other takes as it was sent.
        CSessionNetworkDouble peerNet;
        peerNet.Client(2, 30, "Bob", 0, 10, "Host");
        peerNet.SetPlayer(1, 20, "Ana");
        CTavrelMessage peer;
        peer.SetNetworkPort(&peerNet);
        EXPECT_TRUE(peer.OnChatMessage(1, send.message.data(), static_cast<DWORD>(send.message.size())));
        EXPECT_EQ(LastChat(peer), std::make_pair(c.sHeader, c.sText)) << c.sLine;
    }

    // A header is kept below 255 bytes, so that its length byte never reads as a game packet.
    m_net.m_aSends.clear();
    m_net.m_sLocalName = std::string(255, 'n');
    EXPECT_TRUE(m_layer.SendChatMessage(std::string(300, 'x').c_str()));
    ASSERT_EQ(m_net.m_aSends.size(), 1u);
    EXPECT_EQ(m_net.m_aSends[0].message[0], 254);
    EXPECT_EQ(m_net.m_aSends[0].message.size(), 2u + 254u + 255u);

    // Outside a session nothing is sent.
    m_net.m_aSends.clear();
    m_net.m_bSessionOpen = FALSE;
    EXPECT_TRUE(m_layer.SendChatMessage("Bob: hi"));
    EXPECT_TRUE(m_net.m_aSends.empty());
    EXPECT_EQ(LastChat(m_layer), std::make_pair(std::string(), std::string("You talking to me?")));
}
