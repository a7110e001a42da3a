// CGameObjectArray: the object handle table.
#include "CGameObjectArray.h"

#include <new>
#include <vector>

#include "CGameObject.h"
#include "CGameObjectArrayTestHooks.h"
#include "CGameRemoteObjectArray.h"
#include "COmnGame.h"
#include "CTavrelMessage.h"
#include "CTavrelTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Kernel.h"

namespace {

// The entry index and the check id of an id.
inline LONG IndexOf(LONG id)
{
    return (id >> 16) & 0x7FFF;
}

// An entry back in the never-used state: counts 0, check id -1, next-free -1.
void ResetEntry(CGameObjectArrayEntry& entry)
{
    for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
        entry.m_shareCounts[t].store(0, std::memory_order_relaxed);
        entry.m_denyCounts[t].store(0, std::memory_order_relaxed);
    }
    entry.m_nCheckId = -1;
    entry.m_pObject = nullptr;
    entry.m_nNextFree = -1;
}

// The game object when pTable is its object table (tables built on their own have no session
// part); NULL otherwise.
COmnGame* GameOfTable(const CGameObjectArray* pTable)
{
    COmnGame* pGame = g_pTavrelTessel != nullptr ? g_pTavrelTessel->GetObjectGame() : nullptr;
    return pGame != nullptr && &pGame->GetObjectArray() == pTable ? pGame : nullptr;
}

BOOL SessionOpen() { return g_pTessel != nullptr && g_pTessel->cNetwork.GetSessionOpen(); }

LONG LocalPlayerId()
{
    return g_pTessel != nullptr ? static_cast<LONG>(g_pTessel->cNetwork.GetLocalPlayerID()) : 0;
}

} // namespace

CGameObjectArrayEntry::CGameObjectArrayEntry()
{
    ResetEntry(*this);
}

CGameObjectArray::CGameObjectArray(SHORT arrayStartSize, SHORT arrayGrowSize)
    : m_pTestHooks(nullptr)
    , m_pArray(nullptr)
    , m_nArraySize(0)
    , m_nArrayGrowSize(arrayGrowSize)
    , m_nArrayLast(-1)
    , m_nNextCheckId(0)
    , m_nFreeListHead(-1)
{
    TESSEL_ASSERT(arrayStartSize >= 0);
    TESSEL_ASSERT(arrayGrowSize > 0);
    m_pArray = new (std::nothrow) CGameObjectArrayEntry[arrayStartSize > 0 ? arrayStartSize : 1];
    if (m_pArray != nullptr) {
        m_nArraySize = arrayStartSize;
    }
}

CGameObjectArray::~CGameObjectArray()
{
    DeleteAllObjects();
    delete[] m_pArray;
    delete m_pTestHooks;
}

void CGameObjectArray::DeleteAllObjects()
{
    for (SHORT i = m_nArrayLast; i >= 0; i--) {
        CGameObjectArrayEntry& entry = m_pArray[i];
        CGameObject* pObject = entry.m_nCheckId != -1 ? entry.m_pObject.load() : nullptr;
        ResetEntry(entry);
        delete pObject;
    }
}

BYTE CGameObjectArray::Validate(LONG id, BOOL bRelease) const
{
    const LONG index = IndexOf(id);
    const SHORT check = static_cast<SHORT>(id & 0xFFFF);
    if (index > m_nArrayLast || check < 0 || check >= m_nNextCheckId) {
        return BAD_INDEX;
    }
    const SHORT entryCheck = m_pArray[index].m_nCheckId;
    if (entryCheck != check && !(bRelease && entryCheck == -1)) {
        return DELETED;
    }
    return SUCCESS;
}

BYTE CGameObjectArray::TakeInjectedAnswer(BOOL bShare)
{
    if (bShare) {
        m_pTestHooks->nGetShareCalls++;
    } else {
        m_pTestHooks->nGetDenyCalls++;
    }
    if (m_pTestHooks->aAnswers.empty()) {
        return SUCCESS;
    }
    const BYTE nAnswer = m_pTestHooks->aAnswers.front();
    m_pTestHooks->aAnswers.pop_front();
    return nAnswer;
}

