// CGameAIBase: the services of scripted objects: spell names and ids, finding targets with their
// type filters and the held creature's reach, the variable scopes, the reaction, party items and
// party effects.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAIObjectType.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameEffect.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CItem.h"
#include "CMessageAddEffect.h"
#include "CMessageHandler.h"
#include "CMessageUseItemCharge.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"
#include "RecordSetBuilder.h"

namespace {

// Checks the lookup services that scripts rest on by asking one small world questions whose
// answers are written down in tables. The fixture builds a bed with a creature, a door and a sound
// object in one area, and the tests add more creatures, variables, rule tables or party members to
// it. Services that return an object are compared by its id, with -1 for none, and services that
// act on the party are judged by the messages they leave in the global handler's queue. That queue
// is emptied before an action whose messages are counted, so the counts cover that action alone.
constexpr WORD SERVICES_ANIMATION = 0x7F01;

// Just the type byte makes this a door or a container for the type filters; no real door record or
// door class is involved.
class ServicesTestObject : public CGameAIBase {
public:
    explicit ServicesTestObject(BYTE nType) { m_objectType = nType; }
};

// A plain object that runs no scripts (a sound object).
class ServicesPlainObject : public CGameObject {
public:
    ServicesPlainObject() { m_objectType = CGameObject::TYPE_SOUND; }
};

// The specifier of one object by its id.
CAIObjectType ServicesSpecifier(const CGameObject& object)
{
    // The seven leading fields stay 0 and the last carries the instance id, so the lookup depends
    // on the id and not on the object's kind or name.
    return CAIObjectType(0, 0, 0, 0, 0, 0, 0, object.m_id);
}

class CGameAIBaseServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_bed.Set().Record("DMSWORD", "ITM", ItemPresets::Bytes("DMSWORD"));
        m_bed.Build();
        m_pCreature = m_bed.AddCreature(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(100, 100));
        // A fatal failure in SetUp keeps the test body from running, so the tests may use
        // m_pCreature without checking it again.
        ASSERT_NE(m_pCreature, nullptr);
        m_pDoor = new ServicesTestObject(CGameObject::TYPE_DOOR);
        Register(m_pDoor);
        m_pDoor->AddToArea(&m_bed.Area(), CPoint(200, 100), 0, CGameObject::LIST_FRONT);
        m_pSound = new ServicesPlainObject();
        Register(m_pSound);
        m_pSound->AddToArea(&m_bed.Area(), CPoint(150, 100), 0, CGameObject::LIST_FRONT);
        m_bed.Area().UpdateVertLists();
        // Whatever the setup queued is dropped here, so a test starts from an empty queue.
        Messages().clear();
    }

    // Returns void because ASSERT_EQ can only be used in a void function. The id written to the
    // local is not kept; the tests read it back from the object's m_id.
    void Register(CGameObject* pObject)
    {
        LONG id = CGameObjectArray::INVALID_INDEX;
        ASSERT_EQ(m_bed.Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
    }

    std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // The target that the filter lets through (its id), -1 for none; the share is released.
    LONG TargetId(CGameAIBase* pAsking, const CGameObject& target, BYTE nType)
    {
        CGameObject* pFound = pAsking->GetTargetShare(ServicesSpecifier(target), nType);
        if (pFound == nullptr) {
            return -1;
        }
        // The id is copied before the share goes back, because the pointer must not be used once
        // the share is released. Each successful lookup is paired with one release, so the table
        // rows leave no share behind.
        const LONG id = pFound->m_id;
        m_bed.Game().m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
        return id;
    }

    COmnGame& Game() { return m_bed.Game(); }

    // The pointers below are borrowed: the objects live in the bed's object table and area, and
    // the fixture deletes none of them.
    CreatureTestBed m_bed;
    CGameSprite* m_pCreature = nullptr;
    CGameAIBase* m_pDoor = nullptr;
    CGameObject* m_pSound = nullptr;
};

