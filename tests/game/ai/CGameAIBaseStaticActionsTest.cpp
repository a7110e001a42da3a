// CGameAIBase: the spawn point and static actions (209-211, 213, 214, 340, 341). Each reads the
// target's state and sends one message only when a change is needed; a missing target or one of
// another kind fails. A static's bit 0x08 freezes it, 340 compares with the static's sequence
// and 341 with its palette, as the messages they send set those.
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CAreaFile.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameDoor.h"
#include "CGameObjectArray.h"
#include "CGameSpawning.h"
#include "CGameSprite.h"
#include "CGameStatic.h"
#include "CMessageHandler.h"
#include "CMessageSetSpawnActive.h"
#include "CMessageSetStaticFrame.h"
#include "CMessageSetStaticHidden.h"
#include "CMessageSpawnNow.h"
#include "CMessageStaticAnimation.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CreatureTestBed.h"
#include "stream/ByteOrder.h"

namespace {

constexpr WORD STATIC_ACTIONS_ANIMATION = 0x7F01;
// The sequence and the frame differ so that a 340 case can tell which one is compared. Asking for
// 7 matches the frame but not sequence 1, so a message must still go out; with equal values that
// case would prove nothing.
constexpr WORD SA_FIXTURE_SEQUENCE = 1;
constexpr WORD SA_FIXTURE_FRAME = 7;

// Every test gets a fresh caster, spawn point, static and door. The message queue is not part of
// the fixture but hangs off a global, so it has to be emptied by hand.
class CGameAIBaseStaticActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_pCaster = m_bed.AddCreature(CreatureTestBed::Creature(STATIC_ACTIONS_ANIMATION), CPoint(300, 240));
        ASSERT_NE(m_pCaster, nullptr);
        // An all-zero record is enough here, because each case sets the active word itself through
        // SetEnabled.
        std::vector<BYTE> spawn(CGameSpawning::RECORD_SIZE, 0);
        m_pSpawn = CGameSpawning::CreateSpawning(&m_bed.Area(), spawn.data());
        ASSERT_NE(m_pSpawn, nullptr);
        // The static plays "ZZLAMP" in sequence 1, frame 7, recoloured by "ZZOLDPAL".
        std::vector<BYTE> r(AREA_FILE_STATIC_SIZE, 0);
        // Offsets are those of the raw static record, written little-endian for Read to parse. The
        // name at 0x28 has eight bytes before the sequence at 0x30, so "ZZLAMP" leaves two zero
        // bytes of padding, while "ZZOLDPAL" fills eight bytes with no terminator.
        WriteUint16LE(&r[0x20], 200);
        WriteUint16LE(&r[0x22], 200);
        std::memcpy(&r[0x28], "ZZLAMP", 6);
        WriteUint16LE(&r[0x30], SA_FIXTURE_SEQUENCE);
        WriteUint16LE(&r[0x32], SA_FIXTURE_FRAME);
        WriteUint32LE(&r[0x34], CGameStatic::FLAG_SHOWN);
        std::memcpy(&r[0x40], "ZZOLDPAL", 8);
        CAreaFileStatic record;
        record.Read(r.data());
        m_pStatic = new CGameStatic(&m_bed.Area(), &record);
        // Value-initialised, so only the right and bottom edges of the closed box are non-zero.
        CAreaFileDoor door {};
        door.m_closedRight = 40;
        door.m_closedBottom = 40;
        m_pDoor = CGameDoor::CreateDoor(&m_bed.Area(), &door, nullptr, 0);
        ASSERT_NE(m_pDoor, nullptr);
        // Drops whatever was queued while the objects were being made, so that a test starts from
        // an empty queue.
        Messages().clear();
    }

    void TearDown() override { Messages().clear(); }

    // Returns the live queue by reference, so clear() here really empties the handler's list.
    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Must not be the id of any object in the test bed, since Run uses it to stand for a missing
    // target.
    static constexpr LONG ID_NOBODY = 0x7FFF0321;

    // Runs one action on the caster and returns its result. The target travels as an instance id,
    // not as a pointer, and the action has to be made current first because ExecuteAction takes no
    // argument.
    SHORT Run(SHORT nAction, CGameObject* pTarget, LONG nNumber, const char* szString)
    {
        CAIAction action(nAction);
        action.m_specificID = nNumber;
        action.m_string1 = szString;
        action.m_target.m_instanceId = pTarget != nullptr ? pTarget->m_id : ID_NOBODY;
        m_pCaster->SetCurrAction(action);
        return m_pCaster->ExecuteAction();
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCaster = nullptr;
    CGameSpawning* m_pSpawn = nullptr;
    CGameStatic* m_pStatic = nullptr;
    CGameDoor* m_pDoor = nullptr;
};

