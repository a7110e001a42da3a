// CDimm: resource objects, holds, the seven lists, priorities, dumping, the memory budget and the
// key file. Loading, directories and archives are in the other CDimm_*.cpp files.
//
// Every change of a hold count happens in one hold of the list lock together with the list move
// it decides; flags change by atomic or/and under the same lock. Archive references are taken
// after the list lock was left (CBiffFile::Acquire may bring up the disc prompt) and given back
// wherever the count change decides it (list -> archive is a permitted order).
#include "CDimm.h"

#include <new>
#include <optional>
#include <unordered_set>

#include "CArchiveLock.h"
#include "CBiffFile.h"
#include "CKeyTableEntry.h"
#include "CRes.h"
#include "CResLock.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "win32/SysInfo.h"

namespace {

// Physical memory is counted as a 32-bit program sees it.
constexpr ULONGLONG PHYSICAL_MEMORY_MAX = 0x7FFFFFFF;
// GetLowMemoryLevel: the limits below which the game scales down, and the step between levels.
constexpr DWORD LOW_MEMORY_LIMIT_NT = 0x3F00000;
constexpr DWORD LOW_MEMORY_LIMIT_OTHER = 0x2F00000;
constexpr DWORD LOW_MEMORY_STEP = 0x1000000;

DWORD PriorityBits(int nPriority)
{
    return (nPriority == 1 || nPriority == 2) ? static_cast<DWORD>(nPriority) : CRES_PRIORITY_LOW;
}

int PriorityClass(const CRes* pRes)
{
    return static_cast<int>(pRes->m_dwFlags.load() & CRES_PRIORITY_MASK);
}

BOOL HasData(const CRes* pRes)
{
    return (pRes->m_dwFlags.load() & (CRES_LOADED | CRES_SERVICING)) != 0;
}

// The fit tests of the budget, in 64 bits so that allocated + margin cannot wrap.
BOOL Exceeds(DWORD nAllocated, ULONGLONG nMore, DWORD nAvailable)
{
    return static_cast<ULONGLONG>(nAllocated) + nMore > nAvailable;
}

} // namespace

// ---- life cycle -------------------------------------------------------------------------------

CDimm::CDimm()
    : m_bStopService(FALSE)
    , m_bServiceBusy(FALSE)
    , m_lstServicedLow(10)
    , m_lstServicedMedium(10)
    , m_lstServicedHigh(10)
    , m_lstRequestedLow(10)
    , m_lstRequestedMedium(10)
    , m_lstRequestedHigh(10)
    , m_lstFreed(10)
    , m_pPartialRes(nullptr)
    , m_nPartialBytes(0)
    , m_nResMemoryAvailable(12000000)
    , m_nResMemoryAllocated(0)
    , m_nPhysicalMemory(0)
    , m_nBiffs(0)
    , m_nServiceHolds(0)
    , m_wDrivesPresent(1)
    , m_pBiffs(nullptr)
    , m_pDemandRes(nullptr)
    , m_pServiceRes(nullptr)
    , m_lstDirectories(10)
    , m_bDiscPrompt(0)
    , m_nDiscWanted(0)
    , m_bExitRequested(FALSE)
    , m_bDiscPresent(0)
    , m_bTemporaryKeyAdd(0)
    , m_bTemporaryDirAdded(0)
{
    MEMORYSTATUS status = {};
    status.dwLength = sizeof(status);
    GlobalMemoryStatus(&status);
    const ULONGLONG nTotal = static_cast<ULONGLONG>(status.dwTotalPhys);
    m_nPhysicalMemory = static_cast<DWORD>(nTotal < PHYSICAL_MEMORY_MAX ? nTotal : PHYSICAL_MEMORY_MAX);
}

CDimm::~CDimm()
{
    // The application released the key table and the lists before; what is left are the archive
    // objects of a manager whose key table was never released.
    const DWORD nBiffs = m_nBiffs;
    m_nBiffs = 0;
    for (DWORD i = 0; i < nBiffs; i++) {
        delete m_pBiffs[i];
    }
    delete[] m_pBiffs;
    m_pBiffs = nullptr;
}

