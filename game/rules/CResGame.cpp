// CResGame: the GAM resource kind (see the header).
#include "CResGame.h"

#include "GameResParse.h"

namespace {

const char* const SIGNATURES[] = { "GAMEV2.0", "GAMEV2.1" };

} // namespace

CResGame::CResGame()
    : m_bParsed(FALSE)
    , m_nParses(0)
{
}

CResGame::~CResGame() = default;

void* CResGame::Demand()
{
    return DemandParsed(m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [] { });
}

LONG CResGame::Release()
{
    return ReleaseParsed(m_bParsed, [] { });
}

BOOL CResGame::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 signature and version; the rest is read by the code that owns the format.
    // A refusal leaves the parsed flag as it was (the demand has cleared it already).
    const BOOL bAccepted = GameResParseFlagOnly(this, pData, m_bParsed, "GAM", MIN_SIZE, SIGNATURES,
        static_cast<int>(sizeof(SIGNATURES) / sizeof(SIGNATURES[0])));
    if (bAccepted) {
        m_bParsed = TRUE;
    }
    return bAccepted;
}

BOOL CResGame::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}
