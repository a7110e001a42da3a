// The variable, area and world-state messages: body sizes, carries from a sending object to a
// receiving one, what each does there, the edge cases of the game's tables and the bodies from a
// peer that are refused.
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameMovingAnimation.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CMessageAreaStateSync.h"
#include "CMessageAreaUpdate.h"
#include "CMessageExploreArea.h"
#include "CMessageSaveGame.h"
#include "CMessageSetAreaValue.h"
#include "CMessageSetGameAreaValue.h"
#include "CMessageSetPartyValue.h"
#include "CMessageSetVariable.h"
#include "CMessageSetVariableRecord.h"
#include "CMessageSetWorldFlagA.h"
#include "CMessageSetWorldFlagB.h"
#include "CMessageSetWorldFlagC.h"
#include "CMessageSetWorldFlagD.h"
#include "CMessageUpdateVisibility.h"
#include "COmnGame.h"
#include "CScreenWorld.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "MessageFamilyBed.h"

namespace WorldStateTest {

// Carries each variable, area and world-state message from a sending object to a receiving one
// inside one game and checks what changed. SetUp places two creatures and maps the sender's
// travelling reference to the receiver's local id, so a message addressed to m_pSender acts on
// m_pReceiver. The tests are mostly tables of rows: a make function builds a message,
// MessageFamilyBed writes, carries or receives its bytes, and a check function or an expected size
// judges the outcome. Rows of one table share the same game state, so in the carrying tests their
// order matters.
class CMessageWorldStateTest : public ::testing::Test {
protected:
    // A fatal assertion in SetUp makes gtest skip the test body, so the tests use the three
    // pointers without checking them again.
    void SetUp() override
    {
        m_pSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(104, 102));
        m_pReceiver = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(200, 102));
        ASSERT_NE(m_pSender, nullptr);
        ASSERT_NE(m_pReceiver, nullptr);
        // From here a reference to the sender travels with object id 1000 and arrives as the
        // receiver's id. Without this entry a required target would find no object, which is the
        // case the pStranger rows of EdgeCases build on purpose.
        m_bed.Map(*m_pSender, 1000, m_pReceiver->m_id);
        m_pWorld = g_pTavrelTessel->GetScreenWorld();
        ASSERT_NE(m_pWorld, nullptr);
    }

    // The three tables a scope can select: "GLOBAL" reaches the game's, "MYAREA" or the area's own
    // name reaches the area's, and "LOCALS" reaches the receiver's. Locals() reads the receiving
    // creature, so a value wrongly stored on the sender shows up here as missing.
    CVariableHash& Globals() { return m_bed.Game().GetVariables(); }
    CVariableHash& AreaVariables() { return m_bed.Bed().Area().m_variables; }
    CVariableHash& Locals() { return *m_pReceiver->m_pLocalVariables; }

    // The value of a variable of the table, or -999 when it is missing.
    static LONG Value(CVariableHash& table, const char* szName)
    {
        // The marker is an ordinary number, so a test must not store -999 itself: it could not be
        // told from a missing variable.
        const CVariable* p = table.FindKey(szName);
        return p != nullptr ? p->m_nValue : -999;
    }

    // A record with every field set.
    static CVariable Record(const char* szName, LONG nValue, const char* szString)
    {
        // The numbers are picked to expose a wrong width, sign or byte order: the bytes within
        // each of the first three fields differ, and 0xFEDC and 0x89ABCDEF have their top bit set.
        // -2.5 is exact in binary, so the round trip can compare it with plain equality.
        CVariable record;
        record.SetName(szName);
        record.m_wData1 = 0x1234;
        record.m_wData2 = 0xFEDC;
        record.m_dwData = 0x89ABCDEFu;
        record.m_nValue = nValue;
        record.m_dValue = -2.5;
        // Copies the characters without their terminator and relies on the bytes behind them being
        // zero in a new record. szString has to fit in m_string, since its length is not checked
        // here.
        std::memcpy(record.m_string, szString, std::strlen(szString));
        return record;
    }

    // Tells whether the object table still hands out an object for the id. An answer other than
    // SUCCESS counts as not there.
    BOOL InTable(LONG id)
    {
        CGameObjectArray& objects = m_bed.Game().m_cObjectArray;
        CGameObject* p = nullptr;
        if (objects.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &p, -1) != CGameObjectArray::SUCCESS) {
            return FALSE;
        }
        // The share taken above has to be given back with the same id and thread, or the object
        // would stay held after this question and could not be taken exclusively later.
        objects.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return TRUE;
    }

    // Stops at the first tile that lacks the explored bit. The other bits of a tile are masked
    // off, so a tile that is explored and also carries other marks still counts.
    BOOL AllExplored()
    {
        const CVisibilityMap& map = m_bed.Bed().Area().m_visibility;
        // The width is widened before multiplying, so the product is calculated as LONG and not in
        // the type of the map's own fields.
        const LONG n = static_cast<LONG>(map.m_nWidth) * map.m_nHeight;
        for (LONG i = 0; i < n; i++) {
            if ((map.m_pMap[i].load() & CVisibilityMap::TILE_EXPLORED) == 0) {
                return FALSE;
            }
        }
        // A map without tiles would pass the loop untouched; it is reported as not explored, so
        // that an area with no map cannot satisfy the explore row.
        return n > 0;
    }

    // Owns the game, area and session that the tests work on. The pointers below it are borrowed:
    // no test deletes the creatures or the screen.
    MessageFamilyBed m_bed;
    CGameSprite* m_pSender = nullptr;
    CGameSprite* m_pReceiver = nullptr;
    CScreenWorld* m_pWorld = nullptr;
};