BOOL CDimm::LoadKeyFile()
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    {
        CResLock demand(CResLock::DEMAND);
        const char* szKeyFile = g_pTessel->GetKeyFileName();
        CStringList lstDirectories;
        GetDirectories(lstDirectories);

        // A second reading replaces everything the first one built.
        DeleteBiffs();
        if (szKeyFile == nullptr || !m_cKeyTable.LoadKeyFile(szKeyFile, &lstDirectories)) {
            return FALSE;
        }

        const DWORD nBiffs = m_cKeyTable.GetBiffCount();
        CBiffFile** pBiffs = new (std::nothrow) CBiffFile*[nBiffs > 0 ? nBiffs : 1];
        if (pBiffs == nullptr) {
            m_cKeyTable.Release();
            return FALSE;
        }
        for (DWORD i = 0; i < nBiffs; i++) {
            pBiffs[i] = new CBiffFile();
            pBiffs[i]->m_nIndex = i;
        }
        CArchiveLock archives;
        m_pBiffs = pBiffs;
        m_nBiffs = nBiffs;
    }
    // The cache keeps its default folder ("hd0:\cache\"); an archive without a copy there loses
    // its bit 0x200. The key file counts as read whatever the cache finds.
    m_cResCache.SetArchives(this);
    m_cResCache.Init(CString());
    return TRUE;
}

BOOL CDimm::ReadKeyFile()
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    CResLock demand(CResLock::DEMAND);
    const char* szKeyFile = g_pTessel->GetKeyFileName();
    if (szKeyFile == nullptr) {
        return FALSE;
    }
    CStringList lstDirectories;
    GetDirectories(lstDirectories);
    return m_cKeyTable.ReadKeyFile(szKeyFile, &lstDirectories);
}

void CDimm::ReleaseKeyTable()
{
    CResLock demand(CResLock::DEMAND);
    m_cKeyTable.Release();
    DeleteBiffs();
}

void CDimm::DeleteBiffs()
{
    CArchiveLock archives;
    const DWORD nBiffs = m_nBiffs;
    m_nBiffs = 0;
    for (DWORD i = 0; i < nBiffs; i++) {
        delete m_pBiffs[i];
    }
    delete[] m_pBiffs;
    m_pBiffs = nullptr;
}

void CDimm::ClearLists()
{
    CResLock lock(CResLock::LISTS);
    CObList* const pDumped[] = { &m_lstFreed, &m_lstServicedHigh, &m_lstServicedMedium, &m_lstServicedLow };
    for (CObList* pList : pDumped) {
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            CRes* pRes = static_cast<CRes*>(pList->GetNext(pos));
            Dump(pRes, TRUE, FALSE);
        }
    }
    // What is left (queued requests, or listed resources without data) is dropped from its list
    // without further change; the objects forget the list so that none points into an empty one.
    CObList* const pAll[] = { &m_lstServicedLow, &m_lstServicedMedium, &m_lstServicedHigh, &m_lstRequestedLow,
        &m_lstRequestedMedium, &m_lstRequestedHigh, &m_lstFreed };
    for (CObList* pList : pAll) {
        POSITION pos = pList->GetHeadPosition();
        while (pos != nullptr) {
            CRes* pRes = static_cast<CRes*>(pList->GetNext(pos));
            pRes->m_pList = nullptr;
            pRes->m_posList = nullptr;
        }
        pList->RemoveAll();
    }
}

// ---- objects ----------------------------------------------------------------------------------

CRes* CDimm::GetResObject(const CResRef& name, WORD nType, BOOL bWarn)
{
    return m_cKeyTable.GetResObject(name, nType, bWarn);
}

void CDimm::ReleaseResObject(CRes* pRes)
{
    m_cKeyTable.ReleaseResObject(pRes);
}

DWORD CDimm::GetResID(const CResRef& name, WORD nType)
{
    return m_cKeyTable.GetResID(name, nType);
}

// ---- list helpers -----------------------------------------------------------------------------

CObList& CDimm::GetRequestList(int nClass)
{
    switch (nClass) {
    case 1:
        return m_lstRequestedMedium;
    case 2:
        return m_lstRequestedHigh;
    default:
        return m_lstRequestedLow;
    }
}

CObList& CDimm::GetServicedList(int nClass)
{
    switch (nClass) {
    case 1:
        return m_lstServicedMedium;
    case 2:
        return m_lstServicedHigh;
    default:
        return m_lstServicedLow;
    }
}

void CDimm::ListRemove(CRes* pRes)
{
    CResLock lock(CResLock::LISTS);
    if (pRes->m_pList != nullptr) {
        pRes->m_pList->RemoveAt(pRes->m_posList);
        pRes->m_pList = nullptr;
        pRes->m_posList = nullptr;
    }
}

void CDimm::ListAppend(CRes* pRes, CObList& list)
{
    CResLock lock(CResLock::LISTS);
    ListRemove(pRes);
    pRes->m_posList = list.AddTail(pRes);
    pRes->m_pList = &list;
}

