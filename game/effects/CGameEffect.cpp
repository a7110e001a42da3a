// CGameEffect: the two record forms of an effect, their conversions, and the effect base class
// (construction, copying, comparison, the base operations and the effect's sound).
#include "CGameEffect.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>

#include "CGameSprite.h"
#include "COmnGame.h"
#include "CTavrelTessel.h"
#include "TsLog.h"
#include "TsUtil.h"
#include "stream/ByteOrder.h"

std::atomic<LONG> CGameEffect::s_nInstances { 0 };

BOOL ReadItemEffect(const BYTE* pData, DWORD nSize, ITEM_EFFECT& effect)
{
    effect = ITEM_EFFECT {};
    if (pData == nullptr || nSize < ITEM_EFFECT::SIZE) {
        return FALSE;
    }
    // 0 u16 id, 2 u8 target, 3 u8 power, 4 u32 param1, 8 u32 param2, 12 u16 timing, 14 u32
    // duration, 18 u8 probability high, 19 u8 probability low, 20 8 resource, 28 u32 dice count /
    // maximum level, 32 u32 dice sides / minimum level, 36 u32 save type, 40 u32 save bonus,
    // 44 u32 special.
    effect.effectId = ReadUint16LE(pData);
    effect.target = pData[2];
    effect.power = pData[3];
    effect.param1 = static_cast<LONG>(ReadUint32LE(pData + 4));
    effect.param2 = static_cast<LONG>(ReadUint32LE(pData + 8));
    effect.timing = ReadUint16LE(pData + 12);
    effect.duration = ReadUint32LE(pData + 14);
    effect.probabilityHigh = pData[18];
    effect.probabilityLow = pData[19];
    memcpy(effect.resource, pData + 20, 8);
    effect.diceCountMaxLevel = static_cast<LONG>(ReadUint32LE(pData + 28));
    effect.diceSidesMinLevel = static_cast<LONG>(ReadUint32LE(pData + 32));
    effect.saveType = ReadUint32LE(pData + 36);
    effect.saveBonus = static_cast<LONG>(ReadUint32LE(pData + 40));
    effect.special = static_cast<LONG>(ReadUint32LE(pData + 44));
    return TRUE;
}

void WriteItemEffect(const ITEM_EFFECT& effect, BYTE* pOut)
{
    WriteUint16LE(pOut, effect.effectId);
    pOut[2] = effect.target;
    pOut[3] = effect.power;
    WriteUint32LE(pOut + 4, static_cast<DWORD>(effect.param1));
    WriteUint32LE(pOut + 8, static_cast<DWORD>(effect.param2));
    WriteUint16LE(pOut + 12, effect.timing);
    WriteUint32LE(pOut + 14, effect.duration);
    pOut[18] = effect.probabilityHigh;
    pOut[19] = effect.probabilityLow;
    memcpy(pOut + 20, effect.resource, 8);
    WriteUint32LE(pOut + 28, static_cast<DWORD>(effect.diceCountMaxLevel));
    WriteUint32LE(pOut + 32, static_cast<DWORD>(effect.diceSidesMinLevel));
    WriteUint32LE(pOut + 36, effect.saveType);
    WriteUint32LE(pOut + 40, static_cast<DWORD>(effect.saveBonus));
    WriteUint32LE(pOut + 44, static_cast<DWORD>(effect.special));
}

namespace {

// A name field as stored, case and all (CResRef's readers fold it).
void SetRawName(CResRef& name, const BYTE* pRaw)
{
    static_assert(sizeof(CResRef) == 8, "a resource name is its 8 bytes");
    memcpy(static_cast<void*>(&name), pRaw, 8);
}

} // namespace

// ---- CGameEffectBase --------------------------------------------------------------------------

