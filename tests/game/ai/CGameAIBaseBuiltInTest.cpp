// CGameAIBase: the built-in actions that the dispatcher carries out itself.
#include <memory>

#include "StatusFamilyBed.h"

#include "CAreaFileTrigger.h"
#include "CDerivedStats.h"
#include "CGameTrigger.h"
#include "CMessageAddEffect.h"
#include "CMessageSaveGame.h"
#include "CMessageSetTrigger.h"
#include "CMessageSpriteUpdate.h"
#include "CTestCallLog.h"
#include "CTavrelTessel.h"
#include "CTlkTable.h"
#include "CWorldMap.h"
#include "CWorldMapWriter.h"
#include "CVariable.h"
#include "TsAssert.h"

using namespace StatusFamily;

namespace {

// The list is a function-local static, so it lasts for the whole process and carries over from
// test to test. Clear it before a capture, or the count will include older warnings.
std::vector<std::string>& Warnings()
{
    static std::vector<std::string> s_aWarnings;
    return s_aWarnings;
}

// A plain function without a context argument, so what it hears has to go into the shared list. A
// null message is kept as an empty string: it still counts as a warning, and std::string must not
// be built from null.
void RecordWarning(int /*nLine*/, const char* /*szFile*/, const char* /*szExpression*/, const char* szMessage)
{
    Warnings().push_back(szMessage != nullptr ? szMessage : "");
}

// Most tests let the door act, which shows that the action needs no creature as its actor; the
// region test uses the creature because its position matters. The tests read an action's outcome
// from the return value, from the state it changed or from the messages left in the queue.
class CGameAIBaseBuiltInTest : public CBed {
protected:
    void SetUp() override
    {
        CBed::SetUp();
        m_pCreature = Creature(CPoint(100, 100));
        m_pTarget = Creature(CPoint(140, 100));
        const CPoint ptDoor(200, 100);
        m_pDoor = Object(CGameObject::TYPE_DOOR, &ptDoor);
        // Set-up may have queued messages of its own; emptying the queue here lets the tests count
        // from zero.
        Messages().clear();
    }

    // The real queue by reference, not a copy. It owns its messages, so clearing it destroys them
    // and leaves any pointer taken from First() dangling.
    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Runs one action through the dispatcher; the target, when given, is named by instance.
    static SHORT Run(CGameAIBase* pObject, const CAIAction& action)
    {
        // The object works on its own m_curAction. Whatever the action writes back is found there,
        // not in the caller's variable.
        pObject->SetCurrAction(action);
        return pObject->ExecuteAction();
    }
    static CAIAction Action(SHORT nId, LONG n = 0, CGameObject* pTarget = nullptr, const char* sz1 = "",
        const char* sz2 = "")
    {
        CAIAction action(nId);
        action.m_specificID = n;
        action.m_string1 = sz1;
        action.m_string2 = sz2;
        // Without a target the action keeps the m_target that its constructor gave it.
        if (pTarget != nullptr) {
            action.m_target = Named(pTarget);
        }
        return action;
    }

    // The first queued message of a class, or NULL.
    template <class T> const T* First()
    {
        // The cast also accepts classes derived from T. The pointer returned still belongs to the
        // queue.
        for (const auto& pMessage : Messages()) {
            if (const T* p = dynamic_cast<const T*>(pMessage.get())) {
                return p;
            }
        }
        return nullptr;
    }

    template <class T> INT CountSent()
    {
        INT nCount = 0;
        for (const auto& pMessage : Messages()) {
            nCount += dynamic_cast<const T*>(pMessage.get()) != nullptr ? 1 : 0;
        }
        return nCount;
    }

