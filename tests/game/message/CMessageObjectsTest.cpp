// The messages of an area's passive objects: body sizes, the round trip of each class from a
// sending object to a receiving one, the edge cases of doors, flags, trap outlines, statics, sounds
// and spawn points, and the bodies from a peer that are refused.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAreaFile.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameSound.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CGameStatic.h"
#include "CGameTrigger.h"
#include "CMessageContainerStatus.h"
#include "CMessageDoorStatus.h"
#include "CMessageHandler.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetActive.h"
#include "CMessageSetObjectEnabled.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSetStaticFrame.h"
#include "CMessageSetStaticHidden.h"
#include "CMessageSetTrapHighlightTime.h"
#include "CMessageSpawnNow.h"
#include "CMessageStaticAnimation.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD ANIMATION = 0x5100;

// A static animation's record: sequence, the WORD after it, flags and palette name.
std::vector<BYTE> StaticRecord(WORD nSequence, WORD nFrame, DWORD dwFlags, const char* szPalette)
{
    // The buffer starts zeroed, so a field not written below reads as 0 and a palette name shorter
    // than eight characters is padded with zeros.
    std::vector<BYTE> r(AREA_FILE_STATIC_SIZE, 0);
    WriteUint16LE(&r[0x30], nSequence);
    WriteUint16LE(&r[0x32], nFrame);
    WriteUint32LE(&r[0x34], dwFlags);
    // Copies the name without its terminator. "ZZOLDPAL" fills eight bytes exactly, so a reader
    // has to stop by length and not look for a closing zero.
    std::memcpy(&r[0x40], szPalette, std::strlen(szPalette));
    return r;
}

// Both machines are played inside one area. Each kind of object exists twice, and the bed's map
// turns a reference to the first into a reference to the second, so a message built about [0] and
// passed through a packet acts on [1]. A message run directly, without a packet, acts on the local
// id it was given.
class CMessageObjectsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CGameArea* pArea = &m_bed.Bed().Area();
        CAreaFileDoor door {};
        door.m_closedRight = 40;
        door.m_closedBottom = 40;
        for (int n = 0; n < 2; n++) {
            m_pDoor[n] = CGameDoor::CreateDoor(pArea, &door, nullptr, 0);
            // The two piles must not share ground: n = 0 covers x 100 to 117 and n = 1 covers x
            // 140 to 157.
            m_pPile[n] = CGameContainer::CreatePile(pArea, CRect(100 + 40 * n, 100, 117 + 40 * n, 113));
            CAreaFileTrigger trigger {};
            trigger.m_boundingRight = 40;
            trigger.m_boundingBottom = 40;
            m_pTrigger[n] = CGameTrigger::CreateTrigger(pArea, trigger, nullptr, 0);
            std::vector<BYTE> spawn(CGameSpawning::RECORD_SIZE, 0);
            m_pSpawn[n] = CGameSpawning::CreateSpawning(pArea, spawn.data());
            // Sequence 1, frame 7 and the palette "ZZOLDPAL" are the starting values that the
            // later static tests compare against. Frame 7 is not zero, so a reset to frame 0 can
            // be seen.
            const std::vector<BYTE> stat = StaticRecord(1, 7, CGameStatic::FLAG_SHOWN, "ZZOLDPAL");
            CAreaFileStatic record;
            record.Read(stat.data());
            m_pStatic[n] = new CGameStatic(pArea, &record);
            const std::vector<BYTE> sound(AREA_FILE_SOUND_SIZE, 0);
            CAreaFileSound soundRecord;
            soundRecord.Read(sound.data());
            m_pSound[n] = new CGameSound(pArea, &soundRecord);
            m_pCreature[n]
                = m_bed.Bed().AddCreature(CreatureTestBed::Creature(ANIMATION), CPoint(300 + 60 * n, 200));
        }
        // The order matters: sender and receiver of one kind stand side by side, because the loop
        // below takes the entries two at a time. A new kind must be added as a complete pair.
        const std::vector<CGameObject*> aPairs = { m_pDoor[0], m_pDoor[1], m_pPile[0], m_pPile[1],
            m_pTrigger[0], m_pTrigger[1], m_pSpawn[0], m_pSpawn[1], m_pStatic[0], m_pStatic[1], m_pSound[0],
            m_pSound[1], m_pCreature[0], m_pCreature[1] };
        for (size_t n = 0; n < aPairs.size(); n += 2) {
            // A fatal failure here ends SetUp, and the test body is then not run, so the tests can
            // use these pointers without checking them again.
            ASSERT_NE(aPairs[n], nullptr);
            ASSERT_NE(aPairs[n + 1], nullptr);
            // n steps by two, so the sender's numbers are 5000 for the door, 5002 for the pile,
            // and so on up to 5012 for the creature. The tests use 4242 and 4243 as unknown
            // numbers, so this range must stay clear of them.
            m_bed.Map(*aPairs[n], static_cast<LONG>(5000 + n), aPairs[n + 1]->GetId());
        }
        // Building the objects may already have handed over messages. Emptying the list makes the
        // counts in a test start from zero.
        Handler().m_lMessages.clear();
    }

    // The handler hangs off a global and not off the fixture, so messages left in it would be
    // counted by whichever test comes next.
    void TearDown() override { Handler().m_lMessages.clear(); }

    static CMessageHandler& Handler() { return g_pTavrelTessel->m_cMessageHandler; }

    // The messages of class T handed to the handler (queued or only sent).
    template <class T> static size_t Handed()
    {
        // Counts by dynamic type, so a class derived from T would count as well. The total runs
        // from the last time the list was cleared, not from the last call.
        size_t n = 0;
        for (auto& p : Handler().m_lMessages) {
            n += dynamic_cast<T*>(p.get()) != nullptr ? 1 : 0;
        }
        return n;
    }

    MessageFamilyBed m_bed;
    // [0] the sending machine's object, [1] its copy on the receiving machine.
    CGameDoor* m_pDoor[2] = {};
    CGameContainer* m_pPile[2] = {};
    CGameTrigger* m_pTrigger[2] = {};
    CGameSpawning* m_pSpawn[2] = {};
    CGameStatic* m_pStatic[2] = {};
    CGameSound* m_pSound[2] = {};
    CGameSprite* m_pCreature[2] = {};
};

