// CRes: the resource object. Everything but the accessors forwards to the application's resource
// manager (g_pTessel->cDimm); without an application object the operations do nothing.
#include "CRes.h"

#include "CDimm.h"
#include "CResCompressed.h"
#include "CResLock.h"
#include "CTessel.h"
#include "TsAssert.h"

CRes::CRes()
    : CRes(0)
{
}

CRes::CRes(DWORD nID)
    : m_dwFlags(0)
    , m_pData(nullptr)
    , m_pList(nullptr)
    , m_pKey(nullptr)
    , m_nResSizeFile(0)
    , m_bCompressible(FALSE)
    , m_nResSizeActual(0)
    , m_nDemands(0)
    , m_nRequests(0)
    , m_posList(nullptr)
    , m_dwID(nID)
    , m_nBytesRead(0)
    , m_nResSizeStated(0)
    , m_nTypeKey(0xFFFF)
    , m_nResSizeCounted(0)
    , m_bInflated(FALSE)
{
}

CRes::~CRes()
{
    if (g_pTessel == nullptr) {
        // No manager counted the bytes; they are simply the object's.
        delete[] m_pData;
        m_pData = nullptr;
        return;
    }
    CDimm& dimm = g_pTessel->cDimm;
    CResLock lock(CResLock::LISTS);
    Dump(TRUE);
    // A buffer or a list place the flags did not account for (set up by hand) goes too, so that
    // no list keeps a pointer to a destroyed object and no buffer leaks.
    if (m_pData != nullptr) {
        dimm.FreeResMemory(this);
    }
    dimm.ListRemove(this);
}

BOOL CRes::IsTemporary()
{
    return FALSE;
}

void CRes::OnLoaded() { }

int CRes::GetFixedSize()
{
    return -1;
}

int CRes::GetFixedOffset()
{
    return 0;
}

CResRef CRes::GetResRef() const
{
    if (m_pKey.load() == nullptr) {
        return CResRef();
    }
    return m_resRefKey;
}

WORD CRes::GetType() const
{
    if (m_pKey.load() == nullptr) {
        return 0xFFFF;
    }
    return m_nTypeKey;
}

CResRef CRes::GetSourceResRef() const
{
    if (m_pKey.load() != nullptr) {
        return m_resRefKey;
    }
    return GetResRef();
}

WORD CRes::GetSourceType() const
{
    if (m_pKey.load() != nullptr) {
        return m_nTypeKey;
    }
    return GetType();
}

void* CRes::Demand()
{
    if (g_pTessel == nullptr) {
        return nullptr;
    }
    CDimm& dimm = g_pTessel->cDimm;
    BYTE* pData = static_cast<BYTE*>(dimm.DemandVerified(this));
    {
        CResLock lock(CResLock::LISTS);
        if (m_nResSizeActual == 0) {
            m_nResSizeActual = m_nResSizeFile;
        }
    }
    if (!m_bCompressible || pData == nullptr) {
        return pData;
    }

    // The compressed variant is inflated once: the first demander inflates under the object's
    // lock, a second one then finds plain bytes.
    m_critSect.Lock();
    BYTE* pStored = nullptr;
    DWORD nStored = 0;
    {
        CResLock lock(CResLock::LISTS);
        pStored = m_pData;
        nStored = m_bInflated ? m_nResSizeActual : m_nResSizeFile;
    }
    BYTE* pNew = nullptr;
    DWORD nNew = 0;
    const ResInflateResult nResult = InflateResData(pStored, nStored, m_bCompressible, &pNew, &nNew);
    if (nResult == RESINFLATE_INFLATED) {
        if (dimm.ReplaceResMemory(this, pStored, pNew, nNew)) {
            pStored = pNew;
        } else {
            // The bytes were dropped meanwhile (a dump on another thread): nothing to replace.
            delete[] pNew;
        }
    } else if (nResult != RESINFLATE_PLAIN) {
        AssertionFailed(__LINE__, __FILE__, ResInflateAssertion(nResult), nullptr);
    }
    m_critSect.Unlock();
    return pStored;
}

LONG CRes::Release()
{
    return g_pTessel != nullptr ? g_pTessel->cDimm.Release(this) : 0;
}

LONG CRes::Request()
{
    return g_pTessel != nullptr ? g_pTessel->cDimm.Request(this) : 0;
}

LONG CRes::CancelRequest()
{
    return g_pTessel != nullptr ? g_pTessel->cDimm.CancelRequest(this) : 0;
}

void CRes::SetPriority(int nPriority)
{
    if (g_pTessel != nullptr) {
        g_pTessel->cDimm.SetPriority(this, nPriority);
    } else {
        const DWORD nBits = (nPriority == 1 || nPriority == 2) ? static_cast<DWORD>(nPriority) : 0;
        m_dwFlags.fetch_and(~CRES_PRIORITY_MASK);
        m_dwFlags.fetch_or(nBits);
    }
}

void CRes::Dump(BOOL bRelease)
{
    if (g_pTessel == nullptr) {
        m_nResSizeActual = 0;
        return;
    }
    CResLock lock(CResLock::LISTS);
    m_nResSizeActual = 0;
    g_pTessel->cDimm.Dump(this, bRelease, FALSE);
}

void CRes::SetID(DWORD nID)
{
    CResLock lock(CResLock::LISTS);
    if (m_dwID != 0 || m_pData != nullptr) {
        Dump(FALSE);
    }
    m_dwID = nID;
}

BOOL CRes::WriteToFile(const CString& sDirectory, const void* pData, DWORD nSize)
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    return g_pTessel->cDimm.WriteDataToDirectory(sDirectory, this, pData, nSize);
}

BOOL CRes::WriteToDirectory(const CString& sDirectory)
{
    if (g_pTessel == nullptr) {
        return FALSE;
    }
    return g_pTessel->cDimm.WriteResToDirectory(sDirectory, this);
}