// The thousands of an id choose the four letters and the rest becomes three digits: 2304 gives
// SPWI and 304, and 1000 gives SPPR and 000. Ids under 1000 and the 5000 range both give MARW. The
// way back adds the base of the letters, a hundred per level and the last two digits, so SPWI304
// at level 3 is 2000 + 300 + 4.
TEST(CGameAIBaseSpellNames, SpellIdsAndResourceNamesBothWays)
{
    const struct {
        LONG nId;
        const char* szName;
    } aNames[] = {
        { 2304, "SPWI304" },
        { 4001, "SPCL001" },
        { 5012, "MARW012" },
        { 999, "MARW999" },
        { 1000, "SPPR000" },
        { 3120, "SPIN120" },
    };
    for (const auto& c : aNames) {
        CString sName;
        CGameAIBase::GetSpellResRef(c.nId, sName);
        EXPECT_EQ(sName, CString(c.szName)) << c.nId;
    }
    const struct {
        const char* szName;
        SHORT nLevel;
        LONG nId;
    } aIds[] = {
        { "SPWI304", 3, 2304 }, { "spwi304", 3, 2304 }, // upper-cased first
        { "SPPR101", 1, 1101 }, { "SPIN207", 2, 3207 }, { "SPXY123", 1, 4123 }, // SP and another kind
        { "ABCDE45", 2, 4245 }, // not starting with SP: 4000, the level and the last two digits
        { "SPWIxx", 1, 2100 }, // no number at the end
    };
    // ABCDE45 shows where the hundreds come from: the name has no third digit, so the 200 in 4245
    // can only be the level 2. SPWIxx has no digits at all and counts as 0, giving 2000 + 100.
    for (const auto& c : aIds) {
        EXPECT_EQ(CGameAIBase::GetSpellId(c.szName, c.nLevel), c.nId) << c.szName;
    }
}

// Tries the filter first with a free creature, then with the same creature held to its place, in a
// cut scene, and last with a target that is switched off. The state bit and the cut scene flag are
// put back between the steps, so each refusal has one cause.
TEST_F(CGameAIBaseServicesTest, TypeFiltersAndTheHeldCreaturesReach)
{
    CGameSprite* pOther = m_bed.AddCreature(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(400, 300));
    ASSERT_NE(pOther, nullptr);
    struct SFilterCase {
        const char* szWhat;
        CGameObject* pTarget;
        BYTE nType;
        BOOL bFound;
    };
    const SFilterCase aCases[] = {
        { "a creature filter refuses a door", m_pDoor, CGameObject::TYPE_SPRITE, FALSE },
        { "a creature filter takes a creature", pOther, CGameObject::TYPE_SPRITE, TRUE },
        { "the scripted filter takes a door", m_pDoor, CGameObject::TYPE_AIBASE, TRUE },
        { "the scripted filter takes a creature", pOther, CGameObject::TYPE_AIBASE, TRUE },
        { "the scripted filter refuses a sound object", m_pSound, CGameObject::TYPE_AIBASE, FALSE },
        { "type 0 takes a sound object", m_pSound, 0, TRUE },
        { "a door filter takes only doors", m_pDoor, CGameObject::TYPE_DOOR, TRUE },
        { "a door filter refuses a creature", pOther, CGameObject::TYPE_DOOR, FALSE },
    };
    for (const SFilterCase& c : aCases) {
        // Comparing ids instead of mere success also catches a lookup that hands out some other
        // object.
        EXPECT_EQ(TargetId(m_pCreature, *c.pTarget, c.nType), c.bFound ? c.pTarget->m_id : -1) << c.szWhat;
    }

    // A creature held to its place (state 0x40000) outside the party reaches creatures within its
    // size: the animation's size 3 gives (3 >> 1) + 4 = 5 search cells.
    m_pCreature->GetActiveStats()->m_generalState |= 0x40000;
    // From (100, 100) to (400, 300) is 18 cells across and 16 down, with cells of 16 by 12 pixels,
    // far beyond the reach of 5.
    EXPECT_EQ(TargetId(m_pCreature, *pOther, CGameObject::TYPE_SPRITE), -1);
    // The door stands 100 pixels away, which is 6 cells and so past the reach, yet it is still
    // found.
    EXPECT_EQ(TargetId(m_pCreature, *m_pDoor, CGameObject::TYPE_AIBASE), m_pDoor->m_id) << "only creatures";
    // 5 * 16 = 80 pixels puts this creature exactly 5 cells away, so the limit itself still counts
    // as within reach.
    CGameSprite* pNear
        = m_bed.AddCreature(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(100 + 5 * 16, 100));
    ASSERT_NE(pNear, nullptr);
    EXPECT_EQ(TargetId(m_pCreature, *pNear, CGameObject::TYPE_SPRITE), pNear->m_id);
    // 6 * 12 = 72 pixels down is 6 cells, the first distance that is refused. Measuring this one
    // vertically also covers the 12 pixel cell height.
    CGameSprite* pJustOut
        = m_bed.AddCreature(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(100, 100 + 6 * 12));
    ASSERT_NE(pJustOut, nullptr);
    EXPECT_EQ(TargetId(m_pCreature, *pJustOut, CGameObject::TYPE_SPRITE), -1);
    // In a cut scene the reach does not count.
    Game().m_gameSave.m_cutScene = 1;
    EXPECT_EQ(TargetId(m_pCreature, *pOther, CGameObject::TYPE_SPRITE), pOther->m_id);
    Game().m_gameSave.m_cutScene = 0;
    // The bit must go before the last check, or the distance alone could explain why pOther is not
    // found.
    m_pCreature->GetActiveStats()->m_generalState &= ~0x40000u;

    // A creature that is not active is never handed out.
    pOther->m_bActive = FALSE;
    EXPECT_EQ(TargetId(m_pCreature, *pOther, 0), -1);
}

