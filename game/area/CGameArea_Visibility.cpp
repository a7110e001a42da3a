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
#include "CMessageAreaCreatureUpdate.h"
#include "CMessageHandler.h"
#include "CScreenMap.h"
#include "CUIPanel.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "CTimedVisibility.h"
#include "afx/CSingleLock.h"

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
    // In a session the controlling machine announces the reveal to the others; a machine that
    // records a reveal it received does not control the creature and sends nothing back.
    CMessageHandler* pHandler = g_pTavrelTessel != nullptr ? &g_pTavrelTessel->m_cMessageHandler : nullptr;
    if (pHandler != nullptr && pHandler->Network().GetSessionOpen() && pHandler->ControlsObject(pObject)) {
        pHandler->AddMessage(new CMessageAreaCreatureUpdate(pos, duration, pObject->GetId(), pObject->GetId()), FALSE);
    }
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

void CGameArea::MarkCreaturesSeen(CTimedVisibility* pRecord)
{
    COmnGame* pGame = GameOf(this);
    if (pRecord == nullptr || pGame == nullptr) {
        return;
    }
    CGameObjectArray& objects = pGame->m_cObjectArray;
    // The objects of the front list within the record's range (each y counting 4/3, 64-bit) and
    // with a clear line of sight from its point, as the area's range query collects them (that
    // query takes this walk's place when it is built).
    CPtrList ids;
    const LONGLONG range = pRecord->m_range;
    {
        CSingleLock lock(&m_critSectLists, TRUE);
        for (POSITION pos = m_lVertSort.GetHeadPosition(); pos != nullptr;) {
            ids.AddTail(m_lVertSort.GetNext(pos));
        }
    }
    for (POSITION pos = ids.GetHeadPosition(); pos != nullptr;) {
        const LONG id = NodeId(ids.GetNext(pos));
        CGameObject* pObject = nullptr;
        BYTE result;
        do {
            result = objects.GetDeny(id, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
        } while (result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED);
        if (result != CGameObjectArray::SUCCESS) {
            continue; // gone
        }
        const CPoint ptObject = pObject->GetPos();
        const LONGLONG dx = static_cast<LONGLONG>(ptObject.x) - pRecord->m_pos.x;
        const LONGLONG dy = static_cast<LONGLONG>(ptObject.y) * 4 / 3 - static_cast<LONGLONG>(pRecord->m_pos.y) * 4 / 3;
        if (pObject->GetObjectType() == CGameObject::TYPE_SPRITE && dx * dx + dy * dy <= range * range
            && CheckLOS(pRecord->m_pos, ptObject, pRecord->m_terrainTable, FALSE, pRecord->m_range)) {
            pObject->m_nCountdown = 32; // recently seen by the party
        }
        objects.ReleaseDeny(id, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    }
}

void CGameArea::OpenMapForTimedVisibility(CGameObject* pCaster, LONG duration, BYTE bAnyPoint)
{
    CScreenMap* pScreen = (g_pTavrelTessel != nullptr) ? g_pTavrelTessel->m_pEngineMap : nullptr;
    if (pCaster == nullptr || pScreen == nullptr) {
        return;
    }
    CUIPanel* pPanel = pScreen->GetManager()->GetPanel(2);
    CUIControlButtonMapAreaMap* pControl
        = (pPanel != nullptr) ? dynamic_cast<CUIControlButtonMapAreaMap*>(pPanel->GetControl(2)) : nullptr;
    if (pControl == nullptr) {
        return;
    }
    pControl->SetArea(pCaster->GetArea());
    // Without a map picture there is nothing to pick a point on: no timed sight, no screen switch.
    if (!pControl->HasMapPicture()) {
        return;
    }
    pScreen->m_nPickSourceId = pCaster->GetId();
    pScreen->m_nPickDuration = static_cast<INT>(duration);
    pScreen->m_nPickParameter = bAnyPoint;
    g_pTavrelTessel->SelectEngine(pScreen);
}