CGameEffectBase::CGameEffectBase()
    : m_version {}
    , m_effectId(0)
    , m_targetType(0)
    , m_power(0)
    , m_param1(0)
    , m_param2(0)
    , m_timing(0)
    , m_duration(0)
    , m_probabilityHigh(100)
    , m_probabilityLow(0)
    , m_diceCount(0)
    , m_diceSides(0)
    , m_saveType(0)
    , m_saveBonus(0)
    , m_special(0)
    , m_school(0)
    , m_reserved1(0)
    , m_minLevel(0)
    , m_maxLevel(0)
    , m_effectFlags(0)
    , m_param3(0)
    , m_param4(0)
    , m_param5(0)
    , m_param6(0)
    , m_sourceX(-1)
    , m_sourceY(-1)
    , m_targetX(-1)
    , m_targetY(-1)
    , m_sourceType(0)
    , m_sourceFlags(0)
    , m_projectileType(0)
    , m_sourceSlot(-1)
    , m_variableName {}
    , m_casterLevel(0)
    , m_firstCall(TRUE)
    , m_secondaryType(0)
    , m_reserved2 {}
{
    // The signature bytes stay zero in a bare block (the default of a stored contingency's
    // effect); an effect made from an item-effect record signs its block (CGameEffect below).
}

BOOL CGameEffectBase::ReadBlock(const BYTE* pData, DWORD nSize)
{
    if (pData == nullptr || nSize < SIZE) {
        return FALSE;
    }
    // The layout is in the header; the reserved areas at 72 and 204 are skipped.
    memcpy(m_version, pData, 8);
    m_effectId = ReadUint32LE(pData + 8);
    m_targetType = ReadUint32LE(pData + 12);
    m_power = ReadUint32LE(pData + 16);
    m_param1 = static_cast<LONG>(ReadUint32LE(pData + 20));
    m_param2 = static_cast<LONG>(ReadUint32LE(pData + 24));
    m_timing = ReadUint32LE(pData + 28);
    m_duration = ReadUint32LE(pData + 32);
    m_probabilityHigh = ReadUint16LE(pData + 36);
    m_probabilityLow = ReadUint16LE(pData + 38);
    SetRawName(m_resource, pData + 40);
    m_diceCount = static_cast<LONG>(ReadUint32LE(pData + 48));
    m_diceSides = static_cast<LONG>(ReadUint32LE(pData + 52));
    m_saveType = ReadUint32LE(pData + 56);
    m_saveBonus = static_cast<LONG>(ReadUint32LE(pData + 60));
    m_special = static_cast<LONG>(ReadUint32LE(pData + 64));
    m_school = ReadUint32LE(pData + 68);
    // The word at 72 is kept in the block only: an effect never takes it (ReadRecord), but
    // CreateFromRecord reads a delayed effect's duration after the delay from it.
    m_reserved1 = ReadUint32LE(pData + 72);
    m_minLevel = ReadUint32LE(pData + 76);
    m_maxLevel = ReadUint32LE(pData + 80);
    m_effectFlags = ReadUint32LE(pData + 84);
    m_param3 = static_cast<LONG>(ReadUint32LE(pData + 88));
    m_param4 = static_cast<LONG>(ReadUint32LE(pData + 92));
    m_param5 = static_cast<LONG>(ReadUint32LE(pData + 96));
    m_param6 = static_cast<LONG>(ReadUint32LE(pData + 100));
    SetRawName(m_resource2, pData + 104);
    SetRawName(m_resource3, pData + 112);
    m_sourceX = static_cast<LONG>(ReadUint32LE(pData + 120));
    m_sourceY = static_cast<LONG>(ReadUint32LE(pData + 124));
    m_targetX = static_cast<LONG>(ReadUint32LE(pData + 128));
    m_targetY = static_cast<LONG>(ReadUint32LE(pData + 132));
    m_sourceType = ReadUint32LE(pData + 136);
    // The source's name is kept exactly as stored (the other names are upper-cased when an
    // effect reads the block); CResRef's own readers would fold it.
    static_assert(sizeof(CResRef) == 8, "a resource name is its 8 bytes");
    memcpy(static_cast<void*>(&m_sourceResource), pData + 140, 8);
    m_sourceFlags = ReadUint32LE(pData + 148);
    m_projectileType = ReadUint32LE(pData + 152);
    m_sourceSlot = static_cast<LONG>(ReadUint32LE(pData + 156));
    memcpy(m_variableName, pData + 160, 32);
    m_casterLevel = static_cast<LONG>(ReadUint32LE(pData + 192));
    m_firstCall = static_cast<BOOL>(ReadUint32LE(pData + 196));
    m_secondaryType = ReadUint32LE(pData + 200);
    return TRUE;
}

