// CObjectMarker: the area object that draws the creatures' markers beneath them.
#include "CObjectMarker.h"

#include <cstdint>

#include "CFrameWait.h"
#include "CGameArea.h"
#include "CGameObjectArray.h"
#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "afx/CSingleLock.h"

namespace {

// Keeps a lock-guarded list of creature ids and has the creatures behind them draw their markers
// on each Render. The ids themselves are stored as the list's node pointers, so the list owns no
// objects. Render works on a copy of the list, so the list lock is not held while it waits for a
// creature. The marker takes its own object id when it enters an area and deletes itself when it
// leaves.
void* IdToNode(LONG id) { return reinterpret_cast<void*>(static_cast<intptr_t>(id)); }
// Undoes IdToNode: the narrowing drops only the sign-extended upper part, so an id of -1 comes
// back as -1.
LONG NodeToId(void* p) { return static_cast<LONG>(reinterpret_cast<intptr_t>(p)); }

// The object table of the area's game, else of the application's game object (none without).
CGameObjectArray* ObjectTable(CGameArea* pArea)
{
    if (pArea != nullptr && pArea->m_pGame != nullptr) {
        return &pArea->m_pGame->m_cObjectArray;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr ? &pGame->m_cObjectArray : nullptr;
}

} // namespace

CObjectMarker::CObjectMarker()
    : m_lstMarkedIds(10)
{
    m_objectType = TYPE_OBJECT_MARKER;
}

CObjectMarker::CObjectMarker(SUnregistered)
    : CObjectMarker()
{
}

CObjectMarker::~CObjectMarker()
{
    CSingleLock lock(&m_lockMarkedIds, TRUE);
    m_lstMarkedIds.RemoveAll();
}

void CObjectMarker::AddToArea(CGameArea* pNewArea, const CPoint& pos, LONG posZ, BYTE listType)
{
    // The id is taken once, before the base class places the object. If the table refuses it, the
    // id is reset and the marker stays out of the area.
    if (m_id == CGameObjectArray::INVALID_INDEX) {
        CGameObjectArray* pObjects = ObjectTable(pNewArea);
        if (pObjects == nullptr || pObjects->Add(&m_id, this, INFINITE) != CGameObjectArray::SUCCESS) {
            m_id = CGameObjectArray::INVALID_INDEX;
            return;
        }
    }
    CGameObject::AddToArea(pNewArea, pos, posZ, listType);
}

void CObjectMarker::RemoveFromArea()
{
    // The table is looked up before the base call, so the lookup does not depend on what that call
    // leaves in m_pArea.
    CGameObjectArray* pObjects = ObjectTable(m_pArea);
    CGameObject::RemoveFromArea();
    // The object must be on the heap, and callers must not touch it after this call, because a
    // successful table delete ends in "delete this".
    if (pObjects != nullptr && m_id != CGameObjectArray::INVALID_INDEX
        && pObjects->Delete(m_id, CGameObjectArray::THREAD_ASYNCH, nullptr, INFINITE) == CGameObjectArray::SUCCESS) {
        delete this;
    }
}

void CObjectMarker::Render(CGameArea* pArea, CVidMode* pVidMode, INT nSurface)
{
    CGameObjectArray* pObjects = ObjectTable(pArea);
    if (pObjects == nullptr) {
        return;
    }
    for (LONG id : GetMarkedIds()) {
        // A creature the game loop holds is waited for (its update ends soon), unless the game
        // loop waits for this frame (an area load waits with the traveller held): then it is left
        // out of this frame, and the next frame draws its markers again.
        CGameObject* pObject = nullptr;
        BYTE result;
        do {
            result = pObjects->GetShare(id, CGameObjectArray::THREAD_SYNCH, &pObject, INFINITE);
        } while ((result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED)
            && !CFrameWait::GameLoopWaits());
        // No share was gained, so there is nothing to release; the id stays on the list and is
        // tried again next frame.
        if (result != CGameObjectArray::SUCCESS) {
            continue;
        }
        if (pObject->GetObjectType() == TYPE_SPRITE) {
            CGameSprite* pSprite = static_cast<CGameSprite*>(pObject);
            // Read only under the share. A creature that is now in another area stays marked but
            // is not drawn here.
            if (pSprite->m_bScheduled && pSprite->m_bEnabled && pSprite->m_bActive && pSprite->m_nCountdown > 0
                && pSprite->m_pArea == pArea) {
                pSprite->RenderMarkers(pVidMode, nSurface);
            }
        }
        pObjects->ReleaseShare(id, CGameObjectArray::THREAD_SYNCH, INFINITE);
    }
}

BOOL CObjectMarker::CanSaveGame(STRREF* pStrError, BOOL /*bArg*/)
{
    *pStrError = static_cast<STRREF>(-1);
    return TRUE;
}

BOOL CObjectMarker::CompressTime(DWORD /*deltaTime*/) { return TRUE; }

void CObjectMarker::AddMarkedId(LONG id)
{
    CSingleLock lock(&m_lockMarkedIds, TRUE);
    // Duplicates are kept: an id added twice is drawn twice per frame and needs two RemoveMarkedId
    // calls to disappear.
    m_lstMarkedIds.AddTail(IdToNode(id));
}

BOOL CObjectMarker::RemoveMarkedId(LONG id)
{
    CSingleLock lock(&m_lockMarkedIds, TRUE);
    POSITION pos = m_lstMarkedIds.Find(IdToNode(id));
    if (pos == nullptr) {
        return FALSE;
    }
    m_lstMarkedIds.RemoveAt(pos);
    return TRUE;
}

BOOL CObjectMarker::IsMarked(LONG id)
{
    CSingleLock lock(&m_lockMarkedIds, TRUE);
    return m_lstMarkedIds.Find(IdToNode(id)) != nullptr;
}

std::vector<LONG> CObjectMarker::GetMarkedIds()
{
    CSingleLock lock(&m_lockMarkedIds, TRUE);
    std::vector<LONG> aIds;
    aIds.reserve(static_cast<size_t>(m_lstMarkedIds.GetCount()));
    POSITION pos = m_lstMarkedIds.GetHeadPosition();
    while (pos != nullptr) {
        aIds.push_back(NodeToId(m_lstMarkedIds.GetNext(pos)));
    }
    return aIds;
}