void CGameObjectArray::StampId(CGameObject* pObject, LONG id)
{
    pObject->m_id = id;
    CAIObjectType type = pObject->GetAIType();
    type.m_instanceId = id;
    pObject->SetAIType(type, FALSE);
}

BYTE CGameObjectArray::GetShare(LONG id, BYTE threadNum, CGameObject** ptr, INT /*timeout*/)
{
    TESSEL_ASSERT(ptr != nullptr);
    TESSEL_ASSERT(threadNum < CGameObjectArrayEntry::MAXTHREADS);
    *ptr = nullptr;
    if (m_pTestHooks != nullptr) {
        const BYTE nAnswer = TakeInjectedAnswer(TRUE);
        if (nAnswer != SUCCESS) {
            return nAnswer;
        }
    }
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    if (threadNum == THREAD_ASYNCH) {
        // Unlocked: only this thread changes which object an entry holds.
        const BYTE result = Validate(id, FALSE);
        if (result == SUCCESS) {
            *ptr = m_pArray[IndexOf(id)].m_pObject;
        }
        return result;
    }
    Lock();
    BYTE result = Validate(id, FALSE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[IndexOf(id)];
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            // Acquire: pairs with ReleaseDeny's unlocked release, so that what the game loop
            // changed under its deny is seen by the sharing thread.
            if (t != threadNum && entry.m_denyCounts[t].load(std::memory_order_acquire) != 0) {
                result = DENIED;
            }
        }
        if (result == SUCCESS) {
            TESSEL_ASSERT(entry.m_shareCounts[threadNum].load(std::memory_order_relaxed) < 255);
            entry.m_shareCounts[threadNum].fetch_add(1, std::memory_order_relaxed);
            *ptr = entry.m_pObject;
        }
    }
    Unlock();
    return result;
}

BYTE CGameObjectArray::GetDeny(LONG id, BYTE threadNum, CGameObject** ptr, INT /*timeout*/)
{
    TESSEL_ASSERT(threadNum == THREAD_ASYNCH);
    TESSEL_ASSERT(ptr != nullptr);
    *ptr = nullptr;
    if (m_pTestHooks != nullptr) {
        const BYTE nAnswer = TakeInjectedAnswer(FALSE);
        if (nAnswer != SUCCESS) {
            return nAnswer;
        }
    }
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    Lock();
    BYTE result = Validate(id, FALSE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[IndexOf(id)];
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            if (t != threadNum && entry.m_shareCounts[t].load(std::memory_order_relaxed) != 0) {
                result = SHARED;
            }
        }
        if (result == SUCCESS) {
            TESSEL_ASSERT(entry.m_denyCounts[threadNum].load(std::memory_order_relaxed) < 255);
            entry.m_denyCounts[threadNum].fetch_add(1, std::memory_order_relaxed);
            *ptr = entry.m_pObject;
        }
    }
    Unlock();
    if (result == SHARED) {
        SleepEx(1, FALSE);
    }
    return result;
}

namespace {

BOOL IsBusy(BYTE result)
{
    return result == CGameObjectArray::SHARED || result == CGameObjectArray::DENIED;
}

// One log line for an object that stayed held through every try (a lock never given back).
void LogStillHeld(LONG id, INT nTries)
{
    if (g_bLoggingOn) {
        CString sLine;
        sLine.Format("CGameObjectArray: object %d still held after %d tries\n", static_cast<int>(id),
            static_cast<int>(nTries));
        LogWrite(&g_logFile, &sLine);
    }
}

} // namespace

BYTE CGameObjectArray::GetShareWhileBusy(LONG id, BYTE threadNum, CGameObject** ptr)
{
    BYTE result = GetShare(id, threadNum, ptr, INFINITE);
    for (INT nTry = 1; IsBusy(result) && nTry < m_nBusyTries; nTry++) {
        SleepEx(1, FALSE);
        result = GetShare(id, threadNum, ptr, INFINITE);
    }
    if (IsBusy(result)) {
        LogStillHeld(id, m_nBusyTries);
    }
    return result;
}

