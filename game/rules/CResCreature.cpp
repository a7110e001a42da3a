// CResCreature: the CRE resource kind (see the header).
#include "CResCreature.h"

#include "GameResParse.h"

namespace {

const char* const SIGNATURES[] = { "CRE V1.0" };

} // namespace

CResCreature::CResCreature()
    : m_bParsed(FALSE)
    , m_nParses(0)
{
}

CResCreature::~CResCreature() = default;

void* CResCreature::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [] { });
}

LONG CResCreature::Release()
{
    return ReleaseParsed(m_bParsed, [] { });
}

BOOL CResCreature::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 signature and version; the rest is read by the code that owns the format.
    // A refusal leaves the parsed flag as it was (the demand has cleared it already).
    const BOOL bAccepted = GameResParseFlagOnly(this, pData, m_bParsed, "CRE", MIN_SIZE, SIGNATURES,
        static_cast<int>(sizeof(SIGNATURES) / sizeof(SIGNATURES[0])));
    if (bAccepted) {
        m_bParsed = TRUE;
    }
    return bAccepted;
}

BOOL CResCreature::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}
