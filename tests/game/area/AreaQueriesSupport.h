// Shared set-up of the area query and light tests: a game object over a rule set, one area of
// that game, and objects placed straight onto the area's lists (in the order given, which the
// tests choose as the list order the area would keep).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "RuleSetBuilder.h"

class AreaQueriesFixture : public ::testing::Test {
protected:
    // Tables the game needs before Build (name, text).
    virtual void AddTables(RuleSetBuilder& /*set*/) { }

    void SetUp() override
    {
        AddTables(m_set);
        m_pGame = &m_set.Build();
        m_pArea = std::make_unique<CGameArea>(0);
        m_pArea->m_pGame = m_pGame;
    }

    void TearDown() override
    {
        for (auto& pObject : m_aObjects) {
            pObject->m_pArea = nullptr;
            pObject->m_posVertList = nullptr;
            CGameObject* pOut = nullptr;
            m_pGame->m_cObjectArray.Delete(pObject->m_id, CGameObjectArray::THREAD_ASYNCH, &pOut, -1);
        }
        m_aObjects.clear();
        m_pArea.reset();
    }

    static void* Value(LONG id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
    static LONG IdOf(void* p) { return static_cast<LONG>(reinterpret_cast<intptr_t>(p)); }

    CPtrList& List(BYTE listType)
    {
        return listType == CGameObject::LIST_FRONT ? m_pArea->m_lVertSort
            : listType == CGameObject::LIST_BACK   ? m_pArea->m_lVertSortBack
                                                   : m_pArea->m_lVertSortTop;
    }

    // Registers the object, puts it at (x, y) and appends it to the list.
    template <class T> T* Place(std::unique_ptr<T> pObject, LONG x, LONG y, BYTE listType = CGameObject::LIST_FRONT)
    {
        T* p = pObject.get();
        // The area objects of later kinds register themselves when they are built.
        if (p->m_id == CGameObjectArray::INVALID_INDEX) {
            EXPECT_EQ(m_pGame->m_cObjectArray.Add(&p->m_id, p, -1), CGameObjectArray::SUCCESS);
        }
        p->m_pos = CPoint(x, y);
        p->m_pArea = m_pArea.get();
        p->m_listType = listType;
        p->SetVertListPos(List(listType).AddTail(Value(p->m_id)));
        m_aObjects.push_back(std::move(pObject));
        return p;
    }

    CGameSprite* Creature(LONG x, LONG y, BYTE listType = CGameObject::LIST_FRONT)
    {
        return Place(std::make_unique<CGameSprite>(), x, y, listType);
    }

    // A plain object of a type code (containers and the like).
    CGameObject* Thing(BYTE objectType, LONG x, LONG y, BYTE listType = CGameObject::LIST_FRONT)
    {
        auto pObject = std::make_unique<CGameObject>();
        pObject->m_objectType = objectType;
        return Place(std::move(pObject), x, y, listType);
    }

    static std::vector<LONG> Ids(const CPtrList& list)
    {
        std::vector<LONG> a;
        POSITION pos = list.GetHeadPosition();
        while (pos != nullptr) {
            a.push_back(IdOf(list.GetNext(pos)));
        }
        return a;
    }

    RuleSetBuilder m_set;
    COmnGame* m_pGame = nullptr;
    std::unique_ptr<CGameArea> m_pArea;
    std::vector<std::unique_ptr<CGameObject>> m_aObjects;
    // A sight table that sees through everything.
    BYTE m_terrain[16] = { 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5 };
    // The filter that matches every object.
    CAIObjectType m_anyone { 0, 0, 0, 0, 0, 0, 0, -1 };
};