TEST_F(CMessageObjectsTest, BodySizes)
{
    const LONG door = m_pDoor[0]->GetId();
    const LONG stat = m_pStatic[0]->GetId();
    const LONG spawn = m_pSpawn[0]->GetId();
    const LONG creature = m_pCreature[0]->GetId();
    // Each size is the 8 byte target reference plus the message's own fields. Open door adds an 8
    // byte caller and one byte, 8 + 8 + 1 = 17. Door status adds one byte, a DWORD and two WORDs,
    // 8 + 1 + 4 + 2 + 2 = 17. Where the target is gone, open door still writes its full body with
    // null references, while door status and static palette write nothing.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "open door", [&] { return new CMessageOpenDoor(TRUE, creature, door); }, 17 },
        { "open door, door and caller gone", [&] { return new CMessageOpenDoor(TRUE, 9999, 9998); }, 17 },
        { "door status", [&] { return new CMessageDoorStatus(*m_pDoor[0], door, door); }, 17 },
        { "door status, door gone", [&] { return new CMessageDoorStatus(*m_pDoor[0], door, 9999); }, 0 },
        { "object enabled", [&] { return new CMessageSetObjectEnabled(1, creature, creature); }, 12 },
        { "trap highlight", [&] { return new CMessageSetTrapHighlightTime(9, door, door); }, 10 },
        { "object flags", [&] { return new CMessageSetObjectFlags(2, door, door); }, 12 },
        { "spawn active", [&] { return new CMessageSetSpawnActive(1, spawn, spawn); }, 9 },
        { "spawn now", [&] { return new CMessageSpawnNow(CPoint(1, 2), creature, spawn); }, 16 },
        { "static hidden", [&] { return new CMessageSetStaticHidden(1, stat, stat); }, 9 },
        { "active", [&] { return new CMessageSetActive(TRUE, creature, creature); }, 12 },
        { "static frame", [&] { return new CMessageSetStaticFrame(3, stat, stat); }, 10 },
        { "static palette", [&] { return new CMessageStaticAnimation("ZZPAL", stat, stat); }, 16 },
        { "static palette, static gone", [&] { return new CMessageStaticAnimation("ZZPAL", stat, 9999); },
            0 },
    };
    // The message is built inside the loop and not when the table is set up, so a failing row
    // reports its own name and its message is freed before the next one is made.
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The door status: armed before detected; the palette: its 8 raw bytes.
    m_pDoor[0]->m_dwFlags = CGameDoor::FLAG_OPEN | 0x100;
    // The high and low bytes differ, so swapped bytes or swapped fields would show up: 0x0102 must
    // travel as 02 01 and 0x0304 as 04 03.
    m_pDoor[0]->m_trapped = 0x0102;
    m_pDoor[0]->m_trapDetected = 0x0304;
    CMessageDoorStatus status(*m_pDoor[0], door, door);
    const std::vector<BYTE> body = MessageFamilyBed::Body(status);
    // Skips the 8 byte target reference. What remains is the open byte 1, the flags 0x00000101 as
    // 01 01 00 00, and then the two trap WORDs, low byte first.
    EXPECT_EQ(std::vector<BYTE>(body.begin() + 8, body.end()),
        (std::vector<BYTE> { 1, 0x01, 0x01, 0, 0, 0x02, 0x01, 0x04, 0x03 }));
    // The name is given in lower case and expected in upper case. Its five letters are followed by
    // three zeros to fill the eight bytes.
    CMessageStaticAnimation palette("zzpal", stat, stat);
    const std::vector<BYTE> name = MessageFamilyBed::Body(palette);
    EXPECT_EQ(std::vector<BYTE>(name.begin() + 8, name.end()),
        (std::vector<BYTE> { 'Z', 'Z', 'P', 'A', 'L', 0, 0, 0 }));
}

