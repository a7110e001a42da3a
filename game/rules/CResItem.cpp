// CResItem: the item kind's parse and its record accessors.
#include "CResItem.h"

#include <cstring>

#include "CResLock.h"
#include "CTessel.h"
#include "TsLog.h"

CResItem::CResItem()
    : CResItem(0)
{
}

CResItem::CResItem(DWORD nID)
    : CRes(nID)
    , m_bParsed(FALSE)
    , m_pHeader(nullptr)
    , m_nSize(0)
    , m_nAbilityOffset(0)
    , m_nFeatureOffset(0)
    , m_nAbilityCount(0)
    , m_nEffectCount(0)
    , m_nParses(0)
{
}

CResItem::~CResItem() = default;

void CResItem::LogRefusal(DWORD nOffset, const char* szFault) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s ITM (%u): bad data at byte %lu: %s\n",
            GetResRef().GetTerminated().c_str(), static_cast<UINT>(GetType()),
            static_cast<unsigned long>(nOffset), szFault);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

BOOL CResItem::Parse(void* pVoid)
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
    // Header: 0 "ITM ", 4 "V1  " ... 0x64 u32 ability offset, 0x68 u16 ability count, 0x6A u32
    // feature offset, 0x70 u16 equipping count (the full table is in CResItem.h).
    if (nSize < 8) {
        LogRefusal(nSize, "shorter than the signature");
        return FALSE;
    }
    if (memcmp(pData, "ITM V1  ", 8) != 0) {
        return FALSE;
    }
    if (nSize < HEADER_SIZE) {
        LogRefusal(nSize, "shorter than the header");
        return FALSE;
    }
    const DWORD nAbilityOffset = ReadUint32LE(pData + 0x64);
    const WORD nAbilityCount = ReadUint16LE(pData + 0x68);
    const DWORD nFeatureOffset = ReadUint32LE(pData + 0x6A);
    const WORD nEffectCount = ReadUint16LE(pData + 0x70);
    if (nAbilityCount != 0
        && static_cast<ULONGLONG>(nAbilityOffset) + static_cast<ULONGLONG>(nAbilityCount) * ABILITY_SIZE
            > nSize) {
        LogRefusal(nAbilityOffset, "ability table past the end");
        return FALSE;
    }
    if (nEffectCount != 0
        && static_cast<ULONGLONG>(nFeatureOffset) + static_cast<ULONGLONG>(nEffectCount) * EFFECT_SIZE
            > nSize) {
        LogRefusal(nFeatureOffset, "equipping feature blocks past the end");
        return FALSE;
    }
    m_pHeader = pData;
    m_nSize = nSize;
    m_nAbilityOffset = nAbilityOffset;
    m_nAbilityCount = nAbilityCount;
    m_nFeatureOffset = nFeatureOffset;
    m_nEffectCount = nEffectCount;
    m_bParsed = TRUE;
    m_nParses++;
    return TRUE;
}

void* CResItem::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResItem::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

BOOL CResItem::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    ForgetParse();
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

void CResItem::ForgetParse()
{
    m_pHeader = nullptr;
    m_nSize = 0;
    m_nAbilityOffset = 0;
    m_nFeatureOffset = 0;
    m_nAbilityCount = 0;
    m_nEffectCount = 0;
}

CItemHeaderView CResItem::GetHeader() const
{
    return m_bParsed ? CItemHeaderView(m_pHeader) : CItemHeaderView();
}

int CResItem::GetAbilityCount() const
{
    return m_bParsed ? m_nAbilityCount : 0;
}

CItemAbilityView CResItem::GetAbility(int n) const
{
    if (!m_bParsed || n < 0 || n >= m_nAbilityCount) {
        return CItemAbilityView();
    }
    return CItemAbilityView(m_pHeader + m_nAbilityOffset + static_cast<DWORD>(n) * ABILITY_SIZE);
}

int CResItem::GetAbilityEffectCount(int n) const
{
    const CItemAbilityView ability = GetAbility(n);
    if (!ability) {
        return 0;
    }
    const WORD nCount = ability.GetEffectCount();
    const ULONGLONG nEnd = static_cast<ULONGLONG>(m_nFeatureOffset)
        + (static_cast<ULONGLONG>(ability.GetEffectIndex()) + nCount) * EFFECT_SIZE;
    return nEnd <= m_nSize ? nCount : 0;
}

CItemEffectView CResItem::GetAbilityEffect(int n, int m) const
{
    if (m < 0 || m >= GetAbilityEffectCount(n)) {
        return CItemEffectView();
    }
    const DWORD nIndex = static_cast<DWORD>(GetAbility(n).GetEffectIndex()) + static_cast<DWORD>(m);
    return CItemEffectView(m_pHeader + m_nFeatureOffset + nIndex * EFFECT_SIZE);
}

CItemEffectView CResItem::GetEffect(int n) const
{
    if (!m_bParsed || n < 0 || n >= m_nEffectCount) {
        return CItemEffectView();
    }
    return CItemEffectView(m_pHeader + m_nFeatureOffset + static_cast<DWORD>(n) * EFFECT_SIZE);
}

int CResItem::GetEffectCount() const
{
    return m_bParsed ? m_nEffectCount : -1;
}
