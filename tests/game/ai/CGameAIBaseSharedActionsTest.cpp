// CGameAIBase: the shared actions of every scripted object: item-ability releases, the variable
// actions (stored points, globals, resurrection points, wish powers), the door, container, region
// and tile-group actions, the area transitions and the wait for every player, and the small
// helpers (search cells, scripts by name, item copies).
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AIHelpers.h"
#include "CAIGroup.h"
#include "CAIScript.h"
#include "CAITrigger.h"
#include "CAreaFileTrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameContainer.h"
#include "CGameDoor.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameTiledObject.h"
#include "CGameTrigger.h"
#include "CItem.h"
#include "CItemEffectWriter.h"
#include "CItmWriter.h"
#include "CMessageAddEffect.h"
#include "CMessageContainerStatus.h"
#include "CMessageDoorStatus.h"
#include "CMessageFireProjectile.h"
#include "CMessageHandler.h"
#include "CMessageMoveGlobal.h"
#include "CMessageOpenDoor.h"
#include "CMessageSetAIFlag.h"
#include "CMessageSetObjectFlags.h"
#include "CMessageSetTrigger.h"
#include "CMessageSetVariable.h"
#include "CMessageSetVariableRecord.h"
#include "CMessageTriggerStatus.h"
#include "COmnGame.h"
#include "CRuleTables.h"
#include "CSessionNetworkDouble.h"
#include "CScreenWorld.h"
#include "CTestCallLog.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "ErrLogCapture.h"
#include "RecordSetBuilder.h"

namespace {

// Runs script actions by number through ExecuteAction and checks three things: the result, the
// state of the world and the messages queued for other objects and machines. The fixture provides
// a bed with two creatures, a nameless scripted object and three small items, and builds doors,
// regions and containers on request. Run starts a fresh action for its first pass, and a direct
// ExecuteAction afterwards gives the same action another pass. Some actions change their object at
// once and others only when a queued message runs, which takes a tick of the bed. Session flags
// are global, so TearDown closes any session a test opened.
constexpr WORD SHARED_ANIMATION = 0x7F01;

// Carries nothing but its type byte. With TYPE_AIBASE it is a caster that is no creature and has
// no variable table of its own, which several failure rows rely on.
class SharedTestObject : public CGameAIBase {
public:
    explicit SharedTestObject(BYTE nType) { m_objectType = nType; }
};

// Sets just the effect id and the target code; the other fields keep the defaults of SItemEffect.
// The array is zeroed first and then filled by the writer.
ItemEffectBytes SharedBlock(WORD nId, BYTE nTarget)
{
    CItemEffectWriter::SItemEffect e;
    e.effectId = nId;
    e.target = nTarget;
    ItemEffectBytes a {};
    CItemEffectWriter::WriteTo(e, a.data());
    return a;
}

// An item of one ability with the range, projectile type and effects.
std::vector<BYTE> SharedItemBytes(WORD nRange, WORD nProjectile, const std::vector<ItemEffectBytes>& aEffects)
{
    // The item gets a single ability, so index 0 is the only valid one; the firing test uses 1 and
    // 3 as indexes that do not exist.
    SItmFile item;
    SItmAbility ability;
    ability.nType = 3;
    ability.nRange = nRange;
    ability.nProjectileType = nProjectile;
    ability.aEffects = aEffects;
    item.aAbilities.push_back(ability);
    std::vector<BYTE> bytes;
    std::string sError;
    // EXPECT, since ASSERT cannot be used in a function that returns a value. A failed build is
    // reported and the bytes are still returned.
    EXPECT_TRUE(CItmWriter::Build(item, bytes, sError)) << sError;
    return bytes;
}

// Copies the text so that comparisons go by content and a failure prints something readable.
std::string Text(const CString& s) { return std::string(static_cast<const char*>(s)); }

class CGameAIBaseSharedActionsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The three items differ in what the firing test needs: one has range 0xFFFF and no
        // effects, one has two effects with target codes 1 and 2, and one has codes 7 and 12. All
        // ask for projectile type 7, so any other type in a message was chosen by the firing code.
        m_bed.Set().Record("ZZIFAR", "ITM", SharedItemBytes(0xFFFF, 7, {}));
        m_bed.Set().Record("ZZINEAR", "ITM", SharedItemBytes(5, 7, { SharedBlock(17, 1), SharedBlock(17, 2) }));
        m_bed.Set().Record("ZZIGROUP", "ITM", SharedItemBytes(5, 7, { SharedBlock(17, 7), SharedBlock(17, 12) }));
        m_bed.Build();
        m_bed.SetClock(FALSE);
        m_pCreature = m_bed.AddCreature(CreatureTestBed::Creature(SHARED_ANIMATION), CPoint(100, 96));
        ASSERT_NE(m_pCreature, nullptr);
        // The name appears in the log lines that FirstPassLogLines looks for.
        m_pCreature->GetAIType().SetName("ZZACTOR");
        m_pOther = m_bed.AddCreature(CreatureTestBed::Creature(SHARED_ANIMATION), CPoint(300, 240));
        ASSERT_NE(m_pOther, nullptr);
        m_pScripted = new SharedTestObject(CGameObject::TYPE_AIBASE);
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(Game().m_cObjectArray.Add(&id, m_pScripted, -1), CGameObjectArray::SUCCESS);
        // The position matters: action 291 takes its destination from this object and must report
        // (200, 96).
        m_pScripted->AddToArea(&m_bed.Area(), CPoint(200, 96), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        Messages().clear();
        CTestCallLog::Clear();
    }

    // These flags belong to a global object and would otherwise carry an open session into the
    // next test. TearDown also runs when an ASSERT has ended the test body early, so the reset
    // needs no care in the tests.
    void TearDown() override
    {
        g_pTessel->cNetwork.m_bSessionOpen = FALSE;
        g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    }

    COmnGame& Game() { return m_bed.Game(); }
    CGameArea& Area() { return m_bed.Area(); }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Picks the messages of one class out of the queue, in the order they were sent. The pointers
    // are borrowed from the queue, so they must not be used after Messages().clear() or after a
    // tick that runs the messages.
    template <class T> std::vector<const T*> Sent()
    {
        std::vector<const T*> a;
        for (const auto& p : Messages()) {
            if (const T* pT = dynamic_cast<const T*>(p.get())) {
                a.push_back(pT);
            }
        }
        return a;
    }

    // The triggers sent, as their ids in order.
    std::vector<SHORT> Triggers()
    {
        std::vector<SHORT> a;
        for (const CMessageSetTrigger* p : Sent<CMessageSetTrigger>()) {
            a.push_back(p->m_trigger.GetTriggerID());
        }
        return a;
    }

    // Copies the whole type, name included, and then fills in the instance id, so that the target
    // is this very object. The id has to be set last because the assignment before it overwrites
    // every field.
    static CAIObjectType Named(CGameObject* pObject)
    {
        CAIObjectType type(CAIObjectType::ANYONE);
        type = pObject->GetAIType();
        type.m_instanceId = pObject->GetId();
        return type;
    }

