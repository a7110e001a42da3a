// StatusFamilyBed: the fixture of the status-trigger family tests: the creature test bed with the
// item presets, a helper that asks one object a trigger about another, and a scripted object of a
// chosen type (a door, a container, a region-like object) that can be told not to see invisible
// creatures.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CAITrigger.h"
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CVariable.h"
#include "CVariableHash.h"
#include "CreatureTestBed.h"
#include "ItemPresets.h"

namespace StatusFamily {

constexpr WORD ANIMATION = 0x7F01;

class CTestObject : public CGameAIBase {
public:
    explicit CTestObject(BYTE nType) { m_objectType = nType; }
    BOOL GetCanSeeInvisible() override { return m_bSeesInvisible; }
    BOOL m_bSeesInvisible = TRUE;
};

// A specifier already resolved to one object: its AI type with its instance id (a missing object:
// an id that names nothing).
inline CAIObjectType Named(CGameObject* pObject)
{
    CAIObjectType type(CAIObjectType::ANYONE);
    if (pObject != nullptr) {
        type = pObject->GetAIType();
    }
    type.m_instanceId = pObject != nullptr ? pObject->GetId() : 0x7FFF0000;
    return type;
}

// Enters an object into its area's table of named objects.
inline void NameInArea(CGameArea& area, CGameObject* pObject, const char* szName)
{
    pObject->GetAIType().SetName(szName);
    CVariable record;
    for (size_t n = 0; szName[n] != 0 && n < sizeof(record.m_name); n++) {
        record.m_name[n] = szName[n];
    }
    record.m_nValue = pObject->GetId();
    EXPECT_TRUE(area.m_namedObjects.AddKey(record));
}

// One row: who asks, the trigger, about whom, the answer.
struct SCase {
    const char* szWhat;
    CGameAIBase* pAsker;
    SHORT nId;
    CAIObjectType about;
    LONG n;
    LONG n2;
    const char* sz1;
    BOOL bExpected;
};

class CBed : public ::testing::Test {
protected:
    void SetUp() override
    {
        ItemPresets::RecordAll(m_bed.Set());
        m_bed.Build();
        m_bed.SetClock(FALSE);
    }

    CGameSprite* Creature(const CPoint& pt, BYTE nEA = 128, BOOL bParty = FALSE)
    {
        CCreWriter::SCreature cre = CreatureTestBed::Creature(ANIMATION);
        cre.nEnemyAlly = nEA;
        CGameSprite* pSprite = bParty ? m_bed.AddPartyMember(cre, pt) : m_bed.AddCreature(cre, pt);
        EXPECT_NE(pSprite, nullptr);
        return pSprite;
    }

    CTestObject* Object(BYTE nType, const CPoint* pAt)
    {
        CTestObject* pObject = new CTestObject(nType);
        LONG id = CGameObjectArray::INVALID_INDEX;
        EXPECT_EQ(Game().m_cObjectArray.Add(&id, pObject, -1), CGameObjectArray::SUCCESS);
        if (pAt != nullptr) {
            pObject->AddToArea(&m_bed.Area(), *pAt, 0, CGameObject::LIST_FRONT);
            m_bed.Area().UpdateVertLists();
        }
        return pObject;
    }

    static BOOL Ask(CGameAIBase* pAsker, SHORT nId, const CAIObjectType& about, LONG n, LONG n2 = 0,
        const char* sz1 = "")
    {
        CAITrigger trigger(nId, about, n);
        trigger.m_specificID2 = n2;
        trigger.m_string1 = sz1;
        const BOOL bAnswer = pAsker->EvaluateStatusTrigger(trigger) != FALSE;
        // The script's trigger is never changed by the answer.
        EXPECT_EQ(trigger.m_triggerCause.m_instanceId, about.m_instanceId);
        return bAnswer;
    }

    void RunTable(const std::vector<SCase>& aCases)
    {
        for (const SCase& c : aCases) {
            EXPECT_EQ(Ask(c.pAsker, c.nId, c.about, c.n, c.n2, c.sz1), c.bExpected) << c.szWhat;
        }
    }

    COmnGame& Game() { return m_bed.Game(); }

    CreatureTestBed m_bed;
};

} // namespace StatusFamily