TEST_F(CMessageObjectsTest, RoundTrips)
{
    const LONG creature = m_pCreature[0]->GetId();
    // make runs on the sending side and may first change the sender's object. check runs after the
    // received message and looks at the receiver's copy.
    struct SRow {
        const char* szWhat;
        std::function<CMessage*()> make;
        std::function<void()> check;
    };
    // The rows share one fixture and run from top to bottom, so each starts from what the earlier
    // ones left. The first row opens the receiver's door, and the second then expects flags of
    // 0x102, in which the open bit is clear. For a static, a value of 0 in the hidden message sets
    // the frozen flag and leaves the question of showing it to the enabled message.
    const SRow rows[] = {
        { "the door opens for the caller",
            [&] { return new CMessageOpenDoor(TRUE, creature, m_pDoor[0]->GetId()); },
            [&] { EXPECT_TRUE(m_pDoor[1]->IsOpen()); } },
        { "the door takes the status",
            [&] {
                // The sender's door is changed before the message is built, since the status is
                // taken from that door.
                m_pDoor[0]->m_dwFlags = 0x102;
                m_pDoor[0]->m_trapped = 1;
                m_pDoor[0]->m_trapDetected = 2;
                return new CMessageDoorStatus(*m_pDoor[0], m_pDoor[0]->GetId(), m_pDoor[0]->GetId());
            },
            [&] {
                EXPECT_EQ(m_pDoor[1]->m_dwFlags, 0x102u);
                EXPECT_EQ(m_pDoor[1]->m_trapped, 1);
                EXPECT_EQ(m_pDoor[1]->m_trapDetected, 2);
            } },
        { "the creature is disabled", [&] { return new CMessageSetObjectEnabled(0, creature, creature); },
            [&] { EXPECT_FALSE(m_pCreature[1]->m_bEnabled); } },
        { "the sound is switched on",
            [&] { return new CMessageSetObjectEnabled(1, creature, m_pSound[0]->GetId()); },
            [&] { EXPECT_TRUE(m_pSound[1]->IsOn()); } },
        { "the trigger's outline",
            [&] { return new CMessageSetTrapHighlightTime(33, creature, m_pTrigger[0]->GetId()); },
            [&] { EXPECT_EQ(m_pTrigger[1]->m_nTrapHighlightTime.load(), 33); } },
        { "the container's outline",
            [&] { return new CMessageSetTrapHighlightTime(34, creature, m_pPile[0]->GetId()); },
            [&] { EXPECT_EQ(m_pPile[1]->m_nTrapHighlightTime.load(), 34); } },
        { "the door's flags",
            [&] { return new CMessageSetObjectFlags(CGameDoor::FLAG_LOCKED, creature, m_pDoor[0]->GetId()); },
            [&] { EXPECT_EQ(m_pDoor[1]->m_dwFlags, CGameDoor::FLAG_LOCKED); } },
        { "the spawn point disarmed",
            [&] { return new CMessageSetSpawnActive(0, creature, m_pSpawn[0]->GetId()); },
            [&] { EXPECT_EQ(m_pSpawn[1]->GetWord(CGameSpawning::OFFSET_ENABLED), 0); } },
        { "the static frozen",
            [&] { return new CMessageSetStaticHidden(0, creature, m_pStatic[0]->GetId()); },
            [&] { EXPECT_NE(m_pStatic[1]->GetFlags() & CGameStatic::FLAG_FROZEN, 0u); } },
        { "the creature inactive", [&] { return new CMessageSetActive(FALSE, creature, creature); },
            [&] { EXPECT_FALSE(m_pCreature[1]->m_bActive); } },
        { "the static's sequence",
            [&] { return new CMessageSetStaticFrame(4, creature, m_pStatic[0]->GetId()); },
            [&] { EXPECT_EQ(m_pStatic[1]->GetSequence(), 4); } },
        { "the static's palette",
            [&] { return new CMessageStaticAnimation("ZZNEWPAL", creature, m_pStatic[0]->GetId()); },
            [&] {
                EXPECT_EQ(m_pStatic[1]->GetPalette(), CResRef("ZZNEWPAL"));
                // The new name alone is not enough: the message must also switch on the flag that
                // says the static is recoloured.
                EXPECT_NE(m_pStatic[1]->GetFlags() & CGameStatic::FLAG_PALETTE, 0u);
            } },
    };
    // The whole path of a message: build it, write header and body to bytes, read those bytes back
    // as a peer would, then run the result. Receive gives null for a packet it turns down, so the
    // assertion has to come before Run.
    for (const SRow& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        std::unique_ptr<CMessage> pReceived = MessageFamilyBed::Receive(MessageFamilyBed::Packet(*p));
        ASSERT_NE(pReceived, nullptr) << row.szWhat;
        EXPECT_EQ(pReceived->GetMsgSubType(), p->GetMsgSubType()) << row.szWhat;
        pReceived->Run();
        row.check();
    }
    // The spawn-now point travels; the receiver's spawn point is disarmed, so nothing spawns.
    CMessageSpawnNow now(CPoint(-5, 70000), creature, m_pSpawn[0]->GetId());
    std::unique_ptr<CMessage> pNow = MessageFamilyBed::Receive(MessageFamilyBed::Packet(now));
    ASSERT_NE(pNow, nullptr);
    // The point has one negative coordinate and one above 65535, so it survives only if both
    // travel as signed 32 bit values. They make up 8 of the 16 body bytes.
    EXPECT_EQ(static_cast<CMessageSpawnNow*>(pNow.get())->m_pt, CPoint(-5, 70000));
    // The target was sent as the first spawn point and must come out as the second, which shows
    // that the reference was translated on the way in.
    EXPECT_EQ(pNow->m_targetId, m_pSpawn[1]->GetId());
    const INT nBefore = m_bed.Bed().Area().m_lVertSort.GetCount();
    pNow->Run();
    // Brings the area's object list up to date before the second count, so that a creature added
    // by Run could not escape the comparison.
    m_bed.Bed().Area().UpdateVertLists();
    EXPECT_EQ(m_bed.Bed().Area().m_lVertSort.GetCount(), nBefore) << "an inactive spawn point spawns nothing";
}

