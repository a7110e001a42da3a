// CResWorldMap: the WMP resource kind (see the header).
#include "CResWorldMap.h"

#include "GameResParse.h"

namespace {

const char* const SIGNATURES[] = { "WMAPV1.0" };

} // namespace

CResWorldMap::CResWorldMap()
    : m_bParsed(FALSE)
    , m_nParses(0)
{
}

CResWorldMap::~CResWorldMap() = default;

void* CResWorldMap::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [] { });
}

LONG CResWorldMap::Release()
{
    return ReleaseParsed(m_bParsed, [] { });
}

BOOL CResWorldMap::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 signature and version; the rest is read by the code that owns the format.
    // A refusal leaves the parsed flag as it was (the demand has cleared it already).
    const BOOL bAccepted = GameResParseFlagOnly(this, pData, m_bParsed, "WMP", MIN_SIZE, SIGNATURES,
        static_cast<int>(sizeof(SIGNATURES) / sizeof(SIGNATURES[0])));
    if (bAccepted) {
        m_bParsed = TRUE;
    }
    return bAccepted;
}

BOOL CResWorldMap::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}