// Checks how many bytes each message writes, then that the factory builds the right class for each
// subtype. Nothing is received or run here, so the rows do not depend on each other.
TEST_F(CMessageWorldStateTest, BodySizes)
{
    // Most bodies start with an 8-byte target reference. A variable adds two 2-byte text lengths,
    // a 4-byte value and a 1-byte mode: 8 + 2 + 2 + 4 + 1 = 17 with empty texts, and 17 + 6 + 6 =
    // 29 for "ZZBELL" in "GLOBAL". A 40-character name is cut to 32, giving 17 + 32 + 6 = 55. A
    // record is 8 + 2 for the reference and scope length plus 84 for its fields, and then the
    // scope's characters.
    const LONG id = m_pSender->m_id;
    // The messages are built by functions and not stored, so each one exists just while its row is
    // measured. The id 9999 stands for an object that does not exist, which is how the "target
    // gone" rows get an empty body.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        size_t nSize;
    } rows[] = {
        { "variable, empty name and scope", [&] { return new CMessageSetVariable("", "", 1, 0, id, id); },
            17 },
        { "variable", [&] { return new CMessageSetVariable("GLOBAL", "ZZBELL", 7, 0, id, id); }, 17 + 6 + 6 },
        // Only as much of a name as a variable record holds travels.
        { "variable, long name",
            [&] { return new CMessageSetVariable("GLOBAL", CString('Q', 40), 7, 0, id, id); }, 17 + 32 + 6 },
        { "record", [&] { return new CMessageSetVariableRecord("GLOBAL", CVariable(), id, id); }, 94 + 6 },
        { "area value", [&] { return new CMessageSetAreaValue(CResRef("ZZCRTB"), 40, 1, id, id); }, 18 },
        { "freeze", [&] { return new CMessageSetGameAreaValue(30, id, id); }, 12 },
        { "clear the air", [&] { return new CMessageAreaUpdate(CResRef("ZZCRTB"), -1, -1); }, 8 },
        { "battle music", [&] { return new CMessageAreaStateSync(id, id); }, 8 },
        { "explore", [&] { return new CMessageExploreArea("ZZCRTB", id, id); }, 1 + 6 },
        { "explore, no area", [&] { return new CMessageExploreArea("", id, id); }, 1 },
        { "visibility", [&] { return new CMessageUpdateVisibility(1, id, id); }, 9 },
        { "world flag A", [&] { return new CMessageSetWorldFlagA(600, id, id); }, 12 },
        { "world flag B", [&] { return new CMessageSetWorldFlagB(1, id, id); }, 9 },
        { "world flag C", [&] { return new CMessageSetWorldFlagC(600, id, id); }, 12 },
        { "world flag D", [&] { return new CMessageSetWorldFlagD(1, id, id); }, 9 },
        { "party value", [&] { return new CMessageSetPartyValue(-80, id, id); }, 10 },
        { "save", [&] { return new CMessageSaveGame(1, -1, -1); }, 1 },
        // A class with a target reference sends nothing when the target is gone; the three without
        // one always send.
        { "variable, target gone",
            [&] { return new CMessageSetVariable("GLOBAL", "ZZBELL", 7, 0, id, 9999); }, 0 },
        { "area value, target gone",
            [&] { return new CMessageSetAreaValue(CResRef("ZZCRTB"), 4, 1, id, 9999); }, 0 },
        { "world flag A, target gone", [&] { return new CMessageSetWorldFlagA(1, id, 9999); }, 0 },
        { "explore, target gone", [&] { return new CMessageExploreArea("ZZCRTB", 9999, 9999); }, 7 },
    };
    for (const auto& row : rows) {
        // The make functions return a bare new object; the unique_ptr takes ownership so that it
        // is freed at the end of the row.
        std::unique_ptr<CMessage> p(row.make());
        EXPECT_EQ(MessageFamilyBed::Body(*p).size(), row.nSize) << row.szWhat;
    }
    // The subtypes and comm types, and the factory's classes for them.
    const struct {
        // Default-constructed messages are enough here, because the type, subtype and comm type
        // belong to the class and not to the values it carries.
        std::function<CMessage*()> make;
        BYTE nSubtype;
        SHORT nCommType;
    } kinds[] = {
        { [] { return new CMessageSetVariable(); }, 53, 4 },
        { [] { return new CMessageSetVariableRecord(); }, 101, 4 },
        { [] { return new CMessageSetAreaValue(); }, 109, 4 },
        { [] { return new CMessageSetGameAreaValue(); }, 85, 2 },
        { [] { return new CMessageAreaUpdate(); }, 119, 4 },
        { [] { return new CMessageAreaStateSync(); }, 97, 5 },
        { [] { return new CMessageExploreArea(); }, 111, 2 },
        { [] { return new CMessageUpdateVisibility(); }, 66, 2 },
        { [] { return new CMessageSetWorldFlagA(); }, 104, 4 },
        { [] { return new CMessageSetWorldFlagB(); }, 105, 4 },
        { [] { return new CMessageSetWorldFlagC(); }, 106, 4 },
        { [] { return new CMessageSetWorldFlagD(); }, 107, 4 },
        { [] { return new CMessageSetPartyValue(); }, 44, 1 },
        { [] { return new CMessageSaveGame(); }, 90, 4 },
    };
    for (const auto& kind : kinds) {
        std::unique_ptr<CMessage> p(kind.make());
        EXPECT_EQ(p->GetMsgType(), 'C');
        EXPECT_EQ(p->GetMsgSubType(), kind.nSubtype);
        EXPECT_EQ(p->GetCommType(), kind.nCommType) << static_cast<int>(kind.nSubtype);
        // Makes the message from the subtype alone, as a receiver has to, since the class itself
        // does not travel.
        std::unique_ptr<CMessage> pMade(CMessageHandler::CreateMessage(kind.nSubtype));
        // Has to be a fatal check: the next line dereferences the pointer.
        ASSERT_NE(pMade, nullptr);
        // typeid of the dereferenced pointers compares the classes of the objects and not the
        // shared base type, so a subtype registered for a neighbouring class is caught even if
        // both bodies have the same size.
        EXPECT_EQ(typeid(*pMade), typeid(*p)) << static_cast<int>(kind.nSubtype);
    }
}

