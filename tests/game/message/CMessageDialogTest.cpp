// The dialog flow messages: body sizes, the round trip of each class from the sending objects to
// the receiving ones, the conversation's edge cases on a receiving machine, the bodies from a peer
// that are refused, and whose slot a player's game mode goes into.
//
// The game is LuaTestWorld's (an area, four party members P1-P4 and the creature C7) with dialogs
// of its own and a talk table in which text n reads "#n" (a female one "F#n"). The object table
// stands for two machines: the sending side's listener P1 and speaker C7 are mapped, in the
// game's remote object table, to the receiving side's P2 and P3.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "../../../game/message/MessageFamilyWire.h"
#include "CAIAction.h"
#include "CDlgWriter.h"
#include "CGameArea.h"
#include "CGameDialog.h"
#include "CGameDialogReply.h"
#include "CGameDialogState.h"
#include "CGameRemoteObjectArray.h"
#include "CGameSprite.h"
#include "CMessageDialogInterrupt.h"
#include "CMessageDialogReply.h"
#include "CMessageDialogStart.h"
#include "CMessageDialogTransitionUpdate.h"
#include "CMessageHandler.h"
#include "CMessageLoadDialog.h"
#include "CMessageNonControlledDialogStart.h"
#include "CMessageSetDialogStatus.h"
#include "CMessageSetDialogWorldValue.h"
#include "CMessageSetPlayerGameMode.h"
#include "CMessageStopDialogAction.h"
#include "CMessageUpdateDialog.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CTlkWriter.h"
#include "CUIControlEdit.h"
#include "CUIControlTextDisplay.h"
#include "CUIPanel.h"
#include "ErrLogCapture.h"
#include "LuaTestWorld.h"
#include "MessageFamilyBed.h"
#include "RecordSetBuilder.h"
#include "Tessel/CNetwork.h"
#include "stream/CWriteStream.h"

namespace {

constexpr DWORD NO_INDEX = 0xFFFFFFFFu;
constexpr LONG MODE_CONDUCT = 1282;
constexpr LONG MODE_WATCH = 386;

std::vector<BYTE> DialogBytes(DWORD nFlags)
{
    // State 0 lists two replies (texts 30 and 31); reply 0 leads to state 1, which has none.
    DLG_DESC d;
    d.aStates = { { 20, 0, 2, 0 }, { 21, 2, 0, 0 } };
    DLG_REPLY_DESC reply0;
    reply0.nFlags = 0x01;
    reply0.nText = 30;
    reply0.nNextState = 1;
    reply0.sNextDialog = "";
    DLG_REPLY_DESC reply1;
    reply1.nFlags = 0x01;
    reply1.nText = 31;
    d.aReplies = { reply0, reply1 };
    d.aStateConditions = { "True()" };
    d.nFlags = nFlags;
    CWriteStream out;
    std::string sError;
    EXPECT_TRUE(CDlgWriter::Write(d, out, sError)) << sError;
    return std::vector<BYTE>(out.Data(), out.Data() + out.Size());
}

// The bed's carrying of a message built in place.
BOOL Carry(CMessage&& message)
{
    return MessageFamilyBed::Carry(message);
}
std::vector<BYTE> PacketOf(CMessage&& message)
{
    return MessageFamilyBed::Packet(message);
}

std::vector<BYTE> Text(const std::string& s)
{
    return std::vector<BYTE>(s.begin(), s.end());
}

// The fake session of MessageFamilyBed with real player slots: this machine's player in slot 0,
// the sending machine's in slot 1, a third player in slot 2; and the packets sent, by subtype.
class SlotNetwork : public MessageFamilyBed::FakeNetwork {
public:
    static constexpr DWORD THIRD_PLAYER = 5;

    INT FindPlayerLocationByID(DWORD dwPlayerId, BOOL /*bInvisibleToo*/) override
    {
        if (std::find(m_aGone.begin(), m_aGone.end(), dwPlayerId) != m_aGone.end()) {
            return -1;
        }
        switch (dwPlayerId) {
        case MessageFamilyBed::LOCAL_PLAYER:
            return 0;
        case MessageFamilyBed::SENDER_PLAYER:
            return 1;
        case THIRD_PLAYER:
            return 2;
        default:
            return -1;
        }
    }
    BOOL SendSpecificMessage(const CString& /*sPlayerName*/, DWORD /*dwFlags*/, BYTE /*nType*/, BYTE nSubType,
        BYTE* /*pData*/, DWORD /*dwSize*/) override
    {
        m_aSent.push_back(nSubType);
        return TRUE;
    }