    // Runs the action once through the object's dispatcher.
    static SHORT Run(CGameAIBase* pObject, SHORT nId, LONG n = 0, CGameObject* pTarget = nullptr,
        const char* sz1 = "", const char* sz2 = "", const CPoint& pt = CPoint(0, 0))
    {
        // Without pTarget the action keeps its default target, which serves for actions that use
        // none; tests of a target that cannot be found build the action by hand with an id nobody
        // has.
        CAIAction action(nId);
        action.m_specificID = n;
        action.m_string1 = sz1;
        action.m_string2 = sz2;
        action.m_dest = pt;
        if (pTarget != nullptr) {
            action.m_target = Named(pTarget);
        }
        // Setting the action and executing it are separate calls: this pair is the first pass. Of
        // the results, -1 means done, -2 failed and 0 still running, to be called again.
        pObject->SetCurrAction(action);
        return pObject->ExecuteAction();
    }

    // A missing variable and one that holds 0 both return 0; pbFound is there to tell them apart.
    LONG Global(const char* szName, BOOL* pbFound = nullptr)
    {
        CVariable* p = Game().m_variables.FindKey(szName);
        if (pbFound != nullptr) {
            *pbFound = p != nullptr;
        }
        return p != nullptr ? p->m_nValue : 0;
    }

    // Changes the variable in place when it exists and adds it otherwise, so a test may set the
    // same name several times, as the wish test does for each row.
    void SetGlobal(const char* szName, LONG nValue)
    {
        CVariable* p = Game().m_variables.FindKey(szName);
        if (p != nullptr) {
            p->m_nValue = nValue;
            return;
        }
        CVariable v;
        std::strncpy(v.m_name, szName, sizeof(v.m_name));
        v.m_nValue = nValue;
        ASSERT_TRUE(Game().m_variables.AddKey(v));
    }

    // The record is zeroed, so the door has just a name and a closed box from (0, 0) to (40, 40).
    // The flags are written straight to the finished door, which sets a starting state without
    // sending messages.
    CGameDoor* NewDoor(const char* szName, DWORD dwFlags)
    {
        CAreaFileDoor record {};
        std::strncpy(reinterpret_cast<char*>(record.m_scriptName), szName, sizeof(record.m_scriptName));
        record.m_closedRight = 40;
        record.m_closedBottom = 40;
        CGameDoor* pDoor = CGameDoor::CreateDoor(&Area(), &record, nullptr, 0);
        EXPECT_NE(pDoor, nullptr);
        if (pDoor != nullptr) {
            pDoor->m_dwFlags = dwFlags;
        }
        return pDoor;
    }

    // Like the door, the region gets its flags and trap after creation, so a starting state leaves
    // no message behind. A failed creation is reported and returned as null for the caller to stop
    // on.
    CGameTrigger* NewRegion(DWORD dwFlags, WORD nTrapped)
    {
        CAreaFileTrigger record {};
        record.m_boundingRight = 40;
        record.m_boundingBottom = 40;
        CGameTrigger* pRegion = CGameTrigger::CreateTrigger(&Area(), record, nullptr, 0);
        EXPECT_NE(pRegion, nullptr);
        if (pRegion != nullptr) {
            pRegion->m_dwFlags = dwFlags;
            pRegion->m_trapped = nTrapped;
        }
        return pRegion;
    }

    // The pile's rectangle is 17 by 13 pixels. The trap and its detection take the same value, so
    // a trapped container starts with its trap already found.
    CGameContainer* NewContainer(DWORD dwFlags, WORD nTrapped)
    {
        CGameContainer* p = CGameContainer::CreatePile(&Area(), CRect(400, 300, 417, 313));
        EXPECT_NE(p, nullptr);
        if (p != nullptr) {
            p->m_dwFlags = dwFlags;
            p->m_trapped = nTrapped;
            p->m_trapDetected = nTrapped;
        }
        return p;
    }

    CreatureTestBed m_bed;
    CGameSprite* m_pCreature = nullptr;
    CGameSprite* m_pOther = nullptr;
    CGameAIBase* m_pScripted = nullptr;
};

// ---- variables --------------------------------------------------------------------------------

TEST_F(CGameAIBaseSharedActionsTest, StoredPointsGlobalsAndExperience)
{
    CString sArea = Area().m_resRef.GetResRefStr();
    struct SCase {
        const char* szWhat;
        CGameAIBase* pCaster;
        const char* szScope;
        CVariableHash* pTable; // where the value must land (NULL: nowhere)
    };
    // The first row writes its scope in small letters and still reaches the game's table. Rows
    // with a null table name a scope that leads nowhere: the action must still report done, but
    // store and send nothing.
    const std::vector<SCase> aCases = {
        { "global", m_pScripted, "global", &Game().m_variables },
        { "a creature's own", m_pCreature, "LOCALS", m_pCreature->m_pLocalVariables },
        { "own table of an object that has none", m_pScripted, "LOCALS", nullptr },
        { "the caster's area", m_pScripted, "MYAREA", &Area().m_variables },
        { "an area that is not loaded", m_pScripted, "ZZNOWHERE", nullptr },
    };
    for (const SCase& c : aCases) {
        Messages().clear();
        EXPECT_EQ(Run(c.pCaster, 244, 0, nullptr, c.szScope, "zzpoint", CPoint(3, 5)), -1) << c.szWhat;
        if (c.pTable != nullptr) {
            CVariable* p = c.pTable->FindKey("ZZPOINT");
            ASSERT_NE(p, nullptr) << c.szWhat;
            // A point is packed with x in the high half and y in the low: 3 * 65536 + 5 = 196613.
            // The name was given as "zzpoint" and is stored in capitals.
            EXPECT_EQ(p->m_nValue, 196613) << c.szWhat;
            const auto aSent = Sent<CMessageSetVariable>();
            ASSERT_EQ(aSent.size(), 1u) << c.szWhat;
            EXPECT_EQ(aSent[0]->m_nValue, 196613);
            EXPECT_NE(Text(aSent[0]->m_sScope), "MYAREA") << "an area scope is sent by its name";
        } else {
            EXPECT_TRUE(Sent<CMessageSetVariable>().empty()) << c.szWhat;
        }
    }

    // 245: the target's position; no target fails.
    Messages().clear();
    EXPECT_EQ(Run(m_pScripted, 245, 0, m_pOther, "GLOBAL", "zzwhere"), -1);
    EXPECT_EQ(Global("ZZWHERE"), 300 * 65536 + 240);
    CAIAction nobody(245);
    nobody.m_string1 = "GLOBAL";
    nobody.m_string2 = "ZZNONE";
    // An id no object has, so the lookup fails; this is the case in which 245 returns -2 instead
    // of storing a point.
    nobody.m_target.m_instanceId = 0x7FFF0000;
    m_pScripted->SetCurrAction(nobody);
    EXPECT_EQ(m_pScripted->ExecuteAction(), -2);

    // 255: a missing destination takes the source's value, a present one adds it; a missing source
    // fails and changes nothing.
    SetGlobal("ZZSRC", 7);
    // The first string is the destination and the second the source. The first run creates ZZDST
    // with 7, the second adds 7 to make 14, and the run with a missing source leaves 14 alone.
    EXPECT_EQ(Run(m_pScripted, 255, 0, nullptr, "ZZDST", "ZZSRC"), -1);
    EXPECT_EQ(Global("ZZDST"), 7);
    EXPECT_EQ(Run(m_pScripted, 255, 0, nullptr, "ZZDST", "ZZSRC"), -1);
    EXPECT_EQ(Global("ZZDST"), 14);
    EXPECT_EQ(Run(m_pScripted, 255, 0, nullptr, "ZZDST", "ZZMISSING"), -2);
    EXPECT_EQ(Global("ZZDST"), 14);

    // 165: the party gains the variable's value (a tenth more, as an experience effect for the
    // member); a scope naming an area that is not loaded, or a missing name, gives 0.
    CGameSprite* pMember = m_bed.AddPartyMember(CreatureTestBed::Creature(SHARED_ANIMATION), CPoint(60, 60));
    ASSERT_NE(pMember, nullptr);
    SetGlobal("ZZXP", 40);
    struct SExperience {
        const char* szName;
        const char* szScope;
        LONG nGain;
    };
    // Here the name comes first and the scope second, the other way round from 244. 40 gives 40 +
    // 4 = 44, and both may be written in small letters.
    for (const SExperience& c : std::vector<SExperience> { { "zzxp", "global", 44 }, { "ZZXP", "ZZNOWHERE", 0 },
             { "ZZNOSUCH", "GLOBAL", 0 } }) {
        Messages().clear();
        EXPECT_EQ(Run(m_pScripted, 165, 0, nullptr, c.szName, c.szScope), -1) << c.szScope;
        LONG nGain = 0;
        for (const CMessageAddEffect* p : Sent<CMessageAddEffect>()) {
            // Sums the experience effects, id 104, addressed to this one member, so messages to
            // others or with other effects do not count. No message at all leaves 0, as the two
            // failing rows expect.
            if (p->m_targetId == pMember->GetId() && p->m_pEffect->m_effectId == 104u) {
                nGain += p->m_pEffect->m_param1;
            }
        }
        EXPECT_EQ(nGain, c.nGain) << c.szName << " in " << c.szScope;
    }
}

