// The appearance messages: body sizes, the round trip of each class from a sending creature to a
// receiving one, the edge cases of colours, sequences, overlay states, animations and the special
// input mode, and the bodies from a peer that are refused (colour lists included).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAnimationBase.h"
#include "CGameSave.h"
#include "CGameSprite.h"
#include "CMessageChangeAnimation.h"
#include "CMessageColorEffects.h"
#include "CMessageResetColors.h"
#include "CMessageSetColors.h"
#include "CMessageSetPortraitState.h"
#include "CMessageSetSequence.h"
#include "CMessageSpecialMode.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "ColorCallAnimation.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"
#include "stream/ByteOrder.h"

namespace {

using SCall = ColorCallAnimation::SCall;

// Checks messages that change how a creature looks, meaning its animation, colours, sequence and
// portrait state, along with the special input mode. Creature 0 is the sender, written into
// packets as object 6000, and that number leads to creature 1, the receiver. One test measures
// bodies, one sends messages through bytes and runs them, one runs messages directly on creature 1
// for the corner cases, and one feeds damaged packets to the reader. Painting is observed through
// a recording animation, which must be in place before the message runs, and its calls are
// compared in exact order.
constexpr WORD ANIMATION = 0x5100;
// Differs from the animation the creatures start with, so a change of animation can be told from
// none.
constexpr WORD OTHER_ANIMATION = 0x7F01;

// Keeps the two creatures, the mapping between them and the helpers that describe the expected
// colour calls.
class CMessageAppearanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int n = 0; n < 2; n++) {
            CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
            for (BYTE c = 0; c < 7; c++) {
                // The sender gets colours 10 to 16 and the receiver 20 to 26, so values painted on
                // the receiver cannot be mistaken for the sender's.
                cre.aColors[c] = static_cast<BYTE>(10 * (n + 1) + c);
            }
            m_pCreature[n] = m_bed.Bed().AddCreature(cre, CPoint(200 + 100 * n, 200));
            ASSERT_NE(m_pCreature[n], nullptr);
        }
        // Needs both creatures, so it follows the loop.
        m_bed.Map(*m_pCreature[0], 6000, m_pCreature[1]->GetId());
        // Drops whatever building the creatures has queued, so a test starts with an empty queue.
        Handler().m_lMessages.clear();
    }

    void TearDown() override
    {
        // The session is closed even when a test stopped at a failed assertion before closing it
        // itself.
        m_bed.OpenSession(FALSE);
        Handler().m_lMessages.clear();
    }

    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }

    // Gives the receiving creature an animation that records its colour calls.
    ColorCallAnimation* Recording()
    {
        auto* pAnimation = new ColorCallAnimation();
        m_pCreature[1]->SetAnimation(pAnimation);
        return pAnimation;
    }

    // The seven base colours of the receiver painted, in range order.
    std::vector<SCall> BaseColours() const
    {
        std::vector<SCall> a;
        for (BYTE r = 0; r < 7; r++) {
            // In a range call the third field is the range and the fourth its colour; the second
            // and fifth stay 0.
            a.push_back(SCall { SCall::RANGE, 0, r, m_pCreature[1]->GetColorRangeValues()[r], 0 });
        }
        return a;
    }

    LONG Sender() const { return m_pCreature[0]->GetId(); }

    MessageFamilyBed m_bed;
    // Index 0 sends and index 1 receives. The pointers are borrowed and are not deleted by the
    // fixture.
    CGameSprite* m_pCreature[2] = {};
};