void CDimm::CountArchiveRef(DWORD nID)
{
    if (IsInBiff(nID)) {
        m_pBiffs[nID >> 20]->CountUser();
    }
}

void CDimm::OpenArchiveForRef(DWORD nID)
{
    if (IsInBiff(nID)) {
        m_pBiffs[nID >> 20]->OpenForUsers();
    }
}

void CDimm::ReleaseArchiveRef(DWORD nID, LONG nCount)
{
    if (!IsInBiff(nID)) {
        return;
    }
    for (LONG i = 0; i < nCount; i++) {
        m_pBiffs[nID >> 20]->Release();
    }
}

namespace {

// The last hold of a resource went (list lock held): unless it is on the freed list already, it
// leaves its list, and with data it goes to the tail of the freed list.
void LastHoldGone(CDimm& dimm, CRes* pRes)
{
    if ((pRes->m_dwFlags.load() & CRES_FREED) != 0) {
        return;
    }
    dimm.ListRemove(pRes);
    if (HasData(pRes)) {
        dimm.ListAppend(pRes, dimm.m_lstFreed);
        pRes->m_dwFlags.fetch_or(CRES_FREED);
    }
}

// Dumps the unheld resources of one serviced list from its head while bOver says the budget is
// exceeded (list lock held). A resource that IsTemporary goes with its object.
template <class TOver> void EvictServiced(CDimm& dimm, CObList& list, TOver bOver)
{
    POSITION pos = list.GetHeadPosition();
    while (pos != nullptr && bOver()) {
        CRes* pRes = static_cast<CRes*>(list.GetNext(pos));
        if (pRes->m_nDemands == 0) {
            dimm.Dump(pRes, pRes->IsTemporary(), FALSE);
        }
    }
}

} // namespace

// ---- holds ------------------------------------------------------------------------------------

LONG CDimm::Request(CRes* pRes)
{
    // The archive reference is counted with the request, under the list lock: a dump on another
    // thread that gives the request back right after then gives back this reference too. Counted
    // after the lock, it could come after that give-back and stay taken for ever (the archive
    // open, its user count never back to 0).
    DWORD nID = 0;
    {
        CResLock lock(CResLock::LISTS);
        if (pRes->m_nRequests == 0 && pRes->m_nDemands == 0) {
            if ((pRes->m_dwFlags.load() & CRES_FREED) != 0) {
                pRes->m_dwFlags.fetch_and(~CRES_FREED);
            }
            const int nClass = PriorityClass(pRes);
            const BOOL bLoaded = (pRes->m_dwFlags.load() & CRES_LOADED) != 0;
            ListAppend(pRes, bLoaded ? GetServicedList(nClass) : GetRequestList(nClass));
        }
        pRes->m_nRequests++;
        nID = pRes->m_dwID;
        CountArchiveRef(nID);
    }
    OpenArchiveForRef(nID);
    return 0;
}

LONG CDimm::CancelRequest(CRes* pRes)
{
    CResLock lock(CResLock::LISTS);
    if (pRes->m_nRequests <= 0) {
        pRes->m_nRequests = 0;
        return 0;
    }
    const LONG nLeft = --pRes->m_nRequests;
    if (nLeft == 0 && pRes->m_nDemands == 0) {
        LastHoldGone(*this, pRes);
    }
    ReleaseArchiveRef(pRes->m_dwID);
    return 0;
}

LONG CDimm::Release(CRes* pRes)
{
    // The reload path applies the key entry's locator. Entries change only under the demand lock,
    // so whenever this may be the last demand of a resource marked for reload, the demand lock is
    // taken and the locator read before the list lock (demand -> key table -> list).
    std::optional<CResLock> demand;
    DWORD nNewID = 0xFFFFFFFF;
    auto readNewLocator = [&]() {
        demand.emplace(CResLock::DEMAND);
        nNewID = (pRes->m_pKey.load() != nullptr) ? m_cKeyTable.GetResID(pRes->m_resRefKey, pRes->m_nTypeKey)
                                                  : pRes->m_dwID.load();
    };
    if ((pRes->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE) != 0) {
        readNewLocator();
    }
    CResLock lock(CResLock::LISTS);
    while (pRes->m_nDemands == 1 && (pRes->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE) != 0 && !demand) {
        // Marked after the look above: take the demand lock in order and look again.
        lock.Unlock();
        readNewLocator();
        lock.Lock();
    }

    const LONG nLeft = --pRes->m_nDemands;
    const DWORD nID = pRes->m_dwID;
    if (nLeft == 0 && demand && (pRes->m_dwFlags.load() & CRES_RELOAD_ON_RELEASE) != 0) {
        // The key entry's locator changed while the resource was demanded: drop the bytes, give
        // back the reference the demand took on the old archive, then apply the new locator.
        pRes->m_dwFlags.fetch_and(~CRES_RELOAD_ON_RELEASE);
        pRes->m_nResSizeActual = 0;
        Dump(pRes, TRUE, FALSE);
        ReleaseArchiveRef(nID);
        pRes->m_dwID = nNewID;
        return 0;
    }
    if (nLeft == 0 && pRes->m_nRequests == 0) {
        LastHoldGone(*this, pRes);
    }
    ReleaseArchiveRef(nID);
    return 0;
}