    std::vector<int> m_aSent;
};

class CMessageDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RecordSetBuilder& set = m_world.Set();
        set.Record("TRIGGER", "IDS", Text("IDS V1.0\n0x4023 True()\n0x4030 False()\n"));
        set.Record("OBJECT", "IDS", Text("IDS V1.0\n1 Myself\n"));
        set.Record("DMPAUSE", "DLG", DialogBytes(0));
        set.Record("DMQUIET", "DLG", DialogBytes(2));
        m_world.Build();
        ASSERT_FALSE(::testing::Test::HasFatalFailure());
        OpenTalkTable("male.tlk", "#", g_nTlkVariantMale);
        OpenTalkTable("female.tlk", "F#", g_nTlkVariantFemale);
        Game().GetOptions().m_bForceDialogPause = 0;
        for (int n = 0; n < LuaTestWorld::PARTY_SIZE; n++) {
            Sprite(m_world.Party(n))->GetAIType().m_ea = 2;
        }
        Speaker()->GetAIType().m_ea = 128;
        Speaker()->m_dialog = CResRef("DMPAUSE");
        ReceiverSpeaker()->m_dialog = CResRef("DMPAUSE");
        Map(*Listener(), 1000, ReceiverListener()->GetId());
        Map(*Speaker(), 1001, ReceiverSpeaker()->GetId());
        Handler().m_lMessages.clear();
        Game().m_playerGameModes.Reset();
        // The session's dialog windows carry their chat input (control 5).
        for (DWORD nPanel : { 30u, 31u }) {
            CUIPanel* pPanel = World().m_cUIManager.GetPanel(nPanel);
            ASSERT_NE(pPanel, nullptr);
            if (pPanel->GetControl(5) == nullptr) {
                CHU_CONTROL_EDIT record {};
                record.nId = 5;
                record.x = 10;
                record.y = 200;
                record.nWidth = 200;
                record.nHeight = 20;
                record.nMaxLength = 64;
                pPanel->AddControl(new CUIControlEdit(pPanel, &record, FALSE));
            }
        }
    }

    void TearDown() override
    {
        Session(FALSE);
        Handler().m_lMessages.clear();
        g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant = g_nTlkVariantMale;
        Game().GetGameSave().m_mode = CGameSave::INPUT_MODE_NORMAL;
    }

    void OpenTalkTable(const char* szFile, const std::string& sPrefix, BYTE nVariant)
    {
        CTlkWriter writer;
        std::string sError;
        for (DWORD n = 0; n <= 100; n++) {
            ASSERT_TRUE(writer.AddEntry(
                CTlkWriter::FLAG_TEXT, sPrefix + std::to_string(n), "", 0, 0, nullptr, sError))
                << sError;
        }
        CWriteStream out;
        ASSERT_TRUE(writer.Write(out, sError)) << sError;
        const std::string sPath = m_world.Folder() + "/" + szFile;
        std::ofstream file(sPath, std::ios::binary);
        file.write(reinterpret_cast<const char*>(out.Data()), static_cast<std::streamsize>(out.Size()));
        file.close();
        CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
        tlk.CloseTlkFile(0, nVariant);
        ASSERT_TRUE(tlk.AddTlkFile(CString(sPath.c_str()), 0, nVariant, TRUE));
    }

    // The sending object writes (SENDER_PLAYER, nRemoteId); this machine maps it to the receiver.
    void Map(CGameObject& sender, LONG nRemoteId, LONG nReceiverId)
    {
        sender.m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
        sender.m_remoteObjectId = nRemoteId;
        Game().m_cRemoteObjectArray.Add(MessageFamilyBed::SENDER_PLAYER, nRemoteId, nReceiverId, FALSE);
    }

    // Both views of the session: the handler's and the world screen's.
    void Session(BOOL bOpen, BOOL bHost = FALSE)
    {
        m_network.m_bOpen = bOpen;
        m_network.m_bHosting = bHost;
        Handler().m_pNetwork = bOpen ? &m_network : nullptr;
        CNetwork& net = g_pTessel->cNetwork;
        net.m_bSessionOpen = bOpen;
        net.m_bSessionHosting = bOpen && bHost;
        net.m_idPlayer = bOpen ? MessageFamilyBed::LOCAL_PLAYER : 0;
    }

    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }
    void RunMessages() { Handler().AsynchronousUpdate(); }

    template <class T> static std::vector<T*> Handed()
    {
        std::vector<T*> found;
        for (auto& p : Handler().m_lMessages) {
            if (auto* pT = dynamic_cast<T*>(p.get())) {
                found.push_back(pT);
            }
        }
        return found;
    }

    COmnGame& Game() { return m_world.Game(); }
    CScreenWorld& World() { return m_world.World(); }
    CGameSprite* Sprite(LONG id) { return m_world.Sprite(id); }
    CGameSprite* Listener() { return Sprite(m_world.Party(0)); }
    CGameSprite* Speaker() { return Sprite(m_world.C7()); }
    CGameSprite* ReceiverListener() { return Sprite(m_world.Party(1)); }
    CGameSprite* ReceiverSpeaker() { return Sprite(m_world.Party(2)); }

    // The receiving machine shows state 0 of DMPAUSE, spoken by the receiver's speaker.
    CGameDialogState* ShowFirstState()
    {
        World().m_pGameDialog = World().LoadDialogFor(
            CResRef("DMPAUSE"), ReceiverListener()->GetId(), ReceiverSpeaker()->GetId(), ReceiverSpeaker());
        EXPECT_TRUE(World().m_pGameDialog->ShowState(0, ReceiverSpeaker(), FALSE, FALSE));
        return World().m_pGameDialog->GetState(0);
    }

    // The paragraphs of the state's listed replies still in the message window.
    static int ListedReplies(CGameDialogState* pState)
    {
        int n = 0;
        for (LONG j = 0; j < pState->GetSize(); j++) {
            n += pState->GetReply(j)->m_pEntry != nullptr ? 1 : 0;
        }
        return n;
    }

    LuaTestWorld m_world;
    SlotNetwork m_network;
};

