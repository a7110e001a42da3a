// CDimm, loading: demands, the resource thread's service loop and the reading of sources
// (archives, tile sets, loose files in the search directories).
//
// A resource is read either at once for a demand (ServiceRequest, the whole source) or in the
// background by the resource thread (AsynchronousUpdate), in slices of at most SERVICE_SLICE
// bytes; the loop looks at its flags again once SERVICE_PASS_BYTES were read in a round. At most
// one resource is partly read at a time (m_pPartialRes, m_nPartialBytes); a demand or the next
// round of the loop reads on from where the last slice stopped (ContinueService).
//
// Whether a resource's bytes are all there is decided by CRes::m_nBytesRead, the bytes read into
// its current buffer, against m_nResSizeFile and m_nResSizeStated: DemandVerified reloads a
// resource whose reading stopped short. The tail marker that AllocResMemory writes decides
// nothing here.
//
// Sizes come from outside (an archive's entries, a file's length), so a buffer is never larger
// than what the source really holds: a source that states more bytes than its file has (an
// archive entry running past the end of the archive, whatever its size field says) gets a buffer
// of the bytes present, they are read, and the resource stays incomplete, as any short read
// leaves it. m_nResSizeStated keeps the size stated, m_nResSizeFile the size of the buffer.
//
// Locks (see CDimm.h for the order): a read step runs under the demand lock, which its caller
// holds (Demand, or the service loop around each step). The step chooses the resource and
// allocates its buffer under the list lock; the bytes are read under the service lock only, so
// a dump on another thread (which clears m_pDemandRes/m_pServiceRes and the partial resource
// under the service lock, inside the list lock) waits for the read to end before it frees the
// buffer; the outcome is then recorded under the list and service locks, and only when no dump
// came in between. Flags change only under the list lock.
#include "CDimm.h"

#include <mutex>
#include <new>

#include "CBiffFile.h"
#include "CRes.h"
#include "CResLock.h"
#include "CTessel.h"
#include "TsAssert.h"
#include "TsLog.h"
#include "win32/Errors.h"
#include "win32/Files.h"
#include "win32/Thread.h"

std::atomic<CDimm::ReadObserver> CDimm::s_pfnReadObserver { nullptr };

