// CResArea: the ARE resource kind (see the header).
#include "CResArea.h"

#include "GameResParse.h"

namespace {

const char* const SIGNATURES[] = { "AREAV1.0" };

} // namespace

CResArea::CResArea()
    : m_bParsed(FALSE)
    , m_nParses(0)
{
}

CResArea::~CResArea() = default;

void* CResArea::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [] { });
}

LONG CResArea::Release()
{
    return ReleaseParsed(m_bParsed, [] { });
}

BOOL CResArea::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 signature and version; the rest is read by the code that owns the format.
    // A refusal leaves the parsed flag as it was (the demand has cleared it already).
    const BOOL bAccepted = GameResParseFlagOnly(this, pData, m_bParsed, "ARE", MIN_SIZE, SIGNATURES,
        static_cast<int>(sizeof(SIGNATURES) / sizeof(SIGNATURES[0])));
    if (bAccepted) {
        m_bParsed = TRUE;
    }
    return bAccepted;
}

BOOL CResArea::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}
