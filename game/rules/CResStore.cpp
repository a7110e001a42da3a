// CResStore: the STO resource kind (see the header).
#include "CResStore.h"

#include "GameResParse.h"

namespace {

const char* const SIGNATURES[] = { "STORV1.0", "STOOV1.0" };

} // namespace

CResStore::CResStore()
    : m_bParsed(FALSE)
    , m_nParses(0)
{
}

CResStore::~CResStore() = default;

void* CResStore::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [] { });
}

LONG CResStore::Release()
{
    return ReleaseParsed(m_bParsed, [] { });
}

BOOL CResStore::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 signature and version; the rest is read by the code that owns the format.
    // A refusal leaves the parsed flag as it was (the demand has cleared it already).
    const BOOL bAccepted = GameResParseFlagOnly(this, pData, m_bParsed, "STO", MIN_SIZE, SIGNATURES,
        static_cast<int>(sizeof(SIGNATURES) / sizeof(SIGNATURES[0])));
    if (bAccepted) {
        m_bParsed = TRUE;
    }
    return bAccepted;
}

BOOL CResStore::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}