// The family table's body sizes, comm types and subtypes; the classes that send nothing for a
// target that is gone, and the two that send the null reference instead.
TEST_F(CMessageDialogTest, BodySizesCommTypesAndGoneTargets)
{
    const LONG listener = Listener()->GetId();
    const LONG speaker = Speaker()->GetId();
    const CResRef dialog("DMPAUSE"); // n = 7
    const CString sName("Ana"); // n = 3
    const struct {
        const char* szWhat;
        std::function<CMessage*(LONG)> make;
        BYTE nSubtype;
        SHORT nCommType;
        size_t nBody;
        size_t nBodyTargetGone;
    } aCases[] = {
        { "non-controlled start",
            [&](LONG t) { return new CMessageNonControlledDialogStart(dialog, speaker, speaker, t); }, 93, 1,
            25, 0 },
        { "dialog status", [&](LONG t) { return new CMessageSetDialogStatus(1, listener, t); }, 94, 1, 9, 9 },
        { "stop dialog action", [](LONG t) { return new CMessageStopDialogAction(t, t); }, 6, 1, 8, 0 },
        { "world value", [](LONG t) { return new CMessageSetDialogWorldValue(0, t, t); }, 103, 5, 9, 0 },
        { "dialog start", [](LONG t) { return new CMessageDialogStart(t, t); }, 22, 5, 8, 0 },
        { "load dialog", [&](LONG t) { return new CMessageLoadDialog(dialog, speaker, 4, t, t); }, 30, 4, 29,
            0 },
        { "dialog reply", [](LONG t) { return new CMessageDialogReply(3, 1, 0, 1, t, t); }, 21, 4, 21, 0 },
        { "transition update",
            [&](LONG t) { return new CMessageDialogTransitionUpdate(sName, 0, 1, 0x123456, t, t); }, 35, 4,
            25, 0 },
        { "update dialog", [](LONG) { return new CMessageUpdateDialog(1, -1, -1); }, 24, 5, 9, 9 },
        { "game mode", [](LONG t) { return new CMessageSetPlayerGameMode(MODE_CONDUCT, t, t); }, 95, 2, 12,
            0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        std::unique_ptr<CMessage> pMessage(c.make(listener));
        EXPECT_EQ(pMessage->GetMsgType(), 'C');
        EXPECT_EQ(pMessage->GetMsgSubType(), c.nSubtype);
        EXPECT_EQ(pMessage->GetCommType(), c.nCommType);
        EXPECT_EQ(MessageFamilyBed::Body(*pMessage).size(), c.nBody);
        std::unique_ptr<CMessage> pGone(c.make(CGameObjectArray::INVALID_INDEX));
        const std::vector<BYTE> gone = MessageFamilyBed::Body(*pGone);
        EXPECT_EQ(gone.size(), c.nBodyTargetGone);
        if (!gone.empty()) {
            // The null reference: player 0, object -1.
            EXPECT_EQ(std::vector<BYTE>(gone.begin(), gone.begin() + 8),
                (std::vector<BYTE> { 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF }));
        }
        std::unique_ptr<CMessage> pEmpty(CMessageHandler::CreateMessage(c.nSubtype));
        ASSERT_NE(pEmpty, nullptr);
        EXPECT_EQ(pEmpty->GetMsgSubType(), c.nSubtype);
        EXPECT_EQ(typeid(*pEmpty), typeid(*pMessage));
    }
}

// Every class from the sending side's objects to the receiving side's: references translated,
// fields as sent.
TEST_F(CMessageDialogTest, RoundTripBetweenTwoObjectTables)
{
    const LONG listener = Listener()->GetId();
    const LONG speaker = Speaker()->GetId();
    const LONG rListener = ReceiverListener()->GetId();
    const LONG rSpeaker = ReceiverSpeaker()->GetId();
    const auto carry = [](CMessage&& message) {
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(message));
        EXPECT_NE(p, nullptr);
        return p;
    };
    {
        auto p = carry(CMessageNonControlledDialogStart(CResRef("DMPAUSE"), speaker, speaker, listener));
        auto* q = dynamic_cast<CMessageNonControlledDialogStart*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rListener);
        EXPECT_EQ(q->m_speakerId, rSpeaker);
        EXPECT_EQ(q->m_dialog, CResRef("DMPAUSE"));
    }
    {
        auto p = carry(CMessageSetDialogStatus(1, listener, speaker));
        auto* q = dynamic_cast<CMessageSetDialogStatus*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rSpeaker);
        EXPECT_EQ(q->m_bStarted, 1);
    }
    {
        auto p = carry(CMessageStopDialogAction(listener, listener));
        ASSERT_NE(dynamic_cast<CMessageStopDialogAction*>(p.get()), nullptr);
        EXPECT_EQ(p->m_targetId, rListener);
    }
    {
        auto p = carry(CMessageSetDialogWorldValue(1, listener, listener));
        auto* q = dynamic_cast<CMessageSetDialogWorldValue*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rListener);
        EXPECT_EQ(q->m_nValue, 1);
    }
    {
        auto p = carry(CMessageDialogStart(listener, listener));
        ASSERT_NE(dynamic_cast<CMessageDialogStart*>(p.get()), nullptr);
        EXPECT_EQ(p->m_targetId, rListener);
    }
    {
        auto p = carry(CMessageLoadDialog(CResRef("DMPAUSE"), speaker, 6, listener, listener));
        auto* q = dynamic_cast<CMessageLoadDialog*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rListener);
        EXPECT_EQ(q->m_speakerId, rSpeaker);
        EXPECT_EQ(q->m_nExtra, 6);
        EXPECT_EQ(q->m_dialog, CResRef("DMPAUSE"));
    }
    {
        auto p = carry(CMessageDialogReply(1, 1, 2, 3, speaker, speaker));
        auto* q = dynamic_cast<CMessageDialogReply*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rSpeaker);
        EXPECT_EQ(q->m_nState, 1);
        EXPECT_EQ(q->m_bFirstState, 1);
        EXPECT_EQ(q->m_nItemSpeaker, 2);
        EXPECT_EQ(q->m_nNoSpeakerName, 3);
    }
    {
        auto p = carry(CMessageDialogTransitionUpdate(CString("Ana"), 0, 1, 0xA0C8D7, speaker, speaker));
        auto* q = dynamic_cast<CMessageDialogTransitionUpdate*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rSpeaker);
        EXPECT_EQ(std::string(q->m_listenerName), "Ana");
        EXPECT_EQ(q->m_nState, 0);
        EXPECT_EQ(q->m_nReply, 1);
        EXPECT_EQ(q->m_nameColor, 0xA0C8D7u);
    }
    {
        auto p = carry(CMessageUpdateDialog(1, -1, -1));
        auto* q = dynamic_cast<CMessageUpdateDialog*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, CGameObjectArray::INVALID_INDEX);
        EXPECT_EQ(q->m_bReplyPicked, 1);
    }
    {
        auto p = carry(CMessageSetPlayerGameMode(MODE_WATCH, listener, listener));
        auto* q = dynamic_cast<CMessageSetPlayerGameMode*>(p.get());
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->m_targetId, rListener);
        EXPECT_EQ(q->m_nMode, MODE_WATCH);
    }
}

