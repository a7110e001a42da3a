// What the fuzz targets over the creature test bed share: a failed check of the bed's builders
// ends the run, the object table's live entries, and the removal of the objects an input made.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CreatureTestBed.h"
#include "FuzzCheck.h"

// A failed check of the test bed's builders ends the run: a fixture that did not build would make
// every later input meaningless.
class CFuzzAbortOnFailure : public ::testing::EmptyTestEventListener {
public:
    void OnTestPartResult(const ::testing::TestPartResult& result) override
    {
        if (result.failed()) {
            fprintf(stderr, "the fuzz fixture failed at %s:%d: %s\n",
                result.file_name() != nullptr ? result.file_name() : "?", result.line_number(),
                result.message());
            abort();
        }
    }
};

using FuzzObjectList = std::vector<std::pair<SHORT, CGameObject*>>;

// The object table's live entries: (index, object).
inline FuzzObjectList ReadObjects(COmnGame& game)
{
    FuzzObjectList aObjects;
    CGameObjectArray& objects = game.m_cObjectArray;
    for (SHORT n = 0; n <= objects.m_nArrayLast.load() && n < objects.m_nArraySize; n++) {
        CGameObject* pObject = objects.m_pArray[n].m_pObject.load();
        // A freed entry keeps its last object but no check id.
        if (pObject != nullptr && objects.m_pArray[n].m_nCheckId.load() != -1) {
            aObjects.emplace_back(n, pObject);
        }
    }
    return aObjects;
}

inline bool InBaseline(const FuzzObjectList& baseline, const std::pair<SHORT, CGameObject*>& entry)
{
    return std::find(baseline.begin(), baseline.end(), entry) != baseline.end();
}

// Takes every object that is not in the baseline out of its area and the table and deletes it
// (an object that deletes itself on leaving its area is left to do so).
inline void RemoveNewObjects(COmnGame& game, const FuzzObjectList& baseline)
{
    for (;;) {
        const FuzzObjectList now = ReadObjects(game);
        auto it = now.begin();
        while (it != now.end() && InBaseline(baseline, *it)) {
            ++it;
        }
        if (it == now.end()) {
            return;
        }
        CGameObject* pObject = it->second;
        const LONG id = pObject->m_id;
        if (pObject->m_pArea != nullptr) {
            pObject->RemoveFromArea();
        }
        CGameObject* pOut = nullptr;
        if (game.m_cObjectArray.Delete(id, CGameObjectArray::THREAD_ASYNCH, &pOut, -1)
            == CGameObjectArray::SUCCESS) {
            Check(pOut == pObject);
            delete pObject;
        }
    }
}

// The ids of the objects that are not in the baseline.
inline std::vector<LONG> NewObjectIds(COmnGame& game, const FuzzObjectList& baseline)
{
    std::vector<LONG> aIds;
    for (const auto& entry : ReadObjects(game)) {
        if (!InBaseline(baseline, entry)) {
            aIds.push_back(entry.second->m_id);
        }
    }
    return aIds;
}

// The object of the id while the table holds it (game-loop thread), else null.
inline CGameObject* FindObject(COmnGame& game, LONG id)
{
    CGameObject* pObject = nullptr;
    if (game.m_cObjectArray.GetShare(id, CGameObjectArray::THREAD_ASYNCH, &pObject, -1)
        != CGameObjectArray::SUCCESS) {
        return nullptr;
    }
    game.m_cObjectArray.ReleaseShare(id, CGameObjectArray::THREAD_ASYNCH, -1);
    return pObject;
}

// One tick of the objects an input placed: each one not in the baseline is updated once (after
// fnBefore, when given, has seen it); an update may remove it or another one. False when there
// was none.
inline bool UpdateNewObjects(COmnGame& game, const FuzzObjectList& baseline,
    const std::function<void(CGameObject*)>& fnBefore = nullptr)
{
    const std::vector<LONG> aIds = NewObjectIds(game, baseline);
    for (LONG id : aIds) {
        CGameObject* pObject = FindObject(game, id);
        if (pObject != nullptr) {
            if (fnBefore) {
                fnBefore(pObject);
            }
            pObject->AIUpdate();
        }
    }
    return !aIds.empty();
}

// The object table hands out at most 32,767 ids between two clean-ups; each input takes a few, so
// a target builds its test bed again once this answers true.
inline bool FuzzBedIdsRunOut(CreatureTestBed& bed)
{
    constexpr SHORT CHECK_IDS_KEPT = 0x7F00;
    return bed.Game().m_cObjectArray.m_nNextCheckId.load() >= CHECK_IDS_KEPT;
}