// Every class carried from the sending machine's objects to the receiving machine's copies.
TEST_F(CMessageWorldStateTest, RoundTrips)
{
    // The messages name the sender as both caller and target. The checks look at r, the receiver,
    // because that is where the mapped reference leads.
    const LONG id = m_pSender->m_id;
    CGameSprite& r = *m_pReceiver;
    CGameArea& area = m_bed.Bed().Area();
    const CVariable record = Record("ZZPOINT", 310, "ZZCRTB");
    // Written by the make function of the "clear the air" row and read by its check, so it has to
    // outlive both, and both capture it by reference.
    LONG idCloud = -1;
    // Rows run from top to bottom on one state. The night chance has to come before the day
    // chance, because it checks that the day value is still 0, and "no longer tracked" undoes what
    // "tracked" did. The flag values 0xC8 and 0xFF show that a byte arrives as it was sent and is
    // not reduced to 0 or 1; -5 and -80 show that the sign survives four and two bytes.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        std::function<void()> check;
    } rows[] = {
        { "global variable", [&] { return new CMessageSetVariable("GLOBAL", "ZZBELL", 7, 0, id, id); },
            [&] { EXPECT_EQ(Value(Globals(), "ZZBELL"), 7); } },
        { "the receiver's locals", [&] { return new CMessageSetVariable("LOCALS", "ZZMINE", 3, 0, id, id); },
            [&] {
                EXPECT_EQ(Value(Locals(), "ZZMINE"), 3);
                // The sender lives in the same game, so this shows that the value went to the
                // mapped copy and not to the object the message was built from.
                EXPECT_EQ(Value(*m_pSender->m_pLocalVariables, "ZZMINE"), -999);
            } },
        { "the receiver's area", [&] { return new CMessageSetVariable("MYAREA", "ZZHERE", 4, 0, id, id); },
            [&] { EXPECT_EQ(Value(AreaVariables(), "ZZHERE"), 4); } },
        { "a named area", [&] { return new CMessageSetVariable("ZZCRTB", "ZZNAMED", 5, 0, id, id); },
            [&] { EXPECT_EQ(Value(AreaVariables(), "ZZNAMED"), 5); } },
        { "record", [&] { return new CMessageSetVariableRecord("GLOBAL", record, id, id); },
            [&] {
                const CVariable* p = Globals().FindKey("ZZPOINT");
                // A fatal assertion inside a check leaves just that lambda. It protects the
                // dereferences below, while the loop goes on to the next row.
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_wData1, 0x1234);
                EXPECT_EQ(p->m_wData2, 0xFEDC);
                EXPECT_EQ(p->m_dwData, 0x89ABCDEFu);
                EXPECT_EQ(p->m_nValue, 310);
                EXPECT_EQ(p->m_dValue, -2.5);
                EXPECT_STREQ(p->m_string, "ZZCRTB");
            } },
        { "night chance", [&] { return new CMessageSetAreaValue(CResRef("ZZCRTB"), 40, 0, id, id); },
            [&] {
                // A FALSE argument asks for the night value and TRUE for the day value. Reading
                // both shows that selector 0 wrote one of them and left the other alone.
                EXPECT_EQ(area.GetRestEncounterChance(FALSE), 40);
                EXPECT_EQ(area.GetRestEncounterChance(TRUE), 0);
            } },
        { "day chance", [&] { return new CMessageSetAreaValue(CResRef("ZZCRTB"), 25, 1, id, id); },
            [&] { EXPECT_EQ(area.GetRestEncounterChance(TRUE), 25); } },
        { "freeze", [&] { return new CMessageSetGameAreaValue(30, id, id); },
            [&] {
                EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks.load(), 30);
                // The exempt creature is stored as the receiver's local id, not as the id that
                // travelled.
                EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster.load(), r.m_id);
                EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks, 30);
                EXPECT_EQ(area.m_cOmnara.bForceRedraw, TRUE);
            } },
        { "clear the air",
            [&] {
                // A lingering cloud: an animation 0x05?0, which enters the area and the object table
                // itself and leaves both when it is removed.
                BYTE aColours[7] = {};
                // Only the id is kept, not the pointer: the message is expected to remove the
                // animation, and after that an id can still be looked up while a pointer could not
                // be used.
                idCloud = (new CGameMovingAnimation(0x0520, aColours, CString(), &area,
                               CPoint(20 << 10, 20 << 10), 0, CPoint(0, 0), 100, 0, 0, FALSE))
                              ->m_id;
                area.UpdateVertLists();
                // Proves that the cloud was present beforehand; otherwise its absence in the check
                // would prove nothing. This is EXPECT and not ASSERT because the lambda returns a
                // message, and a fatal assertion needs a function that returns void.
                EXPECT_TRUE(InTable(idCloud));
                return new CMessageAreaUpdate(CResRef("ZZCRTB"), -1, -1);
            },
            [&] { EXPECT_FALSE(InTable(idCloud)); } },
        { "battle music", [&] { return new CMessageAreaStateSync(id, id); },
            [&] {
                EXPECT_EQ(area.m_nSongType, 3);
                EXPECT_EQ(area.m_nBattleCountdown, 150);
                // The receiver does not announce it again.
                EXPECT_EQ(g_pTavrelTessel->m_cMessageHandler.m_lMessages.size(), 0u);
            } },
        { "explore", [&] { return new CMessageExploreArea("ZZCRTB", id, id); },
            [&] { EXPECT_TRUE(AllExplored()); } },
        { "tracked", [&] { return new CMessageUpdateVisibility(1, id, id); },
            [&] {
                EXPECT_TRUE(area.m_visibility.IsCharacterIdOnMap(r.m_id));
                // Being tracked also records where the creature was last seen, here its present
                // position.
                EXPECT_EQ(r.m_posLastSight, r.m_pos);
            } },
        { "no longer tracked", [&] { return new CMessageUpdateVisibility(0, id, id); },
            [&] { EXPECT_FALSE(area.m_visibility.IsCharacterIdOnMap(r.m_id)); } },
        { "world flag A", [&] { return new CMessageSetWorldFlagA(600, id, id); },
            [&] { EXPECT_EQ(m_pWorld->m_nBanterDelay, 600); } },
        { "world flag B", [&] { return new CMessageSetWorldFlagB(0xC8, id, id); },
            [&] { EXPECT_EQ(m_pWorld->m_bBanterBlocked, 0xC8); } },
        { "world flag C", [&] { return new CMessageSetWorldFlagC(-5, id, id); },
            [&] { EXPECT_EQ(m_pWorld->m_nWorldFlagC, -5); } },
        { "world flag D", [&] { return new CMessageSetWorldFlagD(0xFF, id, id); },
            [&] { EXPECT_EQ(m_pWorld->m_bWorldFlagD, 0xFF); } },
        { "party value", [&] { return new CMessageSetPartyValue(-80, id, id); },
            [&] {
                EXPECT_EQ(r.m_nHappiness, -80);
                // The receiving copy is marked for sending its happiness on, while the sending
                // object stays unmarked.
                EXPECT_EQ(r.m_bResendHappiness, 1);
                EXPECT_EQ(m_pSender->m_bResendHappiness, 0);
            } },
    };
    // Both are cleared first, so that the explore and freeze rows see a change made by their own
    // message and not a state left from the set-up.
    area.m_visibility.UnexploreAll();
    area.m_cOmnara.bForceRedraw = FALSE;
    for (const auto& row : rows) {
        // Empties the outgoing queue before each row, so that the battle music check, which
        // expects 0 queued messages, sees just what its own message caused.
        g_pTavrelTessel->m_cMessageHandler.ClearMessages();
        std::unique_ptr<CMessage> p(row.make());
        // If a message is not carried, the test ends here: later rows may build on the state this
        // one should have left.
        ASSERT_TRUE(MessageFamilyBed::Carry(*p)) << row.szWhat;
        SCOPED_TRACE(row.szWhat);
        row.check();
    }
    // The freeze lives in the game reached through the global g_pTavrelTessel, so the test puts it
    // back to 0 ticks and no exempt creature instead of leaving time stopped. World flags C and D
    // are put back as well.
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks = 0;
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
    g_pTavrelTessel->GetObjectGame()->m_nTimeStopGreyTicks = 0;
    m_pWorld->m_bWorldFlagD = 0;
    m_pWorld->m_nWorldFlagC = 0;
}