namespace {

// A field's little-endian bytes. On a little-endian host they are the member's own bytes, copied
// straight from it, so that the compiler may join neighbouring fields into wide stores.
template <typename T>
void StoreLE(BYTE* pOut, const T& field)
{
    static_assert(sizeof(T) == 2 || sizeof(T) == 4, "a 16- or 32-bit field");
    if constexpr (std::endian::native == std::endian::little) {
        memcpy(pOut, &field, sizeof(T));
    } else if constexpr (sizeof(T) == 2) {
        WriteUint16LE(pOut, static_cast<WORD>(field));
    } else {
        WriteUint32LE(pOut, static_cast<DWORD>(field));
    }
}

// An 8-byte field (the signature, a name) as stored, in two 4-byte halves: stores as wide as the
// numbers around it, which the compiler joins with them into wide stores (a single 8-byte copy
// keeps the whole neighbourhood in narrow stores).
void StoreBytes8(BYTE* pOut, const void* pField)
{
    const BYTE* pBytes = static_cast<const BYTE*>(pField);
    memcpy(pOut, pBytes, 4);
    memcpy(pOut + 4, pBytes + 4, 4);
}

// The block's 264 bytes, field by field in file order (layout in the header), the reserved area
// at 204 zero. The size is known, so each field is stored straight at its offset, without a
// stream and its checks; the output never overlaps the block (__restrict), so that several fields
// may be loaded before they are stored. Inlined into both writers: saving an effect list runs it
// for every effect.
[[gnu::always_inline]] inline void WriteBlockFields(const CGameEffectBase& block, BYTE* __restrict pOut)
{
    StoreBytes8(pOut, block.m_version);
    StoreLE(pOut + 8, block.m_effectId);
    StoreLE(pOut + 12, block.m_targetType);
    StoreLE(pOut + 16, block.m_power);
    StoreLE(pOut + 20, block.m_param1);
    StoreLE(pOut + 24, block.m_param2);
    StoreLE(pOut + 28, block.m_timing);
    StoreLE(pOut + 32, block.m_duration);
    StoreLE(pOut + 36, block.m_probabilityHigh);
    StoreLE(pOut + 38, block.m_probabilityLow);
    StoreBytes8(pOut + 40, &block.m_resource);
    StoreLE(pOut + 48, block.m_diceCount);
    StoreLE(pOut + 52, block.m_diceSides);
    StoreLE(pOut + 56, block.m_saveType);
    StoreLE(pOut + 60, block.m_saveBonus);
    StoreLE(pOut + 64, block.m_special);
    StoreLE(pOut + 68, block.m_school);
    StoreLE(pOut + 72, block.m_reserved1);
    StoreLE(pOut + 76, block.m_minLevel);
    StoreLE(pOut + 80, block.m_maxLevel);
    StoreLE(pOut + 84, block.m_effectFlags);
    StoreLE(pOut + 88, block.m_param3);
    StoreLE(pOut + 92, block.m_param4);
    StoreLE(pOut + 96, block.m_param5);
    StoreLE(pOut + 100, block.m_param6);
    StoreBytes8(pOut + 104, &block.m_resource2);
    StoreBytes8(pOut + 112, &block.m_resource3);
    StoreLE(pOut + 120, block.m_sourceX);
    StoreLE(pOut + 124, block.m_sourceY);
    StoreLE(pOut + 128, block.m_targetX);
    StoreLE(pOut + 132, block.m_targetY);
    StoreLE(pOut + 136, block.m_sourceType);
    StoreBytes8(pOut + 140, &block.m_sourceResource);
    StoreLE(pOut + 148, block.m_sourceFlags);
    StoreLE(pOut + 152, block.m_projectileType);
    StoreLE(pOut + 156, block.m_sourceSlot);
    memcpy(pOut + 160, block.m_variableName, 32);
    StoreLE(pOut + 192, block.m_casterLevel);
    StoreLE(pOut + 196, block.m_firstCall);
    StoreLE(pOut + 200, block.m_secondaryType);
    memset(pOut + 204, 0, CGameEffectBase::SIZE - 204);
}

} // namespace

