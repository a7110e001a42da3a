// CResCHR: the CHR resource kind (see the header).
#include "CResCHR.h"

#include "GameResParse.h"

namespace {

const char* const SIGNATURES[] = { "CHR V1.0", "CHR V2.0", "CHR V2.1" };

} // namespace

CResCHR::CResCHR()
    : m_bParsed(FALSE)
    , m_nParses(0)
{
}

CResCHR::~CResCHR() = default;

void* CResCHR::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [] { });
}

LONG CResCHR::Release()
{
    return ReleaseParsed(m_bParsed, [] { });
}

BOOL CResCHR::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 signature and version; the rest is read by the code that owns the format.
    // A refusal leaves the parsed flag as it was (the demand has cleared it already).
    const BOOL bAccepted = GameResParseFlagOnly(this, pData, m_bParsed, "CHR", MIN_SIZE, SIGNATURES,
        static_cast<int>(sizeof(SIGNATURES) / sizeof(SIGNATURES[0])));
    if (bAccepted) {
        m_bParsed = TRUE;
    }
    return bAccepted;
}

BOOL CResCHR::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}