LONG CDimm::Dump(CRes* pRes, BOOL bRelease, BOOL bToLowPriority)
{
    LONG nGiveBack = 0;
    BOOL bDelete = FALSE;
    CResLock lock(CResLock::LISTS);
    if (pRes->m_nDemands > 0 && pRes->m_pList == nullptr) {
        pRes->m_nDemands = 0;
    }
    const DWORD nFlags = pRes->m_dwFlags.load();
    // A dump of the resource being read cancels the read. The service lock (held by reads) is
    // taken only then; the pointers are set under the list lock, which is held here.
    if (m_pServiceRes.load() == pRes || m_pDemandRes.load() == pRes
        || ((nFlags & CRES_SERVICING) != 0 && m_pPartialRes.load() == pRes)) {
        CResLock service(CResLock::SERVICE);
        CRes* pExpected = pRes;
        m_pServiceRes.compare_exchange_strong(pExpected, nullptr);
        pExpected = pRes;
        m_pDemandRes.compare_exchange_strong(pExpected, nullptr);
        if ((nFlags & CRES_SERVICING) != 0 && m_pPartialRes.load() == pRes) {
            m_pPartialRes = nullptr;
            m_nPartialBytes = 0;
        }
    }

    if ((nFlags & (CRES_LOADED | CRES_SERVICING)) == 0) {
        // No data: a released resource leaves its queue with its requests.
        if (bRelease && pRes->m_nRequests > 0 && pRes->m_pList != nullptr) {
            ListRemove(pRes);
            nGiveBack = pRes->m_nRequests;
            pRes->m_nRequests = 0;
        }
    } else if ((nFlags & CRES_FREED) != 0) {
        pRes->m_dwFlags.fetch_and(~(CRES_FREED | CRES_LOADED | CRES_SERVICING | CRES_ONLOADED_DONE));
        ListRemove(pRes);
        FreeResMemory(pRes);
        bDelete = pRes->IsTemporary();
    } else {
        ListRemove(pRes);
        pRes->m_dwFlags.fetch_and(~(CRES_LOADED | CRES_SERVICING | CRES_ONLOADED_DONE));
        FreeResMemory(pRes);
        if (!bRelease && pRes->m_nRequests > 0) {
            if (bToLowPriority) {
                pRes->m_dwFlags.fetch_and(~CRES_PRIORITY_MASK);
            }
            ListAppend(pRes, GetRequestList(PriorityClass(pRes)));
        } else {
            nGiveBack = pRes->m_nRequests;
            pRes->m_nRequests = 0;
        }
    }
    if (nGiveBack > 0) {
        ReleaseArchiveRef(pRes->m_dwID, nGiveBack);
    }
    if (bDelete) {
        delete pRes;
    }
    return 0;
}

void CDimm::SetPriority(CRes* pRes, int nPriority)
{
    CResLock lock(CResLock::LISTS);
    const DWORD nBits = PriorityBits(nPriority);
    const int nClass = static_cast<int>(nBits);
    // A requested resource moves to the list of the new class of its group. One on the freed
    // list (requested while demanded there) or on no list keeps its place.
    if (pRes->m_nRequests > 0 && nClass != PriorityClass(pRes) && pRes->m_pList != nullptr
        && (pRes->m_dwFlags.load() & CRES_FREED) == 0) {
        const BOOL bLoaded = (pRes->m_dwFlags.load() & CRES_LOADED) != 0;
        ListAppend(pRes, bLoaded ? GetServicedList(nClass) : GetRequestList(nClass));
    }
    pRes->m_dwFlags.fetch_and(~CRES_PRIORITY_MASK);
    pRes->m_dwFlags.fetch_or(nBits);
}