void CGameEffectBase::WriteBlock(BYTE* __restrict pOut) const
{
    WriteBlockFields(*this, pOut);
}

// ---- CGameEffect ------------------------------------------------------------------------------

CGameEffect::CGameEffect()
    : m_sourceId(-1)
    , m_done(FALSE)
    , m_forceRepass(FALSE)
    , m_durationAfterDelay(0)
    , m_compareIdOnly(FALSE)
    , m_compareIdAndParam2(FALSE)
    , m_compareIdAndParam1(FALSE)
    , m_compareIdAndResource(FALSE)
    , m_sourceTarget(-1)
{
    ++s_nInstances;
}

CGameEffect::CGameEffect(const ITEM_EFFECT* pEffect, const CPoint& source, LONG sourceId, LONG targetX,
    LONG targetY, BOOL bDiceInDiceFields, LONG sourceTarget)
    : CGameEffect()
{
    memcpy(m_version, "EFF V2.0", 8);
    m_effectId = pEffect->effectId;
    m_targetType = pEffect->target;
    m_power = pEffect->power;
    m_param1 = pEffect->param1;
    m_param2 = pEffect->param2;
    if ((pEffect->timing & 0x100) != 0) {
        m_effectFlags |= 0x1;
    }
    if ((pEffect->timing & 0x200) != 0) {
        m_effectFlags |= 0x2;
    }
    m_timing = pEffect->timing & 0xFCFF;
    m_duration = pEffect->duration;
    m_probabilityHigh = pEffect->probabilityHigh;
    m_probabilityLow = pEffect->probabilityLow;
    m_resource = CResRef(pEffect->resource);
    if (bDiceInDiceFields) {
        m_diceCount = pEffect->diceCountMaxLevel;
        m_diceSides = pEffect->diceSidesMinLevel;
    } else {
        m_maxLevel = static_cast<DWORD>(pEffect->diceCountMaxLevel);
        m_minLevel = static_cast<DWORD>(pEffect->diceSidesMinLevel);
    }
    m_saveType = pEffect->saveType;
    m_saveBonus = pEffect->saveBonus;
    m_special = pEffect->special;
    m_sourceX = source.x;
    m_sourceY = source.y;
    m_targetX = targetX;
    m_targetY = targetY;
    m_sourceId = sourceId;
    m_sourceTarget = sourceTarget;
    m_durationAfterDelay = static_cast<LONG>(pEffect->duration);
}

CGameEffect::~CGameEffect()
{
    --s_nInstances;
}

CGameEffect* CGameEffect::Copy()
{
    // Every opcode class copies itself. A plain effect (built directly by code that only needs
    // the block) copies as a plain effect rather than stopping the program.
    ITEM_EFFECT* pItem = GetItemEffect();
    CGameEffect* pCopy = new CGameEffect(pItem, CPoint(m_sourceX, m_sourceY), m_sourceId, m_targetX, m_targetY, FALSE, -1);
    delete pItem;
    pCopy->ReadRecord(this);
    return pCopy;
}

CGameEffect* CGameEffect::CreateFromBytes(const BYTE* pData, DWORD nSize)
{
    CGameEffectBase block;
    if (!block.ReadBlock(pData, nSize)) {
        return nullptr;
    }
    return CreateFromRecord(&block);
}

void CGameEffect::ClearItemEffect(ITEM_EFFECT* pEffect, WORD effectId)
{
    *pEffect = ITEM_EFFECT {};
    pEffect->effectId = effectId;
    pEffect->probabilityHigh = 100;
}

CGameEffect* CGameEffect::ReadRecord(const CGameEffectBase* pBlock)
{
    const DWORD nReserved1 = m_reserved1;
    BYTE aReserved2[sizeof(m_reserved2)];
    memcpy(aReserved2, m_reserved2, sizeof(aReserved2));
    static_cast<CGameEffectBase&>(*this) = *pBlock;
    m_reserved1 = nReserved1;
    memcpy(m_reserved2, aReserved2, sizeof(aReserved2));
    m_resource.MakeUpper();
    m_resource2.MakeUpper();
    m_resource3.MakeUpper();
    return this;
}