namespace {

// The serviced list of a resource's priority class (3, never stored, counts as low).
CObList* ServicedListOf(CDimm* pDimm, CRes* pRes)
{
    switch (pRes->GetPriority()) {
    case 2:
        return &pDimm->m_lstServicedHigh;
    case 1:
        return &pDimm->m_lstServicedMedium;
    default:
        return &pDimm->m_lstServicedLow;
    }
}

BOOL IsRequestQueue(CDimm* pDimm, const CObList* pList)
{
    return pList != nullptr
        && (pList == &pDimm->m_lstRequestedLow || pList == &pDimm->m_lstRequestedMedium
            || pList == &pDimm->m_lstRequestedHigh);
}

// Takes the resource off the list it is on (list lock held).
void LeaveList(CRes* pRes)
{
    if (pRes->m_pList != nullptr) {
        pRes->m_pList->RemoveAt(pRes->m_posList);
        pRes->m_pList = nullptr;
        pRes->m_posList = nullptr;
    }
}

// Appends the resource to the tail of pList (list lock held; it is on no list).
void JoinList(CRes* pRes, CObList* pList)
{
    pRes->m_posList = pList->AddTail(pRes);
    pRes->m_pList = pList;
}

BOOL ExitRequested()
{
    return g_pTessel != nullptr && g_pTessel->m_bExitResourceThread.load();
}

// The locator's tile-set field (bits 14 to 19, 1-based, 0 for a plain file) and its file or tile
// index (bits 0 to 13).
constexpr DWORD LOCATOR_TILESET_SHIFT = 14;
constexpr DWORD LOCATOR_TILESET_MASK = 0x3F;
constexpr DWORD LOCATOR_INDEX_MASK = 0x3FFF;

// The full length of an open file; FALSE when it cannot be read.
BOOL GetOpenFileLength64(CFile& file, ULONGLONG& nLength)
{
    DWORD nHigh = 0;
    const DWORD nLow = ::GetFileSize(file.m_hFile, &nHigh);
    if (nLow == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        return FALSE;
    }
    nLength = (static_cast<ULONGLONG>(nHigh) << 32) | nLow;
    return TRUE;
}

// Of nStated bytes that start at nStart in a file of nLength bytes, those the file holds.
DWORD HeldPart(ULONGLONG nStart, DWORD nStated, ULONGLONG nLength)
{
    if (nStart >= nLength) {
        return 0;
    }
    const ULONGLONG nPresent = nLength - nStart;
    return nPresent < nStated ? static_cast<DWORD>(nPresent) : nStated;
}

// Of the nStated bytes of the archive record (file or tile) named by nID, those the archive file
// holds: the record cut at the file's end, 0 when it starts past it, the archive is not open or
// the locator names no record. The tables are read under the archive's file lock.
DWORD ArchiveHeld(CBiffFile* pBiff, DWORD nID, DWORD nStated)
{
    std::lock_guard<std::mutex> lock(pBiff->m_csFile);
    if (!pBiff->m_bOpen || pBiff->m_pHeader == nullptr) {
        return 0;
    }
    const DWORD nTileset = (nID >> LOCATOR_TILESET_SHIFT) & LOCATOR_TILESET_MASK;
    const DWORD nIndex = nID & LOCATOR_INDEX_MASK;
    ULONGLONG nStart = 0;
    if (nTileset != 0) {
        if (nTileset > pBiff->m_pHeader->nTilesets || pBiff->m_pTilesetEntries == nullptr) {
            return 0;
        }
        const BIFF_TILESETENTRY& entry = pBiff->m_pTilesetEntries[nTileset - 1];
        if (nIndex >= entry.nTiles) {
            return 0;
        }
        nStart = entry.nOffset + static_cast<ULONGLONG>(nIndex) * entry.nTileSize;
    } else {
        if (nIndex >= pBiff->m_pHeader->nFiles || pBiff->m_pFileEntries == nullptr) {
            return 0;
        }
        nStart = pBiff->m_pFileEntries[nIndex].nOffset;
    }
    ULONGLONG nLength = 0;
    if (!GetOpenFileLength64(pBiff->m_file, nLength)) {
        return 0;
    }
    return HeldPart(nStart, nStated, nLength);
}

// The length of an open file; FALSE for a file of 4 GiB or more (its size does not fit the
// 32-bit sizes of the resource layer) or when the size cannot be read.
BOOL GetOpenFileLength(CFile& file, DWORD& nLength)
{
    DWORD nHigh = 0;
    const DWORD nLow = ::GetFileSize(file.m_hFile, &nHigh);
    if (nLow == INVALID_FILE_SIZE && GetLastError() != ERROR_SUCCESS) {
        return FALSE;
    }
    if (nHigh != 0) {
        return FALSE;
    }
    nLength = nLow;
    return TRUE;
}

// Reads up to nCount bytes at the file position, as many calls as it takes; the bytes read.
DWORD ReadFully(CFile& file, BYTE* pDest, DWORD nCount)
{
    DWORD nTotal = 0;
    while (nTotal < nCount) {
        const UINT nRead = file.Read(pDest + nTotal, nCount - nTotal);
        if (nRead == 0) {
            break;
        }
        nTotal += nRead;
    }
    return nTotal;
}

// "NAME.EXT" of a resource, for log lines.
CString DescribeRes(CRes* pRes)
{
    CString sExtension;
    if (g_pTessel != nullptr) {
        g_pTessel->ResTypeToExtension(pRes->GetSourceType(), sExtension);
    }
    return pRes->GetSourceResRef().GetResRefStr() + "." + sExtension;
}

} // namespace

// ---- demands ----------------------------------------------------------------------------------