// The message a case expects: none, or one of a class with its value.
enum EStaticExpect {
    SA_NONE,
    SA_SPAWN_ACTIVE,
    SA_SPAWN_NOW,
    SA_STATIC_HIDDEN,
    SA_STATIC_FRAME,
    SA_STATIC_PALETTE
};

// Walks one table over the same four objects. A result of -1 covers both a change that was sent
// and one that was not needed, so the queue is what tells them apart; -2 goes with a missing or
// wrong target and an empty queue.
TEST_F(CGameAIBaseStaticActionsTest, EachActionSendsOnlyTheNeededChange)
{
    enum ETarget { SPAWN, STATIC, DOOR, NOBODY };
    const struct {
        const char* szWhat;
        SHORT nAction;
        ETarget eTarget;
        // The 210 case uses 3 to show that a non-zero word other than 1 also counts as active.
        WORD nEnabled; // the spawn point's active word
        DWORD dwFlags; // the static's flags
        LONG nNumber;
        const char* szString;
        SHORT nResult;
        EStaticExpect eExpect;
        LONG nValue; // the byte, the sequence, or 1 for the caster's position
    } aCases[] = {
        { "209 arms an inactive spawn point", 209, SPAWN, 0, 0, 0, "", -1, SA_SPAWN_ACTIVE, 1 },
        { "209 leaves an active one", 209, SPAWN, 1, 0, 0, "", -1, SA_NONE, 0 },
        { "210 disarms an active spawn point", 210, SPAWN, 3, 0, 0, "", -1, SA_SPAWN_ACTIVE, 0 },
        { "210 leaves an inactive one", 210, SPAWN, 0, 0, 0, "", -1, SA_NONE, 0 },
        { "211 on an inactive spawn point spawns nothing and is done", 211, SPAWN, 0, 0, 0, "", -1, SA_NONE,
            0 },
        { "211 on an active one spawns toward the caster", 211, SPAWN, 1, 0, 0, "", -1, SA_SPAWN_NOW, 1 },
        { "209 on a static fails", 209, STATIC, 0, 0, 0, "", -2, SA_NONE, 0 },
        { "211 without a target fails", 211, NOBODY, 0, 0, 0, "", -2, SA_NONE, 0 },
        { "213 on a frozen static lets it run", 213, STATIC, 0,
            CGameStatic::FLAG_SHOWN | CGameStatic::FLAG_FROZEN, 0, "", -1, SA_STATIC_HIDDEN, 1 },
        { "213 on a running static sends nothing", 213, STATIC, 0, CGameStatic::FLAG_SHOWN, 0, "", -1,
            SA_NONE, 0 },
        { "213 reads bit 0x08 only, not the shown bit", 213, STATIC, 0, 0, 0, "", -1, SA_NONE, 0 },
        { "214 on a frozen static sends nothing", 214, STATIC, 0, CGameStatic::FLAG_FROZEN, 0, "", -1,
            SA_NONE, 0 },
        { "214 freezes a running static", 214, STATIC, 0, CGameStatic::FLAG_SHOWN, 0, "", -1,
            SA_STATIC_HIDDEN, 0 },
        { "214 on a spawn point fails", 214, SPAWN, 0, 0, 0, "", -2, SA_NONE, 0 },
        { "340 with the static's sequence sends nothing", 340, STATIC, 0, 0, SA_FIXTURE_SEQUENCE, "", -1,
            SA_NONE, 0 },
        { "340 compares the sequence, not the frame", 340, STATIC, 0, 0, SA_FIXTURE_FRAME, "", -1,
            SA_STATIC_FRAME, SA_FIXTURE_FRAME },
        { "340 on a door fails", 340, DOOR, 0, 0, 3, "", -2, SA_NONE, 0 },
        { "341 with the static's palette sends nothing", 341, STATIC, 0, 0, 0, "zzoldpal", -1, SA_NONE, 0 },
        { "341 compares the palette, not the animation", 341, STATIC, 0, 0, 0, "ZZLAMP", -1,
            SA_STATIC_PALETTE, 0 },
        { "341 without a target fails", 341, NOBODY, 0, 0, 0, "ZZLAMP", -2, SA_NONE, 0 },
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.szWhat);
        // Both states are set on every pass, even for the object the row does not use, so no row
        // depends on the one before it.
        m_pSpawn->SetEnabled(c.nEnabled);
        m_pStatic->SetFlags(c.dwFlags);
        // Messages stay queued after a case; without this the next one would count two.
        Messages().clear();
        // The casts give the branches a common type, which unrelated class pointers lack.
        CGameObject* pTarget = c.eTarget == SPAWN ? static_cast<CGameObject*>(m_pSpawn)
            : c.eTarget == STATIC                 ? static_cast<CGameObject*>(m_pStatic)
            : c.eTarget == DOOR                   ? static_cast<CGameObject*>(m_pDoor)
                                                  : nullptr;
        EXPECT_EQ(Run(c.nAction, pTarget, c.nNumber, c.szString), c.nResult);
        // Rows with NOBODY all expect no message and leave here, so pTarget is not null below.
        if (c.eExpect == SA_NONE) {
            EXPECT_TRUE(Messages().empty());
            continue;
        }
        // Fatal, because the next line indexes the queue.
        ASSERT_EQ(Messages().size(), 1u);
        // Borrowed from the queue's unique_ptr and valid only until the next clear.
        CMessage* pMessage = Messages()[0].get();
        EXPECT_EQ(pMessage->m_callerId, m_pCaster->m_id);
        EXPECT_EQ(pMessage->m_targetId, pTarget->m_id);
        switch (c.eExpect) {
        case SA_SPAWN_ACTIVE: {
            auto* p = dynamic_cast<CMessageSetSpawnActive*>(pMessage);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_bActive, c.nValue);
            break;
        }
        case SA_SPAWN_NOW: {
            auto* p = dynamic_cast<CMessageSpawnNow*>(pMessage);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_pt, m_pCaster->m_pos);
            break;
        }
        case SA_STATIC_HIDDEN: {
            auto* p = dynamic_cast<CMessageSetStaticHidden*>(pMessage);
            ASSERT_NE(p, nullptr);
            // The byte is 1 to let the static run and 0 to freeze it: 213 on a frozen static
            // expects 1, 214 on a running one expects 0.
            EXPECT_EQ(p->m_bShow, c.nValue);
            break;
        }
        case SA_STATIC_FRAME: {
            auto* p = dynamic_cast<CMessageSetStaticFrame*>(pMessage);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_nSequence, c.nValue);
            break;
        }
        // Handles SA_STATIC_PALETTE, whose expected value is the row's string; nValue is not read.
        default: {
            auto* p = dynamic_cast<CMessageStaticAnimation*>(pMessage);
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->m_palette, CResRef(c.szString));
            break;
        }
        }
    }
}

} // namespace