// Actions 303, 304 and 305 do the same work in the game's, the area's and the caster's own table.
// The number 3 becomes the end of the variable's name, x goes to m_nValue and y to m_dwData. A
// caster without its own table stores and sends nothing, yet the action is done.
TEST_F(CGameAIBaseSharedActionsTest, ResurrectionPointsKeepThirtyTwoCharactersOfTheArea)
{
    const char* szLong = "ZZAREANAMEOFFORTYCHARACTERSXXXXXXXXXXXXX";
    ASSERT_EQ(std::strlen(szLong), 40u);
    struct SCase {
        SHORT nId;
        CGameAIBase* pCaster;
        CVariableHash* pTable;
        const char* szScope;
    };
    const std::vector<SCase> aCases = {
        { 303, m_pScripted, &Game().m_variables, "GLOBAL" },
        { 304, m_pScripted, &Area().m_variables, nullptr },
        { 305, m_pCreature, m_pCreature->m_pLocalVariables, "LOCALS" },
        { 305, m_pScripted, nullptr, nullptr },
    };
    for (const SCase& c : aCases) {
        Messages().clear();
        EXPECT_EQ(Run(c.pCaster, c.nId, 3, nullptr, szLong, "", CPoint(640, 480)), -1) << c.nId;
        if (c.pTable == nullptr) {
            EXPECT_TRUE(Sent<CMessageSetVariableRecord>().empty()) << "an object without its own table";
            continue;
        }
        CVariable* p = c.pTable->FindKey("DEATHMATCH_RESURRECT3");
        ASSERT_NE(p, nullptr) << c.nId;
        EXPECT_EQ(p->m_nValue, 640);
        EXPECT_EQ(p->m_dwData, 480u);
        // Forty characters are cut to the 32 the field holds, which fills it to the last byte. The
        // explicit length is needed because reading it as a C string would run past the field.
        EXPECT_EQ(std::string(p->m_string, sizeof(p->m_string)), std::string(szLong, 32)) << "no terminator";
        const auto aSent = Sent<CMessageSetVariableRecord>();
        ASSERT_EQ(aSent.size(), 1u) << c.nId;
        // A null scope in the table stands for the area, which is announced by its own name
        // because the receiver has to know which area is meant.
        const std::string sScope = c.szScope != nullptr ? c.szScope : Text(Area().m_resRef.GetResRefStr());
        EXPECT_EQ(Text(aSent[0]->m_sScope), sScope);
        EXPECT_EQ(aSent[0]->m_record.m_nValue, 640);
    }
    // The record message stores a whole record on the receiving machine.
    Game().m_variables.FindKey("DEATHMATCH_RESURRECT3")->m_nValue = 0;
    Messages().clear();
    EXPECT_EQ(Run(m_pScripted, 303, 3, nullptr, "ZZAR", "", CPoint(11, 12)), -1);
    // The tick runs the queued record message on this same machine. "ZZAR" is shorter than the
    // field, so there is room for a terminator and it can be read as a C string afterwards.
    m_bed.Tick(1);
    CVariable* p = Game().m_variables.FindKey("DEATHMATCH_RESURRECT3");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nValue, 11);
    EXPECT_EQ(std::string(p->m_string), "ZZAR");
}