void* CDimm::Demand(CRes* pRes)
{
    if (pRes == nullptr) {
        AssertionFailed(__LINE__, __FILE__, "FALSE",
            "TsDimm CDimm::Demand(): CRes pointer invalid (Check Tavrel.log for missing resource)");
    }

    // The demand count and the fast-path test in one hold of the list lock: once counted, the
    // resource is not evicted under this holder.
    void* pData = nullptr;
    BOOL bLoaded = FALSE;
    DWORD nID = 0;
    {
        CResLock lists(CResLock::LISTS);
        pRes->m_nDemands++;
        m_bServiceBusy = TRUE;
        nID = pRes->m_dwID;
        CountArchiveRef(nID);
        const DWORD dwFlags = pRes->m_dwFlags;
        if ((dwFlags & CRES_LOADED) != 0 && (dwFlags & CRES_SERVICING) == 0 && m_pPartialRes.load() != pRes) {
            RunOnLoaded(pRes);
            pData = pRes->m_pData;
            bLoaded = TRUE;
        }
    }
    // The archive reference is counted above with the demand; the archive opens outside the
    // list lock, as opening it may ask for a disc.
    OpenArchiveForRef(nID);
    if (bLoaded) {
        m_bServiceBusy = FALSE;
        return pData;
    }

    CResLock demand(CResLock::DEMAND);
    BOOL bRunOnLoaded = FALSE;
    const DWORD dwFlags = pRes->m_dwFlags;
    if ((dwFlags & CRES_SERVICING) != 0) {
        // The resource thread started reading it: stop the thread and read the rest here.
        m_bStopService = TRUE;
        if (m_pPartialRes.load() == pRes) {
            m_pDemandRes = pRes;
            ContinueStep(pRes, pRes->m_nResSizeFile);
        }
        m_bStopService = FALSE;
        bRunOnLoaded = (m_pDemandRes.load() == pRes);
    } else if ((dwFlags & CRES_LOADED) != 0) {
        // Complete, though it was the partly read resource until the last look.
        bRunOnLoaded = TRUE;
    } else {
        m_pDemandRes = pRes;
        ServiceStep(pRes, 0, FALSE, nullptr);
        // ServiceRequest has cleared m_pDemandRes: OnLoaded of a resource read here runs at its
        // next demand or service step.
        bRunOnLoaded = (m_pDemandRes.load() == pRes);
    }
    if (m_pDemandRes.load() == pRes) {
        m_pDemandRes = nullptr;
    }
    m_bServiceBusy = FALSE;
    demand.Unlock();

    CResLock lists(CResLock::LISTS);
    if (bRunOnLoaded) {
        RunOnLoaded(pRes);
    }
    return pRes->m_pData;
}

void* CDimm::DemandVerified(CRes* pRes)
{
    void* pData = Demand(pRes);
    // A resource whose reading stopped short is dropped and read again, five times at most. Each
    // reload keeps the demand count (one release, one demand); dumping with bRelease also drops
    // the resource's requests.
    for (int nReloads = 0;; nReloads++) {
        if (pData == nullptr) {
            return nullptr;
        }
        BOOL bComplete;
        {
            CResLock lists(CResLock::LISTS);
            const DWORD nRead = pRes->m_nBytesRead.load();
            bComplete
                = pRes->m_pData == pData && nRead >= pRes->m_nResSizeFile && nRead >= pRes->m_nResSizeStated;
        }
        if (bComplete) {
            return pData;
        }
        if (nReloads == 5) {
            return nullptr;
        }
        Release(pRes);
        Dump(pRes, TRUE, FALSE);
        pData = Demand(pRes);
    }
}

// ---- read steps -------------------------------------------------------------------------------

void CDimm::ServiceRequest(CRes* pRes)
{
    ServiceStep(pRes, 0, FALSE, nullptr);
}

void CDimm::ServiceRequestAsync(CRes* pRes, DWORD nLimit)
{
    ServiceStep(pRes, nLimit, TRUE, nullptr);
}

void CDimm::ContinueService(CRes* pRes, DWORD nLimit)
{
    ContinueStep(pRes, nLimit);
}