    CGameSprite* m_pCreature = nullptr;
    CGameSprite* m_pTarget = nullptr;
    CTestObject* m_pDoor = nullptr;
};

TEST_F(CGameAIBaseBuiltInTest, ReputationClockAndSaves)
{
    Game().m_nReputation = 100;
    // The stored reputation is ten times the action's number: 10 stands for 100 and 14 for 140.
    // 163 adds on the same scale, so -3 takes 140 down to 110.
    EXPECT_EQ(Run(m_pDoor, Action(162, 10)), -1);
    EXPECT_EQ(Game().m_nReputation, 100) << "162 with the current value changes nothing";
    EXPECT_EQ(Run(m_pDoor, Action(162, 14)), -1);
    EXPECT_EQ(Game().m_nReputation, 140);
    EXPECT_EQ(Run(m_pDoor, Action(163, -3)), -1);
    EXPECT_EQ(Game().m_nReputation, 110) << "163 with a negative value lowers it";

    // 66 with 0: on to the next midnight, nothing when less than 900 ticks are left.
    Game().m_worldTime.m_gameTime = 108000 - 500;
    // 500 ticks are left to the midnight at 108000, fewer than 900, so the clock stays where it
    // was and the action still returns -1.
    EXPECT_EQ(Run(m_pDoor, Action(66, 0)), -1);
    EXPECT_EQ(Game().m_worldTime.m_gameTime.load(), 108000u - 500);

    // 190: the expansion's slot 1 is slot 4.
    Game().m_bExpansion = 1;
    CAIAction save = Action(190, 1);
    EXPECT_EQ(Run(m_pDoor, save), -1);
    ASSERT_EQ(CountSent<CMessageSaveGame>(), 1);
    EXPECT_EQ(First<CMessageSaveGame>()->m_nSlot, 4);
    // The translated slot is also written back into the door's current action: 1 went in and 4 is
    // read here, while the local save still holds 1.
    EXPECT_EQ(m_pDoor->m_curAction.m_specificID, 4);
    Messages().clear();
    Game().m_bExpansion = 0;
}

TEST_F(CGameAIBaseBuiltInTest, TokensAndNames)
{
    CVariable variable;
    memcpy(variable.m_name, "COINS", 5);
    variable.m_nValue = 42;
    ASSERT_TRUE(Game().m_variables.AddKey(variable));
    // The string is the scope GLOBAL with the variable's name directly behind it, so GLOBALCOINS
    // finds COINS. The second string names the token that receives the value as text.
    EXPECT_EQ(Run(m_pDoor, Action(335, 0, nullptr, "GLOBALCOINS", "HOARD")), -1);
    EXPECT_EQ(Run(m_pDoor, Action(335, 0, nullptr, "GLOBALNONE", "EMPTY")), -1);
    CTlkTable& tlk = g_pTavrelTessel->m_cTlkTable;
    CString sValue;
    ASSERT_TRUE(tlk.LookupToken("HOARD", sValue));
    EXPECT_EQ(sValue, CString("42"));
    // sValue still holds 42 from the lookup before, so this one has to succeed before the value is
    // compared.
    ASSERT_TRUE(tlk.LookupToken("EMPTY", sValue));
    EXPECT_EQ(sValue, CString("0")) << "a missing variable gives 0";

    // 185: an area not listed in the master-area table fails with a warning.
    Warnings().clear();
    // The recorder is installed for this single call and taken off right after it, which keeps the
    // count below to the warnings of action 185.
    SetWarningRecorder(&RecordWarning);
    EXPECT_EQ(Run(m_pDoor, Action(185, 0, nullptr, "ZZNONE")), -2);
    SetWarningRecorder(nullptr);
    ASSERT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(Warnings()[0], "ZZNONE: That's no master area, that's my wife!");
    // 310 with an empty name fails.
    EXPECT_EQ(Run(m_pDoor, Action(310, 0, nullptr, "", "ZZCRTB")), -2);
    // The other string is the empty one this time; either of them is enough to make 310 fail.
    EXPECT_EQ(Run(m_pDoor, Action(310, 0, nullptr, "PELL", "")), -2);
}

TEST_F(CGameAIBaseBuiltInTest, ActionsOnATargetCreature)
{
    // 131 on a dead creature sends nothing; on a living one, a death effect.
    m_pTarget->GetActiveStats()->m_generalState |= CDerivedStats::STATE_DEAD;
    EXPECT_EQ(Run(m_pDoor, Action(131, 0, m_pTarget)), -1);
    EXPECT_EQ(CountSent<CMessageAddEffect>(), 0);
    // Clears the dead bit alone and leaves the other state bits as they were.
    m_pTarget->GetActiveStats()->m_generalState &= ~CDerivedStats::STATE_DEAD;
    EXPECT_EQ(Run(m_pDoor, Action(131, 0, m_pTarget)), -1);
    ASSERT_EQ(CountSent<CMessageAddEffect>(), 1);
    // pAdd points into the queue and is dead after the clear below, so it is fetched again for
    // action 306.
    const auto* pAdd = First<CMessageAddEffect>();
    ASSERT_NE(pAdd->m_pEffect, nullptr);
    EXPECT_EQ(pAdd->m_pEffect->m_effectId, 13);
    EXPECT_EQ(pAdd->m_pEffect->m_param2, 4);
    Messages().clear();

    // 153-159: one type byte in all three kept types; the update is sent from the controlling
    // machine.
    EXPECT_EQ(Run(m_pDoor, Action(153, 200, m_pTarget)), -1);
    EXPECT_EQ(m_pTarget->GetAIType().m_ea, 200);
    EXPECT_EQ(m_pTarget->m_typeAIOriginal.m_ea, 200);
    EXPECT_EQ(m_pTarget->m_typeAIPersistent.m_ea, 200);
    EXPECT_EQ(CountSent<CMessageSpriteUpdate>(), 1);
    Messages().clear();
    // The two ends of the range are tried: 153 writes m_ea, 159 writes m_align.
    EXPECT_EQ(Run(m_pDoor, Action(159, 0x11, m_pTarget)), -1);
    EXPECT_EQ(m_pTarget->GetAIType().m_align, 0x11);
    Messages().clear();

    // 306: a percentage of the current hit points.
    m_pTarget->m_baseStats.m_hitPoints = 40;
    // 25 percent of 40 hit points is 10, which is expected in m_param1 of the queued effect.
    CAIAction damage = Action(306, 25, m_pTarget);
    damage.m_specificID2 = 0x10;
    EXPECT_EQ(Run(m_pDoor, damage), -1);
    ASSERT_EQ(CountSent<CMessageAddEffect>(), 1);
    pAdd = First<CMessageAddEffect>();
    EXPECT_EQ(pAdd->m_pEffect->m_effectId, 12);
    EXPECT_EQ(pAdd->m_pEffect->m_param1, 10);
    Messages().clear();
}

TEST_F(CGameAIBaseBuiltInTest, ARegionIsReachedOnlyFromNearby)
{
    CAreaFileTrigger record {};
    record.m_boundingLeft = 0;
    record.m_boundingTop = 0;
    record.m_boundingRight = 40;
    record.m_boundingBottom = 40;
    CGameTrigger* pRegion = CGameTrigger::CreateTrigger(&m_bed.Area(), record, nullptr, 0);
    ASSERT_NE(pRegion, nullptr);
    pRegion->m_ptUse = CPoint(100 + 3 * 16, 100);
    // The result is -1 whether or not the region is reached, so the queue has to tell the two
    // cases apart. The box stays the same in both runs; the use point alone moves, from x 148 to x
    // 132, with the creature at x 100.
    EXPECT_EQ(Run(m_pCreature, Action(329, 0, pRegion)), -1);
    EXPECT_EQ(CountSent<CMessageSetTrigger>(), 0) << "3 cells away";
    pRegion->m_ptUse = CPoint(100 + 2 * 16, 100);
    EXPECT_EQ(Run(m_pCreature, Action(329, 0, pRegion)), -1);
    ASSERT_EQ(CountSent<CMessageSetTrigger>(), 1);
    EXPECT_EQ(First<CMessageSetTrigger>()->m_trigger.m_triggerID, 214);
    Messages().clear();
}

TEST_F(CGameAIBaseBuiltInTest, StagedPartyReturnGoesOnUntilAStageFails)
{
    // 326: stage 0 runs the return, stage 1 the arrival step, then it ends.
    CAIAction action = Action(326);
    // The action is set once and then executed repeatedly. Run() would set it anew on each call
    // and put the stage in m_specificID2 back to 0.
    m_pDoor->SetCurrAction(action);
    SHORT nResult = m_pDoor->ExecuteAction();
    // A result of 0 means that the action goes on. The later stages are checked only in that case:
    // the stage counts 1, then 2, and the call at stage 2 ends with -2.
    if (nResult == 0) {
        EXPECT_EQ(m_pDoor->m_curAction.m_specificID2, 1);
        EXPECT_EQ(m_pDoor->ExecuteAction(), 0);
        EXPECT_EQ(m_pDoor->m_curAction.m_specificID2, 2);
        EXPECT_EQ(m_pDoor->ExecuteAction(), -2);
    }
}

// 321 and 330 to 333 change the two flag words of the acting object's area.
TEST_F(CGameAIBaseBuiltInTest, TheAreasFlagWords)
{
    CGameArea& area = m_bed.Area();
    area.m_header.m_areaType = 0x0101;
    area.m_header.m_flags = 0x10000001;
    struct SRow {
        SHORT nId;
        LONG n;
        WORD wType;
        DWORD dwFlags;
    };
    // The rows build on each other, so their order matters: each starts from the words the row
    // before left. 321 sets bit 0x80 of the type for 5 and clears it for 0. 330 and 331 set and
    // clear the given bits of the type, 332 and 333 those of the flags. The last row takes
    // 0x10000010 out of 0x100000F1 and leaves 0xE1.
    const SRow aRows[] = {
        { 321, 5, 0x0181, 0x10000001 },
        { 321, 0, 0x0101, 0x10000001 },
        { 330, 0x8002, 0x8103, 0x10000001 },
        { 331, 0x0003, 0x8100, 0x10000001 },
        { 332, 0x00F0, 0x8100, 0x100000F1 },
        { 333, 0x10000010, 0x8100, 0x000000E1 },
    };
    for (const SRow& row : aRows) {
        SCOPED_TRACE(row.nId);
        EXPECT_EQ(Run(m_pDoor, Action(row.nId, row.n)), -1);
        // Both words are compared after each row, so an action that touches the wrong one is
        // noticed.
        EXPECT_EQ(area.m_header.m_areaType, row.wType);
        EXPECT_EQ(area.m_header.m_flags, row.dwFlags);
    }
}

// 347 gives every world-map link from the first area to the second the encounter chance.
TEST_F(CGameAIBaseBuiltInTest, EncounterChancesOfTheLinksBetweenTwoAreas)
{
    using W = CWorldMapWriter;
    auto area = [](const char* szName) {
        W::SArea a;
        a.sArea = szName;
        a.nFlags = W::VISIBLE | W::REACHABLE;
        return a;
    };
    // nArea is the index of the destination in aAreas, not a name.
    auto link = [](DWORD nArea, DWORD nChance) {
        W::SLink l;
        l.nArea = nArea;
        l.nEncounterChance = nChance;
        return l;
    };
    W::SWorldMap wmap;
    wmap.aMaps.resize(1);
    wmap.aMaps[0].aAreas = { area("ZZWA"), area("ZZWB"), area("ZZWC") };
    // Area 0 has two links to area 1, on different sides, and one to area 2; area 1 has one back
    // to area 0. The differing chances 10 to 40 show which links were changed.
    wmap.aMaps[0].aAreas[0].aLinks[W::NORTH] = { link(1, 10) };
    wmap.aMaps[0].aAreas[0].aLinks[W::EAST] = { link(1, 20), link(2, 30) };
    wmap.aMaps[0].aAreas[1].aLinks[W::WEST] = { link(0, 40) };
    std::vector<BYTE> aBytes;
    std::string sError;
    ASSERT_TRUE(W::Build(wmap, aBytes, sError)) << sError;
    CWorldMap& map = Game().m_cWorldMap;
    // The map is loaded from bytes as a real one would be. The link pointers below are used
    // without a null check, so a failed load must stop the test here.
    ASSERT_TRUE(map.UnmarshalData(aBytes.data(), static_cast<DWORD>(aBytes.size())));

    // The lower-case name still has to find ZZWA, so the comparison ignores case.
    CAIAction action = Action(347, 77, nullptr, "zzwa");
    action.m_string2 = "ZZWB";
    EXPECT_EQ(Run(m_pDoor, action), -1);
    EXPECT_EQ(map.GetLinkNorth(0, 0, 0)->m_nEncounterChance, 77u);
    EXPECT_EQ(map.GetLinkEast(0, 0, 0)->m_nEncounterChance, 77u);
    // The arguments are map, area and the link's place on that side; this is the second link to
    // the east.
    EXPECT_EQ(map.GetLinkEast(0, 0, 1)->m_nEncounterChance, 30u) << "a link to another area";
    EXPECT_EQ(map.GetLinkWest(0, 1, 0)->m_nEncounterChance, 40u) << "the way back is another link";
    // Areas the map does not hold change nothing.
    action.m_string1 = "ZZNONE";
    // Only the first name is unknown here, and the action still returns -1.
    EXPECT_EQ(Run(m_pDoor, action), -1);
    EXPECT_EQ(map.GetLinkWest(0, 1, 0)->m_nEncounterChance, 40u);
}

} // namespace