TEST_F(CGameAIBaseSharedActionsTest, WishPowersAreFiveDistinctAndABadColumnEnds)
{
    // Column 1 offers seven numbers (two repeated), column 2 only two, column 3 nothing usable.
    const char* szWish = "2DA V1.0\n*\n    C1 C2 C3\n"
                         "R0  4  9  *\nR1  4  9  *\nR2  17 31 *\nR3  23 9  *\nR4  0  31 *\n"
                         "R5  41 9  *\nR6  17 31 *\nR7  8  9  *\n";
    // Column 1 holds eight cells with six different numbers: 0, 4, 8, 17, 23 and 41. Five distinct
    // ones can therefore be drawn, but only if repeats of 4 and 17 are passed over. Column 2 holds
    // just 9 and 31, so the draw has to end with two.
    Game().GetRuleTables().m_tWish.Parse(szWish, static_cast<int>(std::strlen(szWish)), FALSE);
    struct SCase {
        const char* szWhat;
        LONG nColumn;
        size_t nPowers;
    };
    const std::vector<SCase> aCases = {
        { "a column of seven numbers", 1, 5 },
        { "a column of two numbers", 2, 2 },
        { "a column of nothing", 3, 0 },
        { "a column outside the table", 9, 0 },
        { "column 0", 0, 0 },
    };
    for (const SCase& c : aCases) {
        // Powers set before the draw go back to 0 unless drawn again.
        SetGlobal("WISHPOWER45", 1);
        // 45 stands in no column and so must end at 0 in each row, which proves the reset. 04 may
        // be drawn again from column 1 and must be gone after the others.
        SetGlobal("WISHPOWER04", 1);
        // A fixed seed makes rand give the same sequence for each row and each run, so a failure
        // can be repeated.
        std::srand(78);
        EXPECT_EQ(Run(m_pScripted, 348, c.nColumn), -1) << c.szWhat;
        std::set<int> aSet;
        // Looks at the names WISHPOWER00 to WISHPOWER49, with two digits as in WISHPOWER04. Global
        // returns 0 for a name never stored, so missing and reset powers both count as not drawn.
        for (int n = 0; n < 50; n++) {
            char szName[24];
            std::snprintf(szName, sizeof(szName), "WISHPOWER%02d", n);
            if (Global(szName) != 0) {
                aSet.insert(n);
            }
        }
        EXPECT_EQ(aSet.size(), c.nPowers) << c.szWhat;
        EXPECT_EQ(aSet.count(45), 0u) << c.szWhat;
        for (int n : aSet) {
            // The union of the numbers in columns 1 and 2; a number outside it would mean that a
            // "*" or another cell was read as a power.
            EXPECT_TRUE(n == 0 || n == 4 || n == 8 || n == 9 || n == 17 || n == 23 || n == 31 || n == 41)
                << c.szWhat << ": " << n;
        }
    }
    // 349: the target's wisdom is the column; no creature target runs nothing.
    CAIAction action(349);
    action.m_target = Named(m_pOther);
    // Wisdom 2 selects the column with just 9 and 31, so both must be set whatever the order of
    // the draw. The last row above left no power set, so these two come from this run.
    m_pOther->GetActiveStats()->m_nWIS = 2;
    m_pScripted->SetCurrAction(action);
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    EXPECT_NE(Global("WISHPOWER09"), 0);
    EXPECT_NE(Global("WISHPOWER31"), 0);
}

// ---- doors, containers, regions, tile groups -------------------------------------------------

TEST_F(CGameAIBaseSharedActionsTest, DoorsOpenCloseLockAndReveal)
{
    CGameDoor* pDoor = NewDoor("ZZDOOR", CGameDoor::FLAG_LOCKED);
    ASSERT_NE(pDoor, nullptr);
    struct SCase {
        const char* szWhat;
        CGameAIBase* pCaster;
        SHORT nId;
        DWORD dwBefore;
        DWORD dwAfter;
        std::vector<SHORT> aTriggers;
        size_t nFlagMessages; // CMessageSetObjectFlags
        size_t nStatus; // CMessageDoorStatus (the switched door announces itself)
    };
    const DWORD O = CGameDoor::FLAG_OPEN;
    const DWORD L = CGameDoor::FLAG_LOCKED;
    const DWORD S = CGameDoor::FLAG_SECRET;
    const DWORD F = CGameDoor::FLAG_SECRET_FOUND;
    // The lock holds back a creature but not a plain scripted object, which opens the door and
    // leaves it locked. The stopped creature still causes trigger 82, the one that a successful
    // opening sends. Closing sends 83, and a change of the lock sends 87 in both directions. A
    // door already in the wanted state sends neither trigger nor status.
    const std::vector<SCase> aCases = {
        { "a scripted object opens a locked door", m_pScripted, 143, L, L | O, { 82 }, 0, 1 },
        { "an open door is not opened again", m_pScripted, 143, O, O, {}, 0, 0 },
        { "close", m_pScripted, 144, O, 0, { 83 }, 0, 1 },
        { "a closed door is not closed again", m_pScripted, 144, 0, 0, {}, 0, 0 },
        { "a locked door stops a creature", m_pCreature, 143, L, L, { 82 }, 0, 0 },
        { "unlock", m_pScripted, 196, L, 0, { 87 }, 1, 0 },
        { "unlocking an unlocked door: the script flag only", m_pScripted, 196, 0, 0, {}, 0, 0 },
        { "lock", m_pScripted, 195, 0, L, { 87 }, 1, 0 },
        { "locking a locked door", m_pScripted, 195, L, L, {}, 0, 0 },
        { "reveal a secret door", m_pScripted, 201, S, S | F, {}, 0, 1 },
        { "reveal a found secret door", m_pScripted, 201, S | F, S | F, {}, 0, 0 },
        { "reveal a door that is not secret", m_pScripted, 201, 0, 0, {}, 0, 0 },
    };
    for (const SCase& c : aCases) {
        // One door serves all rows, so its flags and highlight time are set anew each time and no
        // row depends on the one before.
        pDoor->m_dwFlags = c.dwBefore;
        pDoor->m_nTrapHighlightTime = 0;
        Messages().clear();
        EXPECT_EQ(Run(c.pCaster, c.nId, 0, pDoor), -1) << c.szWhat;
        EXPECT_EQ(pDoor->m_dwFlags & (O | L | S | F), c.dwAfter) << c.szWhat;
        EXPECT_EQ(Triggers(), c.aTriggers) << c.szWhat;
        EXPECT_EQ(Sent<CMessageSetObjectFlags>().size(), c.nFlagMessages) << c.szWhat;
        EXPECT_EQ(Sent<CMessageDoorStatus>().size(), c.nStatus) << c.szWhat;
        // The lock actions send the script flag message even when the lock does not change, so
        // this count depends on the action number alone.
        const BOOL bLockAction = c.nId == 195 || c.nId == 196;
        EXPECT_EQ(Sent<CMessageSetAIFlag>().size(), bLockAction ? 1u : 0u) << c.szWhat;
        if (c.nId == 201) {
            // The highlight is started for a secret door even if it was found before: the S | F
            // row gives 400 without a status message. A door that is not secret stays at 0.
            EXPECT_EQ(pDoor->m_nTrapHighlightTime.load(), (c.dwBefore & S) != 0 ? 400 : 0) << c.szWhat;
        }
    }
    // A creature is no door, container or region; a missing target fails.
    EXPECT_EQ(Run(m_pScripted, 196, 0, m_pOther), -2);
    EXPECT_EQ(Run(m_pScripted, 143, 0, m_pOther), -2);

    // In a session, a door this machine does not control is worked by its controller.
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = TRUE;
    // The local player's id plus one belongs to somebody else, which is enough to make the door
    // count as controlled by another machine.
    pDoor->m_remotePlayerId = static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) + 1;
    pDoor->m_dwFlags = 0;
    Messages().clear();
    EXPECT_EQ(Run(m_pScripted, 143, 0, pDoor), -1);
    // The action reports done, yet the door here stays closed; the request travels in the
    // CMessageOpenDoor and the flag is left to the machine that controls the door.
    EXPECT_EQ(pDoor->m_dwFlags & O, 0u);
    ASSERT_EQ(Sent<CMessageOpenDoor>().size(), 1u);
    EXPECT_TRUE(Sent<CMessageOpenDoor>()[0]->m_bOpen);
}