// The Part's edge cases, each a change (or none) to the receiving machine's state.
TEST_F(CMessageWorldStateTest, EdgeCases)
{
    const LONG id = m_pSender->m_id;
    CGameArea& area = m_bed.Bed().Area();
    // A second sender and receiver pair, needed because the area counts party members and not
    // other creatures. The pair from SetUp serves as the creature outside the party.
    CGameSprite* pMember = m_bed.Bed().AddPartyMember(CreatureTestBed::Creature(0x5100), CPoint(300, 102));
    CGameSprite* pMemberSender = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(400, 102));
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pMemberSender, nullptr);
    // Uses 1001 because 1000 already leads to m_pReceiver; the two references have to stay
    // distinct for each message to reach its own copy.
    m_bed.Map(*pMemberSender, 1001, pMember->m_id);
    // A sender's object this machine has no copy of.
    CGameSprite* pStranger = m_bed.Bed().AddCreature(CreatureTestBed::Creature(0x5100), CPoint(500, 102));
    ASSERT_NE(pStranger, nullptr);
    // Gives the creature a sender's identity without adding a mapping for it. Its reference is
    // written as a normal pair with object id 4321, but on arrival it resolves to no object.
    pStranger->m_remotePlayerId = MessageFamilyBed::SENDER_PLAYER;
    pStranger->m_remoteObjectId = 4321;
    // Taken before any row runs. The two save rows compare against it to show that neither of them
    // started a save.
    const CString sSaveBefore = m_bed.Game().m_sSaveGame;

    // The rows form chains. ZZADD goes from missing to 5, to 10, is set to 3, and then 3 +
    // 0x7FFFFFFF wraps to 0x80000002, which is -2147483646 as a LONG. The area's character count
    // goes from 0xFF (none) to 1, stays 1 for a repeated add, and drops to 0. Moving or removing a
    // row changes what the ones after it should see.
    const struct {
        const char* szWhat;
        std::function<CMessage*()> make;
        std::function<void()> check;
    } rows[] = {
        { "adding to a missing variable makes it the value",
            [&] { return new CMessageSetVariable("GLOBAL", "ZZADD", 5, 1, id, id); },
            [&] { EXPECT_EQ(Value(Globals(), "ZZADD"), 5); } },
        { "adding again adds", [&] { return new CMessageSetVariable("GLOBAL", "ZZADD", 5, 1, id, id); },
            [&] { EXPECT_EQ(Value(Globals(), "ZZADD"), 10); } },
        { "a mode other than 1 sets",
            [&] { return new CMessageSetVariable("GLOBAL", "ZZADD", 3, 2, id, id); },
            [&] { EXPECT_EQ(Value(Globals(), "ZZADD"), 3); } },
        { "adding wraps at 32 bits",
            [&] { return new CMessageSetVariable("GLOBAL", "ZZADD", 0x7FFFFFFF, 1, id, id); },
            [&] { EXPECT_EQ(Value(Globals(), "ZZADD"), static_cast<LONG>(0x80000002u)); } },
        { "\"global\" in lower case names an area, none loaded",
            [&] { return new CMessageSetVariable("global", "ZZLOWER", 5, 0, id, id); },
            [&] {
                // The scope is compared with regard to case, so "global" is looked up as an area
                // name. Checking both tables shows that the value was dropped and not stored
                // somewhere else.
                EXPECT_EQ(Value(Globals(), "ZZLOWER"), -999);
                EXPECT_EQ(Value(AreaVariables(), "ZZLOWER"), -999);
            } },
        { "an area not loaded here", [&] { return new CMessageSetVariable("ZZNONE", "ZZFAR", 5, 0, id, id); },
            [&] { EXPECT_EQ(Value(Globals(), "ZZFAR"), -999); } },
        { "a target this machine does not know still sets the game's variable",
            [&] {
                return new CMessageSetVariable("GLOBAL", "ZZSTRANGE", 8, 0, pStranger->m_id, pStranger->m_id);
            },
            [&] { EXPECT_EQ(Value(Globals(), "ZZSTRANGE"), 8); } },
        { "and no locals without it",
            [&] {
                return new CMessageSetVariable("LOCALS", "ZZSTRANGE", 8, 0, pStranger->m_id, pStranger->m_id);
            },
            [&] {
                // "LOCALS" needs the target's own table, so with no object there is nowhere to
                // store. Neither the known receiver nor the stranger itself may gain the variable.
                EXPECT_EQ(Value(Locals(), "ZZSTRANGE"), -999);
                EXPECT_EQ(Value(*pStranger->m_pLocalVariables, "ZZSTRANGE"), -999);
            } },
        { "a record for a variable that exists replaces every field",
            [&] {
                // Puts the old record into the receiving table just before the message is carried.
                // Each field that the new record changes starts from a different, non-zero value,
                // so one that was not overwritten would show.
                CVariable old = Record("ZZREC", 1, "OLDTEXT");
                Globals().AddKey(old);
                CVariable fresh = Record("ZZREC", 99, "NEW");
                fresh.m_wData1 = 7;
                fresh.m_dwData = 0;
                fresh.m_dValue = 0.0;
                return new CMessageSetVariableRecord("GLOBAL", fresh, id, id);
            },
            [&] {
                const CVariable* p = Globals().FindKey("ZZREC");
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_nValue, 99);
                EXPECT_EQ(p->m_wData1, 7);
                EXPECT_EQ(p->m_dwData, 0u);
                EXPECT_EQ(p->m_dValue, 0.0);
                // Compares all 8 bytes and not just the text up to the first zero. If only "NEW"
                // and its terminator were copied over "OLDTEXT", the leftover "EXT" would still be
                // there and a plain string comparison would miss it.
                EXPECT_EQ(std::string(p->m_string, 8), std::string("NEW\0\0\0\0\0", 8));
            } },
        { "a record whose name differs in case keeps the table's name",
            [&] { return new CMessageSetVariableRecord("GLOBAL", Record("zzrec", 55, "LOW"), id, id); },
            [&] {
                const CVariable* p = Globals().FindKey("ZZREC");
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->m_nValue, 55);
                // The lookup matches "zzrec" to the existing entry and the values are replaced,
                // but the entry keeps the spelling under which it was added.
                EXPECT_STREQ(p->m_name, "ZZREC");
                EXPECT_STREQ(p->m_string, "LOW");
            } },
        { "a record for the receiver's area",
            [&] { return new CMessageSetVariableRecord("MYAREA", Record("ZZAREC", 4, "X"), id, id); },
            [&] { EXPECT_EQ(Value(AreaVariables(), "ZZAREC"), 4); } },
        { "selector 2 means day", [&] { return new CMessageSetAreaValue(CResRef("ZZCRTB"), 60, 2, id, id); },
            [&] { EXPECT_EQ(area.GetRestEncounterChance(TRUE), 60); } },
        { "an area value for an area not loaded",
            [&] { return new CMessageSetAreaValue(CResRef("ZZNONE"), 70, 1, id, id); },
            [&] { EXPECT_EQ(area.GetRestEncounterChance(TRUE), 60); } },
        { "exploring no area", [&] { return new CMessageExploreArea("", id, id); },
            [&] { EXPECT_FALSE(AllExplored()); } },
        { "exploring an area not loaded", [&] { return new CMessageExploreArea("ZZNONE", id, id); },
            [&] { EXPECT_FALSE(AllExplored()); } },
        { "a party member removed while the area counts none stays uncounted",
            [&] {
                // 0xFF is the count's mark for no characters. Removing a member from this state
                // must not turn it into 0xFE.
                area.m_nCharacters = 0xFF;
                return new CMessageUpdateVisibility(0, pMemberSender->m_id, pMemberSender->m_id);
            },
            [&] {
                EXPECT_EQ(area.m_nCharacters.load(), 0xFF);
                EXPECT_FALSE(area.m_visibility.IsCharacterIdOnMap(pMember->m_id));
            } },
        { "the first party member added is counted as 1",
            [&] { return new CMessageUpdateVisibility(1, pMemberSender->m_id, pMemberSender->m_id); },
            [&] {
                // Adding to the 0xFF mark gives 1; a plain increment of the byte would wrap to 0.
                EXPECT_EQ(area.m_nCharacters.load(), 1);
                EXPECT_TRUE(area.m_visibility.IsCharacterIdOnMap(pMember->m_id));
            } },
        { "adding a tracked member again counts nothing",
            [&] { return new CMessageUpdateVisibility(1, pMemberSender->m_id, pMemberSender->m_id); },
            [&] { EXPECT_EQ(area.m_nCharacters.load(), 1); } },
        { "removing it counts it out",
            [&] { return new CMessageUpdateVisibility(0, pMemberSender->m_id, pMemberSender->m_id); },
            [&] { EXPECT_EQ(area.m_nCharacters.load(), 0); } },
        { "a creature outside the party is not counted",
            [&] { return new CMessageUpdateVisibility(1, id, id); },
            [&] { EXPECT_EQ(area.m_nCharacters.load(), 0); } },
        { "a freeze of 0 ticks freezes nothing but keeps the exempt id",
            [&] { return new CMessageSetGameAreaValue(0, id, id); },
            [&] {
                // The count of 0 and the stored creature are checked apart, because the message
                // writes the id even when it freezes nothing.
                EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_nTimeStopTicks.load(), 0);
                EXPECT_EQ(g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster.load(), m_pReceiver->m_id);
            } },
        { "save kind 6", [&] { return new CMessageSaveGame(6, -1, -1); },
            [&] { EXPECT_EQ(m_bed.Game().m_sSaveGame, sSaveBefore); } },
        { "a save on a client of a session",
            [&] {
                // The session is opened inside the make function, so that the rows before this one
                // run without a session. The check closes it again once the save name has been
                // compared.
                m_bed.OpenSession(TRUE);
                m_bed.SetHosting(FALSE);
                return new CMessageSaveGame(1, -1, -1);
            },
            [&] {
                EXPECT_EQ(m_bed.Game().m_sSaveGame, sSaveBefore);
                m_bed.OpenSession(FALSE);
            } },
    };
    // The two rows that explore nothing expect an area that is not fully explored, so it has to
    // start unexplored.
    area.m_visibility.UnexploreAll();
    for (const auto& row : rows) {
        std::unique_ptr<CMessage> p(row.make());
        // These messages must be accepted even where they change nothing. Being ignored by the
        // game's tables is a different outcome from a refused body, which RefusedBodies covers.
        ASSERT_TRUE(MessageFamilyBed::Carry(*p)) << row.szWhat;
        SCOPED_TRACE(row.szWhat);
        row.check();
    }
    // The freeze row already left the ticks at 0, so just the exempt id has to be cleared.
    g_pTavrelTessel->GetObjectGame()->m_idTimeStopCaster = -1;
}