BYTE CGameObjectArray::GetDenyWhileBusy(LONG id, BYTE threadNum, CGameObject** ptr)
{
    // GetDeny backs off 1 ms by itself when it answers SHARED.
    BYTE result = GetDeny(id, threadNum, ptr, INFINITE);
    for (INT nTry = 1; IsBusy(result) && nTry < m_nBusyTries; nTry++) {
        if (result == DENIED) {
            SleepEx(1, FALSE);
        }
        result = GetDeny(id, threadNum, ptr, INFINITE);
    }
    if (IsBusy(result)) {
        LogStillHeld(id, m_nBusyTries);
    }
    return result;
}

BYTE CGameObjectArray::ReleaseShare(LONG id, BYTE threadNum, INT /*timeout*/)
{
    TESSEL_ASSERT(threadNum < CGameObjectArrayEntry::MAXTHREADS);
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    if (threadNum == THREAD_ASYNCH) {
        return SUCCESS;
    }
    Lock();
    BYTE result = Validate(id, TRUE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[IndexOf(id)];
        TESSEL_ASSERT(entry.m_shareCounts[threadNum].load(std::memory_order_relaxed) > 0);
        entry.m_shareCounts[threadNum].fetch_sub(1, std::memory_order_relaxed);
    } else if (result == DELETED) {
        // The entry belongs to another object now: the share outlived its object.
        Unlock();
        AssertionFailed(__LINE__, __FILE__, "entry.m_nCheckId == check || entry.m_nCheckId == -1",
            "share released against an entry another object uses");
    }
    Unlock();
    return result;
}

BYTE CGameObjectArray::ReleaseDeny(LONG id, BYTE threadNum, INT /*timeout*/)
{
    TESSEL_ASSERT(threadNum == THREAD_ASYNCH);
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    // Unlocked: the game-loop thread is the only one that denies and the only one that changes
    // which object an entry holds; the count is an atomic that other threads read under the lock.
    const BYTE result = Validate(id, TRUE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[IndexOf(id)];
        TESSEL_ASSERT(entry.m_denyCounts[threadNum].load(std::memory_order_relaxed) > 0);
        entry.m_denyCounts[threadNum].fetch_sub(1, std::memory_order_release);
    }
    return result;
}