DWORD CDimm::ServiceStep(CRes* pRes, DWORD nLimit, BOOL bAsync, BOOL* pbLeftQueue)
{
    std::atomic<CRes*>& rCurrent = bAsync ? m_pServiceRes : m_pDemandRes;
    if (pbLeftQueue != nullptr) {
        *pbLeftQueue = FALSE;
    }
    if (pRes == nullptr || rCurrent.load() == nullptr) {
        return 0;
    }

    DWORD nSize = 0;
    DWORD nHeld = 0;
    {
        CResLock lists(CResLock::LISTS);
        // A dump cleared the pointer: the resource may be gone, so it is not looked at.
        if (rCurrent.load() != pRes) {
            return 0;
        }
        const DWORD dwFlags = pRes->m_dwFlags;
        if ((dwFlags & (CRES_LOADED | CRES_SERVICING)) != 0) {
            // Its bytes are in memory or being read: it only leaves a request queue it is still
            // on, for the serviced list of its class.
            const BOOL bQueued = IsRequestQueue(this, pRes->m_pList);
            if (bQueued && pRes->m_pData != nullptr) {
                LeaveList(pRes);
                JoinList(pRes, ServicedListOf(this, pRes));
                if (pbLeftQueue != nullptr) {
                    *pbLeftQueue = TRUE;
                }
            }
            if ((dwFlags & CRES_LOADED) == 0) {
                if (!bAsync) {
                    AssertionFailed(__LINE__, __FILE__, "FALSE", nullptr);
                }
                rCurrent = nullptr;
            } else if (!bAsync) {
                rCurrent = nullptr;
            }
            return 0;
        }

        const DWORD nID = pRes->m_dwID;
        if (IsInBiff(nID) || IsLooseFile(nID)) {
            nSize = GetSourceSize(pRes, &nHeld);
        }
        if (pRes->m_pData != nullptr) {
            FreeResMemory(pRes);
        }
        // The buffer holds what the source has; the size it states decides completion.
        pRes->m_nResSizeFile = nHeld;
        pRes->m_nResSizeStated = nSize;
        if (nHeld < nSize && g_bLoggingOn) {
            g_logLine.Format("CDimm: %s (locator 0x%08X) states %u bytes, its source holds %u from the "
                             "resource's start: it cannot be read whole\n",
                (LPCSTR)DescribeRes(pRes), nID, nSize, nHeld);
            LogWrite(&g_logFile, &g_logLine);
            LogFlush(&g_logFile);
        }
        if (nHeld == 0) {
            // Nothing to read (missing or empty file, bad locator, a record that starts past the
            // end of its file). A queued resource leaves its queue, so that the loop does not take
            // it again; it keeps its requests, and a demand or a new first request tries again.
            if (bAsync) {
                if (IsRequestQueue(this, pRes->m_pList)) {
                    LeaveList(pRes);
                    if (pbLeftQueue != nullptr) {
                        *pbLeftQueue = TRUE;
                    }
                }
                if (g_bLoggingOn) {
                    g_logLine.Format("CDimm: %s (locator 0x%08X) has no bytes to read, its request leaves the queue\n",
                        (LPCSTR)DescribeRes(pRes), nID);
                    LogWrite(&g_logFile, &g_logLine);
                    LogFlush(&g_logFile);
                }
            } else {
                rCurrent = nullptr;
            }
            return 0;
        }
        if (!AllocResMemory(pRes, nHeld)) {
            // No room in the budget: a queued resource stays queued.
            if (!bAsync) {
                rCurrent = nullptr;
            }
            return 0;
        }
        pRes->m_nBytesRead = 0;
        LeaveList(pRes);
        pRes->m_dwFlags.fetch_or(CRES_SERVICING);
        JoinList(pRes, ServicedListOf(this, pRes));
    }

    const DWORD nCount = (bAsync && nLimit < nSize) ? nLimit : nSize;
    DWORD nRead = 0;
    {
        CResLock service(CResLock::SERVICE);
        if (rCurrent.load() != pRes) {
            return 0;
        }
        nRead = ReadSource(pRes, nCount, 0);
    }

    CResLock lists(CResLock::LISTS);
    CResLock service(CResLock::SERVICE);
    if (rCurrent.load() == pRes) {
        pRes->m_nBytesRead = nRead;
        if (nCount < nSize) {
            // A first slice: the resource is now the partly read one.
            m_pPartialRes = pRes;
            m_nPartialBytes = nRead;
        } else {
            RecordRead(pRes, nRead, nSize);
        }
    }
    if (!bAsync) {
        rCurrent = nullptr;
    }
    return nRead;
}