TEST_F(CMessageObjectsTest, DoorEdgeCases)
{
    // door is the receiver's copy, whose state is checked, while idDoor names the sender's door,
    // which goes into the packets.
    CGameDoor& door = *m_pDoor[1];
    const LONG idDoor = m_pDoor[0]->GetId();
    const LONG creature = m_pCreature[0]->GetId();
    // A door already in the requested state is left as it is.
    door.m_dwFlags = CGameDoor::FLAG_OPEN | 0x1000;
    // Carry takes the message through a packet and runs it. True means it was accepted, even
    // though the door had nothing to do. The extra bit 0x1000 would reveal a rewrite of the flags.
    EXPECT_TRUE(MessageFamilyBed::Carry(*std::make_unique<CMessageOpenDoor>(TRUE, creature, idDoor)));
    EXPECT_EQ(door.m_dwFlags, CGameDoor::FLAG_OPEN | 0x1000u);
    // A door gone before marshalling: the null reference travels and the receiver drops it.
    CMessageOpenDoor gone(TRUE, creature, 9999);
    const std::vector<BYTE> packet = MessageFamilyBed::Packet(gone);
    // 3 header bytes and 17 body bytes. The assertion also guards the fixed offsets read next.
    ASSERT_EQ(packet.size(), 20u);
    // A null reference is player 0 at offset 3 and object -1 at offset 7.
    EXPECT_EQ(ReadUint32LE(&packet[3]), 0u);
    EXPECT_EQ(static_cast<LONG>(ReadUint32LE(&packet[7])), -1);
    EXPECT_EQ(MessageFamilyBed::Receive(packet), nullptr);
    // A caller this machine does not know: read as -1, and the door stays shut.
    door.m_dwFlags = 0;
    CMessageOpenDoor open(TRUE, creature, idDoor);
    std::vector<BYTE> unknown = MessageFamilyBed::Packet(open);
    // In this packet the target takes offsets 3 to 10, the caller 11 to 18 and the open byte 19.
    // The caller keeps a known player and gets an object number that was not mapped, so just the
    // object lookup fails.
    MessageFamilyBed::Put32(unknown, 11, MessageFamilyBed::SENDER_PLAYER);
    MessageFamilyBed::Put32(unknown, 15, 4242);
    std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(unknown);
    // An unknown caller does not stop the message from being delivered, unlike an unknown target.
    // It is Run that then leaves the door alone.
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_callerId, -1);
    p->Run();
    EXPECT_FALSE(door.IsOpen());
    // A door that opens itself (the knock effect: door as caller and target) opens.
    CMessageOpenDoor knock(TRUE, door.GetId(), door.GetId());
    knock.Run();
    EXPECT_TRUE(door.IsOpen());
    // The status opens a closed door and then takes the sender's flags word whole.
    door.m_dwFlags = 0;
    // The expected result is exactly 0x81. Comparing the whole word also catches any other bit
    // that opening the door might have left set.
    m_pDoor[0]->m_dwFlags = CGameDoor::FLAG_OPEN | 0x80;
    EXPECT_TRUE(MessageFamilyBed::Carry(*std::make_unique<CMessageDoorStatus>(*m_pDoor[0], idDoor, idDoor)));
    EXPECT_TRUE(door.IsOpen());
    EXPECT_EQ(door.m_dwFlags, CGameDoor::FLAG_OPEN | 0x80u);
}