// Pins body sizes. The target reference takes 8 bytes, and the rest is what the message adds, such
// as 2 for an animation id or 7 colours and a flag for set colours.
TEST_F(CMessageAppearanceTest, BodySizes)
{
    const LONG id = Sender();
    const BYTE aColors[7] = { 1, 2, 3, 4, 5, 6, 7 };
    CGameSprite& sender = *m_pCreature[0];
    // Colours left from creating the creature would add bytes to the expected sizes, so both lists
    // start empty.
    sender.m_derivedStats.m_colorRanges.ClearAll();
    sender.m_derivedStats.m_colorEffects.ClearAll();
    // The makers run in table order inside the loop, and the row with 2 ranges fills the sender's
    // lists as it runs. The row for empty lists must stay ahead of it. Two size words bring the
    // empty body to 16; a range adds 2 bytes and an effect 8, so that row gives 16 + 4 + 8 = 28.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "change animation", [&] { return new CMessageChangeAnimation(OTHER_ANIMATION, id, id); }, 10 },
        { "set colours", [&] { return new CMessageSetColors(aColors, 1, id, id); }, 16 },
        { "reset colours", [&] { return new CMessageResetColors(id, id); }, 8 },
        { "colour effects, both lists empty", [&] { return new CMessageColorEffects(&sender, id, id); }, 16 },
        { "colour effects, 2 ranges and 1 effect",
            [&] {
                sender.m_derivedStats.m_colorRanges.AddRange(1, 2);
                sender.m_derivedStats.m_colorRanges.AddRange(0x21, 3);
                sender.m_derivedStats.m_colorEffects.AddEffect(1, 2, 0x00112233, 4);
                return new CMessageColorEffects(&sender, id, id);
            },
            16 + 4 + 8 },
        { "set sequence", [&] { return new CMessageSetSequence(id, id, 3); }, 9 },
        { "portrait state", [&] { return new CMessageSetPortraitState(id, id, 3, 2); }, 10 },
        { "special mode", [&] { return new CMessageSpecialMode(1, id, id); }, 9 },
        { "set colours, creature gone", [&] { return new CMessageSetColors(aColors, 1, id, 9999); }, 0 },
        { "reset colours, creature gone", [&] { return new CMessageResetColors(id, 9999); }, 0 },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
}