void CDimm::RecordRead(CRes* pRes, DWORD nRead, DWORD nSize)
{
    CRes* pPartial = m_pPartialRes.load();
    const BOOL bMayTrack = (pPartial == pRes || pPartial == nullptr);
    if (nRead < nSize) {
        if (bMayTrack) {
            m_pPartialRes = pRes;
            m_nPartialBytes = nRead;
        }
        return;
    }
    if (bMayTrack) {
        m_pPartialRes = nullptr;
        m_nPartialBytes = nSize;
    }
    // Complete: loaded, whichever other resource is partly read.
    pRes->m_dwFlags.fetch_and(~CRES_SERVICING);
    pRes->m_dwFlags.fetch_or(CRES_LOADED);
}

DWORD CDimm::ContinueStep(CRes* pRes, DWORD nLimit)
{
    DWORD nOffset = 0;
    DWORD nRemaining = 0;
    DWORD nCount = 0;
    DWORD nRead = 0;
    {
        CResLock service(CResLock::SERVICE);
        // Without a current resource of the service loop nothing is read (a dump of it cancels
        // the continuation); only the partly read resource is read on.
        if (pRes == nullptr || m_pServiceRes.load() == nullptr || m_pPartialRes.load() != pRes) {
            return 0;
        }
        const DWORD nID = pRes->m_dwID;
        if (!IsInBiff(nID) && !IsLooseFile(nID)) {
            return 0;
        }
        // The size stated when the buffer was made, whatever the source says now; ReadSource
        // never reads past the buffer, so a source that holds less leaves the resource short.
        DWORD nSize = GetSourceSize(pRes);
        if (nSize > pRes->m_nResSizeStated) {
            nSize = pRes->m_nResSizeStated;
        }
        nOffset = m_nPartialBytes;
        if (nSize <= nOffset) {
            return 0;
        }
        nRemaining = nSize - nOffset;
        nCount = (nLimit < nRemaining) ? nLimit : nRemaining;
        nRead = ReadSource(pRes, nCount, nOffset);
    }

    CResLock lists(CResLock::LISTS);
    CResLock service(CResLock::SERVICE);
    if (m_pPartialRes.load() != pRes || m_nPartialBytes != nOffset) {
        return nRead; // dumped meanwhile: the bytes went into a buffer that is gone
    }
    pRes->m_nBytesRead = nOffset + nRead;
    if (nCount < nRemaining || nRead < nCount) {
        m_nPartialBytes = nOffset + nRead;
    } else {
        m_pPartialRes = nullptr;
        m_nPartialBytes = nRemaining;
        pRes->m_dwFlags.fetch_and(~CRES_SERVICING);
        pRes->m_dwFlags.fetch_or(CRES_LOADED);
    }
    return nRead;
}

BOOL CDimm::RunOnLoaded(CRes* pRes)
{
    if (pRes == nullptr) {
        return TRUE;
    }
    CResLock lists(CResLock::LISTS);
    const DWORD dwFlags = pRes->m_dwFlags;
    if ((dwFlags & CRES_LOADED) == 0 || (dwFlags & (CRES_ONLOADED_DONE | CRES_ONLOADED_RUNNING)) != 0) {
        return TRUE;
    }
    pRes->m_dwFlags.fetch_or(CRES_ONLOADED_RUNNING);
    pRes->OnLoaded();
    pRes->m_dwFlags.fetch_or(CRES_ONLOADED_DONE);
    pRes->m_dwFlags.fetch_and(~CRES_ONLOADED_RUNNING);
    return TRUE;
}