BYTE CGameObjectArray::Add(LONG* id, CGameObject* ptr, INT /*timeout*/)
{
    TESSEL_ASSERT(id != nullptr);
    TESSEL_ASSERT(ptr != nullptr);
    Lock();
    // Check ids never wrap: at most 32,767 objects between two Cleans.
    if (m_nNextCheckId == 0x7FFF) {
        Unlock();
        return NO_ROOM;
    }
    LONG index;
    if (m_nFreeListHead != -1) {
        index = m_nFreeListHead;
        m_nFreeListHead = static_cast<SHORT>(m_pArray[index].m_nNextFree);
    } else if (m_nArrayLast + 1 < m_nArraySize) {
        index = ++m_nArrayLast;
    } else {
        const LONG newSize = static_cast<LONG>(m_nArraySize) + m_nArrayGrowSize;
        if (newSize > 32766) {
            Unlock();
            return NO_ROOM;
        }
        CGameObjectArrayEntry* pNew = new (std::nothrow) CGameObjectArrayEntry[newSize];
        if (pNew == nullptr) {
            Unlock();
            return NO_ROOM;
        }
        for (LONG i = 0; i <= m_nArrayLast; i++) {
            for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
                pNew[i].m_shareCounts[t].store(
                    m_pArray[i].m_shareCounts[t].load(std::memory_order_relaxed), std::memory_order_relaxed);
                pNew[i].m_denyCounts[t].store(
                    m_pArray[i].m_denyCounts[t].load(std::memory_order_relaxed), std::memory_order_relaxed);
            }
            pNew[i].m_nCheckId = m_pArray[i].m_nCheckId.load();
            pNew[i].m_pObject = m_pArray[i].m_pObject.load();
            pNew[i].m_nNextFree = m_pArray[i].m_nNextFree;
        }
        delete[] m_pArray;
        m_pArray = pNew;
        m_nArraySize = static_cast<SHORT>(newSize);
        index = ++m_nArrayLast;
    }
    *id = (index << 16) | m_nNextCheckId;
    m_pArray[index].m_nCheckId = m_nNextCheckId.load();
    m_nNextCheckId++;
    m_pArray[index].m_pObject = ptr;
    StampId(ptr, *id);
    // In a session the object is also registered in the remote object table: under the load's
    // placeholder while an area loads, under player 0 while a game loads or starts, else under
    // this machine's player unless the session layer is making a peer's object (it maps that one).
    COmnGame* pGame = GameOfTable(this);
    if (pGame != nullptr && SessionOpen()) {
        CGameRemoteObjectArray& remote = pGame->m_cRemoteObjectArray;
        LONG remotePlayerId = 0;
        BOOL bMapped = TRUE;
        if (pGame->m_bInLoadArea) {
            remotePlayerId = pGame->m_nLoadAreaPlayerId;
            const DWORD nIssued = static_cast<DWORD>(m_nNextCheckId.load() - 1);
            if (nIssued < pGame->m_nLoadAreaFirstIndex) {
                pGame->m_nLoadAreaFirstIndex = nIssued;
            }
        } else if (pGame->m_bInLoadGame) {
            remotePlayerId = 0;
        } else if (!g_pTavrelTessel->m_cTavrelMessage.m_bCreatingRemoteObject) {
            // A container made here is announced to the peers by the container itself once it
            // stands in its area (CGameContainer::MarshalObject names the area, which it has not
            // yet here).
            remotePlayerId = LocalPlayerId();
        } else {
            bMapped = FALSE;
        }
        if (bMapped) {
            remote.AddLocal(remotePlayerId, *id, *id);
            ptr->m_remotePlayerId = remotePlayerId;
            ptr->m_remoteObjectId = *id;
        }
    }
    Unlock();
    return SUCCESS;
}

BYTE CGameObjectArray::Delete(LONG id, BYTE threadNum, CGameObject** ptr, INT /*timeout*/)
{
    TESSEL_ASSERT(threadNum == THREAD_ASYNCH);
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    Lock();
    if (ptr != nullptr) {
        *ptr = nullptr;
    }
    BYTE result = Validate(id, FALSE);
    const LONG index = IndexOf(id);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[index];
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            if (t != threadNum && entry.m_shareCounts[t].load(std::memory_order_relaxed) != 0) {
                result = SHARED;
            }
        }
        if (result == SUCCESS) {
            // In a session the deletion is announced, unless the session layer is itself
            // deleting the object on a peer's behalf.
            COmnGame* pGame = GameOfTable(this);
            if (pGame != nullptr && SessionOpen() && !g_pTavrelTessel->m_cTavrelMessage.m_bDeletingRemoteObject
                && entry.m_pObject != nullptr) {
                g_pTavrelTessel->m_cTavrelMessage.AnnounceObjectDelete(
                    entry.m_pObject.load()->m_remotePlayerId, entry.m_pObject.load()->m_remoteObjectId);
            }
            if (ptr != nullptr) {
                *ptr = entry.m_pObject;
            }
            // The counts stay, so that a holder can still release against the freed entry.
            entry.m_nCheckId = -1;
            entry.m_nNextFree = m_nFreeListHead;
            m_nFreeListHead = static_cast<SHORT>(index);
            if (pGame != nullptr) {
                pGame->m_cRemoteObjectArray.RemoveLocal(id);
            }
        }
    }
    Unlock();
    if (result == SHARED) {
        SleepEx(1, FALSE);
    }
    return result;
}

