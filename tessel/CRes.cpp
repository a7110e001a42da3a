// TEMPORARY: bodies being written.
#include "CRes.h"

#include "CDimm.h"
#include "CTessel.h"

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
    , m_nTypeKey(0xFFFF)
{
}

CRes::~CRes() = default;

BOOL CRes::IsTemporary() { return FALSE; }
void CRes::OnLoaded() { }
int CRes::GetFixedSize() { return -1; }
int CRes::GetFixedOffset() { return 0; }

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

void* CRes::Demand() { return nullptr; }
LONG CRes::Release() { return 0; }
LONG CRes::Request() { return 0; }
LONG CRes::CancelRequest() { return 0; }
void CRes::SetPriority(int) { }
void CRes::Dump(BOOL) { m_nResSizeActual = 0; }
void CRes::SetID(DWORD nID) { m_dwID = nID; }
BOOL CRes::WriteToFile(const CString&, const void*, DWORD) { return FALSE; }
BOOL CRes::WriteToDirectory(const CString&) { return FALSE; }