// ---- the service loop -------------------------------------------------------------------------

void CDimm::AsynchronousUpdate()
{
    // A hold keeps the loop out even after a demand cleared the busy flag.
    if (m_nServiceHolds.load() > 0) {
        return;
    }
    if (m_bServiceBusy.exchange(TRUE)) {
        return;
    }

    BOOL bMore = TRUE;
    CRes* pLast = nullptr;
    BOOL bShort = FALSE;
    while (bMore && !ExitRequested() && !m_bStopService && !bShort && m_nServiceHolds.load() <= 0) {
        // Bytes read and requests dropped in this round; a round with neither ends the pass.
        DWORD nDone = 0;
        BOOL bDropped = FALSE;
        {
            CResLock demand(CResLock::DEMAND);
            if (m_pPartialRes.load() != nullptr) {
                {
                    // The last resource of this run is current again, unless a dump took it
                    // (then it may be gone and is forgotten).
                    CResLock service(CResLock::SERVICE);
                    if (m_pServiceRes.load() != pLast) {
                        pLast = nullptr;
                    }
                    m_pServiceRes = pLast;
                }
                nDone += ContinueStep(m_pPartialRes.load(), SERVICE_SLICE);
            }
        }

        CResLock lists(CResLock::LISTS);
        if (pLast != nullptr && m_pServiceRes.load() == pLast) {
            RunOnLoaded(pLast);
        }
        while (nDone < SERVICE_PASS_BYTES && !ExitRequested() && !m_bStopService && m_nServiceHolds.load() <= 0
            && m_nResMemoryAllocated.load() < m_nResMemoryAvailable) {
            CObList* pQueue = !m_lstRequestedHigh.IsEmpty() ? &m_lstRequestedHigh
                : !m_lstRequestedMedium.IsEmpty()           ? &m_lstRequestedMedium
                : !m_lstRequestedLow.IsEmpty()              ? &m_lstRequestedLow
                                                            : nullptr;
            if (pQueue == nullptr) {
                bMore = FALSE;
                break;
            }
            CRes* pRes = static_cast<CRes*>(pQueue->GetHead());
            m_pServiceRes = pRes;
            pLast = pRes;
            lists.Unlock();

            DWORD nRead = 0;
            BOOL bLeftQueue = FALSE;
            {
                CResLock demand(CResLock::DEMAND);
                if (m_pServiceRes.load() == pRes) {
                    nRead = ServiceStep(pRes, SERVICE_SLICE - nDone, TRUE, &bLeftQueue);
                }
            }

            lists.Lock();
            nDone += nRead;
            bDropped = bDropped || bLeftQueue;
            if (m_pServiceRes.load() == pRes) {
                RunOnLoaded(pRes);
            }
            if (nRead == 0 && !bLeftQueue) {
                // The head of the queue could not be read (no room, or it is gone): taking it
                // again would read nothing again.
                break;
            }
        }
        lists.Unlock();

        if (m_nResMemoryAllocated.load() > m_nResMemoryAvailable) {
            FreeFromFreedList(MEMORY_MARGIN);
            bShort = m_nResMemoryAllocated.load() > m_nResMemoryAvailable;
        }
        if (nDone == 0 && !bDropped) {
            break;
        }
    }
    m_bServiceBusy = FALSE;
}

BOOL CDimm::ResumeServiceThread()
{
    if (!HasRequests()) {
        return FALSE;
    }
    if (m_nResMemoryAllocated.load() > m_nResMemoryAvailable) {
        FreeFromFreedList(MEMORY_MARGIN);
        if (m_nResMemoryAllocated.load() >= m_nResMemoryAvailable) {
            return FALSE;
        }
    }
    if (g_pTessel != nullptr && g_pTessel->m_hResourceThread != NULL) {
        ResumeThread(g_pTessel->m_hResourceThread);
    }
    return TRUE;
}

void CDimm::HoldServiceThread()
{
    if (++m_nServiceHolds > 0) {
        m_bServiceBusy = TRUE;
    }
}

