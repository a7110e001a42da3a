// CMoveList (see the header).
#include "CMoveList.h"

#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "CGameEffect.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"

// Takes ownership of the entry and keeps at most one per creature: entries already held for the
// same id are deleted first, so the newest move wins. A null entry is ignored.
void CMoveList::Add(CMoveListEntry* pEntry)
{
    if (pEntry == nullptr) {
        return;
    }
    // The index stays put after an erase because the next entry slides into that slot: with
    // entries 0, 1 and 2, erasing 1 puts the old 2 at 1.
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

// The entries are owned through raw pointers, so each is deleted before the vector drops them.
void CMoveList::Clear()
{
    for (CMoveListEntry* pEntry : m_aEntries) {
        delete pEntry;
    }
    m_aEntries.clear();
}

// The pointer returned still belongs to the list and dies with its entry, for instance on an Add
// for the same id; null means no entry waits for that id.
const CMoveListEntry* CMoveList::Find(LONG objectId) const
{
    for (const CMoveListEntry* pEntry : m_aEntries) {
        if (pEntry->m_objectId == objectId) {
            return pEntry;
        }
    }
    return nullptr;
}

// Repeats the request while the object is merely held elsewhere (SHARED or DENIED), so another
// result than SUCCESS means the id cannot be had at all. Each SUCCESS must be paired with one
// ReleaseCreature.
BYTE CMoveList::DenyCreature(COmnGame* pGame, LONG objectId, CGameObject** ppObject)
{
    if (pGame == nullptr) {
        return CGameObjectArray::BAD_INDEX;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    BYTE result;
    do {
        result = objects.GetDeny(objectId, CGameObjectArray::THREAD_ASYNCH, ppObject, INFINITE);
    } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
    return result;
}

void CMoveList::ReleaseCreature(COmnGame* pGame, LONG objectId)
{
    pGame->GetObjectArray().ReleaseDeny(objectId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
}

// Finds out by taking the object and letting it go at once. A null game also answers TRUE, which
// is why the passes below test the game before asking; otherwise they would delete every entry.
BOOL CMoveList::IsGone(COmnGame* pGame, LONG objectId)
{
    CGameObject* pObject = nullptr;
    if (DenyCreature(pGame, objectId, &pObject) != CGameObjectArray::SUCCESS) {
        return TRUE;
    }
    ReleaseCreature(pGame, objectId);
    return FALSE;
}

// FALSE means the creature could not be taken. TRUE means the entry has been dealt with, even if
// nothing was placed. The entry remains the caller's to delete in both cases.
BOOL CMoveList::PlaceEntry(COmnGame* pGame, CGameArea* pArea, const CMoveListEntry& entry)
{
    if (pGame == nullptr || pArea == nullptr) {
        return FALSE;
    }
    CGameObject* pObject = nullptr;
    if (DenyCreature(pGame, entry.m_objectId, &pObject) != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    // Only creatures travel; a creature that stands in an area again (placed by other means
    // meanwhile) keeps its place, and its entry is spent.
    if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE && pObject->GetArea() == nullptr) {
        static_cast<CGameSprite*>(pObject)->PlaceInArea(pArea, entry.m_position, entry.m_facing);
    }
    ReleaseCreature(pGame, entry.m_objectId);
    return TRUE;
}

// Counts every entry down by one and handles those that reach zero. A delay of 3 goes 2, 1, 0 and
// falls due on the third call; a delay of 0 or 1 falls due on the first.
void CMoveList::Update(COmnGame* pGame)
{
    // Entries taken out during the pass are dealt with after it, so that the pass never walks a
    // list that placing a creature changes.
    std::vector<CMoveListEntry*> aDue;
    for (size_t n = 0; n < m_aEntries.size();) {
        CMoveListEntry* pEntry = m_aEntries[n];
        if (pGame != nullptr && IsGone(pGame, pEntry->m_objectId)) {
            // Its creature is gone: the id may name another object one day, so the entry goes now.
            delete pEntry;
            m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(n));
            continue;
        }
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
            PlaceEntry(pGame, pArea, *pEntry);
            // Deleted whatever PlaceEntry answered: a creature that vanished since the check above
            // is not tried again.
            delete pEntry;
        } else if (pGame != nullptr && &pGame->m_cMoveList != this) {
            // The target area was not found, so the entry moves to the game's own list, which now
            // owns it; Add replaces any entry waiting there for the same creature.
            // MoveObjectsToArea can pick it up from that list later.
            pGame->m_cMoveList.Add(pEntry);
        } else {
            // Reached without a game, or when this is already the game's own list and there is no
            // further list to hand the entry to.
            delete pEntry;
        }
    }
}

// Places the creatures waiting for this area at once, whatever delay they have left.
void CMoveList::MoveObjectsToArea(CGameArea* pArea)
{
    if (pArea == nullptr) {
        return;
    }
    COmnGame* pGame = pArea->m_pGame;
    // One pass over the whole list: the entries for this area are placed, and every entry whose
    // creature is gone is deleted (its id may name another object one day). Entries taken out are
    // placed after the pass, so that the pass never walks a list that placing a creature changes.
    std::vector<CMoveListEntry*> aMine;
    for (size_t n = 0; n < m_aEntries.size();) {
        CMoveListEntry* pEntry = m_aEntries[n];
        const BOOL bGone = pGame != nullptr && IsGone(pGame, pEntry->m_objectId);
        if (bGone || pEntry->m_areaResRef == pArea->m_resRef) {
            if (bGone) {
                delete pEntry;
            } else {
                aMine.push_back(pEntry);
            }
            m_aEntries.erase(m_aEntries.begin() + static_cast<std::ptrdiff_t>(n));
        } else {
            n++;
        }
    }
    for (CMoveListEntry* pEntry : aMine) {
        PlaceEntry(pGame, pArea, *pEntry);
        delete pEntry;
    }
}

// Writes each waiting move onto its creature as an effect carrying the delay, facing, area name
// and position. The entries themselves stay in the list, which ClearSaveFlags relies on to find
// the same creatures again.
void CMoveList::ToEffects(CGameArea* pArea)
{
    COmnGame* pGame = pArea != nullptr ? pArea->m_pGame : nullptr;
    if (pGame == nullptr) {
        pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    }
    if (pGame == nullptr || pArea == nullptr) {
        return;
    }
    ITEM_EFFECT record;
    CGameEffect::ClearItemEffect(&record, MOVE_TO_AREA_EFFECT);
    for (const CMoveListEntry* pEntry : m_aEntries) {
        record.param1 = pEntry->m_delay;
        record.param2 = pEntry->m_facing;
        pEntry->m_areaResRef.CopyToBytes(record.resource);
        record.timing = 1;
        // Built before the creature is taken, so the paths that do not attach it have to delete
        // it.
        CGameEffect* pEffect
            = CGameEffect::CreateEffect(&record, pEntry->m_position, pEntry->m_objectId, CPoint(-1, -1), -1);
        CGameObject* pObject = nullptr;
        if (DenyCreature(pGame, pEntry->m_objectId, &pObject) != CGameObjectArray::SUCCESS) {
            delete pEffect;
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            auto* pSprite = static_cast<CGameSprite*>(pObject);
            pSprite->m_baseStats.m_flags |= CGameSprite::CREATURE_FLAG_NOT_PLACED;
            void* pId = reinterpret_cast<void*>(static_cast<intptr_t>(pEntry->m_objectId));
            // The list holds ids stored as pointer values, not addresses; the lookup keeps an id
            // from being added twice.
            if (pArea->m_lSaveCreatures.Find(pId) == nullptr) {
                pArea->m_lSaveCreatures.AddTail(pId);
            }
            if (pEffect != nullptr) {
                pSprite->AddEffect(pEffect, 1, TRUE, FALSE);
            }
        } else {
            delete pEffect; // only creatures wait in move lists
        }
        ReleaseCreature(pGame, pEntry->m_objectId);
    }
}

// Takes back only the flag ToEffects set, so it must run while the entries are still listed. The
// area's list of creatures to save and the added effects are not touched here. Without a game
// DenyCreature fails for each entry and nothing changes.
void CMoveList::ClearSaveFlags()
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    for (const CMoveListEntry* pEntry : m_aEntries) {
        CGameObject* pObject = nullptr;
        if (DenyCreature(pGame, pEntry->m_objectId, &pObject) != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE) {
            static_cast<CGameSprite*>(pObject)->m_baseStats.m_flags &= ~CGameSprite::CREATURE_FLAG_NOT_PLACED;
        }
        ReleaseCreature(pGame, pEntry->m_objectId);
    }
}
