// CGameAIBase: the party gold actions and the timer variable actions.
#include <memory>

#include "StatusFamilyBed.h"

#include "CMessagePartyGold.h"
#include "CMessageSetVariable.h"
#include "CTavrelTessel.h"
#include "CVariable.h"
#include "CVariableHash.h"

using namespace StatusFamily;

namespace {

class CGameAIBaseGoldTest : public CBed {
protected:
    void SetUp() override
    {
        CBed::SetUp();
        m_pCreature = Creature(CPoint(100, 100));
        const CPoint ptDoor(200, 100);
        m_pDoor = Object(CGameObject::TYPE_DOOR, &ptDoor);
        m_pContainer = Object(CGameObject::TYPE_CONTAINER, &ptDoor);
        Messages().clear();
    }

    static std::vector<std::unique_ptr<CMessage>>& Messages()
    {
        return g_pTavrelTessel->m_cMessageHandler.m_lMessages;
    }

    // Runs one action on the object through the dispatcher.
    static SHORT Run(CGameAIBase* pObject, SHORT nId, LONG n, const char* sz1 = "", const char* sz2 = "")
    {
        CAIAction action(nId);
        action.m_specificID = n;
        action.m_string1 = sz1;
        action.m_string2 = sz2;
        pObject->SetCurrAction(action);
        return pObject->ExecuteAction();
    }

    // The one party-gold message queued since the last look, its amount (and the queue emptied).
    LONG GoldSent()
    {
        const CMessagePartyGold* pGold = nullptr;
        INT nGold = 0;
        for (const auto& pMessage : Messages()) {
            if (const auto* p = dynamic_cast<const CMessagePartyGold*>(pMessage.get())) {
                pGold = p;
                nGold++;
            }
        }
        EXPECT_EQ(nGold, 1);
        EXPECT_NE(pGold, nullptr);
        const LONG nAmount = pGold != nullptr ? pGold->m_nAmount : 0x7FFFFFFF;
        if (pGold != nullptr) {
            EXPECT_EQ(pGold->m_nMode, 1);
            EXPECT_EQ(pGold->m_bFeedback, 1);
        }
        Messages().clear();
        return nAmount;
    }

    static void SetGold(CGameSprite* pSprite, DWORD nGold)
    {
        pSprite->m_baseStats.m_gold = nGold;
        pSprite->GetActiveStats()->m_nGold = nGold;
    }