// Each table gets one variable with its own letter and value, so a lookup in the wrong table gives
// a wrong number or none. The rows also show that names match in either case, "g" finding G, while
// scope words do not.
TEST_F(CGameAIBaseServicesTest, VariableScopes)
{
    CVariable global;
    global.m_name[0] = 'G';
    global.m_nValue = 1;
    ASSERT_TRUE(Game().m_variables.AddKey(global));
    CVariable local;
    local.m_name[0] = 'L';
    local.m_nValue = 2;
    ASSERT_TRUE(m_pCreature->m_pLocalVariables->AddKey(local));
    CVariable area;
    area.m_name[0] = 'A';
    area.m_nValue = 3;
    ASSERT_TRUE(m_bed.Area().m_variables.AddKey(area));
    // Lives on the stack and is never registered or put in an area, so MYAREA has no table to lead
    // to, while an area given by its name still works.
    ServicesTestObject nowhere(CGameObject::TYPE_CONTAINER);

    struct SScopeCase {
        const char* szWhat;
        CGameAIBase* pObject;
        const char* szScope;
        const char* szName;
        LONG nValue; // -1: no variable
    };
    // Kept as a named string because the table stores its c_str() pointer, which must stay valid
    // through the loop.
    const std::string sArea = CreatureTestBed::AREA;
    const SScopeCase aCases[] = {
        { "the game's", m_pDoor, "GLOBAL", "g", 1 },
        { "a creature's own", m_pCreature, "LOCALS", "L", 2 },
        { "LOCALS of a door", m_pDoor, "LOCALS", "L", -1 },
        { "MYAREA of a door", m_pDoor, "MYAREA", "A", 3 },
        { "MYAREA in no area", &nowhere, "MYAREA", "A", -1 },
        { "an area by name", &nowhere, sArea.c_str(), "A", 3 },
        { "an area not loaded", m_pDoor, "ZZNONE", "A", -1 },
        { "scopes compare with case", m_pDoor, "global", "G", -1 },
        { "a missing name", m_pDoor, "GLOBAL", "NONE", -1 },
    };
    for (const SScopeCase& c : aCases) {
        CVariable* pVariable = c.pObject->GetVariable(c.szScope, c.szName);
        // None of the stored values is -1, so it can stand for a missing variable without
        // confusion.
        EXPECT_EQ(pVariable != nullptr ? pVariable->m_nValue : -1, c.nValue) << c.szWhat;
    }
}