BYTE CGameObjectArray::Replace(LONG id, BYTE threadNum, CGameObject* newPtr, INT /*timeout*/)
{
    TESSEL_ASSERT(threadNum == THREAD_ASYNCH);
    TESSEL_ASSERT(newPtr != nullptr);
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    Lock();
    const BYTE valid = Validate(id, FALSE);
    if (valid != SUCCESS) {
        Unlock();
        return valid;
    }
    CGameObjectArrayEntry& entry = m_pArray[IndexOf(id)];
    for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
        BYTE busy = SUCCESS;
        if (entry.m_denyCounts[t].load(std::memory_order_relaxed) != 0) {
            busy = DENIED;
        } else if (entry.m_shareCounts[t].load(std::memory_order_relaxed) != 0) {
            busy = SHARED;
        }
        if (busy != SUCCESS) {
            Unlock();
            if (t == threadNum) {
                AssertionFailed(__LINE__, __FILE__, "t != threadNum", "Replace while the caller holds the object");
            }
            SleepEx(1, FALSE);
            return busy;
        }
    }
    CGameObject* pOld = entry.m_pObject;
    entry.m_pObject = newPtr;
    StampId(newPtr, id);
    delete pOld;
    Unlock();
    return SUCCESS;
}

void CGameObjectArray::Clean()
{
    // The entries are emptied under the table's lock, the objects deleted after it is released:
    // their destructors take their areas' locks, and an area takes the table's lock under its own
    // (ClearMarshal), so deleting them under the table's lock would invert that order.
    std::vector<CGameObject*> aObjects;
    Lock();
    for (SHORT i = m_nArrayLast; i >= 0; i--) {
        CGameObjectArrayEntry& entry = m_pArray[i];
        if (entry.m_nCheckId != -1 && entry.m_pObject.load() != nullptr) {
            aObjects.push_back(entry.m_pObject.load());
        }
        ResetEntry(entry);
    }
    m_nArrayLast = -1;
    m_nFreeListHead = -1;
    m_nNextCheckId = 0;
    if (COmnGame* pGame = GameOfTable(this)) {
        pGame->m_cRemoteObjectArray.Clean();
    }
    Unlock();
    for (CGameObject* pObject : aObjects) {
        delete pObject;
    }
}

LONG CGameObjectArray::FindByCheckId(LONG key)
{
    Lock();
    const SHORT check = static_cast<SHORT>(key & 0xFFFF);
    LONG found = INVALID_INDEX;
    for (SHORT i = m_nArrayLast; i >= 0; i--) {
        if (m_pArray[i].m_nCheckId == check) {
            found = (static_cast<LONG>(i) << 16) | check;
            break;
        }
    }
    Unlock();
    return found;
}

// ---- test hooks ----

void GameObjectArrayInjectAnswers(CGameObjectArray& objects, std::initializer_list<BYTE> answers)
{
    if (objects.m_pTestHooks == nullptr) {
        objects.m_pTestHooks = new SGameObjectArrayTestHooks;
    }
    objects.m_pTestHooks->aAnswers.insert(objects.m_pTestHooks->aAnswers.end(), answers);
}

void GameObjectArrayCountCalls(CGameObjectArray& objects)
{
    if (objects.m_pTestHooks == nullptr) {
        objects.m_pTestHooks = new SGameObjectArrayTestHooks;
    }
    objects.m_pTestHooks->nGetShareCalls = 0;
    objects.m_pTestHooks->nGetDenyCalls = 0;
}

INT GameObjectArrayGetShareCalls(const CGameObjectArray& objects)
{
    return objects.m_pTestHooks != nullptr ? objects.m_pTestHooks->nGetShareCalls : 0;
}

INT GameObjectArrayGetDenyCalls(const CGameObjectArray& objects)
{
    return objects.m_pTestHooks != nullptr ? objects.m_pTestHooks->nGetDenyCalls : 0;
}

void GameObjectArrayResetTestHooks(CGameObjectArray& objects)
{
    delete objects.m_pTestHooks;
    objects.m_pTestHooks = nullptr;
}