// One scripted object works on one door, one region, one container and one tile group in turn. For
// each action the test asks which objects change at once, which change when their message runs,
// and when nothing should be sent because the state is already right.
TEST_F(CGameAIBaseSharedActionsTest, TrapsRegionsContainersAndTileGroups)
{
    CGameDoor* pDoor = NewDoor("ZZTRAPDR", 0);
    CGameTrigger* pRegion = NewRegion(0, 1);
    CGameContainer* pChest = NewContainer(0, 1);
    ASSERT_TRUE(pDoor != nullptr && pRegion != nullptr && pChest != nullptr);
    pDoor->m_trapped = 1;
    struct SCase {
        const char* szWhat;
        CGameObject* pTarget;
        DWORD dwRegionFlags;
        BOOL bDisarmed;
    };
    const std::vector<SCase> aCases = {
        { "a trapped door", pDoor, 0, TRUE },
        { "a trapped region", pRegion, 0, TRUE },
        { "an inactive region", pRegion, CGameTrigger::FLAG_DEACTIVATED, FALSE },
        { "a door-blocked region", pRegion, CGameTrigger::FLAG_INACTIVE, FALSE },
        { "a trapped container", pChest, 0, TRUE },
    };
    for (const SCase& c : aCases) {
        // Only the region is armed again, because it appears in three rows; the door and the chest
        // are disarmed once each and checked after the loop.
        pRegion->m_trapped = 1;
        pRegion->m_dwFlags = c.dwRegionFlags;
        Messages().clear();
        EXPECT_EQ(Run(m_pScripted, 28, 0, c.pTarget), -1) << c.szWhat;
        // The script flag message comes even for the two regions whose flags keep them from being
        // disarmed, so it is no sign of success; trigger 86 and the status message are.
        EXPECT_EQ(Sent<CMessageSetAIFlag>().size(), 1u) << c.szWhat;
        EXPECT_EQ(Triggers(), c.bDisarmed ? std::vector<SHORT> { 86 } : std::vector<SHORT> {}) << c.szWhat;
        // Doors, regions and containers each announce themselves with their own class of message.
        // Adding the three counts checks in one step that exactly one status went out, or none.
        const size_t nStatus = Sent<CMessageDoorStatus>().size() + Sent<CMessageSetAIState>().size()
            + Sent<CMessageContainerStatus>().size();
        EXPECT_EQ(nStatus, c.bDisarmed ? 1u : 0u) << c.szWhat;
    }
    EXPECT_EQ(pDoor->m_trapped, 0);
    EXPECT_EQ(pChest->m_trapped, 0);
    EXPECT_EQ(Run(m_pScripted, 28, 0, m_pOther), -2) << "a creature target";

    // Locking a container changes its flags only when the message runs.
    Messages().clear();
    EXPECT_EQ(Run(m_pScripted, 195, 0, pChest), -1);
    // Unlike the doors above, whose lock flag changes during the action, the container is still
    // unlocked here; the tick that follows carries out the message and sets the flag.
    EXPECT_EQ(pChest->m_dwFlags & CGameContainer::FLAG_LOCKED, 0u);
    ASSERT_EQ(Sent<CMessageSetObjectFlags>().size(), 1u);
    m_bed.Tick(1);
    EXPECT_NE(pChest->m_dwFlags & CGameContainer::FLAG_LOCKED, 0u);

    // 253: disable and enable through the flag message; nothing when already so.
    struct SFlagCase {
        LONG n;
        DWORD dwBefore;
        size_t nSent;
        DWORD dwSent;
    };
    const DWORD D = CGameContainer::FLAG_DISABLED;
    // The columns are the action's number, the flags before, the messages expected and the flag
    // they carry. Number 0 disables and 1 enables, so { 0, 0, 1, D } sends one message with the
    // flag set and { 1, D, 1, 0 } sends one with it cleared.
    for (const SFlagCase& c : std::vector<SFlagCase> { { 0, 0, 1, D }, { 0, D, 0, 0 }, { 1, D, 1, 0 }, { 1, 0, 0, 0 } }) {
        pChest->m_dwFlags = c.dwBefore;
        Messages().clear();
        EXPECT_EQ(Run(m_pScripted, 253, c.n, pChest), -1);
        const auto aSent = Sent<CMessageSetObjectFlags>();
        ASSERT_EQ(aSent.size(), c.nSent) << c.n << " " << c.dwBefore;
        if (c.nSent == 1) {
            // The message carries a whole flag word, so only the disabled bit is compared.
            EXPECT_EQ(aSent[0]->m_dwFlags & D, c.dwSent);
        }
    }

    // 177: active and inactive, announced both ways.
    pRegion->m_dwFlags = CGameTrigger::FLAG_DEACTIVATED;
    Messages().clear();
    EXPECT_EQ(Run(m_pScripted, 177, 1, pRegion), -1);
    // The region changes at once here, without a tick, in contrast to the container's flag under
    // 253.
    EXPECT_EQ(pRegion->m_dwFlags & CGameTrigger::FLAG_DEACTIVATED, 0u);
    EXPECT_EQ(Run(m_pScripted, 177, 0, pRegion), -1);
    EXPECT_NE(pRegion->m_dwFlags & CGameTrigger::FLAG_DEACTIVATED, 0u);
    // The queue was not emptied between the two calls, so 2 means one announcement for switching
    // on and one for switching off.
    EXPECT_EQ(Sent<CMessageSetAIState>().size(), 2u);

    // 302: a closed door blocks its linked region.
    pRegion->m_dwFlags = 0;
    pRegion->GetAIType().SetName("ZZLINKED");
    CVariable named;
    std::strncpy(named.m_name, "ZZLINKED", sizeof(named.m_name));
    // The area's table of names is a variable table too, with the object's name as key and its id
    // as value. The entry lets a region be found by the name that 302 passes in its string.
    named.m_nValue = pRegion->GetId();
    Area().m_namedObjects.AddKey(named);
    pDoor->m_dwFlags = 0;
    EXPECT_EQ(Run(m_pScripted, 302, 0, pDoor, "ZZLINKED"), -1);
    EXPECT_EQ(Text(pDoor->m_linkedTriggerName), "ZZLINKED");

    // 172: number 0 asks for the secondary state, others the primary; no change when already so.
    CAreaFileTiledObject tiles {};
    std::strncpy(reinterpret_cast<char*>(tiles.m_scriptName), "ZZTILES", sizeof(tiles.m_scriptName));
    CGameTiledObject* pTiles = CGameTiledObject::CreateTiledObject(&Area(), &tiles, nullptr, 0);
    ASSERT_NE(pTiles, nullptr);
    struct STileCase {
        LONG n;
        DWORD dwBefore;
        DWORD dwAfter;
    };
    const DWORD T = CGameTiledObject::FLAG_SECONDARY;
    // The columns are the number, the flag before and the flag after. 0 sets the secondary flag
    // and 5, like any number but 0 in this table, clears it; the first and last rows ask for the
    // state already there.
    for (const STileCase& c : std::vector<STileCase> { { 5, 0, 0 }, { 5, T, 0 }, { 0, 0, T }, { 0, T, T } }) {
        pTiles->m_dwFlags = c.dwBefore;
        // The secondary state is kept twice, in the flag and in the tile object, so both are set
        // together; otherwise a row would start from a state that contradicts itself.
        pTiles->m_tiledObject.SetState(
            c.dwBefore != 0 ? CTiledObject::STATE_SECONDARY : CTiledObject::STATE_PRIMARY);
        EXPECT_EQ(Run(m_pScripted, 172, c.n, pTiles), -1);
        EXPECT_EQ(pTiles->m_dwFlags & T, c.dwAfter) << c.n << " from " << c.dwBefore;
    }
}