// The Part's edge list on the receiving machine, in a session.
TEST_F(CMessageDialogTest, EdgeCasesOnTheReceivingMachine)
{
    Session(TRUE);
    const LONG rListener = ReceiverListener()->GetId();
    const LONG rSpeaker = ReceiverSpeaker()->GetId();

    // A conversation that does not pause sends nothing to the other machines: the start and the
    // end are deleted unsent, the others run here only. "Force Dialog Pause" shares it.
    struct SShared {
        const char* szDialog;
        DWORD bForce;
        bool bShared;
    } aShared[] = { { "DMQUIET", 0, false }, { "DMQUIET", 1, true }, { "DMPAUSE", 0, true } };
    Sprite(m_world.Party(3))->m_remotePlayerId = MessageFamilyBed::LOCAL_PLAYER;
    for (const SShared& c : aShared) {
        SCOPED_TRACE(std::string(c.szDialog) + " force " + std::to_string(c.bForce));
        Game().GetOptions().m_bForceDialogPause = c.bForce;
        Speaker()->m_dialog = CResRef(c.szDialog);
        m_network.m_aSent.clear();
        ASSERT_TRUE(World().StartDialog(Sprite(m_world.Party(3)), Speaker(), FALSE, FALSE, CString()));
        World().UpdateDialog(FALSE, TRUE);
        const auto sent
            = [&](int n) { return std::count(m_network.m_aSent.begin(), m_network.m_aSent.end(), n) != 0; };
        EXPECT_EQ(sent(CMessageDialogStart::SUBTYPE), c.bShared);
        EXPECT_EQ(sent(CMessageUpdateDialog::SUBTYPE), c.bShared);
        EXPECT_EQ(sent(CMessageLoadDialog::SUBTYPE), c.bShared);
        EXPECT_EQ(sent(CMessageDialogReply::SUBTYPE), c.bShared);
        EXPECT_EQ(sent(CMessageSetDialogWorldValue::SUBTYPE), c.bShared);
        // The player's game mode is everyone's to know, shared conversation or not.
        EXPECT_TRUE(sent(CMessageSetPlayerGameMode::SUBTYPE));
        RunMessages();
    }
    Speaker()->m_dialog = CResRef("DMPAUSE");
    Game().GetOptions().m_bForceDialogPause = 0;

    // A start arriving while a conversation is on show interrupts it on both partners first,
    // then shows the new one watched (the listener is another machine's); a listener of gender 2
    // switches to the female talk table until the end of the display.
    ReceiverListener()->GetAIType().m_gender = 2;
    ShowFirstState();
    Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_DIALOG);
    Handler().m_lMessages.clear();
    ASSERT_TRUE(Carry(CMessageDialogStart(Listener()->GetId(), Listener()->GetId())));
    const auto interrupts = Handed<CMessageDialogInterrupt>();
    ASSERT_EQ(interrupts.size(), 2u);
    EXPECT_EQ(interrupts[0]->m_targetId, rSpeaker);
    EXPECT_EQ(interrupts[1]->m_targetId, rListener);
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_DIALOG_WATCH);
    EXPECT_EQ(World().m_bDialogOwner, 0);
    EXPECT_NE(World().m_bPaused, 0);
    EXPECT_EQ(g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant.load(), g_nTlkVariantFemale);
    ASSERT_TRUE(Carry(CMessageUpdateDialog(1, -1, -1)));
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_NORMAL);
    EXPECT_EQ(g_pTavrelTessel->m_cTlkTable.m_nCurrentVariant.load(), g_nTlkVariantMale);
    EXPECT_EQ(World().m_bPaused, 0);
    ReceiverListener()->GetAIType().m_gender = 1;
    RunMessages();

    // CMessageLoadDialog: a null speaker reference is accepted and does nothing; any other
    // unmapped speaker drops it. A mapped one makes the speaker's dialog current on both ids.
    World().m_pGameDialog = &World().m_cGameDialog;
    std::vector<BYTE> packet = PacketOf(CMessageLoadDialog(
        CResRef("DMPAUSE"), Speaker()->GetId(), 0, Listener()->GetId(), Listener()->GetId()));
    const size_t nSpeakerAt = packet.size() - 8;
    std::vector<BYTE> nullSpeaker = packet;
    MessageFamilyBed::Put32(nullSpeaker, nSpeakerAt, 0);
    MessageFamilyBed::Put32(nullSpeaker, nSpeakerAt + 4, 0xFFFFFFFFu);
    std::unique_ptr<CMessage> pNull = MessageFamilyBed::Receive(nullSpeaker);
    ASSERT_NE(pNull, nullptr);
    pNull->Run();
    EXPECT_EQ(World().m_pGameDialog, &World().m_cGameDialog);
    std::vector<BYTE> unknownSpeaker = packet;
    MessageFamilyBed::Put32(unknownSpeaker, nSpeakerAt + 4, 4242);
    EXPECT_EQ(MessageFamilyBed::Receive(unknownSpeaker), nullptr);
    std::unique_ptr<CMessage> pLoad = MessageFamilyBed::Receive(packet);
    ASSERT_NE(pLoad, nullptr);
    pLoad->Run();
    EXPECT_EQ(World().m_pGameDialog, &ReceiverSpeaker()->m_dialogRecords[0]);
    EXPECT_EQ(World().m_pGameDialog->m_talkerId, rListener);
    EXPECT_EQ(World().m_pGameDialog->m_ownerId, rSpeaker);
    EXPECT_EQ(ReceiverListener()->m_dialogPartner.m_ea, ReceiverSpeaker()->GetAIType().m_ea);

    // The state on show, then the picked reply printed: the listed replies leave the message
    // window. A state index outside the dialog's shows nothing.
    ASSERT_TRUE(Carry(CMessageDialogReply(0, 1, 0, 0, Speaker()->GetId(), Speaker()->GetId())));
    EXPECT_TRUE(World().m_pGameDialog->m_bStateShown);
    CGameDialogState* pState = World().m_pGameDialog->GetState(0);
    EXPECT_EQ(ListedReplies(pState), 2);
    ASSERT_TRUE(Carry(CMessageDialogTransitionUpdate(
        CString("Ana"), 0, 0, 0xFFFFFF, Speaker()->GetId(), Speaker()->GetId())));
    EXPECT_EQ(ListedReplies(pState), 0);
    ASSERT_TRUE(Carry(CMessageDialogReply(1, 0, 0, 0, Speaker()->GetId(), Speaker()->GetId())));
    EXPECT_EQ(World().m_pGameDialog->m_nCurrentState, 1);
    ASSERT_NE(World().m_pActiveTextDisplay, nullptr);
    const int nParagraphs = World().m_pActiveTextDisplay->m_nStrings;
    ASSERT_TRUE(Carry(CMessageDialogReply(9, 0, 0, 0, Speaker()->GetId(), Speaker()->GetId())));
    EXPECT_EQ(World().m_pGameDialog->m_nCurrentState, 0);
    EXPECT_EQ(World().m_pActiveTextDisplay->m_nStrings, nParagraphs);

    // The handshake's answer: started 2, refused 3.
    for (BYTE bStarted : { 1, 0 }) {
        ReceiverSpeaker()->m_dialogStartStatus = CMessageSetDialogStatus::STATUS_WAITING;
        ASSERT_TRUE(Carry(CMessageSetDialogStatus(bStarted, Listener()->GetId(), Speaker()->GetId())));
        EXPECT_EQ(ReceiverSpeaker()->m_dialogStartStatus,
            bStarted ? CMessageSetDialogStatus::STATUS_STARTED : CMessageSetDialogStatus::STATUS_REFUSED);
    }

    // The other party's conversation action ends (the talk order 139 among them); another action
    // goes on.
    for (SHORT nAction : { 139, 8, 3 }) {
        SCOPED_TRACE(nAction);
        ReceiverListener()->m_curAction.m_actionID = nAction;
        ASSERT_TRUE(Carry(CMessageStopDialogAction(Listener()->GetId(), Listener()->GetId())));
        EXPECT_EQ(ReceiverListener()->m_curAction.m_actionID, nAction == 3 ? 3 : 0);
    }
    ReceiverListener()->SetCurrAction(CAIAction::EMPTY);

    // The world value and the non-controlled start: the listener's machine starts the speaker's
    // primary dialog and answers the speaker.
    ASSERT_TRUE(Carry(CMessageSetDialogWorldValue(1, Listener()->GetId(), Listener()->GetId())));
    EXPECT_EQ(World().m_bDialogNoPause, 1);
    World().m_bDialogNoPause = 0;
    ReceiverListener()->m_remotePlayerId = MessageFamilyBed::LOCAL_PLAYER;
    Handler().m_lMessages.clear();
    ASSERT_TRUE(Carry(CMessageNonControlledDialogStart(
        CResRef("DMPAUSE"), Speaker()->GetId(), Speaker()->GetId(), Listener()->GetId())));
    EXPECT_EQ(Game().GetGameSave().m_mode, CGameSave::INPUT_MODE_DIALOG);
    const auto answers = Handed<CMessageSetDialogStatus>();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0]->m_targetId, rSpeaker);
    EXPECT_EQ(answers[0]->m_bStarted, 1);
    World().UpdateDialog(FALSE, TRUE);
    RunMessages();
}