// Bodies from a peer that are refused before anything is changed, each with one log line.
TEST_F(CMessageWorldStateTest, RefusedBodies)
{
    // One valid body per layout is written first and then spoiled by the rows. longBody (8 + 4 =
    // 12 bytes), byteBody (8 + 1 = 9) and shortBody (8 + 2 = 10) are also offered to other
    // subtypes that share the 8-byte reference.
    const LONG id = m_pSender->m_id;
    CMessageSetVariable variable("GLOBAL", "ZZBELL", 7, 0, id, id);
    const std::vector<BYTE> variableBody = MessageFamilyBed::Body(variable);
    CMessageSetVariableRecord record("GLOBAL", Record("ZZREC", 1, "X"), id, id);
    const std::vector<BYTE> recordBody = MessageFamilyBed::Body(record);
    CMessageExploreArea explore("ZZCRTB", id, id);
    const std::vector<BYTE> exploreBody = MessageFamilyBed::Body(explore);
    CMessageSetAreaValue value(CResRef("ZZCRTB"), 40, 1, id, id);
    const std::vector<BYTE> valueBody = MessageFamilyBed::Body(value);
    CMessageAreaUpdate air(CResRef("ZZCRTB"), -1, -1);
    const std::vector<BYTE> airBody = MessageFamilyBed::Body(air);
    CMessageSetWorldFlagA flagA(1, id, id);
    const std::vector<BYTE> longBody = MessageFamilyBed::Body(flagA);
    CMessageSetWorldFlagB flagB(1, id, id);
    const std::vector<BYTE> byteBody = MessageFamilyBed::Body(flagB);
    CMessageSetPartyValue party(1, id, id);
    const std::vector<BYTE> shortBody = MessageFamilyBed::Body(party);
    CMessageSaveGame save(1, -1, -1);
    const std::vector<BYTE> saveBody = MessageFamilyBed::Body(save);
    // Offsets in the variable body: the name's length, the scope's length.
    constexpr size_t NAME = 8;
    // 8 bytes of reference, 2 of name length and the 6 characters of "ZZBELL" put the scope's
    // length at 16. NAME also serves the record body, whose first text after the reference is its
    // scope.
    constexpr size_t SCOPE = 8 + 2 + 6;
    // A text of n characters in place of the one at nAt (its length field and characters).
    const auto text = [](std::vector<BYTE>& b, size_t nAt, size_t nOld, size_t nNew) {
        // Removes the old length field along with its nOld characters, and then inserts a text
        // whose length and characters agree. For 33 that is 33, 0 and 33 times 'Q'. The rest of
        // the body stays intact, so the row is refused for exceeding the limit of 32 and not for a
        // length that fails to match.
        b.erase(b.begin() + nAt, b.begin() + nAt + 2 + nOld);
        std::vector<BYTE> t(2 + nNew, 'Q');
        t[0] = static_cast<BYTE>(nNew);
        t[1] = static_cast<BYTE>(nNew >> 8);
        b.insert(b.begin() + nAt, t.begin(), t.end());
    };

    // The body is held by reference to the vectors above, which outlive the table. Some spoil
    // functions do nothing, because the body is already wrong for the subtype: the 12-byte
    // longBody has 3 bytes too many for the visibility message, and the 9-byte byteBody has 1 too
    // many for battle music.
    const struct {
        const char* szWhat;
        BYTE nSubtype;
        const std::vector<BYTE>& body;
        std::function<void(std::vector<BYTE>&)> spoil;
    } rows[] = {
        { "variable name of 33", 53, variableBody, [&](std::vector<BYTE>& b) { text(b, NAME, 6, 33); } },
        { "variable name of 65535", 53, variableBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, NAME, 0xFFFF); } },
        { "variable scope of 33", 53, variableBody, [&](std::vector<BYTE>& b) { text(b, SCOPE, 6, 33); } },
        { "variable name past the end", 53, variableBody,
            [&](std::vector<BYTE>& b) { MessageFamilyBed::Put16(b, SCOPE, 30); } },
        { "variable short", 53, variableBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "variable trailing", 53, variableBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "variable without its reference", 53, variableBody, [](std::vector<BYTE>& b) { b.resize(7); } },
        { "record scope of 33", 101, recordBody, [&](std::vector<BYTE>& b) { text(b, NAME, 6, 33); } },
        { "record short", 101, recordBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "record trailing", 101, recordBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "explored area name of 9", 111, exploreBody,
            [](std::vector<BYTE>& b) {
                // The length becomes 9 and three characters are added to the six, so the body is
                // consistent in itself and just the limit of 8 refuses it. The rows with 255 and 7
                // leave the six characters alone and therefore claim more than the body holds.
                b[0] = 9;
                b.insert(b.end(), 3, 'Q');
            } },
        { "explored area name of 255", 111, exploreBody, [](std::vector<BYTE>& b) { b[0] = 255; } },
        { "explored area name past the end", 111, exploreBody, [](std::vector<BYTE>& b) { b[0] = 7; } },
        { "explored area trailing", 111, exploreBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "explored area empty body", 111, exploreBody, [](std::vector<BYTE>& b) { b.clear(); } },
        { "area value short", 109, valueBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "area value trailing", 109, valueBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "clear the air short", 119, airBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "clear the air trailing", 119, airBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "freeze short", 85, longBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "battle music trailing", 97, byteBody, [](std::vector<BYTE>&) {} },
        { "visibility trailing", 66, longBody, [](std::vector<BYTE>&) {} },
        { "world flag A short", 104, longBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "world flag B trailing", 105, longBody, [](std::vector<BYTE>&) {} },
        { "world flag C trailing", 106, longBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "world flag D short", 107, byteBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "party value short", 44, shortBody, [](std::vector<BYTE>& b) { b.pop_back(); } },
        { "party value trailing", 44, shortBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
        { "save empty", 90, saveBody, [](std::vector<BYTE>& b) { b.clear(); } },
        { "save trailing", 90, saveBody, [](std::vector<BYTE>& b) { b.push_back(0); } },
    };
    ErrLogCapture log;
    for (const auto& row : rows) {
        // Spoils a copy, since several rows start from the same body and the untouched ones are
        // received again after the loop.
        std::vector<BYTE> body = row.body;
        row.spoil(body);
        // Counting before and after ties the log line to this row: exactly one more is expected,
        // so both a silent refusal and a doubled log entry fail.
        const int nBefore = MessageFamilyBed::Refusals(log);
        EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(row.nSubtype, body)), nullptr)
            << row.szWhat;
        EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore + 1) << row.szWhat;
    }
    // The bodies as written are taken; none of the refusals changed a table.
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(53, variableBody)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(101, recordBody)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(111, exploreBody)), nullptr);
    EXPECT_NE(MessageFamilyBed::Receive(MessageFamilyBed::Packet(90, saveBody)), nullptr);
    // Receiving builds a message but does not run it, so even the accepted variable body leaves
    // ZZBELL missing.
    EXPECT_EQ(Value(Globals(), "ZZBELL"), -999);
    // The three bodies without a reference name no object on receipt (not the factory's id 0,
    // whose controller the dispatch would ask about).
    for (const std::vector<BYTE>* pBody : { &exploreBody, &airBody, &saveBody }) {
        // The subtype is picked by comparing addresses, not contents: the loop walks over pointers
        // to these same three vectors.
        const BYTE nSubtype = pBody == &exploreBody ? 111 : pBody == &airBody ? 119 : 90;
        std::unique_ptr<CMessage> p = MessageFamilyBed::Receive(MessageFamilyBed::Packet(nSubtype, *pBody));
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_targetId, -1) << static_cast<int>(nSubtype);
        EXPECT_EQ(p->m_callerId, -1) << static_cast<int>(nSubtype);
    }
    // A name of exactly 32 characters is the longest taken.
    CMessageSetVariable longest("GLOBAL", CString('Q', 32), 7, 0, id, id);
    // A 32-character name passes through whole, one character below the 33 that was refused above.
    std::unique_ptr<CMessage> pLongest = MessageFamilyBed::Receive(MessageFamilyBed::Packet(longest));
    ASSERT_NE(pLongest, nullptr);
    // The cast is valid because the factory makes a CMessageSetVariable for this message's
    // subtype.
    EXPECT_EQ(static_cast<CMessageSetVariable*>(pLongest.get())->m_sName.GetLength(), 32);
    // A reference this machine does not know drops the area value silently.
    CMessageSetAreaValue unknown(CResRef("ZZCRTB"), 40, 1, id, id);
    // The reference is written when the packet is built, so changing the id after constructing the
    // message still takes effect. 5555 has no mapping, and from here on m_pSender no longer leads
    // to the receiver, which is why this case comes last.
    m_pSender->m_remoteObjectId = 5555;
    const int nBefore = MessageFamilyBed::Refusals(log);
    EXPECT_EQ(MessageFamilyBed::Receive(MessageFamilyBed::Packet(unknown)), nullptr);
    // The body is well formed and names an object that is unknown here, so it is dropped without
    // the log line that a malformed body gets.
    EXPECT_EQ(MessageFamilyBed::Refusals(log), nBefore);
}

} // namespace WorldStateTest