void CDimm::ChangeRequestPriority(int nClass, int nPriority, int nCount)
{
    if (nClass < 0 || nClass > 2) {
        TESSEL_ASSERT(FALSE);
        return;
    }
    CResLock lock(CResLock::LISTS);
    CObList& list = GetRequestList(nClass);
    POSITION pos = list.GetHeadPosition();
    for (int i = 0; i < nCount && pos != nullptr; i++) {
        // The next element is taken first: SetPriority moves this one.
        CRes* pRes = static_cast<CRes*>(list.GetNext(pos));
        SetPriority(pRes, nPriority);
    }
}

BOOL CDimm::HasRequests(int nClass)
{
    CResLock lock(CResLock::LISTS);
    if (nClass >= 0 && nClass <= 2) {
        return !GetRequestList(nClass).IsEmpty();
    }
    return !m_lstRequestedLow.IsEmpty() || !m_lstRequestedMedium.IsEmpty() || !m_lstRequestedHigh.IsEmpty();
}

int CDimm::GetNumRequests(int nClass)
{
    CResLock lock(CResLock::LISTS);
    if (nClass >= 0 && nClass <= 2) {
        return GetRequestList(nClass).GetCount();
    }
    return m_lstRequestedLow.GetCount() + m_lstRequestedMedium.GetCount() + m_lstRequestedHigh.GetCount();
}

// ---- memory -----------------------------------------------------------------------------------

BOOL CDimm::AllocResMemory(CRes* pRes, DWORD nSize)
{
    CResLock lock(CResLock::LISTS);
    if (pRes->m_pData != nullptr) {
        FreeResMemory(pRes);
    }
    FreeFromFreedList(MEMORY_MARGIN);
    // High-priority data are never evicted to make room.
    auto bOver = [this]() { return m_nResMemoryAvailable < m_nResMemoryAllocated.load(); };
    EvictServiced(*this, m_lstServicedLow, bOver);
    EvictServiced(*this, m_lstServicedMedium, bOver);
    if (bOver()) {
        return FALSE;
    }
    // The budget test comes first: one allocation may take the total past the budget.
    BYTE* pData = new (std::nothrow) BYTE[nSize > 0 ? nSize : 1];
    if (pData == nullptr) {
        return FALSE;
    }
    m_nResMemoryAllocated += nSize;
    pRes->m_pData = pData;
    pRes->m_nResSizeCounted = nSize;
    pRes->m_bInflated = FALSE;
    pRes->m_nBytesRead = 0;
    if (nSize >= sizeof(TAIL_MARKER)) {
        for (DWORD i = 0; i < sizeof(TAIL_MARKER); i++) {
            pData[nSize - sizeof(TAIL_MARKER) + i] = TAIL_MARKER[i];
        }
    }
    return TRUE;
}

void CDimm::FreeResMemory(CRes* pRes)
{
    CResLock lock(CResLock::LISTS);
    delete[] pRes->m_pData;
    pRes->m_pData = nullptr;
    m_nResMemoryAllocated -= pRes->m_nResSizeCounted;
    pRes->m_nResSizeCounted = 0;
    pRes->m_bInflated = FALSE;
    pRes->m_nBytesRead = 0;
}

BOOL CDimm::ReplaceResMemory(CRes* pRes, BYTE* pOld, BYTE* pNew, DWORD nSize)
{
    CResLock lock(CResLock::LISTS);
    if (pRes->m_pData != pOld || pOld == nullptr) {
        return FALSE;
    }
    delete[] pOld;
    if (pRes->m_nResSizeCounted > 0) {
        m_nResMemoryAllocated -= pRes->m_nResSizeCounted;
        pRes->m_nResSizeCounted = nSize + 1;
        m_nResMemoryAllocated += nSize + 1;
    }
    pRes->m_pData = pNew;
    pRes->m_bInflated = TRUE;
    pRes->m_nResSizeActual = nSize;
    return TRUE;
}

void CDimm::FreeFromFreedList(DWORD nBytes)
{
    if (nBytes == 0) {
        return;
    }
    CResLock lock(CResLock::LISTS);
    POSITION pos = m_lstFreed.GetHeadPosition();
    while (pos != nullptr && Exceeds(m_nResMemoryAllocated, nBytes, m_nResMemoryAvailable)) {
        CRes* pRes = static_cast<CRes*>(m_lstFreed.GetNext(pos));
        if (pRes->m_nDemands == 0) {
            Dump(pRes, pRes->IsTemporary(), FALSE);
        }
    }
}

