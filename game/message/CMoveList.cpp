// CMoveList (see the header).
#include "CMoveList.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CStandInLog.h"

void CMoveList::Add(CMoveListEntry* pEntry)
{
    if (pEntry == nullptr) {
        return;
    }
    for (size_t n = 0; n < m_aEntries.size();) {
        if (m_aEntries[n]->m_objectId == pEntry->m_objectId) {
            delete m_aEntries[n];
            m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            n++;
        }
    }
    m_aEntries.push_back(pEntry);
}

void CMoveList::Clear()
{
    for (CMoveListEntry* pEntry : m_aEntries) {
        delete pEntry;
    }
    m_aEntries.clear();
}

const CMoveListEntry* CMoveList::Find(LONG objectId) const
{
    for (const CMoveListEntry* pEntry : m_aEntries) {
        if (pEntry->m_objectId == objectId) {
            return pEntry;
        }
    }
    return nullptr;
}

BOOL CMoveList::PlaceEntry(COmnGame* pGame, CGameArea* pArea, const CMoveListEntry& entry)
{
    if (pGame == nullptr || pArea == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    BYTE result;
    do {
        result = objects.GetDeny(entry.m_objectId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    if (result != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    // Only creatures travel; a creature that stands in an area again (placed by other means
    // meanwhile) keeps its place, and its entry is spent.
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE && pObject->GetArea() == nullptr) {
        static_cast<CGameSprite*>(pObject)->PlaceInArea(pArea, entry.m_position, entry.m_facing);
    }
    objects.ReleaseDeny(entry.m_objectId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

void CMoveList::Update(COmnGame* pGame)
{
    // Entries taken out during the pass are dealt with after it, so that the pass never walks a
    // list that placing a creature changes.
    std::vector<CMoveListEntry*> aDue;
    for (size_t n = 0; n < m_aEntries.size();) {
        CMoveListEntry* pEntry = m_aEntries[n];
        if (pEntry->m_delay > 0) {
            pEntry->m_delay--;
        }
        if (pEntry->m_delay < 1) {
            aDue.push_back(pEntry);
            m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            n++;
        }
    }
    for (CMoveListEntry* pEntry : aDue) {
        CGameArea* pArea = pGame != nullptr ? pGame->GetArea(pEntry->m_areaResRef.GetResRefStr()) : nullptr;
        if (pArea != nullptr) {
            // A creature that is gone loses its move.
            PlaceEntry(pGame, pArea, *pEntry);
            delete pEntry;
        } else if (pGame != nullptr && &pGame->m_cMoveList != this) {
            pGame->m_cMoveList.Add(pEntry);
        } else {
            delete pEntry;
        }
    }
}

void CMoveList::MoveObjectsToArea(CGameArea* pArea)
{
    if (pArea == nullptr) {
        return;
    }
    COmnGame* pGame = pArea->m_pGame;
    std::vector<CMoveListEntry*> aMine;
    for (size_t n = 0; n < m_aEntries.size();) {
        if (m_aEntries[n]->m_areaResRef == pArea->m_resRef) {
            aMine.push_back(m_aEntries[n]);
            m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            n++;
        }
    }
    for (CMoveListEntry* pEntry : aMine) {
        if (PlaceEntry(pGame, pArea, *pEntry)) {
            delete pEntry;
        } else {
            // Its creature cannot be reached now: the entry waits on (until the list is cleared).
            m_aEntries.push_back(pEntry);
        }
    }
}

void CMoveList::ToEffects(CGameArea* pArea)
{
    CStandInLog::Add("CMoveList::ToEffects %s", pArea != nullptr ? pArea->m_resRef.GetTerminated().c_str() : "(none)");
}

void CMoveList::ClearSaveFlags() { CStandInLog::Add("CMoveList::ClearSaveFlags"); }