TEST_F(CMessageObjectsTest, ObjectEdgeCases)
{
    const LONG creature = m_pCreature[0]->GetId();
    // Flags on the controller: a container answers with its status, a door with its own, anything
    // else with nothing.
    const struct {
        // The two counts are the replies expected in the handler after one flags message has run.
        const char* szWhat;
        LONG idTarget;
        size_t nDoorStatus;
        size_t nContainerStatus;
    } flags[] = {
        { "container", m_pPile[1]->GetId(), 0, 1 },
        { "door", m_pDoor[1]->GetId(), 1, 0 },
        { "creature", m_pCreature[1]->GetId(), 0, 0 },
    };
    // The list is emptied for each row, so a reply to the container is not counted again for the
    // door.
    for (const auto& c : flags) {
        Handler().m_lMessages.clear();
        CMessageSetObjectFlags(0x20, creature, c.idTarget).Run();
        EXPECT_EQ(Handed<CMessageDoorStatus>(), c.nDoorStatus) << c.szWhat;
        EXPECT_EQ(Handed<CMessageContainerStatus>(), c.nContainerStatus) << c.szWhat;
    }
    // The pile still holds 0x20 after the door and creature rows, so a message aimed at another
    // object did not touch it.
    EXPECT_EQ(m_pPile[1]->m_dwFlags, 0x20u);
    // The highlight time: the same value is stored with no message; a peer's value is never sent
    // back.
    Handler().m_lMessages.clear();
    m_pDoor[1]->SetTrapHighlightTime(12);
    // The count stays at 1 through all three steps: setting 12 sends one message, setting 12 again
    // sends none, and 40 arriving in a message is stored without being sent on.
    EXPECT_EQ(Handed<CMessageSetTrapHighlightTime>(), 1u);
    m_pDoor[1]->SetTrapHighlightTime(12);
    EXPECT_EQ(Handed<CMessageSetTrapHighlightTime>(), 1u);
    CMessageSetTrapHighlightTime(40, creature, m_pDoor[1]->GetId()).Run();
    EXPECT_EQ(m_pDoor[1]->m_nTrapHighlightTime.load(), 40);
    EXPECT_EQ(Handed<CMessageSetTrapHighlightTime>(), 1u);
    // The mark must be down again once Run has returned, or it would outlast the message it was
    // raised for.
    EXPECT_FALSE(CMessageSetTrapHighlightTime::IsApplyingRemote());

    // Statics and creatures.
    CGameStatic& stat = *m_pStatic[1];
    const LONG idStatic = stat.GetId();
    // These rows also build on each other. The one that sets sequence 3 must come before the last,
    // which expects that 3 to be unchanged. The messages run directly, so they carry the
    // receiver's own ids.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        std::function<void()> check;
    } rows[] = {
        { "0x10000 hides a static: only the low 16 bits count",
            [&] { return new CMessageSetObjectEnabled(0x10000, creature, idStatic); },
            [&] { EXPECT_EQ(stat.GetFlags() & CGameStatic::FLAG_SHOWN, 0u); } },
        { "0x10000 enables a creature: the whole value",
            [&] {
                // The creature is disabled first, so the check cannot pass on its earlier state.
                // 0x10000 is stored as it is and not reduced to 1, whereas for a static its low 16
                // bits are 0 and mean hide.
                m_pCreature[1]->SetEnabled(FALSE);
                return new CMessageSetObjectEnabled(0x10000, creature, m_pCreature[1]->GetId());
            },
            [&] { EXPECT_EQ(m_pCreature[1]->m_bEnabled, 0x10000); } },
        { "show flag 0x80 lets a frozen static run: the byte is unsigned",
            [&] {
                // The static has to be frozen first for the change to be visible. Read as a signed
                // byte, 0x80 would be -128, and a test for a value above zero would fail.
                stat.SetFlags(stat.GetFlags() | CGameStatic::FLAG_FROZEN);
                return new CMessageSetStaticHidden(0x80, creature, idStatic);
            },
            [&] { EXPECT_EQ(stat.GetFlags() & CGameStatic::FLAG_FROZEN, 0u); } },
        { "sequence 3 over sequence 1 frame 7: sequence 3 frame 0",
            [&] { return new CMessageSetStaticFrame(3, creature, idStatic); },
            [&] {
                EXPECT_EQ(stat.GetSequence(), 3);
                // Frame 7 belonged to the old sequence, so a change of sequence starts again at
                // frame 0.
                EXPECT_EQ(stat.GetFrame(), 0);
            } },
        { "an empty palette turns recolouring off and keeps the name",
            [&] {
                // The flag is raised first so that its removal can be seen. The name is still the
                // one from the record built in SetUp.
                stat.SetFlags(stat.GetFlags() | CGameStatic::FLAG_PALETTE);
                return new CMessageStaticAnimation("", creature, idStatic);
            },
            [&] {
                EXPECT_EQ(stat.GetFlags() & CGameStatic::FLAG_PALETTE, 0u);
                EXPECT_EQ(stat.GetPalette(), CResRef("ZZOLDPAL"));
            } },
        { "the sound switched off",
            [&] {
                // Switched on first, so that the off state afterwards comes from the message.
                m_pSound[1]->SetOn(TRUE);
                return new CMessageSetObjectEnabled(0, creature, m_pSound[1]->GetId());
            },
            [&] { EXPECT_FALSE(m_pSound[1]->IsOn()); } },
        { "a static message on a creature changes nothing",
            [&] { return new CMessageSetStaticFrame(5, creature, m_pCreature[1]->GetId()); },
            [&] { EXPECT_EQ(stat.GetSequence(), 3); } },
    };
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        p->Run();
        row.check();
    }
    EXPECT_EQ(stat.GetFrame(), 0) << "the record's frame WORD stays 0";
}

