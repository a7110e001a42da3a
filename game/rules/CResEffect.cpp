// CResEffect: the EFF resource kind and its holder's effect builder (see the header).
#include "CResEffect.h"

#include "CGameEffect.h"
#include "GameResParse.h"

CResEffect::CResEffect()
    : m_bParsed(FALSE)
    , m_nParses(0)
    , m_pBlock(nullptr)
{
}

CResEffect::~CResEffect() = default;

void* CResEffect::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { m_pBlock = nullptr; });
}

LONG CResEffect::Release()
{
    return ReleaseParsed(m_bParsed, [this] { m_pBlock = nullptr; });
}

// The block pointer is set only after the signature and size check accepts the data. It points
// into the loaded data and is not a copy.
BOOL CResEffect::Parse(BYTE* pData)
{
    if (pData == nullptr) {
        return m_bParsed;
    }
    m_nParses++;
    // 0 8 "EFF V2.0", 8 264 the effect block.
    static const char* const SIGNATURES[] = { "EFF V2.0" };
    if (!GameResParseFlagOnly(this, pData, m_bParsed, "EFF", MIN_SIZE, SIGNATURES, 1)) {
        return FALSE;
    }
    m_pBlock = pData + HEADER_SIZE;
    m_bParsed = TRUE;
    return TRUE;
}

BOOL CResEffect::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    // Cleared along with the flag so that refused data cannot leave a pointer to an earlier block.
    m_pBlock = nullptr;
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

// Returns null when there is no resource, the demand fails or no effect can be built.
template <>
CGameEffect* CResHelper<CResEffect, CResEffect::RES_TYPE>::GetEffect()
{
    if (m_pRes == nullptr) {
        return nullptr;
    }
    CGameEffect* pEffect = nullptr;
    if (m_pRes->Demand() != nullptr) {
        // CreateFromRecord upper-cases the three resource names (zero-filled after their end).
        pEffect = CGameEffect::CreateFromBytes(m_pRes->GetBlock(), CResEffect::BLOCK_SIZE);
        if (pEffect != nullptr) {
            pEffect->m_firstCall = TRUE;
        }
    }
    // Release must follow the build, because its callback clears the block pointer that
    // CreateFromBytes reads. It also runs after a failed demand.
    m_pRes->Release();
    return pEffect;
}