TEST_F(CGameAIBaseServicesTest, ReactionPartyItemsAndPartyEffects)
{
    // The reaction: base 10, charisma column (charisma - 1), reputation column (r - 1).
    const char* szChr = "2DA V1.0\n0\n    C1 C2 C3\n0   -3 -1 4\n";
    const char* szRep = "2DA V1.0\n0\n    R1 R2\n0   -2 5\n";
    // The second line of a 2DA is its default, here 0, which a lookup outside the columns returns.
    Game().GetRuleTables().m_tRModCHR.Parse(szChr, static_cast<int>(strlen(szChr)), FALSE);
    Game().GetRuleTables().m_tRModRep.Parse(szRep, static_cast<int>(strlen(szRep)), FALSE);
    CGameSprite* pMember
        = m_bed.AddPartyMember(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(300, 200));
    CGameSprite* pSecond
        = m_bed.AddPartyMember(CreatureTestBed::Creature(SERVICES_ANIMATION), CPoint(330, 200));
    ASSERT_NE(pMember, nullptr);
    ASSERT_NE(pSecond, nullptr);
    // Charisma 3 reads column 2, the third, which holds 4; with the 5 from the reputation table
    // the sum is 19.
    pMember->GetActiveStats()->m_nCHR = 3;
    Game().m_nReputation = 20; // r = 2
    EXPECT_EQ(m_pDoor->GetReaction(pMember), 10 + 4 + 5);
    // Charisma 9 asks for column 8 of a table with three, so the default 0 is added and the sum is
    // 15.
    pMember->GetActiveStats()->m_nCHR = 9; // past the table: its default
    EXPECT_EQ(m_pDoor->GetReaction(pMember), 10 + 0 + 5);

    // Party items: a member carrying the item in a slot.
    EXPECT_FALSE(m_pDoor->PartyHasItem(CResRef("DMSWORD")));
    EXPECT_FALSE(m_pDoor->UsePartyItemCharge(CResRef("DMSWORD"), 0, 1));
    // The item goes to the second member, so the search has to go on past a first member who lacks
    // it.
    pSecond->m_equipment.m_items[CGameSpriteEquipment::SLOT_MISC + 2]
        = new CItem(CResRef("DMSWORD"), 1, 0, 0, 0, 0);
    EXPECT_TRUE(m_pDoor->PartyHasItem(CResRef("DMSWORD")));
    Messages().clear();
    // Ability 1 and amount 2 differ so that swapped arguments would show in the message.
    EXPECT_TRUE(m_pDoor->UsePartyItemCharge(CResRef("DMSWORD"), 1, 2));
    ASSERT_EQ(Messages().size(), 1u);
    const CMessageUseItemCharge& use = static_cast<const CMessageUseItemCharge&>(*Messages().front());
    EXPECT_EQ(use.m_targetId, pSecond->m_id);
    EXPECT_EQ(use.m_sourceId, m_pDoor->m_id);
    EXPECT_EQ(use.m_nSlot, CGameSpriteEquipment::SLOT_MISC + 2);
    EXPECT_EQ(use.m_nAbility, 1);
    EXPECT_EQ(use.m_nAmount, 2);

    // Party effects: each member its own copy; the caller's effect stays as it was.
    Messages().clear();
    // The effect is on the stack, so no message may take ownership of it; the pointer comparison
    // below checks that each one carries another object.
    CGameEffect effect;
    effect.m_effectId = 12;
    effect.m_param1 = 7;
    m_pDoor->ApplyEffectToParty(&effect);
    EXPECT_EQ(effect.m_effectId, 12u);
    EXPECT_EQ(effect.m_param1, 7);
    std::vector<LONG> aTargets;
    // A set of pointers: if both members shared one copy, its size would be 1 instead of 2.
    std::set<const CGameEffect*> aCopies;
    for (const std::unique_ptr<CMessage>& pMessage : Messages()) {
        // The subtype is checked before the static_cast, which does no check of its own.
        ASSERT_EQ(pMessage->GetMsgSubType(), CMessageAddEffect::SUBTYPE);
        const CMessageAddEffect& add = static_cast<const CMessageAddEffect&>(*pMessage);
        ASSERT_NE(add.m_pEffect, nullptr);
        EXPECT_NE(add.m_pEffect, &effect);
        EXPECT_EQ(add.m_pEffect->m_param1, 7);
        aCopies.insert(add.m_pEffect);
        aTargets.push_back(add.m_targetId);
    }
    // The order counts too: the messages follow the order in which the members joined the party.
    EXPECT_EQ(aTargets, (std::vector<LONG> { pMember->m_id, pSecond->m_id }));
    EXPECT_EQ(aCopies.size(), 2u);
}

} // namespace