// With logging on, a door or move action writes its line at its first pass only.
TEST_F(CGameAIBaseSharedActionsTest, FirstPassLogLines)
{
    CGameDoor* pDoor = NewDoor("ZZGATE", CGameDoor::FLAG_LOCKED);
    ASSERT_NE(pDoor, nullptr);
    m_pOther->GetAIType().SetName("ZZWALKER");
    ErrLogCapture log;
    // Unlocking has to come first: a creature cannot open a locked door, so the 143 on the next
    // line would leave it closed.
    EXPECT_EQ(Run(m_pCreature, 196, 0, pDoor), -1);
    EXPECT_EQ(Run(m_pCreature, 143, 0, pDoor), -1);
    EXPECT_EQ(Run(m_pScripted, 197, 0, m_pOther, "ZZAR02"), -1);
    EXPECT_NE(pDoor->m_dwFlags & CGameDoor::FLAG_OPEN, 0u) << "the creature opened the unlocked door";
    // A second pass of the same action writes nothing more.
    m_pCreature->m_actionCount = 1;
    m_pCreature->m_curAction = CAIAction(144);
    m_pCreature->m_curAction.m_target = Named(pDoor);
    m_pCreature->ExecuteAction();
    const std::string sLog = log.LogText();
    // The third text leaves out the actor because m_pScripted was given no name, so only the
    // number and the creature's name can be looked for.
    for (const char* szLine : { "TKMain: ZZACTOR 196 ZZGATE\n", "TKMain: ZZACTOR 143 ZZGATE\n", " 197 ZZWALKER\n" }) {
        size_t nCount = 0;
        // Moves on by one character after each hit to count all occurrences; a line written twice
        // fails just as a missing one does.
        for (size_t at = sLog.find(szLine); at != std::string::npos; at = sLog.find(szLine, at + 1)) {
            nCount++;
        }
        EXPECT_EQ(nCount, 1u) << szLine << " in:\n" << sLog;
    }
    EXPECT_EQ(sLog.find(" 144 "), std::string::npos);
}

// ---- transitions and waits --------------------------------------------------------------------

TEST_F(CGameAIBaseSharedActionsTest, EntriesCellsAndTheForcedMoves)
{
    // A cell is two whole numbers joined by a dot, not a fraction: "640.480" is the point (640,
    // 480) and "-16.24" is (-16, 24). The other columns are cells that cannot be split that way.
    const char* szEntries = "2DA V1.0\n*\n          ENTRY1   SHORT  EMPTY WORDS  NEG\n"
                            "ZZAR02    640.480  640    \"\"    x.y    -16.24\n";
    Game().GetRuleTables().m_tEntries.Parse(szEntries, static_cast<int>(std::strlen(szEntries)), FALSE);
    struct SCase {
        const char* szWhat;
        const char* szEntry;
        LONG nDirection;
        SHORT nResult;
        CPoint ptBase;
    };
    const std::vector<SCase> aCases = {
        { "two numbers, direction 0", "ENTRY1", 0, -1, CPoint(640, 480) },
        { "two numbers, direction 8", "ENTRY1", 8, -1, CPoint(640, 480) },
        { "a negative x", "NEG", 8, -1, CPoint(-16, 24) },
        { "one number", "SHORT", 0, -2, CPoint() },
        { "an empty cell", "EMPTY", 0, -2, CPoint() },
        { "words", "WORDS", 0, -2, CPoint() },
        { "an entry the table lacks", "NOSUCH", 0, -2, CPoint() },
    };
    for (const SCase& c : aCases) {
        // The marker (-1, -1) shows whether the action wrote the entry point; a refused entry must
        // leave it as it is.
        m_pCreature->m_ptPanicEntry = CPoint(-1, -1);
        Messages().clear();
        ErrLogCapture log;
        EXPECT_EQ(Run(m_pCreature, 351, c.nDirection, nullptr, "ZZAR02", c.szEntry), c.nResult) << c.szWhat;
        const std::string sLog = log.LogText();
        // A refusal must be logged exactly once, so the search is repeated from just behind the
        // first hit. An accepted entry must not be logged as refused at all.
        const size_t nAt = sLog.find("351 refuses");
        if (c.nResult != -1) {
            EXPECT_EQ(m_pCreature->m_ptPanicEntry, CPoint(-1, -1)) << c.szWhat;
            ASSERT_NE(nAt, std::string::npos) << c.szWhat << ": one line says why";
            EXPECT_EQ(sLog.find("351 refuses", nAt + 1), std::string::npos) << c.szWhat;
            continue;
        }
        EXPECT_EQ(nAt, std::string::npos) << c.szWhat;
        // The caster is no party member: formation place 0, turned by the direction plus half a circle.
        const SHORT nAngle = static_cast<SHORT>(((c.nDirection + 8) * 360 / 16) % 360);
        // Directions run from 0 to 15 in steps of 22.5 degrees, and 8 steps are half a circle.
        // Direction 0 gives 8 * 360 / 16 = 180, and direction 8 gives 360, which the remainder
        // brings back to 0.
        EXPECT_EQ(nAngle, c.nDirection == 0 ? 180 : 0);
        CPoint* pOffsets = Game().GetGroup()->GetOffsets(Game().m_gameSave.m_curFormation, nAngle, TRUE);
        ASSERT_NE(pOffsets, nullptr);
        // The offsets are in thousandths, hence the division. The integer division drops the rest,
        // and the expected point has to be worked out the same way to match to the pixel.
        const CPoint ptExpected(c.ptBase.x + pOffsets[0].x / 1000, c.ptBase.y + pOffsets[0].y / 1000);
        // The caller owns the array that GetOffsets returns, so it is released here once the two
        // numbers are used.
        delete[] pOffsets;
        EXPECT_EQ(m_pCreature->m_ptPanicEntry, ptExpected) << c.szWhat;
        EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CTavrelMessage").empty()) << "outside a session nobody moves";
    }
    // 189 outside a session ends at once and moves nobody; a host starts the move.
    EXPECT_EQ(Run(m_pScripted, 189, 4, nullptr, "ZZAR02", "", CPoint(10, 20)), -1);
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CTavrelMessage").empty());
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = TRUE;
    // The action is done at once on the host as well: it only notes the area, point and facing on
    // the world screen, where the lines below find them.
    EXPECT_EQ(Run(m_pScripted, 189, 4, nullptr, "ZZAR02", "", CPoint(10, 20)), -1);
    // The host arms the world screen's forced move.
    CScreenWorld* pWorld = g_pTavrelTessel->GetScreenWorld();
    ASSERT_NE(pWorld, nullptr);
    EXPECT_EQ(pWorld->m_bLeaveAreaLuaPanicPending, 1);
    EXPECT_EQ(pWorld->m_ptLeaveAreaLuaPanic.x, 10);
    EXPECT_EQ(pWorld->m_ptLeaveAreaLuaPanic.y, 20);
    EXPECT_EQ(pWorld->m_nLeaveAreaLuaPanicFace, 4);
    EXPECT_EQ(pWorld->m_sLeaveAreaLuaPanicArea, CString("ZZAR02"));
    EXPECT_TRUE(pWorld->m_sLeaveAreaLuaPanicParam.IsEmpty());

    // 197 and 291: the creature sent by message, the area upper-cased; no target fails.
    Messages().clear();
    EXPECT_EQ(Run(m_pScripted, 197, 0, m_pOther, "zzar02", "", CPoint(5, 6)), -1);
    CAIAction toObject(291);
    toObject.m_target = Named(m_pOther);
    // 291 has no area or point of its own. Both come from the second object, so the message must
    // name the area of m_pScripted and its position (200, 96).
    toObject.m_target2 = Named(m_pScripted);
    m_pScripted->SetCurrAction(toObject);
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    const auto aMoves = Sent<CMessageMoveGlobal>();
    ASSERT_EQ(aMoves.size(), 2u);
    // The action was given "zzar02"; the capitals were made before the message was sent.
    EXPECT_EQ(Text(aMoves[0]->m_sArea), "ZZAR02");
    EXPECT_EQ(aMoves[0]->m_targetId, m_pOther->GetId());
    EXPECT_EQ(Text(aMoves[1]->m_sArea), Text(Area().m_resRef.GetResRefStr()));
    EXPECT_EQ(aMoves[1]->m_ptDestination, CPoint(200, 96));
    EXPECT_EQ(Run(m_pScripted, 197, 0, m_pScripted, "zzar02"), -2) << "not a creature";
}