    CGameSprite* m_pCreature = nullptr;
    CTestObject* m_pDoor = nullptr;
    CTestObject* m_pContainer = nullptr;
};

TEST_F(CGameAIBaseGoldTest, GoldMovesBetweenThePurseAndTheActingObject)
{
    Game().m_gameSave.m_nPartyGold = 200;
    SetGold(m_pCreature, 30);
    CVariable variable;
    memcpy(variable.m_name, "PAY", 3);
    variable.m_nValue = 70;
    ASSERT_TRUE(Game().m_variables.AddKey(variable));

    // 117: at most what the purse holds; the creature receives it.
    EXPECT_EQ(Run(m_pCreature, 117, 500), -1);
    EXPECT_EQ(GoldSent(), -200);
    EXPECT_EQ(m_pCreature->m_baseStats.m_gold, 230u);
    EXPECT_EQ(m_pCreature->GetActiveStats()->m_nGold, 230u);
    // 117 by a door: nobody receives it.
    EXPECT_EQ(Run(m_pDoor, 117, 50), -1);
    EXPECT_EQ(GoldSent(), -50);
    // 118: at most what the creature holds.
    SetGold(m_pCreature, 30);
    EXPECT_EQ(Run(m_pCreature, 118, 100), -1);
    EXPECT_EQ(GoldSent(), 30);
    EXPECT_EQ(m_pCreature->m_baseStats.m_gold, 0u);
    EXPECT_EQ(m_pCreature->GetActiveStats()->m_nGold, 0u);
    // 118 by an object that is no creature acts as 171.
    EXPECT_EQ(Run(m_pDoor, 118, 100), -1);
    EXPECT_EQ(GoldSent(), 100);
    SetGold(m_pCreature, 5);
    EXPECT_EQ(Run(m_pCreature, 171, 50), -1);
    EXPECT_EQ(GoldSent(), 50);
    EXPECT_EQ(m_pCreature->m_baseStats.m_gold, 5u);
    // 141: a variable's value, scope and name upper-cased; LOCALS of a container and an area not
    // loaded give 0 (a message is still sent).
    SetGold(m_pCreature, 100);
    EXPECT_EQ(Run(m_pCreature, 141, 0, "pay", "global"), -1);
    EXPECT_EQ(GoldSent(), 70);
    EXPECT_EQ(m_pCreature->m_baseStats.m_gold, 30u);
    EXPECT_EQ(Run(m_pContainer, 141, 0, "PAY", "LOCALS"), -1);
    EXPECT_EQ(GoldSent(), 0);
    EXPECT_EQ(Run(m_pContainer, 141, 0, "PAY", "ZZNONE"), -1);
    EXPECT_EQ(GoldSent(), 0);
}

TEST_F(CGameAIBaseGoldTest, TimerVariables)
{
    Game().m_worldTime.m_gameTime = 1000;
    Game().m_nRealTime = 40;
    auto sent = [&](const char* szScope, const char* szName, LONG nValue) {
        const CMessageSetVariable* pSet = nullptr;
        for (const auto& pMessage : Messages()) {
            if (const auto* p = dynamic_cast<const CMessageSetVariable*>(pMessage.get())) {
                EXPECT_EQ(pSet, nullptr) << "one message";
                pSet = p;
            }
        }
        ASSERT_NE(pSet, nullptr);
        EXPECT_EQ(pSet->m_sScope, CString(szScope));
        EXPECT_EQ(pSet->m_sName, CString(szName));
        EXPECT_EQ(pSet->m_nValue, nValue);
        Messages().clear();
    };

    EXPECT_EQ(Run(m_pDoor, 115, 10, "GLOBALmytimer"), -1);
    CVariable* pTimer = Game().m_variables.FindKey("MYTIMER");
    ASSERT_NE(pTimer, nullptr);
    EXPECT_EQ(pTimer->m_nValue, 1150);
    sent("GLOBAL", "MYTIMER", 1150);

    // The real-time counter; an existing variable is overwritten.
    EXPECT_EQ(Run(m_pDoor, 268, 2, "GLOBALMYTIMER"), -1);
    EXPECT_EQ(Game().m_variables.FindKey("MYTIMER")->m_nValue, 70);
    sent("GLOBAL", "MYTIMER", 70);

    // MYAREA travels under the area's own name.
    EXPECT_EQ(Run(m_pCreature, 115, 1, "MYAREAWAIT"), -1);
    ASSERT_NE(m_bed.Area().m_variables.FindKey("WAIT"), nullptr);
    EXPECT_EQ(m_bed.Area().m_variables.FindKey("WAIT")->m_nValue, 1015);
    sent(CreatureTestBed::AREA, "WAIT", 1015);

    // LOCALS of a door and an area not loaded: nothing stored, nothing sent.
    EXPECT_EQ(Run(m_pDoor, 115, 1, "LOCALSWAIT"), -1);
    EXPECT_EQ(Run(m_pDoor, 115, 1, "ZZNONEWAIT"), -1);
    for (const auto& pMessage : Messages()) {
        EXPECT_EQ(dynamic_cast<const CMessageSetVariable*>(pMessage.get()), nullptr);
    }
    // LOCALS of a creature.
    EXPECT_EQ(Run(m_pCreature, 115, 3, "LOCALSWAIT"), -1);
    EXPECT_EQ(m_pCreature->m_pLocalVariables->FindKey("WAIT")->m_nValue, 1045);
    Messages().clear();

    // The sum is taken in 64 bits and kept as its low 32 bits.
    EXPECT_EQ(Run(m_pDoor, 115, 0x7FFFFFFF, "GLOBALFAR"), -1);
    const LONGLONG nSum = 0x7FFFFFFFLL * 15 + 1000;
    EXPECT_EQ(Game().m_variables.FindKey("FAR")->m_nValue, static_cast<LONG>(static_cast<DWORD>(nSum)));
    Messages().clear();
}

} // namespace
