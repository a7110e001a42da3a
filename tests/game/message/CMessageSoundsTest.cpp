// The sound and text messages: body sizes, carries from a sending object to a receiving one, the
// lines they show and float there, the edge cases of their runs, and the bodies from a peer that
// are refused.
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "../creature/SoundSetLines.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CGameText.h"
#include "CMessageDisplayFeedbackRef.h"
#include "CMessageDisplayText.h"
#include "CMessageDisplayTextRef.h"
#include "CMessageHandler.h"
#include "CMessagePlaySound.h"
#include "CMessagePlaySoundSet.h"
#include "CMessagePlaySoundSetLine.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CTextDisplayLine.h"
#include "CTlkTable.h"
#include "CUIControlTextDisplay.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace SoundsTest {

// Builds each message against a sending creature, turns it into body bytes or a packet, has the
// receiving side rebuild it, and compares the fields, the message-window lines and the floating
// text objects with expected values. The fixture pairs the sender with a receiver, so a message
// aimed at the first arrives aimed at the second; the edge cases skip the packet and run messages
// straight on the receiver. Most checks come from tables whose rows hold a factory or a body to
// spoil. The input mode, the duplicate option, character slot 2 and the message queue are shared
// state, so SetUp gives them known values before each test.
constexpr STRREF TEXT_REF = 3100200;
constexpr STRREF NAME_REF = 3100201;

// The sender stands for the object on the sending machine and the receiver for its copy, although
// both live in one bed. The third creature is there only to be named through its character slot.
class CMessageSoundsTest : public ::testing::Test {
protected:
    // The creatures must exist before Map and the slot assignment, which read their ids. A failed
    // ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        m_pMember = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(300, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        ASSERT_NE(m_pMember, nullptr);
        // This pairing is what makes a body written for the sender's id arrive with the receiver's
        // id as its target. RoundTrips checks it in each decoded sound message.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        m_pMember->m_sName = "Tamsin";
        // Must be created before the two Text calls below, which go through this pointer.
        m_pLines = std::make_unique<SoundSetLines>();
        // The old occupant is read before the slot is overwritten, so that TearDown can put it
        // back. Slot 2 is the one that name reference -4 picks in EdgeCases.
        m_saveCharacter2 = Game().m_characters[2];
        Game().m_characters[2] = m_pMember->m_id;
        Text(TEXT_REF, "The bell rings");
        Text(NAME_REF, "Warden");
        // With the option at 1 a floating text also gets a window line, which RoundTrips relies on
        // when it checks both for one message. EdgeCases changes the option row by row.
        Game().m_cOptions.m_bDuplicateFloatingText = 1;
        Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        // The queue belongs to the global handler, not to this fixture, so whatever is still in it
        // would otherwise be visible to the queue check in EdgeCases.
        Handler().m_lMessages.clear();
    }
    // Runs before the fixture's members are destroyed, so the bed and its creatures still exist
    // while the slot and the queue are put in order.
    void TearDown() override
    {
        Game().m_characters[2] = m_saveCharacter2;
        Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
        Handler().m_lMessages.clear();
    }

    COmnGame& Game() { return m_bed.Game(); }
    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }
    void Text(STRREF strRef, const char* szText) { m_pLines->AddAt(strRef, szText, ""); }

    // The lines of the world screen's message window: the name as the display heads it ("name- ")
    // and the text.
    static std::vector<std::string> Lines()
    {
        std::vector<std::string> a;
        CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
        // A missing screen, display or list counts as a window without lines: LineCount then gives
        // 0 and LastLine an empty string, and the test fails on its comparison instead of on a
        // null pointer.
        if (pWorld == nullptr || pWorld->m_pActiveTextDisplay == nullptr
            || pWorld->m_pActiveTextDisplay->m_plstStrings == nullptr) {
            return a;
        }
        CTextDisplayLineList* pLines = pWorld->m_pActiveTextDisplay->m_plstStrings;
        // GetNext moves pos on to the following line, so the current line has to be fetched first.
        // The loop ends when pos becomes null after the last line.
        for (POSITION pos = pLines->GetHeadPosition(); pos != nullptr;) {
            const CTextDisplayLine* p = pLines->GetLine(pos);
            pLines->GetNext(pos);
            a.push_back(std::string(p->m_sName) + std::string(p->m_sText));
        }
        return a;
    }
    static size_t LineCount() { return Lines().size(); }
    static std::string LastLine()
    {
        const std::vector<std::string> a = Lines();
        // Calling back() on an empty vector is undefined, so an empty window gives an empty
        // string, which does not match any line the tests expect.
        return a.empty() ? std::string() : a.back();
    }

    // Whether a floating text stands over the creature: the text object it keeps, in its area at
    // its position. (The lines themselves need the floating font, which the test data lacks.)
    BOOL Floats(CGameSprite& c)
    {
        CGameObject* pObject = nullptr;
        // The id is tested first, so GetShare is not called for a creature that has no text. Both
        // ways out here leave without a share held, so there is nothing to release.
        if (c.m_lFloatingTextId == CGameObjectArray::INVALID_INDEX
            || Game().m_cObjectArray.GetShare(
                   c.m_lFloatingTextId, CGameObjectArray::THREAD_ASYNCH, &pObject, 0)
                != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        // The object must be a text, in the same area and at exactly the creature's position;
        // another kind of object under that id does not count. The answer is worked out before the
        // release, because pObject is used only while the share is held.
        const BOOL bOver = dynamic_cast<CGameText*>(pObject) != nullptr && pObject->GetArea() == c.GetArea()
            && pObject->m_pos == c.m_pos;
        // Pairs with the successful GetShare above and must name the same id and thread. An early
        // return between the two would leave the share held.
        Game().m_cObjectArray.ReleaseShare(c.m_lFloatingTextId, CGameObjectArray::THREAD_ASYNCH, 0);
        return bOver;
    }

    // Declared first, so it is destroyed last, after m_pLines. The creature pointers below are
    // borrowed from it and are not deleted here.
    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CGameSprite* m_pMember = nullptr;
    // Keeps -1 until SetUp has read the slot; if SetUp stops before that, TearDown writes this -1.
    LONG m_saveCharacter2 = -1;
    std::unique_ptr<SoundSetLines> m_pLines;
};

