// CRes: TEMPORARY stand-in of the resource object (see the header); the resource-object work
// replaces it.
#include "CRes.h"

CRes::CRes()
    : CRes(0)
{
}

CRes::CRes(DWORD nID)
    : m_dwFlags(0)
    , m_pKey(nullptr)
    , m_nResSizeFile(0)
    , m_bCompressible(FALSE)
    , m_nResSizeActual(0)
    , m_nDemands(0)
    , m_nRequests(0)
    , m_dwID(nID)
    , m_nTypeKey(0xFFFF)
{
}

CRes::~CRes() = default;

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

void CRes::SetID(DWORD nID)
{
    m_dwID = nID;
}

void CRes::Dump(BOOL /*bRelease*/)
{
    m_nResSizeActual = 0;
}