// Sends each message through a packet and examines the receiver after running it. The checks look
// at creature 1, though the messages are made for creature 0.
TEST_F(CMessageAppearanceTest, RoundTrips)
{
    const LONG id = Sender();
    CGameSprite& receiver = *m_pCreature[1];
    const BYTE aColors[7] = { 31, 32, 33, 34, 35, 36, 37 };
    // Shared between the two halves of a row: the maker sets it and the check reads it. It lives
    // outside the table because the lambdas capture it by reference.
    ColorCallAnimation* pCalls = nullptr;
    // One case in two steps: make prepares the receiver and returns a new message, which the loop
    // owns, and check runs after the message has acted.
    struct SRow {
        const char* szWhat;
        std::function<CMessage*()> make;
        std::function<void()> check;
    };
    const SRow rows[] = {
        { "colours stored and painted",
            [&] {
                // The recorder is installed while the message is being made, which is before the
                // loop runs it.
                pCalls = Recording();
                return new CMessageSetColors(aColors, 1, id, id);
            },
            [&] {
                EXPECT_EQ(
                    std::vector<BYTE>(receiver.GetColorRangeValues(), receiver.GetColorRangeValues() + 7),
                    std::vector<BYTE>(aColors, aColors + 7));
                // The receiver already holds 31 to 37 here, so the expected calls carry those
                // values and not the 20 to 26 of SetUp.
                EXPECT_EQ(pCalls->m_aCalls, BaseColours());
            } },
        { "colours painted again, effects dropped",
            [&] {
                pCalls = Recording();
                return new CMessageResetColors(id, id);
            },
            [&] {
                // Seven range calls come first and the clearing of effects last; the recorder
                // compares order as well as content.
                std::vector<SCall> expected = BaseColours();
                expected.push_back(SCall { SCall::CLEAR_EFFECTS, 0, 0, 0, 0 });
                EXPECT_EQ(pCalls->m_aCalls, expected);
            } },
        { "the colour lists",
            [&] {
                pCalls = Recording();
                m_pCreature[0]->m_derivedStats.m_colorRanges.ClearAll();
                m_pCreature[0]->m_derivedStats.m_colorEffects.ClearAll();
                // The lists are filled on the sender, whose derived statistics the message is
                // built from. That they show up on the receiver proves they came through the
                // packet.
                m_pCreature[0]->m_derivedStats.m_colorRanges.AddRange(0x12, 9);
                m_pCreature[0]->m_derivedStats.m_colorEffects.AddEffect(2, 0x3F, 0x00A0B0C0, 5);
                return new CMessageColorEffects(m_pCreature[0], id, id);
            },
            [&] {
                // Ten calls in a fixed order: seven base colours, the range 0x12 with colour 9,
                // the clearing, then the effect. The clearing has to come before the effect, or it
                // would wipe out what was just added.
                std::vector<SCall> expected = BaseColours();
                expected.push_back(SCall { SCall::RANGE, 0, 0x12, 9, 0 });
                expected.push_back(SCall { SCall::CLEAR_EFFECTS, 0, 0, 0, 0 });
                expected.push_back(SCall { SCall::EFFECT, 2, 0x3F, 0x00A0B0C0, 5 });
                EXPECT_EQ(pCalls->m_aCalls, expected);
            } },
        { "a new animation", [&] { return new CMessageChangeAnimation(OTHER_ANIMATION, id, id); },
            [&] {
                // A fatal assertion inside this lambda leaves the lambda alone; the loop goes on
                // to the next row.
                ASSERT_NE(receiver.GetAnimation(), nullptr);
                EXPECT_EQ(receiver.GetAnimation()->m_animationID, OTHER_ANIMATION);
                EXPECT_TRUE(receiver.m_bInSearchMap) << "put back on the search map";
            } },
        { "a sequence", [&] { return new CMessageSetSequence(id, id, 6); },
            [&] { EXPECT_EQ(receiver.m_nSequence, 6); } },
        { "three mirror images", [&] { return new CMessageSetPortraitState(id, id, 3, 3); },
            [&] { EXPECT_EQ(receiver.m_nMirrorImages, 3); } },
    };
    for (const SRow& row : rows) {
        // make must come before Receive and Run, since it may also replace the recorder or fill
        // the colour lists that the packet is written from.
        std::unique_ptr<CMessage> p(row.make());
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(*p));
        ASSERT_NE(pReceived, nullptr) << row.szWhat;
        // The sender's id went in and the receiver's comes out, which shows the reference was
        // translated before anything runs.
        EXPECT_EQ(pReceived->m_targetId, receiver.GetId()) << row.szWhat;
        pReceived->Run();
        row.check();
    }
    // The special mode travels with its flag and runs on the receiver without its target.
    CMessageSpecialMode mode(1, id, id);
    std::unique_ptr<CMessage> pMode = MessageFamilyBed::Receive(MessageFamilyBed::Packet(mode));
    ASSERT_NE(pMode, nullptr);
    // The flag is read from the decoded message without running it, so the game's input mode stays
    // as it was.
    EXPECT_EQ(static_cast<CMessageSpecialMode*>(pMode.get())->m_bEnter, 1);
}