// Bodies from a peer that are refused with one log line and change nothing: names above 8
// characters, negative lengths, short bodies, trailing bytes, a game-mode packet of another size;
// and a picked reply outside the state's replies, refused before the state prints it.
TEST_F(CMessageDialogTest, BodiesFromAPeerRefused)
{
    const LONG listener = Listener()->GetId();
    const LONG speaker = Speaker()->GetId();
    const auto withName = [](std::vector<BYTE> packet, size_t nAt, const std::string& sName) {
        packet.erase(
            packet.begin() + static_cast<long>(nAt), packet.begin() + static_cast<long>(nAt) + 2 + 7);
        std::vector<BYTE> field { static_cast<BYTE>(sName.size()), static_cast<BYTE>(sName.size() >> 8) };
        field.insert(field.end(), sName.begin(), sName.end());
        packet.insert(packet.begin() + static_cast<long>(nAt), field.begin(), field.end());
        return packet;
    };
    const std::vector<BYTE> load
        = PacketOf(CMessageLoadDialog(CResRef("DMPAUSE"), speaker, 0, listener, listener));
    const std::vector<BYTE> start
        = PacketOf(CMessageNonControlledDialogStart(CResRef("DMPAUSE"), speaker, speaker, listener));
    const std::vector<BYTE> mode = PacketOf(CMessageSetPlayerGameMode(MODE_CONDUCT, listener, listener));
    std::vector<BYTE> transition
        = PacketOf(CMessageDialogTransitionUpdate(CString("Ana"), 0, 0, 0, speaker, speaker));
    std::vector<BYTE> negative = transition;
    MessageFamilyBed::Put16(negative, 11, 0x8000);
    const auto plus = [](std::vector<BYTE> v, BYTE b) {
        v.push_back(b);
        return v;
    };
    const struct {
        const char* szWhat;
        std::vector<BYTE> packet;
    } aCases[] = {
        { "load: name of 9", withName(load, 11, "DMPAUSE12") },
        { "start: name of 9", withName(start, 11, "DMPAUSE12") },
        { "load: trailing byte", plus(load, 0) },
        { "load: short", std::vector<BYTE>(load.begin(), load.end() - 1) },
        { "transition: negative name length", negative },
        { "reply: short", std::vector<BYTE>(20, 0) },
        { "game mode: 16 bytes", plus(mode, 0) },
        { "game mode: 14 bytes", std::vector<BYTE>(mode.begin(), mode.end() - 1) },
        { "update dialog: trailing byte", plus(PacketOf(CMessageUpdateDialog(0, -1, -1)), 0) },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        std::vector<BYTE> packet = c.packet;
        if (packet.size() >= 3 && packet[0] != CMessage::PACKET_MARK) {
            packet[0] = CMessage::PACKET_MARK;
            packet[1] = CMessage::MSG_TYPE_GAME;
            packet[2] = CMessageDialogReply::SUBTYPE;
        }
        ErrLogCapture log;
        EXPECT_EQ(MessageFamilyBed::Receive(packet), nullptr);
        EXPECT_EQ(MessageFamilyBed::Refusals(log), 1);
    }

    // A picked reply that the state does not have: the listed replies leave the message window
    // and no reply is echoed (the window holds the state's text and nothing more); one log line
    // unless the index is one of the two selection words (no pick, leaving), which a conducting
    // machine sends when a conversation ends without a listed reply.
    const struct {
        LONG nReply;
        int nRefusals;
    } aOutside[] = { { 2, 1 }, { 0x7FFFFFFF, 1 }, { -5, 1 }, { CGameDialog::SELECTION_NONE, 0 },
        { CGameDialog::SELECTION_LEAVE, 0 } };
    for (const auto& c : aOutside) {
        SCOPED_TRACE(c.nReply);
        CGameDialogState* pState = ShowFirstState();
        ASSERT_NE(pState, nullptr);
        ASSERT_EQ(ListedReplies(pState), 2);
        ASSERT_NE(World().m_pActiveTextDisplay, nullptr);
        const int nLines = World().m_pActiveTextDisplay->GetLineCount();
        ErrLogCapture log;
        ASSERT_TRUE(Carry(CMessageDialogTransitionUpdate(CString("Ana"), 0, c.nReply, 0, speaker, speaker)));
        EXPECT_EQ(ListedReplies(pState), 0);
        EXPECT_LT(World().m_pActiveTextDisplay->GetLineCount(), nLines) << "a reply was echoed";
        EXPECT_EQ(MessageFamilyBed::Refusals(log), c.nRefusals);
    }
}