BOOL CDimm::ReleaseServiceThread()
{
    LONG nHolds = m_nServiceHolds.load();
    do {
        if (nHolds <= 0) {
            return FALSE;
        }
    } while (!m_nServiceHolds.compare_exchange_weak(nHolds, nHolds - 1));
    if (nHolds - 1 == 0) {
        m_bServiceBusy = FALSE;
        return TRUE;
    }
    return FALSE;
}

// ---- sources ----------------------------------------------------------------------------------

BOOL CDimm::IsInBiff(DWORD nID) const
{
    return (nID & 0xFFF00000u) < 0xFE000000u && (nID >> 20) < m_nBiffs && m_pBiffs != nullptr
        && m_pBiffs[nID >> 20] != nullptr;
}

DWORD CDimm::GetSourceSize(CRes* pRes, DWORD* pnHeld)
{
    if (pnHeld != nullptr) {
        *pnHeld = 0;
    }
    if (pRes == nullptr) {
        return 0;
    }
    const DWORD nID = pRes->m_dwID;
    DWORD nSize = 0;
    if (IsInBiff(nID)) {
        CBiffFile* pBiff = m_pBiffs[nID >> 20];
        nSize = pBiff->GetSize(nID);
        if (pnHeld != nullptr && nSize != 0) {
            *pnHeld = ArchiveHeld(pBiff, nID, nSize);
        }
    } else if (IsLooseFile(nID)) {
        nSize = GetLooseFileSize(pRes);
        if (pnHeld != nullptr && nSize != 0) {
            *pnHeld = GetLooseFileHeld(pRes, nSize);
        }
    }
    return nSize;
}

DWORD CDimm::GetLooseFileHeld(CRes* pRes, DWORD nStated)
{
    const int nFixedSize = pRes->GetFixedSize();
    if (nFixedSize == -1) {
        return nStated; // the stated size is the file's length
    }
    CString sPath;
    CFile file;
    ULONGLONG nLength = 0;
    if (!GetLooseFilePath(pRes, sPath) || !OpenFile(&file, sPath) || !GetOpenFileLength64(file, nLength)) {
        return 0;
    }
    const LONGLONG nStart = static_cast<LONGLONG>(pRes->GetFixedOffset())
        + static_cast<LONGLONG>(pRes->m_dwID & 0x3FFFu) * nFixedSize;
    return nStart < 0 ? 0 : HeldPart(static_cast<ULONGLONG>(nStart), nStated, nLength);
}

DWORD CDimm::ReadSource(CRes* pRes, DWORD nCount, DWORD nOffset)
{
    if (pRes == nullptr || pRes->m_pData == nullptr) {
        return 0;
    }
    const DWORD nID = pRes->m_dwID;
    if (ReadObserver pfnObserver = s_pfnReadObserver.load()) {
        pfnObserver(pRes, nID, nOffset, nCount);
    }
    // The buffer holds m_nResSizeFile bytes; nothing is read past it.
    const DWORD nBuffer = pRes->m_nResSizeFile;
    if (nOffset >= nBuffer) {
        return 0;
    }
    if (nCount > nBuffer - nOffset) {
        nCount = nBuffer - nOffset;
    }
    if (IsInBiff(nID)) {
        return m_pBiffs[nID >> 20]->Read(nID, pRes->m_pData, nCount, nOffset);
    }
    if (IsLooseFile(nID)) {
        return ReadLooseFile(pRes, nCount, nOffset);
    }
    return 0;
}

DWORD CDimm::GetLooseFileSize(CRes* pRes)
{
    if (pRes == nullptr) {
        return 0;
    }
    // No path for a name with a separator or a directory index that is not listed: size 0.
    CString sPath;
    if (!GetLooseFilePath(pRes, sPath)) {
        return 0;
    }
    const int nFixedSize = pRes->GetFixedSize();
    if (nFixedSize != -1) {
        return nFixedSize > 0 ? static_cast<DWORD>(nFixedSize) : 0;
    }
    if (pRes->GetSourceResRef().IsEmpty()) {
        return 0;
    }
    CFile file;
    if (!OpenFile(&file, sPath)) {
        return 0;
    }
    DWORD nLength = 0;
    if (!GetOpenFileLength(file, nLength)) {
        return 0;
    }
    return nLength;
}