TEST_F(CMessageAppearanceTest, EdgeCases)
{
    // From here messages name the receiver by its own id and are run directly, without a packet.
    const LONG id = m_pCreature[1]->GetId();
    CGameSprite& creature = *m_pCreature[1];
    // Both lists empty: the seven colours painted again and every colour effect gone.
    ColorCallAnimation* pCalls = Recording();
    creature.m_derivedStats.m_colorRanges.ClearAll();
    creature.m_derivedStats.m_colorEffects.ClearAll();
    // The message is built from the same creature it acts on, whose lists were emptied just above.
    CMessageColorEffects(&creature, id, id).Run();
    std::vector<SCall> expected = BaseColours();
    expected.push_back(SCall { SCall::CLEAR_EFFECTS, 0, 0, 0, 0 });
    EXPECT_EQ(pCalls->m_aCalls, expected);
    // Colours without the apply flag: stored only.
    pCalls->m_aCalls.clear();
    const BYTE aColors[7] = { 41, 42, 43, 44, 45, 46, 47 };
    CMessageSetColors(aColors, 0, id, id).Run();
    EXPECT_EQ(creature.GetColorRangeValues()[6], 47);
    EXPECT_TRUE(pCalls->m_aCalls.empty());

    // A sequence set where the creature is controlled raises the sprite update; elsewhere not.
    const struct {
        const char* szWhat;
        BOOL bSession;
        LONG nController;
        LONG nPending;
    } sequences[] = {
        { "no session", FALSE, 0, 1 },
        { "controlled by another machine", TRUE, MessageFamilyBed::SENDER_PLAYER, 0 },
        { "controlled here", TRUE, MessageFamilyBed::LOCAL_PLAYER, 1 },
    };
    for (const auto& c : sequences) {
        m_bed.OpenSession(c.bSession);
        creature.m_remotePlayerId = c.nController;
        // Lowered for each row, or the 1 from the first row would still be there in the second,
        // which expects 0.
        creature.m_bSpriteUpdatePending = 0;
        CMessageSetSequence(id, id, 7).Run();
        EXPECT_EQ(creature.m_nSequence, 7) << c.szWhat;
        EXPECT_EQ(creature.m_bSpriteUpdatePending, c.nPending) << c.szWhat;
    }
    // Closed again so that the remaining cases run as in a single game.
    m_bed.OpenSession(FALSE);

    // Kinds 2 and 9 write the same flag and differ in the state bit only.
    const struct {
        BYTE nKind;
        BYTE nValue;
        DWORD dwState;
    } shimmers[] = { { 2, 1, 0x10 }, { 9, 1, 0x400010 }, { 2, 0, 0x400000 }, { 9, 0, 0 } };
    for (const auto& c : shimmers) {
        CMessageSetPortraitState(id, id, c.nKind, c.nValue).Run();
        // The kind is a BYTE, which a stream would print as a character; the cast makes it a
        // number.
        EXPECT_EQ(creature.m_bInvisibleShimmer, c.nValue) << int(c.nKind);
        EXPECT_EQ(creature.GetActiveStats()->m_generalState & 0x400010u, c.dwState) << int(c.nKind);
    }
    // An overlay switched on again while on keeps its place.
    const INT nOverlay = CMessageSetPortraitState::OverlayOfKind(7);
    CMessageSetPortraitState(id, id, 7, 1).Run();
    // Frame 2 serves as a marker: if the second message started the overlay afresh, the frame
    // would not still be 2.
    creature.m_overlays[nOverlay].m_cell.SetFrame(2);
    CMessageSetPortraitState(id, id, 7, 1).Run();
    EXPECT_EQ(creature.m_overlays[nOverlay].m_cell.m_nCurrentFrame, 2);

    // The special mode: entered, left, and a cut scene's mode left alone.
    CGameSave& save = m_bed.Game().GetGameSave();
    // Leaving returns to the normal mode when the special mode is the current one; from a cut
    // scene the same message changes nothing.
    const struct {
        const char* szWhat;
        DWORD dwBefore;
        BYTE bEnter;
        DWORD dwAfter;
    } modes[] = {
        { "enter", CGameSave::INPUT_MODE_NORMAL, 1, CGameSave::INPUT_MODE_SPECIAL },
        { "leave", CGameSave::INPUT_MODE_SPECIAL, 0, CGameSave::INPUT_MODE_NORMAL },
        { "leave while in a cut scene", CGameSave::INPUT_MODE_CUTSCENE, 0, CGameSave::INPUT_MODE_CUTSCENE },
    };
    for (const auto& c : modes) {
        // Each row sets its own starting mode, so the rows do not depend on one another.
        save.SetInputMode(c.dwBefore);
        CMessageSpecialMode(c.bEnter, id, id).Run();
        EXPECT_EQ(save.m_mode, c.dwAfter) << c.szWhat;
    }
    // The last row ends in the cut-scene mode, so the normal one is put back for the cases that
    // follow.
    save.SetInputMode(CGameSave::INPUT_MODE_NORMAL);

    // A new animation for a creature in no area: rebuilt, no search map touched.
    CGameSprite* pAway = m_bed.Bed().NewCreature(CreatureTestBed::Creature(ANIMATION), CPoint(50, 50));
    ASSERT_NE(pAway, nullptr);
    ASSERT_EQ(pAway->GetArea(), nullptr);
    CMessageChangeAnimation(OTHER_ANIMATION, pAway->GetId(), pAway->GetId()).Run();
    ASSERT_NE(pAway->GetAnimation(), nullptr);
    EXPECT_EQ(pAway->GetAnimation()->m_animationID, OTHER_ANIMATION);
    EXPECT_FALSE(pAway->m_bInSearchMap);
    delete pAway;

    // Values no sender makes but a peer's bytes can hold: a sequence past the creature's and an
    // animation id no family knows leave a creature that still has an animation.
    const SHORT nSequence = creature.m_nSequence;
    CMessageSetSequence(id, id, 255).Run();
    EXPECT_EQ(creature.m_nSequence, nSequence);
    CMessageChangeAnimation(0xFFFF, id, id).Run();
    EXPECT_NE(creature.GetAnimation(), nullptr);
}

