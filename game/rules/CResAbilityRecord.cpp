// CResAbilityRecord: the parse and record accessors the item and spell kinds share.
#include "CResAbilityRecord.h"

#include <cstring>
#include <string>

#include "CResLock.h"
#include "CTessel.h"
#include "TsLog.h"
#include "stream/ByteOrder.h"

CResAbilityRecord::CResAbilityRecord(
    DWORD nID, const char* szSignature, const char* szKind, const char* szOwnBlocks, DWORD nAbilitySize)
    : CRes(nID)
    , m_bParsed(FALSE)
    , m_szSignature(szSignature)
    , m_szKind(szKind)
    , m_szOwnBlocks(szOwnBlocks)
    , m_nAbilitySize(nAbilitySize)
    , m_pHeader(nullptr)
    , m_nSize(0)
    , m_nAbilityOffset(0)
    , m_nFeatureOffset(0)
    , m_nAbilityCount(0)
    , m_nOwnCount(0)
    , m_nParses(0)
{
}

CResAbilityRecord::~CResAbilityRecord() = default;

void CResAbilityRecord::LogRefusal(DWORD nOffset, const char* szFault) const
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: %s %s (%u): bad data at byte %lu: %s\n", GetResRef().GetTerminated().c_str(),
            m_szKind, static_cast<UINT>(GetType()), static_cast<unsigned long>(nOffset), szFault);
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
}

// Null data changes nothing and returns the current flag. The members are assigned only once every
// check has passed, so a refusal never leaves a half-filled record.
BOOL CResAbilityRecord::Parse(void* pVoid)
{
    if (pVoid == nullptr) {
        return m_bParsed;
    }
    const BYTE* pData = static_cast<const BYTE*>(pVoid);
    // The lock is held just long enough to copy the size; all later checks use that one copy.
    DWORD nSize;
    {
        CResLock lists(CResLock::LISTS);
        nSize = m_nResSizeActual;
    }
    if (nSize < 8) {
        LogRefusal(nSize, "shorter than the signature");
        return FALSE;
    }
    // The length test above makes these eight bytes readable. A signature mismatch is refused
    // without a log line, unlike the other refusals.
    if (memcmp(pData, m_szSignature, 8) != 0) {
        return FALSE;
    }
    if (nSize < HEADER_SIZE) {
        LogRefusal(nSize, "shorter than the header");
        return FALSE;
    }
    const DWORD nAbilityOffset = ReadUint32LE(pData + 0x64);
    const WORD nAbilityCount = ReadUint16LE(pData + 0x68);
    const DWORD nFeatureOffset = ReadUint32LE(pData + 0x6A);
    const WORD nOwnCount = ReadUint16LE(pData + 0x70);
    // The sum is taken in 64 bits because 32 would wrap: offset 0xFFFFFFF0 plus a 0x20-byte table
    // would give 0x10 and pass. With a count of zero the offset is not checked at all.
    if (nAbilityCount != 0
        && static_cast<ULONGLONG>(nAbilityOffset) + static_cast<ULONGLONG>(nAbilityCount) * m_nAbilitySize
            > nSize) {
        LogRefusal(nAbilityOffset, "ability table past the end");
        return FALSE;
    }
    if (nOwnCount != 0
        && static_cast<ULONGLONG>(nFeatureOffset) + static_cast<ULONGLONG>(nOwnCount) * EFFECT_SIZE > nSize) {
        LogRefusal(nFeatureOffset, (std::string(m_szOwnBlocks) + " feature blocks past the end").c_str());
        return FALSE;
    }
    m_pHeader = pData;
    m_nSize = nSize;
    m_nAbilityOffset = nAbilityOffset;
    m_nAbilityCount = nAbilityCount;
    m_nFeatureOffset = nFeatureOffset;
    m_nOwnCount = nOwnCount;
    m_bParsed = TRUE;
    // Counts accepted parses only; refused data returns before this point.
    m_nParses++;
    return TRUE;
}

void* CResAbilityRecord::Demand()
{
    return DemandParsed(
        m_bParsed, [this](BYTE* pData) { return Parse(pData); }, [this] { ForgetParse(); });
}

LONG CResAbilityRecord::Release()
{
    return ReleaseParsed(m_bParsed, [this] { ForgetParse(); });
}

// The flag is cleared first because Parse returns it unchanged for null data; an old TRUE would
// otherwise be reported as a fresh success.
BOOL CResAbilityRecord::ParseLoaded()
{
    m_critSect.Lock();
    m_bParsed = FALSE;
    ForgetParse();
    const BOOL bParsed = Parse(m_pData);
    m_critSect.Unlock();
    return bParsed;
}

void CResAbilityRecord::ForgetParse()
{
    m_pHeader = nullptr;
    m_nSize = 0;
    m_nAbilityOffset = 0;
    m_nFeatureOffset = 0;
    m_nAbilityCount = 0;
    m_nOwnCount = 0;
}

int CResAbilityRecord::GetAbilityCount() const
{
    return m_bParsed ? m_nAbilityCount : 0;
}

// Returns null unless parsed and n is in range; Parse has already bounded the whole table. For
// example, with a table at 0x72 and records of 0x38 bytes, n = 2 gives byte 0xE2.
const BYTE* CResAbilityRecord::AbilityBytes(int n) const
{
    if (!m_bParsed || n < 0 || n >= m_nAbilityCount) {
        return nullptr;
    }
    return m_pHeader + m_nAbilityOffset + static_cast<DWORD>(n) * m_nAbilitySize;
}

int CResAbilityRecord::GetAbilityEffectCount(int n) const
{
    const BYTE* pAbility = AbilityBytes(n);
    if (pAbility == nullptr) {
        return 0;
    }
    const WORD nCount = ReadUint16LE(pAbility + 0x1E);
    const WORD nIndex = ReadUint16LE(pAbility + 0x20);
    // Parse bounds only the record's own blocks, so an ability's run of blocks is bounded here. It
    // is all or nothing: if the last block ends past the data, the ability reports no effects.
    const ULONGLONG nEnd
        = static_cast<ULONGLONG>(m_nFeatureOffset) + (static_cast<ULONGLONG>(nIndex) + nCount) * EFFECT_SIZE;
    return nEnd <= m_nSize ? nCount : 0;
}

CItemEffectView CResAbilityRecord::GetAbilityEffect(int n, int m) const
{
    if (m < 0 || m >= GetAbilityEffectCount(n)) {
        return CItemEffectView();
    }
    // The count test has already proved that AbilityBytes(n) is not null and that the block lies
    // inside the data. The stored index is relative to the shared block table, so first index 3
    // with m = 2 reads block 5.
    const DWORD nIndex = static_cast<DWORD>(ReadUint16LE(AbilityBytes(n) + 0x20)) + static_cast<DWORD>(m);
    return CItemEffectView(m_pHeader + m_nFeatureOffset + nIndex * EFFECT_SIZE);
}

CItemEffectView CResAbilityRecord::OwnEffect(int n) const
{
    if (!m_bParsed || n < 0 || n >= m_nOwnCount) {
        return CItemEffectView();
    }
    return CItemEffectView(m_pHeader + m_nFeatureOffset + static_cast<DWORD>(n) * EFFECT_SIZE);
}

// Unparsed gives -1 here, which keeps it apart from a parsed record with zero blocks;
// GetAbilityCount returns 0 for both.
int CResAbilityRecord::OwnEffectCount() const
{
    return m_bParsed ? m_nOwnCount : -1;
}