// The creature to move is the same in both halves and just the second object changes. With a view
// of 160 by 120 pixels, m_pOther at (300, 240) is out of sight and m_pCreature at (100, 96) is in
// it.
TEST_F(CGameAIBaseSharedActionsTest, OffScreenMoveUsesTheBorderOrThePosition)
{
    // 234 with the second object off screen: its exact position.
    Area().m_cOmnara.rViewPort = CRect(0, 0, 160, 120);
    CAIAction action(234);
    action.m_target = Named(m_pOther);
    action.m_target2 = Named(m_pOther);
    Messages().clear();
    m_pScripted->SetCurrAction(action);
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    ASSERT_EQ(Sent<CMessageMoveGlobal>().size(), 1u);
    EXPECT_EQ(Sent<CMessageMoveGlobal>()[0]->m_ptDestination, CPoint(300, 240));
    // On screen over open ground: the first border point, the view's top-left corner.
    action.m_target2 = Named(m_pCreature);
    Messages().clear();
    // The action has to be set again, since the earlier copy held by the object still names the
    // old second target.
    m_pScripted->SetCurrAction(action);
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    ASSERT_EQ(Sent<CMessageMoveGlobal>().size(), 1u);
    EXPECT_EQ(Sent<CMessageMoveGlobal>()[0]->m_ptDestination, CPoint(0, 0));
}

// Follows action 183 through its three situations: no session, hosting and joined to a host. The
// test plays the other players by setting the layer's flags itself, so each pass has a known
// state. At the end it checks that the staged action 326 uses the same wait.
TEST_F(CGameAIBaseSharedActionsTest, TheWaitForEveryPlayer)
{
    // The flags that steer the wait live in this shared layer and not in the action, so they must
    // be cleared when a wait ends, or the next one would end at once.
    CTavrelMessage& layer = *g_pTavrelTessel->GetTavrelMessage();
    // Outside a session: done at once, nothing asked.
    EXPECT_EQ(Run(m_pScripted, 183), -1);
    EXPECT_TRUE(CTestCallLog::EntriesStartingWith("CTavrelMessage").empty());
    // A host asks once, waits, and ends in the pass that finds every answer; the next wait asks again.
    g_pTessel->cNetwork.m_bSessionOpen = TRUE;
    g_pTessel->cNetwork.m_bSessionHosting = TRUE;
    // Stands in for the network and records what is sent. The host has id 10 and a second player
    // 20, so there is somebody to wait for.
    CSessionNetworkDouble net;
    net.Host(10, "Host");
    net.SetPlayer(1, 20, "Ana");
    net.Install();
    const std::vector<BYTE> request { 0xFF, 'S', 'R', '5' };
    EXPECT_EQ(Run(m_pScripted, 183), 0);
    // A second pass of the same wait returns 0 again and sends nothing more, which is why one
    // message is expected for two passes.
    EXPECT_EQ(m_pScripted->ExecuteAction(), 0);
    ASSERT_EQ(net.m_aSends.size(), 1u);
    EXPECT_EQ(net.m_aSends[0].message, request);
    layer.m_bSyncComplete = 1;
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    EXPECT_EQ(layer.m_bSyncRunning, 0);
    // Both flags are back at 0, so the next 183 starts over, returns 0 and sends a second request.
    EXPECT_EQ(layer.m_bSyncComplete, 0);
    EXPECT_EQ(Run(m_pScripted, 183), 0);
    EXPECT_EQ(net.m_aSends.size(), 2u);
    layer.m_bSyncComplete = 1;
    // Ends the second wait as well, so the client's part below does not begin with the host's wait
    // still running.
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    // A client asks the host once, however often the action runs before the release.
    g_pTessel->cNetwork.m_bSessionHosting = FALSE;
    // Turns the same double into a client: the local player is now 20 and the host is 10. The
    // recorded messages are dropped so that the count starts again at 0.
    net.Client(1, 20, "Ana", 0, 10, "Host");
    net.m_aSends.clear();
    EXPECT_EQ(Run(m_pScripted, 183), 0);
    EXPECT_EQ(m_pScripted->ExecuteAction(), 0);
    ASSERT_EQ(net.m_aSends.size(), 1u);
    EXPECT_EQ(net.m_aSends[0].sName, "Host");
    EXPECT_EQ(net.m_aSends[0].message, (std::vector<BYTE> { 0xFF, 's', 'R' }));
    layer.m_bSyncReleased = 1;
    // A client is let go by m_bSyncReleased, where the host waited for m_bSyncComplete. Both
    // client flags are cleared in the same pass, so a later wait has to ask again.
    EXPECT_EQ(m_pScripted->ExecuteAction(), -1);
    EXPECT_EQ(layer.m_bSyncRequested, 0);
    EXPECT_EQ(layer.m_bSyncReleased, 0);
    // The staged return (326) waits in its stage 1 until the wait ends.
    CAIAction staged(326);
    // The second number holds the stage, and starting at 1 skips straight to the wait. The pass
    // that sees the release still returns 0, because only the stage moves on, from 1 to 2, and the
    // action itself is not finished.
    staged.m_specificID2 = 1;
    m_pScripted->SetCurrAction(staged);
    EXPECT_EQ(m_pScripted->ExecuteAction(), 0);
    EXPECT_EQ(m_pScripted->m_curAction.m_specificID2, 1);
    layer.m_bSyncReleased = 1;
    EXPECT_EQ(m_pScripted->ExecuteAction(), 0);
    EXPECT_EQ(m_pScripted->m_curAction.m_specificID2, 2);
}

