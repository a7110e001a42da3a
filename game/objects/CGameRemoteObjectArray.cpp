// CGameRemoteObjectArray (see the header).
#include "CGameRemoteObjectArray.h"

#include "CGameArea.h"
#include "CGameObject.h"
#include "CGameObjectArray.h"
#include "COmnGame.h"
#include "CStandInLog.h"
#include "CTavrelTessel.h"

CGameRemoteObjectArray::CGameRemoteObjectArray(INT nBuckets)
    : m_pBuckets(static_cast<size_t>(nBuckets > 0 ? nBuckets : 1))
{
}

BOOL CGameRemoteObjectArray::Add(
    LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId, BOOL bSetObject)
{
    const INT nBucket = BucketOf(remoteObjectId);
    if (nBucket >= GetBucketCount()) {
        m_pBuckets.resize(static_cast<size_t>(nBucket) + 1);
    }
    m_pBuckets[static_cast<size_t>(nBucket)].push_back(
        SMapping { remotePlayerId, remoteObjectId, localObjectId });
    if (!bSetObject) {
        return TRUE;
    }
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    if (pGame == nullptr) {
        return FALSE;
    }
    CGameObjectArray& objects = pGame->GetObjectArray();
    CGameObject* pObject = nullptr;
    BYTE rc;
    do {
        rc = objects.GetDeny(localObjectId, CGameObjectArray::THREAD_ASYNCH, &pObject, INFINITE);
    } while (rc == CGameObjectArray::SHARED || rc == CGameObjectArray::DENIED);
    if (rc != CGameObjectArray::SUCCESS) {
        return FALSE;
    }
    pObject->m_remoteObjectId = remoteObjectId;
    pObject->m_remotePlayerId = remotePlayerId;
    objects.ReleaseDeny(localObjectId, CGameObjectArray::THREAD_ASYNCH, INFINITE);
    return TRUE;
}

BOOL CGameRemoteObjectArray::Find(LONG remotePlayerId, LONG remoteObjectId, LONG* localObjectId) const
{
    const INT nBucket = BucketOf(remoteObjectId);
    if (nBucket >= GetBucketCount()) {
        return FALSE;
    }
    const std::vector<SMapping>& chain = m_pBuckets[static_cast<size_t>(nBucket)];
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it->remotePlayerId == remotePlayerId && it->remoteObjectId == remoteObjectId) {
            if (localObjectId != nullptr) {
                *localObjectId = it->localObjectId;
            }
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CGameRemoteObjectArray::AddLocal(LONG remotePlayerId, LONG remoteObjectId, LONG localObjectId)
{
    Add(remotePlayerId, remoteObjectId, localObjectId, FALSE);
    if (g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionHosting()) {
        Add(static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()), localObjectId, localObjectId, FALSE);
    }
    return TRUE;
}

BOOL CGameRemoteObjectArray::RemoveLocal(LONG localObjectId)
{
    for (std::vector<SMapping>& chain : m_pBuckets) {
        std::erase_if(chain, [localObjectId](const SMapping& m) { return m.localObjectId == localObjectId; });
    }
    return TRUE;
}

void CGameRemoteObjectArray::Clean()
{
    for (std::vector<SMapping>& chain : m_pBuckets) {
        chain.clear();
    }
}

BOOL CGameRemoteObjectArray::ChangeControl(
    LONG remotePlayerId, LONG remoteObjectId, LONG newPlayerId, LONG newObjectId, BYTE bLocal)
{
    CStandInLog::Add("CGameRemoteObjectArray::ChangeControl %ld %ld %ld %ld %d",
        static_cast<long>(remotePlayerId), static_cast<long>(remoteObjectId), static_cast<long>(newPlayerId),
        static_cast<long>(newObjectId), static_cast<int>(bLocal));
    return Find(remotePlayerId, remoteObjectId, nullptr);
}

BOOL CGameRemoteObjectArray::AddDeletion(LONG remotePlayerId, LONG remoteObjectId)
{
    CStandInLog::Add("CGameRemoteObjectArray::AddDeletion %ld %ld", static_cast<long>(remotePlayerId),
        static_cast<long>(remoteObjectId));
    return TRUE;
}

BOOL CGameRemoteObjectArray::RemovePlayer(LONG playerId)
{
    CStandInLog::Add("CGameRemoteObjectArray::RemovePlayer %ld", static_cast<long>(playerId));
    return TRUE;
}

BOOL CGameRemoteObjectArray::ChangeControlOnLoadArea(CGameArea* pArea)
{
    CStandInLog::Add("CGameRemoteObjectArray::ChangeControlOnLoadArea %s",
        pArea != nullptr ? pArea->m_resRef.GetTerminated().c_str() : "(none)");
    return TRUE;
}

BOOL CGameRemoteObjectArray::ChangeControlOnLoadGame()
{
    CStandInLog::Add("CGameRemoteObjectArray::ChangeControlOnLoadGame");
    return TRUE;
}