TEST_F(CMessageSoundsTest, BodySizes)
{
    const LONG id = m_pSender->m_id;
    // A size is a fixed part plus the string lengths. A sound has 8 bytes for the two objects, a
    // length byte, the name and 2 more bytes, so ZZBELL gives 8 + 1 + 6 + 2 = 17. A text has 27
    // plus both strings, so "Anna" and "hello" give 36. The rows for a missing target expect these
    // same totals, or 0 where the class writes no body at all.
    const struct {
        const char* szWhat;
        // A factory instead of a finished message: the loop builds one message per row and its
        // unique_ptr owns it.
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "sound of 6", [&] { return new CMessagePlaySound(CResRef("ZZBELL"), TRUE, id, id); }, 11 + 6 },
        { "sound of 8", [&] { return new CMessagePlaySound(CResRef("ZZBELLS8"), FALSE, id, id); }, 11 + 8 },
        { "sound set", [&] { return new CMessagePlaySoundSet(34, TRUE, TRUE, id, id); }, 11 },
        { "sound-set line", [&] { return new CMessagePlaySoundSetLine(12, 1, id, id); }, 13 },
        { "text", [&] { return new CMessageDisplayText("Anna", "hello", 1, 2, -1, id, id); }, 27 + 4 + 5 },
        { "text, both empty", [&] { return new CMessageDisplayText("", "", 1, 2, -1, id, id); }, 27 },
        { "text by reference",
            [&] { return new CMessageDisplayTextRef(NAME_REF, TEXT_REF, 1, 2, -1, id, id); }, 32 },
        { "feedback", [&] { return new CMessageDisplayFeedbackRef(NAME_REF, TEXT_REF, 1, 2, -1, id, id); },
            30 },
        // The sound-set classes need their creature; the others go with the null reference.
        { "sound set, target gone", [&] { return new CMessagePlaySoundSet(34, TRUE, TRUE, id, 9999); }, 0 },
        { "line, target gone", [&] { return new CMessagePlaySoundSetLine(12, 1, id, 9999); }, 0 },
        { "sound, target gone", [&] { return new CMessagePlaySound(CResRef("ZZBELL"), TRUE, id, 9999); },
            17 },
        { "text, target gone", [&] { return new CMessageDisplayText("Anna", "hello", 1, 2, -1, id, 9999); },
            36 },
        { "reference, target gone",
            [&] { return new CMessageDisplayTextRef(NAME_REF, TEXT_REF, 1, 2, -1, id, 9999); }, 32 },
        { "feedback, target gone",
            [&] { return new CMessageDisplayFeedbackRef(NAME_REF, TEXT_REF, 1, 2, -1, id, 9999); }, 30 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The sound flag goes before the always-show flag.
    CMessageDisplayTextRef ref(NAME_REF, TEXT_REF, 1, 2, -1, id, id);
    // The two flags get different values so that swapped positions would show. They are the last
    // two of the 32 bytes, at offsets 30 and 31.
    ref.m_bPlaySound = 0;
    ref.m_bShowInMode502 = 1;
    const std::vector<BYTE> body = MessageFamilyBed::Body(ref);
    EXPECT_EQ(body[30], 0);
    EXPECT_EQ(body[31], 1);
    // The print and speaking-time bytes are 1 only for a flag of 1.
    CMessagePlaySoundSet set(34, 2, 1, id, id);
    const std::vector<BYTE> setBody = MessageFamilyBed::Body(set);
    // Offset 8 holds the type, 9 and 10 the two flags. The first flag was given as 2 and is
    // written as 0, so a nonzero value other than 1 does not survive the trip as true.
    EXPECT_EQ(setBody[8], 34);
    EXPECT_EQ(setBody[9], 0);
    EXPECT_EQ(setBody[10], 1);
    // Subtypes and comm types; the sound's comm type follows its play-here flag.
    const struct {
        // Apart from the sound, the messages are default-constructed, since their subtype and comm
        // type do not depend on any field. The sound appears twice, once for each value of its
        // flag.
        std::unique_ptr<CMessage> p;
        BYTE nSubtype;
        SHORT nComm;
    } types[] = {
        { std::make_unique<CMessagePlaySound>(CResRef("A"), TRUE, id, id), 33, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessagePlaySound>(CResRef("A"), FALSE, id, id), 33, CMessage::COMM_OTHERS },
        { std::make_unique<CMessagePlaySoundSet>(), 32, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessagePlaySoundSetLine>(), 65, CMessage::COMM_ALL_RUN_IF_CONTROLLER },
        { std::make_unique<CMessageDisplayText>(), 16, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessageDisplayTextRef>(), 17, CMessage::COMM_ALL_RUN },
        { std::make_unique<CMessageDisplayFeedbackRef>(), 70, CMessage::COMM_CONTROLLER },
    };
    for (const auto& t : types) {
        EXPECT_EQ(t.p->GetMsgType(), 'C');
        EXPECT_EQ(t.p->GetMsgSubType(), t.nSubtype);
        EXPECT_EQ(t.p->GetCommType(), t.nComm) << int(t.nSubtype);
        std::unique_ptr<CMessage> pBuilt(CMessageHandler::CreateMessage(t.nSubtype));
        // On these polymorphic objects typeid gives the class really built, so the check fails if
        // the subtype is mapped to a wrong class, even one that reports the same subtype.
        EXPECT_EQ(typeid(*pBuilt), typeid(*t.p)) << int(t.nSubtype);
    }
}

// Every class carried from the sending machine's objects to the receiving machine's copies: the
// fields arrive, the target is the copy, and the lines reach the message window or float.
TEST_F(CMessageSoundsTest, RoundTrips)
{
    const LONG id = m_pSender->m_id;
    const LONG receiverId = m_pReceiver->m_id;
    // Channel 4 and flag 7 differ, so the checks below would notice if the two were exchanged on
    // the way. The sound set uses TRUE and FALSE for the same reason.
    CMessagePlaySound sound(CResRef("ZZBELL"), id, id, 4, 7, TRUE);
    CMessagePlaySoundSet set(34, TRUE, FALSE, id, id);
    CMessagePlaySoundSetLine line(12, 1, id, id);
    const struct {
        const char* szWhat;
        CMessage& message;
        std::function<void(CMessage&)> check;
    } fields[] = {
        { "sound", sound,
            [&](CMessage& m) {
                // A cast to a reference throws std::bad_cast when the rebuilt message has another
                // class, so a wrong class fails the test before any field is read.
                auto& r = dynamic_cast<CMessagePlaySound&>(m);
                EXPECT_EQ(r.m_targetId, receiverId);
                EXPECT_EQ(r.m_sound, CResRef("ZZBELL"));
                EXPECT_EQ(r.m_nChannel, 4);
                EXPECT_EQ(r.m_nFlag, 7);
            } },
        { "sound set", set,
            [&](CMessage& m) {
                auto& r = dynamic_cast<CMessagePlaySoundSet&>(m);
                EXPECT_EQ(r.m_targetId, receiverId);
                EXPECT_EQ(r.m_nSoundType, 34);
                EXPECT_EQ(r.m_nFlag1, TRUE);
                EXPECT_EQ(r.m_nFlag2, FALSE);
            } },
        { "sound-set line", line,
            [&](CMessage& m) {
                auto& r = dynamic_cast<CMessagePlaySoundSetLine&>(m);
                EXPECT_EQ(r.m_targetId, receiverId);
                EXPECT_EQ(r.m_nLine, 12);
                EXPECT_EQ(r.m_bFlag, 1);
            } },
    };
    for (const auto& row : fields) {
        // Packet and Receive are called one by one here, unlike Carry, so that the rebuilt message
        // can be examined before it runs.
        std::unique_ptr<CMessage> pReceived
            = MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.message));
        ASSERT_NE(pReceived, nullptr) << row.szWhat;
        row.check(*pReceived);
        // Runs on the copy without harm (no sound data here).
        EXPECT_TRUE(pReceived->Run()) << row.szWhat;
    }

    // The texts: the window line with its name, and the floating line over the copy.
    CMessageDisplayText text("Anna", "hello there", 0x10, 0x20, -1, id, id);
    // The floating flag is not a constructor argument, so it is set on the message before it is
    // carried. With the duplicate option at 1 the text must then show up in the window as well as
    // over the copy.
    text.m_bFloatingText = 1;
    ASSERT_TRUE(MessageFamilyBed::Carry(text));
    EXPECT_EQ(LastLine(), "Anna- hello there");
    EXPECT_TRUE(Floats(*m_pReceiver));
    CMessageDisplayTextRef ref(NAME_REF, TEXT_REF, 0x10, 0x20, -1, id, id);
    ASSERT_TRUE(MessageFamilyBed::Carry(ref));
    EXPECT_EQ(LastLine(), "Warden- The bell rings");
    // Name reference -1 means no name, so the window line has no "name- " heading and consists of
    // the text alone.
    CMessageDisplayFeedbackRef feedback(static_cast<STRREF>(-1), TEXT_REF, 0, 0x20, -1, id, id);
    feedback.m_bFloatingText = 1;
    ASSERT_TRUE(MessageFamilyBed::Carry(feedback));
    EXPECT_EQ(LastLine(), "The bell rings");
    EXPECT_TRUE(Floats(*m_pReceiver));
}