// ---- item abilities --------------------------------------------------------------------------

TEST_F(CGameAIBaseSharedActionsTest, ItemAbilitiesFlyAndRouteTheirEffects)
{
    struct SCase {
        const char* szWhat;
        const char* szItem;
        BOOL bPoint;
        WORD nProjectile; // the projectile type the message carries
        size_t nSelfMessages;
    };
    // The first item shows that its range, not its own type 7, decides the projectile. The second
    // has two effects but gives the caster one message. The third is used on a point, where there
    // is no object for its effects to go to.
    const std::vector<SCase> aCases = {
        { "range 65535 flies type 1; no effects still launches", "ZZIFAR", FALSE, 1, 0 },
        { "a self effect arrives as a message", "ZZINEAR", FALSE, 7, 1 },
        { "a target-group effect at a point delivers nothing", "ZZIGROUP", TRUE, 7, 0 },
    };
    for (const SCase& c : aCases) {
        CItem item(CResRef(c.szItem), 1, 0, 0, 0, 0);
        Messages().clear();
        // Counts the living effects before the use. At a point the number must be the same
        // afterwards, so effects that are not delivered are also not left allocated.
        const LONG nEffects = CGameEffect::GetInstanceCount();
        const SHORT nResult = c.bPoint ? m_pCreature->FireItemPoint(&item, 0, CPoint(220, 200))
                                       : m_pCreature->FireItem(&item, 0, m_pOther);
        EXPECT_EQ(nResult, -1) << c.szWhat;
        const auto aFire = Sent<CMessageFireProjectile>();
        ASSERT_EQ(aFire.size(), 1u) << c.szWhat;
        EXPECT_EQ(aFire[0]->m_nProjectileType, c.nProjectile) << c.szWhat;
        EXPECT_EQ(aFire[0]->m_projectileTargetId, c.bPoint ? -1 : m_pOther->GetId()) << c.szWhat;
        size_t nToSelf = 0;
        // Only messages to the caster count as self effects; those to anyone else are passed over.
        for (const CMessageAddEffect* p : Sent<CMessageAddEffect>()) {
            nToSelf += p->m_targetId == m_pCreature->GetId() ? 1 : 0;
        }
        EXPECT_EQ(nToSelf, c.nSelfMessages) << c.szWhat;
        if (c.bPoint) {
            EXPECT_EQ(CGameEffect::GetInstanceCount(), nEffects) << "dropped and group effects are deleted";
        }
        // Nothing may reach the target at the moment of firing, since the projectile still has to
        // fly.
        EXPECT_TRUE(m_pOther->m_aAddEffectCalls.empty()) << c.szWhat;
    }
    // The range and the abilities are sound for index 0, so each -2 below has one cause: a null
    // target, or an index past the single ability.
    CItem item(CResRef("ZZINEAR"), 1, 0, 0, 0, 0);
    EXPECT_EQ(m_pCreature->FireItem(&item, 0, nullptr), -2) << "no target";
    EXPECT_EQ(m_pCreature->FireItem(&item, 1, m_pOther), -2) << "no such ability";
    EXPECT_EQ(m_pCreature->FireItemPoint(&item, 3, CPoint(1, 1)), -2) << "no such ability";
}

// ---- helpers ----------------------------------------------------------------------------------

TEST_F(CGameAIBaseSharedActionsTest, CellsScriptsAndItemCopies)
{
    struct SCell {
        LONG x;
        LONG y;
        CPoint pt;
    };
    // A search cell is 16 pixels wide and 12 high: cell (3, 2) starts at (48, 24) and cell (40,
    // 40) at (640, 480).
    for (const SCell& c : std::vector<SCell> { { 0, 0, CPoint(0, 0) }, { 3, 2, CPoint(48, 24) }, { 40, 40, CPoint(640, 480) } }) {
        CPoint pt(-7, -7);
        // The function fills the point it is given and returns that same pointer. Starting from
        // (-7, -7) makes sure that cell (0, 0) is really written.
        EXPECT_EQ(SearchCellToPoint(&pt, c.x, c.y), &pt);
        EXPECT_EQ(pt, c.pt);
    }

    CAIScript script(CResRef("ZZNOSCR"), TRUE);
    // No script of this name was put in the bed, so there are no blocks to run; the object still
    // keeps the name it was asked for.
    EXPECT_EQ(script.GetBlockCount(), 0);
    EXPECT_EQ(Text(script.GetResRef().GetResRefStr()), "ZZNOSCR");

    // The counts, the wear and the flags all differ from those of the item that will receive them,
    // so a field left out of the copy shows up.
    CItem source(CResRef("ZZINEAR"), 3, 4, 5, 0, 0x11);
    source.m_wear = 700;
    CItem copy(CResRef("ZZINEAR"), 1, 1, 1, 0, 0);
    // The resource pointer is taken before the copy, because the check is that Set leaves it
    // untouched when both items have the same name.
    CResItem* pHeld = copy.GetRes();
    ASSERT_NE(pHeld, nullptr);
    copy.Set(source);
    EXPECT_EQ(copy.GetRes(), pHeld) << "an equal name keeps the held resource";
    EXPECT_EQ(copy.m_useCount1, 3);
    EXPECT_EQ(copy.m_useCount2, 4);
    EXPECT_EQ(copy.m_useCount3, 5);
    EXPECT_EQ(copy.m_wear, 700);
    EXPECT_EQ(copy.m_flags, 0x11u);
    // Starts without a name, the opposite case: here Set has to bring the source's name along.
    CItem other;
    other.Set(source);
    EXPECT_EQ(Text(other.GetResRef().GetResRefStr()), "ZZINEAR");
}

} // namespace
