// CGameArea: timed visibility: sight points an effect places on the area for a span of game time.
//
// All records of an area share the visibility map's slot of TIMED_VISIBILITY_ID. Ending one
// record clears the slot's bit in a square around its point, which also clears tiles that other
// records light; UpdateTimedVisibility therefore reveals the remaining records again after one
// ended.
#include "CGameAIBase.h"
#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTimedVisibility.h"

namespace {

COmnGame* GameOf(CGameArea* pArea)
{
    if (pArea->m_pGame != nullptr) {
        return pArea->m_pGame;
    }
    return (g_pTavrelTessel != nullptr) ? g_pTavrelTessel->GetObjectGame() : nullptr;
}

LONGLONG GameTime(CGameArea* pArea)
{
    COmnGame* pGame = GameOf(pArea);
    return (pGame != nullptr) ? static_cast<LONGLONG>(pGame->m_worldTime.m_gameTime) : 0;
}

} // namespace

void CGameArea::AddTimedVisibility(CGameAIBase* pObject, CPoint pos, LONG duration)
{
    if (pObject == nullptr) {
        return;
    }
    // TEMPORARY (replaced by a later issue: multiplayer messages): in a session the controlling
    // machine announces the point to the others with CMessageAreaCreatureUpdate; without the
    // network nothing is sent.
    CTimedVisibility* pRecord = new CTimedVisibility(
        pos, GameTime(this) + duration, pObject->GetVisibleTerrainTable(), pObject->GetId());
    m_lTimedVisibility.AddTail(pRecord);
    m_visibility.AddCharacter(pRecord->m_pos, CTimedVisibility::TIMED_VISIBILITY_ID, pRecord->m_terrainTable,
        CVisibilityMap::MAX_SIGHT_RADIUS);
    MarkCreaturesSeen(pRecord);
}

BOOL CGameArea::UpdateTimedVisibility()
{
    if (m_lTimedVisibility.IsEmpty()) {
        return FALSE;
    }
    const LONGLONG now = GameTime(this);
    BOOL bEnded = FALSE;
    POSITION pos = m_lTimedVisibility.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posRecord = pos;
        CTimedVisibility* pRecord = static_cast<CTimedVisibility*>(m_lTimedVisibility.GetNext(pos));
        if (pRecord->m_expiryTime > now) {
            if (bEnded) {
                m_visibility.UpdateCharacter(pRecord->m_pos, pRecord->m_pos, CTimedVisibility::TIMED_VISIBILITY_ID,
                    pRecord->m_terrainTable, CVisibilityMap::MAX_SIGHT_RADIUS, TRUE);
            }
            MarkCreaturesSeen(pRecord);
            continue;
        }
        // The last record frees the shared slot.
        m_visibility.RemoveCharacter(pRecord->m_pos, CTimedVisibility::TIMED_VISIBILITY_ID,
            CVisibilityMap::MAX_SIGHT_RADIUS, m_lTimedVisibility.GetCount() == 1);
        m_lTimedVisibility.RemoveAt(posRecord);
        delete pRecord;
        bEnded = TRUE;
        if (m_lTimedVisibility.IsEmpty()) {
            return TRUE;
        }
        pos = m_lTimedVisibility.GetHeadPosition();
    }
    return bEnded;
}

BOOL CGameArea::RemoveTimedVisibility(CGameObject* pObject)
{
    if (pObject == nullptr) {
        return FALSE;
    }
    const LONG id = pObject->GetId();
    BOOL bEnded = FALSE;
    POSITION pos = m_lTimedVisibility.GetHeadPosition();
    while (pos != nullptr) {
        const POSITION posRecord = pos;
        CTimedVisibility* pRecord = static_cast<CTimedVisibility*>(m_lTimedVisibility.GetNext(pos));
        if (pRecord->m_sourceId != id) {
            continue;
        }
        m_visibility.RemoveCharacter(pRecord->m_pos, CTimedVisibility::TIMED_VISIBILITY_ID,
            CVisibilityMap::MAX_SIGHT_RADIUS, m_lTimedVisibility.GetCount() == 1);
        m_lTimedVisibility.RemoveAt(posRecord);
        delete pRecord;
        bEnded = TRUE;
        pos = m_lTimedVisibility.GetHeadPosition();
    }
    return bEnded;
}

void CGameArea::ClearTimedVisibility()
{
    while (!m_lTimedVisibility.IsEmpty()) {
        delete static_cast<CTimedVisibility*>(m_lTimedVisibility.RemoveHead());
    }
}

void CGameArea::MarkCreaturesSeen(CTimedVisibility* /*pRecord*/)
{
    // Filled in below once the area queries exist.
}

void CGameArea::OpenMapForTimedVisibility(CGameObject* /*pCaster*/, LONG /*duration*/, BYTE /*bAnyPoint*/) { }
