// CResSpell: the spell kind's parse and its record accessors.
#include "CResSpell.h"

#include <cstring>

#include "CResLock.h"
#include "CTessel.h"
#include "TsLog.h"

CResSpell::CResSpell()
    : CResSpell(0)
{
}

CResSpell::CResSpell(DWORD nID)
    : CRes(nID)
    , m_bParsed(FALSE)
    , m_pHeader(nullptr)
    , m_nSize(0)
    , m_nAbilityOffset(0)
    , m_nFeatureOffset(0)
    , m_nAbilityCount(0)
    , m_nCastingCount(0)
    , m_nParses(0)
{
}

CResSpell::~CResSpell() = default;

void CResSpell::LogRefusal(DWORD nOffset, const char* szFault) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s SPL (%u): bad data at byte %lu: %s\n",
            GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()),
            static_cast<unsigned long>(nOffset), szFault);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

BOOL CResSpell::Parse(void* pVoid)
{
    if (pVoid == nullptr) {
        return m_bParsed;
    }
    const BYTE* pData = static_cast<const BYTE*>(pVoid);
    DWORD nSize;
    {
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    // Header: 0 "SPL ", 4 "V1  " ... 0x64 u32 ability offset, 0x68 u16 ability count, 0x6A u32
    // feature offset, 0x70 u16 casting count (the full table is in CResSpell.h).
    if (nSize < 8) {
        LogRefusal(nSize, "shorter than the signature");
        return FALSE;
    }
    if (memcmp(pData, "SPL V1  ", 8) != 0) {
        return FALSE;
    }
    if (nSize < HEADER_SIZE) {
        LogRefusal(nSize, "shorter than the header");
        return FALSE;
    }
    const DWORD nAbilityOffset = ReadUint32LE(pData + 0x64);
    const WORD nAbilityCount = ReadUint16LE(pData + 0x68);
    const DWORD nFeatureOffset = ReadUint32LE(pData + 0x6A);
    const WORD nCastingCount = ReadUint16LE(pData + 0x70);
    if (nAbilityCount != 0
        && static_cast<ULONGLONG>(nAbilityOffset) + static_cast<ULONGLONG>(nAbilityCount) * ABILITY_SIZE
            > nSize) {
        LogRefusal(nAbilityOffset, "ability table past the end");
        return FALSE;
    }
    if (nCastingCount != 0
        && static_cast<ULONGLONG>(nFeatureOffset) + static_cast<ULONGLONG>(nCastingCount) * EFFECT_SIZE
            > nSize) {
        LogRefusal(nFeatureOffset, "casting feature blocks past the end");
        return FALSE;
    }
    m_pHeader = pData;
    m_nSize = nSize;
    m_nAbilityOffset = nAbilityOffset;
    m_nAbilityCount = nAbilityCount;
    m_nFeatureOffset = nFeatureOffset;
    m_nCastingCount = nCastingCount;
    m_bParsed = TRUE;
    m_nParses++;
    return TRUE;
}

void* CResSpell::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResSpell::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

BOOL CResSpell::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    ForgetParse();
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

void CResSpell::ForgetParse()
{
    m_pHeader = nullptr;
    m_nSize = 0;
    m_nAbilityOffset = 0;
    m_nFeatureOffset = 0;
    m_nAbilityCount = 0;
    m_nCastingCount = 0;
}

CSpellHeaderView CResSpell::GetHeader() const
{
    return m_bParsed ? CSpellHeaderView(m_pHeader) : CSpellHeaderView();
}

int CResSpell::GetAbilityCount() const
{
    return m_bParsed ? m_nAbilityCount : 0;
}

CSpellAbilityView CResSpell::GetAbility(int n) const
{
    if (!m_bParsed || n < 0 || n >= m_nAbilityCount) {
        return CSpellAbilityView();
    }
    return CSpellAbilityView(m_pHeader + m_nAbilityOffset + static_cast<DWORD>(n) * ABILITY_SIZE);
}

int CResSpell::GetAbilityEffectCount(int n) const
{
    const CSpellAbilityView ability = GetAbility(n);
    if (!ability) {
        return 0;
    }
    const WORD nCount = ability.GetEffectCount();
    const ULONGLONG nEnd = static_cast<ULONGLONG>(m_nFeatureOffset)
        + (static_cast<ULONGLONG>(ability.GetEffectIndex()) + nCount) * EFFECT_SIZE;
    return nEnd <= m_nSize ? nCount : 0;
}

CItemEffectView CResSpell::GetAbilityEffect(int n, int m) const
{
    if (m < 0 || m >= GetAbilityEffectCount(n)) {
        return CItemEffectView();
    }
    const DWORD nIndex = static_cast<DWORD>(GetAbility(n).GetEffectIndex()) + static_cast<DWORD>(m);
    return CItemEffectView(m_pHeader + m_nFeatureOffset + nIndex * EFFECT_SIZE);
}

CItemEffectView CResSpell::GetCastingEffect(int n) const
{
    if (!m_bParsed || n < 0 || n >= m_nCastingCount) {
        return CItemEffectView();
    }
    return CItemEffectView(m_pHeader + m_nFeatureOffset + static_cast<DWORD>(n) * EFFECT_SIZE);
}

int CResSpell::GetCastingEffectCount() const
{
    return m_bParsed ? m_nCastingCount : -1;
}
