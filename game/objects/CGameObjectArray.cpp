// CGameObjectArray: the object handle table.
#include "CGameObjectArray.h"

#include <new>

#include "CGameObject.h"
#include "win32/Kernel.h"

CGameObjectArrayEntry::CGameObjectArrayEntry()
    : m_nCheckId(-1)
    , m_nNextFree(-1)
{
    for (INT i = 0; i < MAXTHREADS; i++) {
        m_shareCounts[i].store(0, std::memory_order_relaxed);
        m_denyCounts[i].store(0, std::memory_order_relaxed);
    }
}

CGameObjectArray::CGameObjectArray(SHORT arrayStartSize, SHORT arrayGrowSize)
    : m_pArray(nullptr)
    , m_nArraySize(0)
    , m_nArrayGrowSize(arrayGrowSize)
    , m_nArrayLast(-1)
    , m_nNextCheckId(0)
    , m_nFreeListHead(-1)
{
    m_pArray = new (std::nothrow) CGameObjectArrayEntry[arrayStartSize > 0 ? arrayStartSize : 1];
    if (m_pArray != nullptr) {
        m_nArraySize = arrayStartSize;
    }
}

CGameObjectArray::~CGameObjectArray()
{
    for (SHORT i = m_nArrayLast; i >= 0; i--) {
        if (m_pArray[i].m_nCheckId != -1) {
            delete m_pArray[i].m_pObject;
        }
    }
    delete[] m_pArray;
}

BYTE CGameObjectArray::Validate(LONG id, BOOL bRelease) const
{
    const LONG index = (id >> 16) & 0x7FFF;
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

BYTE CGameObjectArray::GetShare(LONG id, BYTE threadNum, CGameObject** ptr, INT /*timeout*/)
{
    *ptr = nullptr;
    m_nGetShareCalls++;
    if (!m_aScripted.empty()) {
        const BYTE nAnswer = m_aScripted.front();
        m_aScripted.pop_front();
        if (nAnswer != SUCCESS) {
            return nAnswer;
        }
    }
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    if (threadNum == THREAD_ASYNCH) {
        const BYTE result = Validate(id, FALSE);
        if (result == SUCCESS) {
            *ptr = m_pArray[(id >> 16) & 0x7FFF].m_pObject;
        }
        return result;
    }
    Lock();
    BYTE result = Validate(id, FALSE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[(id >> 16) & 0x7FFF];
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            if (t != threadNum && entry.m_denyCounts[t].load(std::memory_order_relaxed) != 0) {
                result = DENIED;
            }
        }
        if (result == SUCCESS) {
            entry.m_shareCounts[threadNum].fetch_add(1, std::memory_order_relaxed);
            *ptr = entry.m_pObject;
        }
    }
    Unlock();
    return result;
}

BYTE CGameObjectArray::GetDeny(LONG id, BYTE threadNum, CGameObject** ptr, INT /*timeout*/)
{
    *ptr = nullptr;
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    Lock();
    BYTE result = Validate(id, FALSE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[(id >> 16) & 0x7FFF];
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            if (t != threadNum && entry.m_shareCounts[t].load(std::memory_order_relaxed) != 0) {
                result = SHARED;
            }
        }
        if (result == SUCCESS) {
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

BYTE CGameObjectArray::ReleaseShare(LONG id, BYTE threadNum, INT /*timeout*/)
{
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    if (threadNum == THREAD_ASYNCH) {
        return SUCCESS;
    }
    Lock();
    const BYTE result = Validate(id, TRUE);
    if (result == SUCCESS) {
        m_pArray[(id >> 16) & 0x7FFF].m_shareCounts[threadNum].fetch_sub(1, std::memory_order_relaxed);
    }
    Unlock();
    return result;
}

BYTE CGameObjectArray::ReleaseDeny(LONG id, BYTE threadNum, INT /*timeout*/)
{
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    const BYTE result = Validate(id, TRUE);
    if (result == SUCCESS) {
        m_pArray[(id >> 16) & 0x7FFF].m_denyCounts[threadNum].fetch_sub(1, std::memory_order_relaxed);
    }
    return result;
}

BYTE CGameObjectArray::Add(LONG* id, CGameObject* ptr, INT /*timeout*/)
{
    Lock();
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
        const LONG newSize = m_nArraySize + m_nArrayGrowSize;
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
                pNew[i].m_shareCounts[t].store(m_pArray[i].m_shareCounts[t].load(std::memory_order_relaxed),
                    std::memory_order_relaxed);
                pNew[i].m_denyCounts[t].store(m_pArray[i].m_denyCounts[t].load(std::memory_order_relaxed),
                    std::memory_order_relaxed);
            }
            pNew[i].m_nCheckId = m_pArray[i].m_nCheckId;
            pNew[i].m_pObject = m_pArray[i].m_pObject;
        }
        delete[] m_pArray;
        m_pArray = pNew;
        m_nArraySize = static_cast<SHORT>(newSize);
        index = ++m_nArrayLast;
    }
    *id = (index << 16) | m_nNextCheckId;
    m_pArray[index].m_nCheckId = m_nNextCheckId;
    m_nNextCheckId++;
    m_pArray[index].m_pObject = ptr;
    ptr->m_id = *id;
    CAIObjectType type = ptr->GetAIType();
    type.m_nInstance = *id;
    ptr->SetAIType(type, FALSE);
    Unlock();
    return SUCCESS;
}

BYTE CGameObjectArray::Delete(LONG id, BYTE /*threadNum*/, CGameObject** ptr, INT /*timeout*/)
{
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    Lock();
    if (ptr != nullptr) {
        *ptr = nullptr;
    }
    BYTE result = Validate(id, FALSE);
    const LONG index = (id >> 16) & 0x7FFF;
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[index];
        for (INT t = 1; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            if (entry.m_shareCounts[t].load(std::memory_order_relaxed) != 0) {
                result = SHARED;
            }
        }
        if (result == SUCCESS) {
            if (ptr != nullptr) {
                *ptr = entry.m_pObject;
            }
            entry.m_nCheckId = -1;
            entry.m_nNextFree = m_nFreeListHead;
            m_nFreeListHead = static_cast<SHORT>(index);
        }
    }
    Unlock();
    if (result == SHARED) {
        SleepEx(1, FALSE);
    }
    return result;
}

BYTE CGameObjectArray::Replace(LONG id, BYTE /*threadNum*/, CGameObject* newPtr, INT /*timeout*/)
{
    if (id == INVALID_INDEX) {
        return BAD_INDEX;
    }
    Lock();
    const BYTE result = Validate(id, FALSE);
    if (result == SUCCESS) {
        CGameObjectArrayEntry& entry = m_pArray[(id >> 16) & 0x7FFF];
        delete entry.m_pObject;
        entry.m_pObject = newPtr;
        newPtr->m_id = id;
    }
    Unlock();
    return result;
}

void CGameObjectArray::Clean()
{
    Lock();
    for (SHORT i = m_nArrayLast; i >= 0; i--) {
        CGameObjectArrayEntry& entry = m_pArray[i];
        if (entry.m_nCheckId != -1) {
            delete entry.m_pObject;
        }
        for (INT t = 0; t < CGameObjectArrayEntry::MAXTHREADS; t++) {
            entry.m_shareCounts[t].store(0, std::memory_order_relaxed);
            entry.m_denyCounts[t].store(0, std::memory_order_relaxed);
        }
        entry.m_nCheckId = -1;
        entry.m_nNextFree = -1;
    }
    m_nArrayLast = -1;
    m_nFreeListHead = -1;
    m_nNextCheckId = 0;
    Unlock();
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