// The Part's cases: the conversation rule, "Duplicate Floating Text", the party members' name
// references, the play-here flag, and a second floating line.
TEST_F(CMessageSoundsTest, EdgeCases)
{
    // These messages are aimed at the receiver and run directly, without a packet, so the results
    // depend only on Run and the game's settings.
    const LONG id = m_pReceiver->m_id;
    // The three helpers return a new message that the caller must own; the loops below put it in a
    // unique_ptr. They set the flags after construction, before the message can run.
    const auto textRef = [&](STRREF strName, BYTE bFloat, BYTE bAlways) {
        auto* p = new CMessageDisplayTextRef(strName, TEXT_REF, 1, 2, -1, id, id);
        p->m_bFloatingText = bFloat;
        p->m_bShowInMode502 = bAlways;
        return p;
    };
    const auto text = [&](BYTE bFloat, BYTE bAlways) {
        auto* p = new CMessageDisplayText("", "The bell rings", 1, 2, -1, id, id);
        p->m_bFloatingText = bFloat;
        p->m_bShowInMode502 = bAlways;
        return p;
    };
    const auto feedback = [&](BYTE bFloat) {
        auto* p = new CMessageDisplayFeedbackRef(static_cast<STRREF>(-1), TEXT_REF, 1, 2, -1, id, id);
        p->m_bFloatingText = bFloat;
        return p;
    };
    // The rows follow two separate rules. A window line needs a text that is not floating or the
    // duplicate option at 1, and also a mode other than INPUT_MODE_DIALOG or the always-show flag.
    // Floating depends on the floating flag alone: with it set in a conversation and the option at
    // 1, the window gets nothing but the text still floats.
    const struct {
        const char* szWhat;
        DWORD nMode;
        DWORD bDuplicate;
        std::function<CMessage*()> make;
        BOOL bInWindow;
        BOOL bFloats;
    } rows[] = {
        { "text, normal mode", CGameSave::INPUT_MODE_NORMAL, 1, [&] { return text(0, 0); }, TRUE, FALSE },
        { "text, conducting a conversation", CGameSave::INPUT_MODE_DIALOG, 1, [&] { return text(0, 0); },
            FALSE, FALSE },
        { "text always shown in a conversation", CGameSave::INPUT_MODE_DIALOG, 1, [&] { return text(0, 1); },
            TRUE, FALSE },
        { "reference in a conversation", CGameSave::INPUT_MODE_DIALOG, 1, [&] { return textRef(-1, 0, 0); },
            FALSE, FALSE },
        { "reference always shown", CGameSave::INPUT_MODE_DIALOG, 1, [&] { return textRef(-1, 0, 1); }, TRUE,
            FALSE },
        { "watching a conversation shows it", CGameSave::INPUT_MODE_DIALOG_WATCH, 1,
            [&] { return textRef(-1, 0, 0); }, TRUE, FALSE },
        { "feedback in a conversation", CGameSave::INPUT_MODE_DIALOG, 1, [&] { return feedback(0); }, FALSE,
            FALSE },
        { "feedback otherwise", CGameSave::INPUT_MODE_NORMAL, 1, [&] { return feedback(0); }, TRUE, FALSE },
        { "floating, duplicated", CGameSave::INPUT_MODE_NORMAL, 1, [&] { return textRef(-1, 1, 0); }, TRUE,
            TRUE },
        { "floating only", CGameSave::INPUT_MODE_NORMAL, 0, [&] { return textRef(-1, 1, 0); }, FALSE, TRUE },
        { "floating text only", CGameSave::INPUT_MODE_NORMAL, 0, [&] { return text(1, 0); }, FALSE, TRUE },
        { "floating feedback only", CGameSave::INPUT_MODE_NORMAL, 0, [&] { return feedback(1); }, FALSE,
            TRUE },
        // A floating line in a conversation still floats.
        { "floating in a conversation", CGameSave::INPUT_MODE_DIALOG, 1, [&] { return text(1, 0); }, FALSE,
            TRUE },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.szWhat);
        Game().GetGameSave().SetInputMode(row.nMode);
        Game().m_cOptions.m_bDuplicateFloatingText = row.bDuplicate;
        // Forgets the text object of the row before, so that a floating row has to make its own
        // and a row without floating cannot pass off an old one as new.
        m_pReceiver->m_lFloatingTextId = CGameObjectArray::INVALID_INDEX;
        // Lines pile up in the window from row to row, so the check uses the growth caused by this
        // one run, not the total.
        const size_t nBefore = LineCount();
        std::unique_ptr<CMessage> p(row.make());
        p->Run();
        EXPECT_EQ(LineCount(), nBefore + (row.bInWindow ? 1 : 0));
        EXPECT_EQ(Floats(*m_pReceiver), row.bFloats);
    }
    // The last row leaves the conversation mode set. The name rows below are sent without the
    // always-show flag, so in that mode they would add no line.
    Game().GetGameSave().SetInputMode(CGameSave::INPUT_MODE_NORMAL);
    Game().m_cOptions.m_bDuplicateFloatingText = 1;

    // Name references: -4 names the member in character slot 2, -1 no one, others the talk table.
    const struct {
        // The slot is -2 minus the reference: -4 gives slot 2 and -5 gives slot 3, while -1 lies
        // outside this scheme and stands for no name.
        STRREF strName;
        const char* szLine;
    } names[] = {
        { static_cast<STRREF>(-4), "Tamsin- The bell rings" },
        { static_cast<STRREF>(-1), "The bell rings" },
        { NAME_REF, "Warden- The bell rings" },
        // Slot 3 holds no one.
        { static_cast<STRREF>(-5), "The bell rings" },
    };
    for (const auto& n : names) {
        std::unique_ptr<CMessage> p(textRef(n.strName, 0, 0));
        p->Run();
        // Neighbouring rows expect different lines, so a run that added nothing would leave the
        // previous line in place and fail. The cast prints the reference as a small negative
        // number.
        EXPECT_EQ(LastLine(), n.szLine) << static_cast<LONG>(n.strName);
    }

    // A second floating line renews the creature's text object instead of making another.
    m_pReceiver->m_lFloatingTextId = CGameObjectArray::INVALID_INDEX;
    CMessageDisplayText first("", "first", 1, 2, -1, id, id);
    first.m_bFloatingText = 1;
    first.Run();
    // The id is noted after the first run and must be a real one; otherwise the later comparison
    // could succeed with two invalid ids.
    const LONG idText = m_pReceiver->m_lFloatingTextId;
    ASSERT_NE(idText, CGameObjectArray::INVALID_INDEX);
    CMessageDisplayText second("", "second", 1, 2, -1, id, id);
    second.m_bFloatingText = 1;
    second.Run();
    EXPECT_EQ(m_pReceiver->m_lFloatingTextId, idText);
    EXPECT_TRUE(Floats(*m_pReceiver));

    // The play-here flag: 0 goes to the other machines only (outside a session it is not run);
    // 1 runs here too.
    Handler().m_lMessages.clear();
    // The handler's queue takes over the new messages. The first has comm type COMM_OTHERS and
    // must be marked done when it is queued; the second, COMM_ALL_RUN, must still be waiting to
    // run.
    Handler().AddMessage(new CMessagePlaySound(CResRef("ZZBELL"), FALSE, id, id), FALSE);
    Handler().AddMessage(new CMessagePlaySound(CResRef("ZZGONG"), TRUE, id, id), FALSE);
    std::vector<std::pair<std::string, BOOL>> aQueued;
    for (const auto& p : Handler().m_lMessages) {
        if (auto* pSound = dynamic_cast<CMessagePlaySound*>(p.get())) {
            // Name and state are copied out, so the comparison below covers the order, the names
            // and the done marks in one step, and other kinds of message in the queue are passed
            // over.
            aQueued.emplace_back(std::string(pSound->m_sound.GetResRefStr()), pSound->m_bDone);
        }
    }
    EXPECT_EQ(
        aQueued, (std::vector<std::pair<std::string, BOOL>> { { "ZZBELL", TRUE }, { "ZZGONG", FALSE } }));
    Handler().m_lMessages.clear();
}