BOOL CGameEffect::IsSameEffect(const CGameEffect& other) const
{
    return m_effectId == other.m_effectId && m_param1 == other.m_param1 && m_param2 == other.m_param2
        && m_timing == other.m_timing && m_duration == other.m_duration && m_sourceX == other.m_sourceX
        && m_sourceY == other.m_sourceY && m_sourceId == other.m_sourceId && m_targetType == other.m_targetType
        && m_probabilityHigh == other.m_probabilityHigh && m_probabilityLow == other.m_probabilityLow
        && m_power == other.m_power;
}

BOOL CGameEffect::Compare(const CGameEffect& other, BOOL bCheckSource) const
{
    if (m_effectId != other.m_effectId || m_param1 != other.m_param1 || m_param2 != other.m_param2
        || m_timing != other.m_timing || m_targetType != other.m_targetType
        || m_probabilityHigh != other.m_probabilityHigh || m_probabilityLow != other.m_probabilityLow
        || m_power != other.m_power) {
        return FALSE;
    }
    const BOOL bIgnoreDuration
        = m_timing == 1 || m_timing == 2 || m_timing == 7 || m_timing == 8 || m_timing == 9;
    if (!bIgnoreDuration && m_duration != other.m_duration) {
        return FALSE;
    }
    if (bCheckSource
        && (m_sourceX != other.m_sourceX || m_sourceY != other.m_sourceY || m_sourceId != other.m_sourceId
            || m_sourceType != other.m_sourceType
            || memcmp(m_sourceResource.GetBuffer(), other.m_sourceResource.GetBuffer(), CResRef::SIZE) != 0)) {
        return FALSE;
    }
    return TRUE;
}

LONG CGameEffect::GetInstanceCount()
{
    return s_nInstances.load();
}

void CGameEffectBase::SetBlockDword(DWORD nOffset, DWORD nValue)
{
    const BYTE bytes[4] = { static_cast<BYTE>(nValue), static_cast<BYTE>(nValue >> 8), static_cast<BYTE>(nValue >> 16),
        static_cast<BYTE>(nValue >> 24) };
    SetBlockBytes(nOffset, bytes, 4);
}

void CGameEffectBase::SetBlockBytes(DWORD nOffset, const BYTE* pData, DWORD nSize)
{
    if (nOffset > SIZE || nSize > SIZE - nOffset) {
        return;
    }
    BYTE block[SIZE];
    WriteBlock(block);
    memcpy(block + nOffset, pData, nSize);
    ReadBlock(block, SIZE);
}

DWORD CGameEffectBase::GetBlockDword(DWORD nOffset) const
{
    if (nOffset > SIZE - 4) {
        return 0;
    }
    BYTE block[SIZE];
    WriteBlock(block);
    return static_cast<DWORD>(block[nOffset]) | (static_cast<DWORD>(block[nOffset + 1]) << 8)
        | (static_cast<DWORD>(block[nOffset + 2]) << 16) | (static_cast<DWORD>(block[nOffset + 3]) << 24);
}

// ---- base operations ----

BOOL CGameEffect::ApplyEffect(CGameSprite* /*pSprite*/)
{
    // Every opcode class applies itself; a plain effect changes nothing.
    return TRUE;
}

void CGameEffect::OnAddSpecific(CGameSprite* /*pSprite*/) { }

BOOL CGameEffect::OnLoad(CGameSprite* /*pSprite*/)
{
    return TRUE;
}

BOOL CGameEffect::UsesDice()
{
    return FALSE;
}

void CGameEffect::OnRemove(CGameSprite* /*pSprite*/) { }