BOOL CDimm::FreeMemory()
{
    CResLock lock(CResLock::LISTS);
    FreeFromFreedList(MEMORY_MARGIN);
    auto bShort = [this]() { return Exceeds(m_nResMemoryAllocated, MEMORY_MARGIN, m_nResMemoryAvailable); };
    EvictServiced(*this, m_lstServicedLow, bShort);
    EvictServiced(*this, m_lstServicedMedium, bShort);
    return !bShort();
}

BOOL CDimm::IsMemoryTight()
{
    return Exceeds(m_nResMemoryAllocated, MEMORY_MARGIN, m_nResMemoryAvailable);
}

int CDimm::GetLowMemoryLevel()
{
    const BOOL bNT = g_pTessel != nullptr && g_pTessel->m_dwPlatformId == 2;
    const DWORD nLimit = bNT ? LOW_MEMORY_LIMIT_NT : LOW_MEMORY_LIMIT_OTHER;
    if (m_nPhysicalMemory < nLimit - LOW_MEMORY_STEP) {
        return 2;
    }
    if (m_nPhysicalMemory < nLimit) {
        return 1;
    }
    return 0;
}

#ifndef NDEBUG
BOOL CDimm::CheckInvariants(CString& sWhy)
{
    CResLock lock(CResLock::LISTS);
    struct ListInfo {
        CObList* pList;
        const char* szName;
        BOOL bQueue;
        BOOL bFreed;
    };
    const ListInfo lists[] = {
        { &m_lstServicedLow, "serviced low", FALSE, FALSE },
        { &m_lstServicedMedium, "serviced medium", FALSE, FALSE },
        { &m_lstServicedHigh, "serviced high", FALSE, FALSE },
        { &m_lstRequestedLow, "requested low", TRUE, FALSE },
        { &m_lstRequestedMedium, "requested medium", TRUE, FALSE },
        { &m_lstRequestedHigh, "requested high", TRUE, FALSE },
        { &m_lstFreed, "freed", FALSE, TRUE },
    };
    std::unordered_set<const CRes*> seen;
    ULONGLONG nCounted = 0;
    for (const ListInfo& info : lists) {
        POSITION pos = info.pList->GetHeadPosition();
        while (pos != nullptr) {
            const POSITION posThis = pos;
            const CRes* pRes = static_cast<const CRes*>(info.pList->GetNext(pos));
            const DWORD nFlags = pRes->m_dwFlags.load();
            const char* szFault = nullptr;
            if (!seen.insert(pRes).second) {
                szFault = "is on two lists";
            } else if (pRes->m_pList != info.pList) {
                szFault = "names another list";
            } else if (pRes->m_posList != posThis) {
                szFault = "names another position";
            } else if (info.bFreed
                && ((nFlags & CRES_FREED) == 0 || (nFlags & (CRES_LOADED | CRES_SERVICING)) == 0)) {
                szFault = "is freed without CRES_FREED or data";
            } else if (!info.bFreed && (nFlags & CRES_FREED) != 0) {
                szFault = "has CRES_FREED off the freed list";
            } else if (info.bQueue && (nFlags & CRES_LOADED) != 0) {
                szFault = "is queued with CRES_LOADED";
            }
            if (szFault != nullptr) {
                sWhy.Format("%s (%08X) on the %s list %s", pRes->GetResRef().GetResRefStr(),
                    static_cast<unsigned>(pRes->m_dwID.load()), info.szName, szFault);
                return FALSE;
            }
            if (pRes->m_pData != nullptr) {
                nCounted += pRes->m_nResSizeCounted;
            }
        }
    }
    for (DWORD nSlot = 0; nSlot < m_cKeyTable.GetTableSize(); nSlot++) {
        const CKeyTableEntry* pEntry = m_cKeyTable.GetSlot(nSlot);
        const CRes* pRes = pEntry != nullptr ? pEntry->m_pRes : nullptr;
        if (pRes != nullptr && pRes->m_pList != nullptr && seen.count(pRes) == 0) {
            sWhy.Format("%s names a list it is not on", pRes->GetResRef().GetResRefStr());
            return FALSE;
        }
    }
    if (nCounted != m_nResMemoryAllocated.load()) {
        sWhy.Format("allocated %u, counted buffers %llu", static_cast<unsigned>(m_nResMemoryAllocated.load()),
            static_cast<unsigned long long>(nCounted));
        return FALSE;
    }
    return TRUE;
}
#endif