// Whose game mode: the starting machine names an object it controls (the listener, else its first
// party character, else nothing is sent and only its own word is set), and a receiving machine
// writes the word into the slot of the player the packet came from, whatever object it names.
TEST_F(CMessageDialogTest, GameModeGoesIntoTheSendersSlot)
{
    // Without a session slot 0 holds the word.
    ASSERT_TRUE(World().StartDialog(ReceiverListener(), ReceiverSpeaker(), FALSE, FALSE, CString()));
    RunMessages();
    EXPECT_EQ(Game().m_playerGameModes.GetMode(0), static_cast<DWORD>(MODE_CONDUCT));
    World().UpdateDialog(FALSE, TRUE);
    RunMessages();
    EXPECT_EQ(Game().m_playerGameModes.GetMode(0), 0xFFFFFFFFu);

    Session(TRUE);
    const LONG aParty[] = { m_world.Party(0), m_world.Party(1), m_world.Party(2), m_world.Party(3) };
    struct SCase {
        const char* szWhat;
        LONG nListenerPlayer;
        LONG nFirstHerePartyMember; // -1: none controlled here
        int nNamed; // party index named, -1 none sent
    } aCases[] = {
        { "listener controlled here", MessageFamilyBed::LOCAL_PLAYER, 3, 1 },
        { "listener elsewhere, a party member here", MessageFamilyBed::SENDER_PLAYER, 3, 3 },
        { "nothing controlled here", MessageFamilyBed::SENDER_PLAYER, -1, -1 },
    };
    for (const SCase& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        for (int n = 0; n < LuaTestWorld::PARTY_SIZE; n++) {
            Sprite(aParty[n])->m_remotePlayerId
                = n == c.nFirstHerePartyMember ? MessageFamilyBed::LOCAL_PLAYER : SlotNetwork::THIRD_PLAYER;
        }
        ReceiverListener()->m_remotePlayerId = c.nListenerPlayer;
        Game().m_playerGameModes.Reset();
        Handler().m_lMessages.clear();
        ASSERT_TRUE(World().StartDialog(ReceiverListener(), ReceiverSpeaker(), FALSE, FALSE, CString()));
        const auto modes = Handed<CMessageSetPlayerGameMode>();
        const DWORD nWord = c.nListenerPlayer == MessageFamilyBed::LOCAL_PLAYER ? MODE_CONDUCT : MODE_WATCH;
        if (c.nNamed < 0) {
            EXPECT_TRUE(modes.empty());
        } else {
            ASSERT_EQ(modes.size(), 1u);
            EXPECT_EQ(modes[0]->m_targetId, aParty[c.nNamed]);
            EXPECT_EQ(modes[0]->m_nMode, static_cast<LONG>(nWord));
        }
        RunMessages();
        EXPECT_EQ(Game().m_playerGameModes.GetMode(0), nWord);
        EXPECT_EQ(Game().m_playerGameModes.GetMode(1), 0xFFFFFFFFu);
        EXPECT_EQ(Game().m_playerGameModes.GetMode(2), 0xFFFFFFFFu);
        World().UpdateDialog(TRUE, TRUE);
        RunMessages();
        EXPECT_EQ(Game().m_playerGameModes.GetMode(0), 0xFFFFFFFFu);
    }

    // A packet from the player in slot 1 naming an object of the player in slot 2: the word goes
    // into slot 1, the sender's own; slot 2 stays free.
    Game().m_playerGameModes.Reset();
    Sprite(aParty[3])->m_remotePlayerId = SlotNetwork::THIRD_PLAYER;
    Listener()->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
    std::unique_ptr<CMessage> pMode = MessageFamilyBed::Receive(
        PacketOf(CMessageSetPlayerGameMode(MODE_CONDUCT, Listener()->GetId(), Listener()->GetId())));
    ASSERT_NE(pMode, nullptr);
    ASSERT_EQ(pMode->m_targetId, ReceiverListener()->GetId());
    ReceiverListener()->m_remotePlayerId = SlotNetwork::THIRD_PLAYER;
    MessageFamilyWire::SetDispatchSender(MessageFamilyBed::SENDER_PLAYER);
    pMode->Run();
    MessageFamilyWire::SetDispatchSender(0);
    EXPECT_EQ(Game().m_playerGameModes.GetMode(1), static_cast<DWORD>(MODE_CONDUCT));
    EXPECT_EQ(Game().m_playerGameModes.GetMode(2), 0xFFFFFFFFu);
    EXPECT_EQ(Game().m_playerGameModes.GetMode(0), 0xFFFFFFFFu);
    // A sender that has left has no slot: nothing changes.
    m_network.m_aGone = { static_cast<DWORD>(MessageFamilyBed::SENDER_PLAYER) };
    Game().m_playerGameModes.Reset();
    MessageFamilyWire::SetDispatchSender(MessageFamilyBed::SENDER_PLAYER);
    pMode->Run();
    MessageFamilyWire::SetDispatchSender(0);
    for (INT n = 0; n < CPlayerGameModes::NUM_PLAYERS; n++) {
        EXPECT_EQ(Game().m_playerGameModes.GetMode(n), 0xFFFFFFFFu);
    }
    m_network.m_aGone.clear();
}

} // namespace