// Tries damaged packets of each class first, then hand-built ones for the portrait kind and the
// colour lists. It separates a refusal, which is logged, from a message dropped without one.
TEST_F(CMessageAppearanceTest, BodiesFromAPeerAreRefused)
{
    const LONG id = Sender();
    const BYTE aColors[7] = {};
    m_pCreature[0]->m_derivedStats.m_colorRanges.ClearAll();
    m_pCreature[0]->m_derivedStats.m_colorEffects.ClearAll();
    // One range makes the colour body 18 bytes, so cutting or extending it touches a body with a
    // list in it.
    m_pCreature[0]->m_derivedStats.m_colorRanges.AddRange(1, 1);
    const std::function<CMessage*()> makers[] = {
        [&] { return new CMessageChangeAnimation(OTHER_ANIMATION, id, id); },
        [&] { return new CMessageSetColors(aColors, 1, id, id); },
        [&] { return new CMessageResetColors(id, id); },
        [&] { return new CMessageColorEffects(m_pCreature[0], id, id); },
        [&] { return new CMessageSetSequence(id, id, 3); },
        [&] { return new CMessageSetPortraitState(id, id, 3, 2); },
        [&] { return new CMessageSpecialMode(1, id, id); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<CMessage> p(make());
        const std::vector<BYTE> packet = MessageFamilyBed::Packet(*p);
        const int nSubtype = p->GetMsgSubType();
        std::vector<BYTE> longBody = packet;
        longBody.push_back(0);
        // Three damaged forms of one good packet: a byte short, a byte long, and cut to the three
        // leading bytes so that no body remains.
        for (const std::vector<BYTE>& bad : { std::vector<BYTE>(packet.begin(), packet.end() - 1), longBody,
                 std::vector<BYTE>(packet.begin(), packet.begin() + 3) }) {
            // A new capture for each packet, so that the count of 1 belongs to this packet alone.
            ErrLogCapture log;
            EXPECT_EQ(MessageFamilyBed::Receive(bad), nullptr) << nSubtype << " of " << bad.size();
            EXPECT_EQ(MessageFamilyBed::Refusals(log), 1) << nSubtype << "\n" << log.LogText();
        }
        std::vector<BYTE> unknown = packet;
        // Offset 7 is the object number, after three leading bytes and the player word. The packet
        // is otherwise well formed, and an object that cannot be found gives no message and no
        // logged refusal.
        MessageFamilyBed::Put32(unknown, 7, 4243);
        ErrLogCapture log;
        EXPECT_EQ(MessageFamilyBed::Receive(unknown), nullptr) << nSubtype;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), 0) << nSubtype;
    }

    // A kind outside 0 to 9, and colour lists that a list refuses or the body cannot hold.
    const auto header = [](BYTE nSubtype) {
        std::vector<BYTE> v { CMessage::PACKET_MARK, CMessage::MSG_TYPE_GAME, nSubtype, 0, 0, 0, 0, 0, 0, 0,
            0 };
        MessageFamilyBed::Put32(v, 3, MessageFamilyBed::SENDER_PLAYER);
        MessageFamilyBed::Put32(v, 7, 6000);
        return v;
    };
    // Takes the size words separately from the bytes, so that a row can make them disagree. The
    // sizes count bytes, not entries.
    const auto colours
        = [&](LONG nRanges, std::vector<BYTE> ranges, LONG nEffects, std::vector<BYTE> effects) {
              std::vector<BYTE> v = header(CMessageColorEffects::SUBTYPE);
              v.resize(v.size() + 4);
              // The word just added by resize is the last four bytes, so it is written at the
              // current end minus 4.
              MessageFamilyBed::Put32(v, v.size() - 4, static_cast<DWORD>(nRanges));
              v.insert(v.end(), ranges.begin(), ranges.end());
              v.resize(v.size() + 4);
              MessageFamilyBed::Put32(v, v.size() - 4, static_cast<DWORD>(nEffects));
              v.insert(v.end(), effects.begin(), effects.end());
              return v;
          };
    std::vector<BYTE> kind10 = header(CMessageSetPortraitState::SUBTYPE);
    kind10.push_back(10);
    kind10.push_back(1);
    // A range has 2 bytes and an effect 8, so 3 and 9 bytes do not divide evenly. A size of 4000
    // with 2 bytes present runs past the body. 65536 bytes are 32,768 ranges, one more than the
    // 32,767 taken in the last row from 65534 bytes. That row also uses 63, the highest selector
    // taken, while 64 is refused both in a range and in the second byte of an effect.
    const struct {
        const char* szWhat;
        std::vector<BYTE> packet;
        bool bRefused;
    } rows[] = {
        { "kind 10", kind10, true },
        { "3 bytes of ranges", colours(3, { 1, 2, 3 }, 0, {}), true },
        { "9 bytes of effects", colours(0, {}, 9, std::vector<BYTE>(9, 1)), true },
        { "a negative size", colours(-2, {}, 0, {}), true },
        { "ranges beyond the body", colours(4000, { 1, 2 }, 0, {}), true },
        { "32,768 ranges", colours(65536, std::vector<BYTE>(65536, 1), 0, {}), true },
        { "a range selector of 64", colours(2, { 64, 1 }, 0, {}), true },
        { "an effect's range selector of 64", colours(0, {}, 8, { 1, 64, 0, 0, 0, 0, 1, 0 }), true },
        { "32,767 ranges and selector 63", colours(65534, std::vector<BYTE>(65534, 63), 0, {}), false },
    };
    for (const auto& row : rows) {
        ErrLogCapture log;
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(row.packet);
        EXPECT_EQ(p == nullptr, row.bRefused) << row.szWhat;
        // A refused packet is logged once and an accepted one not at all, so a refusal reported
        // twice would fail as well.
        EXPECT_EQ(MessageFamilyBed::Refusals(log), row.bRefused ? 1 : 0) << row.szWhat << "\n"
                                                                         << log.LogText();
        EXPECT_EQ(log.NewLines(), 0) << row.szWhat << ": the list's own reader met nothing to refuse";
    }
}

} // namespace