DWORD CDimm::ReadLooseFile(CRes* pRes, DWORD nCount, DWORD nOffset)
{
    if (pRes == nullptr || pRes->m_pData == nullptr || pRes->GetSourceResRef().IsEmpty()) {
        return 0;
    }
    const DWORD nBuffer = pRes->m_nResSizeFile;
    if (nOffset >= nBuffer) {
        return 0;
    }
    if (nCount > nBuffer - nOffset) {
        nCount = nBuffer - nOffset;
    }
    CString sPath;
    if (!GetLooseFilePath(pRes, sPath)) {
        return 0;
    }
    CFile file;
    if (!OpenFile(&file, sPath)) {
        return 0;
    }
    // A fixed-size kind is record (locator AND 0x3FFF) of its file, after a header.
    LONGLONG nPosition = nOffset;
    const int nFixedSize = pRes->GetFixedSize();
    if (nFixedSize >= 0) {
        nPosition += static_cast<LONGLONG>(pRes->GetFixedOffset())
            + static_cast<LONGLONG>(pRes->m_dwID & 0x3FFFu) * nFixedSize;
    }
    if (nPosition < 0) {
        return 0;
    }
    LONG nHigh = static_cast<LONG>(static_cast<ULONGLONG>(nPosition) >> 32);
    const DWORD nLow = ::SetFilePointer(
        file.m_hFile, static_cast<LONG>(static_cast<DWORD>(nPosition & 0xFFFFFFFF)), &nHigh, FILE_BEGIN);
    if (nLow == INVALID_SET_FILE_POINTER && GetLastError() != ERROR_SUCCESS) {
        return 0;
    }
    return ReadFully(file, pRes->m_pData + nOffset, nCount);
}

BOOL CDimm::OpenFile(CFile* pFile, const CString& sPath)
{
    if (pFile == nullptr) {
        return FALSE;
    }
    return pFile->Open(sPath, CFile::modeRead | CFile::typeBinary);
}

BOOL CDimm::LoadFileIntoRes(CRes* pRes, CString sPath)
{
    if (pRes == nullptr) {
        return FALSE;
    }
    CString sResolved = sPath;
    if (g_pTessel != nullptr) {
        g_pTessel->m_cAliases.Resolve(sPath, sResolved);
    }
    CFile file;
    if (!OpenFile(&file, sResolved)) {
        return FALSE;
    }
    DWORD nLength = 0;
    if (!GetOpenFileLength(file, nLength) || nLength == 0) {
        return FALSE;
    }
    // The plain heap: these bytes are not counted against the budget.
    BYTE* pBuffer = new (std::nothrow) BYTE[nLength];
    if (pBuffer == nullptr) {
        return FALSE;
    }
    // The buffer is nobody else's until it is installed.
    const DWORD nRead = ReadFully(file, pBuffer, nLength);
    file.Close();
    {
        CResLock lists(CResLock::LISTS);
        CResLock service(CResLock::SERVICE);
        if (pRes->m_pData != nullptr) {
            FreeResMemory(pRes);
        }
        pRes->m_pData = pBuffer;
        pRes->m_nResSizeFile = nRead;
        pRes->m_nResSizeStated = nRead;
        pRes->m_nBytesRead = nRead;
        pRes->m_dwFlags.fetch_or(CRES_LOADED);
    }
    CResLock lists(CResLock::LISTS);
    RunOnLoaded(pRes);
    // Size 0 so that dropping the bytes later subtracts nothing from the allocated total; the size
    // in memory stays the bytes read, which the kinds' parsers read within.
    pRes->m_nResSizeActual = nRead;
    pRes->m_nResSizeFile = 0;
    pRes->m_nResSizeStated = 0;
    pRes->m_dwID = 0xFFFFFFFF;
    return TRUE;
}