ITEM_EFFECT* CGameEffect::GetItemEffect()
{
    ITEM_EFFECT* pItem = new ITEM_EFFECT {};
    pItem->effectId = static_cast<WORD>(m_effectId);
    pItem->target = static_cast<BYTE>(m_targetType);
    pItem->power = static_cast<BYTE>(m_power);
    pItem->param1 = m_param1;
    pItem->param2 = m_param2;
    WORD nTiming = static_cast<WORD>(m_timing);
    if ((m_effectFlags & 0x1) != 0) {
        nTiming |= 0x100;
    }
    if ((m_effectFlags & 0x2) != 0) {
        nTiming |= 0x200;
    }
    pItem->timing = nTiming;
    pItem->duration = m_duration;
    pItem->probabilityHigh = static_cast<BYTE>(m_probabilityHigh);
    pItem->probabilityLow = static_cast<BYTE>(m_probabilityLow);
    m_resource.CopyToBytes(pItem->resource);
    if (UsesDice()) {
        pItem->diceCountMaxLevel = m_diceCount;
        pItem->diceSidesMinLevel = m_diceSides;
    } else {
        pItem->diceCountMaxLevel = static_cast<LONG>(m_maxLevel);
        pItem->diceSidesMinLevel = static_cast<LONG>(m_minLevel);
    }
    pItem->saveType = m_saveType;
    pItem->saveBonus = m_saveBonus;
    pItem->special = m_special;
    return pItem;
}

void CGameEffect::WriteRecord(BYTE* __restrict pOut) const
{
    WriteBlockFields(*this, pOut);
    // A delayed effect saved while it waits keeps what it lasts after the delay (the block has
    // no field for it; other programs leave this word zero).
    const BOOL bDelayed = m_timing >= TIMING_DELAY_DURATION && m_timing <= TIMING_WAIT_EQUIPPED;
    const DWORD nWord72 = bDelayed ? static_cast<DWORD>(m_durationAfterDelay) : 0;
    StoreLE(pOut + 72, nWord72);
}

void CGameEffect::CopyFrom(const CGameEffect& other)
{
    m_effectId = other.m_effectId;
    m_param1 = other.m_param1;
    m_param2 = other.m_param2;
    m_timing = other.m_timing;
    m_duration = other.m_duration;
    m_sourceX = other.m_sourceX;
    m_sourceY = other.m_sourceY;
    m_sourceId = other.m_sourceId;
    m_sourceTarget = other.m_sourceTarget;
    m_done = other.m_done;
    m_targetType = other.m_targetType;
    m_probabilityHigh = other.m_probabilityHigh;
    m_probabilityLow = other.m_probabilityLow;
    m_power = other.m_power;
    m_resource = other.m_resource;
    m_diceCount = other.m_diceCount;
    m_diceSides = other.m_diceSides;
    m_saveType = other.m_saveType;
    m_saveBonus = other.m_saveBonus;
    m_special = other.m_special;
    m_compareIdOnly = other.m_compareIdOnly;
    m_compareIdAndParam2 = other.m_compareIdAndParam2;
    m_compareIdAndParam1 = other.m_compareIdAndParam1;
    m_forceRepass = other.m_forceRepass;
    ReadRecord(&other);
}

void CGameEffect::PlaySound(const CResRef& sound, CGameSprite* pSprite)
{
    m_sound.Stop();
    if (!(m_sound.m_cResRef.GetResRef() == sound)) {
        m_sound.m_cResRef.SetResRef(sound, TRUE, TRUE);
    }
    if (m_sound.m_cResRef.GetResRef().IsEmpty() || pSprite == nullptr) {
        return;
    }
    if (!m_sound.m_bLooping) {
        m_sound.SetFireForget(TRUE);
    }
    m_sound.SetChannel(14, pSprite->GetArea());
    m_sound.PlayAt(pSprite->GetPos().x, pSprite->GetPos().y, 0, FALSE);
}

void CGameEffect::AddDiceToParam1(int nBias)
{
    const LONG nDice = std::clamp<LONG>(m_diceCount, 0, 255);
    LONGLONG nSum = m_param1;
    for (LONG n = 0; n < nDice; n++) {
        nSum += RandomWithBias(static_cast<int>(m_diceSides), nBias) + 1;
    }
    m_param1 = static_cast<LONG>(std::clamp<LONGLONG>(nSum, INT32_MIN, INT32_MAX));
}

void CGameEffect::EndOnUnhandledValue(LONG nValue)
{
    if (g_bLoggingOn) {
        g_logLine.Format("Tavrel: effect %u cannot take the value %d; it ends unapplied\n",
            static_cast<unsigned>(m_effectId), static_cast<int>(nValue));
        LogWrite(&g_errFile, &g_logLine);
        LogFlush(&g_errFile);
    }
    m_done = TRUE;
}