// The bodies from a peer that are refused, each with one log line; the sound-set classes drop an
// unknown creature without one, the others run without a target.
TEST_F(CMessageSoundsTest, RefusedBodies)
{
    const LONG id = m_pSender->m_id;
    // Takes ownership of the message and keeps only its bytes. The valid bodies made with it serve
    // as patterns, and each row below spoils a copy.
    const auto body = [](CMessage* p) {
        std::unique_ptr<CMessage> pOwned(p);
        return MessageFamilyBed::Body(*pOwned);
    };
    const std::vector<BYTE> sound = body(new CMessagePlaySound(CResRef("ZZBELL"), TRUE, id, id));
    const std::vector<BYTE> set = body(new CMessagePlaySoundSet(34, TRUE, TRUE, id, id));
    const std::vector<BYTE> line = body(new CMessagePlaySoundSetLine(12, 1, id, id));
    const std::vector<BYTE> text = body(new CMessageDisplayText("Anna", "hello", 1, 2, -1, id, id));
    const std::vector<BYTE> ref = body(new CMessageDisplayTextRef(NAME_REF, TEXT_REF, 1, 2, -1, id, id));
    const std::vector<BYTE> feedback
        = body(new CMessageDisplayFeedbackRef(NAME_REF, TEXT_REF, 1, 2, -1, id, id));
    const auto trailing = [](std::vector<BYTE>& b) { b.push_back(0); };
    const auto shorter = [](std::vector<BYTE>& b) { b.pop_back(); };
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "sound name of 9", 33, sound,
            [](std::vector<BYTE>& b) {
                // The name starts at offset 9 and its 6 letters end at 14, so three letters
                // inserted at 15 make 9 that agree with the length byte. The body is consistent in
                // itself, and only the limit of 8 letters can refuse it.
                b[8] = 9;
                b.insert(b.begin() + 15, { 'X', 'Y', 'Z' });
            } },
        { "sound name of 200", 33, sound, [](std::vector<BYTE>& b) { b[8] = 200; } },
        { "sound short", 33, sound, shorter },
        { "sound trailing", 33, sound, trailing },
        { "sound-set type 0", 32, set, [](std::vector<BYTE>& b) { b[8] = 0; } },
        { "sound-set type 45", 32, set, [](std::vector<BYTE>& b) { b[8] = 45; } },
        { "sound-set type 255", 32, set, [](std::vector<BYTE>& b) { b[8] = 255; } },
        { "sound set short", 32, set, shorter },
        { "sound set trailing", 32, set, trailing },
        { "line short", 65, line, shorter },
        { "line trailing", 65, line, trailing },
        { "text name negative", 16, text,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 8, 0x8000); } },
        { "text longer than the body", 16, text,
            [](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, 14, 0x7FFF); } },
        { "text short", 16, text, shorter },
        { "text trailing", 16, text, trailing },
        { "reference short", 17, ref, shorter },
        { "reference trailing", 17, ref, trailing },
        { "feedback short", 70, feedback, shorter },
        { "feedback trailing", 70, feedback, trailing },
        { "feedback without its target", 70, feedback, [](std::vector<BYTE>& b) { b.resize(3); } },
    };
    ErrLogCapture log;
    for (const auto& row : rows) {
        // The copy keeps the shared pattern intact for the rows that follow.
        std::vector<BYTE> b = row.body;
        row.spoil(b);
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, b)), nullptr)
            << row.szWhat;
        // Exactly one more log line: a silent refusal fails here just as one logged twice does.
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
    // Types 1 and 44 are taken.
    for (BYTE nType : { 1, 44 }) {
        // Together with the refused 0 and 45 above, these two values pin both ends of the accepted
        // range, 1 to 44.
        std::vector<BYTE> b = set;
        b[8] = nType;
        EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(32, b)), nullptr) << int(nType);
    }
    // An unknown target.
    const int nBefore = MessageFamilyBed::Refusals(log);
    // The rows hold pointers because a tuple in a vector cannot conveniently hold references; the
    // bodies outlive the loop.
    for (const auto& [nSubtype, pBody, bTaken] :
        std::vector<std::tuple<BYTE, const std::vector<BYTE>*, BOOL>> { { 33, &sound, TRUE },
            { 32, &set, FALSE }, { 65, &line, FALSE }, { 16, &text, TRUE }, { 17, &ref, TRUE },
            { 70, &feedback, TRUE } }) {
        std::vector<BYTE> b = *pBody;
        // The target's id sits at offset 4 of each body. Nothing is mapped under 4321, so the
        // receiving side cannot find a local object for it.
        MessageFamilyBed::Put32(b, 4, 4321);
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(nSubtype, b));
        EXPECT_EQ(p != nullptr, bTaken) << int(nSubtype);
        if (p != nullptr) {
            // The message is kept with target -1, and the Run that follows has to cope with having
            // no object.
            EXPECT_EQ(p->m_targetId, -1) << int(nSubtype);
            p->Run();
        }
    }
    // The count was taken before the loop, so this covers the dropped bodies as well as the
    // accepted ones: an unknown target must not be logged as a refusal.
    EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore);
}

} // namespace SoundsTest