TEST_F(CMessageObjectsTest, BodiesFromAPeerAreRefused)
{
    const LONG creature = m_pCreature[0]->GetId();
    // One maker for each message class of this family. A new class needs a line here to have its
    // length checks tested.
    const std::function<CMessage*()> makers[] = {
        [&] { return new CMessageOpenDoor(TRUE, creature, m_pDoor[0]->GetId()); },
        [&] { return new CMessageDoorStatus(*m_pDoor[0], creature, m_pDoor[0]->GetId()); },
        [&] { return new CMessageSetObjectEnabled(1, creature, creature); },
        [&] { return new CMessageSetTrapHighlightTime(1, creature, m_pDoor[0]->GetId()); },
        [&] { return new CMessageSetObjectFlags(1, creature, m_pDoor[0]->GetId()); },
        [&] { return new CMessageSetSpawnActive(1, creature, m_pSpawn[0]->GetId()); },
        [&] { return new CMessageSpawnNow(CPoint(1, 1), creature, m_pSpawn[0]->GetId()); },
        [&] { return new CMessageSetStaticHidden(1, creature, m_pStatic[0]->GetId()); },
        [&] { return new CMessageSetActive(TRUE, creature, creature); },
        [&] { return new CMessageSetStaticFrame(1, creature, m_pStatic[0]->GetId()); },
        [&] { return new CMessageStaticAnimation("ZZPAL", creature, m_pStatic[0]->GetId()); },
    };
    for (const auto& make : makers) {
        std::unique_ptr<CMessage> p(make());
        const std::vector<BYTE> packet = MessageFamilyBed::Packet(*p);
        const int nSubtype = p->GetMsgSubType();
        // Any target reference ends at offset 10, so a packet longer than 11 bytes has room for
        // the number overwritten at offset 7 below. The shortest body here is 9 bytes, giving a
        // packet of 12.
        ASSERT_GT(packet.size(), 11u) << nSubtype;
        // One byte short, one byte over, and the header alone: one log line each, nothing runs.
        std::vector<BYTE> shortBody(packet.begin(), packet.end() - 1);
        std::vector<BYTE> longBody = packet;
        longBody.push_back(0);
        // Both packets keep a valid header and target, so the length alone is wrong. The body must
        // match its expected size exactly: a spare byte at the end is refused just like a lost
        // one.
        for (const std::vector<BYTE>& bad : { shortBody, longBody }) {
            // A fresh capture for each packet, so the count of 1 belongs to that packet and not to
            // the one before.
            ErrLogCapture log;
            EXPECT_EQ(MessageFamilyBed::Receive(bad), nullptr) << nSubtype;
            EXPECT_EQ(MessageFamilyBed::Refusals(log), 1) << nSubtype << "\n" << log.LogText();
        }
        {
            // The inner block ends this capture before the next one is opened further down.
            ErrLogCapture log;
            EXPECT_EQ(
                MessageFamilyBed::Receive(std::vector<BYTE>(packet.begin(), packet.begin() + 3)), nullptr);
            EXPECT_EQ(MessageFamilyBed::Refusals(log), 1) << nSubtype;
        }
        // A target this machine does not know is dropped without a word.
        std::vector<BYTE> unknown = packet;
        // The player at offset 3 stays as it was and only the object number changes. The length is
        // still right, so this is a failed lookup and not a malformed body, and no refusal is
        // logged.
        MessageFamilyBed::Put32(unknown, 7, 4243);
        ErrLogCapture log;
        EXPECT_EQ(MessageFamilyBed::Receive(unknown), nullptr) << nSubtype;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), 0) << nSubtype;
    }
}

} // namespace
